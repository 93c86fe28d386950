// Fixing, a reference budget and a tender-price XML through the real window and its
// commands: the questions, the paste of the reference's build-up scaled to each item as an
// undo step of its own, the log in the text window, the prices taken in one step.

#include "program_menus_fixture.h"
#include "properties_choice.h"

#include "../calc/written_document.h"
#include "temp_paths_fixture.h"

#include "app/datafolder/temp_tables.h"
#include "document/file_formats.h"
#include "document/locals.h"
#include "platform/files/folders.h"
#include "platform/ui/clipboard/clipboard.h"
#include "platform/ui/scripted_prompter.h"
#include "rawexchange/forms/frmzsu.h"
#include "window/journal/undo.h"
#include "window/memo/frmmemo.h"

#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>

#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace window_test;

class frmbestek_calc_sheet_reference : public program_menus_test
{
protected:
    void SetUp() override
    {
        program_menus_test::SetUp();
        paths_.emplace();
    }
    void TearDown() override
    {
        tarnok::delrawtemp(&app_->session());
        tarnok::delrawcopytemp(&app_->session());
        paths_.reset();
        program_menus_test::TearDown();
    }
    // An item as a calculator enters it: from the catalogue (main code 711010, or a free
    // code with its own text), its quantity typed; 910010 a tail item of the unit EUR.
    struct entered_item
    {
        std::string number;
        double quantity;
        std::string code = "711010", text = {};
    };
    static bool tail(const entered_item& i) { return i.number.starts_with("9"); }
    // A value typed in the cell of an item's text row, as a user prices it: "postbedrag"
    // the item's amount.
    struct typed_cell
    {
        std::string key, id, typed;
    };
    tarnok::frmbestek& open_calculation(const std::vector<entered_item>& items,
                                        const std::vector<typed_cell>& typed = {},
                                        const std::vector<priced_line>& lines = {})
    {
        tarnok::frmbestek& w = open_written([&](tarnok::bestek_content& c, xbase::table&) {
            for (const entered_item& i : items)
                if (!tail(i)) {
                    ASSERT_TRUE(c.insertbestekspost(i.number, i.code, i.text)) << i.number;
                }
        });
        tarnok::locals& l = w.window_locals();
        w.mychangefoldmode("CALC");
        EXPECT_TRUE(window_test::follow_the_build_up(w));
        {
            tarnok::typed_item_figures figures(app_->session(), w.name(), l,
                                               dynamic_cast<tarnok::calc&>(w.calc_engine()));
            for (const entered_item& i : items)
                if (tail(i))
                    figures.type_new_item(i.number, "EUR", i.quantity, 0);
                else
                    figures.type_quantity(i.number, i.quantity);
        }
        const std::string columns = l.kolommencalc;
        choose_columns_on(w,
                          "postnr;posttekst;posthvrtarief;posthoeveelheid;postprijs;postbedrag;");
        add_lines(w, lines);
        for (const typed_cell& c : typed)
            type_on_row(w, record_at(w, "23" + c.key, 1), c.id, c.typed);
        choose_columns_on(w, columns);
        return w;
    }
    // A reference budget as the program writes one: its items entered, saved, then its
    // build-up priced in a window of its own.
    fs::path reference_budget(const std::vector<entered_item>& items,
                              const std::vector<priced_line>& lines)
    {
        const fs::path file = docs_ / "referentie.bst";
        std::vector<std::pair<catalogue_item, std::string>> inserted;
        std::vector<typed_figure> figures;
        for (const entered_item& i : items) {
            inserted.push_back({{i.number, i.code}, i.text});
            figures.push_back({i.number, i.quantity});
        }
        write_document(file, inserted, figures);
        price_in_window(file, lines);
        return file;
    }
    double field(tarnok::frmbestek& w, const std::string& key, double regel, const char* name)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.go(record_at(w, "23" + key, regel));
        return t.get(name).as_number();
    }
    void choose(const std::string& file) { prompts_.answer_file(ui::file_choice{file}); }
    bool run(const std::string& command)
    {
        return app_->commands().run("gcStatehandler.execute2('calc." + command + "')").has_value();
    }

    std::optional<temp_table_paths> paths_;
};

