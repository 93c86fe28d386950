// The bestek kinds of the print dialog without its window: what the page "Bestek"
// and the page "Inschrijvingsstaat" start from, what a start position chooses, and what
// "Afdrukken" hands the preview and keeps in the user defaults and the print memory.

#include "platform/text/strings.h"
#include "print/dialog/print_dialog.h"
#include "tests/platform/rtf/gui_app.h"
#include "tests/print/dialog/dialog_doubles.h"
#include "tests/print/dialog/written_bestek.h"
#include "tests/received_d83.h"

#include "app/datafolder/index_rebuild.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "rawexchange/reader.h"
#include "rawexchange/writer.h"
#include "window/views/view_switch.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

// A bestek: headings typed into part 23 with tail items that never show, provisions of
// chapter 01 down to an article and chapter 02 (each with its layout marker row), their
// texts typed in the editor.
void write_sample(written_bestek& b)
{
    // The user types a heading before the ones it follows; the list is in the main order.
    b.type_numbers({"01", "02", "0101", "0201", "0102", "918880", "919990", "92", "96"});
    // Only the first field of a level 1 row carries a chapter number; the level 2 and 3 rows are
    // numbered on from it. The list this gives is 01, 01 01, 01 01 01, 02, and the range tests
    // below rely on that order.
    b.add_provisions({{1, "01", "Algemeen"}, {2}, {3}, {1, "02", "Grondwerk"}});
    // Each key is the part followed by the number: part 23 keys are padded with blanks to eight
    // characters, part 30 keys carry two digits per level and zeros for the levels not used. The
    // line end in the first text is there on purpose, as the list has to show it on one line.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"2301    ", "Grondwerk\n en meer"},
        {"230101  ", "Ontgraven"},
        {"230102  ", "Aanvullen"},
        {"2302    ", "Bestrating"},
        {"230201  ", "Straatwerk"},
        {"3001010000", "Werkterrein"},
        {"3001010100", "Keten"}};
    for (const auto& [key, typed] : texts)
        b.type_text(key, typed);
}

std::vector<bestek_row> bestek_sample_rows()
{
    // A document of its own for each call; the rows go out by value, since the document ends with
    // this function.
    written_bestek b;
    write_sample(b);
    return b.rows();
}

// The exchange's face of the document window: its table and settings.
class exchange_face : public raw::exchange_window
{
public:
    // The locals are held by reference, so the session and locals behind them must outlive this
    // window.
    exchange_face(std::string alias, tarnok::locals& l) : alias_(std::move(alias)), l_(l) {}
    std::string alias() const override { return alias_; }
    tarnok::locals& locals() override { return l_; }
    std::string name() const override { return alias_; }
    raw::registration registration_values() const override { return {}; }
    void set_registration_values(const raw::registration&) override {}

private:
    std::string alias_;
    tarnok::locals& l_;
};

// The written document saved as an RSU file and that file opened as the program opens one:
// the reader makes a document of catalogue 2005 of any later year. `year` 0 saves it as the
// window's "Opslaan als" does, with its own year; otherwise the writer is handed `year`.
std::filesystem::path read_back_as_rsu(const written_bestek& b, int year = 0)
{
    namespace fs = std::filesystem;
    const fs::path folder = b.file().parent_path();
    const fs::path data = SAMPLE_DATA_DIR;
    // This name stands when the writer is handed a year. On the "Opslaan als" path it is replaced
    // by the path save_as_rsu returns, which need not be the name asked for.
    fs::path rsu = folder / "werk0.rsu";
    {
        // This session lives in its own block, so the written document is closed before a second
        // session opens the RSU file.
        xbase::session s;
        fixed_document_host host;
        host.alias = "werk";
        host.temporary = (folder / "werk_tmp").string();
        s.open(b.file(), host.alias).set_order("zp1");
        document_settings ds;
        ds.data_folder = data;
        locals l(s, host, ds);
        // Init runs before the exchange window or the writer gets at these locals; crownrvanbestek
        // is read from them further down.
        l.Init();
        raw::exchange_context ctx{.session = s, .data_folder = data};
        exchange_face window(host.alias, l);
        if (year == 0) {
            const auto written = raw::save_as_rsu(ctx, window, folder / "werk.rsu");
            EXPECT_TRUE(written) << "the RSU was not written";
            if (written) rsu = *written;
        } else {
            // exp_rsu is handed no alias, only the session and a file name, so the table to write
            // is selected first.
            s.select(host.alias);
            raw::rsu_write_args a;
            a.tnversie = year;
            a.tccrownr = l.crownrvanbestek;
            EXPECT_TRUE(raw::exp_rsu(ctx, {.path = rsu, .pcextensie = "rsu"}, a));
        }
        s.close_all();
    }
    // The document read back gets a folder of its own, so it cannot land on the files it was made
    // from.
    fs::create_directories(folder / "gelezen");
    xbase::session s;
    raw::exchange_context ctx{.session = s, .data_folder = data};
    EXPECT_TRUE(
        raw::open_rsu(ctx, rsu, folder / "gelezen" / "werk", raw::rsu_layout::rich_text).result);
    s.close_all();
    return folder / "gelezen" / "werk.bst";
}

