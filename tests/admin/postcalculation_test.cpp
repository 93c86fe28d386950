// The post-calculation: the estimate's tariffs against the administered days of a period
// and the hours and costs registered for the project, in the work table `ukraw`.

#include "../app/program/document_rows.h"
#include "../calc/dropped_tariff.h"
#include "../grid/exchange_document.h"
#include "admin_fixture.h"
#include "tests/masterdata/calcset_entry.h"
#include "tests/masterdata/element_entry.h"
#include "tests/registered_hours.h"
#include "tests/shipped_tables.h"

#include "app/datafolder/tabellenopenen.h"
#include "app/datafolder/temp_tables.h"
#include "calc/calc.h"
#include "document/row_editor_text.h"
#include "masterdata/data.h"
#include "platform/files/folders.h"
#include "platform/rtf/rich_edit.h"
#include "platform/xbase/dbf_format.h"

#include <cstdlib>

namespace admin_test {
namespace {

struct work_line
{
    double calcset;
    std::string nummer, omschrijf, eenheid;
    double hoeveelhd, bedrag, totaal;
    int type;
    long id;
    double vc_aantal, vc_bedrag, nc_aantal, nc_ehpr, nc_bedrag;
    bool operator==(const work_line&) const = default;
};

std::ostream& operator<<(std::ostream& o, const work_line& l)
{
    return o << l.calcset << " " << l.nummer << " '" << l.omschrijf << "' " << l.eenheid << " q"
             << l.hoeveelhd << " p" << l.bedrag << " t" << l.totaal << " type" << l.type << " id"
             << l.id << " vc" << l.vc_aantal << "/" << l.vc_bedrag << " nc" << l.nc_aantal << "@"
             << l.nc_ehpr << "/" << l.nc_bedrag;
}

class priced_view : public recording_view
{
public:
    tarnok::calc_interface* calc() override { return engine; }
    std::string username() const override { return user; }
    tarnok::calc_interface* engine = nullptr;
    std::string user = "j.jansen";
};

class postcalculation : public admin_folder
{
protected:
    void SetUp() override
    {
        admin_folder::SetUp();
        ::setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
    }
    void TearDown() override
    {
        object_.reset();
        engine_.reset();
        master_.reset();
        admin_folder::TearDown();
        ::unsetenv("XDG_CACHE_HOME");
    }

    // The project's hours: the day rows of the day registration, then the lines of the
    // week registration; the ids follow that order.
    void hours()
    {
        tarnok::register_hours(data_, {day_row("PRJ1", "T4", day(16, 1, 2024), 3, "Uitzetwerk"),
                                       day_row("PRJ1", "T7", day(9, 1, 2024), 5, "")});
        tarnok::register_week_hours(data_,
                                    {{"PRJ1", "2024 2", "T1", "Graafmachine", "u", 50, 8, 60, 30},
                                     {"PRJ1", "2024 3", "T9", "Kraan", "dag", 300, 2},
                                     {"PRJ1", "2023 40", "T5", "Boren", "m", 10, 6},
                                     {"PRJ1", "2023 41", "T5", "Boren", "m", 10, 1},
                                     {"ANDER", "2024 2", "T1", "Graafmachine", "u", 50, 99}},
                                    text::datetime(day(22, 1, 2024), 3600));
    }
    static tarnok::typed_hours day_row(const char* project, const char* tariff, text::date d,
                                       double quantity, const char* remark)
    {
        tarnok::typed_hours h;
        h.project = project;
        h.tariff = tariff;
        h.day = d;
        h.quantity = quantity;
        h.remark = remark;
        return h;
    }

