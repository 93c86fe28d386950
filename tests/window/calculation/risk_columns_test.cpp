// The risk settlement's columns, the claim date and the customer columns in a real window:
// product and amount in the item record's `afspraken` or on calculation lines, a claim's
// date re-keying all its rows, and the ERP link's activity, description and discipline.

#include "../cost_centre_drop.h"
#include "../definitive_administration.h"
#include "../properties_choice.h"
#include "../tree_entry_drop.h"
#include "calculation_window.h"

#include "admin/forms/frmInfoAdmi.h"
#include "document/typed_cells.h"
#include "tests/imports/erp/article_server.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace calculation_test;
using ftype = xbase::field_type;

class risk_columns : public calculation_window
{
protected:
    void SetUp() override
    {
        calculation_window::SetUp();
        // The sample's working table of price-index codes, as the program's start opens it.
        xbase::open_options ro;
        ro.read_only = true;
        app_->session().open(fs::path(SAMPLE_DATA_DIR) / "stanpl50.dbf", "stanpl", ro);
    }
    // The risk settlement switched on in the administration's properties, with the
    // framework arrangement ("Raambestek") or without, and OK pressed; the dialog's store
    // adds the framework's fields the document's template lacks.
    void risk_settlement(tarnok::frmbestek& w, bool framework)
    {
        int answered = 0;
        answer_properties_ = [framework, &answered](QDialog& d) {
            auto& f = dynamic_cast<tarnok::frmInfoAdmi&>(d);
            f.cboRisico->setCurrentIndex(f.cboRisico->findText("Ja"));
            f.cboRisicoRaam->setCurrentIndex(f.cboRisicoRaam->findText(framework ? "Ja" : "Nee"));
            f.cmdOK->click();
            ++answered;
        };
        w.eigenschappen();
        answer_properties_ = {};
        ASSERT_EQ(answered, 1);
        EXPECT_TRUE(w.window_locals().admi_isrisico);
        EXPECT_EQ(table(w).has_field("rrproduct"), framework);
    }
    // Items 010010 (with T100 and the package W100 dragged onto it), 010020 and the
    // settlement item 919990 from the new-item command, their quantities typed.
    void items(tarnok::frmbestek& w)
    {
        into_estimate(w, "postnr;posttekst;posthoeveelheid;");
        const long item = new_item(w, "010010", "10");
        drop_tariff(w, item, "T100");
        stand_on(w, item);
        window_test::drop_tree_entry(w, app_->global.get(), "W100", "01", y_of(w, item));
        new_item(w, "010020", "5");
        new_item(w, "919990", "1");
    }
    tarnok::frmbestek& open_risk(bool framework)
    {
        tarnok::frmbestek& w = open();
        items(w);
        w.resize(1400, 600);
        w.formresize();
        QApplication::processEvents();
        into_administration(w);
        risk_settlement(w, framework);
        // "Beeld" › "Risicoregeling raambestek" or "Risicoregeling".
        w.mychangeview(framework ? "risicoregeling raambestek" : "risicoregeling");
        return w;
    }
    xbase::table& admi(tarnok::frmbestek& w) { return app_->session().get(w.name() + "admi"); }
    // The `afspraken` of the item's dateless record; nullopt without one.
    std::optional<std::string> agreement(tarnok::frmbestek& w, const std::string& item)
    {
        xbase::table& a = admi(w);
        const xbase::position_guard keep(a);
        for (a.go_top(); !a.eof(); a.skip()) {
            const xbase::value d = a.get("datum");
            const bool dated = d.kind() == xbase::value_kind::date && !d.as_date().empty();
            if (!dated && text::rtrim(a.get("post").as_string()) == item)
                return a.get("afspraken").as_string();
        }
        return std::nullopt;
    }
    void choose(QComboBox& list, const std::string& label)
    {
        const int at = list.findText(QString::fromStdString(label), Qt::MatchStartsWith);
        ASSERT_GE(at, 0) << label;
        list.setCurrentIndex(at);
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&list, &e);
    }
};

