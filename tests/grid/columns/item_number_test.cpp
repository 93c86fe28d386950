// The item number column: refused numbers, new items and headings, renumbering through
// the window's renumbering, and the tariff number.
#include "../../general_bestek_file.h"
#include "../exchange_document.h"
#include "admin/admi_object.h"
#include "admin/week_remarks.h"
#include "content/bestek_content.h"
#include "document/admi_check.h"
#include "dropped_lines.h"
#include "figure_columns_fixture.h"
#include "grid/columns/descriptive_columns.h"
#include "grid/columns/item_columns.h"
#include "platform/xbase/guard.h"
#include "tests/admin/quiet_admi_view.h"
#include "window/deletion/tverw.h"
#include "window/numbering/numbering.h"
#include "window/views/view_switch.h"

#include <gtest/gtest.h>

namespace {

// The window's renumbering, question and drop: every call is recorded; the renumbering is
// the window's own over its document (the item's rows moved or room made for a new one),
// the drop the window's drop of lines, the question's answer is set by the test.
class numbering_window : public column_window
{
public:
    using column_window::column_window;
    int omnummer(bool no_repaint, int row, const std::string& old_number,
                 const std::string& new_number, const std::string& nota_key,
                 bool new_item) override
    {
        renumbered.push_back(std::string(no_repaint ? "stil " : "") + std::to_string(row) + " " +
                             old_number + ">" + new_number + " [" + nota_key + "]" +
                             (new_item ? " nieuw" : ""));
        // As the window hands it: its new entry (a new item's number) is not stored yet.
        tarnok::numbering_context c{document_table(), getlocals(), getundo(), getcalc()};
        c.adding = new_item;
        return tarnok::omnummer(c, no_repaint, old_number, new_number, nota_key, new_item);
    }
    int omnummervraag(const std::string& question) override
    {
        questions.push_back(question);
        return question_answer;
    }
    bool oledragdrop(const std::string& drag) override
    {
        drops.push_back(drag);
        return lines.drop(drag);
    }
    void execute(const std::string& command) override { commands.push_back(command); }

