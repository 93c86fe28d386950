/*
 * Stands in for the administration, so that prints can be tested with lines and totals the test
 * chooses. A test fills `periods`, `lines` and `totals`; the print then calls the overridden
 * report methods, which write the lines to `_rawtemp` in the shared session and copy the totals
 * out. Several methods also add a text to `calls`, some with the selected table, so a test can
 * check the order and the state in which they were called. The statement fixture at the end
 * creates the double after its base is set up and gives it five periods.
 */
#pragma once
// The print fixture of the prints that still take their lines from the test: an
// administration double that fills the print line table `_rawtemp` from rows the test
// gives and answers the periods from its own list. The post-calculation, weekly-report and
// window prints use it; the money statements run on the sample's own administration.

#include "statement_fixture.h"
#include "tests/free_table.h"

#include "admin/statement.h"
#include "document/admi.h"
#include "platform/text/date.h"
#include "platform/xbase/session.h"

#include <filesystem>
#include <map>
#include <memory>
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

// The column order must match the values listed in write_rawtemp, which are matched to the fields
// by position: a column added or moved here needs the same change there.
inline constexpr const char* raw_fields =
    "bestekdeel C(2); indicatief C(8); regelnr N(4,0); tekst C(100); opmaakcode C(1); "
    "versie_rb C(1); wpakket C(12); admihvh N(16,3); admitot N(16,3); gereed L; dategereed D; "
    "eh_prijs N(12,2); bedrag N(12,2); decltekst C(100); tekstrtf M";

// The administration's report methods as a recording double that writes the print line
// table `_rawtemp` and the run totals of each period from a small fixture of its own.
struct scripted_lines_admi : admi
{
    // Held by reference: the session must outlive this double, and `_rawtemp` is opened in it,
    // where the print can find it.
    xbase::session& s;
    std::filesystem::path folder;
    std::vector<std::string> calls;
    // The fixture: the billing periods, the last fixed one, and per period its lines and
    // totals.
    std::vector<termijn> periods;
    int last = 0;
    bool start_known = true;
    text::date start_of_work = text::date::from_ymd(2012, 10, 3);
    // Keyed by period number, counted from 1. Key 0 holds the lines of the final account, which
    // belongs to no single period.
    std::map<int, std::vector<raw_line>> lines;
    std::map<int, statement_totals> totals;
    // The answer of both savetermijn() and saveafrekenstaat(), so a test can play a save that
    // gives another result.
    int save_answer = 1;
    final_account_figures figures;
    final_account_inputs seen_inputs;
    // Stays at -1 until initreportafrekenstaat is called, which tells a forecast of 0 from no call
    // at all.
    int seen_forecast = -1;
    double risk = 0;

    scripted_lines_admi(xbase::session& session, std::filesystem::path f)
        : s(session), folder(std::move(f))
    {
    }

    bool istermijnlocked(const std::string&, std::string_view) override { return false; }
    // The date is set even when `start_known` is false; only the return value then says that the
    // start is not known.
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
        // Period numbers start at 1 and the vector at 0, so period 1 is element 0. With at(), a
        // number below 1 or past the last period throws instead of reading outside the list.
        return periods.at(std::size_t(n - 1)).start;
    }
    text::date geteinddatumtermijn(int n, const std::string&) override
    {
        return periods.at(std::size_t(n - 1)).eind;
    }
    void write_rawtemp(const std::vector<raw_line>& rows)
    {
        // A print may ask for its lines more than once, so the table of the previous call is
        // closed before its file is made again under the same name.
        if (s.used("_rawtemp")) s.close("_rawtemp");
        const auto file = folder / "_rawtemp.dbf";
        std::vector<std::vector<xbase::value>> values;
        // The values follow the order of `raw_fields`. The format code is the same "X" for each
        // row, `wpakket` and `decltekst` stay empty, and the line's text goes into both the
        // 100-character field and the memo.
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
        // The flags show up as words in the noted text: with both set, the entry ends in " split
        // check", and with neither it ends after the period.
        calls.push_back("initreporttermijn2 " + period + (split ? " split" : "") +
                        (check ? " check" : ""));
        // The current `ntermijn` picks the lines, not the `period` text. A period the test gave no
        // lines yields an empty table, because operator[] adds an empty entry.
        write_rawtemp(lines[ntermijn]);
        const statement_totals& f = totals[ntermijn];
        // The totals are copied one by one, so fields of `t` not named here keep what the caller
        // had in them. VAT amounts the test left unset arrive as 0.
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
        // The arguments are kept for the test to inspect, then the prepared figures replace
        // whatever the caller passed in `f`.
        seen_forecast = forecast;
        seen_inputs = in;
        f = figures;
        write_rawtemp(lines[0]);
    }
    double initreportrisicoregeling(bool raam, bool all, int group) override
    {
        // The flags and the group are written without separators: a framework settlement, not all,
        // of group 2 is noted as "initreportrisicoregeling 102".
        calls.push_back(std::string("initreportrisicoregeling ") + (raam ? "1" : "0") +
                        (all ? "1" : "0") + std::to_string(group));
        return risk;
    }
};

// Makes an item's first line, with `regelnr` 0. The added "00" brings a six-digit item to the full
// width of `indicatief`: 010110 becomes 01011000. `bedrag` is taken as given and not calculated
// from quantity and price, so a test must pass amounts that fit together itself.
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

// Works on a copy, so one head line can serve as the base for several rows. An empty `part` keeps
// the part the line already had, which is "23" after head().
inline raw_line with(raw_line l, int regelnr, const std::string& part = {})
{
    l.regelnr = regelnr;
    if (!part.empty()) l.part = part;
    return l;
}

struct scripted_statement_fixture : statement_fixture
{
    std::unique_ptr<scripted_lines_admi> a;

    void SetUp() override
    {
        // The base comes first, as the double is built from its session and folder.
        statement_fixture::SetUp();
        a = std::make_unique<scripted_lines_admi>(s, folder());
        // Five periods of four weeks from Monday 1 October 2012.
        for (int i = 0; i < 5; ++i) {
            // Each period starts 28 days after the one before and ends 27 days after its own
            // start, so they join without gap or overlap: the first runs from 1 to 28 October
            // 2012, the second starts on 29 October, and the fifth ends on 17 February 2013.
            const text::date start = text::date::from_ymd(2012, 10, 1) + i * 28;
            a->periods.push_back({i + 1, start, start + 27, {}});
        }
    }

    // Dereferences `a`, so it can be called only after SetUp(). A test changes the double or the
    // options before printing.
    statement_print make() { return statement_print(s, *a, store, o, doc, env); }
};

} // namespace tarnok
