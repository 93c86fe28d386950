// One PDF per family through the real path: the print dialog hands its options to the
// preview, a test builder draws with the line printers from those options only, and the
// preview saves the PDF; a reader of the file finds the chosen range and columns only.

#include "document/calc_interface.h"
#include "platform/text/strings.h"
#include "print/dialog/preview_run.h"
#include "print/dialog/print_dialog.h"
#include "print/dialog/report_builders.h"
#include "print/layouts/bestek_lines.h"
#include "print/layouts/calculatie_line.h"
#include "print/layouts/calculatie_totals.h"
#include "tests/platform/printsurface/pdf_tools.h"
#include "tests/platform/rtf/gui_app.h"
#include "tests/print/dialog/dialog_doubles.h"
#include "tests/print/dialog/written_bestek.h"
#include "tests/print/engine/host_double.h"
#include "tests/print/layouts/engine_document.h"
#include "tests/plans/retyped_row.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tarnok {
namespace {

// Draws the bestek's items within the handed range and, when asked, the tender
// form's contract sum; or the estimate's item lines in the handed columns and its total.
struct family_builder : report_builders
{
    std::vector<print_row> items;

    void build(int action, print_job& job, const std::string&, const std::string&) override
    {
        settings& o = job.options;
        vsview& s = job.printcontrol;
        const bool estimate = o.afdruk == "calculatie";
        job.raw.fold_all = 1;
        job.raw.fold_mode = estimate ? "CALC" : "BSTK";
        job.raw.settabs();
        s.startdoc();
        s.currenty(2000);
        job.rawtemp.open = true;
        job.rawtemp.rows = items;
        double total = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            job.rawtemp.current = i;
            const std::string code = text::left(items[i].indicatief, 6);
            if (estimate) {
                if (items[i].regelnr >= 1) total += calculatieregel(job);
                continue;
            }
            if (items[i].regelnr != 0) continue;
            if (o.b_deel22 != 1 || code < o.vanpost || code > o.tmpost) continue;
            samenvatting(job, text::alltrim(code), items[i].tekstrtf, items[i].calcbedrag, false);
            s.currenty(s.currenty() + s.textheight());
            total += items[i].calcbedrag;
        }
        if (estimate) {
            calculatieaanneemsom(job, total, 0, vat_bases{}, true);
        } else if (o.b_inschrijfstaat == 1) {
            s.newpage();
            s.currenty(2000);
            inschrijfstaataanneemsom(job, total, 0);
        }
        s.enddoc();
    }
};

struct pdf_fixture
{
    QTemporaryDir dir;
    std::string file = (dir.path() + "/afdruk.pdf").toStdString();
    memory_store store;
    // A new document that "Nieuw bestek" makes of the data folder's 2015 bestek, opened as its
    // window opens it; the dialog's view of it.
    engine_document<> estimate{
        {}, [](const std::filesystem::path& file, const document_settings& as) {
            started_document::new_of_template("2015 bestek.zps", SAMPLE_DATA_DIR, file, &as);
        }};
    std::unique_ptr<window_session_view> doc;
    family_builder builder;
    host_double host;
    report_cells cells;

    pdf_fixture()
    {
        ensure_gui_app();
        host.engine = &estimate.engine; // the document's own engine, as the window hands it over
        estimate.host.temporary = (estimate.folder() / "_raming_tmp").string();
        estimate.l.Init();
        // Each item entered with one piece at its amount, its text typed, the settlement
        // code and the low VAT code chosen on its text row.
        for (const auto& [code, typed, amount] :
             {std::tuple{"010100", "Ontgraven", 100.0}, std::tuple{"010200", "Aanvullen", 250.0},
              std::tuple{"020100", "Straatwerk", 400.0},
              std::tuple{"020200", "Kantopsluiting", 75.0}}) {
            estimate.item(code, "st", 1, amount);
            xbase::table& t = estimate.table();
            EXPECT_TRUE(retype_row(t, std::string("23") + code + "00", typed));
            EXPECT_TRUE(retype_row(t, std::string("23") + code + "00", typed, 1));
            document::store_settlement_code(t, "V");
            document::store_vat_code(t, 2);
        }
        for (const char* code : {"010100", "010200", "020100", "020200"})
            for (const print_row& r : estimate.rows_of(code)) builder.items.push_back(r);
        doc = std::make_unique<window_session_view>(estimate.s, estimate.host.alias, estimate.l,
                                                    (estimate.folder() / "_raming.bst").string(),
                                                    "Arial");
    }