// The documents of each catalogue year the dialog tells apart, as the program makes them.
enum class year_document {
    // The program makes a catalogue-1995 document only by reading another party's RSU of
    // that year; here that RSU is the program's writer handed the year a 1995 document's
    // "Opslaan als" hands it.
    rsu_1995,
    rsu_2005,     // the written sample saved as RSU and opened again
    sample_2010,  // the data folder's sample bestek of 2010
    template_2015 // the written sample
};

// The year as the document's settings hold it in s_versie: two digits for 1995, four for the later
// ones. The fixture compares the two after opening, so a sample of the wrong year fails there and
// not in a later check.
int year_of(year_document d)
{
    switch (d) {
    case year_document::rsu_1995:
        return 95;
    case year_document::rsu_2005:
        return 2005;
    case year_document::sample_2010:
        return 2010;
    default:
        return 2015;
    }
}

// Holds what a dialog needs around it: document, user defaults, clock and a preview that only
// records. The order of the members counts: `file` is initialised from `written`, and `opened`,
// declared after both, is destroyed before them.
struct bestek_print_fixture
{
    memory_store store;
    written_bestek written;
    std::filesystem::path file = written.file();
    std::unique_ptr<opened_bestek> opened;
    // Read when the document is opened, so a test that changes it has to call open() again.
    bool trans_dbf = false;
    // One record for each print, oldest first. print() returns a reference into the last one,
    // which a following print can invalidate when the vector grows.
    std::vector<preview_record> seen;
    text::date day = text::date::from_ymd(2011, 3, 5);
    std::string time = "1430";

    // The sample written and opened, or (`sample` false) the template's document as it is.
    explicit bestek_print_fixture(bool sample = true)
    {
        // The application object has to exist before the document is opened; the other
        // constructors keep the same order.
        ensure_gui_app();
        if (sample) write_sample(written);
        open();
    }
    // The document `made_from` of the data folder, with its extension, as it is.
    explicit bestek_print_fixture(const char* made_from) : written(made_from)
    {
        ensure_gui_app();
        open();
    }
    // A document of year `d`.
    explicit bestek_print_fixture(year_document d)
        : written(d == year_document::sample_2010 ? "Voorbeeldbestek.bst" : "2015 bestek.zps")
    {
        ensure_gui_app();
        // The sample bestek of 2010 is opened with its own contents; the other years get the
        // written sample.
        if (d != year_document::sample_2010) write_sample(written);
        // `file` is pointed at the document read back before open() uses it; `written` remains the
        // source in the same temporary folder.
        if (d == year_document::rsu_2005) file = read_back_as_rsu(written);
        if (d == year_document::rsu_1995) file = read_back_as_rsu(written, 95);
        open();
        EXPECT_EQ(opened->settings().s_versie, year_of(d));
    }
    void open()
    {
        // The old document is let go first. With the assignment alone, the new one would be built
        // while the old one still had its file open.
        opened.reset();
        opened = std::make_unique<opened_bestek>(file, "Arial", trans_dbf);
    }
    // The estimate the D83 import read from a bill opened instead.
    void received_d83()
    {
        opened.reset();
        file = d83_test::received_d83(written.file().parent_path(), SAMPLE_DATA_DIR);
        // A failed ASSERT leaves only this function, not the test that called it, and the document
        // then stays closed.
        ASSERT_FALSE(file.empty());
        open();
    }
    // Rebuilds the file in the older layout while it is closed and opens the result. The call
    // inside needs its namespace, because this method's own name would otherwise hide the
    // function.
    void older_layout_without_postext()
    {
        opened.reset();
        file = tarnok::older_layout_without_postext(written.file().parent_path());
        open();
    }
    // The window switched to module `module` ("Beeld" menu).
    void switch_module(const std::string& module)
    {
        views::switch_module(opened->settings(), module);
    }
    // A copy, so a test can keep it while the document is closed and hand it to the next one
    // opened.
    bestek_print_memory memory() const { return opened->view().print_memory(); }

    // The environment points into this fixture and at the view now open, so it has to be made anew
    // after each open(). A dialog made from it must not outlive either.
    print_dialog_env env()
    {
        print_dialog_env e;
        e.document = &opened->view();
        e.store = &store;
        // Clock and date are read when the dialog asks, not when the environment is made; changing
        // `time` or `day` between prints is enough to move the moment.
        e.now = [this] { return time; };
        e.today = [this] { return day; };
        e.viewpro = recording_viewpro(seen);
        return e;
    }