TEST_F(frmbestek_calc_sheet_reference, fixing_freezes_the_prices_and_releasing_keeps_them)
{
    tarnok::frmbestek& w = open_calculation({{"020010", 10}}, {}, {{"020010", "T100", 2, 12.5}});
    prompts_.answer(ui::button::yes);
    ASSERT_TRUE(run("fixeren"));
    ASSERT_FALSE(prompts_.questions.empty());
    EXPECT_EQ(prompts_.questions.back().title, "Fixeren");
    EXPECT_FALSE(w.window_locals().s_tari_aut);
    // The line's own price stays, now the document's.
    EXPECT_DOUBLE_EQ(field(w, "020010CC", 1, "prijs"), 12.5);
    const long tariff = record_at(w, "80T100", 1);
    ASSERT_NE(tariff, 0) << "the tariff went into the document's list";
    xbase::table& t = table(w);
    t.go(tariff);
    EXPECT_DOUBLE_EQ(t.get("prijs").as_number(), 12.5);
    EXPECT_EQ(text::rtrim(t.get("code_aanw").as_string()), "1");
    // The window refuses pastes while the budget is fixed.
    EXPECT_EQ(w.paste_refusal(), "Dit bestek is gefixeerd.");

    prompts_.answer(ui::button::no);
    EXPECT_TRUE(run("fixeren"));
    EXPECT_FALSE(w.window_locals().s_tari_aut) << "no keeps it fixed";
    prompts_.answer(ui::button::yes);
    EXPECT_TRUE(run("fixeren"));
    EXPECT_TRUE(w.window_locals().s_tari_aut);
    t.go(tariff);
    EXPECT_DOUBLE_EQ(t.get("prijs").as_number(), 12.5);
    EXPECT_EQ(w.paste_refusal(), "");
}

// The reference's build-up lands under each item without amount, scaled from the
// reference's quantity 10 to the item's 20, each item as one "Plakken" step; the log in
// the text window names the item that was priced already.
TEST_F(frmbestek_calc_sheet_reference, a_reference_budget_pastes_each_item_s_build_up_scaled)
{
    tarnok::frmbestek& w = open_calculation({{"020010", 20}, {"020020", 1}, {"020030", 3}},
                                            {{"02002000", "postbedrag", "100"}});
    const fs::path reference =
        reference_budget({{"020010", 10}, {"020020", 1}, {"020030", 3}},
                         {{"020010", "T100", 4}, {"020020", "T100", 1}, {"020030", "T200", 2, 30}});
    const int steps = w.journal()->undonummer;
    ui::clipboard::set_text("mijn eigen tekst");
    std::string log;
    read_next_memo(log);
    choose(reference.string());
    ASSERT_TRUE(run("invoegenreferentiebegroting"));
    EXPECT_EQ(build_up_lines(w, "020010"), std::vector<std::string>{"T100"});
    EXPECT_TRUE(build_up_lines(w, "020020").empty()) << "priced already";
    EXPECT_DOUBLE_EQ(field(w, "020010CC", 1, "hvrtarief"), 8) << "4 for 10, so 8 for 20";
    EXPECT_DOUBLE_EQ(field(w, "02001000", 0, "calcbedrag"),
                     field(w, "020010CC", 1, "hoeveelhd") * 45)
        << "the item priced from its new build-up";
    EXPECT_EQ(build_up_lines(w, "020030"), std::vector<std::string>{"T200"});
    EXPECT_DOUBLE_EQ(field(w, "020030CC", 1, "hvrtarief"), 2) << "the same quantity";
    EXPECT_EQ(w.journal()->undonummer, steps + 2) << "one step per item";
    EXPECT_EQ(w.journal()->caption(w.journal()->undonummer), "Plakken");
    EXPECT_EQ(w.journal()->caption(w.journal()->undonummer - 1), "Plakken");
    EXPECT_EQ(log, "Invoegen referentiebegroting: Bestek: " + w.originalfilename() +
                       "\r\nReferentiebegroting: " + reference.string() +
                       "\r\npostnr: 020020 is al begroot\r\n");
    EXPECT_EQ(ui::clipboard::plain_text(), "mijn eigen tekst");
    ui::clipboard::empty();
}

// What the cost-data library's window hands over lands under the window's current item
// through the real paste, the user's clipboard kept.
TEST_F(frmbestek_calc_sheet_reference, a_cost_build_up_from_the_library_lands_under_the_item)
{
    tarnok::frmbestek& w = open_calculation({{"020010", 2}});
    const std::string xml =
        "<mand><kigofragment><Specificatie Code=\"WP7\" DeelFactor=\"1\">"
        "<Omschrijving>Riool</Omschrijving><Eenheid>m1</Eenheid><ArbeidGroep><Regel>"
        "<Omschrijving>graven</Omschrijving><Eenheid>u</Eenheid><Code>A1</Code>"
        "<Prijs>40,00</Prijs><Hoeveelheid>2</Hoeveelheid></Regel></ArbeidGroep>"
        "</Specificatie></kigofragment></mand>";
    ui::clipboard::set_text("mijn eigen tekst");
    table(w).go(record_at(w, "2302001000", 0));
    EXPECT_EQ(w.reedovernemen(xml), "");
    EXPECT_EQ(build_up_lines(w, "020010"), (std::vector<std::string>{"WP7", "WP7 A1"}))
        << "the work package and its line";
    EXPECT_EQ(ui::clipboard::plain_text(), "mijn eigen tekst");
    ui::clipboard::empty();
}

