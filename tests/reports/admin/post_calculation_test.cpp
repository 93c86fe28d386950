// The post-calculation through the frame on the work table the dialog leaves: per tariff,
// per item and by work kind, the résumé of the second kind only, the outside costs, the
// empty table, the table's three files gone afterwards (and no other file), and one
// supplier's voucher under its letterhead without page numbers.

#include "app/datafolder/temp_tables.h"
#include "print/dialog/postcalc_print.h"
#include "print/layouts/nacalculatie_lines.h"
#include "tests/calc/dropped_tariff.h"
#include "tests/calc/typed_item_figures.h"
#include "tests/masterdata/element_entry.h"
#include "tests/print/dialog/dialog_doubles.h"
#include "tests/print/dialog/recording_master_data.h"
#include "tests/registered_hours.h"
#include "tests/reports/admin/report_fixture.h"
#include "tests/shipped_tables.h"
#include "tests/temp_table_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>

namespace tarnok {
namespace {

// A tariff as the work table shows it: its number, master text, work kind and type, what
// the estimate plans of it and what was registered on it.
struct tariff
{
    std::string nummer, omschrijf;
    double werksoort = 0, type = 0, vc_bedrag = 0, nc_bedrag = 0;
};

struct post_calculation : report_fixture
{
    fs::path temp;
    // The print's temporary tables in the test's own folder, as the start-up puts them in
    // the temp folder: left unset they land in the working folder shared by parallel runs.
    std::optional<scoped_temp_table_paths> temp_tables;
    std::unique_ptr<recording_master_data> master;
    memory_store store;
    std::unique_ptr<admi_object> object;
    ~post_calculation() { object.reset(); }
    explicit post_calculation(int layout, const std::string& code = "nacalculatie2")
    {
        temp = fs::path(folder.path().toStdString()) / "tmp";
        fs::create_directories(temp);
        temp_tables.emplace(temp.string());
        options.afdruk = code;
        options.nc_afdruk = layout;
        options.nc_resume = 1;
        copy_shipped_tables(data, {"_element", "_koppeling", "calcsets", "nivo", "prijsidx",
                                   "tsoort", "reken", "werksrt"});
    }
    // The work table as the dialog's post-calculation fills it on "Afdrukken" for the whole
    // project, open as "ukraw" with its path and the résumé's revenue in the run values;
    // `choose` run on the dialog's page first. Work begins on Monday 4 March 2024. Each
    // tariff is entered in the sample's standard set through the element window with its
    // work kind, priced at what it plans, and dropped on an item of its own (1 st) as
    // its one build-up line; item 100010, 1 st at `contract` (none when 0), makes the
    // contract sum; the tender prices taken over, every item administered in full on
    // 11 March, and one hour of each tariff registered on the 12th at the cost as its own
    // price, by supplier "L001" on its item.
    void work(const std::vector<tariff>& rows, double contract = 0,
              const std::function<void(postcalc_print&)>& choose = {})
    {
        std::vector<element_entry::element> elements;
        for (const tariff& r : rows)
            elements.push_back({r.nummer,
                                {{"opmerking", r.omschrijf},
                                 {"eenheid_c", "uur"},
                                 {"type", text::str(r.type, 1, 0)},
                                 {"werksoort", text::str(r.werksoort, 6, 0)},
                                 {"bedrag", text::str(r.vc_bedrag, 12, 2)}}});
        element_entry::enter_elements(data, 0, "00", elements);
        document();
        header("Kop");
        session.open(data / "_element.dbf", "tari").set_order("tari_n");
        session.open(data / "_koppeling.dbf", "pm").set_order("pmn");
        session.open(data / "calcsets.dbf", "calcsets").set_order("nummer");
        session.select(window.alias);
        std::vector<typed_hours> hours;
        std::vector<std::string> items;
        {
            typed_item_figures typed(session, window, data);
            for (const tariff& r : rows) {
                const std::string item =
                    text::padl(std::to_string(10 * (items.size() + 1)), 6, U'0');
                items.push_back(item);
                ASSERT_NE(written_item(item, "", "st", ""), 0) << item;
                typed.type_quantity(item, 1);
                ASSERT_NE(drop_tariff(typed.engine(), session, window.alias, r.nummer, item, 1), 0)
                    << r.nummer;
                typed_hours h;
                h.project = "P1";
                h.employee = "JAN";
                h.tariff = r.nummer;
                h.day = text::date::from_ymd(2024, 3, 12);
                h.quantity = 1;
                h.own_price = r.nc_bedrag;
                h.supplier = "L001";
                h.item = item;
                h.kind = r.werksoort;
                hours.push_back(h);
            }
            if (contract != 0) {
                ASSERT_NE(written_item("100010", "Aanneming", "st", "V"), 0);
                typed.type_quantity("100010", 1);
                typed.type_unit_price("100010", contract);
                items.push_back("100010");
            }
            prices_taken_over();
        }
        for (const char* alias : {"pm", "calcsets"})
            session.close(alias);
        session.select(window.alias);
        work_from(text::date::from_ymd(2024, 3, 4), 4);
        for (const std::string& item : items)
            processed(item, text::date::from_ymd(2024, 3, 11), 1);
        register_hours(data, hours);
        print_copies();
        window_opened();
        master = std::make_unique<recording_master_data>(session, data);
        document_settings ds;
        ds.data_folder = data;
        object = std::make_unique<admi_object>(session, window, *opened_settings, writer, ds);
        postcalc_print dialog(session, *object, store, options,
                              [] { return text::date::from_ymd(2024, 4, 1); });
        postcalc_sources& src = dialog.sources;
        src.ukrs_project = "P1";
        src.tarieveninbestek = 3;
        src.ukrb = data / "ukrb.dbf";
        src.data = master.get();
        src.temp_folder = temp;
        src.username = "jan.de vries";
        const std::string kind = options.afdruk;
        ASSERT_TRUE(dialog.open(kind)) << kind;
        options.nc_termijn = 3; // "Gehele project"
        if (choose) choose(dialog);
        ASSERT_TRUE(dialog.prepare(kind, job.context)) << kind;
        session.select(window.alias);
    }
    // The sample's work kinds (1 "Grondwerk", 2 "Bestrating") open as the program opens
    // them.
    void work_kinds()
    {
        session.open(data / "werksrt.dbf", "werksrt");
        session.select(window.alias);
    }
    // The index of the first line holding the text, -1 when none.
    int line_of(const std::string& t)
    {
        const auto lines = line_texts(1);
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(t) != std::string::npos) return int(i);
        return -1;
    }
};

TEST(admi_post_calculation, work_kinds_each_close_before_the_next_and_the_total)
{
    post_calculation f(3);
    f.work({{"0101", "Grondwerker", 1, 1, 400, 450},
            {"0102", "Machinist", 1, 1, 100, 80},
            {"0300", "Vrachtwagen", 5, 2, 200, 250}});
    f.work_kinds();
    f.run();
    const std::string all = f.all_lines(1);
    const int first = f.line_of("1 Grondwerk"), a = f.line_of("Grondwerker"),
              b = f.line_of("Machinist"), total1 = f.line_of("Totaal werksoort 1 Grondwerk"),
              second = f.line_of("5"), c = f.line_of("Vrachtwagen"),
              total2 = f.line_of("Totaal werksoort 5"), total = f.line_of("Totaal 700,00");
    EXPECT_GE(first, 0) << all;
    EXPECT_LT(first, a) << all;
    EXPECT_LT(a, b) << all;
    EXPECT_LT(b, total1) << all;
    EXPECT_LT(total1, c) << all;
    EXPECT_LT(c, total2) << all;
    EXPECT_LT(total2, total) << all;
    EXPECT_NE(second, -1);
    // the work kind missing from the table has no name
    EXPECT_TRUE(f.has_line_with("Totaal werksoort 5 200,00 250,00 -50,00", 1)) << all;
    EXPECT_TRUE(f.has_line_with("Totaal werksoort 1 Grondwerk 500,00 530,00 -30,00", 1)) << all;
    EXPECT_TRUE(f.has_line_with("Totaal 700,00 780,00 -80,00", 1)) << all;
}

TEST(admi_post_calculation, the_resume_by_code_and_layout)
{
    const struct
    {
        const char* code;
        int layout;
        int resume;
        bool shown, outside;
    } cases[] = {
        {"nacalculatie2", 1, 1, true, true},
        {"nacalculatie2", 2, 1, true, false}, // by item: revenue, costs, result only
        {"nacalculatie2", 1, 0, false, false},
        {"nacalculatie", 1, 1, false, false}, // never on the first kind
    };
    for (const auto& c : cases) {
        post_calculation f(c.layout, c.code);
        const int resume = c.resume;
        // "0300" is an outside cost; "0101" only with type 5; "0201" is own work.
        f.work({{"0101", "Grondwerker", 0, 1, 400, 1000},
                {"0102", "Uitbesteed", 0, 5, 100, 234.56},
                {"0300", "Vrachtwagen", 0, 2, 200, 1000},
                {"0201", "Kraan", 0, 2, 200, 500}},
               10000, [&](postcalc_print&) { f.options.nc_resume = resume; });
        if (::testing::Test::HasFatalFailure()) return;
        f.run();
        const std::string all = f.all_lines(0);
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.layout) + " " + all);
        EXPECT_EQ(f.has_line_with("Resumé"), c.shown);
        EXPECT_EQ(f.has_line_with("Opbrengst 10.000,00"), c.shown);
        EXPECT_EQ(f.has_line_with("Kosten 2.734,56"), c.shown);
        EXPECT_EQ(f.has_line_with("Resultaat 7.265,44"), c.shown);
        EXPECT_EQ(f.has_line_with("Kosten derden 1.234,56"), c.outside);
        EXPECT_EQ(f.has_line_with("Dekking 8.765,44"), c.outside);
    }
}

