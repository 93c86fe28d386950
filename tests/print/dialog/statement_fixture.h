#pragma once
// A print of a money statement without a window: the sample document administered through
// its properties, its print copies `zp` and `admi` as the window makes them, and a recording
// administration that fills the print line table `_rawtemp` and the run totals of each
// period from a small fixture. The recording one serves the tests of the print lines alone:
// the sample's items hold no prices until the calculation engine prices them, so the lines
// a real statement gathers on it are nought. The period choice, the refusals, the marks, the
// VAT, the bases of fixed periods and the final account run on the sample's own
// administration (`made`).

#include "administered_sample.h"
#include "dialog_doubles.h"
#include "priced_sample.h"
#include "tests/free_table.h"

#include "admin/statement.h"
#include "app/datafolder/temp_tables.h"
#include "platform/xbase/session.h"
#include "print/dialog/statement_print.h"
#include "print/engine/print_rows.h"
#include "print/engine/settings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tarnok {

// A row of `_rawtemp` as the fixture writes it.
struct raw_line
{
    std::string part, indicatief;
    int regelnr = 0;
    double admihvh = 0, bedrag = 0, eh_prijs = 0, admitot = 0;
    std::string tekst, versie_rb;
    bool gereed = false;
    text::date dategereed;
};

inline constexpr const char* raw_fields =
    "bestekdeel C(2); indicatief C(8); regelnr N(4,0); tekst C(100); opmaakcode C(1); "
    "versie_rb C(1); wpakket C(12); admihvh N(16,3); admitot N(16,3); gereed L; dategereed D; "
    "eh_prijs N(12,2); bedrag N(12,2); decltekst C(100); tekstrtf M";

// The administration's report methods as a recording double.
struct recording_admi : admi
{
    xbase::session& s;
    std::filesystem::path folder;
    std::vector<std::string> calls;
    // The fixture: the billing periods, the last fixed one, and per period its lines and
    // totals.
    std::vector<termijn> periods;
    int last = 0;
    bool start_known = true;
    text::date start_of_work = text::date::from_ymd(2012, 10, 3);
    std::map<int, std::vector<raw_line>> lines;
    std::map<int, statement_totals> totals;
    int save_answer = 1;
    final_account_figures figures;
    final_account_inputs seen_inputs;
    int seen_forecast = -1;
    double risk = 0;

    recording_admi(xbase::session& session, std::filesystem::path f)
        : s(session), folder(std::move(f))
    {
    }

    bool istermijnlocked(const std::string&, std::string_view) override { return false; }
    bool setdatumaanvangwerk(bool) override
    {
        calls.push_back("setdatumaanvangwerk on " + s.selected_alias());
        daanvangwerk = start_of_work;
        return start_known;
    }
    bool setwekenpertermijn() override { return true; }
    bool settermijnarray() override
    {
        atermijn = periods;
        return true;
    }
    int getlaatstetermijn(const std::string&) override { return last; }
    text::date getstartdatumtermijn(int n, const std::string&) override
    {
        return periods.at(std::size_t(n - 1)).start;
    }
    text::date geteinddatumtermijn(int n, const std::string&) override
    {
        return periods.at(std::size_t(n - 1)).eind;
    }
    void write_rawtemp(const std::vector<raw_line>& rows)
    {
        if (s.used("_rawtemp")) s.close("_rawtemp");
        const auto file = folder / "_rawtemp.dbf";
        std::vector<std::vector<xbase::value>> values;
        for (const raw_line& l : rows)
            values.push_back(
                {xbase::value(l.part), xbase::value(l.indicatief), xbase::value(double(l.regelnr)),
                 xbase::value(l.tekst), xbase::value(std::string("X")), xbase::value(l.versie_rb),
                 xbase::value(std::string()), xbase::value(l.admihvh), xbase::value(l.admitot),
                 xbase::value(l.gereed), xbase::value(l.dategereed), xbase::value(l.eh_prijs),
                 xbase::value(l.bedrag), xbase::value(std::string()), xbase::value(l.tekst)});
        make_free_table(file, raw_fields, values);
        s.open(file, "_rawtemp");
    }
    void initreporttermijn(bool) override
    {
        calls.push_back("initreporttermijn " + std::to_string(ntermijn) + " " + startdatum.dtos() +
                        "-" + enddatum.dtos());
    }
    void initreporttermijn2(const std::string& period, statement_totals& t, bool split,
                            bool check) override
    {
        calls.push_back("initreporttermijn2 " + period + (split ? " split" : "") +
                        (check ? " check" : ""));
        write_rawtemp(lines[ntermijn]);
        const statement_totals& f = totals[ntermijn];
        t.totsub = f.totsub;
        t.tmsub = f.tmsub;
        t.totstaart = f.totstaart;
        t.tmstaart = f.tmstaart;
        t.totextradeclaraties = f.totextradeclaraties;
        t.tmextradeclaraties = f.tmextradeclaraties;
        t.totkortingen = f.totkortingen;
        t.tmkortingen = f.tmkortingen;
        t.percuitvoering = f.percuitvoering;
        t.tmbtwlaag = f.tmbtwlaag.value_or(0);
        t.totbtwhoog = f.totbtwhoog.value_or(0);
        t.totbtwlaag = f.totbtwlaag.value_or(0);
        t.totbtwhoogecht = f.totbtwhoogecht.value_or(0);
    }
    int savetermijn() override
    {
        calls.push_back("savetermijn " + std::to_string(ntermijn));
        return save_answer;
    }
    int saveafrekenstaat() override
    {
        calls.push_back("saveafrekenstaat on " + s.selected_alias());
        return save_answer;
    }
    void initreportafrekenstaat(int forecast, final_account_figures& f,
                                const final_account_inputs& in) override
    {
        seen_forecast = forecast;
        seen_inputs = in;
        f = figures;
        write_rawtemp(lines[0]);
    }
    double initreportrisicoregeling(bool raam, bool all, int group) override
    {
        calls.push_back(std::string("initreportrisicoregeling ") + (raam ? "1" : "0") +
                        (all ? "1" : "0") + std::to_string(group));
        return risk;
    }
};