// Per item: the amount typed on an item without record adds it; the product chosen goes
// into characters 1 to 4, the amount into 5 to 19.
TEST_F(risk_columns, per_item_product_and_amount_live_in_the_item_record)
{
    tarnok::frmbestek& w = open_risk(false);
    const long item = row_of(w, "01001000", 1);
    ASSERT_FALSE(agreement(w, "010010"));
    stand_on(w, item);
    ASSERT_TRUE(may_edit(w, "rrproductbedrag"));
    // The journal records nothing in the administration module.
    const int steps = w.journal()->undonummer;
    enter(w, "rrproductbedrag", "1234,5");
    ASSERT_TRUE(agreement(w, "010010")) << "the record is added";
    EXPECT_EQ(*agreement(w, "010010"), "    " + std::string(8, ' ') + "1234.50");
    stand_on(w, item);
    EXPECT_EQ(shown(w, "rrproduct"), "") << "no product yet";
    QComboBox* list = list_over(w, "rrproduct", item);
    ASSERT_NE(list, nullptr);
    choose(*list, "asfalt");
    EXPECT_EQ(*agreement(w, "010010"), "10  " + std::string(8, ' ') + "1234.50");
    EXPECT_EQ(w.journal()->undonummer, steps) << "no undo step";
    stand_on(w, item);
    EXPECT_EQ(shown(w, "rrproduct"), "asfalt");
    EXPECT_EQ(shown(w, "rrproductbedrag"), "1234,50");
    // A code the scheme does not hold (chosen under another scheme, stored by the cell's
    // store on the item's row) stays stored but is not drawn.
    stand_on(w, item);
    tarnok::document::store_row_risk_product(table(w), &admi(w), "99");
    ASSERT_EQ(*agreement(w, "010010"), "99  " + std::string(8, ' ') + "1234.50");
    stand_on(w, item);
    EXPECT_EQ(shown(w, "rrproduct"), "");
    const struct
    {
        const char* reason;
        const char* key;
        double line;
        bool editable;
    } cases[] = {{"an item's text row", "01001000", 1, true},
                 {"the head row", "01001000", 0, false},
                 {"a tail total", "91999000", 1, false},
                 {"a calculation line without the framework arrangement", "010010CC", 1, false}};
    for (const auto& c : cases) {
        stand_on(w, row_of(w, c.key, c.line, c.key == std::string("010010CC") ? "T100" : "*"));
        EXPECT_EQ(may_edit(w, "rrproduct"), c.editable) << c.reason;
        EXPECT_EQ(may_edit(w, "rrproductbedrag"), c.editable) << c.reason;
    }
}

TEST_F(risk_columns, with_the_framework_arrangement_the_lines_hold_product_amount_and_date)
{
    tarnok::frmbestek& w = open_risk(true);
    const long line = row_of(w, "010010CC", 1, "T100");
    const long package = row_of(w, "010010CC", 1, "");
    const long item = row_of(w, "01001000", 1);
    stand_on(w, line);
    EXPECT_EQ(shown(w, "rrproduct"), "") << "no product yet";
    QComboBox* list = list_over(w, "rrproduct", line);
    ASSERT_NE(list, nullptr);
    choose(*list, "betonstaal");
    EXPECT_EQ(text_of(w, line, "rrproduct"), "03");
    stand_on(w, line);
    EXPECT_EQ(shown(w, "rrproduct"), "betonstaal");
    EXPECT_TRUE(may_edit(w, "rrproductbedrag"));
    EXPECT_FALSE(may_edit(w, "rrdatum")) << "no date on a calculation line";
    enter(w, "rrproductbedrag", "99,95");
    EXPECT_EQ(number_of(w, line, "rrbedrag"), 99.95);
    EXPECT_FALSE(agreement(w, "010010")) << "the item record is not touched";
    stand_on(w, line);
    EXPECT_EQ(shown(w, "rrproductbedrag"), "99,95");
    stand_on(w, package);
    EXPECT_FALSE(may_edit(w, "rrproduct")) << "a work-package line";
    EXPECT_FALSE(may_edit(w, "rrproductbedrag")) << "a work-package line";
    stand_on(w, item);
    EXPECT_FALSE(may_edit(w, "rrproduct")) << "an item row with the framework arrangement";
    ASSERT_TRUE(may_edit(w, "rrdatum"));
    enter(w, "rrdatum", "01-05-2012");
    EXPECT_EQ(text_of(w, item, "rrdatum"), "01-05-2012");
    stand_on(w, item);
    EXPECT_EQ(shown(w, "rrdatum"), "01-05-2012");
}

class claim_dates : public calculation_window
{
protected:
    // The two parts whose rows are keyed by date, with their date column.
    struct dated_part
    {
        const char* part;
        const char* column;
    };
    static constexpr dated_part parts[] = {{"27", "decldatum"}, {"29", "kortdatum"}};