TEST(admi_post_calculation, an_empty_table_prints_its_total_empty_and_is_deleted_alone)
{
    for (const int layout : {1, 2, 3}) {
        post_calculation f(layout);
        f.work({}, 1500);
        if (::testing::Test::HasFatalFailure()) return;
        const fs::path table = f.job.context.ukraw;
        // a file of a similar name, and another user's table
        for (const char* name : {"ukrawjandevries.txt", "ukrawjandevries2.dbf", "ukrawpiet.dbf"})
            std::ofstream(f.temp / name) << "x";
        f.run();
        SCOPED_TRACE(std::to_string(layout) + ": " + f.all_lines(1));
        // Only the third layout captions its total.
        const auto totals = f.lines_with("Totaal", 1);
        ASSERT_EQ(totals.size(), layout == 3 ? 1u : 0u);
        if (layout == 3) {
            EXPECT_EQ(totals[0], "Totaal");
        }
        EXPECT_TRUE(f.has_line_with("Kosten 0,00", 1));
        EXPECT_TRUE(f.has_line_with("Resultaat 1.500,00", 1));
        EXPECT_FALSE(f.session.used("ukraw"));
        for (const char* ext : {".dbf", ".cdx", ".fpt"})
            EXPECT_FALSE(fs::exists(fs::path(table).replace_extension(ext))) << ext;
        for (const char* name : {"ukrawjandevries.txt", "ukrawjandevries2.dbf", "ukrawpiet.dbf"})
            EXPECT_TRUE(fs::exists(f.temp / name)) << name;
    }
}

