// Copy, cut, delete and paste of document lines between two real document windows of
// one process: the program's clipboard table, the marker on the system clipboard, the
// groups as they arrive, undo of both, and the refusals that leave everything as it was.
#include "../chosen_deficode.h"
#include "../grid/exchange_document.h"
#include "clipboard_window_fixture.h"
#include "definitive_administration.h"
#include "tree_entry_drop.h"

#include "app/datafolder/temp_tables.h"
#include "app/settings/rawglobals.h"
#include "app/windows/list_controls.h"
#include "calc/calc.h"
#include "calc/dialogs/frmformuletarief2.h"
#include "content/bestek_content.h"
#include "content/program_clipboard.h"
#include "document/row_plain_text.h"
#include "document/typed_item.h"
#include "platform/rtf/reader.h"
#include "platform/ui/clipboard/clipboard.h"
#include "window/frmlettertype.h"
#include "window/journal/undo.h"
#include "window/selection/line_selection.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace window_test;
using ui::button;

// The formula `formula` of the item's first text row (its variables numbered from the
// dialog's own) naming the head rows of `named`, as the quantity's formula dialog stores
// it: each named row gets its identifier.
void enter_formula(tarnok::frmbestek& w, const std::string& item,
                   const std::vector<std::string>& named, const std::string& formula)
{
    xbase::table& t = w.session().select(w.name());
    ASSERT_TRUE(tarnok::document::seek_row(t, "23" + item + "00"));
    t.skip();
    ASSERT_EQ(t.get("regelnr").as_number(), 1);
    auto* engine = dynamic_cast<tarnok::calc*>(w.calc());
    ASSERT_NE(engine, nullptr);
    tarnok::frmformuletarief2 d(w.session(), w.name(), *engine, w.window_locals(), false);
    d.optFormule->setChecked(true);
    // A sub-item's dialog offers its main item already; placeholders are marked first so
    // that a renumbered one is not renumbered again.
    std::string f = formula;
    for (std::size_t i = 0; i < named.size(); ++i) {
        const std::string key = "W" + named[i];
        auto at = std::find(d.keys().begin(), d.keys().end(), key);
        if (at == d.keys().end()) {
            d.add_variable(key);
            at = std::find(d.keys().begin(), d.keys().end(), key);
        }
        ASSERT_NE(at, d.keys().end()) << key;
        f = text::strtran(f, "<" + std::to_string(i + 1) + ">",
                          "<#" + std::to_string(at - d.keys().begin() + 1) + ">");
    }
    d.txtFormule->setText(QString::fromStdString(text::strtran(f, "<#", "<")));
    d.akkoord();
}

// Every live row of every part as "part key/line text", in main order.
std::vector<std::string> all_rows(xbase::table& t)
{
    const xbase::position_guard keep(t);
    t.clear_filter();
    t.set_order(t.has_tag("zp1") ? "zp1" : "");
    std::vector<std::string> out;
    for (t.go_top(); !t.eof(); t.skip())
        if (!text::alltrim(t.get("bestekdeel").as_string()).empty())
            out.push_back(t.get("bestekdeel").as_string() + " " +
                          text::rtrim(t.get("indicatief").as_string()) + "/" +
                          std::to_string(int(t.get("regelnr").as_number())) + " " +
                          tarnok::document::row_plain_text(t) + " " +
                          text::rtrim(t.get("hoofdcode").as_string()));
    return out;
}