struct statement_fixture : ::testing::Test
{
    QTemporaryDir dir;
    // The sample document priced in its calculation, administered from Wednesday 3
    // October 2012 in periods of four weeks, the client signing, with the print copies the
    // window makes before a print.
    priced_administration priced = administer(dir.path().toStdString());
    std::unique_ptr<made_administration>& made = priced.made;
    xbase::session& s = made->session();
    memory_store store;
    settings o;
    std::vector<std::string> boxes, statuses;
    std::string clipboard;
    statement_document doc;
    statement_env env;
    std::unique_ptr<recording_admi> a;

    std::filesystem::path folder() const { return dir.path().toStdString(); }

    // The unit prices of the sample's items: 1250 m3, 300 m3 and 80 m2.
    static std::vector<unit_price> sample_prices()
    {
        return {{"010010", 10.00}, {"010020", 2.50}, {"010030", 12.75}};
    }

    static priced_administration administer(const std::filesystem::path& folder)
    {
        priced_administration out = priced_sample(folder, sample_prices(), [](admin_info& i) {
            i.aanvang = text::date::from_ymd(2012, 10, 3);
            i.weken = 4;
            i.client_signs = true;
        });
        make_print_copies(*out.made, folder);
        return out;
    }

    void SetUp() override
    {
        ASSERT_FALSE(HasFailure()) << "the sample was not administered";
        // The print line table of a real statement run lies in this test's own folder.
        set_temp_table_paths(folder().string());
        doc.alias = "doc";
        env.xakkoord = [this](const std::string& t, const std::string& title, int style) {
            boxes.push_back(title + "|" + std::to_string(style) + "|" + t);
            return std::string("J");
        };
        env.xmess = [this](const std::string& t) { statuses.push_back(t); };
        env.clipboard = [this](const std::string& t) { clipboard = t; };
        env.today = [] { return text::date::from_ymd(2013, 2, 5); };
        env.now = [] {
            return text::datetime(text::date::from_ymd(2013, 2, 5), 9 * 3600 + 7 * 60 + 3);
        };
        env.username = "usrjansen";
        env.user_prefix = "usr";
        a = std::make_unique<recording_admi>(s, folder());
        // Five periods of four weeks from Monday 1 October 2012.
        for (int i = 0; i < 5; ++i) {
            const text::date start = text::date::from_ymd(2012, 10, 1) + i * 28;
            a->periods.push_back({i + 1, start, start + 27, {}});
        }
        o.printdatum = text::date::from_ymd(2013, 2, 5);
    }

    // The print copies made anew, as the window makes them before the next print.
    void copy_again()
    {
        for (const char* copy : {"zp", "admi"})
            if (s.used(copy)) s.close(copy);
        make_print_copies(*made, folder());
    }

    // The properties opened again with `edit` typed into them, OK, and the copies made anew.
    void change_properties(const std::function<void(admin_info&)>& edit)
    {
        ASSERT_TRUE(made->properties(2, edit)) << "the properties refused their OK";
        copy_again();
    }

    statement_print make() { return statement_print(s, *a, store, o, doc, env); }

    // A print of the sample's own administration, as the window hands it the document.
    statement_print opened()
    {
        doc.admi_korting = made->settings().admi_korting;
        return statement_print(s, made->administration(), store, o, doc, env);
    }

    // The progress statement of period `n` printed and answered "Definitief".
    void print_and_fix(int n)
    {
        copy_again();
        statement_print p = opened();
        ASSERT_TRUE(p.open("termijnstaat"));
        p.choose_period(n);
        report_context run;
        print_rows rows;
        ASSERT_TRUE(p.prepare("termijnstaat", print_view::print, run, rows));
        ASSERT_EQ(made->administration().getlaatstetermijn(doc.alias + "admi"), n) << "fixed";
    }
};

inline raw_line head(const std::string& item, double hvh, double bedrag, double prijs = 10)
{
    raw_line l;
    l.part = "23";
    l.indicatief = item + "00";
    l.admihvh = hvh;
    l.admitot = hvh;
    l.bedrag = bedrag;
    l.eh_prijs = prijs;
    return l;
}

inline raw_line with(raw_line l, int regelnr, const std::string& part = {})
{
    l.regelnr = regelnr;
    if (!part.empty()) l.part = part;
    return l;
}

} // namespace tarnok
