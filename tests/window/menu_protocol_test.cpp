// The calls a real document window makes on the menu builder, in their order, when it is
// activated and when its module, view and current line change.

#include "program_menus_fixture.h"

#include "window/menu_protocol.h"

#include "window/journal/undo.h"

#include <QApplication>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

// Records each call and passes it on to the builder, so the window runs as in the program.
class recording_protocol final : public tarnok::menu_protocol
{
public:
    std::vector<std::string> calls;

    void menusvisible(bool visible) override
    {
        log(visible ? "menusvisible(true)" : "menusvisible(false)");
        real().menusvisible(visible);
    }
    void menu_beeld(const tarnok::menu_window& w) override
    {
        log("menu_beeld");
        real().menu_beeld(w);
    }
    void menu_bewerken(const tarnok::menu_window& w) override
    {
        log("menu_bewerken");
        real().menu_bewerken(w);
    }
    void menu_bewerken_undo(const tarnok::menu_window& w) override
    {
        log("menu_bewerken_undo");
        real().menu_bewerken_undo(w);
    }
    void menu_popup(const tarnok::menu_window& w) override
    {
        log("menu_popup");
        real().menu_popup(w);
    }
    void toolbar_bestekdelen(const tarnok::menu_window& w) override
    {
        log("toolbar_bestekdelen");
        real().toolbar_bestekdelen(w);
    }
    void toolbar_calculatie(const tarnok::menu_window& w) override
    {
        log("toolbar_calculatie");
        real().toolbar_calculatie(w);
    }
    void knopaanpassen(const std::string& name, const tarnok::menu_window& w) override
    {
        log("knopaanpassen(" + name + ")");
        real().knopaanpassen(name, w);
    }
    void knoppen_kopierenplakken(const tarnok::menu_window& w) override
    {
        log("knoppen_kopierenplakken");
        real().knoppen_kopierenplakken(w);
    }
    void toolbar_opmaak(bool enabled, const tarnok::menu_window& w) override
    {
        log("toolbar_opmaak");
        real().toolbar_opmaak(enabled, w);
    }
    void toolbar_opmaak_font(const std::string& fontname) override
    {
        log("toolbar_opmaak_font");
        real().toolbar_opmaak_font(fontname);
    }
    void plaatstoolbars() override
    {
        log("plaatstoolbars");
        real().plaatstoolbars();
    }
    void isbestekactive() override
    {
        log("isbestekactive");
        real().isbestekactive();
    }
    void menu_bestand(const tarnok::file_menu_window& w) override
    {
        log("menu_bestand");
        real().menu_bestand(w);
    }
    void menu_venster() override
    {
        log("menu_venster");
        real().menu_venster();
    }
    void toolbar_bestanden(int mode) override
    {
        log("toolbar_bestanden(" + std::to_string(mode) + ")");
        real().toolbar_bestanden(mode);
    }

private:
    void log(std::string call) { calls.push_back(std::move(call)); }
    static tarnok::menu_protocol& real() { return tarnok::kelm_protocol(); }
};

class menu_protocol_test : public program_menus_test
{
protected:
    tarnok::frmbestek& open_recorded()
    {
        tarnok::frmbestek& w = open();
        w.set_menu_protocol(&protocol_);
        return w;
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> c = std::move(protocol_.calls);
        protocol_.calls.clear();
        return c;
    }
    recording_protocol protocol_;
};

std::string joined(const std::vector<std::string>& calls)
{
    std::string s;
    for (const auto& c : calls)
        s += c + "; ";
    return s;
}

// Whether `wanted` occurs in `calls` in its order, other calls between allowed.
bool in_order(const std::vector<std::string>& calls, const std::vector<std::string>& wanted)
{
    std::size_t next = 0;
    for (const auto& c : calls)
        if (next < wanted.size() && c == wanted[next]) ++next;
    return next == wanted.size();
}

// A placed or moved caret is a change of the current line, which every event that moves
// the caret also makes; these calls may come with any event that does.
const std::vector<std::string> line_calls = {"knoppen_kopierenplakken",    "toolbar_calculatie",
                                             "knopaanpassen(mnuAfgerond)", "toolbar_opmaak",
                                             "toolbar_opmaak_font",        "menu_bewerken"};

// Calls of the record that are neither the event's own nor a line change's.
std::vector<std::string> strays(const std::vector<std::string>& calls,
                                const std::vector<std::string>& own)
{
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (std::find(own.begin(), own.end(), c) == own.end() &&
            std::find(line_calls.begin(), line_calls.end(), c) == line_calls.end())
            out.push_back(c);
    return out;
}