    // Opens the dialog, lets `work` act as the user, prints, and returns what the preview got.
    const settings& print(const std::string& kind, const std::string& start = {},
                          const std::function<void(print_dialog&)>& work = {})
    {
        // The user's work comes after setup(), because setup() fills the controls from defaults,
        // memory and start position and would overwrite choices made earlier.
        print_dialog d(env(), "preview", kind, start);
        EXPECT_TRUE(d.setup());
        if (work) work(d);
        d.afdrukken();
        EXPECT_FALSE(seen.empty());
        return seen.back().options;
    }
};

std::vector<std::string> codes(const std::vector<list_entry>& list)
{
    std::vector<std::string> c;
    for (const list_entry& e : list)
        c.push_back(e.code);
    return c;
}

TEST(bestek_lists, items_and_provisions_come_from_the_heading_rows_of_their_part)
{
    // Item codes are six characters wide with blanks behind them; provision codes are pairs of
    // digits with a blank between them. Comparing the whole list checks order and omissions at
    // once.
    const std::vector<bestek_row> rows = bestek_sample_rows();
    const std::vector<list_entry> items = item_entries(rows);
    // The tail's headings 9 and 91 come with the new document.
    ASSERT_EQ(codes(items), (std::vector<std::string>{"01    ", "0101  ", "0102  ", "02    ",
                                                      "0201  ", "9     ", "91    "}))
        << "tail items 918880, 919990, 92.. and 96.. and text lines are left out";
    EXPECT_EQ(items[0].text, "GRONDWERK EN MEER") << "a main heading in capitals, line ends gone";
    EXPECT_EQ(items[1].text, "Ontgraven");

    const std::vector<list_entry> provisions = provision_entries(rows);
    ASSERT_EQ(codes(provisions), (std::vector<std::string>{"01", "01 01", "01 01 01", "02"}))
        << "the layout marker rows are left out";
    EXPECT_EQ(provisions[1].text, "Werkterrein");

    // A text of 60 characters comes back as its first 50. The heading is typed at the second
    // level, so the x's also show that only main headings are put in capitals.
    written_bestek long_text;
    long_text.type_numbers({"0301"});
    long_text.type_text("230301  ", std::string(60, 'x'));
    const std::vector<list_entry> long_items = item_entries(long_text.rows());
    ASSERT_EQ(codes(long_items), (std::vector<std::string>{"0301  ", "9     ", "91    "}));
    EXPECT_EQ(long_items[0].text, std::string(50, 'x'));
}

TEST(bestek_options, a_first_print_reads_the_defaults_and_hands_on_the_whole_document)
{
    // An empty kind gives the bestek page. With nothing in the store or the memory, the range runs
    // from the first list entry to the last: items 01 to 91 and provisions 01 to 02, the latter
    // padded with zeros to six digits.
    bestek_print_fixture f;
    const settings& o = f.print("");
    EXPECT_EQ(f.seen[0].action, 1);
    EXPECT_EQ(f.seen[0].title, "Bestek");
    EXPECT_EQ(o.vandeel, "04");
    EXPECT_EQ(o.tmdeel, "40");
    EXPECT_EQ(o.vanpost, "01    ");
    EXPECT_EQ(o.tmpost, "91    ") << "the new document's last tail heading";
    EXPECT_EQ(o.vanbepaling, "010000");
    EXPECT_EQ(o.tmbepaling, "020000");
    EXPECT_EQ(o.printinschrijfstaat, 1);
    EXPECT_EQ(o.nieuwepaginabijxcijfers, 0) << "the dialog's own default, not the class's 1";
    EXPECT_EQ(o.printrawlogo, 0);
    EXPECT_EQ(o.weduwewezen, 1);
    EXPECT_EQ(o.b_bijdrageformulier, 1);
    EXPECT_EQ(o.b_deel0, 0) << "a 2015 document never prints part 0 from the memory";
    EXPECT_EQ(o.b_deel22, 1);

    // Numbers are kept in the user defaults as text with four decimals, so 1 is stored as
    // "1.0000".
    EXPECT_EQ(f.store.at("printinschrijfstaat"), "1.0000");
    EXPECT_EQ(f.store.at("nieuwepaginaBijXcijfers"), "0.0000");
    EXPECT_EQ(f.store.at("nota_achterelkaar"), "1.0000");
    EXPECT_EQ(f.store.at("PrintRAWlogo"), "0.0000");
    EXPECT_EQ(f.store.at("printinhoudsopgave"), "1.0000");
    EXPECT_EQ(f.store.at("weduwewezen"), "1.0000");
    EXPECT_EQ(f.store.at("inschr_legeregel"), "0.0000");

    EXPECT_EQ(f.memory().print_vanpost, "") << "first and last entries leave the memory empty";
    EXPECT_EQ(f.memory().print_tmpost, "");
    EXPECT_EQ(f.memory().print_vanbepaling, "");
    EXPECT_EQ(f.memory().print_tmbepaling, "");
    // Date and time are joined without a separator: 5 March 2011 at 14:30 becomes "05-03-2011"
    // followed by "1430".
    EXPECT_EQ(f.memory().afdrukdatum_bstk, "05-03-20111430");
    EXPECT_EQ(f.memory().b_deel0nietafdrukken, 1);
}

