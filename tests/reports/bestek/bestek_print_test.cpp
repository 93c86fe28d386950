// A bestek and its selection printed by the real driver on the real engine and
// line printers, from a document table the test builds, read back from the saved PDF.

#include "tests/reports/bestek/bestek_fixture.h"
#include "tests/reports/bestek/received_bestek.h"

#include "plans/plan_window.h"
#include "plans/plans.h"
#include "rawexchange/reader.h"
#include "rawexchange/writer.h"

#include <QImage>

#include <sstream>

namespace tarnok {
namespace {

class bestek_print : public bestek_fixture
{
public:
    // Parts 05 to 40 of a catalogue-2010 bestek: a free part, part 0 and 1, the
    // items with headings, tail items, the provisions and the tender form.
    void bestek()
    {
        // A client's 2010 bestek read in with its part titles; the paragraphs of the
        // general parts as the insert menu adds them, numbered in their part, a further
        // line added by the line editor.
        make_received_2010(*this);
        para("05", "01", "Voorwoord", "Dit bestek is opgesteld door de gemeente.");
        para("10", "01", "Aanbesteding", "De aanbesteding is openbaar.");
        para("11", "01", "Algemeen", "Algemene bepalingen gelden.");
        para("21", "01", "Werkterrein", "Het werkterrein ligt aan de dijk.");
        line_after(para("21", "02", "Planning", "De planning volgt de seizoenen."),
                   "Het werk begint in het voorjaar.");
        heading("01", "GRONDWERK");
        item("010010", "Ontgraven zand", 120, 1200);
        item("010020", "Aanvullen met grond", 80, 640);
        heading("02", "VERHARDINGEN");
        heading("0201", "Klinkers");
        item("020110", "Klinkers leggen", 300, 4500);
        note_on("020110", "notitie bij de post");
        // An item dropped from the catalogue of the document's year, whose instructions
        // the window shows.
        s_.open(data_ / "cat2010.dbf", "cat");
        ordered();
        EXPECT_TRUE(content().insertbestekspost("020120", "711010", {}));
        item("920010", "Uitvoeringskosten", 0, 500);
        item("990010", "Budget", 0, 800);
        provisions("Onder werk wordt verstaan het geheel.");
        tender_form();
        show_instructions();
    }
    // The window's table with the catalogue's instructions shown under their rows.
    void show_instructions()
    {
        instruction_rows shown(s_, doc_host_, "cat");
        shown.addaanwijzingen();
        s_.select(doc_host_.alias);
    }
    // The note of item `item` as the notes command adds it on the item's head row, its
    // text typed in the text cell the command opens.
    void note_on(const std::string& item, const std::string& typed)
    {
        xbase::table& t = ordered();
        ASSERT_TRUE(document::seek_row(t, "23" + item + "00")) << item;
        plan_window pw;
        document_settings settings;
        settings.data_folder = data_;
        plans notes(s_, doc_host_, *locals_, content_window_, pw, settings);
        notes.aantekeninginvoegen();
        type_text(s_.get(doc_host_.alias).recno(), typed);
    }
    // The document saved with "Opslaan als" as an RSU file and that file opened as the
    // program opens one; the opened copy is the document from then on.
    void read_back_from_rsu()
    {
        struct exchange_face : raw::exchange_window
        {
            std::string alias_;
            tarnok::locals* l_ = nullptr;
            std::string alias() const override { return alias_; }
            tarnok::locals& locals() override { return *l_; }
            std::string name() const override { return alias_; }
            raw::registration registration_values() const override { return {}; }
            void set_registration_values(const raw::registration&) override {}
        } window;
        window.alias_ = doc_host_.alias;
        window.l_ = locals_.get();
        const fs::path folder = fs::path(dir_.path().toStdString());
        std::optional<fs::path> written;
        {
            raw::exchange_context ctx{.session = s_, .data_folder = data_};
            s_.select(doc_host_.alias);
            written = raw::save_as_rsu(ctx, window, folder / "werk.rsu");
        }
        ASSERT_TRUE(written) << "no RSU written";
        content_.reset();
        s_.close_all();
        {
            xbase::session s;
            raw::exchange_context ctx{.session = s, .data_folder = data_};
            ASSERT_TRUE(
                raw::open_rsu(ctx, *written, folder / "gelezen", raw::rsu_layout::rich_text)
                    .result);
        }
        make_from_read_copy(folder / "gelezen.bst");
    }
    void plain_options()
    {
        options.dubbelzijdig = 0;
        options.b_inschrijfstaat = 0;
        options.b_bijdrageformulier = 0;
        options.nieuwepaginabijxcijfers = 0;
        options.weduwewezen = 0;
    }
};

TEST_F(bestek_print, prints_every_part_numbered_with_its_contents_in_front)
{
    bestek();
    plain_options();
    const std::string before = table_bytes();
    print("bestek");
    ASSERT_GT(pages(), 3);
    EXPECT_EQ(pdf_pages(), pages());
    EXPECT_EQ(table_bytes(), before) << "the document table is left alone";
    // The contents come first, without a number, and name the parts and headings.
    EXPECT_TRUE(has("Deel 2.1 Algemene gegevens", 1)) << text(1);
    EXPECT_TRUE(has("0201 KLINKERS", 1)) << text(1);
    EXPECT_TRUE(has("Deel 3", 1)) << text(1);
    EXPECT_FALSE(has("Bladnr.", 1)) << text(1);
    // The bestek numbers its own pages, the tender form after it its own.
    const int contents = window.inhoudlaatste - window.inhoudeerste + 1;
    EXPECT_EQ(window.inhoudlaatste, pages());
    const int body = pages() - contents - 1;
    for (int p = 1; p <= body; ++p)
        EXPECT_TRUE(
            has("Bladnr. " + std::to_string(p) + " van " + std::to_string(body), p + contents))
            << text(p + contents);
    EXPECT_TRUE(has("Bladnr. 1 van 1", pages())) << text(pages());
    EXPECT_TRUE(has("Inschrijvingsbiljet", pages()));
    // Items print with their numbers and texts; what the selection leaves out does not.
    EXPECT_TRUE(has("010010")) << text();
    EXPECT_TRUE(has("Ontgraven zand"));
    EXPECT_TRUE(has("Klinkers leggen"));
    EXPECT_TRUE(has("Ontgraven van grond in den droge")) << text();
    EXPECT_FALSE(has("Noem het nummer")) << "no instructions without concept";
    EXPECT_FALSE(has("notitie bij de post")) << "no notes without concept";
    EXPECT_FALSE(has("Uitvoeringskosten")) << "items 92 to 94";
    EXPECT_FALSE(has("Budget")) << "budget items";
    EXPECT_TRUE(has("Onder werk wordt verstaan"));
    EXPECT_TRUE(has("Inschrijvingsbiljet (2015)", pages())) << text(pages());
    EXPECT_EQ(options.printrawlogo, 1) << "put back after the part title cleared it";
    EXPECT_TRUE(rows_.rows.empty()) << "the print copy is gone";
}

// A one-off cost item typed without a main code is read back from RAW text with main code
// 000000; one taken from the catalogue keeps its code. A line is added to the typed one
// after the read, so that the clean-up of empty tail items keeps it and only the print's
// rule for one-off costs decides.
class one_off_costs : public bestek_print
{
protected:
    void make(bool with_catalogue_item)
    {
        make_received_2010(*this);
        heading("01", "GRONDWERK");
        item("010010", "Ontgraven zand", 120, 1200);
        item("910010", "Eenmalige kosten", 0, 0);
        s_.open(data_ / "cat2010.dbf", "cat");
        ordered();
        if (with_catalogue_item) {
            ASSERT_TRUE(content().insertbestekspost("910020", "711010", {}));
        }
        ASSERT_NO_FATAL_FAILURE(read_back_from_rsu());
        const long added = line_after(record_of("23", "91001000", 1), "inclusief keuringen");
        ASSERT_NE(added, 0);
        xbase::table& t = ordered();
        for (const long row : {record_of("23", "91001000", 0), added}) {
            t.go(row);
            EXPECT_EQ(text::rtrim(t.get("hoofdcode").as_string()), "000000") << row;
        }
        plain_options();
        print("bestek");
        EXPECT_TRUE(has("Ontgraven zand")) << text();
    }
};

TEST_F(one_off_costs, none_print_while_every_main_code_is_000000)
{
    ASSERT_NO_FATAL_FAILURE(make(false));
    EXPECT_FALSE(has("EENMALIGE KOSTEN")) << text();
    EXPECT_FALSE(has("Eenmalige kosten"));
    EXPECT_FALSE(has("inclusief keuringen"));
}

TEST_F(one_off_costs, all_print_under_their_heading_beside_one_with_a_real_main_code)
{
    ASSERT_NO_FATAL_FAILURE(make(true));
    EXPECT_TRUE(has("910020")) << "a 91 item with a catalogue main code: " << text();
    EXPECT_TRUE(has("EENMALIGE KOSTEN")) << "the heading above it";
    EXPECT_TRUE(has("Eenmalige kosten")) << "the typed item, which has a line of text";
    EXPECT_TRUE(has("inclusief keuringen"));
    EXPECT_FALSE(has("Totaal eenmalige kosten")) << "an item without text of its own";
}

TEST_F(bestek_print, parts_start_on_odd_pages_double_sided)
{
    bestek();
    plain_options();
    options.dubbelzijdig = 1;
    options.printinhoudsopgave = 0;
    print("bestek");
    // Parts 10, 21, 23 and 30 begin on odd pages, the titles on a page of their own.
    const int p10 = page_of("TOTSTANDKOMING");
    const int p21 = page_of("BESCHRIJVING");
    const int p30 = page_of("BEPALINGEN");
    ASSERT_GT(p10, 0) << text();
    ASSERT_GT(p21, 0);
    ASSERT_GT(p30, 0);
    EXPECT_EQ(p10 % 2, 1) << p10;
    EXPECT_EQ(p21 % 2, 1) << p21;
    EXPECT_EQ(p30 % 2, 1) << p30;
    const int p23 = page_of("Ontgraven");
    EXPECT_EQ(p23 % 2, 1) << p23 << " " << text();
    EXPECT_EQ(job_->printcontrol.duplex(), 3);
}

struct selection_case
{
    std::string why;
    std::function<void(settings&)> set;
    std::vector<std::string> present, absent;
};

TEST_F(bestek_print, selection_by_options)
{
    bestek();
    const std::vector<selection_case> cases = {
        {"concept with instructions and notes",
         [](settings& o) {
             o.isconcept = 1;
             o.b_aanwijzingen = 1;
             o.b_notities = 1;
         },
         {"Noem het nummer van de tekening", "notitie bij de post", "CONCEPT"},
         {}},
        {"deel 2.1 from paragraph 02 only",
         [](settings& o) {
             o.vandeel = "21";
             o.tmdeel = "21";
             o.vanpost = "02";
             o.tmpost = "02";
         },
         {"De planning volgt", "Ontgraven zand"},
         {"Het werkterrein ligt", "2.1 ALGEMENE GEGEVENS"}},
        {"heading 02 to 029999",
         [](settings& o) {
             o.vandeel = "04";
             o.tmdeel = "40";
             o.vanpost = "02    ";
             o.tmpost = "029999";
         },
         {"Klinkers leggen", "VERHARDINGEN"},
         {"Ontgraven zand", "GRONDWERK"}},
        {"deel 2.2 left out",
         [](settings& o) { o.b_deel22 = 0; },
         {"Onder werk wordt verstaan"},
         {"Ontgraven zand"}},
    };
    for (const selection_case& c : cases) {
        options = settings{};
        plain_options();
        c.set(options);
        const std::string before = table_bytes();
        print("bestek");
        for (const std::string& p : c.present)
            EXPECT_TRUE(has(p)) << c.why << ": " << p << " in " << text();
        for (const std::string& a : c.absent)
            EXPECT_FALSE(has(a)) << c.why << ": " << a;
        EXPECT_EQ(table_bytes(), before) << c.why;
    }
}

// The instructions of a concept print come from the catalogue through the window's content
// object, on a copy: a stale one the document holds is replaced, the table stays as it was.
TEST_F(bestek_print, concept_instructions_are_fetched_again_on_the_print_copy)
{
    make_received_2010(*this);
    heading("71", "RIOLERING");
    // The item dropped from the catalogue with its deficode chosen in the explorer.
    s_.open(data_ / "cat2010.dbf", "cat");
    ordered();
    ASSERT_TRUE(content().insertbestekspost("711010", "711010", {}));
    ASSERT_TRUE(content().addfromcatalogus("711010", "10", "02", "711010"));
    item("711020", "Sleuf aanvullen", 40, 300);
    // The window showed the instructions and one was typed over since.
    show_instructions();
    const long stale = record_of("23", "71101000", 2.01);
    ASSERT_NE(stale, 0);
    type_text(stale, "Verouderde aanwijzing uit het bestand");
    s_.select(doc_host_.alias);
    instruction_rows content(s_, doc_host_, "cat");
    host.window_content = &content;
    const auto scratch_files = [] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(files::temp_folder()))
            if (e.path().filename().string().rfind("__bai__", 0) == 0) ++n;
        return n;
    };
    const int scratch_before = scratch_files();
    const std::string before = table_bytes();
    struct instruction_case
    {
        std::string why;
        int draft, instructions;
        bool fetched;
    };
    for (const instruction_case& c : std::vector<instruction_case>{
             {"concept with instructions", 1, 1, true},
             {"concept without instructions", 1, 0, false},
             {"not a concept", 0, 1, false},
         }) {
        options = settings{};
        plain_options();
        options.isconcept = c.draft;
        options.b_aanwijzingen = c.instructions;
        print("bestek");
        EXPECT_TRUE(has("Ontgraven van grond in den droge")) << c.why << ": " << text();
        EXPECT_EQ(has("Noem het nummer van de tekening met de profielen."), c.fetched)
            << c.why << ": " << text();
        EXPECT_EQ(has("Kies de grondsoort volgens het grondonderzoek."), c.fetched) << c.why;
        EXPECT_FALSE(has("Verouderde aanwijzing")) << c.why;
        EXPECT_EQ(table_bytes(), before) << c.why;
        EXPECT_EQ(scratch_files(), scratch_before) << c.why << ": the copy is gone";
    }
    // The instruction prints under the line it belongs to, before the next item.
    options.isconcept = 1;
    options.b_aanwijzingen = 1;
    print("bestek");
    const std::string all = text();
    const auto grondsoort = all.find("grondsoort: zand");
    const auto kies = all.find("Kies de grondsoort");
    const auto next = all.find("Sleuf aanvullen");
    ASSERT_NE(kies, std::string::npos);
    EXPECT_LT(grondsoort, kies);
    EXPECT_LT(kies, next);
}