    int question_answer = 1;
    std::vector<std::string> renumbered, questions, drops, commands;
    dropped_lines lines{*this};
};

// The document window as the program's content operations see it.
class content_view : public tarnok::content_window
{
public:
    explicit content_view(column_window& w) : w_(w) {}
    tarnok::undo_interface& getundo() override { return w_.getundo(); }
    tarnok::admi& getadmi() override { return w_.getadmi(); }
    std::string& deficodesgeselecteerd() override { return deficodes_; }

private:
    column_window& w_;
    std::string deficodes_;
};

// Headings and settlement codes through the program's content operations.
class number_window : public numbering_window
{
public:
    using numbering_window::numbering_window;
    tarnok::bestek* getbestek() override { return &content_operations; }
    content_view view{*this};
    tarnok::bestek_content content_operations{session(), host, getlocals(), view};
};

class number_fixture : public cell_fixture<number_window>
{
public:
    // The standard document typed into a new bestek.
    number_fixture() { build(); }
    // The standard document (or other rows) typed into a document the program read or made,
    // whose kind and catalogue year its settings records give.
    explicit number_fixture(
        const std::filesystem::path& document,
        const std::function<void(column_window&)>& typed = add_standard_document)
        : cell_fixture(document)
    {
        build(typed);
    }
    tarnok::locals& l() { return w.getlocals(); }
    void build(const std::function<void(column_window&)>& typed = add_standard_document)
    {
        tarnok::register_grid_columns();
        tarnok::register_figure_columns();
        tarnok::register_item_columns();
        tarnok::register_descriptive_columns();
        typed(w);
        make_sheet();
    }
    // The text row a new entry is made on: item 010020's.
    std::string entry_row = "2301002000";
    kolom& number() { return cells->column("deel22", "postnr"); }
    // The administration's command "Bestekswijziging toevoegen" on an item of the tender
    // schedule; the window then opens a new entry, which the case makes.
    void variation_command()
    {
        // The tender schedule shown: the administration shows it, elsewhere the View menu's
        // "Inschrijfstaat".
        if (l().fold_all != 3) tarnok::views::set_view_flags(l(), "inschrijfstaat");
        at("2301002000", 1);
        w.administration.addbestekswijziging();
        if (!w.administration.bestekswijziging) throw std::logic_error("no variation entry");
    }
    // An item entered as the user types its number on a new entry.
    void add_item(const std::string& number)
    {
        enter_new(number);
        if (!has_row(number + "00", 1)) throw std::logic_error("not entered: " + number);
    }
    // The items whose number begins so, removed by the delete procedure without its
    // questions, as a paste over them removes them (the delete key keeps the fixed tails).
    void delete_items(const std::string& prefix)
    {
        std::vector<std::string> items;
        for (t().go_top(); !t().eof(); t().skip()) {
            const tarnok::record_view r(t());
            if (r.part() == "23" && r.regelnr() == 0 && r.indicatief().starts_with(prefix) &&
                r.indicatief().ends_with("00"))
                items.push_back(r.indicatief());
        }
        w.journal->nieuw("Plakken");
        for (const std::string& ind : items) {
            at("23" + ind, 0);
            tarnok::tverw_context c{t(), l(), w.getundo(), w.getcalc()};
            if (!tarnok::tverw(c, "no")) throw std::logic_error("not deleted: " + ind);
        }
        w.journal->nieuwafsluiten();
    }
    // A new item's entry on the current row: the proposal is replaced by the typed
    // number (or kept when nothing is typed), and the cell is left.
    void enter_new(const std::string& typed, const std::string& proposal = "010060")
    {
        at(entry_row, 1);
        prompts.answer(answer);
        cells->open(number(), "nieuwbestekspost", proposal);
        if (!typed.empty()) cells->type(typed);
        cells->leave();
        w.journal->nieuwafsluiten();
    }
    // Every live row as part + key + line number.
    std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        for (t().go_top(); !t().eof(); t().skip()) {
            const tarnok::record_view r(t());
            if (!r.part().empty())
                out.push_back(r.part() + r.indicatief() + std::to_string(r.regelnr()));
        }
        return out;
    }
    // An item's rows below its number (key past the number, line number, unit, text).
    std::vector<std::string> item_lines(const std::string& item)
    {
        std::vector<std::string> out;
        for (t().go_top(); !t().eof(); t().skip()) {
            const tarnok::record_view r(t());
            if (r.part() == "23" && r.item() == item)
                out.push_back(r.indicatief().substr(6) + " " + std::to_string(r.regelnr()) + " " +
                              r.text("eenheid") + " " + text::rtrim(t().get("tekst").as_string()));
        }
        return out;
    }
    bool has_row(const std::string& ind, long line)
    {
        for (const auto& r : rows())
            if (r == "23" + ind + std::to_string(line)) return true;
        return false;
    }
};

// The item added with that main code from the sample's catalogue of the document's year by
// the window's content object; the catalogue is closed again.
void add_catalogue_item(column_window& w, const std::string& item, const std::string& code)
{
    const std::filesystem::path folder = w.dir.path().toStdString();
    const std::string stem = "cat" + std::to_string(w.getlocals().s_versie);
    copy_shipped_tables(folder, {stem.c_str()});
    w.take_catalogue(folder / (stem + ".dbf"));
    w.session().select(w.host.alias);
    w.content.insertbestekspost(item, code, {});
    w.session().close("cat");
    w.session().select(w.host.alias);
}