TEST(admi_post_calculation, the_table_is_deleted_also_when_only_its_file_is_left)
{
    post_calculation f(1);
    f.work({{"0101", "Grondwerker", 0, 1, 400, 450}});
    f.session.close("ukraw");
    f.run();
    EXPECT_TRUE(f.has_line_with("Grondwerker", 1)) << f.all_lines(1);
    EXPECT_FALSE(fs::exists(f.job.context.ukraw));
}

TEST(admi_post_calculation, the_sample_work_table_without_work_kinds_prints_in_every_layout)
{
    for (const int layout : {1, 2, 3}) {
        post_calculation f(layout);
        f.document();
        f.header("Kop");
        // the sample data's table, left as a file of the dialog's
        const fs::path table = f.temp / "ukrawjan.dbf";
        fs::copy_file(fs::path(SAMPLE_DATA_DIR) / "ukraw.dbf", table);
        fs::copy_file(fs::path(SAMPLE_DATA_DIR) / "ukraw.cdx", f.temp / "ukrawjan.cdx");
        f.job.context.ukraw = table.string();
        f.job.context.afrekenstaat = 500;
        f.run();
        SCOPED_TRACE(std::to_string(layout) + ": " + f.all_lines(1));
        EXPECT_TRUE(f.has_line_with("Grondwerker", 1));
        EXPECT_TRUE(f.has_line_with("360,00 337,50 22,50", 1));
        EXPECT_EQ(f.has_line_with("Totaal werksoort 0", 1), layout == 3);
        EXPECT_TRUE(f.has_line_with("Resultaat 162,50", 1));
        EXPECT_FALSE(fs::exists(table));
        EXPECT_FALSE(fs::exists(f.temp / "ukrawjan.cdx"));
    }
}

TEST(admi_post_calculation, a_suppliers_voucher_carries_the_letterhead_and_no_page_numbers)
{
    for (const bool voucher : {false, true}) {
        post_calculation f(1);
        nacalculatie_printers printers(
            f.job, f.temp, [](const std::string&, const std::string& k) {
                return k == "bonfirma" ? std::string("Pelgrun Infra") : std::string();
            });
        f.job.regelprinters = &printers;
        f.work({{"0101", "Grondwerker", 0, 1, 400, 450}}, 0, [&](postcalc_print& p) {
            if (voucher) p.choose_supplier("L001");
        });
        if (::testing::Test::HasFatalFailure()) return;
        // The letterhead the customer's relation database gives the supplier and the
        // project (another party's database, not read here).
        f.job.context.nc_levnaam = "Loonbedrijf Smit";
        f.job.context.nc_projectnaam = "Dijkversterking";
        f.run();
        const std::string all = f.all_lines(0);
        SCOPED_TRACE(all);
        EXPECT_EQ(f.has_line_with("Bon voor Facturering"), voucher);
        EXPECT_EQ(f.has_line_with("Loonbedrijf Smit"), voucher);
        EXPECT_EQ(f.has_line_with("Dijkversterking"), voucher);
        EXPECT_EQ(f.has_line_with("Totaal bon"), voucher);
        EXPECT_EQ(f.has_line_with("Bladnr."), !voucher);
        EXPECT_TRUE(f.has_line_with("Grondwerker"));
    }
}

TEST(admi_post_calculation, the_text_is_the_same_on_every_run_and_in_every_locale)
{
    const auto texts = texts_in_locales([] {
        post_calculation f(3);
        f.work({{"0101", "Grondwerker", 1, 1, 1234.5, 450}}, 2000.5);
        f.work_kinds();
        f.run();
        return f.all_lines(0);
    });
    for (const std::string& t : texts)
        EXPECT_EQ(t, texts[0]);
    EXPECT_NE(texts[0].find("1.234,50"), std::string::npos) << texts[0];
}

} // namespace
} // namespace tarnok