TEST(bestek_options, stored_defaults_come_back_at_the_next_opening)
{
    bestek_print_fixture f;
    // Stored before setup(), which is where the defaults are read. The values differ from what a
    // first print uses, so a default that is not read shows up.
    f.store.set("nieuwepaginaBijXcijfers", "algemeen", "3.0000");
    f.store.set("PrintRAWlogo", "algemeen", "1.0000");
    f.store.set("weduwewezen", "algemeen", "0.0000");
    f.store.set("printinhoudsopgave", "algemeen", "0.0000");
    f.store.set("inschr_legeregel", "algemeen", "1.0000");
    print_dialog d(f.env(), "preview", "bestek");
    ASSERT_TRUE(d.setup());
    EXPECT_EQ(d.SETTINGS1.nieuwepaginabijxcijfers, 3);
    EXPECT_EQ(d.SETTINGS1.printrawlogo, 1);
    EXPECT_EQ(d.SETTINGS1.weduwewezen, 0);
    EXPECT_EQ(d.SETTINGS1.inschr_legeregel, 1);
    // This default ends in a box of the page, while the others are checked in the dialog's
    // settings.
    EXPECT_FALSE(d.bestek().boxes[box_inhoudsopgave].checked);
    EXPECT_EQ(d.SETTINGS1.b_notities, 0);
    EXPECT_EQ(d.SETTINGS1.tekstverkleinen, 0);
}

TEST(bestek_options, a_notice_prints_up_to_part_39_and_keeps_the_users_choices)
{
    // A client's notice read in: only another party's package writes one.
    QTemporaryDir read;
    // Kept in a variable, because the fixture takes a plain character pointer. `read` is declared
    // before the fixture, so its folder is removed only after the document is closed.
    const std::string notice = read_exchange_document(read, closed_notice_file(), "nsx").string();
    bestek_print_fixture f(notice.c_str());
    ASSERT_TRUE(f.opened->settings().s_nota);
    f.store.set("nieuwepaginaBijXcijfers", "algemeen", "2.0000");
    print_dialog d(f.env(), "preview", "");
    ASSERT_TRUE(d.setup());
    EXPECT_TRUE(d.bestek().nota_shown);
    for (bestek_box hidden : {box_inschrijfstaat, box_biljet, box_vrij3})
        EXPECT_FALSE(d.bestek().boxes[hidden].visible) << bestek_box_caption(hidden);
    EXPECT_TRUE(d.bestek().boxes[box_deel22].visible);
    d.afdrukken();
    ASSERT_EQ(f.seen.size(), 1u);
    const settings& o = f.seen[0].options;
    // One part short of the usual 40, which is the part of the biljet box hidden above.
    EXPECT_EQ(o.tmdeel, "39");
    EXPECT_EQ(o.printinschrijfstaat, 0);
    EXPECT_EQ(o.nieuwepaginabijxcijfers, 0) << "a notice printed in one run has no page breaks";
    // The zeros handed to the preview hold for this run only. The store keeps 1 for the hidden box
    // and the 2 the user had chosen, so the next bestek starts from those again.
    EXPECT_EQ(f.store.at("printinschrijfstaat"), "1.0000");
    EXPECT_EQ(f.store.at("nieuwepaginaBijXcijfers"), "2.0000");
}

TEST(bestek_options, a_start_position_ticks_its_part_and_bounds_the_print)
{
    struct start_case
    {
        std::string start;
        bestek_box ticked;
        std::string vandeel, vanpost, tmpost, vanbepaling, tmbepaling;
    };
    // In a start position the first two digits are the part and the rest is the number in it.
    // "2301" gives part 23 from "01    " to "0102  ", the last item under heading 01; "230101" has
    // nothing below it, so both bounds are "0101  ".
    const std::vector<start_case> cases = {
        // Outside parts 23 and 30 the position digits are both bounds; no list is read.
        {"2101", box_deel21, "21", "01", "01", "", ""},
        // A heading of part 23 runs to its last item.
        {"2301", box_deel22, "23", "01    ", "0102  ", "", ""},
        {"230101", box_deel22, "23", "0101  ", "0101  ", "", ""},
        // A chapter of part 30 runs to the last provision under it.
        {"3001", box_deel3, "30", "01", "01", "010000", "010101"},
        {"300101", box_deel3, "30", "0101", "0101", "010100", "010101"},
        {"05", box_vrij1, "05", "", "", "", ""},
        {"10", box_deel0, "10", "", "", "", ""},
        {"40", box_biljet, "40", "", "", "", ""},
    };
    for (const start_case& c : cases) {
        SCOPED_TRACE(c.start);
        // A new document and memory for each case, so that the bounds of one print cannot reach
        // the next.
        bestek_print_fixture f;
        print_dialog d(f.env(), "preview", "Bestek", c.start);
        ASSERT_TRUE(d.setup());
        // Exactly one box may be ticked. For "10" that is the part 0 box, although it is disabled
        // in a 2015 document.
        for (int b = 0; b < bestek_box_count; ++b)
            EXPECT_EQ(d.bestek().boxes[std::size_t(b)].checked, b == c.ticked)
                << bestek_box_caption(bestek_box(b));
        d.afdrukken();
        ASSERT_EQ(f.seen.size(), 1u);
        const settings& o = f.seen[0].options;
        EXPECT_EQ(o.vandeel, c.vandeel);
        // The print stays within one part, so the expected first part serves for the last one too.
        EXPECT_EQ(o.tmdeel, c.vandeel);
        EXPECT_EQ(o.vanpost, c.vanpost);
        EXPECT_EQ(o.tmpost, c.tmpost);
        EXPECT_EQ(o.vanbepaling, c.vanbepaling);
        EXPECT_EQ(o.tmbepaling, c.tmbepaling);
    }
}