TEST(item_number, refuses_numbers_the_rules_forbid_and_changes_nothing)
{
    struct refusal
    {
        const char* reason;
        std::function<void(number_fixture&)> setup;
        // a new entry (typed, or the entry command's proposal kept when `proposed`), or a
        // renumbering of `key`
        bool new_entry;
        const char* key;
        const char* typed;
        bool proposed;
        const char* message;
        // The case's fixture on a document of its own kind; none: the standard document in
        // a new bestek.
        std::function<std::unique_ptr<number_fixture>(const QTemporaryDir&)> made_from{};
    };
    // Only another party's package writes these kinds as exchange files; the program reads
    // them. The sub-order is the shipped template's.
    auto agreement_2015 = [](const QTemporaryDir& d) {
        return std::make_unique<number_fixture>(read_exchange_document(
            d, exchange_file("raw.raamovereenkomst", "raw.contractinfo", "<dl2.compleet.ro/>"),
            "rsx"));
    };
    // The notice's own item added from the catalogue, as a drop of its main code adds it:
    // its key carries the notice's mark "1" after the number.
    auto open_notice_2015 = [](const QTemporaryDir& d) {
        auto f = std::make_unique<number_fixture>(
            read_exchange_document(
                d, exchange_file("raw.nvi.ro", "raw.contractinfo.orig", "<dl2.compleet.nvi.ro/>"),
                "nsx"),
            [](column_window& w) { add_catalogue_item(w, "010020", "711020"); });
        f->entry_row = "23010020100";
        return f;
    };
    auto sub_order = [](const QTemporaryDir& d) {
        return std::make_unique<number_fixture>(
            document_from_template(d, "2010 deelopdracht.zps"));
    };
    const std::vector<refusal> cases{
        {"an empty entry", {}, true, "", "", true, "Bestekspostnummer is ongeldig."},
        {"a point",
         {},
         true,
         "",
         "01.001",
         true,
         "Er mag geen '.' in het bestekspostnummer voorkomen."},
        {"an item to a heading",
         {},
         false,
         "2301002000",
         "0110",
         false,
         "Een bestekspost kan niet worden omgenummerd naar een tussenpost."},
        {"a heading to an item",
         {},
         false,
         "230100  00",
         "010090",
         false,
         "Een tussenpost kan niet worden omgenummerd naar een bestekspost."},
        {"an existing fixed tail item",
         {},
         true,
         "",
         "929990",
         false,
         "Dit bestekspostnummer kan niet worden toegevoegd."},
        {"a one-off cost in a 2015 agreement",
         {},
         true,
         "",
         "910010",
         false,
         "Dit bestekspostnummer kan niet worden toegevoegd.",
         agreement_2015},
        {"a provisional sum in an open 2015 notice",
         {},
         true,
         "",
         "950020",
         false,
         "Dit bestekspostnummer kan niet worden toegevoegd.",
         open_notice_2015},
        {"a one-off cost in a sub-order",
         {},
         true,
         "",
         "910010",
         false,
         "Dit bestekspostnummer kan niet worden toegevoegd.",
         sub_order},
        {"a 90 number",
         {},
         true,
         "",
         "900010",
         false,
         "Dit bestekspostnummer is niet toegestaan."},
        {"a second 92 item",
         {},
         true,
         "",
         "920020",
         false,
         "Dit bestekspostnummer is niet toegestaan."},
        {"an existing 918 number", [](auto& f) { f.add_item("918010"); }, true, "", "918010",
         false, "Dit bestekspostnummer kan niet worden toegevoegd."},
        {"a second 919 item", [](auto& f) { f.add_item("919990"); }, true, "", "919010", false,
         "Dit bestekspostnummer is niet toegestaan."},
        {"the heading 99", {}, true, "", "99", false, "Dit bestekspostnummer is niet toegestaan."},
        {"five digits",
         {},
         true,
         "",
         "12345",
         false,
         "Een bestekspostnummer met 5 tekens is niet toegestaan."},
        {"a minus sign",
         {},
         true,
         "",
         "01-001",
         true,
         "Het min-teken is niet toegestaan in het bestekspostnummer."},
        {"a variation not ending in 0", [](auto& f) { f.variation_command(); }, true, "", "010061",
         false, "Het postnummer voor een bestekswijziging moet eindigen op een 0."},
        {"a tail item to another tail",
         {},
         false,
         "2392001000",
         "950020",
         false,
         "Staartposten kunnen niet omgenummerd worden."},
        {"a work item to a tail item",
         {},
         false,
         "2301002000",
         "950020",
         false,
         "Een werkbeschrijving kan niet omgezet worden naar een staartpost."},
        {"a sub-item without its main item or the one below",
         {},
         true,
         "",
         "010072",
         false,
         "U moet eerst een bestekspost eindigend op '0' aanmaken."},
        {"no free number above a taken one",
         [](auto& f) {
             f.add_item("019980");
             f.add_item("019990");
         },
         true, "", "019980", false,
         "Bestekspost is al gebruikt en er zijn geen vrije nummers meer."},
        {"a taken heading",
         {},
         true,
         "",
         "0100",
         false,
         "Tussenpost is al gebruikt. Kies een ander nummer."},
        {"a taken sub-item number, which the renumbering cannot free",
         {},
         true,
         "",
         "010011",
         false,
         " Postnummer is al gebruikt"},
    };
    for (const auto& c : cases) {
        QTemporaryDir made;
        const std::unique_ptr<number_fixture> made_fixture =
            c.made_from ? c.made_from(made) : std::make_unique<number_fixture>();
        number_fixture& f = *made_fixture;
        if (c.setup) c.setup(f);
        const auto before = f.rows();
        const auto steps_before = f.steps();
        if (c.new_entry && c.proposed)
            f.enter_new("", c.typed);
        else if (c.new_entry)
            f.enter_new(c.typed);
        else
            EXPECT_TRUE(f.store("deel22", "postnr", c.key, 1, c.typed)) << c.reason;
        EXPECT_EQ(f.asked(), c.message) << c.reason;
        EXPECT_EQ(f.rows(), before) << c.reason;
        EXPECT_EQ(f.steps(), steps_before) << c.reason;
        EXPECT_FALSE(dynamic_cast<tarnok::kolompostnr&>(f.number()).result) << c.reason;
        EXPECT_FALSE(f.w.administration.bestekswijziging) << c.reason;
    }
}