// A notice of information printed with `nota_achterelkaar` runs its parts on, each under
// its rule, up to part 30, which starts a page; without it every part starts one.
TEST_F(bestek_print, a_notice_runs_its_parts_on_when_asked)
{
    // A client's notice read in, its parts written as in a bestek.
    make_received_notice(*this);
    ASSERT_TRUE(locals_->s_nota);
    para("21", "01", "Werkterrein", "Het werkterrein ligt aan de dijk.");
    heading("01", "GRONDWERK");
    item("010010", "Ontgraven zand", 120, 1200);
    item("010020", "Aanvullen met grond", 80, 640);
    provisions("Onder werk wordt verstaan het geheel.");
    struct notice_case
    {
        int achterelkaar;
        bool one_page;
    };
    const std::string before = table_bytes();
    for (const notice_case& c : {notice_case{0, false}, notice_case{1, true}}) {
        options = settings{};
        plain_options();
        options.printinhoudsopgave = 0;
        options.nota_achterelkaar = c.achterelkaar;
        print("bestek");
        const int p21 = page_of("werkterrein"), p23 = page_of("Ontgraven"),
                  p30 = page_of("verstaan");
        ASSERT_GT(p21, 0) << text();
        ASSERT_GT(p23, 0) << text();
        ASSERT_GT(p30, 0) << text();
        EXPECT_EQ(p21 == p23, c.one_page) << c.achterelkaar << ": " << text();
        EXPECT_LT(p23, p30) << c.achterelkaar << ": part 30 starts a page after part 23";
        if (!c.one_page) {
            EXPECT_LT(p21, p23);
        }
        EXPECT_TRUE(has("Aanvullen met grond")) << text();
        EXPECT_EQ(table_bytes(), before);
    }
}

