// A reference budget: the build-up of every item without an amount taken from the same
// item of another document, through the clipboard table, with its log; and a tender
// schedule document whose prices come over.

#include "calc_fixture.h"
#include "recording_window.h"

#include "../document/window_double.h"
#include "../temp_table_paths.h"

#include "app/datafolder/temp_tables.h"
#include "calc/outside_readers.h"
#include "document/locals.h"
#include "document/row_editor_text.h"
#include "document/row_plain_text.h"
#include "document/spreadsheet_export.h"
#include "document/typed_cells.h"
#include "exchange/material_list.h"
#include "plans/plan_window.h"
#include "plans/plans.h"
#include "window/views/view_switch.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <set>

namespace calc_test {
namespace {

// What the window's paste got from the work table, per item.
struct pasted
{
    std::string item;
    std::vector<std::string> rows; // indicatief, main code, quantity, reference quantity
};

// The exchange's spreadsheet reader, what it was asked kept.
class workbook_readers : public tarnok::estimates::exchange_outside_readers
{
public:
    bool imp_excel(xbase::session& s, const std::string& alias, const std::string& file,
                   double calcset, tarnok::master_data& data) override
    {
        asked.push_back(file + " " + text::alltrim(text::str(calcset, 4, 0)));
        return exchange_outside_readers::imp_excel(s, alias, file, calcset, data);
    }
    std::vector<std::string> asked;
};

class reference_window : public recording_window
{
public:
    explicit reference_window(xbase::session& s, std::string alias)
        : s_(s), alias_(std::move(alias))
    {
    }
    std::string choose_file(int action) override
    {
        actions.push_back(action);
        return file;
    }
    std::string document_file() const override { return "/werk/Bestek.bst"; }
    bool paste_reference() override
    {
        xbase::table& doc = s_.get(alias_);
        pasted p{text::left(doc.get("indicatief").as_string(), 6), {}};
        xbase::table& work = s_.get("_rawtemp");
        for (work.go_top(); !work.eof(); work.skip(1))
            p.rows.push_back(text::rtrim(work.get("indicatief").as_string()) + " " +
                             text::rtrim(work.get("hoofdcode").as_string()) + " " +
                             text::alltrim(text::str(work.get("hoeveelhd").as_number(), 10, 2)) +
                             " " + text::alltrim(text::str(work.get("hvrvp").as_number(), 10, 3)));
        pastes.push_back(p);
        return true;
    }
    void show_log(const std::string& text, const std::string& caption) override
    {
        logs.push_back(caption + ": " + text);
    }
    void show_calculation() override { ++calculation_shown; }
    // A reader that made its copy and then refused the file.
    bool read_tender_schedule(const std::string&, const std::filesystem::path& working) override
    {
        for (const char* ext : {".bst", ".fpt", ".cdx"})
            std::ofstream(working.string() + ext) << "half";
        return false;
    }
    tarnok::outside_readers* readers() override { return with_readers ? &workbook : nullptr; }
    workbook_readers workbook;
    bool with_readers = false;
    std::string file;
    std::vector<int> actions;
    std::vector<pasted> pastes;
    std::vector<std::string> logs;
    int calculation_shown = 0;

private:
    xbase::session& s_;
    std::string alias_;
};

class reference_budget : public calc_fixture
{
public:
    void SetUp() override
    {
        calc_fixture::SetUp();
        // A temp folder of this test's own, for other tests work in theirs at the same time.
        if (const char* was = std::getenv("XDG_CACHE_HOME")) cache_was_ = was;
        setenv("XDG_CACHE_HOME", (fs::path(dir_.path().toStdString()) / "cache").c_str(), 1);
        temp_paths_.emplace((fs::path(dir_.path().toStdString()) / "").string());
        window = std::make_unique<reference_window>(s_, host_.alias);
        make_engine(window.get());
    }
    void TearDown() override
    {
        tarnok::delrawtemp(&s_);
        tarnok::delrawcopytemp(&s_);
        temp_paths_.reset();
        calc_fixture::TearDown();
        if (cache_was_)
            setenv("XDG_CACHE_HOME", cache_was_->c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
    }
    // An item of the catalogue code 711010 in the document, its quantity typed; its unit
    // typed over when it is not the catalogue's m3.
    long item(const std::string& number, double quantity, const std::string& unit = "m3")
    {
        const long h = add_item(number, quantity);
        if (unit != "m3") {
            at(head_text(h));
            tarnok::document::store_unit(doc(), unit);
        }
        return h;
    }
    // The calculation's note on the item, as its note command adds it.
    void add_note(const std::string& number)
    {
        const std::string was = locals().fold_mode;
        tarnok::views::switch_module(locals(), "CALC");
        tarnok::plan_window face;
        tarnok::document_settings settings;
        settings.data_folder = data_;
        tarnok::plans notes(s_, host_, locals(), content_window_, face, settings);
        at(add_item_row(number));
        notes.aantekeninginvoegen();
        tarnok::views::switch_module(locals(), was);
        s_.select(host_.alias);
    }
    // The item's text typed in its text row, stored as the text editor stores it. (The
    // grid then copies a free item's first line into its head row, which reads the same.)
    void type_text(const std::string& number, const std::string& text)
    {
        const long head = add_item_row(number);
        tarnok::document::store_row_text(doc(), head_text(head), text);
    }
    long add_item_row(const std::string& number)
    {
        xbase::table& t = s_.select(host_.alias);
        if (!tarnok::document::seek_row(t, "23" + number + "00")) {
            ADD_FAILURE() << "no item " << number;
            return 0;
        }
        return t.recno();
    }
    // What the document's item has as its text, main code, unit and quantity code.
    fields as_inserted(long head)
    {
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        t.go(head);
        return {{"tekst", text::rtrim(tarnok::document::row_plain_text(t))},
                {"hoofdcode", text::rtrim(t.get("hoofdcode").as_string())},
                {"eenheid", text::rtrim(t.get("eenheid").as_string())},
                {"code_hvh", text::rtrim(t.get("code_hvh").as_string())}};
    }
    static std::set<fs::path> temp_files()
    {
        std::set<fs::path> out;
        for (const auto& entry : fs::directory_iterator(files::temp_folder()))
            out.insert(entry.path());
        return out;
    }
    std::unique_ptr<reference_window> window;
    std::optional<std::string> cache_was_;
    std::optional<scoped_temp_table_paths> temp_paths_;
};

TEST_F(reference_budget, only_items_without_an_amount_take_the_reference_s_build_up)
{
    const std::string own = as_inserted(item("220100", 20)).at("tekst").as_string();
    ASSERT_TRUE(own.starts_with("Ontgraven")) << own;
    item("220200", 5);
    typing().type_unit_price("220200", 10);
    item("220300", 5, "m2");
    item("220400", 8);
    item("220500", 1);
    // The reference as the program writes an estimate: items from the catalogue and one
    // typed in without a main code, their quantities and texts typed, tariffs dropped on
    // them, a note of the calculation.
    window->file = (fs::path(dir_.path().toStdString()) / "Referentie.bst").string();
    write_other_document(window->file, [&] {
        item("220100", 10);
        add_line("220100", "T100", 4);
        add_line("220100", "T200", 2.5);
        add_note("220100");
        item("220200", 5);
        add_line("220200", "T100", 1);
        item("220300", 5);
        add_line("220300", "T100", 1);
        typing().type_new_item("220400", "m3", 2, 0);
        type_text("220400", "Iets anders");
        add_line("220400", "T300", 6);
        // Another item's lines are never taken along.
        item("220600", 1);
        add_line("220600", "T100", 9);
    });

    const auto before = temp_files();
    ASSERT_TRUE(calc().invoegenreferentiebegroting());
    EXPECT_EQ(window->actions, std::vector<int>{5});
    ASSERT_EQ(window->pastes.size(), 2u) << "one paste per item taken";
    EXPECT_EQ(window->pastes[0].item, "220100");
    EXPECT_EQ(window->pastes[0].rows,
              (std::vector<std::string>{"220100CC T100 4.00 10.000", "220100CC T200 2.50 10.000",
                                        "220100OC  0.00 10.000"}))
        << "build-up lines and notes, each with the reference item's quantity";
    EXPECT_EQ(window->pastes[1].item, "220400");
    EXPECT_EQ(window->pastes[1].rows, std::vector<std::string>{"220400CC T300 6.00 2.000"});
    ASSERT_EQ(window->logs.size(), 1u);
    EXPECT_EQ(window->logs[0], "Invoegen referentiebegroting: Bestek: /werk/Bestek.bst\r\n"
                               "Referentiebegroting: " +
                                   window->file +
                                   "\r\n"
                                   "postnr: 220200 is al begroot\r\n"
                                   "postnr: 220300 andere hoofdcode of eenheid\r\n"
                                   "postnr: 220400 andere romptekst; begroting wel overgenomen\r\n"
                                   "postnr: 220400 lege hoofdcode; begroting wel overgenomen\r\n");
    EXPECT_EQ(window->statuses.front(), "Inlezen referentiebegroting; post 220100");
    EXPECT_FALSE(s_.used("_rawtemp")) << "the work table goes after each paste";
    EXPECT_EQ(temp_files(), before) << "the reference's working copy is removed";
}

TEST_F(reference_budget, a_spreadsheet_another_kind_or_the_own_file_changes_nothing)
{
    item("220100", 20);
    struct refusal
    {
        const char* reason;
        std::string file;
        std::vector<std::string> told;
    };
    const std::vector<refusal> cases = {
        {"a spreadsheet while its reader is not built",
         "/werk/Begroting.xls",
         {"Inlezen referentiebegroting: Een referentiebegroting uit een Excel-sheet kan in "
          "deze versie nog niet ingelezen worden."}},
        {"another kind", "/werk/Begroting.txt", {}},
        {"the document's own file", "/WERK/bestek.BST", {}},
        {"nothing chosen", "", {}},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.reason);
        window->told.clear();
        window->file = c.file;
        EXPECT_FALSE(calc().invoegenreferentiebegroting());
        EXPECT_EQ(window->told, c.told);
        EXPECT_TRUE(window->pastes.empty());
        EXPECT_TRUE(window->logs.empty());
    }
}

TEST_F(reference_budget, a_tender_schedule_document_brings_its_matching_prices)
{
    // The source's item is priced in another document as a calculator prices it: from the
    // catalogue (main code 711010) with its quantity, unit, settlement code and amount
    // typed, or typed in as a new item with its text and settlement code; `text` is the
    // document's item text.
    const auto from_catalogue = [this](const std::string& number, double quantity, double amount,
                                       const std::string& unit = "m3",
                                       const std::string& settlement = {}) {
        const long h = item(number, quantity, unit);
        if (!settlement.empty())
            tarnok::document::store_settlement_code(at(head_text(h)), settlement);
        if (amount != 0) typing().type_amount(number, amount);
    };
    const auto typed_in = [this](const std::string& number, const std::string& text) {
        typing().type_new_item(number, "m3", 12, 0);
        type_text(number, text);
        // The settlement code the catalogue gives the document's items.
        tarnok::document::store_settlement_code(at(head_text(add_item_row(number))), "V");
        typing().type_amount(number, 60);
    };
    struct match_case
    {
        const char* reason;
        std::function<void(const std::string& number, const std::string& text)> source;
        double unit, amount;
    };
    // The document's items have a quantity of 12.
    const std::vector<match_case> cases = {
        {"another quantity: the unit price times the document's",
         [&](const std::string& n, const std::string&) { from_catalogue(n, 10, 1000); }, 100,
         1200},
        {"the source's text goes on after the document's, no main code",
         [&](const std::string& n, const std::string& text) { typed_in(n, text + " extra"); }, 5,
         60},
        {"no main code and another text",
         [&](const std::string& n, const std::string&) { typed_in(n, "Anders"); }, 0, 0},
        {"another unit",
         [&](const std::string& n, const std::string&) { from_catalogue(n, 12, 60, "m2"); }, 0, 0},
        {"another settlement code",
         [&](const std::string& n, const std::string&) { from_catalogue(n, 12, 60, "m3", "N"); },
         0, 0},
        {"no amount and no price",
         [&](const std::string& n, const std::string&) { from_catalogue(n, 12, 0); }, 0, 0},
    };
    std::vector<long> heads;
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        heads.push_back(item("2201" + std::to_string(i) + "0", 12));
        const fields own = as_inserted(heads.back());
        ASSERT_NE(own.at("code_hvh").as_string(), "N");
        ASSERT_NE(own.at("hoofdcode").as_string(), "");
        ASSERT_NE(own.at("tekst").as_string(), "Anders");
        texts.push_back(own.at("tekst").as_string());
    }
    // A tail item takes the source's amount unchanged, whatever its own quantity.
    const long tail = item("910010", 5);
    double source_price = 0;
    window->file = (fs::path(dir_.path().toStdString()) / "Inschrijving.bst").string();
    write_other_document(window->file, [&] {
        for (std::size_t i = 0; i < cases.size(); ++i)
            cases[i].source("2201" + std::to_string(i) + "0", texts[i]);
        const long h = item("910010", 3);
        typing().type_amount("910010", 250);
        source_price = number(h, "prijs");
    });
    ASSERT_NE(number(tail, "prijs"), source_price);