TEST(item_number, a_new_entry_adds_the_item_heading_or_variation)
{
    struct addition
    {
        const char* reason;
        std::function<void(number_fixture&)> setup;
        const char* typed;
        const char* ind; // the new rows
        const char* hoofdcode;
        const char* unit;
        const char* caption;
    };
    const std::vector<addition> cases{
        {"an item", {}, "010060", "01006000", "", "", "Bestekspost 010060 toevoegen: NIEUWPOST"},
        {"a sub-item of an existing main item",
         {},
         "010012",
         "01001200",
         "",
         "",
         "Bestekspost 010012 toevoegen: NIEUWPOST"},
        {"a sub-item with the item three lower",
         [](auto& f) {
             f.add_item("010060");
             f.add_item("010069");
         },
         "010072", "01007200", "", "", "Bestekspost 010072 toevoegen: NIEUWPOST"},
        {"a contribution",
         {},
         "960020",
         "96002000",
         "000000",
         "EUR",
         "Bestekspost 960020 toevoegen: NIEUWPOST"},
        {"a budget",
         {},
         "990030",
         "99003000",
         "999999",
         "EUR",
         "Bestekspost 990030 toevoegen: NIEUWPOST"},
        {"92 completed to the execution costs", [](auto& f) { f.delete_items("92"); }, "92",
         "92999000", "", "EUR", "Bestekspost 929990 toevoegen: NIEUWPOST"},
        {"919 completed to the total one-off costs",
         {},
         "9193",
         "91999000",
         "",
         "EUR",
         "Bestekspost 919990 toevoegen: NIEUWPOST"},
        {"a heading", {}, "0200", "0200  00", "", "", "Bestekspost 0200  toevoegen: NIEUWPOST"},
    };
    for (const auto& c : cases) {
        number_fixture f;
        if (c.setup) c.setup(f);
        auto steps = f.steps();
        f.enter_new(c.typed);
        EXPECT_EQ(f.asked(), "") << c.reason;
        ASSERT_TRUE(f.has_row(c.ind, 0) && f.has_row(c.ind, 1)) << c.reason;
        f.at("23" + std::string(c.ind), 1);
        const tarnok::record_view r(f.t());
        if (std::string(c.reason) != "a heading") {
            EXPECT_EQ(r.text("hoofdcode"), c.hoofdcode) << c.reason;
            EXPECT_EQ(r.text("eenheid"), c.unit) << c.reason;
            EXPECT_EQ(r.text("aard_regel"), "9") << c.reason;
        }
        steps.push_back(c.caption);
        EXPECT_EQ(f.steps(), steps) << c.reason;
        EXPECT_TRUE(dynamic_cast<tarnok::kolompostnr&>(f.number()).result) << c.reason;
    }
}

