#pragma once
// A print of a money statement without a window: the sample document priced in its
// calculation and administered through its properties, its print copies `zp` and `admi` as
// the window makes them, and a print of its own administration (`made`) for each test, its
// quantities booked and its periods fixed through the program's own writers.

#include "administered_sample.h"
#include "dialog_doubles.h"
#include "priced_sample.h"

#include "../../temp_table_paths.h"

#include "admin/statement.h"
#include "app/datafolder/temp_tables.h"
#include "platform/xbase/session.h"
#include "print/dialog/statement_print.h"
#include "print/engine/print_rows.h"
#include "print/engine/settings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnok {

// The sample's own administration, recording the report calls a test checks; what each
// call works out and writes is the administration's own.
struct recording_admi : admi_object
{
    using admi_object::admi_object;
    std::vector<std::string> calls;

    void initreporttermijn(bool budgets) override
    {
        calls.push_back("initreporttermijn " + std::to_string(ntermijn) + " " + startdatum.dtos() +
                        "-" + enddatum.dtos());
        admi_object::initreporttermijn(budgets);
    }
    void initreportdeclaraties(bool all) override
    {
        calls.push_back(std::string("initreportdeclaraties ") + (all ? "1 " : "0 ") +
                        startdatum.dtos() + "-" + enddatum.dtos());
        admi_object::initreportdeclaraties(all);
    }
    double initreportrisicoregeling(bool raam, bool all, int group) override
    {
        calls.push_back(std::string("initreportrisicoregeling ") + (raam ? "1" : "0") +
                        (all ? "1" : "0") + std::to_string(group));
        return admi_object::initreportrisicoregeling(raam, all, group);
    }
};

// The same, recording also each pricing pass with its period word and flags.
struct pricing_recording_admi : recording_admi
{
    using recording_admi::recording_admi;

    void initreporttermijn2(const std::string& period, statement_totals& t, bool split,
                            bool check) override
    {
        calls.push_back("initreporttermijn2 " + period + (split ? " split" : "") +
                        (check ? " check" : ""));
        recording_admi::initreporttermijn2(period, t, split, check);
    }
};

struct statement_fixture : ::testing::Test
{
    QTemporaryDir dir;
    // The sample document priced in its calculation, administered from Wednesday 3
    // October 2012 in periods of four weeks, the client signing, with the print copies the
    // window makes before a print.
    priced_administration priced;
    std::unique_ptr<made_administration>& made = priced.made;
    xbase::session& s = made->session();
    memory_store store;
    settings o;
    std::vector<std::string> boxes, statuses;
    std::string clipboard;
    statement_document doc;
    statement_env env;
    std::optional<scoped_temp_table_paths> temp_paths;

    statement_fixture() : statement_fixture(sample_prices()) {}
    // The same with `typed_items` typed as new items and `prices` typed in the calculation,
    // on the document `made_from` gives when it names one.
    explicit statement_fixture(const std::vector<unit_price>& prices,
                               const std::vector<typed_new_item>& typed_items = {},
                               const document_source& made_from = {})
        : priced(administer(dir.path().toStdString(), prices, typed_items, made_from))
    {
    }

    std::filesystem::path folder() const { return dir.path().toStdString(); }

    // The sample's items typed into a new document under heading 01, with their units and
    // quantities.
    static std::vector<typed_new_item> sample_items()
    {
        return {{"01"}, {"010010", "m3", 1250}, {"010020", "m3", 300}, {"010030", "m2", 80}};
    }

    // The unit prices of the sample's items: 1250 m3, 300 m3 and 80 m2.
    static std::vector<unit_price> sample_prices()
    {
        return {{"010010", 10.00}, {"010020", 2.50}, {"010030", 12.75}};
    }

    static priced_administration administer(const std::filesystem::path& folder,
                                            const std::vector<unit_price>& prices,
                                            const std::vector<typed_new_item>& typed_items,
                                            const document_source& made_from = {})
    {
        priced_administration out = priced_sample(
            folder, prices,
            [](admin_info& i) {
                i.aanvang = text::date::from_ymd(2012, 10, 3);
                i.weken = 4;
                i.client_signs = true;
            },
            false, typed_items, made_from);
        make_print_copies(*out.made, folder);
        return out;
    }

    void SetUp() override
    {
        ASSERT_FALSE(HasFailure()) << "the sample was not administered";
        // The print line table of a real statement run lies in this test's own folder.
        temp_paths.emplace(folder().string());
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

    // The administration closed ("afgesloten": the document read-only) or opened again,
    // and the copies made anew.
    void close_administration(bool closed)
    {
        ASSERT_TRUE(made->properties(closed ? 3 : 2)) << "the properties refused their OK";
        copy_again();
    }

    // A print of the sample's own administration, as the window hands it the document:
    // what the statements read of its settings.
    statement_print opened()
    {
        doc = statement_document_of(made->settings(), doc.alias);
        return statement_print(s, made->administration(), store, o, doc, env);
    }

    // The progress statement previewed with `lines` chosen under "Regels tonen"; its rows.
    print_rows previewed_with_lines(int lines, report_context& run)
    {
        statement_print p = opened();
        EXPECT_TRUE(p.open("termijnstaat"));
        p.page.lntonen = lines;
        print_rows rows;
        EXPECT_TRUE(p.prepare("termijnstaat", print_view::preview, run, rows));
        return rows;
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

} // namespace tarnok