    // The sample's master tables with the tariffs of set 1 `elements` entered through the
    // element window and the set switched active, as the estimate prices in set 1; the
    // day registration's rows are of set 0 and find `day_elements` there.
    void master_tariffs(const std::vector<element_entry::element>& elements,
                        const std::vector<element_entry::element>& day_elements = {})
    {
        copy_shipped_tables(
            data_, {"_element", "_koppeling", "calcsets", "levprijs", "prijsidx", "ptari"});
        if (!elements.empty()) element_entry::enter_elements(data_, 1, "00", elements);
        if (!day_elements.empty()) element_entry::enter_elements(data_, 0, "00", day_elements);
        calcset_entry::activate_set(data_, 1);
    }
    static element_entry::element truck()
    {
        return {
            "T7",
            {{"opmerking", "Vrachtwagen"}, {"eenheid_c", "uur"}, {"bedrag", "70"}, {"type", "2"}}};
    }

    // The document of the cases: three kinds of base, merged and separate lines. The
    // estimate's tariffs are entered in set 1 and dropped on the typed items; one line of
    // T1 gets its own text, and a work package is dropped from the element list. `then`
    // types further through the engine.
    tarnok::admi_object& document(const std::function<void(tarnok::calc&)>& then = {})
    {
        if (!fs::exists(data_ / "_element.dbf")) master_tariffs({});
        element_entry::enter_elements(
            data_, 1, "00",
            {{"T1", {{"opmerking", "Graafmachine"}, {"eenheid_c", "u"}, {"bedrag", "50"}}},
             {"T2", {{"opmerking", "Arbeider"}, {"eenheid_c", "u"}, {"bedrag", "25"}}},
             {"T3", {{"opmerking", "Afvoer"}, {"eenheid_c", "ton"}, {"bedrag", "50"}}},
             {"T6", {{"opmerking", "Stort"}, {"eenheid_c", "ton"}, {"bedrag", "50"}}}});
        element_entry::enter_elements(data_, 0, "01", {{"T8", {{"opmerking", "Werkpakket"}}}});
        typing_ = [this, then](tarnok::locals& l) {
            session_.open(data_ / "_element.dbf", "tari").set_order("tari_n");
            session_.open(data_ / "_koppeling.dbf", "pm").set_order("pmn");
            session_.open(data_ / "calcsets.dbf", "calcsets").set_order("nummer");
            session_.select(host_.alias);
            {
                tarnok::typed_item_figures figures(session_, host_.alias, l, data_);
                tarnok::calc& engine = figures.engine();
                const auto drop = [&](const char* tariff, const char* item, double quantity) {
                    tarnok::calc::tariff_insertion d = tariff_drop(tariff, item, quantity);
                    d.calcset = 1;
                    EXPECT_NE(drop_tariff(engine, session_, host_.alias, d), 0)
                        << tariff << " on " << item;
                };
                figures.type_new_item("020010", "m2", 100, 0);
                drop("T1", "020010", 20);
                drop("T1", "020010", 10);
                drop("T1", "020010", 5);
                retype_current(doc(), "Graafmachine groot");
                engine.addfromelement(0, "01", "T8", "020010", 1, {});
                figures.type_new_item("020020", "EUR", 0, 0);
                drop("T2", "020020", 40);
                // A tail item typed is in money.
                figures.type_new_item("900010", "ton", 0, 0);
                drop("T3", "900010", 12);
                drop("T6", "950010", 8);
                // "Inschrijfprijzen aanpassen" answered Yes for the typed items.
                engine.inschrijfprijzenrefresh("02", "90", true, {}, false);
                if (then) then(engine);
            }
            for (const char* alias : {"tari", "pm", "calcsets"})
                session_.close(alias);
            session_.select(host_.alias);
        };
        // A 95 item counted in "st", which only a client's RAW bestek brings: the reader keeps
        // its unit and quantity, where a typed 9 item is in money.
        QTemporaryDir read;
        const fs::path bst = read_raw_text_document(
            read,
            client_bestek_2005_file({client_item_line("95001000", "00", "0", "Storten van grond",
                                                      "71101000", "", "", "0"),
                                     client_item_line("95001000", "01", "0", "Storten van grond",
                                                      "71101000", "st", "400", "1")}));
        received_ = fs::path(bst).replace_extension(".dbf");
        fs::rename(bst, received_);
        administered();
        // The engine as the document window composes it, on the master tables the program
        // opens at its start.
        tarnok::tabellen_context tables;
        tables.data_folder = data_;
        tables.temp_folder = files::temp_folder();
        tarnok::tabellenopenen(session_, tables);
        session_.select(host_.alias);
        master_ = std::make_unique<tarnok::data>(session_, data_);
        tarnok::calc_settings c;
        c.data_folder = data_;
        engine_ = std::make_unique<tarnok::calc>(session_, host_.alias, *locals_, *master_, c);
        view_.engine = engine_.get();
        properties_ok([](tarnok::admin_info& i) { i.project = "PRJ1"; });
        locals_->valuta_short = "eur";
        // 030030 was administered before it left the estimate.
        for (const auto& [post, quantity, when] : {std::tuple{"020010", 25.0, day(10, 1, 2024)},
                                                   {"020010", 70.0, day(5, 1, 2024)},
                                                   {"020020", 500.0, day(12, 1, 2024)},
                                                   {"900010", 300.0, day(21, 1, 2024)},
                                                   {"950010", 2.0, day(8, 1, 2024)},
                                                   {"030030", 9.0, day(9, 1, 2024)}})
            booked(post, when, quantity);
        object_ =
            std::make_unique<tarnok::admi_object>(session_, host_, *locals_, view_, settings_);
        return *object_;
    }