class frmbestek_paste : public clipboard_window_test
{
protected:
    // The rows of part 23 of main code `code` in `t`, filter or not, each as its key and the
    // field `shown`.
    static std::vector<std::string> rows_of_code(xbase::table& t, const std::string& code,
                                                 const char* shown)
    {
        std::vector<std::string> out;
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == "23" &&
                text::rtrim(t.get("hoofdcode").as_string()) == code)
                out.push_back(text::rtrim(t.get("indicatief").as_string()) + " " +
                              text::rtrim(t.get(shown).as_string()));
        return out;
    }
    // The item of head key `key` selected in window 1, the window active then, and copied;
    // window 2 active on item 010002's text row, where a paste goes.
    void copied_to_second(const std::string& key)
    {
        ASSERT_TRUE(w1_->Activate());
        select_at(*w1_, "23", key, 0);
        w1_->copy("C");
        ASSERT_TRUE(w2_->Activate());
        go_row(*w2_, "23", "01000200", 1);
    }
    // Window 1 on a source the program writes: the fixture's items (010001's catalogue
    // deficode row among them), tariff T100 dropped onto item 010001 from the explorer's
    // tree, item 010011 of main code 711020 from the catalogue and the provisions' article
    // 010101 with its clause; window 2 on the fixture document. `zero`: the target has
    // zero item 010000 besides, typed as a new item. `more` writes rows into the source first.
    void
    open_program_both(bool zero = false,
                      const std::function<void(tarnok::bestek_content&, xbase::table&)>& more = {})
    {
        const std::string n = std::to_string(++opened_);
        if (!master_data_) open_program_master_data();
        master_data_ = true;
        w1_ = &open_document({}, more, new_bestek_template, "bron" + n);
        go_row(*w1_, "23", "01000100", 1);
        drop_tree_entry(*w1_, app_->global.get(), "T100", "00",
                        y_of(*w1_, recno_of(*w1_, "23", "01000100", 1)));
        ASSERT_TRUE(dynamic_cast<tarnok::bestek_content&>(*w1_->content())
                        .insertbestekspost("010011", "711020", {}));
        add_provisions(*w1_);
        w2_ = &open_document(
            {},
            [zero](tarnok::bestek_content& c, xbase::table& t) {
                if (!zero) return;
                tarnok::document::write_new_item(t, "010000", "");
                c.legeregelsinvoegen();
            },
            new_bestek_template, "doel" + n);
    }
    // The program's source and target, and formulas as the quantity's formula dialog
    // stores them: the formula of item 010011's first text row names item 010001,
    // outside it, and item 010002's names it, which gives its head row an identifier; the
    // target's zero item is named by item 010001's.
    void open_both(bool zero = false)
    {
        open_program_both(zero);
        enter_formula(*w1_, "010011", {"010001"}, "<1>*2");
        enter_formula(*w1_, "010002", {"010011"}, "<1>");
        if (zero) enter_formula(*w2_, "010001", {"010000"}, "<1>");
    }
    // Every block of chapter 01 in part `part` of the source selected, as clicks in the
    // margin select them, and copied as RAW text. A selection stays in one part: a block
    // of another part clears it.
    void copy_chapter_as_raw_text(const std::string& part)
    {
        xbase::table& t = table(*w1_);
        std::vector<std::string> heads;
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string code = text::rtrim(t.get("indicatief").as_string());
            if (text::alltrim(t.get("bestekdeel").as_string()) == part && code.starts_with("01") &&
                t.get("regelnr").as_number() == 0)
                heads.push_back(code);
        }
        ASSERT_FALSE(heads.empty()) << part;
        for (const std::string& code : heads) {
            go_row(*w1_, part, code, 0);
            if (!t.get("selected").as_logical()) select_at(*w1_, part, code, 0);
        }
        w1_->copy("U");
    }
    // The provisions and then the items of chapter 01 copied as RAW text from the source,
    // each pasted into the target on item 010002's text row.
    void paste_provisions_then_items_as_raw_text()
    {
        for (const char* part : {"30", "23"}) {
            SCOPED_TRACE(part);
            copy_chapter_as_raw_text(part);
            const std::string raw = ui::clipboard::plain_text();
            // The clipboard header record: "990000", then "0313".
            EXPECT_TRUE(raw.starts_with("9900000313")) << raw.substr(0, 20);
            EXPECT_TRUE(tarnok::structured_text(raw));
            // The buffer is not touched.
            EXPECT_FALSE(app_->session().used("_rawcopytemp"));
            go_row(*w2_, "23", "01000200", 1);
            EXPECT_TRUE(w2_->paste());
            EXPECT_EQ(w2_->journal()->caption(w2_->journal()->undolaatste), "Plakken");
        }
    }
    bool master_data_ = false;

    // Every live row of a part as "key/line text", in main order.
    std::vector<std::string> rows_of(tarnok::frmbestek& w, const std::string& part)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.clear_filter();
        t.set_order("zp1");
        std::vector<std::string> out;
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == part &&
                !text::alltrim(t.get("indicatief").as_string()).empty())
                out.push_back(text::rtrim(t.get("indicatief").as_string()) + "/" +
                              std::to_string(int(t.get("regelnr").as_number())) + " " +
                              tarnok::document::row_plain_text(t));
        return out;
    }
    // Selects the block at the row in window w, as a click in the margin does.
    void select_at(tarnok::frmbestek& w, const std::string& part, const std::string& code,
                   double line)
    {
        go_row(w, part, code, line);
        w.selection().myselect(table(w), w.window_locals(), {}, false, false);
    }
    int steps(tarnok::frmbestek& w) { return w.journal()->undolaatste; }

    tarnok::frmbestek* w1_ = nullptr;
    tarnok::frmbestek* w2_ = nullptr;
};