    ASSERT_TRUE(calc().invoegeninschrijfstaat());
    EXPECT_EQ(window->actions, std::vector<int>{4});
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].reason);
        EXPECT_DOUBLE_EQ(number(heads[i], "prijs"), cases[i].unit);
        EXPECT_DOUBLE_EQ(number(heads[i], "calcbedrag"), cases[i].amount);
    }
    EXPECT_EQ(number(tail, "calcbedrag"), 250);
    EXPECT_EQ(number(tail, "prijs"), source_price);
    EXPECT_EQ(window->journal.log,
              (std::vector<std::string>{"nieuw Invoegen inschrijvingsstaat", "DIVERSE 23 220100",
                                        "DIVERSE 23 220110", "DIVERSE 23 910010", "afsluiten"}));
    EXPECT_EQ(window->calculation_shown, 1);
}

// A source that cannot be read leaves nothing of its working copy in the temp folder.
TEST_F(reference_budget, a_refused_source_leaves_no_working_copy)
{
    const long head = item("220100", 20);
    typing().type_unit_price("220100", 0.25);
    ASSERT_EQ(number(head, "calcbedrag"), 5);
    const auto before = temp_files();
    const fs::path broken = fs::path(dir_.path().toStdString()) / "Kapot.bst";
    std::ofstream(broken) << "geen tabel";
    struct source_case
    {
        const char* reason;
        std::string file;
        bool schedule;
        std::string told;
    };
    for (const source_case& c :
         {source_case{"a schedule file the reader refuses",
                      (fs::path(dir_.path().toStdString()) / "a.zsx").string(), true, ""},
          source_case{"the same for a ZSU", "/werk/a.ZSU", true, ""},
          source_case{"a document that is no table", broken.string(), true,
                      "Inlezen inschrijvingsstaat: Dit is geen geldige "
                      "inschrijvingsstaat"},
          source_case{"a reference that is no table", broken.string(), false,
                      "Inlezen referentiebegroting: Dit is geen geldige "
                      "referentiebegroting."}}) {
        SCOPED_TRACE(c.reason);
        window->file = c.file;
        window->told.clear();
        EXPECT_FALSE(c.schedule ? calc().invoegeninschrijfstaat()
                                : calc().invoegenreferentiebegroting());
        EXPECT_EQ(window->told,
                  c.told.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.told});
        EXPECT_EQ(temp_files(), before);
        EXPECT_EQ(number(head, "calcbedrag"), 5);
    }
    EXPECT_TRUE(window->journal.log.empty());
}

} // namespace
} // namespace calc_test