    // The window on the claims of a layered build-up: in both the extra claims and the discounts an entry of 15
    // March 2012 and two entries of 16 March 2012, added by the menu's commands on those
    // days; the extra claim of 15 March split to cost centre 100 by the cost-centre drop.
    // A discount takes no cost split: the drop refuses it.
    tarnok::frmbestek& open_claims()
    {
        tarnok::frmbestek& w = open();
        // The sequence field, which this document's template lacks: the conversion to a
        // layered build-up, as the calculation properties' "more layers" makes it, adds it
        // with the other layer fields.
        w.calc_engine().converteernaarlagen(false);
        for (const auto& [day, entries] : {std::pair{20120315, 1}, std::pair{20120316, 2}}) {
            w.set_today(day);
            for (int i = 0; i < entries; ++i)
                for (const char* command : {"gcStatehandler.execute2('admi.addextradeclaratie')",
                                            "gcStatehandler.execute2('admi.addkorting')"})
                    run(command);
        }
        stand_on(w, claim_rec(w, "27", "12031500", "001", 1));
        if (window_test::drop_cost_centre(w, "100 Uitvoering") < 0 ||
            claim_rec(w, "27", "120315FF", "001", 1) < 0)
            throw std::logic_error("the drop made no split row of claim 001");
        return w;
    }
    // The claim's cost-split row, -1 in a discount.
    long split_of(tarnok::frmbestek& w, const std::string& part)
    {
        return part == "27" ? claim_rec(w, part, "120315FF", "001", 1) : -1;
    }
    long claim_rec(tarnok::frmbestek& w, const std::string& part, const std::string& key,
                   const std::string& sequence, double line)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == part &&
                text::rtrim(t.get("indicatief").as_string()) == key &&
                text::left(t.get("wpakket").as_string(), 3) == sequence &&
                t.get("regelnr").as_number() == line)
                return t.recno();
        return -1;
    }
    // The key and sequence of every row of the part, in file order.
    std::vector<std::string> keys_of(tarnok::frmbestek& w, const std::string& part)
    {
        std::vector<std::string> out;
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == part)
                out.push_back(text::rtrim(t.get("indicatief").as_string()) + "/" +
                              text::left(t.get("wpakket").as_string(), 3));
        return out;
    }
};

// The entry's text, head and cost-split rows move together to the date typed, behind the
// entries that day already has; typing the date it has moves it behind them again. The
// other part's rows of the same date keep their keys.
TEST_F(claim_dates, a_new_date_rekeys_every_row_of_the_claim_with_the_next_sequence)
{
    tarnok::frmbestek& w = open_claims();
    for (const auto& [part, id] : parts) {
        const std::string other = part == std::string("27") ? "29" : "27";
        const std::vector<std::string> other_keys = keys_of(w, other);
        const long text_row = claim_rec(w, part, "12031500", "001", 1);
        const long head_row = claim_rec(w, part, "12031500", "001", 0);
        const long split_row = split_of(w, part);
        std::vector<long> rows{text_row, head_row};
        if (split_row > 0) rows.push_back(split_row);
        stand_on(w, text_row);
        EXPECT_EQ(shown(w, id), "15-03-2012") << part;
        const struct
        {
            const char* typed;
            const char* key;
            const char* sequence;
        } cases[] = {{"16-03-2012", "120316", "003"}, {"16-03-12", "120316", "004"}};
        for (const auto& c : cases) {
            stand_on(w, text_row);
            ASSERT_TRUE(may_edit(w, id)) << part << " " << c.typed;
            enter(w, id, c.typed);
            for (long rec : rows) {
                // The split row keeps its cost centre behind the sequence.
                const std::string package =
                    std::string(c.sequence) + (rec == split_row ? "100" : "");
                EXPECT_EQ(text_of(w, rec, "indicatief").substr(0, 6), c.key) << part;
                EXPECT_EQ(text_of(w, rec, "wpakket"), package) << part << " " << c.typed;
                EXPECT_EQ(number_of(w, rec, "volgnr"), std::atof(c.sequence)) << part;
            }
            if (split_row > 0) {
                EXPECT_EQ(text_of(w, split_row, "indicatief"), std::string(c.key) + "FF") << part;
            }
            EXPECT_EQ(last_step(w), "Intypen") << part << " " << c.typed;
        }
        EXPECT_GT(claim_rec(w, part, "12031600", "001", 1), 0)
            << part << ": the day's own entries keep theirs";
        EXPECT_GT(claim_rec(w, part, "12031600", "002", 1), 0) << part;
        EXPECT_EQ(keys_of(w, other), other_keys) << "part " << other << " is left alone";
        stand_on(w, text_row);
        EXPECT_EQ(shown(w, id), "16-03-2012") << part;
    }
}