TEST_F(menu_protocol_test, activation_module_and_view_changes_refresh_in_the_builder_s_order)
{
    tarnok::frmbestek& w = open_recorded();
    struct event_case
    {
        std::string reason;
        std::function<void()> run;
        std::vector<std::string> wanted;
        bool ends = true; // the last call of the record is the event's last
    };
    const std::vector<event_case> cases = {
        {"activation: the pads shown, View and Edit, the part list, View and Edit again as the "
         "window re-applies its view, then the toolbars placed",
         [&] { ASSERT_TRUE(w.Activate()); },
         {"menusvisible(true)", "menu_beeld", "menu_bewerken", "toolbar_bestekdelen", "menu_beeld",
          "menu_bewerken", "plaatstoolbars"},
         false},
        {"module: View and Edit, the toolbars placed, the calculation toolbar last",
         [&] { w.mychangefoldmode("CALC"); },
         {"menu_beeld", "menu_bewerken", "plaatstoolbars", "toolbar_calculatie"}},
        {"view outside the administration: the View refresh",
         [&] { w.mychangeview("inschrijfstaat"); },
         {"menu_beeld"}},
        {"into the administration (its properties asked and cancelled on the way, the print "
         "items refreshed once they have closed)",
         [&] { w.mychangefoldmode("ADMI"); },
         {"menu_beeld", "menu_bewerken", "plaatstoolbars", "toolbar_calculatie", "menu_beeld"}},
        {"the administration's view changed: the Edit refresh before the View refresh",
         [&] { w.mychangeview("admiwerkbeschrijvingen"); },
         {"menu_bewerken", "menu_beeld"}},
        {"losing activation: the modal-window guard last",
         [&] { ASSERT_TRUE(w.Deactivate()); },
         {"isbestekactive"}},
    };
    for (const event_case& c : cases) {
        take();
        c.run();
        const std::vector<std::string> calls = take();
        EXPECT_TRUE(in_order(calls, c.wanted)) << c.reason << "\n  got: " << joined(calls);
        if (c.ends) {
            EXPECT_EQ(calls.empty() ? "" : calls.back(), c.wanted.back()) << c.reason;
        }
        EXPECT_TRUE(strays(calls, c.wanted).empty())
            << c.reason << "\n  strays: " << joined(strays(calls, c.wanted));
    }
}

TEST_F(menu_protocol_test,
       a_line_change_refreshes_the_buttons_and_the_edit_menu_only_on_a_new_part)
{
    tarnok::frmbestek& w = open_recorded();
    ASSERT_TRUE(w.Activate());
    xbase::table& t = table(w);

    // Down through part 05 into the next part: every move refreshes the copy and paste
    // buttons and the format toolbar; the Edit menu only on the move that changes the part.
    go_row(w, "05", "01000000", 1);
    bool crossed = false;
    for (int i = 0; i < 400 && !crossed; ++i) {
        const std::string before = text::alltrim(t.get("bestekdeel").as_string());
        take();
        press(w, Qt::Key_Down);
        const std::vector<std::string> calls = take();
        const std::string after = text::alltrim(t.get("bestekdeel").as_string());
        crossed = after != before;
        SCOPED_TRACE(before + " -> " + after + ": " + joined(calls));
        EXPECT_TRUE(in_order(calls, {"knoppen_kopierenplakken", "toolbar_opmaak"}));
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "menu_bewerken"), crossed ? 1 : 0);
        EXPECT_TRUE(strays(calls, {}).empty());
    }
    EXPECT_TRUE(crossed);

    // The caret placed on a line by a click updates the calculation toolbar, and in the
    // administration the completed button after it.
    for (const std::string module : {"CALC", "ADMI"}) {
        w.mychangefoldmode(module);
        const tarnok::schermmanager& scm = *w.grid_scm();
        ASSERT_GE(scm.regelaantal(), 3);
        take();
        click(w, left_of(w, w.grid_sheet()->tekstkolom) + 20, scm.regels[3].y + 2);
        const std::vector<std::string> calls = take();
        const std::vector<std::string> wanted =
            module == "ADMI"
                ? std::vector<std::string>{"toolbar_calculatie", "knopaanpassen(mnuAfgerond)"}
                : std::vector<std::string>{"toolbar_calculatie"};
        EXPECT_TRUE(in_order(calls, wanted)) << module << ": " << joined(calls);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "knopaanpassen(mnuAfgerond)") > 0,
                  module == "ADMI")
            << joined(calls);
        EXPECT_TRUE(strays(calls, {}).empty()) << joined(calls);
    }
}

TEST_F(menu_protocol_test, the_journal_and_the_last_close_refresh_what_they_change)
{
    tarnok::frmbestek& w = open_recorded();
    ASSERT_TRUE(w.Activate());
    tarnok::undo& journal = *w.journal();

    // A new step refreshes the two undo items only; undo and redo the whole Edit menu.
    take();
    journal.nieuw("Typen");
    journal.nieuweactie("INTYPEN", "05", "01");
    journal.nieuwafsluiten();
    std::vector<std::string> calls = take();
    EXPECT_TRUE(in_order(calls, {"menu_bewerken_undo"})) << joined(calls);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "menu_bewerken"), 0) << joined(calls);
    journal.maakongedaan();
    calls = take();
    EXPECT_TRUE(in_order(calls, {"menu_bewerken"})) << joined(calls);
    journal.opnieuw();
    calls = take();
    EXPECT_TRUE(in_order(calls, {"menu_bewerken"})) << joined(calls);

    // The last document window gone: the document pads hidden, then the toolbars placed.
    take();
    prompts_.answer(ui::button::no);
    ASSERT_TRUE(w.close());
    QApplication::processEvents();
    calls = take();
    EXPECT_TRUE(in_order(calls, {"menusvisible(false)", "plaatstoolbars"})) << joined(calls);
}

} // namespace
