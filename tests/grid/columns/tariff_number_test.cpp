// The tariff number of the tariff list: renumbering replaces the tariff in the
// calculation lines, each only once its replacement stands.
#include "../exchange_document.h"
#include "document/typed_item.h"
#include "dropped_lines.h"
#include "figure_columns_fixture.h"
#include "grid/columns/item_columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

// The window's engine, watching the progress window as it adds each replacement line.
class tariff_calc : public tarnok::calc
{
public:
    explicit tariff_calc(column_window& w)
        : tarnok::calc(w.session(), "_GRIDDOC1", w.getlocals(), w.master, tarnok::calc_settings{})
    {
    }
    void addfromtarieven(const std::string& calcset, const std::string& level,
                         const std::string& number, const std::string& item,
                         const std::string& tekst, double quantity, double regelnr,
                         const std::string& wpakket, const std::string& prod_norm,
                         double aant_norm, double prod_kader, double hvrtarief) override
    {
        const ui::prompter& p = ui::current();
        progress_seen.push_back(p.progress_showing() ? text::str(p.progress_value(), 1) : "none");
        tarnok::calc::addfromtarieven(calcset, level, number, item, tekst, quantity, regelnr,
                                      wpakket, prod_norm, aant_norm, prod_kader, hvrtarief);
    }
    // The progress window as each line was replaced: its value, or "none".
    std::vector<std::string> progress_seen;
};

struct tariff_fixture : columns_fixture
{
    tariff_fixture()
    {
        tarnok::register_item_columns();
        make_sheet();
        w.calc = &engine;
    }
    // On a document the program read, its own rows only.
    explicit tariff_fixture(const std::filesystem::path& document)
        : columns_fixture(document, false)
    {
        tarnok::register_item_columns();
        make_sheet();
        w.calc = &engine;
    }
    int lines_with(const std::string& code)
    {
        int n = 0;
        for (t().go_top(); !t().eof(); t().skip()) {
            const tarnok::record_view r(t());
            n += r.part() == "23" && r.position() == "CC" && r.text("hoofdcode") == code;
        }
        return n;
    }
    bool tariff_row(const std::string& number)
    {
        for (t().go_top(); !t().eof(); t().skip())
            if (tarnok::record_view(t()).part() == "80" &&
                text::rtrim(tarnok::record_view(t()).indicatief()) == number)
                return true;
        return false;
    }
    // A line of tariff T100 on the item, added as a drop of the tariff adds it.
    void tariff_line(const std::string& item) { drop_t100(w, item, 1); }
    tariff_calc engine{w};
};

// The client's framework agreement of 2015 read in, and items 010010 and 920010 dragged
// into it with their lines of T100 from the standard bestek open beside it. The engine
// adds no line to an item of part 9 of such an agreement; a dragged item brings its own.
std::unique_ptr<tariff_fixture> agreement_with_line_on_item_9(const QTemporaryDir& dir)
{
    namespace fs = std::filesystem;
    const fs::path source = dir.filePath("bron.bst").toStdString();
    {
        tariff_fixture bestek;
        bestek.tariff_line("920010");
        bestek.t().flush();
        for (const char* ext : {".bst", ".fpt", ".cdx"}) {
            fs::path from = bestek.t().path(), to = source;
            if (fs::exists(from.replace_extension(ext)))
                fs::copy_file(from, to.replace_extension(ext));
        }
    }
    auto f = std::make_unique<tariff_fixture>(
        read_exchange_document(dir, framework_agreement_file(), "rsx"));
    f->w.session().open(source, "_GRIDDOC2");
    f->w.session().select(f->w.host.alias);
    {
        dropped_lines lines(f->w, "_GRIDDOC2");
        for (const std::string item : {"010010", "920010"})
            if (!lines.drop("_GRIDDOC2|23" + item + "|" + item))
                throw std::logic_error(item + " not dragged into the agreement");
    }
    f->w.session().close("_GRIDDOC2");
    f->w.session().select(f->w.host.alias);
    // Saved and opened again: the journal starts empty.
    f->w.journal->reset();
    return f;
}