TEST(bestek_options, a_start_in_part_10_ticks_part_0_or_part_1_by_catalogue_year)
{
    // The counterpart of the "10" case in the table above, where the 2015 document ticks part 0.
    bestek_print_fixture before(year_document::rsu_1995);
    print_dialog d(before.env(), "preview", "bestek", "10");
    ASSERT_TRUE(d.setup());
    EXPECT_TRUE(d.bestek().boxes[box_deel1].checked);
    EXPECT_FALSE(d.bestek().boxes[box_deel0].checked);
}

TEST(bestek_options, part_0_and_the_contribution_form_follow_the_catalogue_year)
{
    struct year_case
    {
        year_document document;
        bool deel0_enabled, deel0_checked, bijdrage;
    };
    // Enabled and ticked are separate: the 1995 document shows the part 0 box ticked but disabled,
    // the 2015 document unticked and disabled. The form is ticked from the 2010 sample on.
    for (const year_case& c :
         std::vector<year_case>{{year_document::rsu_1995, false, true, false},
                                {year_document::rsu_2005, true, true, false},
                                {year_document::sample_2010, true, true, true},
                                {year_document::template_2015, false, false, true}}) {
        SCOPED_TRACE(year_of(c.document));
        bestek_print_fixture f(c.document);
        // Memory starts the same for each year, so an unticked part 0 box can only come from the
        // catalogue year.
        ASSERT_EQ(f.memory().print_deel0, 1) << "a window's memory starts ticked";
        print_dialog d(f.env(), "preview", "bestek");
        ASSERT_TRUE(d.setup());
        EXPECT_EQ(d.bestek().boxes[box_deel0].enabled, c.deel0_enabled);
        EXPECT_EQ(d.bestek().boxes[box_deel0].checked, c.deel0_checked);
        EXPECT_EQ(d.bestek().boxes[box_bijdrageformulier].checked, c.bijdrage);
        d.afdrukken();
        EXPECT_EQ(f.seen.back().options.b_bijdrageformulier, c.bijdrage ? 1 : 0);
        // Printing writes the box back to memory as it stood, so the 2015 document turns the
        // starting 1 into 0.
        EXPECT_EQ(f.memory().print_deel0, c.deel0_checked ? 1 : 0);
    }
}

TEST(bestek_options, chosen_entries_are_remembered_by_code_and_come_back)
{
    bestek_print_fixture f;
    f.print("bestek", {}, [](print_dialog& d) {
        d.bestek().pick_vanpost(1);     // 0101
        d.bestek().pick_tmpost(3);      // 02
        d.bestek().pick_vanbepaling(1); // 01 01
        d.bestek().pick_tmbepaling(0);  // chapter 01
        d.bestek().boxes[box_vrij2].checked = false;
    });
    const settings& o = f.seen[0].options;
    EXPECT_EQ(o.vanpost, "0101  ");
    EXPECT_EQ(o.tmpost, "02    ");
    EXPECT_EQ(o.vanbepaling, "010100");
    EXPECT_EQ(o.tmbepaling, "010000") << "a chapter padded with zeros";
    // Memory keeps the code as the list shows it, while the preview gets the padded form: "01 01"
    // against "010100". The reopened dialog finds its entry by the list code.
    EXPECT_EQ(f.memory().print_vanpost, "0101  ");
    EXPECT_EQ(f.memory().print_tmpost, "02    ");
    EXPECT_EQ(f.memory().print_vanbepaling, "01 01");
    EXPECT_EQ(f.memory().print_tmbepaling, "01");
    EXPECT_EQ(f.memory().print_vrij2, 0);

    // Same document and memory, new dialog: the remembered codes have to lead back to the
    // positions picked above.
    print_dialog again(f.env(), "preview", "bestek");
    ASSERT_TRUE(again.setup());
    EXPECT_EQ(again.bestek().vanpost, 1);
    EXPECT_EQ(again.bestek().tmpost, 3);
    EXPECT_EQ(again.bestek().vanbepaling, 1);
    EXPECT_EQ(again.bestek().tmbepaling, 0);
    EXPECT_FALSE(again.bestek().boxes[box_vrij2].checked);
    EXPECT_TRUE(again.bestek().boxes[box_vrij1].checked);

    // Items added after a print to the last entry (the tail's heading 91) fall inside the
    // range it left open.
    f.print("bestek", {}, [](print_dialog& d) { d.bestek().pick_tmpost(6); });
    // The last entry is remembered as an empty code, not as 91; that is what lets the range grow
    // with the document.
    ASSERT_EQ(f.memory().print_tmpost, "");
    const bestek_print_memory kept = f.memory();
    // The print memory belongs to the open document, so the copy is taken before closing it. The
    // heading is typed while the file is closed and seen at the next open().
    f.opened.reset();
    f.written.type_numbers({"03"});
    f.open();
    f.opened->view().set_print_memory(kept); // the window stays open meanwhile

    print_dialog grown(f.env(), "preview", "bestek");
    ASSERT_TRUE(grown.setup());
    // Heading 03 makes the list 01, 0101, 0102, 02, 0201, 03, 9, 91, so the last entry moves from
    // position 6 to 7.
    EXPECT_EQ(grown.bestek().tmpost, 7);
}

