#pragma once
// An administered document as the administration reports meet it: a working folder with
// the sample data folder's index definitions, a new document made from a template (open
// exclusively or shared) with its administration table, a print job on that window and
// a recording `admi`; the report run through the frame and read back from its saved PDF.

#include "admin/admi_object.h"
#include "admin/properties.h"
#include "admin/week_remarks.h"
#include "admin/work_report.h"
#include "app/datafolder/index_rebuild.h"
#include "app/procedures/weeks.h"
#include "content/bestek_content.h"
#include "content/header_lines.h"
#include "document/admi.h"
#include "document/admi_check.h"
#include "document/admi_item_records.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "document/print_copies.h"
#include "document/properties_general.h"
#include "document/row_editor_text.h"
#include "document/typed_cells.h"
#include "document/typed_item.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/engine/document_values.h"
#include "reports/admin/admi_report.h"
#include "tests/admin/period_fixing.h"
#include "tests/admin/quiet_admi_view.h"
#include "tests/admin/window_properties.h"
#include "tests/app/sample_data_lock.h"
#include "tests/calc/typed_item_figures.h"
#include "tests/print/layouts/layout_fixture.h"
#include "tests/quiet_content_window.h"
#include "tests/started_document.h"
#include "tests/typed_work_report.h"

#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <clocale>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace tarnok {

namespace fs = std::filesystem;
using row_t = std::map<std::string, xbase::value>;

// The window's own administration, recording in `calls` what a report asks of it; what each
// call works out and writes is the administration's own.
class recording_admi : public admi_object
{
public:
    using admi_object::admi_object;
    std::vector<std::string>* calls = nullptr;

    bool istermijnlocked(const std::string& date, std::string_view talk) override
    {
        record("istermijnlocked " + date);
        return admi_object::istermijnlocked(date, talk);
    }
    int savetermijn() override
    {
        record("savetermijn");
        return admi_object::savetermijn();
    }
    int saveafrekenstaat() override
    {
        record("saveafrekenstaat");
        return admi_object::saveafrekenstaat();
    }
    bool setdatumaanvangwerk(bool tlshowmess) override
    {
        record(std::string("setdatumaanvangwerk ") + (tlshowmess ? "1" : "0"));
        return admi_object::setdatumaanvangwerk(tlshowmess);
    }

private:
    void record(std::string call)
    {
        if (calls) calls->push_back(std::move(call));
    }
};

// The window as the administration's commands meet it: "Definitief" the answer of a
// fixing, the document saved, and `memo` typed into the remark window.
class writing_view : public quiet_admi_view
{
public:
    int frmtermijnvastleggen(int) override { return 1; }
    bool savebestek(const std::string&, bool) override { return true; }
    std::string frmMemoAdmi(const std::string&, const std::string&) override { return memo; }
    std::string memo;
};

inline std::string rtf(const std::string& plain)
{
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs18 " + plain + "\\par}";
}

struct report_fixture : layout_fixture
{
    QTemporaryDir folder;
    fs::path data;
    xbase::session session;
    fixed_document_host window;
    // What the reports asked of the window's administration.
    std::vector<std::string> admi_calls;
    writing_view writer;
    int lntotalpages = 0;
    // The printed window's settings the run takes, as the print command hands them on.
    const locals* window_settings = nullptr;
    std::unique_ptr<locals> opened_settings;
    // Completes each run as the program does (the window's settings).
    std::function<void(admi_report_run&)> prepare;

    report_fixture()
    {
        data = fs::path(folder.path().toStdString()) / "data";
        fs::create_directories(data);
        for (const char* f : {"index.dbf", "index.cdx", "index.fpt"})
            if (fs::exists(fs::path(SAMPLE_DATA_DIR) / f))
                fs::copy_file(fs::path(SAMPLE_DATA_DIR) / f, data / f);
        window.alias = "_DIJK";
        window.temporary = folder.path().toStdString() + "/_dijk";
        window.original = folder.path().toStdString() + "/dijk.bst";
        host.session = &session;
        host.alias = window.alias;
        options.dubbelzijdig = 0;
    }
    ~report_fixture() { session.close_all(); }