TEST_F(frmbestek_paste, copy_leaves_the_marker_and_every_column_in_the_buffer)
{
    open_both();
    const auto source = all_rows(table(*w1_));
    const int journal = steps(*w1_);
    select_at(*w1_, "23", "01000100", 0);
    w1_->copy("C");
    EXPECT_EQ(ui::clipboard::plain_text(), "9999999999999");
    xbase::table& b = app_->session().get("_rawcopytemp");
    for (const auto& f : table(*w1_).fields())
        EXPECT_TRUE(b.has_field(f.name)) << f.name;
    EXPECT_TRUE(b.has_field("catversie"));
    std::vector<std::string> keys;
    for (b.go_top(); !b.eof(); b.skip()) {
        keys.push_back(text::rtrim(b.get("indicatief").as_string()));
        EXPECT_EQ(b.get("catversie").as_number(), w1_->window_locals().s_versie);
    }
    // The tariff's build-up line and the catalogue's deficode row come along.
    for (const char* key : {"010001CC", "01000110"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end())
            << key << "\n"
            << ::testing::PrintToString(keys);
    // The copy clears the selection and changes nothing.
    EXPECT_TRUE(w1_->selection().selstart.empty());
    EXPECT_EQ(steps(*w1_), journal);
    EXPECT_EQ(all_rows(table(*w1_)), source);
}

// A paste case: the block copied in window 1, the row window 2 stands on, the settings,
// the answers given, and rows that must (or must not) be in window 2's part afterwards.
struct paste_case
{
    const char* name;
    const char* source_part;
    const char* source_code;
    const char* target_part;
    const char* target_code;
    double target_line;
    bool vast = false;
    std::vector<button> answers = {};
    std::vector<std::string> present = {};
    std::vector<std::string> absent = {};
    const char* question = "";
    std::vector<std::string> once = {}; // rows that are there exactly once
    bool general_file = true;           // the sample's general bestek file is on the search path
};

TEST_F(frmbestek_paste, pastes_each_case_into_the_second_window)
{
    const paste_case cases[] = {
        {"an item renumbered after the cursor's item keeps its deficode and build-up line",
         "23",
         "01000100",
         "23",
         "01000200",
         1,
         false,
         {},
         {"01000300/0 Ontgraven van proefgrond",
          "01000300/2 Verrekening naar het profiel van ontgraving.", "01000310/1 grondsoort: klei",
          "010003CC/1 Grondwerker", "01000200/0 Aanbrengen van proefbestrating"}},
        {"an item pasted at a number in use moves the items from there up",
         "23",
         "01000100",
         "23",
         "01000100",
         1,
         false,
         {},
         {"01000100/0 Ontgraven van proefgrond", "01000200/0 Ontgraven van proefgrond",
          "01000210/1 grondsoort: klei", "01000300/0 Aanbrengen van proefbestrating"},
         {"01000200/0 Aanbrengen van proefbestrating"}},
        {"a kept number overwrites the item after Yes",
         "23",
         "01000100",
         "23",
         "01000200",
         1,
         true,
         {button::yes},
         {"01000110/1 grondsoort: klei", "010001CC/1 Grondwerker",
          "01000200/0 Aanbrengen van proefbestrating"},
         {},
         "Bij het kopiëren wordt bestekspost 010001 overschreven.\rWilt u doorgaan?",
         {"01000100/0 Ontgraven van proefgrond", "01000110/1 grondsoort: klei"}},
        {"a follow-up item takes the next follow-up number",
         "23",
         "01001100",
         "23",
         "01000200",
         1,
         false,
         {},
         {"01000300/0 Aanvullen met zand",
          "01000300/1 Aanvullen van ontgravingen met zand, in lagen verdicht."}},
        {"an article renumbered gets the general bestek file's titles above it",
         "30",
         "01010100",
         "23",
         "01000200",
         1,
         false,
         {},
         {"01  0000/0 Algemeen", "01010000/0 Begrippen", "01010100/0 ARTIKEL EEN",
          "01010101/1 Tekst van het lid"}},
        {"without a general bestek file an article renumbered gets placeholder titles",
         "30",
         "01010100",
         "23",
         "01000200",
         1,
         false,
         {},
         {"01  0000/0 NIEUW HOOFDSTUK", "01010000/0 NIEUWE PARAGRAAF", "01010100/0 ARTIKEL EEN",
          "01010101/1 Tekst van het lid"},
         {},
         "",
         {},
         false},
    };
    for (const paste_case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.general_file) {
            const fs::path data = own_data_folder("zonder_abb");
            for (const char* ext : {".bst", ".fpt", ".cdx"})
                fs::remove(fs::path(data / "abb-2010-12").replace_extension(ext));
        }
        open_program_both();
        app_->global->iscopyvastpostnr = c.vast;
        select_at(*w1_, c.source_part, c.source_code, 0);
        w1_->copy("C");
        go_row(*w2_, c.target_part, c.target_code, c.target_line);
        prompts_.questions.clear();
        for (button b : c.answers)
            prompts_.answer(b);
        run("gcStatehandler.execute2('paste')");
        const auto rows = rows_of(*w2_, c.source_part);
        for (const std::string& r : c.present)
            EXPECT_NE(std::find(rows.begin(), rows.end(), r), rows.end())
                << r << "\n"
                << ::testing::PrintToString(rows);
        for (const std::string& r : c.absent)
            EXPECT_EQ(std::find(rows.begin(), rows.end(), r), rows.end()) << r;
        for (const std::string& r : c.once)
            EXPECT_EQ(std::count(rows.begin(), rows.end(), r), 1) << r;
        if (*c.question) {
            ASSERT_EQ(prompts_.questions.size(), 1u);
            EXPECT_EQ(prompts_.questions[0].text, c.question);
            EXPECT_EQ(prompts_.questions[0].title, "Kopiëren");
        }
        EXPECT_EQ(w2_->journal()->caption(w2_->journal()->undolaatste), "Plakken");
        close_all();
        app_->global->datadirectory = SAMPLE_DATA_DIR;
        files::set_data_folder(SAMPLE_DATA_DIR);
    }
}

