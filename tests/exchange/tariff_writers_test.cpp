// The tariff exports: the QEM file of the tariff list with the quantities the build-up
// uses and the surcharge lines, and the tariff text file that every save and save-as (no
// export) leaves in the configured folder, created anew each time.

#include "writer_fixture.h"

namespace {

using namespace writer_fixture;

class tariff_writers : public writers
{
public:
    // B2 with a separator and a tab, a code longer than the list's field, T1000 beside
    // T100, T900 of a set that is not active, all entered in the element window; X1 in no
    // master data.
    void fill(writer_window& w)
    {
        enter_master_data(w, [&] {
            element_entry::enter_elements(
                data, 0, "00",
                {{"B2", {{"opmerking", "Zand;\tgeel"}, {"eenheid_c", "ton"}, {"bedrag", "17.5"}}},
                 {"ABCDEFGHIJ", {{"opmerking", "Lang"}, {"eenheid_c", "st"}}},
                 {"T1000", {{"opmerking", "Prefix"}, {"eenheid_c", "uur"}, {"bedrag", "3"}}}});
            element_entry::enter_elements(
                data, 1, "00",
                {{"T900",
                  {{"opmerking", "Inactieve set"},
                   {"eenheid_c", "uur"},
                   {"bedrag", "1"},
                   {"type", "1"}}}});
        });
        typed_document d(w);
        d.own_item("100010", "Ontgraven; sleuf\r\nlang", "m3", 12.5);
        // The package's own line counts for no tariff; its lines do.
        d.package("100010", 0, "01", "W100");
        for (const auto& [number, q] : std::vector<std::pair<const char*, double>>{
                 {"B2", 1.25}, {"T100", 2}, {"T100", 3}, {"T1000", 5}, {"ABCDEFGHIJ", 1},
                 {"X1", 1}})
            EXPECT_NE(d.line("100010", number, q), 0) << number;
        tarnok::calc::tariff_insertion t900 = tariff_drop("T900", "100010", 1);
        t900.calcset = 1;
        EXPECT_NE(d.line(t900), 0);
    }

