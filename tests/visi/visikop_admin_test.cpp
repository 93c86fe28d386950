// The administration's figures in the value table of a store into the project store: the
// last fixed period, the final account and the latest registration, gathered on print
// copies that are gone afterwards.

#include "../admin/statement_fixture.h"

#include "admin/day_report.h"
#include "app/datafolder/index_rebuild.h"
#include "app/datafolder/master_layouts.h"
#include "calc/calc.h"
#include "masterdata/data.h"
#include "masterdata/new_record.h"
#include "masterdata/typed_text.h"
#include "visi/visikop.h"

#include <array>
#include <map>

namespace {

using admin_test::day;
using admin_test::typed_item;

class visikop_admin : public admin_test::statement_run
{
protected:
    // The single values of the value table by name, as `koppeltabel` of the window writes it.
    std::map<std::string, std::string> values(bool administration = true, bool korvel = false)
    {
        // The window's engine and master data over the data folder: the run recalculates
        // the document and reprices its build-up lines by them.
        tarnok::data master(session_, data_);
        tarnok::calc_settings engine_settings;
        engine_settings.data_folder = data_;
        tarnok::calc calc(session_, host_.alias, *locals_, master, engine_settings);
        tarnok::visikop_document w{session_,
                                   doc(),
                                   *locals_,
                                   calc,
                                   master,
                                   data_,
                                   administration ? &admi() : nullptr,
                                   object_.get(),
                                   host_.temporary,
                                   [] {},
                                   korvel};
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
                out[text::rtrim(t.get("naam").as_string())] =
                    text::rtrim(t.get("waarde").as_string());
        return out;
    }

    // The document of one non-settleable item of 1.000,00 with its tail, executed at 85 %:
    // 5 % less work beyond the band, -55,00 on the final account.
    void less_work_document()
    {
        document({{.number = "010010", .code = "N", .quantity = 100, .unit = "m2", .price = 10},
                  {.number = "939990", .price = 5},
                  {.number = "949990", .price = 5}});
        executed("010010", day(15, 1, 2024), 85);
    }

    // The rows of a group of the value table: name and the six values.
    std::vector<std::vector<std::string>> group(const std::string& soort)
    {
        std::vector<std::vector<std::string>> out;
        xbase::table& t = session_.get(tarnok::visikop_alias);
        for (t.go_top(); !t.eof(); t.skip(1)) {
            if (text::rtrim(t.get("soort").as_string()) != soort) continue;
            std::vector<std::string> r{text::rtrim(t.get("naam").as_string())};
            for (const char* f : {"waarde", "waarde2", "waarde3", "waarde4", "waarde5", "waarde6"})
                r.push_back(text::rtrim(t.get(f).as_string()));
            out.push_back(r);
        }
        return out;
    }
    // The work-kind table of the data folder as the schema upgrade makes a missing one,
    // its layout and tags, and each kind entered as "Stamgegevens werksoorten" enters it:
    // "Nieuw" on the last kind, then its number and description typed.
    void work_kinds(const std::vector<std::pair<std::string, std::string>>& kinds)
    {
        const std::filesystem::path file = data_ / "werksrt.dbf";
        for (const char* ext : {".dbf", ".cdx", ".fpt"})
            std::filesystem::remove(std::filesystem::path(file).replace_extension(ext));
        tarnok::create_master_table(data_, "werksrt");
        xbase::session s;
        tarnok::indexrebuild(s, "werksrt", false, {data_, root_});
        xbase::table& t = s.open(file, "werksrt");
        t.set_order("nummer");
        for (const auto& [number, name] : kinds) {
            t.go_bottom();
            const tarnok::new_record_result added = tarnok::add_new_record(t);
            ASSERT_TRUE(added.added) << added.refusal;
            for (const auto& [field, typed] : {std::pair{"nummer", number}, {"omschrijf", name}})
                ASSERT_TRUE(tarnok::store_typed_text(t, field, typed, true).stored) << typed;
        }
        t.flush();
        s.close_all();
    }