TEST(item_number, a_contract_variation_is_added_unless_the_item_splits_its_costs)
{
    number_fixture f;
    f.definitive();
    tarnok::views::switch_module(f.l(), "ADMI");
    f.variation_command();
    f.enter_new("010020");
    EXPECT_EQ(f.asked(), "");
    f.at("2301002000", 1);
    ASSERT_TRUE(f.has_row("01002000", 1));
    int variations = 0;
    for (f.t().go_top(); !f.t().eof(); f.t().skip()) {
        const tarnok::record_view r(f.t());
        if (r.indicatief() == "01002000" && r.text("versie_rb") == "*") {
            ++variations;
            EXPECT_EQ(r.text("tekst"), "BESTEKSWIJZIGING");
            EXPECT_EQ(r.text("hoofdcode"), "000000");
        }
    }
    EXPECT_EQ(variations, 2);
    EXPECT_EQ(f.w.commands, std::vector<std::string>{"myChangeView('inschrijfprijzen')"});
    EXPECT_FALSE(f.w.administration.bestekswijziging);

    number_fixture split;
    split.definitive();
    tarnok::views::switch_module(split.l(), "ADMI");
    split.variation_command();
    const auto before = split.rows();
    split.enter_new("010010");
    EXPECT_EQ(split.asked(), "Bestekspost 010010 heeft een kostenverdeling.\n"
                             "Daardoor is het niet mogelijk een bestekswijziging toe te voegen.");
    EXPECT_EQ(split.rows(), before);
    EXPECT_TRUE(split.steps().empty());
}

TEST(item_number, a_taken_number_is_freed_by_the_renumbering_first)
{
    number_fixture f;
    f.w.cursor.top = 45; // the caret's row, where the entry's band is drawn
    f.enter_new("010020");
    EXPECT_EQ(f.asked(), "");
    EXPECT_EQ(f.w.renumbered, std::vector<std::string>{
                                  "stil " + std::to_string(f.w.cursor.top + f.sh->ypixeltorow) +
                                  " 010020>010020 [] nieuw"});
    EXPECT_TRUE(f.has_row("01002000", 1));
    // The items from 010020 on moved up one number: the one in "st" to 010030, the last to
    // 010060.
    f.at("2301003000", 1);
    EXPECT_EQ(tarnok::record_view(f.t()).text("eenheid"), "st");
    EXPECT_TRUE(f.has_row("01006000", 1));
    f.at("2301002000", 1);
    EXPECT_EQ(tarnok::record_view(f.t()).text("eenheid"), "") << "the new item";
}

