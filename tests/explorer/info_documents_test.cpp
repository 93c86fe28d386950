#include "app/settings/rawglobals.h"
#include "explorer/info_views.h"
#include "explorer/olelist.h"
#include "masterdata/data.h"

#include "../app/sample_data_lock.h"
#include "../calc/dropped_tariff.h"
#include "../calc/typed_item_figures.h"
#include "../content/received_content.h"
#include "../masterdata/element_entry.h"
#include "../shipped_tables.h"
#include "calc/calc.h"
#include "document/typed_item.h"
#include "explorer/document_copy.h"
#include "masterdata/forms/onderbouwing_page.h"
#include "platform/text/strings.h"
#include "tables.h"
#include "test_app.h"
#include "writing_windows.h"

namespace {

using explorer_test::cells;
using strings = std::vector<std::string>;
using treeview::report_view;

struct app_first
{
    app_first() { test_app(); }
};

// part, code, line, text, unit, quantity, hvh, aanw, kind, layout, wpakket, set, level,
// perc1, norm, content, defisel
// A build-up text with its unit price in hundredths in characters 36 to 45.
std::string priced(const std::string& name, const std::string& hundredths)
{
    return name + std::string(35 - name.size(), ' ') + hundredths;
}

cells row(const char* part, const char* code, double line, const std::string& text,
          const char* unit = "", double quantity = 0, const char* hvh = "", const char* aanw = "",
          const char* kind = "", const char* layout = "")
{
    return {std::string(part),
            std::string(code),
            line,
            text,
            std::string(unit),
            quantity,
            std::string(hvh),
            std::string(aanw),
            std::string(kind),
            std::string(layout)};
}

const char* const layout =
    "bestekdeel C(2); indicatief C(8); regelnr N(6,2); tekst C(100); "
    "eenheid C(4); hoeveelhd N(12,2); code_hvh C(1); code_aanw C(1); "
    "aard_regel C(1); opmaakcode C(1); wpakket C(12); calcset N(6); "
    "nivo C(2); perc1 N(10,5); prod_norm C(15); defi_inh C(2); defisel N(1)";

class info_documents : public ::testing::Test, protected app_first, protected explorer_test::tables
{
protected:
    info_documents() : globals_("ABCjan", {}), data_(s, folder) {}
    ~info_documents() override { tarnok::remove_document_copies(s); }

    // The document made from the shipped file `from` as a window opens it and written
    // through `write`, read as the explorer reads a source: through its private copy.
    void written(const std::string& from,
                 const std::function<void(explorer_test::document_writers&)>& write = {})
    {
        const std::filesystem::path file = folder / "werk.bst";
        {
            sample_data_lock lock;
            explorer_test::write_document_file(SAMPLE_DATA_DIR, from, file, write);
        }
        ASSERT_NE(tarnok::make_document_copy(s, "BESTEK1", file), nullptr);
    }
    // The document that `made` puts at the window's file, written and copied as above.
    void written_made(const std::function<void(const std::filesystem::path&)>& made,
                      const std::function<void(explorer_test::document_writers&)>& write)
    {
        const std::filesystem::path file = folder / "werk.bst";
        {
            sample_data_lock lock;
            explorer_test::write_made_document(SAMPLE_DATA_DIR, made, file, write);
        }
        ASSERT_NE(tarnok::make_document_copy(s, "BESTEK1", file), nullptr);
    }

    strings view(const std::string& k, bool calc = false)
    {
        pane_.clear_rows();
        pane_.clear_columns();
        pane_.slepen = false;
        pane_.drag_tag.clear();
        tarnok::document_view(pane_, {s, globals_, data_, folder}, "BESTEK1", k, calc);
        strings out;
        for (int i = 0; i < pane_.row_count(); ++i) {
            const auto* r = pane_.row_at(i);
            std::string line = report_view::tag(r).empty() ? "" : report_view::tag(r) + ":";
            for (int c = 0; c < pane_.columnCount(); ++c)
                line += (c ? "|" : "") + report_view::text(r, c);
            out.push_back(line);
        }
        return out;
    }
    xbase::table& document(std::vector<cells> rows, const std::string& extra = {})
    {
        return make("bestek1", std::string(layout) + extra, {}, std::move(rows), "BESTEK1");
    }

