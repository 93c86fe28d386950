// The administration's figures in the value table of a store into the project store: the
// last fixed period, the final account and the latest registration, gathered on print
// copies that are gone afterwards.

#include "../admin/statement_fixture.h"

#include "document/calc_interface.h"
#include "document/master_data.h"
#include "visi/visikop.h"

#include <array>
#include <map>

namespace {

using admin_test::day;
using admin_test::row_t;

class visikop_admin : public admin_test::statement_run
{
protected:
    // A fixed period with its print date, days and the nine amounts as its record holds
    // them (sub-total, tail, more work, changes, high, low and zero VAT base, extra claims,
    // discounts).
    void fixed(int n, text::date printed, text::date start, text::date end,
               const std::array<double, 9>& amounts)
    {
        std::string opmerking;
        for (double x : amounts)
            opmerking += text::padl(text::alltrim(text::str(x, 20, 2)), 15);
        admi_record({{"post", text::padl(std::to_string(n), 4, U'0')},
                     {"opmerking", opmerking},
                     {"afspraken", printed.dtos() + start.dtos() + end.dtos()}});
    }

    // The single values of the value table by name, as `koppeltabel` of the window writes it.
    std::map<std::string, std::string> values(bool administration = true)
    {
        tarnok::no_calc calc;
        tarnok::neutral_master_data data;
        tarnok::visikop_document w{session_,
                                   doc(),
                                   *locals_,
                                   calc,
                                   data,
                                   data_,
                                   administration ? &admi() : nullptr,
                                   object_.get(),
                                   host_.temporary,
                                   [] {},
                                   false};
        copies_made = copies_removed = 0;
        w.make_print_copies = [this] {
            ++copies_made;
            print_copies();
        };
        w.remove_print_copies = [this] {
            ++copies_removed;
            for (const char* alias : {"zp", "admi"})
                if (session_.used(alias)) session_.close(alias);
        };
        tarnok::koppeltabel(w, root_);
        std::map<std::string, std::string> out;
        xbase::table& t = session_.get(tarnok::visikop_alias);
        for (t.go_top(); !t.eof(); t.skip(1))
            if (text::rtrim(t.get("soort").as_string()).empty())
                out[text::rtrim(t.get("naam").as_string())] = text::rtrim(t.get("waarde").as_string());
        return out;
    }

    // The document of one non-settleable item of 1.000,00 with its tail, executed at 85 %:
    // 5 % less work beyond the band, -55,00 on the final account.
    void less_work_document()
    {
        std::vector<row_t> rows = admin_test::item("010010", "N", 100, "m2", 10, 1000);
        for (const char* tail : {"939990", "949990"})
            for (auto r : admin_test::item(tail, "", 1, "", 0, 50))
                rows.push_back(r);
        document(rows);
        executed("010010", day(15, 1, 2024), 85);
        locals_->s_totaaladmi = 1000;
        locals_->s_subtotadmi = 100;
    }

    int copies_made = 0, copies_removed = 0;
};

TEST_F(visikop_admin, the_last_fixed_period_and_the_final_account_fill_the_closing_values)
{
    less_work_document();
    fixed(1, day(5, 2, 2024), day(8, 1, 2024), day(4, 2, 2024),
          {400, 40, 10, 5, 455, 0, 0, 20, -15});
    fixed(2, day(4, 3, 2024), day(5, 2, 2024), day(3, 3, 2024),
          {300, 30, 0, -1234.5, 0, 0, 0, 0, 0});
    executed("010010", day(22, 1, 2024), 0);

    const auto v = values();
    EXPECT_EQ(v.at("Termijnnummer"), "2");
    EXPECT_EQ(v.at("Termijndatum"), "04-03-2024");
    EXPECT_EQ(v.at("Van datum"), "05-02-2024");
    EXPECT_EQ(v.at("T/m datum"), "03-03-2024");
    // Period 1: 400 + 40 + 10 + 5 + 20 - 15; period 2: 300 + 30 - 1234,50.
    EXPECT_EQ(v.at("Bedrag tot termijn"), "460,00");
    EXPECT_EQ(v.at("Bedrag in termijn"), "-904,50");
    EXPECT_EQ(v.at("Bedrag t/m termijn"), "-444,50");
    EXPECT_EQ(v.at("Termijnstatus"), "Nvt");
    // The contract sum 1.100,00, the balance -55,00 and its tenth back.
    EXPECT_EQ(v.at("Bedrag afrekenstaat"), "1050,50");
    EXPECT_EQ(v.at("Laatste invoerdatum"), "22-01-2024");
    EXPECT_EQ(copies_made, 1);
    EXPECT_EQ(copies_removed, 1);
    EXPECT_FALSE(session_.used("zp"));
    EXPECT_FALSE(session_.used("admi"));
}

TEST_F(visikop_admin, without_a_fixed_period_or_administration_the_period_values_keep_their_defaults)
{
    less_work_document();
    const auto v = values();
    for (const char* name : {"Termijndatum", "Van datum", "T/m datum"})
        EXPECT_EQ(v.at(name), "01-01-2000") << name;
    EXPECT_EQ(v.at("Termijnnummer"), "0");
    for (const char* name : {"Bedrag tot termijn", "Bedrag in termijn", "Bedrag t/m termijn"})
        EXPECT_EQ(v.at(name), "0,00") << name;
    // The final account and the registration do not wait for a fixed period.
    EXPECT_EQ(v.at("Bedrag afrekenstaat"), "1050,50");
    EXPECT_EQ(v.at("Laatste invoerdatum"), "15-01-2024");

    const auto none = values(false);
    EXPECT_EQ(none.at("Bedrag afrekenstaat"), "0,00");
    EXPECT_EQ(none.at("Laatste invoerdatum"), "01-01-2000");
    EXPECT_EQ(copies_made, 0);
}

TEST_F(visikop_admin, only_item_registrations_date_the_last_entry)
{
    std::vector<row_t> rows = admin_test::item("010010", "V", 100, "m2", 10, 1000);
    document(rows);
    executed("010010", day(15, 1, 2024), 10);
    // A day remark and a period record of later dates are no registrations of items.
    admi_record({{"datum", xbase::value(day(1, 3, 2024))}, {"opmerking", std::string("regen")}});
    fixed(1, day(4, 3, 2024), day(8, 1, 2024), day(4, 2, 2024), {});
    EXPECT_EQ(values().at("Laatste invoerdatum"), "15-01-2024");
}

} // namespace
