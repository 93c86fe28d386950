// A material list read into the item at the cursor through `calc.invoegenmateriaallijst`
// on the real window: elements found by their external and their own number, pasted as
// build-up lines; codes that match nothing in the log; files that are no material list;
// a fixed document's paste refusing.

#include "program_menus_fixture.h"
#include "temp_paths_fixture.h"

#include "../calc/typed_item_figures.h"
#include "../masterdata/element_entry.h"
#include "../shipped_tables.h"

#include "app/datafolder/temp_tables.h"
#include "document/locals.h"
#include "masterdata/data.h"
#include "platform/files/folders.h"
#include "platform/ui/clipboard/clipboard.h"
#include "platform/ui/scripted_prompter.h"


#include <fstream>
#include <optional>
#include <gtest/gtest.h>

namespace {

using namespace window_test;

// Drives the import of a material list from the user's command to the stored rows. The fixture
// builds its own element table and swaps it in under alias "tari" and as the application's data,
// so both must be put back before the base teardown. A test opens an item, writes an XML file,
// runs the command with a scripted file choice, then compares the build-up rows, the log and the
// questions asked. Set, level and item code have to agree between the helpers, because lookup and
// row filter depend on them.
class frmbestek_material_list : public program_menus_test
{
protected:
    void SetUp() override
    {
        // The base goes first: the steps below use its session and temporary folder.
        program_menus_test::SetUp();
        paths_.emplace();
        make_elements();
    }
    void TearDown() override
    {
        // Cleanup needs the session, so it runs before the base teardown; the original data object
        // returns before the table under "tari" is closed.
        tarnok::delrawcopytemp(&app_->session());
        paths_.reset();
        app_->data = kept_data_;
        if (app_->session().used("tari")) app_->session().close("tari");
        program_menus_test::TearDown();
    }

    // Set 7 at level "00": X100 by external number (and a whole number X100 that loses),
    // T2 by its own; the same codes elsewhere are not found. All entered through the
    // element window on a copy of the shipped element table.
    void make_elements()
    {
        xbase::session& s = app_->session();
        const fs::path folder = temp_ / "stam";
        fs::create_directories(folder);
        copy_shipped_tables(folder, {"_element", "_koppeling", "calcsets", "nivo"});
        // The alias may already be in use on another folder's table; it is freed before the
        // elements are entered and the copy is opened under the same name.
        if (s.used("tari")) s.close("tari");
        using element_entry::element;
        const auto priced = [](const char* number, const char* remark, const char* price,
                               const char* index = "0") {
            return element{number,
                           {{"opmerking", remark},
                            {"eenheid_c", "m3"},
                            {"bedragex", price},
                            {"prijsindex", index}}};
        };
        // Both X100 and 12345X100 could answer the code X100. Their prices, 1 and 20.5, show in
        // the pasted line which one was taken.
        element_entry::enter_elements(folder, 7, "00",
                                      {priced("X100", "op nummer", "1"),
                                       priced("12345X100", "Zand\nfijn", "20.5", "3"),
                                       priced("T2", "Grind", "30")});
        element_entry::enter_elements(folder, 8, "00", {priced("Q9", "ander set", "5")});
        element_entry::enter_elements(folder, 7, "02", {priced("W5", "ander niveau", "5")});
        s.open(folder / "_element.dbf", "tari");
        // Kept so that TearDown can restore it; the replacement reads from the temporary folder.
        kept_data_ = app_->data;
        app_->data = std::make_shared<tarnok::data>(s, folder);
    }

    tarnok::frmbestek& open_item()
    {
        // Item 020010 from the catalogue, 100 m3 typed as its quantity.
        tarnok::frmbestek& w = open_written([](tarnok::bestek_content& c, xbase::table&) {
            c.insertbestekspost("020010", "711010", {});
        });
        tarnok::locals& l = w.window_locals();
        // Matches the set the elements were entered under; Q9 exists in set 8 only and so must be
        // missed.
        l.calcset = 7;
        w.mychangefoldmode("CALC");
        tarnok::typed_item_figures(app_->session(), w.name(), l,
                                   dynamic_cast<tarnok::calc&>(w.calc_engine()))
            .type_quantity("020010", 100);
        go_row(w, "23", "02001000", 0);
        return w;
    }

    fs::path list(const std::string& content)
    {
        const fs::path p = temp_ / "lijst.xml";
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the path is returned. Binary mode keeps the "\r\n" of the non-XML case unchanged.
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }

    struct line
    {
        std::string code, text, unit, prod_norm;
        double price, quantity, index;
        bool operator==(const line&) const = default;
    };
    // Collects the build-up rows of item 020010 in "zp1" order. The guard is taken before the
    // order and record change, so the caller's row survives the scan. The text field is not
    // trimmed, and prod_norm keeps its leading blanks, so expected values must match these
    // exactly.
    std::vector<line> lines(tarnok::frmbestek& w)
    {
        std::vector<line> out;
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("indicatief").as_string()) == "020010CC")
                out.push_back(
                    {text::rtrim(t.get("hoofdcode").as_string()), t.get("tekstrtf").as_string(),
                     text::rtrim(t.get("eenheid").as_string()),
                     text::rtrim(t.get("prod_norm").as_string()), t.get("prijs").as_number(),
                     t.get("hoeveelhd").as_number(), t.get("prijsindex").as_number()});
        return out;
    }

    // Runs the command; the log window's caption and text, when it showed.
    std::string read(const fs::path& file)
    {
        std::string log;
        read_next_memo(log);
        prompts_.answer_file(ui::file_choice{file.string()});
        app_->commands().run("gcStatehandler.execute2('calc.invoegenmateriaallijst')");
        return log;
    }

    std::optional<temp_table_paths> paths_;
    std::shared_ptr<tarnok::master_data> kept_data_;
};