    std::vector<fs::path> cvs_files(const fs::path& folder)
    {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().extension() == ".cvs") out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(tariff_writers, qem_lines_per_tariff_then_the_surcharge_lines)
{
    struct surcharge_case
    {
        const char* reason;
        std::optional<std::string> file; // bytes of qemtoeslagen.txt in code page 850
        std::vector<std::string> after;
    };
    const std::string x140(140, 'x');
    const surcharge_case cases[] = {
        {"without the file only the tariffs", std::nullopt, {}},
        {"padded to 130 or cut, read in code page 850",
         "Toeslag \x89\r\nkort\n" + x140 + "\r\n",
         {l("Toeslag \xc3\xab", 130), l("kort", 130), std::string(130, 'x')}},
    };
    for (const surcharge_case& c : cases) {
        SCOPED_TRACE(c.reason);
        fs::remove(data / "qemtoeslagen.txt");
        if (c.file) std::ofstream(data / "qemtoeslagen.txt", std::ios::binary) << *c.file;
        auto w = window();
        open(w);
        fill(w);
        save_as(w, "Weg.QEM");
        EXPECT_FALSE(fs::exists(docs / "Weg.QEM"));
        // Every dropped tariff stands in the document's list, the code past its field in
        // the list's second one. T1000 only has T100 as its prefix: T100's 2 and 3 and the
        // package's 0.63. T900 of the set that is not active and X1 are found nowhere.
        std::vector<std::string> want = {
            "A\tABCDEFGHIJ\tLang\tst\t1.00\t0.00\t0\t",
            "B\tB2\tZand; geel\tton\t1.25\t17.50\t0\t",
            "T\tT100\tGrondwerker\tuur\t5.63\t45.00\t0\t",
            "T\tT1000\tPrefix\tuur\t5.00\t3.00\t0\t",
            "T\tT200\tHydraulische kraan 20 ton\tuur\t0.63\t99.75\t0\t",
            "T\tT900\t\t\t1.00\t0.00\t0\t",
            "X\tX1\t\t\t1.00\t0.00\t0\t",
        };
        want.insert(want.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(lines_of(docs / "Weg.csv"), want);
        w.s.close_all();
    }
}

TEST_F(tariff_writers, every_save_and_save_as_leaves_a_new_file_and_an_export_none)
{
    const fs::path folder = root / "tarieven";
    fs::create_directories(folder);
    now = text::datetime(text::date::from_ymd(2026, 3, 4), 5 * 3600 + 6 * 60 + 7);
    auto w = window();
    open(w);
    fill(w);
    w.cfg.tarievencvsdirectory = folder;
    ASSERT_TRUE(tarnok::savebestek(w));
    // The same second: a second file beside the first.
    ASSERT_TRUE(tarnok::savebestek(w));
    save_as(w, "Weg.4ps");
    EXPECT_TRUE(fs::exists(docs / "Weg.4ps"));
    save_as(w, "Ander.bst");
    EXPECT_EQ(w.original, (docs / "Ander.bst").string());
    const std::vector<fs::path> want = {"calc20260304050607-1.cvs", "calc20260304050607-2.cvs",
                                        "calc20260304050607.cvs"};
    ASSERT_EQ(cvs_files(folder), want);
    // The item's text and the lines' with ";" as a blank and the line break dropped; the
    // last field the tariff's kind in the master data, 0 where it is not found. The
    // package's lines after.
    const std::string item = "100010;Ontgraven  sleuflang;m3;12.50;";
    const std::vector<std::string> lines = {
        item + "ABCDEFGHIJ;Lang;st;1.00;0;",
        item + "B2;Zand \tgeel;ton;1.25;0;",
        item + "T100;Grondwerker;uur;2.00;1;",
        item + "T100;Grondwerker;uur;3.00;1;",
        item + "T1000;Prefix;uur;5.00;0;",
        item + "T900;;;1.00;0;",
        item + "X1;;;1.00;0;",
        item + "T100;Grondwerker;uur;0.63;1;",
        item + "T200;Hydraulische kraan 20 ton;uur;0.63;2;",
    };
    for (const fs::path& f : want)
        EXPECT_EQ(lines_of(folder / f), lines) << f;
}

TEST_F(tariff_writers, no_folder_no_file_and_a_folder_that_cannot_be_written_leaves_the_save)
{
    const fs::path folder = root / "tarieven";
    fs::create_directories(folder);
    auto w = window();
    open(w);
    fill(w);
    ASSERT_TRUE(tarnok::savebestek(w));
    EXPECT_TRUE(cvs_files(folder).empty());

    // A folder removed after the start, and a file in the folder's place.
    std::ofstream(root / "bestand") << "x";
    for (const fs::path& gone : {root / "weg", root / "bestand"}) {
        SCOPED_TRACE(gone.string());
        w.cfg.tarievencvsdirectory = gone;
        w.status.clear();
        w.set_ischanged(true);
        EXPECT_TRUE(tarnok::savebestek(w));
        EXPECT_FALSE(w.ischanged());
        ASSERT_FALSE(w.status.empty());
        EXPECT_NE(w.status.back().find("kan niet worden geschreven."), std::string::npos)
            << w.status.back();
        EXPECT_TRUE(prompts.questions.empty());
    }
}

TEST_F(tariff_writers, an_empty_estimate_writes_an_empty_tariff_file)
{
    const fs::path folder = root / "tarieven";
    fs::create_directories(folder);
    auto w = window();
    open(w);
    w.cfg.tarievencvsdirectory = folder;
    ASSERT_TRUE(tarnok::savebestek(w));
    const std::vector<fs::path> files = cvs_files(folder);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(bytes_of(folder / files[0]), "");
    EXPECT_EQ(text::len(files[0].string()), 4 + 14 + 4);
}

} // namespace
