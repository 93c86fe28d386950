// The tariff exports: the QEM file of the tariff list with the quantities the build-up
// uses and the surcharge lines, and the tariff text file that every save and save-as (no
// export) leaves in the configured folder, created anew each time.

#include "writer_fixture.h"

namespace {

using namespace writer_fixture;

class tariff_writers : public writers
{
public:
    void fill(writer_window& w)
    {
        auto& t = w.s.get(w.alias);
        add(t, {.indicatief = "10001000",
                .eenheid = "m3",
                .tekst = "Ontgraven; sleuf\r\nlang",
                .hoeveelhd = 12.5});
        add(t, {.indicatief = "10001000", .regelnr = 1, .tekst = "tekst"});
        const auto line = [&](const std::string& code, double set, const char* text,
                              const char* unit, double q, const char* kind = "") {
            add(t, {.indicatief = "100010CC",
                    .regelnr = 1,
                    .eenheid = unit,
                    .hoofdcode = code,
                    .aard_regel = kind,
                    .nivo = "00",
                    .tekst = text,
                    .hoeveelhd = q,
                    .calcset = set});
        };
        line("", 0, "Pakket", "m3", 9, "W");
        line("B2", 0, "Zand", "ton", 1.25);
        line("T100", 0, "Grondwerker", "uur", 2);
        line("T100", 0, "Grondwerker; tweede", "uur", 3);
        line("T1000", 0, "Prefix", "uur", 5);
        line("T900", 1, "Inactieve set", "uur", 1);
        line("X1", 0, "Niet in de stamgegevens", "st", 1);
        add(t, {.part = "80", .indicatief = "", .tekstrtf = "Tarieven in dit bestek"});
        add(t, {.part = "80",
                .indicatief = "B2",
                .tekstrtf = "Zand\tgeel\r\nfijn",
                .eenheid = "ton ",
                .hoeveelhd = 17.5});
        add(t, {.part = "80", .indicatief = "ABCDEFGH", .tekstrtf = "Lang", .wpakket = "IJ"});
        add(t, {.part = "80", .indicatief = "T100", .tekstrtf = "Grondwerker", .hoeveelhd = 45});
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
        std::vector<std::string> want = {
            "A\tABCDEFGHIJ\tLang\t\t0.00\t0.00\t0\t",
            "B\tB2\tZand geel fijn\tton\t1.25\t17.50\t0\t",
            // T1000 only has T100 as its prefix.
            "T\tT100\tGrondwerker\t\t5.00\t45.00\t0\t",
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
    settings.now = text::datetime(text::date::from_ymd(2026, 3, 4), 5 * 3600 + 6 * 60 + 7);
    auto w = window();
    open(w);
    fill(w);
    enter_master_data(w, [&] {
        element_entry::enter_elements(
            data, 1, "00",
            {{"T900",
              {{"opmerking", "Inactief"}, {"eenheid_c", "uur"}, {"bedrag", "1"}, {"type", "1"}}}});
    });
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
    const std::vector<std::string> lines = {
        "100010;Ontgraven  sleuflang;m3;12.50;B2;Zand;ton;1.25;0;",
        "100010;Ontgraven  sleuflang;m3;12.50;T100;Grondwerker;uur;2.00;1;",
        "100010;Ontgraven  sleuflang;m3;12.50;T100;Grondwerker  tweede;uur;3.00;1;",
        "100010;Ontgraven  sleuflang;m3;12.50;T1000;Prefix;uur;5.00;0;",
        "100010;Ontgraven  sleuflang;m3;12.50;T900;Inactieve set;uur;1.00;0;",
        "100010;Ontgraven  sleuflang;m3;12.50;X1;Niet in de stamgegevens;st;1.00;0;",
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