TEST_F(frmbestek_paste, pasting_twice_pastes_twice_and_undo_restores_the_target_exactly)
{
    open_program_both();
    select_at(*w1_, "23", "01000100", 0);
    w1_->copy("C");
    const auto before = all_rows(table(*w2_));
    go_row(*w2_, "23", "01000200", 1);
    run("gcStatehandler.execute2('paste')");
    const auto once = all_rows(table(*w2_));
    run("gcStatehandler.execute2('paste')");
    const auto rows = rows_of(*w2_, "23");
    for (const char* item :
         {"01000300/0 Ontgraven van proefgrond", "01000400/0 Ontgraven van proefgrond",
          "01000310/1 grondsoort: klei", "01000410/1 grondsoort: klei"})
        EXPECT_NE(std::find(rows.begin(), rows.end(), item), rows.end()) << item;
    // The clipboard still holds what was copied, and the marker.
    EXPECT_EQ(ui::clipboard::plain_text(), "9999999999999");
    EXPECT_GT(app_->session().get("_rawcopytemp").reccount(), 0);
    const auto twice = all_rows(table(*w2_));
    run("gcStatehandler.execute2('undo.maakongedaan')");
    EXPECT_EQ(all_rows(table(*w2_)), once);
    run("gcStatehandler.execute2('undo.maakongedaan')");
    // The tariff list's header the first paste made goes with it.
    EXPECT_EQ(all_rows(table(*w2_)), before);
    run("gcStatehandler.execute2('undo.opnieuw')");
    EXPECT_EQ(all_rows(table(*w2_)), once);
    run("gcStatehandler.execute2('undo.opnieuw')");
    EXPECT_EQ(all_rows(table(*w2_)), twice);
}

TEST_F(frmbestek_paste,
       pasted_lines_get_fresh_identifiers_and_formulas_outside_follow_the_zero_item)
{
    open_both();
    select_at(*w1_, "23", "01001100", 0);
    w1_->copy("C");
    go_row(*w2_, "23", "01000200", 1);
    w2_->paste();
    // The pasted follow-up item 010003 names a line outside the paste; the target has no
    // zero item 010000, so its formula goes.
    const std::string source_id = value_at(*w1_, "2301001100", 0, "hiddenid");
    ASSERT_EQ(text::len(source_id), 32);
    ASSERT_NE(value_at(*w1_, "2301001100", 1, "formule"), "");
    const std::string id = value_at(*w2_, "2301000300", 0, "hiddenid");
    EXPECT_EQ(text::len(id), 32);
    EXPECT_NE(id, source_id);
    EXPECT_EQ(value_at(*w2_, "2301000300", 1, "formule"), "");
    EXPECT_EQ(value_at(*w2_, "2301000300", 0, "code_hvh"), "I");
}

TEST_F(frmbestek_paste, a_formula_outside_the_paste_points_at_the_target_s_zero_item)
{
    open_both(true);
    const std::string zero = value_at(*w2_, "2301000000", 0, "hiddenid");
    ASSERT_EQ(text::len(zero), 32);
    select_at(*w1_, "23", "01001100", 0);
    w1_->copy("C");
    go_row(*w2_, "23", "01000200", 1);
    w2_->paste();
    EXPECT_EQ(value_at(*w2_, "2301000300", 1, "formule"), "{" + zero + "}*2");
}

TEST_F(frmbestek_paste, a_cut_frees_the_rows_undo_brings_them_back_and_the_buffer_still_pastes)
{
    open_both();
    const auto before = all_rows(table(*w1_));
    select_at(*w1_, "23", "01000100", 0);
    w1_->copy("X");
    auto rows = rows_of(*w1_, "23");
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const std::string& r) { return r.starts_with("010001"); }),
              0);
    EXPECT_EQ(w1_->journal()->caption(w1_->journal()->undolaatste), "Selectie wissen");
    EXPECT_TRUE(w1_->selection().selstart.empty());
    w1_->journal()->maakongedaan();
    EXPECT_EQ(all_rows(table(*w1_)), before);
    go_row(*w2_, "23", "01000200", 1);
    EXPECT_TRUE(w2_->paste());
    rows = rows_of(*w2_, "23");
    EXPECT_NE(std::find(rows.begin(), rows.end(), "01000310/1 grondsoort: klei"), rows.end())
        << ::testing::PrintToString(rows);
}

TEST_F(frmbestek_paste, a_cut_item_named_in_another_text_turns_into_stars_after_one_question)
{
    open_both();
    // The references typed before the words of the provisions' clause; the catalogue's
    // item texts take no typing. The keys reach window 1's own input, not the target's.
    ASSERT_TRUE(w1_->Activate());
    input_.inner = own_input(*w1_);
    w1_->set_grid_input(&input_);
    write_text(*w1_, "30", "01010101", 1, "Zie post 010001 en 010001 ");
    const auto plain = [this] {
        xbase::table& t = table(*w1_);
        const xbase::position_guard keep(t);
        t.go(record_at(*w1_, "3001010101", 1));
        return tarnok::document::row_plain_text(t);
    };
    ASSERT_TRUE(plain().starts_with("Zie post 010001 en 010001 ")) << plain();
    select_at(*w1_, "23", "01000100", 0);
    prompts_.answer(button::yes);
    w1_->copy("X");
    EXPECT_TRUE(plain().starts_with("Zie post ****** en ****** ")) << plain();
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_NE(prompts_.questions[0].text.find("sterretjes"), std::string::npos);
}