    // A new document as the program makes one: "Nieuw bestek" of the sample data folder's
    // template `templ` ("2010 deelopdracht" that of a sub-order) started as the window starts
    // it, as the window's working copy, opened (exclusively or shared); in order zp1, with
    // its administration table.
    void document(bool exclusive = true, const std::string& templ = "dbstk2015")
    {
        const fs::path file = window.temporary + ".bst";
        {
            const sample_data_lock copying;
            started_document::new_of_template(templ, SAMPLE_DATA_DIR, file);
        }
        opened(exclusive);
    }
    // The working copy opened, with its administration table.
    void opened(bool exclusive)
    {
        const fs::path file = window.temporary + ".bst";
        xbase::open_options o;
        o.mode = exclusive ? xbase::open_mode::exclusive : xbase::open_mode::shared;
        session.open(file, window.alias, o).set_order(document::tag_zp1);
        document_settings ds;
        ds.data_folder = data;
        createadmitable(session, window, ds);
        session.select(window.alias);
    }
    xbase::table& doc() { return session.get(window.alias); }
    // The settings of a window opening the document now: read, then the totals the window
    // works out as it opens; handed on to each run.
    locals& window_opened()
    {
        document_settings ds;
        ds.data_folder = data;
        session.select(window.alias);
        opened_settings = std::make_unique<locals>(session, window, ds);
        opened_settings->Init();
        typed_item_figures opening(session, window.alias, *opened_settings, data);
        opening.engine().recalcall();
        window_settings = opened_settings.get();
        session.select(window.alias);
        return *opened_settings;
    }
    // The administration's page header typed in the header-lines editor.
    void header(const std::string& plain)
    {
        write_header(doc(), "0320010000", rtf(plain));
        session.select(window.alias);
    }
    // The record number of the row `key`, line `line`, of the variation marked `versie_rb`
    // (the item itself when empty); 0 when none. New rows take the template's free rows, so
    // an item's rows need not follow each other.
    long row_of(const std::string& key, double line, const std::string& versie_rb = {})
    {
        xbase::table& t = doc();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == text::rtrim(key) &&
                t.get("regelnr").as_number() == line &&
                text::rtrim(t.get("versie_rb").as_string()) == versie_rb)
                return t.recno();
        return 0;
    }
    // The document table standing on that row (failing the test when there is none).
    xbase::table& row_at(const std::string& key, double line, const std::string& versie_rb = {})
    {
        const long n = row_of(key, line, versie_rb);
        if (n == 0) ADD_FAILURE() << "no row " << key << " " << line << " '" << versie_rb << "'";
        else doc().go(n);
        return doc();
    }
    // Item `number` (six characters) typed into the item-number column (a contract
    // variation, as the administration's new-item command adds one, when `variation`),
    // then `plain` typed as its text. The head row's record number; 0 when not written, as
    // for a sub-item the column refuses without its main item.
    long written_item(const std::string& number, const std::string& plain, bool variation = false)
    {
        xbase::table& t = doc();
        t.set_order(document::tag_zp1);
        if (!variation && !document::sub_item_refusal(t, number, "").empty()) return 0;
        if (variation)
            document::write_variation_item(t, number, "");
        else
            document::write_new_item(t, number, "");
        const std::string mark = variation ? "*" : "";
        const long head = row_of(number + "00", 0, mark);
        if (head == 0) return 0;
        typed_text(number + "00", mark, plain);
        t.go(head);
        session.select(window.alias);
        return head;
    }
    // `plain` typed in the text cell of the head row of `key` and its first text line, as
    // the cell's editor stores it (nothing when empty).
    void typed_text(const std::string& key, const std::string& versie_rb, const std::string& plain)
    {
        if (plain.empty()) return;
        for (const double line : {0, 1})
            if (const long row = row_of(key, line, versie_rb))
                document::store_row_text(doc(), row, rtf(plain));
    }
    // Heading `number` added through the new-item command's number dialog, its title
    // `plain` typed in both its rows. The head row's record number; 0 when it exists.
    long written_heading(const std::string& number, const std::string& plain)
    {
        document_settings ds;
        ds.data_folder = data;
        session.select(window.alias);
        locals l(session, window, ds);
        l.Init();
        quiet_content_window w;
        bestek_content content(session, window, l, w);
        if (!content.addtussenhoofd(number)) return 0;
        xbase::table& t = doc();
        t.set_order(document::tag_zp1);
        long head = 0;
        const std::string key = text::padr(number, 6) + "00";
        for (t.go_top(); !t.eof() && head == 0; t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == text::rtrim(key) &&
                t.get("regelnr").as_number() == 0)
                head = t.recno();
        if (head == 0) return 0;
        typed_text(key, "", plain);
        session.select(window.alias);
        return head;
    }
    // The same with `unit` typed in its unit cell and the settlement code `code` chosen in
    // its cell (none when empty).
    long written_item(const std::string& number, const std::string& plain,
                      const std::string& unit, const std::string& code, bool variation = false)
    {
        const long head = written_item(number, plain, variation);
        if (head == 0) return 0;
        xbase::table& t = doc();
        const long text_row = row_of(number + "00", 1, variation ? "*" : "");
        t.go(text_row);
        if (!unit.empty())
            document::store_unit(t, document::typed_unit(unit, t.get("indicatief").as_string()));
        t.go(text_row);
        if (!code.empty()) document::store_settlement_code(t, code);
        t.go(head);
        session.select(window.alias);
        return head;
    }
    // Work begun on `start` (none when empty) in billing periods of `weeks` weeks (none when
    // 0), written into the document by the settings object's save, as the window saves
    // what the properties left in it.
    void work_from(text::date start, int weeks)
    {
        document_settings ds;
        ds.data_folder = data;
        session.select(window.alias);
        locals written(session, window, ds);
        written.Init();
        written.admi_startdatum = start;
        written.admi_wekenpertermijn = weeks;
        written.save();
    }
    // The print copies `zp` and `admi` as the window's print command makes them in the
    // administration.
    void print_copies()
    {
        document_settings ds;
        ds.data_folder = data;
        session.select(window.alias);
        locals l(session, window, ds);
        l.Init();
        document::print_copy_source from;
        from.alias = window.alias;
        from.temporary = window.temporary;
        from.administration = true;
        from.weeks_per_period = l.admi_wekenpertermijn;
        document::make_print_copies(session, from, index_folders{data, {}});
        session.select(window.alias);
    }
    // `write` run on the administration object a window makes on the document, with the
    // settings object it reads (the open window's own once `window_opened`).
    template <class Write> void administration(Write write)
    {
        document_settings ds;
        ds.data_folder = data;
        session.select(window.alias);
        std::optional<locals> read;
        if (!opened_settings) {
            read.emplace(session, window, ds);
            read->Init();
        }
        locals& l = opened_settings ? *opened_settings : *read;
        admi_object a(session, window, l, writer, ds);
        write(a, l);
        session.select(window.alias);
    }
    // `run` on the administration's properties as the window makes them: over the settings
    // object `administration` hands on, with the window's engine over that object and the
    // data folder, from which they compute the contract sum.
    template <class Run> void in_properties(Run run)
    {
        administration([&](admi_object& a, locals& l) {
            document_settings ds;
            ds.data_folder = data;
            in_window_properties(session, window, l, ds, a, data, run);
        });
    }
    // "Eigenschappen van de administratie" opened and left: on an empty administration
    // table it makes the header record from the client and supervision paragraphs.
    void properties_opened()
    {
        in_properties([&](admin_properties& p) {
            ASSERT_TRUE(p.open(writer));
            p.cancel();
        });
    }
    // "Eigenschappen van de administratie" with `edit` typed into it and OK.
    void properties_ok(const std::function<void(admin_info&)>& edit)
    {
        in_properties([&](admin_properties& p) {
            ASSERT_TRUE(p.open(writer));
            edit(p.info);
            ASSERT_TRUE(p.save());
        });
    }
    // The signing parties `code` of report `which` (0 the weekly report, 1 the progress
    // statement, 2 the final account, 3 the final settlement) chosen in the administration's
    // properties.
    void signed_by(std::size_t which, int code)
    {
        properties_ok([&](admin_info& i) {
            ASSERT_GT(i.signers.size(), which);
            i.signers[which] = code;
        });
    }
    // "Prijsdecimalen" chosen in the administration's properties.
    void price_decimals(int decimals)
    {
        properties_ok([&](admin_info& i) { i.prijs_decimalen = decimals; });
    }
    // The currency chosen on the document's general properties ("Gulden", "Euro"), or its
    // short name `own` typed on their currency tab; the window saves its settings.
    void currency(const std::string& munteenheid, const std::string& own = {})
    {
        document_settings ds;
        ds.data_folder = data;
        xbase::table& t = session.select(window.alias);
        locals l(session, window, ds);
        l.Init();
        t.clear_filter();
        general_properties p = read_general_properties(t, l, true);
        p.munteenheid = own.empty() ? munteenheid : "Zie tabblad";
        if (!own.empty()) p.valuta_short = own;
        // The OK's general and currency steps, then the window's save.
        write_general(t, l, p, false);
        write_currency(l, p);
        l.save();
        session.select(window.alias);
    }
    // The same opened, "Calculatie overnemen" pressed while the administration is
    // "voorlopig", and OK.
    void prices_taken_over()
    {
        in_properties([&](admin_properties& p) {
            ASSERT_TRUE(p.open(writer));
            ASSERT_EQ(p.info.state, 1) << "the take-over is there while \"voorlopig\"";
            p.take_over_tender_prices();
            ASSERT_TRUE(p.save());
        });
    }
    // Billing period `n` printed on `printed` and answered "Definitief", with the nine
    // amounts the print hands over.
    void fixed_period(int n, text::date printed, text::date start, text::date end,
                      const std::array<double, 9>& amounts = {})
    {
        administration([&](admi_object& a, locals&) {
            EXPECT_EQ(a.savetermijn(period_fixing(n, printed, start, end, window.alias, amounts)),
                      1)
                << "period " << n;
        });
    }
    // A quantity of an item typed in the day column on `d`.
    void processed(const std::string& item, text::date d, double q)
    {
        document::store_day_quantity(admi_table(), {item, ""}, d, q);
        session.select(window.alias);
    }
    // The general remark of an item typed in its remark window ("Opmerkingen bij post").
    void item_remark(const std::string& item, const std::string& remark)
    {
        writer.memo = remark;
        administration([&](admi_object& a, locals&) {
            xbase::table& t = session.select(window.alias);
            for (t.go_top(); !t.eof(); t.skip())
                if (text::rtrim(t.get("indicatief").as_string()) == item + "00" &&
                    t.get("regelnr").as_number() == 0)
                    break;
            ASSERT_FALSE(t.eof()) << "no item " << item;
            a.opmerking();
        });
    }
    // The remark of the administration week that begins on the Monday `monday`, typed in
    // the item's remark window; the document needs its start of work.
    void week_remark(const std::string& item, text::date monday, const std::string& remark)
    {
        administration([&](admi_object&, locals& l) {
            week_remarks w(admi_table(), item, false, l.admi_startdatum, monday, monday);
            ASSERT_TRUE(w.has_weeks()) << "no start of work";
            ASSERT_EQ(w.datum, monday);
            w.schrijfopmerking(remark);
        });
    }
    // The window's work-report table, as `createwraptable` opens it, with the entries typed
    // into the work-report grid week by week and stored as each week.
    void work_report(const std::vector<wrap_entry>& rows)
    {
        ASSERT_TRUE(createwraptable(session, window.alias, window.temporary, true, data));
        store_work_report(session.get(window.alias + "wrap"), rows);
        session.select(window.alias);
    }
    // A record of the window's administration table laid down field by field: only for
    // records no writer of the program makes (older versions' layouts, damaged records).
    void admi_record(const row_t& fields)
    {
        xbase::table& a = admi_table();
        a.append_blank();
        for (const auto& [name, v] : fields)
            a.set(name, v);
    }
    xbase::table& admi_table() { return session.get(window.alias + "admi"); }
    // An item record (no date) or a day record of the item with its remark and flag, as
    // versions before the remark flag left them: the program's remark window writes the
    // flag with every remark.
    void remark_record(const std::string& post, text::date d, const std::string& remark,
                       bool flag = false)
    {
        admi_record({{"post", xbase::value(post)},
                     {"datum", xbase::value(d)},
                     {"opmerking", xbase::value(remark)},
                     {"chverr", xbase::value(flag)}});
    }

    // The report run as the print command hands it the window's administration.
    void run(std::span<const admi_dispatch_row> table = admi_dispatch())
    {
        // The window made its administration when it opened: made here, it leaves the
        // tables and the selection as they stand.
        std::optional<locals> read;
        std::optional<recording_admi> window_admi;
        {
            const xbase::position_guard keep(session, {window.alias});
            document_settings ds;
            ds.data_folder = data;
            session.select(window.alias);
            if (!opened_settings) {
                read.emplace(session, window, ds);
                read->Init();
            }
            window_admi.emplace(session, window, opened_settings ? *opened_settings : *read,
                                writer, ds);
        }
        window_admi->calls = &admi_calls;
        admi_report_run report(job);
        report.window_admi = &*window_admi;
        report.folders = index_folders{data, {}};
        if (window_settings) {
            take_window_settings(report, *window_settings);
            // What the window's print job reads of its settings.
            host.v = document_values_of(*window_settings, host.v);
        }
        if (prepare) prepare(report);
        maakrapportadmi(report, table);
        lntotalpages = report.lntotalpages;
    }

    // The lines of a page holding a text, in order.
    std::vector<std::string> lines_with(const std::string& t, int page = 0)
    {
        std::vector<std::string> out;
        for (const std::string& l : line_texts(page))
            if (l.find(t) != std::string::npos) out.push_back(l);
        return out;
    }
    int pages() { return s.totalpages(); }
};

// The texts of a report drawn twice in the process's locale, then under "C" and
// "nl_NL.UTF-8" (where installed); the locale is "C" again afterwards.
template <class Draw> std::vector<std::string> texts_in_locales(Draw draw)
{
    std::vector<std::string> out;
    for (const char* locale : {static_cast<const char*>(nullptr),
                               static_cast<const char*>(nullptr), "C", "nl_NL.UTF-8"}) {
        if (locale) std::setlocale(LC_ALL, locale);
        out.push_back(draw());
        std::setlocale(LC_ALL, "C");
    }
    return out;
}

// A row of the print line table.
inline print_row print_line(const std::string& part, const std::string& key, double regelnr = 0,
                            const std::string& rtf = {})
{
    print_row r;
    r.bestekdeel = part;
    r.indicatief = key;
    r.regelnr = regelnr;
    r.tekstrtf = rtf;
    return r;
}

} // namespace tarnok