TEST(item_number, renumbering_moves_copies_or_leaves_the_item)
{
    struct renumbering
    {
        const char* reason;
        int question;
        const char* key;
        const char* typed;
        std::vector<std::string> renumbered, drops, steps;
        const char* item_after; // where the item's text row stands afterwards
        const char* copy = "";  // the number a copy of its rows is dropped on
    };
    const std::vector<renumbering> cases{
        {"moved",
         1,
         "2301002000",
         "010060",
         {"20 010020>010060 []"},
         {},
         {"Bestekspost 010060 omnummeren: OMNUMMERPOST"},
         "01006000"},
        // The drop's paste is the one step: the renumbering's own would undo nothing.
        {"copied",
         2,
         "2301002000",
         "010060",
         {},
         {"_GRIDDOC1|23010020|010060"},
         {"Plakken: NIEUWPOST"},
         "01002000",
         "010060"},
        {"cancelled", 3, "2301002000", "010060", {}, {}, {}, "01002000"},
        {"its own number again", 1, "2301002000", "010020", {}, {}, {}, "01002000"},
        {"a sub-item to another main item",
         1,
         "2301001100",
         "010021",
         {"20 010011>010021 []"},
         {},
         {"Bestekspost 010021 omnummeren: OMNUMMERPOST"},
         "01002100"},
    };
    for (const auto& c : cases) {
        number_fixture f;
        f.w.question_answer = c.question;
        const std::string old = std::string(c.key).substr(2, 6);
        const std::vector<std::string> lines_before = f.item_lines(old);
        ASSERT_TRUE(f.store("deel22", "postnr", c.key, 1, c.typed)) << c.reason;
        EXPECT_EQ(f.w.questions,
                  std::vector<std::string>{"Bestekspost " + old +
                                           " verplaatsen of kopiëren naar " + c.typed + "?"})
            << c.reason;
        EXPECT_EQ(f.w.renumbered, c.renumbered) << c.reason;
        EXPECT_EQ(f.w.drops, c.drops) << c.reason;
        EXPECT_EQ(f.steps(), c.steps) << c.reason;
        EXPECT_TRUE(f.has_row(c.item_after, 1)) << c.reason;
        EXPECT_EQ(f.asked(), "") << c.reason;
        if (*c.copy) {
            EXPECT_EQ(f.item_lines(old), lines_before) << c.reason;
            EXPECT_EQ(f.item_lines(c.copy), lines_before) << c.reason;
        }
    }
    // A sub-item moved to a main number loses its code "I", which its information quantity
    // gave it.
    number_fixture f;
    ASSERT_TRUE(f.store("deel22", "postinlichting", "2301001100", 1, "20"));
    ASSERT_EQ(tarnok::record_view(f.t()).text("code_hvh"), "I");
    ASSERT_TRUE(f.store("deel22", "postnr", "2301001100", 1, "010070"));
    f.at("2301007000", 1);
    EXPECT_EQ(tarnok::record_view(f.t()).text("code_hvh"), "V");
}

TEST(item_number, editable_cells_and_what_they_show)
{
    struct edit_case
    {
        const char* reason;
        std::function<void(number_fixture&)> setup;
        const char* key;
        long line;
        bool editable;
        const char* shown;
    };
    const std::vector<edit_case> cases{
        {"an item's text row", {}, "2301001000", 1, true, "010010"},
        {"an item's head row", {}, "2301001000", 0, false, ""},
        {"a heading", {}, "230100  00", 1, true, "0100"},
        {"the execution costs", {}, "2392999000", 1, false, "929990"},
        {"a 96 item before 2015", {}, "2396001000", 1, true, "960010"},
        {"a deficode row", {}, "2301001010", 1, false, ""},
        {"the general bestek file, which opens protected",
         [](auto& f) {
             ASSERT_TRUE(opened_from_folder(f.l(), f.t(), f.w.dir.path().toStdString()));
         },
         "2301001000", 1, false, "010010"},
        {"a definitive administration", [](auto& f) { f.definitive(); }, "2301001000", 1, false,
         "010010"},
        {"a tariff row", {}, "80T100", 1, true, "T100"},
    };
    for (const auto& c : cases) {
        number_fixture f;
        if (c.setup) c.setup(f);
        f.at(c.key, c.line);
        EXPECT_EQ(f.cells->may_edit(f.number()), c.editable) << c.reason;
        EXPECT_EQ(f.cells->shown(f.number()), c.shown) << c.reason;
    }
}

