// Extra claims and discounts: the date and number a new entry gets, what a delete takes,
// the statement lines and sums, and the completed flag.

#include "admin_fixture.h"

#include <algorithm>

namespace admin_test {
namespace {

row_t entry_row(const char* part, const std::string& key, const char* sequence, double line,
                double quantity = 0, double price = 0, double vat = 1,
                const std::string& text = {})
{
    return {{"bestekdeel", std::string(part)},
            {"indicatief", key},
            {"wpakket", std::string(sequence)},
            {"regelnr", line},
            {"hoeveelhd", quantity},
            {"prijs", price},
            {"btw", vat},
            {"eenheid", std::string(line == 1 ? "m2" : "")},
            {"tekstrtf", text}};
}

class claims : public admin_folder
{
protected:
    tarnok::admi_object& document_with(std::vector<row_t> extra = {})
    {
        std::vector<row_t> rows = {{{"bestekdeel", std::string("23")},
                                    {"indicatief", std::string("01001000")},
                                    {"regelnr", 0.0}}};
        rows.insert(rows.end(), extra.begin(), extra.end());
        tarnok::admi_object& a = administered(rows, work_from("10-01-2024", 4));
        day_report(day(9, 1, 2024));
        return a;
    }

    // The live rows of a part: "indicatief wpakket regelnr".
    std::vector<std::string> part_rows(const char* part)
    {
        xbase::table& t = doc();
        std::vector<std::string> out;
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (t.deleted() || text::alltrim(t.get("bestekdeel").as_string()) != part) continue;
            out.push_back(text::rtrim(t.get("indicatief").as_string()) + " " +
                          text::rtrim(t.get("wpakket").as_string()) + " " +
                          text::str(t.get("regelnr").as_number(), 1));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(claims, a_new_entry_is_dated_on_the_first_open_day_and_opened_for_typing)
{
    tarnok::admi_object& a = document_with();
    fix_period(1, day(6, 2, 2024), day(8, 1, 2024), day(4, 2, 2024));
    const struct
    {
        const char* why;
        bool claim, definitive;
        text::date report, today;
        const char* key;
    } cases[] = {
        {"a claim on the report date", true, true, day(12, 2, 2024), day(1, 3, 2024), "240212"},
        {"a claim whose report date is closed", true, true, day(1, 2, 2024), day(1, 3, 2024),
         "240205"},
        {"a claim of an administration not definitive: today", true, false, day(12, 2, 2024),
         day(1, 3, 2024), "240301"},
        {"a claim without report date: today", true, true, {}, day(2, 2, 2024), "240205"},
        {"a discount: today", false, true, day(12, 2, 2024), day(1, 3, 2024), "240301"},
        {"a discount of a closed day", false, true, day(12, 2, 2024), day(3, 2, 2024), "240205"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        locals_->s_admin = c.definitive;
        locals_->fold_datum = c.report;
        view_.clock = c.today;
        view_.calls.clear();
        host_.changed = false;
        if (c.claim)
            a.addextradeclaratie();
        else
            a.addkorting();
        const char* part = c.claim ? "27" : "29";
        xbase::table& t = doc();
        EXPECT_EQ(text::rtrim(t.get("indicatief").as_string()), std::string(c.key) + "00");
        EXPECT_EQ(t.get("regelnr").as_number(), 1) << "the amount row is current";
        EXPECT_EQ(t.get("btw").as_number(), 1);
        EXPECT_EQ(text::alltrim(t.get("bestekdeel").as_string()), part);
        EXPECT_EQ(view_.calls,
                  (std::vector<std::string>{"zetpositie", "redraw_all", "edit_first_column"}));
        EXPECT_TRUE(host_.changed);
    }
    EXPECT_EQ(part_rows("27"),
              (std::vector<std::string>{"24020500 001 0", "24020500 001 1", "24020500 002 0",
                                        "24020500 002 1", "24021200 001 0", "24021200 001 1",
                                        "24030100 001 0", "24030100 001 1"}));
    EXPECT_EQ(part_rows("29"), (std::vector<std::string>{"24020500 001 0", "24020500 001 1",
                                                         "24030100 001 0", "24030100 001 1"}));
    // Read-only, or a cell editor that stays open: nothing.
    locals_->isreadonly = true;
    a.addextradeclaratie();
    locals_->isreadonly = false;
    view_.editing = true;
    a.addkorting();
    EXPECT_EQ(part_rows("27").size() + part_rows("29").size(), 12u);
}

TEST_F(claims, numbers_count_on_from_the_highest_whatever_the_view_shows)
{
    tarnok::admi_object& a = document_with();
    view_.clock = day(12, 2, 2024);
    a.addextradeclaratie();
    a.addextradeclaratie();
    // "001" deleted: the next is "003".
    at("27", "24021200", 1);
    doc().go(doc().recno());
    {
        xbase::table& t = doc();
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (text::rtrim(t.get("wpakket").as_string()) == "001" &&
                t.get("regelnr").as_number() == 1)
                break;
        }
    }
    prompts_.answer(ui::button::yes);
    a.delextradeclaratie();
    a.addextradeclaratie();
    EXPECT_EQ(part_rows("27"), (std::vector<std::string>{"24021200 002 0", "24021200 002 1",
                                                         "24021200 003 0", "24021200 003 1"}));
    // The view hides "003": the next is "004" all the same, and the view keeps its filter.
    xbase::table& t = doc();
    t.set_filter([&t] { return text::rtrim(t.get("wpakket").as_string()) != "003"; });
    a.addextradeclaratie();
    EXPECT_TRUE(t.has_filter());
    t.clear_filter();
    EXPECT_EQ(text::rtrim(t.get("wpakket").as_string()), "004");
}

TEST_F(claims, a_thousandth_entry_of_a_date_is_refused)
{
    tarnok::admi_object& a = document_with(
        {entry_row("29", "24021200", "999", 0), entry_row("29", "24021200", "999", 1)});
    view_.clock = day(12, 2, 2024);
    prompts_.answer(ui::button::ok);
    a.addkorting();
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text,
              "Er kunnen geen kortingen meer op deze datum worden toegevoegd.");
    EXPECT_EQ(part_rows("29").size(), 2u);
    view_.clock = day(13, 2, 2024);
    a.addkorting();
    EXPECT_EQ(part_rows("29").size(), 4u) << "another date starts at 001";
}

TEST_F(claims, a_delete_takes_the_entry_and_its_budget_lines_also_where_the_view_hides_them)
{
    tarnok::admi_object& a = document_with({
        entry_row("27", "24021200", "001", 0),
        entry_row("27", "24021200", "001", 1, 2, 150),
        entry_row("27", "240212FF", "001000010", 1),
        entry_row("27", "240212FF", "001000020", 1),
        entry_row("27", "24021200", "002", 0),
        entry_row("27", "24021200", "002", 1, 1, 10),
        entry_row("27", "240212FF", "002000010", 1),
        entry_row("27", "24010900", "001", 0),
        entry_row("27", "24010900", "001", 1),
    });
    fix_period(1, day(6, 2, 2024), day(8, 1, 2024), day(4, 2, 2024));
    xbase::table& t = doc();
    t.set_filter([&t] { return text::rtrim(t.get("wpakket").as_string()) != "001000020"; });

    // A claim of a closed period stays, with the message.
    at("27", "24010900", 1);
    prompts_.answer(ui::button::ok);
    a.delextradeclaratie();
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text,
              "Deze extra declaratie zit in een afgesloten termijn. U kunt binnen deze "
              "termijn\rgeen gegevens meer wijzigen of toevoegen. \rMet menukeuze Bestand - "
              "Eigenschappen kunt u termijnen verwijderen");
    EXPECT_EQ(prompts_.questions[0].title, "Verwijderen");