    print_dialog_env env()
    {
        print_dialog_env e;
        e.document = doc.get();
        e.store = &store;
        e.now = [] { return std::string("1200"); };
        e.ask_pdf_file = [this] { return file; };
        e.viewpro = [this](int action, settings& o, const std::string& title, report_cells& c,
                           print_rows& rows) {
            viewpro_env v;
            v.builders = &builder;
            v.host = &host;
            v.temp_folder = dir.path().toStdString();
            v.message = [](const std::string&, const std::string&, int) { return "J"; };
            viewpro_run run(v, o, c, rows);
            run.start(action, title);
            run.end();
            return false;
        };
        return e;
    }

    // The words on the line of the first word `word` of the PDF, from left to right.
    std::vector<std::string> line_of(const std::string& word)
    {
        const std::vector<pdf_tools::word_box> all = pdf_tools::words(file);
        const auto at = std::find_if(all.begin(), all.end(),
                                     [&](const pdf_tools::word_box& w) { return w.text == word; });
        std::vector<pdf_tools::word_box> line;
        if (at != all.end())
            std::copy_if(all.begin(), all.end(), std::back_inserter(line),
                         [&](const pdf_tools::word_box& w) {
                             return w.page == at->page && std::abs(w.y_min - at->y_min) < 2;
                         });
        std::sort(line.begin(), line.end(),
                  [](const auto& a, const auto& b) { return a.x_min < b.x_min; });
        std::vector<std::string> out;
        for (const pdf_tools::word_box& w : line)
            out.push_back(w.text);
        return out;
    }

    std::string text_of_pdf()
    {
        std::string all;
        for (const pdf_tools::word_box& w : pdf_tools::words(file)) all += w.text + " ";
        return all;
    }
};

TEST(options_pdf, a_bestek_prints_the_chosen_items_and_its_tender_form)
{
    pdf_fixture f;
    print_dialog d(f.env(), "pdf", "bestek");
    ASSERT_TRUE(d.setup());
    d.bestek().pick_vanpost(1); // 010200
    d.bestek().pick_tmpost(2);  // 020100
    d.afdrukken();
    const std::string text = f.text_of_pdf();
    EXPECT_NE(text.find("Aanvullen"), std::string::npos) << text;
    EXPECT_NE(text.find("Straatwerk"), std::string::npos);
    EXPECT_EQ(text.find("Ontgraven"), std::string::npos) << "before the range";
    EXPECT_EQ(text.find("Kantopsluiting"), std::string::npos) << "after the range";
    EXPECT_NE(text.find("650,00"), std::string::npos) << "the tender form's sum of the range";
}

TEST(options_pdf, an_estimate_prints_the_chosen_columns_and_its_total)
{
    pdf_fixture f;
    print_dialog d(f.env(), "pdf", "calculatie");
    ASSERT_TRUE(d.setup());
    estimate_page& p = d.estimate();
    for (std::size_t r = 0; r < p.rows.size(); ++r) {
        const std::string caption = estimate_columns()[p.rows[r]].caption;
        if (caption == "BTW") p.ticks[r] = true;
        if (caption == "Verrekenmethode") p.ticks[r] = false;
    }
    d.afdrukken();
    const std::string text = f.text_of_pdf();
    EXPECT_NE(text.find("Kantopsluiting"), std::string::npos) << text;
    // Each item's line ends in the low VAT code chosen on it, without its settlement code.
    for (const char* item : {"Ontgraven", "Aanvullen", "Straatwerk", "Kantopsluiting"}) {
        const std::vector<std::string> line = f.line_of(item);
        EXPECT_FALSE(line.empty()) << item << " in " << text;
        if (line.empty()) continue;
        EXPECT_EQ(line.back(), "2") << item << ": the VAT column";
        EXPECT_EQ(std::count(line.begin(), line.end(), "V"), 0)
            << item << ": no settlement-method column";
    }
    EXPECT_NE(text.find("825,00"), std::string::npos) << "the total";

    pdf_fixture plain;
    print_dialog defaults(plain.env(), "pdf", "calculatie");
    ASSERT_TRUE(defaults.setup());
    defaults.afdrukken();
    const std::vector<std::string> line = plain.line_of("Kantopsluiting");
    EXPECT_EQ(std::count(line.begin(), line.end(), "V"), 1) << plain.text_of_pdf();
}

} // namespace
} // namespace tarnok