TEST_F(frmbestek_paste, delete_frees_the_selection_without_copying_it)
{
    open_both();
    w1_->copy("C");
    select_at(*w2_, "23", "01000200", 0);
    w2_->copy("del");
    const auto rows = rows_of(*w2_, "23");
    EXPECT_EQ(std::find(rows.begin(), rows.end(), "01000200/0 Straatwerk"), rows.end());
    // Delete empties the system clipboard but leaves the buffer as it was.
    EXPECT_EQ(ui::clipboard::plain_text(), "");
}

// A refusal: what is set on window 2 (or asked) before the paste, and the message.
struct refusal_case
{
    const char* name;
    std::function<void(tarnok::frmbestek&, tarnok::rawglobals&)> set;
    const char* text;
    const char* title;
    std::vector<button> answers = {};
    const char* source = "01000100";
    const char* new_key = "";
};

TEST_F(frmbestek_paste, refusals_leave_both_documents_the_buffer_and_the_journal_as_they_were)
{
    const refusal_case cases[] = {
        {"fixed estimate", [this](auto& w, auto&) { fix_estimate(w); }, "Dit bestek is gefixeerd.",
         "Tarnok"},
        {"the general bestek file as the target",
         [this](auto&, auto&) {
             w2_ = &open_as_general_bestek_file();
             ASSERT_TRUE(w2_->window_locals().isreadonly);
         },
         "Dit bestek is beveiligd. U kunt dit bestek niet wijzigen.", "Plakken"},
        {"administration",
         [this](auto& w, auto&) {
             ASSERT_TRUE(into_definitive_administration(w, answer_properties_));
             w.mychangefoldmode("BSTK");
             w.set_ischanged(false);
         },
         "Administratie is actief. U kunt dit bestek niet wijzigen.", "Plakken"},
        {"a target of the catalogue of 1995",
         [this](auto&, auto&) {
             w2_ = &open_received("oud" + std::to_string(++opened_), [](const fs::path& bst) {
                 read_raw_text_document_as(bst, bestek_1995_records());
             });
             ASSERT_EQ(w2_->window_locals().s_versie, 95);
         },
         "De bestekken zijn met verschillende catalogi gemaakt.\rKopiëren tussen verschillende "
         "jaarversies mag niet.",
         "Kopiëren"},
        {"overwrite answered No",
         [](auto&, auto& g) { g.iscopyvastpostnr = true; },
         "Bij het kopiëren wordt bestekspost 010001 overschreven.\rWilt u doorgaan?",
         "Kopiëren",
         {button::no}},
        {"provisional sum outside 95",
         [](auto&, auto&) {},
         "Het bestekspostnummer van een stelpost moet met \"95\" beginnen.",
         "Toevoegen",
         {},
         "95001000"},
        {"heading to the tail",
         [](auto&, auto&) {},
         "Tussenposten kunnen niet naar de staart worden gekopieerd.\r(Gekopieerd tussenpost "
         "begin met '9')",
         "Kopiëren",
         {},
         "01    00",
         "92"},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Beside the program's source, provisional sum 950010 typed as a new item and the
        // heading 01 the new-item command makes. Hand-set: its main code 610501 and the
        // catalogue month on its head row, which only an insertion from CROW's full 2015
        // catalogue gives; the sample catalogues hold codes of categories 71 and 72 only, and
        // the main-code column refuses a code they lack.
        open_program_both(false, [](tarnok::bestek_content&, xbase::table& t) {
            t.set_order(tarnok::document::tag_zp1);
            tarnok::document::write_new_item(t, "950010", "");
            ASSERT_TRUE(tarnok::document::seek_row(t, "2395001000"));
            t.set("jaarmaand", xbase::value(std::string("201507")));
            for (; !t.eof() && text::rtrim(t.get("indicatief").as_string()) == "95001000";
                 t.skip())
                t.set("hoofdcode", xbase::value(std::string("610501")));
        });
        ASSERT_TRUE(dynamic_cast<tarnok::bestek_content&>(*w1_->content()).addtussenhoofd("01"));
        app_->global->iscopyvastpostnr = false;
        // A heading asks whether its items come along.
        if (std::string(c.source).find(' ') != std::string::npos) prompts_.answer(button::yes);
        select_at(*w1_, "23", c.source, 0);
        w1_->copy("C");
        c.set(*w2_, *app_->global);
        const auto source = all_rows(table(*w1_));
        const auto target = all_rows(table(*w2_));
        const auto buffer = all_rows(app_->session().get("_rawcopytemp"));
        const int journal = steps(*w2_);
        go_row(*w2_, "23", "01000200", 1);
        prompts_.questions.clear();
        for (button b : c.answers)
            prompts_.answer(b);
        if (c.answers.empty()) prompts_.answer(button::ok);
        EXPECT_FALSE(w2_->paste("", "", c.new_key));
        ASSERT_EQ(prompts_.questions.size(), 1u);
        EXPECT_EQ(prompts_.questions[0].text, c.text);
        EXPECT_EQ(prompts_.questions[0].title, c.title);
        EXPECT_EQ(all_rows(table(*w1_)), source);
        EXPECT_EQ(all_rows(table(*w2_)), target);
        EXPECT_EQ(all_rows(app_->session().get("_rawcopytemp")), buffer);
        EXPECT_EQ(steps(*w2_), journal);
        close_all();
    }
}