    tarnok::rawglobals globals_;
    tarnok::data data_;
    tarnok::olelist pane_{&globals_};
};

TEST_F(info_documents, tariff_list_own_and_master_prices)
{
    // The shipped element tables and a crane T210 of set 0 with a surcharge of its own; the
    // sample holds T100 and T200 dropped plainly. T100, T210 and T300 of set 0 are dropped
    // on its items from the tariff list, T210 taken over with its surcharge.
    copy_shipped_tables(folder, {"_element", "_koppeling", "nivo", "calcsets"});
    element_entry::enter_elements(folder, 0, "00",
                                  {{"T210",
                                    {{"opmerking", "Mobiele kraan"},
                                     {"eenheid_c", "uur"},
                                     {"bedragex", "95"},
                                     {"opslag", "5"}}}});
    const std::filesystem::path data = folder;
    written("voorbeeld", [&data](explorer_test::document_writers& w) {
        w.session.open(data / "_element.dbf", "tari").set_order("tari_n");
        tarnok::data master(w.session, data);
        tarnok::calc_settings settings;
        settings.data_folder = data;
        tarnok::calc plain(w.session, "doc", w.locals, master, settings);
        settings.tariefovernemenmetopslag = true;
        tarnok::calc with_surcharge(w.session, "doc", w.locals, master, settings);
        ASSERT_NE(drop_tariff(plain, w.session, "doc", "T100", "010010", 4), 0);
        ASSERT_NE(drop_tariff(with_surcharge, w.session, "doc", "T210", "010020", 2), 0);
        ASSERT_NE(drop_tariff(plain, w.session, "doc", "T300", "010030", 8), 0);
        // T300 as versions before the kept mark stored a tariff: without "1" in
        // `code_aanw`, so the master price counts. The drop marks every tariff it stores.
        xbase::table& t = w.session.get("doc");
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("bestekdeel").as_string() == "80" &&
                text::rtrim(t.get("indicatief").as_string()) == "T300")
                t.set("code_aanw", std::string());
    });
    // The master prices of T100 and T300 raised since.
    element_entry::change_element(folder, 0, "00", "T100", {{"bedrag", "50"}});
    element_entry::change_element(folder, 0, "00", "T300", {{"bedrag", "20"}});
    s.open(folder / "_element.dbf", "tari").set_order("tari_n");
    // The kept tariffs show their own price, T200 with the master's surcharge in it as a
    // plain drop stores it; T300 the master's price.
    EXPECT_EQ(view("80"), (strings{"0|T100|Grondwerker|uur|45,00| |45,00",
                                   "0|T200|Hydraulische kraan 20 ton|uur|99,75| |99,75",
                                   "0|T210|Mobiele kraan|uur|95,00|5,000|99,75",
                                   "0|T300|Zand 0/2 mm, geleverd|m3|20,00| |20,00"}));
    EXPECT_EQ(pane_.drag_tag, "80");
    EXPECT_TRUE(pane_.slepen);
    EXPECT_EQ(view("80     0T100"), view("80")); // every tariff node shows the whole list
}

TEST_F(info_documents, item_build_up_with_marks_and_prices)
{
    // A document of an older version: its table has no price field, so its build-up lines
    // carry their price in their text, as only that version wrote them.
    document({row("23", "01001000", 0, "Riolering {...}"),
              row("23", "01001000", 1, "Riolering leggen", "m1", 10, "V"),
              row("23", "010010CC", 1, "Werkpakket riool", "m1", 10, "", "", "W"),
              row("23", "010010CC", 1, priced("Graafmachine", "0000001250"), "uur", 4),
              row("23", "010010CC", 1, priced("Buis", "geen getal"), "m1", 10),
              row("23", "010010CC", 1, "Pakket twee", "st", 1, "", "", "W"),
              row("23", "010010CC", 1, "Zand", "m3", 2), row("23", "01002000", 0, "Ander")});
    const strings rows = view("23010010", true);
    EXPECT_EQ(rows, (strings{
                        "|Riolering  ...|||||",
                        "W3:|Werkpakket riool|m1||10,00||",
                        "T4:|Graafmachine|uur||4,00|12,50|50,00",
                        "T5:|Buis|m1||10,00|0,00|0,00", // no number in the text counts 0
                        "W6:|Pakket twee|st||1,00||",
                        "T7:|Zand|m3||2,00|0,00|0,00",
                    }));
    EXPECT_EQ(pane_.drag_tag, "23010010");
    EXPECT_TRUE(pane_.slepen);
    // Unmarking a work package unmarks its lines up to the next work package.
    pane_.currentalias = "BESTEK1";
    pane_.selecteren(pane_.row_at(1));
    EXPECT_EQ(globals_.tarievennietgeselecteerd, "W3|T4|T5|");
    EXPECT_EQ(report_view::image(pane_.row_at(4)), "checked");
    pane_.selecteren(pane_.row_at(7 - 2)); // the last line alone
    EXPECT_EQ(globals_.tarievennietgeselecteerd, "W3|T4|T5|T7|");
}