    // No keeps everything.
    at("27", "24021200", 1);
    t.set_filter([&t] { return text::rtrim(t.get("wpakket").as_string()) != "001000020"; });
    prompts_.answer(ui::button::no);
    a.delextradeclaratie();
    EXPECT_EQ(prompts_.questions.back().text, "Extra declaratie verwijderen?");
    EXPECT_EQ(part_rows("27").size(), 9u);

    at("27", "24021200", 1);
    t.set_filter([&t] { return text::rtrim(t.get("wpakket").as_string()) != "001000020"; });
    prompts_.answer(ui::button::yes);
    view_.calls.clear();
    a.delextradeclaratie();
    EXPECT_TRUE(t.has_filter());
    EXPECT_EQ(part_rows("27"),
              (std::vector<std::string>{"24010900 001 0", "24010900 001 1", "24021200 002 0",
                                        "24021200 002 1", "240212FF 002000010 1"}));
    EXPECT_EQ(view_.calls, (std::vector<std::string>{"zetpositie", "redraw_all"}));
    EXPECT_TRUE(host_.changed);

    // A discount: its own question; a row of another part is passed over.
    at("23", "01001000", 0);
    a.delkorting();
    EXPECT_EQ(prompts_.questions.size(), 3u);
}

class statement_lines : public claims
{
protected:
    void SetUp() override
    {
        claims::SetUp();
        quantity_decimals = 3;
        const fs::path file = root_ / "_rawtemp.dbf";
        xbase::table::create(
            file,
            xbase::parse_field_list("bestekdeel C(2); indicatief C(8); regelnr N(6,2); decltekst "
                                    "C(100); eenheid C(4); hoeveelhd N(16,3); eh_prijs N(16,5); "
                                    "bedrag N(16,2); btw N(1); wpakket C(15)"),
            xbase::table_variant::older);
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        report_ = xbase::table::open(file, o);
    }
    // The report rows: "part key line text bedrag".
    std::vector<std::string> report()
    {
        std::vector<std::string> out;
        for (report_->go_top(); !report_->eof(); report_->skip())
            out.push_back(text::rtrim(report_->get("bestekdeel").as_string()) + " " +
                          text::rtrim(report_->get("indicatief").as_string()) + " " +
                          text::str(report_->get("regelnr").as_number(), 1) + " " +
                          text::rtrim(report_->get("decltekst").as_string()) + " " +
                          text::str(report_->get("bedrag").as_number(), 8, 2));
        return out;
    }
    std::unique_ptr<xbase::table> report_;
};

TEST_F(statement_lines, claims_are_summed_by_the_span_and_listed_within_it)
{
    const std::string paragraphs =
        "{\\rtf1\\ansi Eerste regel\\par Tweede regel\\par " + std::string(120, 'x') + "}";
    tarnok::admi_object& a = document_with({
        entry_row("27", "24021500", "001", 0),
        entry_row("27", "24021500", "001", 1, 1, 100, 1, "februari"),
        entry_row("27", "24031000", "001", 0),
        entry_row("27", "24031000", "001", 1, 1.236, 10, 2, paragraphs),
        entry_row("27", "24031000", "002", 0),
        entry_row("27", "24031000", "002", 1, 3, 5, 3, "nul"),
        entry_row("27", "240310FF", "001000010", 1, 5, 50),
        entry_row("27", "24040200", "001", 0),
        entry_row("27", "24040200", "001", 1, 1, 1000, 1, "april"),
        entry_row("29", "24020100", "001", 0),
        entry_row("29", "24020100", "001", 1, -500, 1),
        entry_row("29", "24032000", "001", 0),
        entry_row("29", "24032000", "001", 1, 40, 1),
    });
    a.startdatum = day(1, 3, 2024);
    a.enddatum = day(28, 3, 2024);
    tarnok::claim_sums sums;
    a.tmdeclbtwhoog = 99;
    a.initreportdeclaraties(false, sums, report_.get());
    EXPECT_DOUBLE_EQ(sums.totextradeclaraties, 100);
    EXPECT_DOUBLE_EQ(sums.tmextradeclaraties, 100 + 12.40 + 15);
    EXPECT_DOUBLE_EQ(a.tmdeclbtwlaag, 12.40);
    EXPECT_DOUBLE_EQ(a.tmdeclbtwnul, 15);
    EXPECT_DOUBLE_EQ(a.tmdeclbtwhoog, 0);
    const std::string line = text::left("Eerste regelTweede regel" + std::string(120, 'x'), 100);
    EXPECT_EQ(report(), (std::vector<std::string>{"27 24031000 0 " + line + "    12.36",
                                                  "27 24031000 0 nul    15.00"}));

    a.initreportkortingen(false, sums, report_.get());
    EXPECT_DOUBLE_EQ(sums.totkortingen, -500);
    EXPECT_DOUBLE_EQ(sums.tmkortingen, -460);
    EXPECT_EQ(report().size(), 3u);

    // Every claim up to the end, nothing summed.
    report_->zap();
    tarnok::claim_sums untouched;
    a.enddatum = day(31, 12, 2099);
    a.initreportdeclaraties(true, untouched, report_.get());
    EXPECT_EQ(report().size(), 4u);
    EXPECT_DOUBLE_EQ(untouched.tmextradeclaraties, 0);
}

TEST_F(claims, completed_flags_the_item_row_and_its_head)
{
    tarnok::admi_object& a = document_with({{{"bestekdeel", std::string("23")},
                                             {"indicatief", std::string("01001000")},
                                             {"regelnr", 1.0}}});
    at("23", "01001000", 1);
    const long line = doc().recno();
    a.setafgerond();
    EXPECT_EQ(doc().recno(), line);
    EXPECT_EQ(doc().get("afgerond").as_number(), 1);
    at("23", "01001000", 0);
    EXPECT_EQ(doc().get("afgerond").as_number(), 1);
    EXPECT_EQ(view_.calls, (std::vector<std::string>{"knopaanpassen mnuAfgerond", "redraw_line"}));
    doc().go(line);
    a.setafgerond();
    EXPECT_EQ(doc().get("afgerond").as_number(), 0);
    at("23", "01001000", 0);
    EXPECT_EQ(doc().get("afgerond").as_number(), 0);
}

} // namespace
} // namespace admin_test