// The conversion's form that the paste shows next: its rows read into `shown` as "item,
// old code, remark, colour", the log of an OK into `log`, then `button` pressed.
void answer_conversion(const std::string& button, std::vector<std::string>& shown,
                       std::string& log)
{
    QTimer::singleShot(0, [button, &shown, &log] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d->windowTitle() != "Besteksposten plakken") return;
        auto* grid = d->findChild<QTableWidget*>("grdposten");
        for (int r = 0; grid && r < grid->rowCount(); ++r)
            shown.push_back(grid->item(r, 0)->text().toStdString() + " " +
                            grid->item(r, 1)->text().toStdString() + " " +
                            grid->item(r, 4)->text().toStdString() + " " +
                            grid->item(r, 0)->foreground().color().name().toStdString());
        if (button == "OK") read_next_memo(log);
        for (auto* b : d->findChildren<QPushButton*>())
            if (b->text().toStdString() == button) b->click();
    });
}

// Item 010011 of main code 711020 made in a 2010 document, its content at position 10
// chosen, copied and pasted into a 2015 document, or dragged there from the source window
// (which stays active until the drop is done). Content 02 changed meaning in 2015: the
// conversion's dialog shows the item refused, OK pastes nothing of it and lists it in the
// log; the catalogue's first content passes without a question.
TEST_F(frmbestek_paste, an_item_whose_content_changed_in_2015_is_refused_by_the_paste)
{
    struct content_case
    {
        const char* why;
        std::string content;
        bool refused, dragged;
        const char* button = "OK";
    };
    const content_case cases[] = {
        {"content 02, changed, pasted", "02", true, false},
        {"content 01, unchanged, pasted", "01", false, false},
        {"content 02, changed, dragged", "02", true, true},
        {"content 01, unchanged, dragged", "01", false, true},
        {"content 02, dragged, the paste cancelled", "02", true, true, "Annuleren"},
    };
    open_program_master_data();
    for (const content_case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string n = std::to_string(++opened_);
        // The new-document dialog offers no 2010 bestek: a 2010 document is a client's
        // agreement read in.
        w1_ = &open_received("bron" + n, [&c](const fs::path& bst) {
            read_exchange_document_as(bst, open_agreement_2010_file(), "rsx");
            write_through_content(
                bst, SAMPLE_DATA_DIR, [&c](tarnok::bestek_content& content, xbase::table& t) {
                    ASSERT_TRUE(content.insertbestekspost("010011", "711020", {}));
                    ASSERT_TRUE(chosen_deficode(content, t, "010011", "10", c.content));
                });
        });
        ASSERT_EQ(w1_->window_locals().s_versie, 2010);
        w2_ = &open({}, new_bestek_template, "doel" + n);
        ASSERT_EQ(w2_->window_locals().s_versie, 2015);
        // The user selects in the source, the window active then.
        ASSERT_TRUE(w1_->Activate());
        select_at(*w1_, "23", "01001100", 0);
        std::unique_ptr<QMimeData> dragged;
        if (c.dragged) {
            w1_->drag_runner = [&dragged](QMimeData* d) { dragged.reset(d); };
            const QPointF at(40, y_of(*w1_, recno_of(*w1_, "23", "01001100", 0)));
            QMouseEvent down(QEvent::MouseButtonPress, at, w1_->view_widget()->mapToGlobal(at),
                             Qt::LeftButton, Qt::LeftButton, {});
            QApplication::sendEvent(w1_->view_widget(), &down);
            ASSERT_TRUE(dragged);
        } else {
            w1_->copy("C");
            ASSERT_TRUE(w2_->Activate());
            go_row(*w2_, "23", "01000200", 1);
        }
        std::vector<std::string> shown;
        std::string log;
        prompts_.forms.clear();
        if (c.refused) prompts_.show_form("Besteksposten plakken");
        answer_conversion(c.button, shown, log);
        if (dragged)
            drop_on(*w2_, *dragged, recno_of(*w2_, "23", "01000200", 1));
        else
            w2_->paste();
        QApplication::processEvents();
        const std::vector<std::string> pasted = rows_of_code(table(*w2_), "711020", "defi_inh");
        if (c.refused) {
            EXPECT_EQ(shown, (std::vector<std::string>{
                                 "010011 711020 Inhoud van de hoofdcode is gewijzigd. Kan "
                                 "niet overgenomen worden. #ff0000"}));
            if (std::string(c.button) == "OK") {
                EXPECT_EQ(log, "Besteksposten plakken: Bestekspost 010011 met hoofdcode 711020 "
                               "kan niet overgenomen worden.\r\n");
            }
            EXPECT_TRUE(pasted.empty()) << ::testing::PrintToString(pasted);
        } else {
            EXPECT_TRUE(shown.empty()) << ::testing::PrintToString(shown);
            EXPECT_NE(std::find(pasted.begin(), pasted.end(), "01000310 01"), pasted.end())
                << ::testing::PrintToString(pasted);
        }
        close_all();
    }
}