namespace calc_test {
namespace {

// A workbook goes through the exchange's reader into an empty estimate of the data folder,
// whose build-up is then taken as a document's.
TEST_F(reference_budget, a_workbook_is_read_through_the_outside_reader)
{
    item("220100", 20);
    // The reference estimate exported as a workbook of build-ups with element numbers.
    const fs::path estimate = fs::path(dir_.path().toStdString()) / "Begroting.bst";
    write_other_document(estimate, [&] {
        add_item("220100", 10);
        add_line("220100", "T100", 4);
    });
    const fs::path book = fs::path(dir_.path().toStdString()) / "Begroting.xls";
    {
        doc_test::window_double exporting(estimate.parent_path(), data_, estimate.parent_path(),
                                          "calc");
        exporting.alias = "EXPORTED";
        exporting.working = (estimate.parent_path() / estimate.stem()).string();
        exporting.settings.data_folder = data_;
        // Opened in a window of its own, with that window's engine.
        tarnok::data master(exporting.s, data_);
        tarnok::calc engine(exporting.s, exporting.alias, exporting.window_locals(), master,
                            settings_);
        exporting.start(engine);
        exporting.layout = 31;
        ASSERT_TRUE(tarnok::exp_excel(exporting, book.string()));
    }
    window->with_readers = true;
    window->file = book.string();
    const auto before = temp_files();
    ASSERT_TRUE(calc().invoegenreferentiebegroting());
    EXPECT_EQ(window->workbook.asked,
              std::vector<std::string>{book.string() + " " +
                                       text::alltrim(text::str(locals().calcset, 4, 0))});
    ASSERT_EQ(window->pastes.size(), 1u);
    EXPECT_EQ(window->pastes[0].rows, std::vector<std::string>{"220100CC T100 4.00 10.000"});
    EXPECT_TRUE(window->told.empty());
    EXPECT_EQ(temp_files(), before) << "the scratch table is removed";

    // A workbook the reader cannot read is no reference, and leaves nothing behind.
    window->pastes.clear();
    window->file = (fs::path(dir_.path().toStdString()) / "Kapot.xls").string();
    std::ofstream(window->file) << "geen rekenblad";
    EXPECT_FALSE(calc().invoegenreferentiebegroting());
    EXPECT_EQ(window->told, std::vector<std::string>{"Inlezen referentiebegroting: Dit is geen "
                                                     "geldige referentiebegroting."});
    EXPECT_TRUE(window->pastes.empty());
    EXPECT_EQ(temp_files(), before);
}

} // namespace
} // namespace calc_test