TEST(bestek_options, picking_and_the_select_buttons_change_the_boxes)
{
    bestek_print_fixture f;
    print_dialog d(f.env(), "preview", "bestek");
    ASSERT_TRUE(d.setup());
    bestek_page& p = d.bestek();
    // Both lists are moved off their first or last entry, so that the steps below show whether a
    // button leaves them or resets them.
    p.pick_vanpost(2);
    p.pick_tmbepaling(1);
    p.deselect_all();
    for (const check_control& b : p.boxes)
        EXPECT_FALSE(b.checked);
    EXPECT_EQ(p.vanpost, 2) << "deselecting leaves the lists";
    // Picking in a list ticks the box of its own part only: an item ticks the part 22 box, and the
    // part 3 box waits for a provision.
    p.pick_tmpost(3);
    EXPECT_TRUE(p.boxes[box_deel22].checked);
    EXPECT_FALSE(p.boxes[box_deel3].checked);
    p.pick_vanbepaling(2);
    EXPECT_TRUE(p.boxes[box_deel3].checked);
    p.select_all();
    for (const check_control& b : p.boxes)
        EXPECT_TRUE(b.checked);
    EXPECT_FALSE(p.boxes[box_deel0].enabled) << "the disabled part 0 box is ticked too";
    // Selecting all also puts the lists back to the whole range: positions 0 to 6 of seven items
    // and 0 to 3 of four provisions.
    EXPECT_EQ(p.vanpost, 0);
    EXPECT_EQ(p.tmpost, 6) << "the last entry, the tail's heading 91";
    EXPECT_EQ(p.vanbepaling, 0);
    EXPECT_EQ(p.tmbepaling, 3);
}

TEST(bestek_options, a_document_without_items_or_provisions_hands_on_empty_ranges)
{
    // A client's notice read in, which has no tail.
    QTemporaryDir read;
    const std::string received =
        read_exchange_document(read, closed_notice_file(), "nsx").string();
    bestek_print_fixture f(received.c_str());
    const settings& o = f.print("bestek");
    // Empty lists still give codes of full width: six blanks for an item and six zeros for a
    // provision. The memory stays empty, as it does for a whole range.
    EXPECT_EQ(o.vanpost, "      ");
    EXPECT_EQ(o.tmpost, "      ");
    EXPECT_EQ(o.vanbepaling, "000000");
    EXPECT_EQ(o.tmbepaling, "000000");
    EXPECT_EQ(f.memory().print_vanpost, "");
    EXPECT_EQ(f.memory().print_tmbepaling, "");
}

TEST(bestek_options, the_bestek_print_date_of_the_last_print_can_be_used_again)
{
    bestek_print_fixture f;
    f.day = text::date::from_ymd(2010, 2, 1);
    f.time = "0915";
    f.print("bestek");
    f.day = text::date::from_ymd(2011, 3, 5);
    print_dialog d(f.env(), "preview", "bestek");
    ASSERT_TRUE(d.setup());
    // The earlier moment is offered next to the current one. The switch that would use it starts
    // at 0, so without a choice the print carries the new date.
    EXPECT_EQ(d.SETTINGS1.printdatum2, text::date::from_ymd(2010, 2, 1));
    EXPECT_EQ(d.SETTINGS1.printtijd2, "0915");
    EXPECT_EQ(d.SETTINGS1.alternatievedatum_bstk, 0);
}