TEST(tariff_number, renumbers_the_lines_that_use_the_tariff)
{
    struct tariff_case
    {
        const char* reason;
        const char* typed;
        ui::button answer;
        bool agreement;
        std::string question;
        int old_lines, new_lines;
        bool old_row, new_row;
        std::vector<std::string> steps;
    };
    const std::string asked = "Alle tarieven met nummer T100 omnummeren naar T200?";
    const std::vector<tariff_case> cases{
        {"the same number", "T100", ui::button::yes, false, "", 1, 0, true, false, {}},
        {"declined", "T200", ui::button::no, false, asked, 1, 0, true, false, {}},
        {"replaced",
         "T200",
         ui::button::yes,
         false,
         asked,
         0,
         1,
         false,
         true,
         {"Tarief T100 omnummeren: DIVERSE DIVERSE"}},
        {"without a replacement the line stays, the others are replaced",
         "T200",
         ui::button::yes,
         true,
         asked,
         1,
         1,
         true,
         true,
         {"Tarief T100 omnummeren: DIVERSE DIVERSE DIVERSE"}},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const std::unique_ptr<tariff_fixture> made =
            c.agreement ? agreement_with_line_on_item_9(dir) : std::make_unique<tariff_fixture>();
        tariff_fixture& f = *made;
        f.answer = c.answer;
        ASSERT_TRUE(f.store("tarief", "tariefnr", "80T100", 1, c.typed)) << c.reason;
        EXPECT_EQ(f.asked(), c.question) << c.reason;
        EXPECT_EQ(f.lines_with("T100"), c.old_lines) << c.reason;
        EXPECT_EQ(f.lines_with("T200"), c.new_lines) << c.reason;
        EXPECT_EQ(f.tariff_row("T100"), c.old_row) << c.reason;
        EXPECT_EQ(f.tariff_row("T200"), c.new_row) << c.reason;
        EXPECT_EQ(f.steps(), c.steps) << c.reason;
    }
}

// Renumbered, a line of a contract variation and a line of the item it varies each stay
// with their own: the variation as the item-number column writes one, a line dropped on it.
TEST(tariff_number, a_variations_line_and_its_items_line_keep_their_own_item)
{
    struct variation_case
    {
        const char* reason;
        std::string item;
    };
    const std::vector<variation_case> cases{
        {"a catalogue item, its deficode rows above its lines", "010010"},
        {"an item of text rows only, the variation's rows just above the lines", "010020"},
    };
    for (const auto& c : cases) {
        tariff_fixture f;
        f.tariff_line(c.item);
        tarnok::document::write_variation_item(f.t(), c.item, "");
        f.make_sheet();
        xbase::table& t = f.t();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("versie_rb").as_string()) == "*") break;
        ASSERT_FALSE(t.eof()) << c.reason;
        f.tariff_line(c.item);
        // Item and mark of every line of the tariff.
        const auto users = [&](const std::string& code) {
            std::vector<std::string> out;
            for (t.go_top(); !t.eof(); t.skip()) {
                const tarnok::record_view r(t);
                if (r.part() == "23" && r.position() == "CC" && r.text("hoofdcode") == code)
                    out.push_back(r.item() + text::rtrim(t.get("versie_rb").as_string()));
            }
            std::sort(out.begin(), out.end());
            return out;
        };
        const std::vector<std::string> before = users("T100");
        ASSERT_EQ(std::count(before.begin(), before.end(), c.item + "*"), 1)
            << c.reason << ": " << ::testing::PrintToString(before);
        ASSERT_EQ(std::count(before.begin(), before.end(), c.item), 1 + (c.item == "010010"))
            << c.reason << ": " << ::testing::PrintToString(before);
        f.answer = ui::button::yes;
        ASSERT_TRUE(f.store("tarief", "tariefnr", "80T100", 1, "T200")) << c.reason;
        EXPECT_EQ(users("T200"), before) << c.reason;
    }
}

TEST(tariff_number, the_progress_window_counts_the_lines_and_closes)
{
    tariff_fixture f;
    for (const char* item : {"010011", "010020"})
        f.tariff_line(item);
    f.engine.progress_seen.clear();
    f.answer = ui::button::yes;
    ASSERT_TRUE(f.store("tarief", "tariefnr", "80T100", 1, "T200"));
    EXPECT_EQ(f.lines_with("T200"), 3);
    // Opened on the count of lines, moved on as each is done, closed at the end.
    EXPECT_EQ(f.prompts.progress_events,
              (std::vector<std::string>{"open 3 Tarief omnummeren", "set 1", "set 2", "close"}));
    EXPECT_EQ(f.engine.progress_seen, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_FALSE(f.prompts.progress_showing());

    // A declined renumbering shows no progress.
    tariff_fixture declined;
    declined.answer = ui::button::no;
    declined.store("tarief", "tariefnr", "80T100", 1, "T200");
    EXPECT_TRUE(declined.prompts.progress_events.empty());
}

} // namespace