TEST_F(claim_dates, undoing_a_new_date_gives_the_claim_its_key_back)
{
    tarnok::frmbestek& w = open_claims();
    for (const auto& [part, id] : parts) {
        const long text_row = claim_rec(w, part, "12031500", "001", 1);
        const long split_row = split_of(w, part);
        stand_on(w, text_row);
        enter(w, id, "16-03-2012");
        if (split_row > 0) {
            ASSERT_EQ(text_of(w, split_row, "indicatief"), "120316FF") << part;
        }
        run("gcStatehandler.execute2('undo.maakongedaan')");
        EXPECT_GT(claim_rec(w, part, "12031500", "001", 1), 0) << part;
        if (split_row > 0) {
            EXPECT_GT(claim_rec(w, part, "120315FF", "001", 1), 0) << part;
        }
        EXPECT_EQ(claim_rec(w, part, "12031600", "003", 1), -1) << part;
    }
}

TEST_F(claim_dates, a_typed_text_that_is_no_date_changes_nothing)
{
    tarnok::frmbestek& w = open_claims();
    for (const auto& [part, id] : parts) {
        const long text_row = claim_rec(w, part, "12031500", "001", 1);
        for (const char* typed : {"31-02-2012", "15-13-2012", "15-03-2"}) {
            prompts_.questions.clear();
            prompts_.answer(ui::button::ok);
            stand_on(w, text_row);
            enter(w, id, typed);
            ASSERT_EQ(prompts_.questions.size(), 1u) << part << " " << typed;
            EXPECT_EQ(prompts_.questions[0].text, "Deze datum bestaat niet");
            EXPECT_EQ(prompts_.questions[0].code, 48);
            EXPECT_EQ(text_of(w, text_row, "indicatief"), "12031500") << part << " " << typed;
            EXPECT_EQ(text_of(w, text_row, "wpakket"), "001") << part << " " << typed;
        }
        stand_on(w, claim_rec(w, part, "12031500", "001", 0));
        EXPECT_FALSE(may_edit(w, id)) << part << ": the head row";
        if (split_of(w, part) < 0) continue;
        stand_on(w, split_of(w, part));
        EXPECT_FALSE(may_edit(w, id)) << part << ": a cost-split row";
    }
}

// An extra claim's VAT code is chosen from the day's rates on its text row only.
TEST_F(claim_dates, a_claims_vat_code_is_chosen_on_its_text_row)
{
    tarnok::frmbestek& w = open_claims();
    // The VAT column, the layout's last, within the window.
    w.resize(1400, 600);
    w.formresize();
    QApplication::processEvents();
    const long text_row = claim_rec(w, "27", "12031500", "001", 1);
    const struct
    {
        const char* reason;
        const char* key;
        double line;
    } rows[] = {{"the claim's head row", "12031500", 0},
                {"its cost-split row", "120315FF", 1},
                {"another claim", "12031600", 1}};
    std::vector<double> codes;
    for (const auto& r : rows)
        codes.push_back(number_of(w, claim_rec(w, "27", r.key, "001", r.line), "btw"));
    stand_on(w, text_row);
    EXPECT_EQ(shown(w, "declbtw"), "21,0");
    ASSERT_TRUE(may_edit(w, "declbtw"));
    QComboBox* list = list_over(w, "declbtw", text_row);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    list->setCurrentIndex(1);
    QKeyEvent enter_key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(list, &enter_key);
    EXPECT_EQ(number_of(w, text_row, "btw"), 2);
    EXPECT_EQ(last_step(w), "Intypen");
    stand_on(w, text_row);
    EXPECT_EQ(shown(w, "declbtw"), "6,0");
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = rows[i];
        const long rec = claim_rec(w, "27", r.key, "001", r.line);
        EXPECT_EQ(number_of(w, rec, "btw"), codes[i]) << r.reason << " keeps its own";
        if (r.line == 0) continue;
        stand_on(w, rec);
        EXPECT_EQ(may_edit(w, "declbtw"), r.key == std::string("12031600")) << r.reason;
    }
}