TEST(tender_options, de_is_todays_date_in_words)
{
    struct word_case
    {
        int y, m, d;
        const char* words;
    };
    // The day has no leading zero and the month is in small letters.
    for (const word_case& c : std::vector<word_case>{{2011, 3, 5, "5 maart 2011"},
                                                     {2026, 12, 21, "21 december 2026"},
                                                     {2024, 1, 1, "1 januari 2024"}})
        EXPECT_EQ(date_in_words(text::date::from_ymd(c.y, c.m, c.d)), c.words);

    bestek_print_fixture f;
    // A stored text for this field must not win from today's date.
    f.store.set("inschr_de", "algemeen", "oud");
    print_dialog d(f.env(), "preview", "Inschrijfstaat");
    ASSERT_TRUE(d.setup());
    EXPECT_EQ(d.SETTINGS1.inschr_de, "5 maart 2011");
}

TEST(tender_options, language_german_layout_and_alternative_numbers_follow_the_document)
{
    struct language_case
    {
        std::string module;
        bool d831, trans, postext;
        int taal, duitse, c_postext;
        bool taal_shown, postext_shown;
    };
    // `trans`: the data folder holds the translation table (none ships with the sample);
    // `postext` false: a document of the older layout.
    const std::vector<language_case> cases = {
        {"CALC", true, true, true, 49, 1, 1, true, true},
        {"CALC", true, false, true, 0, 1, 1, false, true},
        {"CALC", false, true, true, 31, 0, 1, true, true}, // the stored c_postext
        {"CALC", false, false, true, 0, 0, 1, false, true},
        {"CALC", false, false, false, 0, 0, 0, false, false},
        {"BSTK", true, true, true, 0, 1, 0, false, false},
    };
    for (const language_case& c : cases) {
        SCOPED_TRACE(c.module + (c.d831 ? " d831" : "") + (c.trans ? " trans" : "") +
                     (c.postext ? "" : " older"));
        bestek_print_fixture f;
        f.store.set("c_postext", "algemeen", "1.0000");
        // The constructor has already opened the document without the table, so each branch below
        // opens it again to make this count.
        f.trans_dbf = c.trans;
        if (!c.postext)
            f.older_layout_without_postext();
        else if (c.d831)
            f.received_d83();
        else
            f.open();
        // Switched after the last opening, because the module is set in the settings of the
        // document then open.
        f.switch_module(c.module);
        ASSERT_EQ(f.opened->settings().fold_mode, c.module);
        print_dialog d(f.env(), "preview", "inschrijfstaat");
        ASSERT_TRUE(d.setup());
        EXPECT_EQ(d.SETTINGS1.taal, c.taal);
        EXPECT_EQ(d.SETTINGS1.c_duitselayout, c.duitse);
        EXPECT_EQ(d.SETTINGS1.c_postext, c.c_postext);
        const inschrijf_controls shown = inschrijf_visibility(d.bestek_doc(), d.SETTINGS1);
        EXPECT_EQ(shown.taal_shown, c.taal_shown);
        EXPECT_EQ(shown.postext_shown, c.postext_shown);
        EXPECT_EQ(shown.duitse_shown, c.taal_shown && c.taal == 49);
    }
}

TEST(tender_options, the_bestek_module_hides_and_neither_loads_nor_stores_the_tail_sheet)
{
    for (const std::string module : {"BSTK", "CALC"}) {
        SCOPED_TRACE(module);
        bestek_print_fixture f(year_document::sample_2010);
        f.switch_module(module);
        // Three stored values that tell the cases apart: the first is loaded in CALC only, the
        // other two in both modules.
        f.store.set("c_blancostaartblad", "algemeen", "1.0000");
        f.store.set("printinschrijfbiljet", "algemeen", "1.0000");
        f.store.set("inschr_gedaante", "algemeen", "Utrecht");
        print_dialog d(f.env(), "preview", "inschrijfstaat");
        ASSERT_TRUE(d.setup());
        const bool bstk = module == "BSTK";
        settings& o = d.SETTINGS1;
        EXPECT_EQ(o.c_blancostaartblad, bstk ? 0 : 1);
        EXPECT_EQ(o.printinschrijfbiljet, 1);
        EXPECT_EQ(o.printvoorbladinschrijfstaat, 1);
        EXPECT_EQ(o.inschr_gedaante, "Utrecht");
        EXPECT_EQ(o.printinhoudsopgave, 0);
        EXPECT_EQ(o.b_bijdrageformulier, bstk ? 1 : 0);
        const inschrijf_controls shown = inschrijf_visibility(d.bestek_doc(), o);
        EXPECT_EQ(shown.blanco_shown, !bstk);
        EXPECT_EQ(shown.metasom_shown, !bstk) << "shown while the tail sheet is ticked";
        EXPECT_EQ(shown.gedaante_shown, !bstk);
        // Changed in the settings after setup(), as a user would: the sheet off, its total on. The
        // total's control then hides in both modules, since it depends on the sheet.
        o.c_blancostaartblad = 0;
        o.c_blancostaartmetasom = 1;
        o.inschr_gedaante = "Zeist";
        EXPECT_FALSE(inschrijf_visibility(d.bestek_doc(), o).metasom_shown);
        d.afdrukken();
        // In BSTK the stored 1 of the tail sheet survives although the dialog held 0, and the
        // total is not stored at all. In CALC both are written, the hidden total included. The
        // gedaante is stored in both modules, even where its control is hidden.
        EXPECT_EQ(f.store.at("c_blancostaartblad"), bstk ? "1.0000" : "0.0000");
        EXPECT_EQ(f.store.at("c_blancostaartmetasom"), bstk ? "(none)" : "1.0000");
        EXPECT_EQ(f.store.at("inschr_gedaante"), "Zeist");
        EXPECT_EQ(f.store.at("printinschrijfbiljet"), "1.0000");
    }
    bestek_print_fixture old(year_document::rsu_2005);
    print_dialog d(old.env(), "preview", "inschrijfstaat");
    ASSERT_TRUE(d.setup());
    EXPECT_EQ(d.SETTINGS1.b_bijdrageformulier, 0);
}

