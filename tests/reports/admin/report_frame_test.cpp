// The frame of the administration reports: its page numbers and logos, the choice of the
// builder by report code, and the document table put back after every report.

#include "print/dialog/cover_pages.h"
#include "platform/text/strings.h"
#include "tests/reports/admin/report_fixture.h"

#include <QImage>

#include <gtest/gtest.h>

#include <stdexcept>
#include <sys/stat.h>

namespace tarnok {
namespace {

// Draws a body text on each of three pages.
void three_pages(admi_report_run& run)
{
    // The builder draws on the control of the job it is handed. The first page is already open
    // when it is called, so a new page is started only before pages 2 and 3; starting one before
    // page 1 as well would give four pages and shift the expected numbers.
    vsview& s = run.job.printcontrol;
    for (int page = 1; page <= 3; ++page) {
        if (page > 1) s.newpage();
        s.currenty(3000);
        s.currentx(0);
        s.text("inhoud" + std::to_string(page));
    }
}

// Passed to the run in place of the program's own dispatch table, so that a report with the code
// "proef" has a known length and the frame's work can be checked apart from any real builder.
const admi_dispatch_row three[] = {{"proef", three_pages}};

// Pages count from 1. A page without a number line adds nothing, so an empty result means that no
// page is numbered.
std::vector<std::string> numbers(report_fixture& f)
{
    std::vector<std::string> out;
    for (int p = 1; p <= f.pages(); ++p)
        for (const std::string& l : f.lines_with("Bladnr.", p))
            out.push_back(l);
    return out;
}

TEST(admi_report_frame, page_numbers_follow_the_numbering_options)
{
    struct numbering_case
    {
        const char* why;
        // `eerste` is the number of the first page. With `islaatste` 1 the total follows from the
        // pages drawn: three pages starting at 5 end at 5 + 3 - 1 = 7. With 2 it is `laatste` as
        // given, here 40, whatever the page count. `van` 0 leaves out the "van" part.
        int eerste, islaatste, laatste, van;
        std::vector<std::string> expected;
    };
    const numbering_case cases[] = {
        {"the defaults", 1, 1, 1, 1, {"Bladnr. 1 van 3", "Bladnr. 2 van 3", "Bladnr. 3 van 3"}},
        {"a first number of 5 counts on",
         5,
         1,
         1,
         1,
         {"Bladnr. 5 van 7", "Bladnr. 6 van 7", "Bladnr. 7 van 7"}},
        {"a fixed last number",
         5,
         2,
         40,
         1,
         {"Bladnr. 5 van 40", "Bladnr. 6 van 40", "Bladnr. 7 van 40"}},
        {"no total", 1, 1, 1, 0, {"Bladnr. 1", "Bladnr. 2", "Bladnr. 3"}},
    };
    for (const numbering_case& c : cases) {
        // Each case gets its own fixture, so pages and options of one case can't reach the next.
        report_fixture f;
        f.document();
        f.options.afdruk = "proef";
        f.options.eerstepaginanr = c.eerste;
        f.options.islaatstepagnr = c.islaatste;
        f.options.laatstepagnrbestek = c.laatste;
        f.options.ispaginanr1van = c.van;
        f.run(three);
        EXPECT_EQ(numbers(f), c.expected) << c.why;
        // The body text has to stay on its own page when the numbers are added.
        EXPECT_TRUE(f.has_line_with("inhoud2", 2)) << c.why;
        EXPECT_EQ(f.s.duplex(), 1) << "single-sided";
    }
}

// The bitmap lives in the temporary folder and goes when this object does, so it has to outlive
// the run that draws it. `dir` must stay declared before `path`: members are initialised in that
// order, and the path is built from the folder.
struct logo_file
{
    QTemporaryDir dir;
    std::string path = dir.path().toStdString() + "/logo.bmp";
    logo_file()
    {
        // Twice as wide as high, the same proportion as the 2 by 1 cm logo box used with the
        // mirrored margins.
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(QString::fromStdString(path), "BMP");
    }
};

TEST(admi_report_frame, double_sided_pages_mirror_margins_number_and_logo)
{
    logo_file logo;
    report_fixture f;
    f.document();
    settings& o = f.options;
    o.afdruk = "proef";
    o.dubbelzijdig = 1;
    o.margelinks = 3;
    o.margerechts = 1;
    o.printlogo = 1;
    o.logobestandnaam = logo.path;
    o.logox = 1;
    o.logobreedte = 2;
    o.logohoogte = 1;
    f.run(three);
    ASSERT_EQ(f.pages(), 3);
    EXPECT_EQ(f.s.duplex(), 3);

    // Positions on the print surface are in twips, so the settings in centimetres are converted
    // before comparing.
    const double cm = f.r.twipspercm, width = f.s.pagewidth();
    // The left edge of the first picture on a page, in twips. Pages count from 1 here and from 0
    // in the stored list. Without a picture the result is -1, which none of the expected positions
    // comes near.
    auto picture_x = [&](int page) {
        for (const auto& op : f.s.vsprint.pages().pages().at(page - 1).operations)
            if (auto* p = std::get_if<printsurface::picture>(&op)) return p->x;
        return -1.0;
    };
    // Odd pages: left margin 3 cm, the logo 1 cm in; even pages: left margin 1 cm, the
    // logo ending 1 cm before the right margin of 3 cm.
    EXPECT_NEAR(picture_x(1), 4 * cm, 2);
    // On a page 21 cm wide this would be 21 - 3 - 1 - 2 = 15 cm: right margin, distance to the
    // margin and logo width all taken off, because the position is that of the left edge.
    EXPECT_NEAR(picture_x(2), width - 3 * cm - 1 * cm - 2 * cm, 2);
    EXPECT_NEAR(picture_x(3), 4 * cm, 2);

    const auto* odd = f.word("Bladnr.", 1);
    const auto* even = f.word("Bladnr.", 2);
    ASSERT_TRUE(odd && even);
    // The total "3" closes the line "Bladnr. 1 van 3", so its right edge is the right edge of the
    // whole number line.
    const auto* odd_end = f.word("3", 1);
    ASSERT_TRUE(odd_end);
    EXPECT_EQ(odd->page, 1);
    // Word positions are in points, and a point is 20 twips, hence the division.
    EXPECT_NEAR(odd_end->x_max, (width - 1 * cm) / 20, 1.5) << "ends at the right margin";
    EXPECT_EQ(even->page, 2);
    EXPECT_NEAR(even->x_min, (1 * cm + f.r.calcx(f.r.tabs10(1))) / 20, 1.5)
        << "begins at the left margin of the even page";
}

TEST(admi_report_frame, a_supplier_voucher_has_logos_and_no_numbers)
{
    logo_file logo;
    report_fixture f;
    f.document();
    // The real report code with the three-page builder behind it: the frame goes by the code and
    // the supplier options, while the page count stays known.
    const admi_dispatch_row voucher[] = {{"nacalculatie", three_pages}};
    f.options.afdruk = "nacalculatie";
    f.options.nc_leverancierselectie = 1;
    f.options.nc_leverancier = "Jansen Grondverzet";
    f.options.printlogo = 1;
    f.options.logobestandnaam = logo.path;
    f.run(voucher);
    EXPECT_TRUE(numbers(f).empty());
    int pictures = 0;
    for (int page = 1; page <= 3; ++page)
        for (const auto& op : f.s.vsprint.pages().pages().at(page - 1).operations)
            pictures += std::holds_alternative<printsurface::picture>(op);
    EXPECT_EQ(pictures, 3);
}

TEST(admi_report_frame, the_report_code_chooses_the_builder_by_its_beginning)
{
    struct dispatch_case
    {
        const char* code;
        const char* builder; // empty: none
    };
    std::vector<std::string> called;
    // Makes a builder that only notes its name. It holds `called` by reference, so the table built
    // from it can't be used beyond this test.
    auto named = [&](const char* name) {
        return [&called, name](admi_report_run&) { called.push_back(name); };
    };
    const admi_dispatch_row table[] = {{"afreken", named("afrekenstaat")},
                                       {"termijn", named("termijnstaat")},
                                       {"nacalculatie", named("nacalculatie")}};
    const dispatch_case cases[] = {
        {"afrekenbtw", "afrekenstaat"}, // a sub-code keeps its report's builder
        {"termijn", "termijnstaat"},
        {"nacalculatie2", "nacalculatie"}, // the first twelve characters
        {"onbekend", ""},
        {"termij", ""}, // shorter than the row's text
    };
    report_fixture f;
    // No document is opened: these builders never touch the run they are given.
    admi_report_run run(f.job);
    for (const dispatch_case& c : cases) {
        called.clear();
        // A code without a matching row gives an empty builder, which must be tested before the
        // call. A row matches when the code begins with the whole of its text, so "afrekenbtw"
        // finds "afreken" but "termij" does not find "termijn".
        if (const admi_builder b = admi_builder_for(c.code, table)) b(run);
        EXPECT_EQ(called, std::string(c.builder).empty() ? std::vector<std::string>{}
                                                         : std::vector<std::string>{c.builder})
            << c.code;
    }
    // Without a table argument the lookup uses the program's own rows. The builders are only
    // looked up here, not run.
    EXPECT_TRUE(admi_builder_for("eindafrekening")) << "the built final account";
    EXPECT_TRUE(admi_builder_for("verschilanalyse"));
    EXPECT_TRUE(admi_builder_for("weekrapport")) << "the weekly report";
    EXPECT_TRUE(admi_builder_for("nacalculatie2"));
}

TEST(admi_report_frame, an_unknown_code_gives_an_empty_numbered_page_and_restores_the_table)
{
    report_fixture f;
    f.document();
    ASSERT_NE(f.written_item("110010", "Ontgraven"), 0);
    const long text_row = f.row_of("11001000", 1);
    ASSERT_NE(text_row, 0);
    // A deleted row has to stand before the text row, or packing would leave its record number
    // unchanged and the test would prove nothing. With three deleted rows before it, record 12
    // becomes record 9, so going back to the old number would land on another row.
    bool deleted_before = false;
    for (long n = 1; n < text_row && !deleted_before; ++n) {
        f.doc().go(n);
        deleted_before = f.doc().deleted();
    }
    ASSERT_TRUE(deleted_before) << "the new document's deleted rows, packed by the run";
    // Lines left by a dialog: a cover text's, as its cover step adds them.
    f.rows.open = true;
    schrijfvoorblad(&f.admi_table(), "VBTER", "1", "Aan de gemeente Vianen", f.options, f.rows);
    ASSERT_FALSE(f.rows.rows.empty());
    f.options.afdruk = "onbekend";
    // The search above moved the record pointer; this is the position the run has to give back.
    f.doc().go(text_row);
    f.run();
    EXPECT_EQ(f.pages(), 1);
    EXPECT_EQ(f.line_texts(1), std::vector<std::string>{"Bladnr. 1 van 1"});
    EXPECT_TRUE(f.rows.rows.empty()) << "the print line table is emptied";
    // The same row, though the rebuild packed the template's deleted rows away before it.
    ASSERT_FALSE(f.doc().eof());
    EXPECT_EQ(text::rtrim(f.doc().get("indicatief").as_string()), "11001000");
    EXPECT_EQ(f.doc().get("regelnr").as_number(), 1);
    // With no builder chosen, the frame by itself makes none of the recorded calls.
    EXPECT_TRUE(f.admi_calls.empty());
}

ino_t inode(const fs::path& file)
{
    // The function `stat` hides the type of the same name, so `struct` is needed here. A failed
    // call gives 0, which is why the caller checks the first number before comparing.
    struct stat st
    {
    };
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(admi_report_frame, a_throwing_builder_leaves_filter_record_order_and_selection)
{
    for (const bool exclusive : {true, false}) {
        report_fixture f;
        f.document(exclusive);
        f.header("Kop");
        f.written_item("110010", "Ontgraven");
        const long second = f.written_item("110020", "Aanvullen");
        ASSERT_NE(second, 0);
        xbase::table& t = f.doc();
        // The filter refers to the table object itself, so that object has to stay in place
        // throughout the run.
        t.set_filter([&t] { return t.get("bestekdeel").as_string() == "23"; });
        t.go(second);
        // Another table than the document is selected, so a run that merely left the document
        // selected would be noticed.
        f.session.select(f.window.alias + "admi");
        const fs::path cdx = f.window.temporary + ".cdx";
        const ino_t before = inode(cdx);
        ASSERT_NE(before, 0u);
        // Held by a second name, the old index file's number is not handed to the new one.
        const fs::path held = f.window.temporary + "_before.cdx";
        fs::create_hard_link(cdx, held);

        const admi_dispatch_row throwing[] = {{"proef", [](admi_report_run& run) {
                                                   // On entry the builder finds the window's filter
                                                   // lifted and the document selected. It then upsets
                                                   // order, position and filter before throwing; the
                                                   // filter that hides every row would leave the table
                                                   // at its end if it stayed behind.
                                                   xbase::table& d = run.session->get(run.lcalias);
                                                   EXPECT_FALSE(d.has_filter());
                                                   EXPECT_EQ(run.session->selected_alias(),
                                                             run.lcalias);
                                                   d.set_order("");
                                                   d.go_top();
                                                   d.set_filter([] { return false; });
                                                   throw std::runtime_error("kapot");
                                               }}};
        f.options.afdruk = "proef";
        // The error has to reach the caller, with the table put back on the way out.
        EXPECT_THROW(f.run(throwing), std::runtime_error);
        xbase::table& after = f.doc();
        ASSERT_FALSE(after.eof()) << exclusive;
        // Position and order are checked before the filter, since `go_top` below moves the record.
        EXPECT_EQ(text::rtrim(after.get("indicatief").as_string()), "11002000") << exclusive;
        EXPECT_EQ(after.get("regelnr").as_number(), 0) << exclusive;
        EXPECT_EQ(text::lower(after.order()), "zp1") << exclusive;
        ASSERT_TRUE(after.has_filter()) << exclusive;
        after.go_top();
        EXPECT_EQ(after.get("bestekdeel").as_string(), "23") << "the window's own filter";
        EXPECT_TRUE(text::same_nocase(f.session.selected_alias(), f.window.alias + "admi",
                                      text::trimming::none));
        // A rebuild puts a new index file under the same name, which shows as another inode
        // number. It takes place only when the document is open exclusively.
        if (exclusive) {
            EXPECT_NE(inode(cdx), before) << "the tags rebuilt in place";
        } else
            EXPECT_EQ(inode(cdx), before) << "a shared open keeps its index file";
    }
}

} // namespace
} // namespace tarnok