class customer_columns : public calculation_window
{
protected:
    // The window in the estimate with the ERP link's columns (the document gets their
    // fields as it opens with the link on): item 010010 with T100, its discipline typed,
    // and the package W100 dragged onto it, and items 950010 and 910010, all from the
    // new-item command.
    tarnok::frmbestek& open_items(const std::string& columns)
    {
        tarnok::frmbestek& w = open_calc("postnr;posttekst;posthoeveelheid;postsapdisp;");
        const long item = new_item(w, "010010", "10");
        type_at(w, drop_tariff(w, item, "T100"), "postsapdisp", "Civiel");
        stand_on(w, item);
        window_test::drop_tree_entry(w, app_->global.get(), "W100", "01", y_of(w, item));
        new_item(w, "950010", "1");
        new_item(w, "910010", "1");
        into_estimate(w, columns);
        return w;
    }
    // The ERP link's article import of the customer's article lines, fetched from a
    // loopback server into the fixture's master tables, with the index definitions its hold
    // rebuilds the tags from: the element and link tables get the ERP fields and the sets
    // from 10 up are made anew from the lines.
    void import_articles(const std::vector<std::string>& lines)
    {
        xbase::session& s = app_->session();
        const fs::path own(master_.path().toStdString());
        copy_shipped_tables(own, {"index"});
        for (const auto& [alias, file, order] :
             {std::tuple{"pm", "_koppeling.dbf", "pmn"}, {"calcsets", "calcsets.dbf", "nummer"}}) {
            s.close(alias);
            s.open(own / file, alias).set_order(order);
        }
        erp_test::import_articles({s, *app_->data, own, own / "temp"}, lines);
        tari_ = &s.get("tari");
        tari_->set_order("tari_n");
    }
    // The element `number` of set 0 with its article number typed on the element window's
    // details, which the program's session lets go of meanwhile.
    void type_article_number(const std::string& number, const std::string& article)
    {
        xbase::session& s = app_->session();
        const fs::path own(master_.path().toStdString());
        s.close("tari");
        element_entry::change_element(own, 0, "00", number, {{"artikelnr", article}});
        xbase::open_options ex;
        ex.mode = xbase::open_mode::exclusive;
        tari_ = &s.open(own / "_element.dbf", "tari", ex);
        tari_->set_order("tari_n");
    }
};

// An activity below 9000 takes the description of the first element of the document's
// set with exactly that code; any other code clears it, and only from 9000 up may it be
// typed. A line inserted under an item whose text begins with the code gets the same.
TEST_F(customer_columns, the_activity_sets_or_clears_its_description)
{
    // Two articles of activity 1234 in the import's set 10, and one of 5555 in set 11.
    // T100 of the kept set 0, dropped afterwards, holds null in the fields the import added.
    import_articles({"A;1001;Zand;R1;Regio een;CS1;1234;Grondwerk;Grond;;;;1;m3;;",
                     "A;1002;Klei;R1;Regio een;CS1;1234;Tweede;Grond;;;;1;m3;;",
                     "A;2001;Grind;R2;Regio twee;CS1;5555;Elders;Grond;;;;1;m3;;"});
    start_with_settings({.ini = "[klant]\nkramel=1\n"});
    tarnok::frmbestek& w =
        open_items("postnr;posttekst;postsapbo;postsapactiv;postsaptekst;postsapdisp;");
    choose_set(w, 10);
    std::string sand;
    for (tari_->go_top(); !tari_->eof(); tari_->skip())
        if (tari_->get("calcset").as_number() == 10 &&
            text::rtrim(tari_->get("nummer").as_string()).ends_with(" 1001"))
            sand = text::rtrim(tari_->get("nummer").as_string());
    ASSERT_FALSE(sand.empty());
    const long line = row_of(w, "010010CC", 1, "T100");
    const struct
    {
        const char* typed;
        const char* description;
        bool description_typed;
        // An item's text gives four characters, never fewer.
        bool from_item_text;
    } cases[] = {{"1234", "Grondwerk", false, true},
                 {"12", "", false, false},
                 {"5555", "", false, true},
                 {"9100", "", true, false}};
    int n = 0;
    for (const auto& c : cases) {
        // An own description typed before, which the activity replaces.
        stand_on(w, line);
        enter(w, "postsapactiv", "9100");
        stand_on(w, line);
        enter(w, "postsaptekst", "oud");
        ASSERT_EQ(text_of(w, line, "saptekst"), "oud") << c.typed;
        stand_on(w, line);
        ASSERT_TRUE(may_edit(w, "postsapactiv"));
        enter(w, "postsapactiv", c.typed);
        EXPECT_EQ(text_of(w, line, "sapactiv"), c.typed);
        EXPECT_EQ(text_of(w, line, "saptekst"), c.description) << c.typed;
        EXPECT_EQ(last_step(w), "Intypen") << c.typed;
        stand_on(w, line);
        EXPECT_EQ(may_edit(w, "postsaptekst"), c.description_typed) << c.typed;
        if (!c.from_item_text) continue;
        // The code at the head of a new item's text, and set 10's article dropped on it.
        const std::string item = std::to_string(20010 + 10 * n++);
        const long text_row = new_item(w, "0" + item, "");
        write_text(w, "23", "0" + item + "00", 1, std::string(c.typed) + " ");
        const long dropped = [&] {
            stand_on(w, text_row);
            const auto before = lines_of(w, "0" + item, sand);
            window_test::drop_tree_entry(w, app_->global.get(), sand, "00", y_of(w, text_row), 10);
            for (long l : lines_of(w, "0" + item, sand))
                if (std::find(before.begin(), before.end(), l) == before.end()) return l;
            return -1L;
        }();
        ASSERT_GT(dropped, 0) << c.typed;
        EXPECT_EQ(text_of(w, dropped, "sapactiv"), c.typed) << "dropped";
        EXPECT_EQ(text_of(w, dropped, "saptekst"), c.description) << c.typed << " dropped";
    }
    stand_on(w, line);
    enter(w, "postsaptekst", "eigen activiteit");
    EXPECT_EQ(text_of(w, line, "saptekst"), "eigen activiteit");
    stand_on(w, line);
    EXPECT_EQ(shown(w, "postsaptekst"), "eigen activiteit");
}