    // The current row's text typed over in the window's editor.
    static void retype_current(xbase::table& t, const std::string& typed)
    {
        rtf::rich_edit edit;
        tarnok::document::load_row_text(edit, t.get("tekstrtf").as_string(), "Arial", 10);
        edit.select(0, edit.length());
        edit.replace_selection(typed);
        tarnok::document::store_row_text(t, t.recno(), edit.rtf());
    }

    std::vector<work_line> work()
    {
        xbase::table& t = session_.get("ukraw");
        EXPECT_EQ(t.order(), "nummer");
        std::vector<work_line> out;
        for (t.go_top(); !t.eof(); t.skip()) {
            auto n = [&](const char* f) { return t.get(f).as_number(); };
            auto s = [&](const char* f) { return text::rtrim(t.get(f).as_string()); };
            out.push_back({n("calcset"), s("nummer"), s("omschrijf"), s("eenheid"), n("hoeveelhd"),
                           n("bedrag"), n("totaal"), int(n("type")), long(n("id")), n("vc_aantal"),
                           n("vc_bedrag"), n("nc_aantal"), n("nc_ehpr"), n("nc_bedrag")});
            EXPECT_EQ(n("nc_aantal2"), n("nc_aantal"));
        }
        return out;
    }

    priced_view view_;
    std::unique_ptr<tarnok::data> master_;
    std::unique_ptr<tarnok::calc> engine_;
};

TEST_F(postcalculation, the_estimate_meets_the_administered_days_and_the_registered_hours)
{
    master_tariffs({}, {truck()});
    hours();
    tarnok::admi_object& a = document();
    // Where the caller stands comes back; a view filter that hides the build-up lines
    // hides them from the screen only.
    xbase::table& d = doc();
    d.set_order("");
    d.go(2);
    d.set_filter([&d] { return !text::rtrim(d.get("indicatief").as_string()).ends_with("CC"); });
    a.berekeningnacalculatiexcalc(day(8, 1, 2024), day(21, 1, 2024));
    EXPECT_EQ(session_.selected_alias(), host_.alias);
    EXPECT_EQ(d.recno(), 2);
    EXPECT_EQ(d.order(), "");
    EXPECT_TRUE(d.has_filter());

    const std::vector<work_line> expected = {
        // The day rows are of set 0. A day row's remark is a plain description; no engine
        // price.
        {0, "T4", "Uitzetwerk", "", 0, 0, 0, 0, 1, 0, 0, 3, 0, 0},
        // Registered only outside the period: once, set 0, nothing counted.
        {0, "T5", "Boren", "m", 0, 10, 0, 0, 0, 0, 0, 0, 0, 0},
        // Without a remark the master tariff describes it.
        {0, "T7", "Vrachtwagen", "uur", 0, 70, 0, 2, 2, 0, 0, 5, 0, 350},
        // Two lines of one tariff, text and price merge; a quarter of the item administered;
        // registered 8 at the actual price of the price record.
        {1, "T1", "Graafmachine", "u", 30, 50, 1500, 7, 3, 7.5, 375, 8, 60, 480},
        {1, "T1", "Graafmachine groot", "u", 5, 50, 250, 7, 0, 1.25, 62.5, 0, 0, 0},
        // The lump sum's base is its amount: half of it gives half of each line.
        {1, "T2", "Arbeider", "u", 40, 25, 1000, 7, 0, 20, 500, 0, 0, 0},
        // A tail item counts by its amount, one of 95 by its quantity.
        {1, "T3", "Afvoer", "ton", 12, 50, 600, 7, 0, 6, 300, 0, 0, 0},
        {1, "T6", "Stort", "ton", 8, 50, 400, 7, 0, 4, 200, 0, 0, 0},
        // A tariff the estimate lacks, with registered figures only.
        {1, "T9", "Kraan", "dag", 0, 300, 0, 0, 4, 0, 0, 2, 0, 600},
    };
    EXPECT_EQ(work(), expected);
    EXPECT_TRUE(fs::exists(files::temp_folder() / "ukrawjjansen.dbf"));

    // A second run rewrites the table: nothing counts twice.
    a.berekeningnacalculatiexcalc(day(8, 1, 2024), day(21, 1, 2024));
    EXPECT_EQ(work(), expected);
}

TEST_F(postcalculation, the_engines_price_keys_the_rows_and_a_price_record_must_match_it)
{
    // T1 typed at 55 on the estimate's tariff list, its lines left at the 50 they were
    // dropped at.
    master_tariffs({}, {truck()});
    hours();
    tarnok::admi_object& a = document([this](tarnok::calc& engine) {
        xbase::table& t = doc();
        t.set_order("");
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == "80" &&
                text::rtrim(t.get("indicatief").as_string()) == "T1")
                break;
        ASSERT_FALSE(t.eof()) << "T1 is on the tariff list";
        tarnok::document::store_list_price(t, engine, 1, 55, 0, false, false);
    });
    a.berekeningnacalculatiexcalc(day(8, 1, 2024), day(21, 1, 2024));
    std::vector<work_line> t1;
    for (const auto& l : work())
        if (l.nummer == "T1") t1.push_back(l);
    // The registered week row is priced by the engine too and finds its row; the price
    // record names 50 and so sets no actual price.
    ASSERT_EQ(t1.size(), 2u);
    EXPECT_EQ(t1[0], (work_line{1, "T1", "Graafmachine", "u", 30, 55, 1650, 7, 3, 7.5, 412.5, 8, 0,
                                440}));
    EXPECT_EQ(t1[1].omschrijf, "Graafmachine groot");
    EXPECT_EQ(t1[1].bedrag, 55);
}

TEST_F(postcalculation, the_work_table_of_any_user_name_lies_in_the_temp_folder)
{
    view_.user = "a/../b";
    document().berekeningnacalculatiexcalc(day(8, 1, 2024), day(21, 1, 2024));
    EXPECT_EQ(session_.get("ukraw").path(), files::temp_folder() / "ukrawab.dbf");
    EXPECT_EQ(tarnok::ukraw_file("/t", "j.jansen-x_1"), fs::path("/t/ukrawjjansen-x_1.dbf"));
}

TEST_F(postcalculation, without_registration_or_days_the_estimate_is_listed_at_zero)
{
    tarnok::admi_object& a = document();
    locals_->ukrs_project.clear();
    a.berekeningnacalculatiexcalc(day(1, 6, 2024), day(30, 6, 2024));
    const std::vector<work_line> lines = work();
    ASSERT_EQ(lines.size(), 5u);
    for (const auto& l : lines) {
        EXPECT_EQ(l.vc_aantal, 0) << l;
        EXPECT_EQ(l.nc_aantal, 0) << l;
        EXPECT_EQ(l.type, 7) << l;
    }
}

} // namespace
} // namespace admin_test