// Item 010011 typed as a new item of a 2015 document and given main code 711020 in the
// main-code column, copied and pasted into another 2015 document: the column builds the item
// from the catalogue with the catalogue's month, as an insertion does, so the paste asks for
// no conversion and the item lands.
TEST_F(frmbestek_paste, an_item_given_its_main_code_in_2015_pastes_into_2015_unconverted)
{
    open_program_master_data();
    w1_ = &open_typed({"010011"});
    go_row(*w1_, "23", "01001100", 1);
    enter(*w1_, "posthoofdcode", "711020");
    const auto rows_of = [](xbase::table& t) { return rows_of_code(t, "711020", "jaarmaand"); };
    // Its head and text rows, each with the month of the catalogue's 711020.
    ASSERT_EQ(rows_of(table(*w1_)),
              (std::vector<std::string>{"01001100 201507", "01001100 201507"}));
    w2_ = &open_document({}, {}, new_bestek_template, "doel");
    ASSERT_EQ(w2_->window_locals().s_versie, 2015);
    copied_to_second("01001100");
    prompts_.forms.clear();
    prompts_.show_form("Besteksposten plakken");
    std::vector<std::string> shown;
    std::string log;
    answer_conversion("Annuleren", shown, log);
    w2_->paste();
    QApplication::processEvents();
    EXPECT_TRUE(prompts_.forms.empty()) << ::testing::PrintToString(prompts_.forms);
    EXPECT_TRUE(shown.empty()) << ::testing::PrintToString(shown);
    // Numbered after the item it is pasted below, its months kept.
    EXPECT_EQ(rows_of(table(*w2_)),
              (std::vector<std::string>{"01000300 201507", "01000300 201507"}));
}

TEST_F(frmbestek_paste, raw_text_copied_as_u_pastes_provisions_first_then_items)
{
    open_program_both();
    paste_provisions_then_items_as_raw_text();
    const auto items = rows_of(*w2_, "23");
    const auto provisions = rows_of(*w2_, "30");
    EXPECT_FALSE(provisions.empty());
    EXPECT_NE(std::find_if(items.begin(), items.end(),
                           [](const std::string& r) { return r.starts_with("010003"); }),
              items.end());
    // The line rows the RAW text brings become the rich text the window shows.
    xbase::table& d = table(*w2_);
    const xbase::position_guard keep(d);
    d.clear_filter();
    std::map<std::string, std::string> shown;
    for (d.go_top(); !d.eof(); d.skip())
        if (text::rtrim(d.get("indicatief").as_string()).starts_with("010003") ||
            text::alltrim(d.get("bestekdeel").as_string()) == "30")
            shown[text::rtrim(d.get("indicatief").as_string()) + "/" +
                  std::to_string(int(d.get("regelnr").as_number()))] =
                rtf::rtf2tekst(d.get("tekstrtf").as_string());
    EXPECT_NE(shown["01000300/1"].find("Ontgraven van grond in den droge"), std::string::npos)
        << shown["01000300/1"];
    EXPECT_NE(shown["01010101/1"].find("Tekst van het lid"), std::string::npos);
}

// RAW text carries no formatting: every text it brings takes the font and size the
// target's font dialog chose, in plain type.
TEST_F(frmbestek_paste, raw_text_pasted_takes_the_windows_font_and_size)
{
    open_program_both();
    {
        tarnok::frmlettertype form(*w2_, true);
        ASSERT_GE(form.fontname->findText("Liberation Serif"), 0);
        form.fontname->setCurrentIndex(form.fontname->findText("Liberation Serif"));
        form.fontsize->setCurrentText("12");
        form.ok();
    }
    xbase::table& d = table(*w2_);
    const long before = d.reccount();
    paste_provisions_then_items_as_raw_text();
    const xbase::position_guard keep(d);
    d.clear_filter();
    std::set<std::string> parts;
    for (long r = before + 1; r <= d.reccount(); ++r) {
        d.go(r);
        const std::string rtf = d.get("tekstrtf").as_string();
        const std::string part = text::alltrim(d.get("bestekdeel").as_string());
        // The tariff list the paste brings up to date is no text of the RAW text.
        if (d.deleted() || part == "80" || text::alltrim(rtf::rtf2tekst(rtf)).empty()) continue;
        const std::string row = d.get("bestekdeel").as_string() + " " +
                                text::rtrim(d.get("indicatief").as_string()) + "/" +
                                std::to_string(int(d.get("regelnr").as_number()));
        parts.insert(part);
        EXPECT_TRUE(rtf.starts_with("{\\rtf")) << row << ": " << rtf;
        EXPECT_NE(rtf.find("Liberation Serif"), std::string::npos) << row << ": " << rtf;
        EXPECT_NE(rtf.find("\\fs24"), std::string::npos) << row << ": " << rtf;
        EXPECT_EQ(rtf.find("\\b "), std::string::npos) << row << ": " << rtf;
        EXPECT_EQ(rtf.find("\\ul "), std::string::npos) << row << ": " << rtf;
    }
    EXPECT_EQ(parts, (std::set<std::string>{"23", "30"})) << "items and provisions pasted";
}