TEST_F(frmbestek_material_list, elements_are_pasted_as_build_up_lines_and_misses_logged)
{
    tarnok::frmbestek& w = open_item();
    ui::clipboard::set_text("mijn eigen tekst");
    const std::string log = read(list("<zp-tarnok>"
                                      "<element><code> X100 </code><hoeveelheid>6.25</hoeveelheid>"
                                      "</element>"
                                      "<element><code>T2</code><hoeveelheid>2,5</hoeveelheid>"
                                      "<productie>0.75</productie></element>"
                                      "<element><code>Q9</code><hoeveelheid>1</hoeveelheid>"
                                      "</element>"
                                      "<element><code>W5</code><hoeveelheid>1</hoeveelheid>"
                                      "</element>"
                                      "<element><code></code></element>"
                                      "</zp-tarnok>"));
    // The blanks around X100 are ignored and the line break in its remark is dropped. Without a
    // productie element the norm follows from the item's quantity: 100 / 6.25 = 16. T2 brings its
    // own 0.75, which is stored as given, and its "2,5" is read with a decimal comma as 2.5.
    const std::vector<line> want = {
        {"12345X100", "Zandfijn", "m3", "  16.0000000", 20.5, 6.25, 3},
        {"T2", "Grind", "m3", "0.75", 30, 2.5, 0},
    };
    EXPECT_EQ(lines(w), want);
    // Q9 lives in another set and W5 at another level, so both are misses. The element with an
    // empty code adds no log line.
    EXPECT_EQ(log, "Inlezen materiaallijst: Tarief Q9 is niet gevonden in de stamgegevens\r\n"
                   "Tarief W5 is niet gevonden in de stamgegevens\r\n");
    // The paste must leave the user's own clipboard text in place.
    EXPECT_EQ(ui::clipboard::plain_text(), "mijn eigen tekst");
    EXPECT_EQ(text::rtrim(table(w).get("indicatief").as_string()), "02001000")
        << "back on the item";
    // The clipboard outlives the test, so its text is removed.
    ui::clipboard::empty();
}

TEST_F(frmbestek_material_list, nothing_found_and_files_that_are_no_list_paste_nothing)
{
    struct refused
    {
        const char* name;
        std::string content;
        std::string log, message;
    };
    // A readable list without matches gives a log, and one holding only other children stays
    // silent. A root without children counts as unreadable, just like a wrong root or plain text.
    const std::vector<refused> cases = {
        {"nothing found", "<zp-tarnok><element><code>Q9</code></element></zp-tarnok>",
         "Inlezen materiaallijst: Tarief Q9 is niet gevonden in de stamgegevens\r\n", ""},
        {"only other children", "<zp-tarnok><regel/></zp-tarnok>", "", ""},
        {"another root", "<lijst><element><code>T2</code></element></lijst>", "",
         "Dit is geen leesbare materiaallijst."},
        {"an empty root", "<zp-tarnok/>", "", "Dit is geen leesbare materiaallijst."},
        {"no XML", "code;hoeveelheid\r\nT2;1\r\n", "", "Dit is geen leesbare materiaallijst."},
    };
    tarnok::frmbestek& w = open_item();
    for (const refused& c : cases) {
        SCOPED_TRACE(c.name);
        // The window and prompter serve all cases; clearing here lets the count below cover this
        // case alone.
        prompts_.questions.clear();
        // An answer is queued only where a message is expected, so none is left over for the next
        // case.
        if (!c.message.empty()) prompts_.answer(ui::button::ok);
        EXPECT_EQ(read(list(c.content)), c.log);
        EXPECT_TRUE(lines(w).empty());
        if (c.message.empty()) {
            EXPECT_TRUE(prompts_.questions.empty());
        } else {
            ASSERT_EQ(prompts_.questions.size(), 1u);
            EXPECT_EQ(prompts_.questions[0].text, c.message);
        }
    }
}

TEST_F(frmbestek_material_list, a_fixed_document_refuses_the_paste)
{
    tarnok::frmbestek& w = open_item();
    // Fixed only after the item and its quantity are in place, so the paste is what meets the
    // fixed state.
    fix_estimate(w);
    prompts_.answer(ui::button::ok);
    read(list("<zp-tarnok><element><code>T2</code><hoeveelheid>1</hoeveelheid></element>"
              "</zp-tarnok>"));
    EXPECT_TRUE(lines(w).empty());
    // Stops the test here if nothing was asked, since back() on an empty list is undefined. The
    // last question is read because earlier steps may have asked others.
    ASSERT_FALSE(prompts_.questions.empty());
    EXPECT_EQ(prompts_.questions.back().text, "Dit bestek is gefixeerd.");
}

} // namespace