// The RAW logos, which the program does not ship, are drawn on one page, the first part
// title's, when the program folder holds them; without them no page has a picture.
TEST_F(bestek_print, the_raw_logos_drawn_only_when_present)
{
    bestek();
    plain_options();
    options.printinhoudsopgave = 0;
    const fs::path a = files::program_folder() / "rawlogoA.bmp",
                   b = files::program_folder() / "rawlogoB.bmp";
    const std::function<void()> remove_logos = [a, b] {
        std::error_code ec;
        fs::remove(a, ec);
        fs::remove(b, ec);
    };
    struct at_end
    {
        const std::function<void()>& f;
        ~at_end() { f(); }
    } cleanup{remove_logos};
    remove_logos();
    // The pages of the pictures in the saved PDF.
    const auto picture_pages = [&] {
        std::vector<int> out;
        std::istringstream list(pdf_tools::run("pdfimages -list " + pdf_tools::quoted(pdf_)));
        std::string line;
        for (int n = 0; std::getline(list, line); ++n)
            if (n >= 2 && !line.empty()) out.push_back(std::atoi(line.c_str()));
        return out;
    };
    options.printrawlogo = 1;
    print("bestek");
    EXPECT_TRUE(picture_pages().empty()) << "missing logos draw nothing";
    for (const auto& [file, colour] : {std::pair{a, Qt::red}, std::pair{b, Qt::blue}}) {
        QImage logo(120, 40, QImage::Format_RGB32);
        logo.fill(colour);
        ASSERT_TRUE(logo.save(QString::fromStdString(file.string()), "BMP"));
    }
    options = settings{};
    plain_options();
    options.printinhoudsopgave = 0;
    options.printrawlogo = 1;
    print("bestek");
    const std::vector<int> shown = picture_pages();
    ASSERT_EQ(shown.size(), 2u) << "both logos";
    EXPECT_EQ(shown[0], shown[1]) << "on one page";
    EXPECT_LE(shown[0], page_of("TOTSTANDKOMING")) << "at the first part titles";
    EXPECT_EQ(options.printrawlogo, 1);
    options.printrawlogo = 0;
    print("bestek");
    EXPECT_TRUE(picture_pages().empty()) << "switched off";
}