// On an X server the RAW text leaves the process: another program reads it from the system
// clipboard while this one serves it from its event loop.
TEST_F(frmbestek_paste, raw_text_copied_as_u_reaches_another_program)
{
    if (QGuiApplication::platformName() != "xcb") {
        GTEST_SKIP() << "needs an X server (explorer_windows_on_x runs it on one)";
    }
    open_both();
    select_at(*w1_, "23", "01000100", 0);
    w1_->copy("U");
    const std::string own = ui::clipboard::plain_text();

    QProcess other;
    QEventLoop loop;
    QObject::connect(&other, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    other.start(CLIPBOARD_HELPER, {"read"});
    loop.exec();
    ASSERT_EQ(other.state(), QProcess::NotRunning);
    ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    const std::string read = other.readAllStandardOutput().toStdString();
    EXPECT_TRUE(read.starts_with("990000")) << read.substr(0, 20);
    EXPECT_EQ(read.substr(6, 4), "0313");
    EXPECT_NE(read.find("010001"), std::string::npos);
    // What the other program reads is what was written, line ends aside.
    auto lines = [](std::string s) {
        std::erase(s, '\r');
        return s;
    };
    EXPECT_EQ(lines(read), lines(own));
}

TEST_F(frmbestek_paste, plain_text_goes_to_the_line_and_a_bare_marker_pastes_nothing)
{
    open_both();
    const auto before = all_rows(table(*w2_));
    // The marker the copy leaves, its buffer deleted as the program's temp tables are.
    select_at(*w1_, "23", "01000100", 0);
    w1_->copy("C");
    ASSERT_EQ(ui::clipboard::plain_text(), "9999999999999");
    tarnok::delrawcopytemp(&app_->session());
    go_row(*w2_, "23", "01000200", 1);
    EXPECT_FALSE(w2_->paste());
    EXPECT_EQ(all_rows(table(*w2_)), before);
    EXPECT_TRUE(tarnok::structured_text("1234 567 890123"));
    EXPECT_FALSE(tarnok::structured_text("12345"));
    EXPECT_FALSE(tarnok::structured_text("Gewoon tekst van de regel"));
}

// Item 010011 of main code 711020 made in a new 2015 bestek and pasted into a document of
// the 2010 catalogue (a client's file the program opened): the conversion's form shows the
// item refused in red, OK pastes nothing of it and lists it in the log, Annuleren stops the
// paste. The form is asked of the prompter, so a paste that shows it unasked fails.
TEST_F(frmbestek_paste, an_item_of_the_2015_catalogue_is_refused_by_a_2010_document)
{
    struct year_case
    {
        const char* why;
        const char* button;
        bool pasted; // the paste goes on (its log shown)
    };
    const year_case cases[] = {
        {"OK: the item is left out", "OK", true},
        {"Annuleren: the paste stops", "Annuleren", false},
    };
    open_program_master_data();
    for (const year_case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string n = std::to_string(++opened_);
        w1_ = &open_document(
            {},
            [](tarnok::bestek_content& content, xbase::table&) {
                ASSERT_TRUE(content.insertbestekspost("010011", "711020", {}));
            },
            new_bestek_template, "nieuw" + n);
        ASSERT_EQ(w1_->window_locals().s_versie, 2015);
        w2_ = &open_received("ouder" + n, [](const fs::path& bst) {
            read_exchange_document_as(bst, bestek_2010_file(), "rsx");
            write_fixture_document(bst);
        });
        ASSERT_EQ(w2_->window_locals().s_versie, 2010);
        copied_to_second("01001100");
        const auto before = all_rows(table(*w2_));
        prompts_.forms.clear();
        prompts_.show_form("Besteksposten plakken");
        std::vector<std::string> shown;
        std::string log;
        answer_conversion(c.button, shown, log);
        w2_->paste();
        QApplication::processEvents();
        EXPECT_EQ(prompts_.forms, (std::vector<std::string>{"Besteksposten plakken"}));
        EXPECT_EQ(shown, (std::vector<std::string>{"010011 711020 Een 2015-hoofdcode mag niet "
                                                   "in een 2010-bestek. #ff0000"}));
        EXPECT_EQ(log, c.pasted ? "Besteksposten plakken: Bestekspost 010011 met hoofdcode "
                                  "711020 kan niet overgenomen worden.\r\n"
                                : "");
        EXPECT_EQ(all_rows(table(*w2_)), before);
        close_all();
    }
}

} // namespace