TEST(tender_options, a_second_print_with_this_print_date_prints_the_first_prints_moment)
{
    bestek_print_fixture f;
    f.switch_module("CALC");
    f.print("inschrijfstaat");
    EXPECT_EQ(f.memory().afdrukdatum_inschr, "05-03-20111430");

    // Four days later, so that the remembered moment and the present one cannot be confused.
    f.day = text::date::from_ymd(2011, 3, 9);
    f.time = "0800";
    const settings& second = f.print("inschrijfstaat", {}, [](print_dialog& d) {
        EXPECT_EQ(d.SETTINGS1.printdatum2, text::date::from_ymd(2011, 3, 5));
        EXPECT_EQ(d.SETTINGS1.printtijd2, "1430");
        // Ticking the box takes two steps here: the setting itself and the call that puts the
        // remembered moment into the print date.
        d.SETTINGS1.alternatievedatum_inschr = 1;
        d.alternative_date(true);
    });
    EXPECT_EQ(second.printdatum, text::date::from_ymd(2011, 3, 5));
    EXPECT_EQ(second.isdatumafdrukken, 1);
    // A print under the old date does not move the memory on to 9 March, so the first moment can
    // be used a third time.
    EXPECT_EQ(f.memory().afdrukdatum_inschr, "05-03-20111430") << "remembered again";

    // Setting and clearing the choice in one dialog has to leave no trace: the print carries 9
    // March, and that moment then replaces the remembered one.
    f.print("inschrijfstaat", {}, [](print_dialog& d) {
        d.alternative_date(true);
        d.alternative_date(false);
    });
    EXPECT_EQ(f.seen.back().options.printdatum, f.day) << "cleared: today and now";
    EXPECT_EQ(f.memory().afdrukdatum_inschr, "09-03-20110800");
}

TEST(bestek_kinds, each_kind_hands_the_preview_its_action_and_title)
{
    struct kind_case
    {
        std::string kind, title;
    };
    // The kind is matched whatever its capitals, as the tests use both "Bestek" and "bestek". The
    // title is a text of its own: "Inschrijfstaat" prints as "Inschrijvingsstaat".
    for (const kind_case& c : std::vector<kind_case>{{"Bestek", "Bestek"},
                                                     {"", "Bestek"},
                                                     {"Inschrijfstaat", "Inschrijvingsstaat"},
                                                     {"bouwstoffen", "Bouwstoffen"},
                                                     {"Foutrapport", "Foutrapport"}}) {
        SCOPED_TRACE(c.kind);
        bestek_print_fixture f;
        const settings& o =
            f.print(c.kind, {}, [](print_dialog& d) { d.SETTINGS1.b_bouwstoffen = 3; });
        EXPECT_EQ(f.seen[0].action, 1);
        EXPECT_EQ(f.seen[0].title, c.title);
        EXPECT_EQ(f.store.at("MargeLinks"), "1.0000") << "the layout options of family 1";
        if (c.kind == "bouwstoffen") {
            EXPECT_EQ(o.b_bouwstoffen, 3);
        }
    }
    bestek_print_fixture f;
    print_dialog d(f.env(), "preview", "bouwstoffen");
    // Set before setup(), unlike in the loop above, so setup() has to bring it back to 1.
    d.SETTINGS1.b_bouwstoffen = 4;
    ASSERT_TRUE(d.setup());
    EXPECT_EQ(d.SETTINGS1.b_bouwstoffen, 1) << "not remembered";
}

TEST(bestek_kinds, initpostext_looks_for_an_alternative_item_number_on_the_text_lines)
{
    written_bestek b;
    write_sample(b);
    EXPECT_EQ(initpostext(b.rows()), 0);
    b.type_alternative_number("230101  ", 0, "A1");
    EXPECT_EQ(initpostext(b.rows()), 0) << "only lines with regelnr 1 count";
    b.type_alternative_number("230101  ", 1, "A1");
    EXPECT_EQ(initpostext(b.rows()), 1);
}

} // namespace
} // namespace tarnok