TEST_F(info_documents, a_layered_build_up_shows_its_top_layer_only)
{
    // A layered calculation as the engine makes it: a new bestek put into layers, item 010010
    // from the catalogue with quantity 3 typed, and the composite P (T100 at 45,00 beneath it,
    // reference quantity 1) dropped on it from the element list; its line is the top layer
    // with P's price, T100's the layer below.
    using col = tarnok::onderbouwing_page::column;
    // The index definitions too: the engine rebuilds the document's tags from them.
    copy_shipped_tables(folder, {"_element", "_koppeling", "nivo", "calcsets", "index"});
    element_entry::enter_elements(
        folder, 0, "01",
        {{"P",
          {{"opmerking", "Pakket"}, {"eenheid_c", "st"}, {"hoeveelhd", "1"}},
          {{0, "00", "T100", {{col::col_productie, "1"}}}}}});
    const std::filesystem::path data = folder;
    written("2015 bestek.zps", [&data](explorer_test::document_writers& w) {
        ASSERT_TRUE(w.plans.insertbestekspost("010010", "711010", {}));
        tarnok::typed_item_figures(w.session, "doc", w.locals, data).type_quantity("010010", 3);
        w.session.open(data / "_element.dbf", "tari").set_order("tari_n");
        w.session.open(data / "_koppeling.dbf", "pm").set_order("pmn");
        tarnok::data master(w.session, data);
        tarnok::calc_settings settings;
        settings.data_folder = data;
        tarnok::calc engine(w.session, "doc", w.locals, master, settings);
        engine.converteernaarlagen(false);
        ASSERT_TRUE(w.locals.level);
        xbase::table& t = w.session.get("doc");
        const long before = t.reccount();
        engine.addfromelement(0, "01", "P", "010010", 1, {});
        ASSERT_GT(t.reccount(), before + 1) << "the composite and its layer below";
    });
    // The item's head and P's line; T100's line below it stays out.
    const strings rows = view("23010010", true);
    ASSERT_EQ(rows.size(), 2u) << rows.back();
    EXPECT_EQ(rows[0], "|Ontgraven van proefgrond|||||");
    EXPECT_EQ(rows[1].substr(0, 1), "T");
    EXPECT_EQ(rows[1].substr(rows[1].find(':')), ":|Pakket|st|1,00000|3,00|45,00|135,00");
    EXPECT_EQ(pane_.row_at(1)->foreground(1).color(),
              tarnok::windows_colour(globals_.fcwerkpakket));
}

TEST_F(info_documents, item_deficodes_outside_the_calculation)
{
    // A catalogue item with its default deficodes, 100 m3 typed into its quantity, the
    // offered choices shown and the instructions added.
    written("2015 bestek.zps", [](explorer_test::document_writers& w) {
        ASSERT_TRUE(w.plans.insertbestekspost("010010", "711010", {}));
        tarnok::typed_item_figures(w.session, "doc", w.locals, SAMPLE_DATA_DIR)
            .type_quantity("010010", 100);
        w.plans.adddeficodes();
        w.plans.addaanwijzingen();
    });
    // The offered choices, the build-up and the filler row stay out; a fill-in shows as dots.
    EXPECT_EQ(
        view("23010010"),
        (strings{"||||||Ontgraven van grond in den droge, volgens tekening  ..... .|m3|100,00|V||",
                 "||||||Verrekening naar het profiel van ontgraving.|||||",
                 "||||||Noem het nummer van de tekening met de profielen.|||||",
                 "1||||||grondsoort: klei|||||",
                 "||||||Kies de grondsoort volgens het grondonderzoek.|||||",
                 "|1|||||ontgraven grond in depot zetten binnen het werk|||||"}));
    EXPECT_EQ(pane_.row_at(2)->foreground(6).color(),
              tarnok::windows_colour(globals_.fcaanwijzing));
    EXPECT_NE(pane_.row_at(3)->foreground(6).color(),
              tarnok::windows_colour(globals_.fcaanwijzing));
    EXPECT_FALSE(pane_.slepen);
}