TEST_F(customer_columns, an_empty_discipline_is_refused_and_the_old_one_stays)
{
    start_with_settings({.ini = "[klant]\nkramel=1\n"});
    tarnok::frmbestek& w = open_items("postnr;posttekst;postsapactiv;postsapdisp;");
    const long line = row_of(w, "010010CC", 1, "T100");
    prompts_.answer(ui::button::ok);
    stand_on(w, line);
    enter(w, "postsapdisp", " ");
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text, "Discipline moet ingevuld zijn");
    EXPECT_EQ(prompts_.questions[0].code, 48);
    EXPECT_EQ(text_of(w, line, "sapdisp"), "Civiel");
    stand_on(w, line);
    enter(w, "postsapdisp", "Wegen");
    EXPECT_EQ(text_of(w, line, "sapdisp"), "Wegen");
    stand_on(w, line);
    EXPECT_EQ(shown(w, "postsapdisp"), "Wegen");
    stand_on(w, row_of(w, "010010CC", 1, ""));
    EXPECT_FALSE(may_edit(w, "postsapdisp")) << "a work-package line";
    ASSERT_TRUE(window_test::into_definitive_administration(w, answer_properties_, true));
    into_estimate(w, "postnr;posttekst;postsapactiv;postsapdisp;");
    stand_on(w, line);
    EXPECT_FALSE(may_edit(w, "postsapactiv")) << "a definitive administration";
}

TEST_F(customer_columns, the_company_unit_opens_on_items_below_9_and_from_95)
{
    start_with_settings({.ini = "[klant]\nkramel=1\n[module]\nvorda=1\n"});
    // The ERP link numbers its elements externally: the line's article number comes from an
    // element of the long form.
    enter_elements(0, "00",
                   {{"ABCDEART01", {{"opmerking", "Extern artikel"}, {"eenheid_c", "st"}}}});
    type_article_number("ABCDEART01", "ART-1");
    tarnok::frmbestek& w = open_items("postnr;posttekst;postsapbo;postartikelnr;");
    const long article = drop_tariff(w, row_of(w, "01001000", 1), "ABCDEART01");
    const struct
    {
        const char* key;
        const char* number;
        bool editable;
    } cases[] = {{"01001000", "*", true},
                 {"95001000", "*", true},
                 {"91001000", "*", false},
                 {"010010CC", "T100", false}};
    for (const auto& c : cases) {
        stand_on(w, row_of(w, c.key, 1, c.number));
        EXPECT_EQ(may_edit(w, "postsapbo"), c.editable) << c.key;
        EXPECT_FALSE(may_edit(w, "postartikelnr")) << c.key;
    }
    stand_on(w, article);
    EXPECT_EQ(shown(w, "postartikelnr"), "ART-1");
}

} // namespace
