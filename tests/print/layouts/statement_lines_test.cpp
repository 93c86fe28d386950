// The lines of the progress statement, weekly report, final account and overview of
// payments drawn through a real job on the rows the print dialog prepares from an
// administered document (the summary's as the statement groups them), read back from the
// saved PDF and from the job's report cells.

#include "print/layouts/statement_lines.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "print/dialog/preview_run.h"
#include "print/dialog/report_builders.h"
#include "reports/admin/admi_builders.h"
#include "reports/admin/admi_report.h"
#include "tests/print/layouts/agreement_document.h"
#include "tests/print/layouts/layout_fixture.h"
#include "tests/reports/admin/dialog_prepared.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarnok {
namespace {

struct statement : layout_fixture
{
    explicit statement(const std::string& kind, int samenvatting = 0)
    {
        options.a_samenvatting = samenvatting;
        cells.open = true;
        rows.open = true;
        start(kind, 1, "ADMI");
    }
    bool recorded(const std::string& value) const
    {
        for (const auto& c : cells.rows)
            if (c.value == value) return true;
        return false;
    }
    const printsurface::text_run* run(const std::string& t) const
    {
        static std::vector<printsurface::text_run> keep;
        keep = texts(1);
        for (const auto& r : keep)
            if (r.text == t) return &r;
        return nullptr;
    }
};

// A site begun on Monday 8 January 2024 in periods of four weeks, under heading 23 the item
// 230010 "Ontgraven cunet" of 100 m3 at 8,50, processed 12,5 on the 10th; on the 15th a
// claim of 3 st at 12,50 "Extra grondwerk" and a discount of 250,00 "Korting op
// vroegtijdige oplevering" added by their commands. The rows of period 1 as the print
// dialog prepares the progress statement, their texts as the statement converts them.
struct statement_site : dialog_prepared
{
    // `coded`: 230010 "Bestek O" of settlement code O instead, and the variation 230020
    // "Wijziging" of 10 m3, 5 m3 processed of each on the 10th.
    explicit statement_site(bool coded = false)
    {
        const text::date begun = text::date::from_ymd(2024, 1, 8);
        if (coded) {
            administered({{"230010", 100, 8.5, "Bestek O", "O"}}, begun, {"23", "Grondwerk"});
            variation("230020", "Wijziging", 10, 8.5);
            processed("230010", begun + 2, 5);
            // The variation's day column keys it as a variation.
            document::store_day_quantity(admi_table(), {"230020", "*"}, begun + 2, 5);
            session.select(window.alias);
        } else {
            administered({{"230010", 100, 8.5, "Ontgraven cunet"}}, begun, {"23", "Grondwerk"});
            processed("230010", begun + 2, 12.5);
        }
        entry(true, text::date::from_ymd(2024, 1, 15), 3, 12.5, "Extra grondwerk");
        entry(false, text::date::from_ymd(2024, 1, 15), -250, 0,
              "Korting op vroegtijdige oplevering");
        prepare_statement("termijnstaat", [](statement_print& p) { p.choose_period(1); });
        converttekst(rows);
    }
    // The rows of period 1 over `items` under `heading` (number and title) and the
    // further headings `more`, each item of a quantity processed 5 on the 10th; a sub-order
    // when asked.
    statement_site(const std::vector<priced_item>& items,
                   const std::pair<std::string, std::string>& heading,
                   const std::vector<std::pair<std::string, std::string>>& more = {},
                   bool as_sub_order = false)
    {
        sub_order = as_sub_order;
        const text::date begun = text::date::from_ymd(2024, 1, 8);
        administered(items, begun, heading);
        for (const auto& [number, title] : more)
            EXPECT_NE(written_heading(number, title), 0) << number;
        for (const priced_item& i : items)
            if (i.q != 0) processed(i.item, begun + 2, 5);
        prepare_statement("termijnstaat", [](statement_print& p) { p.choose_period(1); });
        converttekst(rows);
    }
    // Variation `number` added by the administration's new-item command, its unit chosen
    // and its quantity and price typed.
    void variation(const std::string& number, const std::string& text, double q, double price)
    {
        ASSERT_NE(written_item(number, text, true), 0) << number;
        xbase::table& t = doc();
        t.skip();
        document::store_unit(t, "m3");
        typed_item_figures typed(session, window, data);
        typed.type_quantity(number, q);
        typed.type_unit_price(number, price);
        session.select(window.alias);
    }
    // The rows the print dialog prepares for the weekly report of week 1, which keeps a
    // variation among the items.
    std::vector<print_row> weekly_rows()
    {
        // Each print works on copies made afresh, as the window remakes them.
        object.reset();
        opened_settings.reset();
        for (const char* copy : {"zp", "admi"})
            if (session.used(copy)) session.close(copy);
        print_rows kept;
        prepare = [&](admi_report_run&) { kept = rows; };
        print("weekrapport", [](site_report_print& p) { p.choose_week(1); });
        converttekst(kept);
        return kept.rows;
    }
    // The rows period 1's summary of `digits` digits hands its lines: grouped and given
    // their texts as the statement prints them.
    print_rows summary_rows(int digits)
    {
        prepare_statement("termijnstaat", [&](statement_print& p) {
            p.choose_period(1);
            options.a_samenvatting = 1;
            options.a_samenvattingcijfers = digits;
        });
        print_rows kept;
        const admi_dispatch_row statement[] = {{"termijn", [&](admi_report_run& r) {
                                                    admi_termijnstaat(r);
                                                    kept = r.job.rawtemp;
                                                }}};
        run(statement);
        return kept;
    }
    // The first row of `part` (of item `item` when given), of the rows prepared or of `in`.
    print_row first_of(const std::string& part, const std::string& item = {}) const
    {
        return first_in(rows, part, item);
    }
    static print_row first_in(const print_rows& in, const std::string& part,
                              const std::string& item = {})
    {
        for (const print_row& r : in.rows)
            if (r.bestekdeel == part && (item.empty() || r.indicatief.starts_with(item)))
                return r;
        ADD_FAILURE() << "no row of part " << part << " " << item;
        return {};
    }
};

TEST(statement_lines, claims_and_discounts_in_both_layouts)
{
    statement_site site;
    statement_site summed;
    const print_rows summary = summed.summary_rows(1);
    {
        // Three quantity decimals chosen in the administration's properties; the job reads
        // them from the window's settings.
        statement_site three;
        three.properties_ok([](admin_info& i) { i.hoev_decimalen = 3; });
        three.prepare_statement("termijnstaat", [](statement_print& p) { p.choose_period(1); });
        converttekst(three.rows);
        statement f("termijndeclaraties");
        f.host.v = document_values_of(*three.window_settings, f.host.v);
        f.row(three.first_of("27"));
        termijnregel(f.job);
        f.expect_at("15-01-2024", 1, "the claim's date, day first and four-digit year");
        f.expect_at("st", 3, "unit");
        f.expect_right_in("3,000", 4, "quantity in the administration's decimals");
        f.expect_right_in("12,50", 5, "price");
        f.expect_right_in("37,50", 6, "amount");
        f.expect_at("Extra", 2, "the claim's own text");
        f.expect_at("1", 7, "the claim's VAT code");
        EXPECT_FALSE(f.recorded("1")) << "the VAT code is no report cell";
        EXPECT_TRUE(f.recorded("37,50"));
        for (const auto& c : f.cells.rows)
            if (!c.value.empty()) {
                EXPECT_EQ(c.type, "row") << c.value;
            }
    }
    {
        statement f("termijnkortingen");
        f.row(site.first_of("29"));
        termijnregel(f.job);
        f.expect_at("15-01-2024", 1, "discount date");
        f.expect_right_in("-250,00", 3, "discount amount in column 3");
        f.expect_at("Korting", 2, "discount text");
    }
    {
        // The claim as the summary hands it on: its grouped number the part and its key.
        const print_row grouped = statement_site::first_in(summary, "27");
        ASSERT_EQ(grouped.postnr, "2724011500");
        statement f("termijndeclaraties", 1);
        f.rows.has_decltekst = summary.has_decltekst;
        f.row(grouped);
        termijnregel(f.job);
        f.expect_at("15-01-2024", 1, "the summary's claim under its date");
        f.expect_right_in("37,50", 6, "the claim's amount in column 6");
        f.expect_at("Extra", 2, "the claim's own text");
        EXPECT_EQ(f.word("3,00"), nullptr) << "no quantity in the summary: " << f.all_lines(1);
        EXPECT_EQ(f.word("12,50"), nullptr) << "nor price";
    }
    {
        statement f("termijnkortingen", 1);
        f.row(statement_site::first_in(summary, "29"));
        termijnregel(f.job);
        EXPECT_EQ(f.all_lines(1), "Korting op vroegtijdige oplevering | ")
            << "a discount in the summary: its text only";
    }
    {
        statement f("afrekendeclaraties");
        f.row(site.first_of("27"));
        afrekenregel(f.job);
        f.expect_at("15-01-2024", 1, "final account claim date");
        f.expect_right_in("37,50", 6, "final account claim amount");
        f.expect_at("Extra", 2, "always the claim's own text");
    }
    {
        statement f("termijndeclaraties");
        // A claim brought in from another program under a key that is no date: no writer
        // of this program makes one, so the added claim's key is set as that program
        // leaves it.
        print_row other = site.first_of("27");
        other.indicatief = "2403AB00";
        f.row(other);
        termijnregel(f.job);
        EXPECT_EQ(f.word("AB-03-2024"), nullptr);
        EXPECT_FALSE(f.has_line_with("-20")) << "a key without six digits prints no date";
    }
}

TEST(statement_lines, the_summary_prints_a_claim_under_its_own_date)
{
    // The site's period 1 printed as a summary: the claim of 15 January and the discount.
    statement_site site;
    site.print_statement("termijnstaat", [&](statement_print& p) {
        p.choose_period(1);
        site.options.a_samenvatting = 1;
        site.options.a_samenvattingcijfers = 2;
    });
    EXPECT_TRUE(site.has_line_with("23 Grondwerk 106,25")) << "a summary: " << site.all_lines();
    EXPECT_TRUE(site.has_line_with("15-01-2024 Extra grondwerk 37,50")) << site.all_lines();
    EXPECT_FALSE(site.has_line_with("2027")) << "the part is no part of the date";
    EXPECT_TRUE(site.has_line_with("Korting op vroegtijdige oplevering"));
}

TEST(statement_lines, item_columns_of_the_progress_statement_and_the_final_account)
{
    // 230010 processed 27,625 in period 1, which is fixed, and 12,5 in period 2 on the day
    // it is declared done; its VAT code 2 chosen.
    statement_site site;
    const text::date done = text::date::from_ymd(2024, 2, 6);
    site.processed("230010", text::date::from_ymd(2024, 1, 11), 15.125);
    site.processed("230010", done, 12.5);
    site.administration([&](admi_object& a, locals& l) {
        xbase::table& t = site.doc();
        ASSERT_TRUE(document::seek_row(t, "2323001000"));
        t.skip();
        document::store_vat_code(t, 2);
        site.report_confirmed(l, a, done);
        a.setgereed();
    });
    site.prepare_statement(
        "termijnstaat", [](statement_print& p) { p.choose_period(1); }, print_view::print);
    site.prepare_statement("termijnstaat", [](statement_print& p) { p.choose_period(2); });
    converttekst(site.rows);
    statement f("termijn");
    f.job.gereedmelden = true;
    f.row(site.first_of("23", "230010"));
    termijnregel(f.job);
    f.expect_at("230010", 1, "number");
    f.expect_at("Ontgraven", 2, "text");
    f.expect_at("m3", 3, "unit");
    f.expect_right_in("100,00", 4, "contract quantity");
    f.expect_at("V", 5, "code");
    f.expect_at("G", 6, "done mark");
    f.expect_right_in("12,50", 7, "in the period");
    f.expect_right_in("40,13", 8, "up to the end, 2 decimals");
    f.expect_right_in("8,50", 9, "unit price");
    f.expect_right_in("341,11", 10, "the amount up to the end: 40,13 at 8,50");
    f.expect_at("2", 11, "VAT code");

    // The final account over 230010 of 100 m3 at 8,50 processed 112,5 and 230020 processed
    // 95,06: more work beyond a tenth, and less; 230030 of settlement code A processed
    // 112,5, settled at nothing.
    dialog_prepared account;
    account.administered({{"230010", 100, 8.5, "Meer"},
                          {"230020", 100, 8.5, "Minder"},
                          {"230030", 100, 8.5, "Nul", "A"}},
                         text::date::from_ymd(2024, 1, 8));
    for (const char* item : {"230010", "230030"})
        account.processed(item, text::date::from_ymd(2024, 1, 10), 112.5);
    account.processed("230020", text::date::from_ymd(2024, 1, 10), 95.06);
    account.prepare_statement("afrekenstaat",
                              [](statement_print& p) { p.page.afgerekend = "0.00"; });
    converttekst(account.rows);
    auto head_of = [&](const std::string& key) {
        for (const print_row& r : account.rows.rows)
            if (r.bestekdeel == "23" && r.indicatief == key && r.regelnr == 0) return r;
        ADD_FAILURE() << "no final account row " << key;
        return print_row{};
    };
    statement a("afreken");
    a.row(head_of("23001000"));
    afrekenregel(a.job);
    a.expect_right_in("12,50", 7, "more or less");
    a.expect_right_in("8,50", 8, "settlement price");
    a.expect_right_in("106,25", 9, "more work in column 9");
    a.expect_at("X", 11, "deviation mark");
    EXPECT_EQ(a.word("112,50"), nullptr) << "the final account has no up-to column";

    statement less("afreken");
    less.row(head_of("23002000"));
    afrekenregel(less.job);
    less.expect_right_in("-41,99", 10, "less work in column 10: 4,94 at 8,50");
    EXPECT_EQ(less.word("X"), nullptr);

    statement zero("afreken");
    const print_row nothing = head_of("23003000");
    ASSERT_EQ(nothing.bedrag, 0);
    zero.row(nothing);
    afrekenregel(zero.job);
    zero.expect_right_in("12,50", 7, "its more work");
    EXPECT_EQ(zero.word("0,00"), nullptr) << "a zero final-account amount prints nothing";
}

TEST(statement_lines, the_done_column_and_mark_follow_the_program_setting)
{
    // 230010 reported done on 12 January; period 1 saved as PDF from the preview's run with
    // the program's "Gereedmelden" off and on.
    for (const bool on : {false, true}) {
        statement_site site;
        site.administration([&](admi_object& a, locals& l) {
            xbase::table& t = site.doc();
            site.report_confirmed(l, a, text::date::from_ymd(2024, 1, 12));
            ASSERT_TRUE(document::seek_row(t, "2323001000"));
            a.setgereed();
        });
        site.prepare_statement("termijnstaat", [](statement_print& p) { p.choose_period(1); });
        const std::string file = (site.folder.path() + "/termijn.pdf").toStdString();
        site.options.pdf = true;
        site.options.pdfbestand = file;
        no_report_builders none;
        // The window's own administration.
        document_settings ds;
        ds.data_folder = site.data;
        admi_object window_admi(site.session, site.window, *site.opened_settings, site.writer, ds);
        // What the program completes each administration run with.
        admi_report_builders builders(none, [&](admi_report_run& r) {
            r.window_admi = &window_admi;
            r.folders = index_folders{site.data, {}};
            take_window_settings(r, *site.window_settings);
            site.host.v = document_values_of(*site.window_settings, site.host.v);
        });
        viewpro_env e;
        e.builders = &builders;
        e.host = &site.host;
        e.temp_folder = site.folder.path().toStdString();
        e.gereedmelden = on;
        viewpro_run preview(e, site.options, site.cells, site.rows);
        preview.start(3, "Termijnstaat");
        const auto words = pdf_tools::words(file);
        const auto item = std::find_if(words.begin(), words.end(),
                                       [](const auto& w) { return w.text == "230010"; });
        ASSERT_NE(item, words.end());
        int on_item = 0, elsewhere = 0;
        for (const auto& w : words)
            if (w.text == "G")
                ++(w.page == item->page && std::abs(w.y_min - item->y_min) < 2 ? on_item
                                                                                : elsewhere);
        EXPECT_EQ(on_item, on ? 1 : 0) << "the item's done mark";
        EXPECT_EQ(elsewhere > 0, on) << "the headings' done column";
    }
}

// A site on a document read from the client's exchange file of `kind` of 2015 (an
// agreement, or a sub-order of one), made definitive first by the agreement's status
// command when asked; under heading 23 the item 230010 "Raam" of 10 m3 at 5,00, processed 5
// on the 10th of a site begun on Monday 8 January 2024 in periods of four weeks, its status
// stamped as the window's save stamps it. The rows of period 1 as the print dialog
// prepares the progress statement.
struct agreement_site : dialog_prepared
{
    void make(exchange_kind kind, bool definitive)
    {
        namespace fs = std::filesystem;
        QTemporaryDir read;
        // The read document opened as the window's working copy, as a template is.
        const fs::path file = read_agreement(read, kind);
        fs::rename(file, fs::path(file).replace_extension(".dbf"));
        document(true, fs::path(file).replace_extension().string());
        const locals& opened = window_opened();
        ASSERT_EQ(opened.s_versie, 2015);
        ASSERT_TRUE(opened.s_overeenkomst || opened.s_deelopdracht);
        opened_settings.reset();
        window_settings = nullptr;
        if (definitive)
            with_content([](bestek_content& content) {
                ui::scripted_prompter yes;
                yes.answer(ui::button::yes);
                const ui::scoped_prompter answering(yes);
                ASSERT_TRUE(content.raamovereenkomststatus());
            });
        const text::date begun = text::date::from_ymd(2024, 1, 8);
        priced({{"230010", 10, 5, "Raam"}}, begun, {"23", "Grondwerk"});
        with_content([](bestek_content& content) { content.zetraamovereenkomststatus(); });
        processed("230010", begun + 2, 5);
        prepare_statement("termijnstaat", [](statement_print& p) { p.choose_period(1); });
        converttekst(rows);
    }
    // `act` on the document's content object under the window's settings, which it saves
    // after, as the window does.
    template <class Act> void with_content(Act act)
    {
        document_settings settings;
        settings.data_folder = data;
        locals l(session, window, settings);
        l.Init();
        quiet_content_window w;
        bestek_content content(session, window, l, w);
        act(content);
        l.save();
        session.select(window.alias);
    }
};

// The progress statement's row of 230010 "Raam" whose status the agreement's status stamp
// gave: `status` 1 while the agreement is provisional, 2 once definitive, 3 in a sub-order.
print_row framework_row(int status)
{
    agreement_site site;
    site.make(status == 3 ? agreement_sub_order : framework_agreement, status == 2);
    print_row r = statement_site::first_in(site.rows, "23", "230010");
    EXPECT_EQ(r.inraam, status);
    return r;
}

// What a case expects of a row's line: words at a stop, figures right in a column, words
// that must not show.
struct line_marks
{
    const char* why;
    const char* kind; // "termijn" or "afreken"
    print_row row;
    std::vector<std::pair<std::string, int>> at;    // word at stop
    std::vector<std::pair<std::string, int>> right; // word right in column
    std::vector<std::string> absent;
};

// The row's line drawn by a job whose document values `values` makes of the job's own.
using values_of = std::function<print_document_values(const print_document_values&)>;
void expect_marks(const line_marks& k, const values_of& values)
{
    statement f(k.kind);
    f.host.v = values(f.host.v);
    f.row(k.row);
    if (std::string(k.kind) == "termijn")
        termijnregel(f.job);
    else
        afrekenregel(f.job);
    for (const auto& [w, stop] : k.at) {
        if (w == "(5,50%)") {
            ASSERT_NE(f.word(w), nullptr) << k.why << ": " << f.all_lines(1);
            EXPECT_TRUE(f.has_line_with("Uitvoeringskosten (5,50%)")) << k.why;
            continue;
        }
        f.expect_at(w, stop, k.why);
    }
    for (const auto& [w, col] : k.right) {
        // The figure may stand in more columns; one of them is this.
        bool in_column = false;
        for (int nth = 1; f.word(w, nth); ++nth)
            in_column =
                in_column || std::abs(f.word(w, nth)->x_max - f.before_stop(col + 1)) < 0.6;
        EXPECT_TRUE(in_column) << k.why << ": " << w << " in column " << col << ": "
                               << f.all_lines(1);
    }
    for (const std::string& w : k.absent)
        EXPECT_EQ(f.word(w), nullptr) << k.why << ": " << w << " in " << f.all_lines(1);
}

// Each row drawn with the values its own document's window hands the print job.
TEST(statement_lines, codes_marks_and_suffixes_by_document_kind)
{
    // Under heading 23, 230010 of settlement code O and, added by the administration's
    // new-item command, the variation 230020: the progress statement's row of 230010 and
    // the weekly report's of the variation.
    statement_site site(true);
    print_row o = site.first_of("23", "230010");
    ASSERT_EQ(text::alltrim(o.code_hvh), "O");
    print_row star;
    for (const print_row& r : site.weekly_rows())
        if (r.bestekdeel == "23" && r.indicatief == "23002000" && r.regelnr == 0) star = r;
    ASSERT_EQ(star.versie_rb, "*") << "the weekly report's variation row";
    ASSERT_FALSE(site.window_settings->s_deelopdracht || site.window_settings->s_overeenkomst)
        << "a plain bestek";
    const values_of bestek = [&](const print_document_values& v) {
        return document_values_of(*site.window_settings, v);
    };
    for (const line_marks& k :
         {line_marks{"code O hides the quantity", "termijn", o, {}, {{"******,**", 4}},
                     {"100,00"}},
          line_marks{"code O on the final account", "afreken", o, {}, {{"******,**", 4}},
                     {"100,00"}},
          line_marks{"a variation's number carries * on the statement, no code", "termijn",
                     star, {{"230020*", 1}}, {}, {"V"}},
          line_marks{"the final account shows no *", "afreken", star, {{"230020", 1}}, {},
                     {"230020*", "V"}}})
        expect_marks(k, bestek);

    // 5,5 % typed on the tail item 929990 of a sub-order (from the sub-order template) over
    // 230010's 42,50 in the period.
    statement_site sub({{"230010", 100, 8.5, "Werk"}, {"929990", 0, 5.5, "Uitvoeringskosten"}},
                       {"23", "Grondwerk"}, {}, true);
    const print_row t92 = sub.first_of("24", "929990");
    ASSERT_EQ(text::rtrim(t92.eenheid), "%") << "a sub-order's tail item in percent";
    ASSERT_TRUE(sub.window_settings->s_deelopdracht);
    const values_of sub_order = [&](const print_document_values& v) {
        return document_values_of(*sub.window_settings, v);
    };
    expect_marks({"a sub-order's 92: own unit, N, no price, its percentage after the text",
                  "termijn", t92, {{"%", 3}, {"N", 5}, {"(5,50%)", 2}}, {{"2,34", 10}},
                  {"5,50", "EUR", "V"}},
                 sub_order);

    // 5,5 % typed on the tail item 930010 of a plain bestek over 230010's 850,00.
    statement_site tails({{"230010", 100, 8.5, "Werk"}, {"930010", 0, 5.5, "Algemeen"}},
                         {"23", "Grondwerk"});
    const print_row t93 = tails.first_of("24", "930010");
    expect_marks({"a 93 outside a sub-order: the currency as unit, N, the price of 1",
                  "termijn", t93, {{"EUR", 3}, {"N", 5}}, {{"1,00", 9}}, {"(5,50%)"}},
                 [&](const print_document_values& v) {
                     return document_values_of(*tails.window_settings, v);
                 });
}

// The agreement's status marks, each row drawn with the values the window of the kind and
// year of document it is drawn for hands its print job: the sample's templates, and the
// agreements read from their clients' exchange files.
TEST(statement_lines, framework_status_marks_by_document_kind)
{
    struct kind_case
    {
        line_marks marks;
        values_of drawn_for;
    };
    const print_row raam2 = framework_row(2);
    const print_row raam3 = framework_row(3);
    const print_row raam1 = framework_row(1);
    const values_of sub_order = [](const print_document_values& v) {
        return template_values("2010 deelopdracht.zps", v);
    };
    const values_of agreement_2015 = [](const print_document_values& v) {
        return read_values(framework_agreement, "2015-01", v);
    };
    const values_of agreement_2010 = [](const print_document_values& v) {
        return read_values(framework_agreement, "2010-01", v);
    };
    const values_of bestek_2015 = [](const print_document_values& v) {
        return template_values("2015 bestek.zps", v);
    };
    for (const kind_case& c :
         {kind_case{{"inraam 2 in a sub-order", "termijn", raam2, {{"V*", 5}}, {}, {}},
                    sub_order},
          kind_case{{"inraam 3 in a 2015 agreement", "termijn", raam3, {{"V*", 5}}, {}, {}},
                    agreement_2015},
          kind_case{{"inraam 2 on a sub-order's final account", "afreken", raam2, {{"V*", 5}},
                     {}, {}},
                    sub_order},
          kind_case{{"inraam 1 in a sub-order", "termijn", raam1, {{"V", 5}}, {}, {"V*"}},
                    sub_order},
          kind_case{{"inraam 2 in a 2010 agreement", "termijn", raam2, {{"V", 5}}, {}, {"V*"}},
                    agreement_2010},
          kind_case{{"inraam 3 in a plain bestek", "afreken", raam3, {{"V", 5}}, {}, {"V*"}},
                    bestek_2015}}) {
        expect_marks(c.marks, c.drawn_for);
    }
}

TEST(statement_lines, headings_wrap_bold_and_in_capitals_and_cuts_count_characters)
{
    // Heading 23 of a long title over the subheading 2301 "Grondwerk"; under them 230110,
    // whose text is cut in the middle of its word at character 50.
    const std::string text = "grondwerken en bestratingen van het gehele plangebied noord";
    const std::string forty(40, 'a');
    statement_site site({{"230110", 10, 5, forty + "financiële rest"}}, {"23", text},
                        {{"2301", "Grondwerk"}});
    statement f("termijn");
    f.row(site.first_of("23", "23    00"));
    const double y = f.s.currenty();
    termijnregel(f.job);
    EXPECT_NEAR(f.s.currenty(), y + f.th(), 1e-6) << "y on the second line";
    const auto lines = f.line_texts(1);
    ASSERT_EQ(lines.size(), 2u) << f.all_lines(1);
    EXPECT_EQ(lines[0].substr(0, 3), "23 ") << "the number, not bold";
    EXPECT_EQ(lines[0].substr(3) + " " + lines[1], text::rtrim(text::upper(text::left(text, 50))));
    for (const auto& run : f.texts(1))
        if (run.text != "23") {
            EXPECT_TRUE(run.font.bold) << run.text;
        }
    EXPECT_FALSE(f.s.fontbold()) << "bold off afterwards";

    // A subheading is underlined, not bold.
    statement sub("termijn");
    sub.row(site.first_of("23", "2301  00"));
    termijnregel(sub.job);
    ASSERT_NE(sub.run("Grondwerk"), nullptr);
    EXPECT_TRUE(sub.run("Grondwerk")->font.underline);
    EXPECT_FALSE(sub.run("Grondwerk")->font.bold);
    EXPECT_FALSE(sub.s.fontunderline());

    // The cut to 50 counts characters: "financiële" at characters 41-50 stays whole.
    statement cut("termijn");
    cut.options.a_samenvatting = 0;
    cut.row(site.first_of("23", "230110"));
    termijnregel(cut.job);
    EXPECT_TRUE(cut.has_line_with("financiële")) << cut.all_lines(1);
    EXPECT_FALSE(cut.has_line_with("rest"));
}

TEST(statement_lines, a_text_without_blanks_is_cut_at_the_last_fitting_character)
{
    const std::string word(50, 'W');
    statement_site site({{"230010", 10, 5, word}}, {"23", "Grondwerk"});
    statement f("termijn");
    f.row(site.first_of("23", "230010"));
    termijnregel(f.job);
    const auto lines = f.line_texts(1);
    ASSERT_EQ(lines.size(), 2u) << f.all_lines(1);
    std::vector<const pdf_tools::word_box*> pieces;
    for (const auto& w : f.words())
        if (w.text.rfind("WW", 0) == 0) pieces.push_back(&w);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_LE(pieces[0]->x_max, f.at_stop(3) + 0.5) << "the first piece fits column 2";
    EXPECT_GT(pieces[0]->x_max + f.s.gettextw("W") / 20, f.at_stop(3))
        << "and is cut at the last character that fits";
    EXPECT_EQ(pieces[0]->text + pieces[1]->text, word);
}

TEST(statement_lines, the_summary_layout_groups_and_names_the_tail_costs)
{
    // Under heading 23 and its subheading 2301 the item 230110 processed 5 at 246,90; the
    // heading 92 "Staart" and the tail item 929990 "Staart" processed 5,00: period 1 summed
    // by three digits.
    statement_site site({{"230110", 10, 246.9, "Ontgraven"}, {"929990", 0, 5.5, "Staart"}},
                        {"23", "Grondwerk"}, {{"2301", "Subgroep"}, {"92", "Staart"}});
    site.processed("929990", text::date::from_ymd(2024, 1, 10), 5);
    const print_rows summary = site.summary_rows(3);
    struct c
    {
        const char* why;
        const char* part;
        const char* group;
        std::string number, amount; // at stop 1, right in column 3
        std::string text;           // the first word of the text, at stop 2
        bool bold;
        std::vector<std::string> absent;
    };
    const std::string tail = "Uitvoeringskosten,";
    const c cases[] = {
        {"fewer digits than asked: a heading, bold and in capitals", "23", "23 ", "23", "",
         "GRONDWERK", true, {"Grondwerk"}},
        {"a group of three digits: the text of its first row, plain", "23", "230", "230",
         "1.234,50", "Subgroep", false, {"SUBGROEP"}},
        {"a tail heading named as the tail costs, not in capitals", "23", "92 ", "92", "", tail,
         true, {"Staart", "STAART", "UITVOERINGSKOSTEN,"}},
        {"a tail group named so too", "24", "929", "929", "5,00", tail, false, {"Staart"}},
    };
    for (const c& k : cases) {
        statement f("termijn", 1);
        f.options.a_samenvattingcijfers = 3;
        const print_row row = statement_site::first_in(summary, k.part, k.group);
        ASSERT_EQ(row.postnr.substr(2, 3), k.group) << k.why;
        f.row(row);
        termijnregel(f.job);
        f.expect_at(k.number, 1, k.why);
        if (!k.amount.empty()) f.expect_right_in(k.amount, 3, k.why);
        f.expect_at(k.text, 2, k.why);
        for (const auto& r : f.texts(1))
            if (r.text.starts_with(k.text)) {
                EXPECT_EQ(r.font.bold, k.bold) << k.why;
            }
        if (k.text == tail) {
            EXPECT_NE(f.word("risico"), nullptr) << k.why << ", not cut: " << f.all_lines(1);
        }
        for (const std::string& w : k.absent)
            EXPECT_EQ(f.word(w), nullptr) << k.why << ": " << w << " in " << f.all_lines(1);
    }
}

TEST(statement_lines, totals_rules_and_amount_blocks)
{
    {
        statement f("termijn");
        const double y = f.s.currenty();
        termijnregeltotaal(f.job, "", "---", "23");
        f.down();
        termijnregeltotaal(f.job, "Totaal posten", 0, "23");
        EXPECT_TRUE(f.has_rule(1, f.r.calcx(f.r.tabs23(10) + 0.1), f.r.calcx(f.r.tabs23(11) - 0.15),
                               y + f.th() / 2))
            << "a rule over column 10";
        EXPECT_EQ(f.word("0,00"), nullptr) << "a zero total prints nothing";
        EXPECT_EQ(f.word("---"), nullptr) << "the rule's text is never written";
        f.expect_at("Totaal", 2, "caption at stop 2");
    }
    {
        statement f("termijn");
        termijnregeltotaal(f.job, "Totaal", 1500, "23");
        EXPECT_FALSE(f.s.fontbold());
        f.expect_right_in("1.500,00", 10, "the part's total");
        bool bold = false;
        for (const auto& run : f.texts(1))
            if (run.text == "1.500,00") bold = run.font.bold;
        EXPECT_TRUE(bold);
    }
    for (const auto& [part, column] : {std::pair{"27", 6}, std::pair{"29", 3}}) {
        statement f(std::string(part) == "27" ? "termijndeclaraties" : "termijnkortingen");
        termijnregeltotaal(f.job, "Totaal", 99, part);
        f.expect_right_in("99,00", column, std::string("part ") + part);
    }
    {
        statement f("termijnbedrag");
        termijnbedragregel(f.job, "Bedrag", 0, 0, 0, true);
        EXPECT_NE(f.word("0,00", 3), nullptr) << "zero shown three times: " << f.all_lines(1);
        statement g("termijnbedrag");
        const double y = g.s.currenty();
        termijnbedragregel(g.job, "Leeg", 0, "---", 12.5);
        EXPECT_TRUE(g.has_rule(1, g.r.calcx(g.r.tabs23(3) + 0.1), g.r.calcx(g.r.tabs23(4) - 0.15),
                               y + g.th() / 2));
        g.expect_right_in("12,50", 4, "up to and including");
        EXPECT_EQ(g.word("0,00"), nullptr) << "without zero shown nothing for 0";
    }
    {
        statement f("afrekenbedrag");
        afrekenbedragregel(f.job, "Aanneemsom", 0, 2);
        EXPECT_EQ(f.word("0,00"), nullptr) << "zero not shown without the fourth argument";
        statement g("afrekenbedrag");
        afrekenbedragregel(g.job, "Nul", 0, 3, true);
        g.expect_right_in("0,00", 3, "the outer column, zero shown");
    }
    {
        statement f("afreken");
        afrekenregeltotaal(f.job, "Totaal", 300, -120, "23");
        f.expect_right_in("300,00", 9, "more work");
        f.expect_right_in("-120,00", 10, "less work");
        statement c("afrekendeclaraties");
        afrekenregeltotaal(c.job, "Totaal", 300, -120, "27");
        c.expect_right_in("180,00", 6, "claims: the sum of more and less");
    }
}

TEST(statement_lines, overview_lines_of_three_types)
{
    statement f("overzichttermijnen");
    const overzicht_bedragen b{1000, 100, 50, 25, 10, -5};
    overzichttermijnregel(f.job, 1, "2024", 3, "01-03 t/m 31-03", b);
    const auto* year = f.word("2024");
    ASSERT_NE(year, nullptr);
    EXPECT_NEAR(year->x_min, f.at_stop(1), 0.6);
    for (const auto& run : f.texts(1))
        if (run.text == "2024") {
            EXPECT_TRUE(run.font.bold);
        }
    const auto* period = f.word("3");
    ASSERT_NE(period, nullptr);
    EXPECT_NEAR(period->x_min, f.pt(f.r.calcx(f.r.tabs23(1)) + f.s.gettextw("999999")), 0.6);
    const std::pair<const char*, int> amounts[] = {{"1.000,00", 2}, {"100,00", 3}, {"50,00", 4},
                                                   {"25,00", 5},    {"10,00", 6},  {"-5,00", 7},
                                                   {"1.180,00", 8}};
    for (const auto& [t, k] : amounts)
        f.expect_right_in(t, k, "type 1");

    statement g("overzichttermijnen");
    overzichttermijnregel(g.job, 3, "Afgerekend", 777, "", b, true);
    EXPECT_EQ(g.all_lines(1), "Afgerekend 777,00 | ") << "type 3: text and its amount only";
    g.expect_right_in("777,00", 8, "type 3 total column");

    statement h("overzichttermijnen");
    overzichttermijnregel(h.job, 2, "Totaal", 0, "", b, false);
    h.expect_right_in("1.180,00", 8, "type 2 sums its amounts");
    h.expect_right_in("1.000,00", 2, "type 2 amounts");
}

} // namespace
} // namespace tarnok