// The remark dialog's answers: the general remark it keeps, and a week remark stored as the
// dialog stores one.
class remark_view : public quiet_admi_view
{
public:
    std::string frmMemoAdmi(const std::string&, const std::string&) override
    {
        if (!week_remark.empty()) {
            tarnok::week_remarks weeks(*admi, item, false, start, start, start + 14);
            weeks.schrijfopmerking(week_remark);
        }
        return general_remark;
    }

    xbase::table* admi = nullptr;
    std::string item, general_remark, week_remark;
    text::date start = text::date::from_ymd(2024, 3, 4);
};

TEST(item_number, a_definitive_administration_opens_the_number_of_a_remarked_item)
{
    number_fixture f;
    remark_view view;
    f.definitive(view.start);
    tarnok::views::switch_module(f.l(), "ADMI");
    f.variation_command();
    f.enter_new("010030"); // a contract variation of 010030
    ASSERT_EQ(f.asked(), "");

    tarnok::document_settings settings;
    settings.data_folder = SAMPLE_DATA_DIR;
    view.admi = f.w.admi_table();
    tarnok::admi_object administration(f.w.session(), f.w.host, f.l(), view, settings);
    auto remark = [&](const std::string& key, bool variation, const std::string& general,
                      const std::string& week = {}) {
        xbase::table& t = f.t();
        for (t.go_top(); !t.eof(); t.skip()) {
            const tarnok::record_view r(t);
            if (r.part() + r.indicatief() == key && r.regelnr() == 1 &&
                (r.text("versie_rb") == "*") == variation)
                break;
        }
        ASSERT_FALSE(t.eof()) << key;
        view.item = key.substr(2, 6);
        view.general_remark = general;
        view.week_remark = week;
        administration.opmerking();
    };
    remark("2301001000", false, "nagaan");
    remark("2301002000", false, "", "meerwerk"); // a week remark: the check flag
    remark("2301003000", true, "wijziging");

    const std::vector<std::pair<const char*, bool>> cases{
        {"2301001000", true},  // a remark
        {"2301002000", true},  // the check flag
        {"2301003000", false}, // the remark is the variation's, not the item's
        {"2301004000", false}, // neither
    };
    for (const auto& [key, editable] : cases) {
        f.at(key, 1);
        EXPECT_EQ(f.cells->may_edit(f.number()), editable) << key;
    }

    // The opened number takes keys, but the administration keeps its rows under it.
    const auto before = f.rows();
    const auto steps_before = f.steps();
    ASSERT_TRUE(f.store("deel22", "postnr", "2301001000", 1, "010090"));
    EXPECT_EQ(f.asked(), "Administratie is actief. U kunt dit bestek niet wijzigen.");
    EXPECT_EQ(f.rows(), before);
    EXPECT_EQ(f.steps(), steps_before);
    EXPECT_FALSE(dynamic_cast<tarnok::kolompostnr&>(f.number()).result);
}

TEST(item_number, escape_ends_a_new_entry)
{
    number_fixture f;
    f.variation_command();
    f.at("2301002000", 1);
    kolom& k = f.number();
    k.afdruk = "010060";
    k.startedit("nieuwbestekspost");
    EXPECT_TRUE(k.nieuw && k.gewijzigd && k.geenundo);
    k.escape();
    EXPECT_FALSE(k.nieuw || k.gewijzigd);
    EXPECT_EQ(k.afdruk, "");
    EXPECT_EQ(f.sh->kolomnr, f.sh->tekstkolom);
    EXPECT_FALSE(f.w.administration.bestekswijziging);
}

} // namespace