TEST_F(frmbestek_calc_sheet_reference, tender_prices_from_xml_are_one_undo_step)
{
    tarnok::frmbestek& w = open_calculation(
        {{"020010", 3}, {"020020", 4}},
        // Amounts that the quantities divide into whole cents, so that they stand as typed.
        {{"02001000", "postbedrag", "6"}, {"02002000", "postbedrag", "5"}});
    const fs::path file = fs::path(files::temp_folder()) / "prijzen.xml";
    std::ofstream(file) << "<Begroting><bestekpost><nummer>020010</nummer><bedrag>1000.00"
                           "</bedrag></bestekpost><bestekpost><nummer>020020</nummer><prijs>"
                           "12.5</prijs></bestekpost></Begroting>";
    const int steps = w.journal()->undonummer;
    choose(file.string());
    ASSERT_TRUE(run("invoegeninschrijfstaat"));
    EXPECT_DOUBLE_EQ(field(w, "02001000", 0, "calcbedrag"), 999.99);
    EXPECT_DOUBLE_EQ(field(w, "02001000", 0, "prijs"), 333.33);
    EXPECT_DOUBLE_EQ(field(w, "02002000", 0, "calcbedrag"), 50);
    EXPECT_DOUBLE_EQ(w.window_locals().s_totaal, 1049.99);
    EXPECT_EQ(w.journal()->undonummer, steps + 1);
    EXPECT_EQ(w.journal()->caption(w.journal()->undonummer), "Invoegen inschrijvingsstaat");
    ASSERT_TRUE(app_->commands().run("gcStatehandler.execute2('undo.maakongedaan')"));
    EXPECT_DOUBLE_EQ(field(w, "02001000", 0, "calcbedrag"), 6);
    EXPECT_DOUBLE_EQ(field(w, "02002000", 0, "calcbedrag"), 5);
    fs::remove(file);
}

// A priced tender schedule written by the exchange writers as ZSU and as ZSX and read into
// an unpriced document gives its amounts back: scaled to another quantity, a tail item
// unchanged, an item whose text goes on after the document's matched by it.
TEST_F(frmbestek_calc_sheet_reference, a_schedule_written_as_zsu_and_as_zsx_brings_its_amounts)
{
    // Item 020020 of another main code, its own text going on after the one it is read into.
    const std::vector<entered_item> priced{
        {"020010", 10}, {"020020", 5, "721099", "post 020020 met meer"}, {"910010", 1}};
    fs::copy(RSX_SOURCE_DIR, root_ / "RSX", fs::copy_options::recursive);
    tarnok::frmbestek& source = open_calculation(priced, {{"02001000", "postbedrag", "1000"},
                                                          {"02002000", "postbedrag", "60"},
                                                          {"91001000", "postbedrag", "250"}});
    // Both writers ask whether the amounts go along: yes.
    QTimer with_amounts;
    QObject::connect(&with_amounts, &QTimer::timeout, [] {
        if (auto* d = dynamic_cast<tarnok::frmzsu*>(QApplication::activeModalWidget())) {
            d->with_amounts()->setChecked(true);
            d->done(d->choice());
        }
    });
    with_amounts.start(10);
    std::vector<fs::path> files;
    for (const auto& [writer, name] : {std::pair{"exp_rsu", "inschrijving.zsu"},
                                       std::pair{"exp_rsx2015", "inschrijving.zsx"}}) {
        const fs::path file = fs::path(files::temp_folder()) / name;
        const tarnok::format_call* write = tarnok::find_format(writer);
        ASSERT_NE(write, nullptr) << writer;
        ASSERT_TRUE((*write)(source, file.string())) << writer;
        // The RAW text writer ends the file's name in "0".
        files.push_back(fs::exists(file)
                            ? file
                            : file.parent_path() / ("inschrijving0" + file.extension().string()));
        ASSERT_TRUE(fs::exists(files.back())) << files.back();
    }
    with_amounts.stop();

    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        // A tail item of another quantity, found by its text.
        tarnok::frmbestek& w = open_calculation(
            {{"020010", 12}, {"020020", 5, "711099", "post 020020"}, {"910010", 3}});
        choose(file.string());
        ASSERT_TRUE(run("invoegeninschrijfstaat"));
        EXPECT_DOUBLE_EQ(field(w, "02001000", 0, "prijs"), 100);
        EXPECT_DOUBLE_EQ(field(w, "02001000", 0, "calcbedrag"), 1200);
        EXPECT_DOUBLE_EQ(field(w, "02002000", 0, "calcbedrag"), 60) << "by its text";
        EXPECT_DOUBLE_EQ(field(w, "02002000", 0, "prijs"), 12);
        EXPECT_DOUBLE_EQ(field(w, "91001000", 0, "calcbedrag"), 250) << "a tail item as it was";
        EXPECT_EQ(w.journal()->caption(w.journal()->undonummer), "Invoegen inschrijvingsstaat");
        fs::remove(file);
    }
}

} // namespace
