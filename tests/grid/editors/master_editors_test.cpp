// The list editors over master tables and settings: what they list and what closing
// them stores.
#include "../../admin/quiet_admi_view.h"
#include "admin/properties.h"
#include "document/admi_item_records.h"
#include "document/cost_split_row.h"
#include "editor_fixture.h"
#include "grid/editors/list_editors.h"
#include "tests/masterdata/index_code_entry.h"
#include "tests/shipped_tables.h"

#include <gtest/gtest.h>


namespace {

// The window with the sample's master tables copied into its folder, a price-index code
// "05" entered after its "10" through the price-risk window, the tables open under the
// aliases the application keeps them open by, where the window's master data finds them.
class master_window : public column_window
{
public:
    master_window()
    {
        const std::filesystem::path to = dir.path().toStdString();
        copy_shipped_tables(to, {"stanpl50", "stanpl51"});
        entered_code = index_code_entry::enter_index_code(to, "Staal", "Staal, gewalst");
        for (const auto& [alias, stem] : {std::pair{"calcsets", "calcsets"},
                                          {"prijsidx", "prijsidx"},
                                          {"kostsoort", "kostsoort"},
                                          {"stanpl", "stanpl50"},
                                          {"planfreq", "planfreq"}}) {
            if (alias != std::string("stanpl")) copy_shipped_tables(to, {stem});
            session().open(to / (std::string(stem) + ".dbf"), alias);
        }
        session().select(host.alias);
    }
    std::string entered_code;
};

using master_fixture = editor_fixture_of<master_window>;

TEST(master_editors, list_the_tables_and_store_the_number)
{
    struct master_case
    {
        const char* reason;
        const char* editor;
        const char* id;
        const char* key;
        std::vector<std::string> listed;
        int choose;
        const char* field;
        xbase::value stored;
    };
    const std::vector<master_case> cases{
        {"a calculation set",
         "cbocalcset",
         "postcalcset",
         "23010010CC",
         {"0  standaard", "1  onderaanneming"},
         1,
         "calcset",
         1.0},
        {"a price index",
         "cboprijsindex",
         "postprijsindex",
         "23010010CC",
         {"", "1  Loonkosten grondwerk", "2  Brandstof", "3  Bestratingsmateriaal"},
         2,
         "prijsindex",
         2.0},
        {"no price index",
         "cboprijsindex",
         "postprijsindex",
         "23010010CC",
         {"", "1  Loonkosten grondwerk", "2  Brandstof", "3  Bestratingsmateriaal"},
         0,
         "prijsindex",
         -1.0},
        {"a cost type",
         "cboprijsindex",
         "postkostentype",
         "23010010CC",
         {"", "1  arbeid", "2  materieel", "3  materiaal", "4  onderaanneming", "5  kosten"},
         3,
         "kostentype",
         3.0},
        {"a cost kind",
         "cboadmikostensoort",
         "postadmikostensoort",
         "23010010FF",
         {"", "L  Loon", "M  Materiaal", "O  Onderaanneming"}, // O entered for the document
         2,
         "hoofdcode",
         std::string("M")},
    };
    for (const auto& c : cases) {
        master_fixture f;
        if (std::string(c.reason) == "no price index") {
            // A line whose index 3 was chosen in its list in an earlier session (the
            // document opened again starts with an empty journal), so choosing none is a
            // change.
            auto earlier = f.open(c.editor, "deel22", c.id, c.key, 1);
            earlier->setCurrentIndex(3);
            earlier->close_editor();
            f.t().go(earlier->currrecno);
            ASSERT_EQ(f.t().get("prijsindex").as_number(), 3);
            f.w.journal->reset();
        }
        if (std::string(c.reason) == "a cost kind") {
            // The centre's row of kind M set to none in its list, so M is free again.
            f.at(c.key, 1, "M");
            ASSERT_EQ(tarnok::document::store_cost_kind(f.t(), ""), "");
        }
        auto e = f.open(c.editor, "deel22", c.id, c.key, 1);
        EXPECT_EQ(f.items(*e), c.listed) << c.reason;
        EXPECT_EQ(f.host->geometry(), QRect(f.sh->kantlijn + 120 - 2, 45, 55, f.sh->ypixeltorow))
            << c.reason;
        e->setCurrentIndex(c.choose);
        e->close_editor();
        f.t().go(e->currrecno);
        const xbase::value v = f.t().get(c.field);
        if (c.stored.kind() == xbase::value_kind::character) {
            EXPECT_EQ(text::rtrim(v.as_string()), c.stored.as_string()) << c.reason;
        } else
            EXPECT_EQ(v, c.stored) << c.reason;
        EXPECT_EQ(f.steps(), std::vector<std::string>{"Intypen: DIVERSE"}) << c.reason;
    }
}

TEST(master_editors, a_cost_centre_takes_each_cost_kind_once)
{
    master_fixture f;
    // The cost-split rows of 010010 share one cost centre; the second has cost kind M.
    auto e = f.open("cboadmikostensoort", "deel22", "postadmikostensoort", "23010010FF", 1);
    e->setCurrentIndex(2); // M
    f.prompts.answer(ui::button::ok);
    e->close_editor();
    EXPECT_EQ(f.asked(), "Deze combinatie kostenplaats - kostensoort bestaat al.");
    f.at("23010010FF", 1, "L");
    EXPECT_EQ(f.t().recno(), e->currrecno); // the row the list was on keeps its kind
}

TEST(master_editors, a_tariff_takes_a_calculation_set_once)
{
    master_fixture f;
    // T100 taken into the tariff list once more, in calculation set 1, as the engine takes a
    // tariff of that set.
    f.w.engine.bewaartariefinbestek2("T100", "", "", 0, 0, 0, 1.0, "00", false);
    f.at("80T100", 1);
    while (!f.t().eof() && tarnok::record_view(f.t()).number("calcset") != 0)
        f.t().skip();
    auto e = f.open("cbocalcset", "tarief", "tariefcalcset", "80T100", 1);
    e->setCurrentIndex(1);
    f.prompts.answer(ui::button::ok);
    e->close_editor();
    EXPECT_EQ(f.asked(), "Dit tarief met deze calcset is al aanwezig.");
    int in_set_1 = 0;
    for (f.t().go_top(); !f.t().eof(); f.t().skip())
        in_set_1 += tarnok::record_view(f.t()).part() == "80" &&
                    tarnok::record_view(f.t()).number("calcset") == 1;
    EXPECT_EQ(in_set_1, 1);
}

TEST(master_editors, inspection_actor_and_frequency)
{
    master_fixture f;
    // The sample's inspection plan generated as "Keuringsplan genereren" makes it, its
    // columns with it; its row of general points has no actor.
    window_plans plans(f.w);
    ASSERT_TRUE(plans.plan.invoegenkeuringsplan(1));
    const std::string general = "230     KP";
    f.at(general, 1);
    ASSERT_EQ(tarnok::record_view(f.t()).text("kpactie"), "");
    auto actor = f.open("cbokeuringsplan", "deel22", "kpactie", general, 1);
    EXPECT_EQ(f.items(*actor), (std::vector<std::string>{"D  Directie", "A  Aannemer",
                                                         "D/A  Directie en aannemer"}));
    actor->close_editor(); // no actor "D" written by entering and leaving
    f.at(general, 1);
    EXPECT_EQ(tarnok::record_view(f.t()).text("kpactie"), "");
    auto again = f.open("cbokeuringsplan", "deel22", "kpactie", general, 1);
    again->setCurrentIndex(2);
    again->close_editor();
    f.at(general, 1);
    EXPECT_EQ(tarnok::record_view(f.t()).text("kpactie"), "D/A");

    auto frequency = f.open("cbokeuringsplan", "deel22", "kpfrequentie", "23010010KP", 1);
    EXPECT_EQ(f.items(*frequency),
              (std::vector<std::string>{"1  Eenmalig  bij de eerste post", "D  Dagelijks",
                                        "W  Wekelijks", "P  Per partij"}));
    frequency->setEditText("elke dag");
    frequency->close_editor();
    f.at("23010010KP", 1);
    EXPECT_EQ(tarnok::record_view(f.t()).text("kpfreq"), "elke dag");
}

TEST(master_editors, the_risk_product_of_a_line_and_of_an_item)
{
    master_fixture f;
    // The administration opened through its properties, then a risk settlement of a
    // framework contract chosen there and stored by OK, which adds its columns; its table
    // made on opening.
    quiet_admi_view view;
    const tarnok::document_settings settings = window_plans::sample_folder();
    tarnok::admi_object administration(f.w.session(), f.w.host, f.l(), view, settings);
    tarnok::properties_env env;
    env.calc = &f.w.engine;
    {
        tarnok::admin_properties properties(f.w.session(), f.w.host, f.l(), settings,
                                            administration, env);
        f.prompts.answer(ui::button::no); // the tender prices not taken over
        ASSERT_TRUE(properties.open(view));
        properties.info.aanvang = text::date::from_ymd(2026, 1, 5);
        properties.info.risico = true;
        properties.info.raam = true;
        ASSERT_TRUE(properties.save());
    }
    ASSERT_TRUE(f.t().has_field("rrproduct"));
    xbase::table* admi = &f.w.session().get(f.w.host.alias + "admi");

    auto line = f.open("cboproductrisico", "deel22", "rrproduct", "23010010CC", 1);
    // Every code in code order, the one entered last among them.
    ASSERT_EQ(f.w.entered_code, "05");
    EXPECT_EQ(f.items(*line),
              (std::vector<std::string>{
                  "", "loonkosten  Loonkosten grond- water- en wegenbouw",
                  "gasolie  Gasolie voor materieel", "betonstaal  Betonstaal en wapeningsnetten",
                  "bitumen  Bitumen voor asfaltmengsels", "staal  Staal gewalst",
                  "asfalt  Asfaltmengsels geleverd op het werk"}));
    line->setCurrentIndex(5);
    line->close_editor();
    f.t().go(line->currrecno);
    EXPECT_EQ(tarnok::record_view(f.t()).text("rrproduct"), "05");

    // The variation of the same item has a record of its own, which the item's product
    // leaves alone.
    tarnok::document::store_risk_amount(*admi, {"010010", "*"}, 500);
    const long before = admi->reccount();
    auto item = f.open("cboproductrisico", "deel22", "rrproduct", "2301001000", 1);
    // An item's product is a code from "10" on.
    EXPECT_EQ(f.items(*item),
              (std::vector<std::string>{"", "asfalt  Asfaltmengsels geleverd op het werk"}));
    item->setCurrentIndex(1);
    item->close_editor();
    ASSERT_EQ(admi->reccount(), before + 1); // the item's record was added
    admi->go(before + 1);
    EXPECT_EQ(text::rtrim(admi->get("post").as_string()), "010010");
    EXPECT_EQ(text::alltrim(admi->get("wijziging").as_string()), "");
    EXPECT_EQ(text::left(admi->get("afspraken").as_string(), 4), "10  ");
    // The variation's record keeps its amount.
    admi->go_top();
    while (!admi->eof() && text::alltrim(admi->get("wijziging").as_string()) != "*")
        admi->skip();
    ASSERT_FALSE(admi->eof());
    EXPECT_EQ(text::rtrim(admi->get("post").as_string()), "010010");
    EXPECT_EQ(text::rtrim(admi->get("afspraken").as_string()), "             500.00");
}

} // namespace