TEST_F(info_documents, old_guilder_fill_ins_show_in_euro)
{
    // A document of a catalogue before the euro: its fill-ins are in guilders, "f ....", as
    // only the versions of that time wrote them.
    document({row("23", "010   00", 0, "Grondwerk"), row("23", "01001000", 0, "Ontgraven f ...."),
              row("23", "01001000", 1, "Ontgraven, f .... per m3", "m3", 100, "V"),
              row("23", "010010CC", 1, "Graafmachine f ....", "uur", 4)});
    struct case_
    {
        const char* view;
        bool calc;
        strings rows;
    };
    const case_ cases[] = {
        {"23010", false, {"010010|Ontgraven EUR ...."}},
        {"23010010", false, {"||||||Ontgraven, EUR .... per m3|m3|100,00|V||"}},
        {"23010010",
         true,
         {"|Ontgraven EUR ....|||||", "T4:|Graafmachine EUR ....|uur||4,00|0,00|0,00"}},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(std::string(c.view) + (c.calc ? " in the estimate" : ""));
        EXPECT_EQ(view(c.view, c.calc), c.rows);
    }
}

TEST_F(info_documents, instruction_lines_show_in_the_instruction_colour)
{
    // A document of a version before rich text: its lines in the plain field alone, an
    // instruction marked by a leading "@", as those versions wrote it.
    document({row("11", "01000000", 0, "Begrippen"),
              row("11", "01000000", 1, "De directie is de gemeente."),
              row("11", "01000000", 2, "@Noem de directie."), row("30", "01010100", 0, "Bepaling"),
              row("30", "01010101", 1, "Het eerste lid"), row("30", "01010101", 2, "gaat door"),
              row("30", "01010102", 1, "@Tweede lid")});
    const QColor instruction = tarnok::windows_colour(globals_.fcaanwijzing);
    struct case_
    {
        const char* view;
        int text_column;
        strings rows;
        std::vector<bool> instructions;
    };
    const case_ cases[] = {
        {"1101", 0, {"De directie is de gemeente.", "@Noem de directie."}, {false, true}},
        {"30010101",
         1,
         {"01|Het eerste lid", "|gaat door", "02|@Tweede lid"},
         {false, false, true}},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.view);
        ASSERT_EQ(view(c.view), c.rows);
        for (std::size_t i = 0; i < c.instructions.size(); ++i)
            EXPECT_EQ(pane_.row_at(int(i))->foreground(c.text_column).color() == instruction,
                      c.instructions[i])
                << c.rows[i];
    }
}

TEST_F(info_documents, part_30_by_its_levels_and_item_headings)
{
    // The shipped general bestek's provisions; its layout rows are left out.
    {
        sample_data_lock lock;
        ASSERT_NE(tarnok::make_document_copy(
                      s, "BESTEK1", std::filesystem::path(SAMPLE_DATA_DIR) / "abb-2015-01.bst"),
                  nullptr);
    }
    EXPECT_EQ(view("30"), (strings{"01|ALGEMEEN", "22|GRONDWERK"}));
    EXPECT_EQ(view("3001"), strings{"01.01|BEGRIPPEN"});
    EXPECT_EQ(view("300101"), strings{"01.01.01|WERKTERREIN"});
    EXPECT_EQ(
        view("30010101"),
        (strings{"01|Het werkterrein is het terrein dat de opdrachtgever ter beschikking stelt.",
                 "02|Het werkterrein wordt aangegeven op tekening."}));
    // The sample's heading 010 and a sub-heading 0101 as the new-item command adds it.
    written("voorbeeld", [](explorer_test::document_writers& w) {
        ASSERT_TRUE(w.plans.addtussenhoofd("0101"));
    });
    // The tail headings come with the opening; the new sub-heading's title is still to be
    // typed.
    EXPECT_EQ(view("23"), (strings{"010   |Grondwerk", "0101  |", "9     |STAARTPOSTEN",
                                   "91    |EENMALIGE KOSTEN"}));
    EXPECT_EQ(view("23010"), (strings{"010010|Ontgraven van proefgrond", "010020|Aanvullen",
                                      "010030|Proefsleuven", "0101  |"}));
    EXPECT_TRUE(view("230101x").empty()); // seven characters fit no view
}

TEST_F(info_documents, a_notice_leaves_out_rows_with_0_as_seventh_character)
{
    // A client's notice of information read in: item 010010 as typed on a row of the head
    // document's items (change flag 0), its text row empty, and changed by the notice, inserted
    // from the catalogue (flag 1).
    written_made(received_notice, [](explorer_test::document_writers& w) {
        tarnok::document::write_new_item(w.session.get("doc"), "010010", "0");
        ASSERT_TRUE(w.plans.insertbestekspost("010010", "711010", {}));
    });
    EXPECT_EQ(view("23010010"),
              (strings{"||||||Ontgraven van grond in den droge, volgens tekening  ..... .|m3||V||",
                       "||||||Verrekening naar het profiel van ontgraving.|||||",
                       "1||||||grondsoort: klei|||||",
                       "|1|||||ontgraven grond in depot zetten binnen het werk|||||"}));
}

} // namespace