TEST_F(bestek_print, an_unknown_code_gives_one_empty_page_and_cleans_up)
{
    bestek();
    rows_.rows.emplace_back();
    rows_.open = true;
    options.afdruk = "onbekend";
    options.printrawlogo = 1;
    job_ = std::make_unique<print_job>(options, &host, cells_, rows_);
    EXPECT_NO_THROW(maakrapport(*job_, window));
    EXPECT_EQ(pages(), 1);
    EXPECT_TRUE(rows_.rows.empty());
    EXPECT_FALSE(rows_.open);
    EXPECT_EQ(options.printrawlogo, 1);
}

TEST_F(bestek_print, headings_of_at_most_x_digits_start_a_page)
{
    bestek();
    plain_options();
    options.nieuwepaginabijxcijfers = 2;
    options.printinhoudsopgave = 0;
    print("bestek");
    const int grond = page_of("Ontgraven");
    EXPECT_EQ(page_of("VERHARDINGEN"), grond + 1) << "heading 02 on a new page";
    EXPECT_EQ(page_of("Klinkers"), grond + 1) << "heading 0201 on the page of 02";
    // The first heading follows the change of part on its page, without an extra one.
    EXPECT_EQ(grond, page_of("seizoenen.") + 1) << text();
}

} // namespace
} // namespace tarnok