    int copies_made = 0, copies_removed = 0;
};

TEST_F(visikop_admin, the_last_fixed_period_and_the_final_account_fill_the_closing_values)
{
    less_work_document();
    // A quantity typed on 22 January and taken back to nought, before period 1 was fixed.
    executed("010010", day(22, 1, 2024), 5);
    executed("010010", day(22, 1, 2024), 0);
    fixed(1, day(5, 2, 2024), day(8, 1, 2024), day(4, 2, 2024),
          {400, 40, 10, 5, 455, 0, 0, 20, -15});
    fixed(2, day(4, 3, 2024), day(5, 2, 2024), day(3, 3, 2024),
          {300, 30, 0, -1234.5, 0, 0, 0, 0, 0});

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

TEST_F(visikop_admin,
       without_a_fixed_period_or_administration_the_period_values_keep_their_defaults)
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
    document({{.number = "010010", .code = "V", .quantity = 100, .unit = "m2", .price = 10}});
    executed("010010", day(15, 1, 2024), 10);
    // A day remark (reported with the weather typed) and a period record of later dates
    // are no registrations of items.
    tarnok::dagrapport remark;
    remark.weer = "regen";
    report_day(day(1, 3, 2024), remark);
    ASSERT_TRUE(tarnok::seek_day_record(admi(), day(1, 3, 2024)));
    ASSERT_EQ(text::alltrim(admi().get("weer").as_string()), "regen");
    session_.select(host_.alias);
    fixed(1, day(4, 3, 2024), day(8, 1, 2024), day(4, 2, 2024), {});
    EXPECT_EQ(values().at("Laatste invoerdatum"), "15-01-2024");
}

TEST_F(visikop_admin, korvel_sums_the_current_week_by_work_kind_as_registered_and_as_expected)
{
    // Start of work 8 January 2024, the window's day 15 March: week 10, 11–17 March.
    work_kinds({{"1", "grondwerk"}, {"2", "bestrating"}, {"3", "groen"}});
    const auto of_kind = [](const char* number, double q, const char* unit, double price,
                            double kind) {
        return typed_item{.number = number,
                          .code = "V",
                          .quantity = q,
                          .unit = unit,
                          .price = price,
                          .werksoort = kind};
    };
    document({of_kind("010010", 100, "m2", 10, 1), of_kind("010020", 50, "m2", 4, 1),
              of_kind("020010", 10, "m3", 5, 2),
              // A work kind the table does not know gives no row.
              of_kind("030010", 1, "st", 7, 9)});
    expected("010010", 90);
    expected("020010", 12);
    executed("010010", day(15, 1, 2024), 30);
    executed("010010", day(12, 3, 2024), 20);
    executed("010020", day(13, 3, 2024), 10);
    executed("020010", day(14, 3, 2024), 14);
    // The window's day reported.
    report_day(day(15, 3, 2024));
    executed("010010", day(19, 3, 2024), 40); // after the week: not counted

    values(true, true);
    const auto week = group("Administratietotalen per werksoort");
    const std::vector<std::vector<std::string>> want = {
        // grondwerk m2: 100 + 50 of 1.200,00; 50 + 10 registered up to the week's end.
        // At the expected quantities: 90 x 10,00 + 50 x 4,00.
        {"grondwerk", "m2", "150,00", "1200,00", "60,00", "540,00", "1100,00"},
        // 14 of 10 m3: the head line's 50,00 and the overrun's 20,00 folded into it; as
        // expected 12: 60,00.
        {"bestrating", "m3", "10,00", "50,00", "14,00", "70,00", "60,00"},
    };
    EXPECT_EQ(week, want);
    // The week's expected figure also goes to the document's own rows of the work kind.
    const auto totals = group("Totalen per werksoort");
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals[0][0], "grondwerk");
    EXPECT_EQ(totals[0][6], "1100,00");
    EXPECT_EQ(totals[1][0], "bestrating");
    EXPECT_EQ(totals[1][6], "60,00");
}

} // namespace
