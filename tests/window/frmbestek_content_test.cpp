// The window's `bestek` member: its deficode and filler-row commands work on the open
// document and the catalogue of its year, undoably where they change a choice.
#include "../grid/exchange_document.h"
#include "../received_estimate.h"
#include "../saved_settings.h"
#include "command_window_fixture.h"
#include "day_report_window.h"
#include "definitive_administration.h"
#include "open_window_fixture.h"
#include "provision_rows.h"
#include "tests/window/journal/journal_fixture.h"

#include "content/bestek_content.h"
#include "document/bestek.h"
#include "document/conversion.h"
#include "document/document_table.h"
#include "document/explorer_pickers.h"
#include "document/properties_general.h"
#include "document/row_plain_text.h"
#include "window/forms/frmpostnummer.h"
#include "window/journal/undo.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <variant>

namespace {

using namespace window_test;

class frmbestek_content : public open_window_test
{
protected:
    // Item 220010 of main code 711010 as the catalogue insertion makes it, its first
    // deficodes chosen.
    tarnok::frmbestek& open_with_item()
    {
        return open_written([](tarnok::bestek_content& c, xbase::table&) {
            ASSERT_TRUE(c.insertbestekspost("220010", "711010", {}));
        });
    }
    // Item 220010 with its chosen deficodes only: the catalogue's three text lines and the
    // first content of positions 10 and 20, and its filler row.
    const std::vector<std::string> chosen_rows{"22001000 00 0", "22001000 00 0", "22001000 00 0",
                                               "22001010 01 0", "22001020 01 0", "220010ZZ  0"};
    // Part-23 rows of item 220010 as "key content defisel".
    std::vector<std::string> item_rows(tarnok::frmbestek& w)
    {
        std::vector<std::string> out;
        xbase::table& t = table(w);
        xbase::position_guard keep(t);
        t.clear_filter(); // the view hides the filler rows
        t.set_order(tarnok::document::tag_zp1);
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("indicatief").as_string().starts_with("220010"))
                out.push_back(text::alltrim(t.get("indicatief").as_string()) + " " +
                              text::alltrim(t.get("defi_inh").as_string()) + " " +
                              std::to_string(int(t.get("defisel").as_number())));
        return out;
    }
};

TEST_F(frmbestek_content, the_deficode_commands_show_and_hide_the_current_items_choices)
{
    tarnok::frmbestek& w = open_with_item();
    go_row(w, "23", "22001000", 1);
    w.member("bestek")->run("adddeficodes('x')");
    // Every content of positions 10 and 20 offered, the chosen first ones marked.
    EXPECT_EQ(item_rows(w), (std::vector<std::string>{
                                "22001000 00 1", "22001000 00 1", "22001000 00 1", "22001010 01 1",
                                "22001010 02 2", "22001010 09 2", "22001020 01 1", "22001020 02 2",
                                "22001020 09 2", "220010ZZ  0"}));
    w.member("bestek")->run("postklappen");
    EXPECT_EQ(item_rows(w), chosen_rows);
}

TEST_F(frmbestek_content, the_filler_rows_are_made_once_per_head_row)
{
    tarnok::frmbestek& w = open_with_item();
    w.member("bestek")->run("legeregelsinvoegen");
    w.member("bestek")->run("legeregelsinvoegen");
    EXPECT_EQ(item_rows(w), chosen_rows);
}

} // namespace

namespace {

// The content operations as the window's `bestek` member runs them, on the window's own
// document and the catalogue of its year: each changes the rows of its part as its rule
// says, one undo gives back every row field by field, and redo the rows after it.
class frmbestek_content_operations : public window_test::command_window_test
{
protected:
    static bool answered_true(const std::optional<commandbar::argument>& a)
    {
        return a && std::holds_alternative<bool>(*a) && std::get<bool>(*a);
    }
    // Makes the offered row of the key and content current.
    void go_offered(tarnok::frmbestek& w, const std::string& key, const std::string& content)
    {
        xbase::table& t = table(w);
        const auto filter = t.filter();
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == key &&
                text::rtrim(t.get("defi_inh").as_string()) == content)
                break;
        ASSERT_FALSE(t.eof()) << key << " " << content;
        const long rec = t.recno();
        t.set_filter(filter);
        t.go(rec);
    }
    // Answers the next item-number dialog with `number`, as a user types it and presses
    // OK; `typed_` holds the number once the dialog took it.
    void answer_number_dialog(const std::string& number)
    {
        typed_.clear();
        auto* timer = new QTimer(window_.get());
        QObject::connect(timer, &QTimer::timeout, [this, timer, number] {
            auto* d = dynamic_cast<tarnok::frmpostnummer*>(QApplication::activeModalWidget());
            if (!d) return;
            timer->stop();
            timer->deleteLater();
            d->txtnummer->setText(QString::fromStdString(number));
            typed_ = number;
            d->cmdok->click();
        });
        timer->start(10);
    }
    // The item's part-23 rows as "key line text", the text that of `tekstrtf` made plain.
    std::vector<std::string> plain_rows(tarnok::frmbestek& w, const std::string& item)
    {
        std::vector<std::string> out;
        xbase::table& t = table(w);
        xbase::position_guard keep(t);
        t.clear_filter();
        t.set_order(tarnok::document::tag_zp1);
        std::vector<std::pair<std::string, std::string>> found;
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string key = text::rtrim(t.get("indicatief").as_string());
            if (text::alltrim(t.get("bestekdeel").as_string()) != "23" || !key.starts_with(item) ||
                key.ends_with("ZZ"))
                continue;
            // The line's text now stands in the rich-text field.
            const std::string rtf = t.get("tekstrtf").as_string();
            found.emplace_back(key + " " + std::to_string(int(t.get("regelnr").as_number())), rtf);
        }
        auto* content = dynamic_cast<tarnok::bestek_content*>(w.content());
        for (const auto& [head, rtf] : found) {
            std::string plain = content->rtf2tekst(rtf);
            while (plain.ends_with('\n') || plain.ends_with('\r'))
                plain.pop_back();
            out.push_back(head + " " + plain);
        }
        return out;
    }
    // The rows of `item` that a main code gives with the first deficodes: the catalogue's
    // own text and the first content of each position, instruction rows left out.
    std::vector<std::string> catalogue_rows(const std::string& code, const std::string& item)
    {
        std::vector<std::string> out;
        std::map<std::string, std::string> first_content;
        xbase::table& cat = app_->session().get("cat");
        xbase::position_guard keep(cat);
        cat.set_order("");
        for (cat.go_top(); !cat.eof(); cat.skip())
            if (text::alltrim(cat.get("hoofdcode").as_string()) == code &&
                text::alltrim(cat.get("code_aanw").as_string()) != "A") {
                const std::string pos = text::alltrim(cat.get("defi_pos").as_string());
                const std::string content = text::alltrim(cat.get("defi_inh").as_string());
                if (pos != "00" &&
                    first_content.try_emplace(pos, content).first->second != content)
                    continue;
                out.push_back(item + pos + " " +
                              std::to_string(int(cat.get("regelnr").as_number())) + " " +
                              text::rtrim(cat.get("tekst").as_string()));
            }
        return out;
    }
    std::set<std::string> main_codes(tarnok::frmbestek& w, const std::string& item)
    {
        std::set<std::string> out;
        xbase::table& t = table(w);
        xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == "23" &&
                t.get("indicatief").as_string().starts_with(item) &&
                !text::rtrim(t.get("indicatief").as_string()).ends_with("ZZ"))
                out.insert(text::alltrim(t.get("hoofdcode").as_string()));
        return out;
    }
    void cleanup()
    {
        for (auto& row : app_->forms)
            delete row.form.data();
        app_->forms.clear();
    }
    std::string typed_;

    // Rows written through the content object before the document opens.
    using written_rows = std::function<void(tarnok::bestek_content&, xbase::table&)>;
    // The kinds a document is given. All but a bestek of 2015 come only in another party's
    // exchange file, so such a document is the client's file read into the empty table the
    // program copies for that file: its kind, open items and catalogue year are those its
    // type record gets from the reader.
    enum class kind {
        bestek,
        bestek_2010,
        agreement,
        call_off,
        open_agreement_2010,
        open_notice,
        open_notice_2010,
        notice,
        estimate
    };
    static void read_kind(const fs::path& bst, kind k)
    {
        const auto notice = [](const char* root, const char* body, const char* year) {
            return exchange_file(root, "raw.contractinfo.orig", body, year);
        };
        switch (k) {
        case kind::bestek:
            return;
        case kind::bestek_2010:
            return read_exchange_document_as(bst, bestek_2010_file(), "rsx");
        case kind::agreement:
            return read_exchange_document_as(bst, framework_agreement_file(), "rsx");
        case kind::call_off:
            return read_exchange_document_as(bst, call_off_order_file(), "rsx");
        case kind::open_agreement_2010:
            return read_exchange_document_as(bst, open_agreement_2010_file(), "rsx");
        case kind::open_notice:
            return read_exchange_document_as(
                bst, notice("raw.nvi.ro", "<dl2.compleet.nvi.ro/>", "2015-01"), "nsx");
        case kind::open_notice_2010:
            return read_exchange_document_as(
                bst, notice("raw.nvi.mop", "<dl2.compleet.nvi.mop/>", "2010-01"), "nsx");
        case kind::notice:
            return read_exchange_document_as(bst, closed_notice_file(), "nsx");
        case kind::estimate:
            return received_estimate(bst);
        }
    }
    // A head document in the documents folder, made of `templ` (see `make_document`) or, of
    // another kind than a bestek, read in; its number and description given on the general page
    // of its properties.
    std::string head_document(const std::string& templ, kind k = kind::bestek)
    {
        return make_document("hoofd" + std::to_string(++heads_), {}, templ,
                             [k](const fs::path& bst) {
                                 read_kind(bst, k);
                                 saved_settings::save_document_settings(
                                     bst, SAMPLE_DATA_DIR, [](tarnok::locals& l, xbase::table& t) {
                                         tarnok::general_properties p =
                                             tarnok::read_general_properties(t, l, false);
                                         p.besteknummer = std::string(40, '7') + " rest";
                                         p.omschrijving = "Onderhoud wegen";
                                         tarnok::write_general(t, l, p, false);
                                     });
                             })
            .string();
    }
    int heads_ = 0;
    // `words` typed into the fill-in of the row's catalogue text, right after its brace: the
    // rest of a catalogue text is not the user's to change.
    void fill_in(tarnok::frmbestek& w, const std::string& key, double line,
                 const std::string& words)
    {
        go_row(w, "23", key, line);
        const std::string shown = tarnok::document::row_plain_text(table(w));
        const auto brace = shown.find('{');
        ASSERT_NE(brace, std::string::npos) << shown;
        open_cell(w, w.grid_sheet()->tekstkolom);
        w.grid().cursor.xpos = int(brace) + 2;
        type(w, words);
        w.grid_rtfedit()->flush();
    }
    // Chapter `chapter` of the provisions and below it, each added by the provision command
    // on the title row of the provision given with it.
    static written_rows provisions_of(std::string chapter,
                                      std::vector<std::pair<std::string, int>> below)
    {
        return [=](tarnok::bestek_content& c, xbase::table& t) {
            ASSERT_TRUE(c.insertbepaling(chapter, "Hoofdstuk " + chapter));
            for (const auto& [key, level] : below) {
                to_provision(t, key);
                ASSERT_TRUE(c.insertbepaling(level)) << key;
            }
        };
    }
    // What a case's document is given before it opens: the kind it is read in as, rows
    // written through the content object.
    struct document_setup
    {
        written_rows rows;
        kind k = kind::bestek;
        // Numbers typed into the item-number column of new rows afterwards.
        std::vector<std::string> typed;
        document_setup() = default;
        document_setup(kind given) : k(given) {}
        template <class F>
        requires std::is_invocable_v<F&, tarnok::bestek_content&, xbase::table&>
        document_setup(F f) : rows(std::move(f))
        {
        }
    };
    // Opens the fixture document made of `templ` (see `make_document`), or read in when of
    // another kind than a bestek, `written` making
    // more rows through the content object. A notice or call-off order opened as a file
    // reports the fixture's rows it may not hold (tender rows, part 21).
    // With `read_only`, the document is picked in the open dialog with its read-only box
    // ticked.
    tarnok::frmbestek& open_kind(const document_setup& setup, const std::string& templ,
                                 bool read_only = false)
    {
        const kind k = setup.k;
        const bool reports = templ == received_notice_table || k == kind::call_off;
        if (reports) prompts_.answer(ui::button::ok);
        const std::string stem = opened_++ ? "werk" + std::to_string(opened_) : "werk";
        const fs::path doc = make_document(stem, {}, templ, [&](const fs::path& bst) {
            read_kind(bst, k);
            write_fixture_document(bst);
            if (setup.rows) write_through_content(bst, SAMPLE_DATA_DIR, setup.rows);
            if (!setup.typed.empty()) {
                EXPECT_EQ(typed_item_numbers(bst, SAMPLE_DATA_DIR, setup.typed),
                          std::vector<std::string>(setup.typed.size()));
            }
        });
        tarnok::frmbestek& w = read_only ? open_chosen(doc, true)
                                         : open_file(app_->global && app_->global->isdirectaccess
                                                         ? as_direct_table(stem)
                                                         : doc);
        if (reports) {
            EXPECT_EQ(prompts_.answers_left(), 0u) << templ << ": nothing reported";
            EXPECT_NE(prompts_.questions.back().text.find("verwijderd"), std::string::npos);
        }
        return w;
    }

    // The part's rows in main order as "key line content defisel text", the text being
    // `tekstrtf` (or `tekst` when that is empty), filler rows left out.
    std::vector<std::string> rows_of(tarnok::frmbestek& w, const std::string& part)
    {
        std::vector<std::string> out;
        xbase::table& t = table(w);
        xbase::position_guard keep(t);
        t.clear_filter();
        t.set_order(tarnok::document::tag_zp1);
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string key = text::rtrim(t.get("indicatief").as_string());
            if (text::alltrim(t.get("bestekdeel").as_string()) != part || key.ends_with("ZZ"))
                continue;
            std::string shown = t.get("tekstrtf").as_string();
            if (shown.empty()) shown = text::rtrim(t.get("tekst").as_string());
            out.push_back(
                text::rtrim(key + " " + std::to_string(int(t.get("regelnr").as_number())) + " " +
                            text::alltrim(t.get("defi_inh").as_string()) + " " +
                            std::to_string(int(t.get("defisel").as_number())) + " " + shown));
        }
        return out;
    }
};

TEST_F(frmbestek_content_operations, each_operation_changes_its_rows_and_undoes_field_by_field)
{
    using rows = std::vector<std::string>;
    struct operation_case
    {
        const char* name;
        const char *part, *code;
        double line;
        std::function<void(tarnok::frmbestek&)> act;
        const char* rows_part;
        rows present;
        // The undo step's caption; none: the operation keeps no step of its own.
        const char* caption;
        // More rows and the kind for this case; whether item 220010's choices are shown
        // first; the whole part as it must be afterwards (else `present` are among its rows).
        document_setup more = {};
        bool choices_shown = true;
        bool whole = false;
        // What the part's rows do not show.
        std::function<void(tarnok::frmbestek&)> check = {};
        // What a bestek is made of (see `make_document`); the part's rows stay as they were.
        const char* templ = new_bestek_template.c_str();
        bool rows_kept = false;
        // What the user typed in the window before.
        std::function<void(tarnok::frmbestek&)> typed = {};
    };
    auto bestek = [](std::string c) {
        return [c](tarnok::frmbestek& w) { ASSERT_TRUE(w.member("bestek")->run(c)) << c; };
    };
    // As a menu item runs it: through the command handler on the active window.
    auto menu = [this](std::string c) {
        return
            [this, c](tarnok::frmbestek&) { run(tarnok::window_command("bestek." + c).c_str()); };
    };
    // Deel 23 of the case's document: the template's title rows, the two fixture items with
    // the deficodes their insertion chose, the rows of item 220010 given, the template's tail
    // heading and the one-time costs heading the open adds.
    auto part23 = [](rows item) {
        rows out{" 0  0",
                 " 1  0 Deel 2.2. Nadere beschrijving",
                 "01000100 0 00 0 Ontgraven van proefgrond",
                 "01000100 1 00 0 Ontgraven van grond in den droge, volgens tekening {.....}.",
                 "01000100 2 00 0 Verrekening naar het profiel van ontgraving.",
                 "01000110 1 01 0 grondsoort: klei",
                 "01000120 1 01 0 ontgraven grond in depot zetten binnen het werk",
                 "01000200 0 00 0 Aanbrengen van proefbestrating",
                 "01000200 1 00 0 Aanbrengen van bestrating van betonelementen.",
                 "01000212 1 01 0 elementen 210 x 105 x 80 mm in keperverband"};
        out.insert(out.end(), item.begin(), item.end());
        out.insert(out.end(),
                   {"9     00 0 00 0 STAARTPOSTEN", "9     00 1 00 0 STAARTPOSTEN",
                    "91    00 0 00 0 EENMALIGE KOSTEN", "91    00 1 00 0 EENMALIGE KOSTEN"});
        return out;
    };
    // Item 220010 with every content of its two positions offered, or only its choice.
    const rows offered{
        "22001000 0 00 1 Ontgraven van proefgrond",
        "22001000 1 00 1 Ontgraven van grond in den droge, volgens tekening {.....}.",
        "22001000 2 00 1 Verrekening naar het profiel van ontgraving.",
        "22001010 1 01 1 grondsoort: klei",
        "22001010 1 02 2 grondsoort: zand",
        "22001010 1 09 2 {.....",
        "22001020 1 01 1 ontgraven grond in depot zetten binnen het werk",
        "22001020 1 02 2 ontgraven grond afvoeren; de grond wordt eigendom van de "
        "aannemer",
        "22001020 1 09 2 {....."};
    const rows chosen{
        "22001000 0 00 0 Ontgraven van proefgrond",
        "22001000 1 00 0 Ontgraven van grond in den droge, volgens tekening {.....}.",
        "22001000 2 00 0 Verrekening naar het profiel van ontgraving.",
        "22001010 1 01 0 grondsoort: klei",
        "22001020 1 01 0 ontgraven grond in depot zetten binnen het werk"};
    // As the explorer's drop, the main-code column and the renumbering call them: in a
    // step their caller opened.
    auto in_step = [](std::string caption, std::string action, std::string number, std::string c) {
        return [=](tarnok::frmbestek& w) {
            w.journal()->nieuw(caption);
            if (!action.empty()) w.journal()->nieuweactie(action, "23", number);
            ASSERT_TRUE(w.member("bestek")->run(c)) << c;
            w.journal()->nieuwafsluiten();
        };
    };
    // The new-item command with "ask the number" on: the number dialog answered with
    // `number`, the catalogue picker with `node`.
    auto asked_item = [this](std::string number, std::string node) {
        return [this, number, node](tarnok::frmbestek&) {
            app_->global->ispostnummervragen = true;
            tarnok::set_explorer_pickers([node](const std::vector<std::string>&) { return node; },
                                         {});
            answer_number_dialog(number);
            run("gcStatehandler.execute2('bestek.addbestekspost')");
            EXPECT_EQ(typed_, number) << "the dialog was not answered";
            tarnok::set_explorer_pickers({}, {});
            app_->global->ispostnummervragen = false;
        };
    };
    auto tree_picks = [](std::string node, std::string c) {
        return [node, c](tarnok::frmbestek& w) {
            tarnok::set_explorer_pickers({},
                                         [node](const std::vector<std::string>&) { return node; });
            ASSERT_TRUE(w.member("bestek")->run(c)) << c;
            tarnok::set_explorer_pickers({}, {});
        };
    };
    // Chapter 05 of the provisions down to a clause.
    const auto provisions =
        provisions_of("05", {{"05000000", 2}, {"05010000", 3}, {"05010100", 4}});
    // Lines of item 220020 whose catalogue text is still in `tekst` only, as an older
    // version left them in a bestek, laid by hand: this program's catalogue insertion turns
    // such lines into rich text at once, and its RAW text reader joins them into it.
    auto plain_item = [](tarnok::bestek_content&, xbase::table& t) {
        for (const auto& [line, aard, text] :
             std::vector<std::tuple<double, const char*, const char*>>{
                 {0, "0", "Aanbrengen"}, {1, "0", "Aanbrengen van zand"}, {2, "9", " tot 1 m"}}) {
            add_text_row(t, "23", "22002000", line, text, aard);
            t.set("tekstrtf", xbase::value(std::string()));
            t.set("hoofdcode", xbase::value(std::string("711010")));
        }
    };
    // The kinds of a client's file of 2015, read in.
    const auto agreement = kind::agreement;
    const auto call_off = kind::call_off;
    // Item 010003 of main code 711010 as the explorer's drop inserts it.
    const auto new_item = in_step("Bestekspost 010003 toevoegen", "NIEUWPOST", "010003",
                                  "insertbestekspost('010003', '711010', '')");
    auto new_item_rows = [](std::string key) {
        return rows{key + " 0 00 0 Ontgraven van proefgrond",
                    key + " 1 00 0 Ontgraven van grond in den droge, volgens tekening {.....}."};
    };
    // The head document checked and accepted: the head's table closed again and its
    // unpacked copy removed.
    auto head_accepted = [this](std::string templ, kind k) {
        return [this, templ, k](tarnok::frmbestek& w) {
            const std::string head = head_document(templ, k);
            auto files = [this] {
                auto all = temp_files();
                return std::set<std::string>(all.begin(), all.end());
            };
            const auto before = files();
            EXPECT_FALSE(
                answered_true(w.member("bestek")->run("controlehoofdbestek('" + head + "')")));
            EXPECT_EQ(files(), before);
            EXPECT_FALSE(app_->session().used("__tmp2__"));
        };
    };
    // A number field of the row of part and key and that line.
    auto number_at = [this](tarnok::frmbestek& w, const std::string& key, double line,
                            const char* name) {
        const long rec = record_at(w, key, line);
        if (!rec) {
            ADD_FAILURE() << key << " " << line;
            return -1.0;
        }
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.go(rec);
        return t.get(name).as_number();
    };
    // Content 02 of position 10 chosen in place of the catalogue's first; the provisional
    // sums' heading made in its step.
    auto choose_offered = [this](tarnok::frmbestek& w) {
        go_offered(w, "22001010", "02");
        ASSERT_TRUE(w.member("bestek")->run("selecteerdeficode"));
    };
    const rows chosen_02{"22001010 1 01 2 grondsoort: klei", "22001010 1 02 1 grondsoort: zand"};
    auto heading_95 = [](tarnok::frmbestek& w) {
        w.journal()->nieuw("Tussenpost 95 toevoegen");
        w.journal()->nieuweactie("NIEUWPOST", "23", "95");
        EXPECT_TRUE(answered_true(w.member("bestek")->run("addtussenhoofd('95')")));
        w.journal()->nieuwafsluiten();
    };
    const rows heading_95_rows{"95    00 0  0 STELPOSTEN", "95    00 1  0 STELPOSTEN"};
    // Free item 220040 as the right-button drop of a main code makes it, a deficode of the
    // catalogue added to its own text as its second line.
    auto free_item = [](tarnok::bestek_content& c, xbase::table&) {
        ASSERT_TRUE(c.insertbestekspost("220040", "711099", "Kop"));
        ASSERT_TRUE(c.addfromcatalogus("711010", "10", "01", "220040"));
    };
    // Item 220010's own text for position 10, chosen in the deficode choice: an open
    // fill-in.
    auto own_deficode = [](tarnok::bestek_content& c, xbase::table&) {
        ASSERT_TRUE(c.addfromcatalogus("711010", "10", "09", "220010"));
    };
    // After `before` characters of the row's text: `first` typed, a paragraph break and
    // `then`.
    auto typed_break = [this](std::function<void(tarnok::frmbestek&)> to_row, int before,
                              std::string first, std::string then) {
        return [this, to_row, before, first, then](tarnok::frmbestek& w) {
            to_row(w);
            open_cell(w, w.grid_sheet()->tekstkolom);
            w.grid().cursor.xpos = before + 1;
            w.grid().cursor.zetcursor();
            type(w, first);
            press(w, Qt::Key_Return);
            type(w, then);
            w.grid_rtfedit()->flush();
        };
    };
    auto to_free_text = [this](tarnok::frmbestek& w) { go_row(w, "23", "22004000", 1); };
    auto to_own_deficode = [this](tarnok::frmbestek& w) {
        go_offered(w, "22001010", "09");
        show_row(w, table(w).recno());
    };
    // The current row split at its second display line, as the unit column stores in its
    // typing step.
    auto split_second_line = [](std::function<void(tarnok::frmbestek&)> to_row, std::string item) {
        return [to_row, item](tarnok::frmbestek& w) {
            to_row(w);
            tarnok::schermmanager& scm = *w.grid_scm();
            ASSERT_EQ(scm.regels[2].recno, scm.regels[1].recno) << "one display line";
            scm.set_regelnummer(2);
            w.grid().cursor.top = scm.regels[2].y;
            w.grid().cursor.zetcursor();
            w.journal()->nieuw("Intypen");
            w.journal()->nieuweactie("DIVERSE", "23", item);
            ASSERT_TRUE(answered_true(w.member("bestek")->run("splitsvrijepost")));
            w.journal()->nieuwafsluiten();
        };
    };
    const operation_case cases[] = {
        {"a paragraph after the last of part 05",
         "05",
         "01000000",
         1,
         bestek("insertparagraaf('05')"),
         "05",
         {"02 0  0", "02000000 0  0", "02000000 1  0"},
         "Paragraaf 02 toevoegen"},
        {"a chapter of the provisions",
         "30",
         "",
         1,
         bestek("insertbepaling('12', 'Verhardingen')"),
         "30",
         {"12000000 0  0 Verhardingen"},
         "Hoofdstuk 12 toevoegen"},
        {"a catalogue item with its first deficodes", "23", "01000200", 1, new_item, "23",
         new_item_rows("01000300"), "Bestekspost 010003 toevoegen"},
        {"the heading of the provisional sums, as the new-item command makes it",
         "23",
         "01000200",
         1,
         [](tarnok::frmbestek& w) {
             w.journal()->nieuw("Tussenpost 95 toevoegen");
             w.journal()->nieuweactie("NIEUWPOST", "23", "95");
             EXPECT_TRUE(answered_true(w.member("bestek")->run("addtussenhoofd('95')")));
             EXPECT_FALSE(answered_true(w.member("bestek")->run("addtussenhoofd('95')")));
             w.journal()->nieuwafsluiten();
         },
         "23",
         {"95    00 0  0 STELPOSTEN", "95    00 1  0 STELPOSTEN"},
         "Tussenpost 95 toevoegen"},
        {"an offered deficode chosen", "23", "22001010", 1, choose_offered, "23", chosen_02,
         "Deficode selecteren"},
        {"the current item's choices shown",
         "23",
         "22001000",
         1,
         bestek("adddeficodes('x')"),
         "23",
         part23(offered),
         nullptr,
         {},
         false,
         true},
        {"the current item's offered choices hidden",
         "23",
         "22001010",
         1,
         bestek("removedeficodes('x')"),
         "23",
         part23(chosen),
         nullptr,
         {},
         true,
         true},
        {"every item's offered choices hidden from the View menu",
         "05",
         "01000000",
         1,
         menu("removedeficodes"),
         "23",
         part23(chosen),
         nullptr,
         {},
         true,
         true},
        {"folding shut with the View menu's Ctrl+K",
         "23",
         "22001000",
         1,
         menu("postklappen"),
         "23",
         part23(chosen),
         nullptr,
         {},
         true,
         true},
        {"folding open with the View menu's Ctrl+K",
         "23",
         "22001000",
         1,
         menu("postklappen"),
         "23",
         part23(offered),
         nullptr,
         {},
         false,
         true},
        {"an item's plain catalogue lines made rich text, the continuation joined",
         "23",
         "22002000",
         1,
         bestek("postnaarrtf('23', '220020')"),
         "23",
         {},
         nullptr,
         plain_item,
         true,
         false,
         [this](tarnok::frmbestek& w) {
             EXPECT_EQ(plain_rows(w, "220020"),
                       (rows{"22002000 0 Aanbrengen", "22002000 1 Aanbrengen van zand tot 1 m"}));
         }},
        {"references to a renumbered item rewritten in the texts",
         "23",
         "01000200",
         1,
         in_step("Bestekspost 220010 omnummeren", "", "",
                 "verwijzingenomnummeren('220010', '220030')"),
         "23",
         {},
         "Bestekspost 220010 omnummeren",
         {},
         true,
         false,
         [this](tarnok::frmbestek& w) {
             EXPECT_EQ(plain_rows(w, "010001")[1],
                       "01000100 1 Ontgraven van grond in den droge, volgens tekening {post "
                       "220030, 2200101}.");
         },
         new_bestek_template.c_str(),
         false,
         [this](tarnok::frmbestek& w) {
             // Within the fill-in's width; the longer number is none of the item's.
             fill_in(w, "01000100", 1, "post 220010, 2200101");
         }},
        {"the variation forms made equal to the one edited",
         "60",
         "15100000",
         1,
         [](tarnok::frmbestek& w) {
             w.journal()->nieuw("Intypen");
             ASSERT_TRUE(w.member("bestek")->run("gelijk60"));
             w.journal()->nieuwafsluiten();
         },
         "60",
         // The new entry of form 15 in forms 10 and 20 too, their own entries kept.
         {"10100000 1  0", "10100010 1  0 Extra ontgraven bij de kruising", "15100000 1  0",
          "15100010 1  0 Extra ontgraven bij de kruising", "20100000 1  0",
          "20100010 1  0 Extra ontgraven bij de kruising"},
         "Intypen",
         {},
         true,
         false,
         {},
         new_bestek_template.c_str(),
         false,
         // The standard registration forms inserted; Ctrl+Insert on the head of form 15
         // adds an entry to it alone, left with Enter.
         [this](tarnok::frmbestek& w) {
             run(tarnok::window_command("bestek.invoegenregistratieformulieren").c_str());
             go_row(w, "60", "15", 0);
             press(w, Qt::Key_Insert, Qt::ControlModifier);
             press(w, Qt::Key_Return);
             ASSERT_EQ(record_at(w, "6010100000", 1), 0) << "form 10 has the entry already";
             ASSERT_NE(record_at(w, "6015100000", 1), 0) << "no entry added";
         }},
        {"a catalogue item asked in the number dialog and picked from the catalogue",
         "23",
         "01000200",
         1,
         asked_item("220020", "711010"),
         "23",
         {"22002000 0 00 0 Ontgraven van proefgrond",
          "22002000 1 00 0 Ontgraven van grond in den droge, volgens tekening {.....}."},
         "Bestekspost 220020 toevoegen"},
        {"a heading asked in the number dialog",
         "23",
         "01000200",
         1,
         asked_item("22", ""),
         "23",
         {"22    00 0  0", "22    00 1  0"},
         "Tussenpost 22 toevoegen"},
        {"a budget item asked in the number dialog",
         "23",
         "01000200",
         1,
         asked_item("990010", ""),
         "23",
         {"99001000 0  0", "99001000 1  0"},
         "Budgetpost 990010 toevoegen"},
        {"a follow-up item asked in the number dialog", "23", "22001020", 1,
         asked_item("220011", "711010"), "23", new_item_rows("22001100"),
         "Bestekspost 220011 toevoegen"},
        {"a provisional sum asked in the number dialog, its heading made with it", "23",
         "01000200", 1, asked_item("950010", "711010"), "23",
         [&] {
             rows r = new_item_rows("95001000");
             r.insert(r.end(), heading_95_rows.begin(), heading_95_rows.end());
             return r;
         }(),
         "Bestekspost 950010 toevoegen"},
        {"a paragraph of part 21 after its last, its standard title from the general file",
         "21",
         "01000000",
         1,
         menu("insertparagraaf('21')"),
         "21",
         {" 0  0", " 1  0 Deel 2.1. Algemene gegevens", "01 0  0", "01000000 0  0",
          "01000000 1  0", "02 0  0", "02000000 0  0 Ligging van het werk", "02000000 1  0"},
         "Paragraaf 02 toevoegen",
         {},
         true,
         true},
        {"a paragraph of the provisions after the current one",
         "30",
         "05010000",
         0,
         bestek("insertbepaling(2)"),
         "30",
         {"05020000 0  0"},
         "Paragraaf 0502 toevoegen",
         provisions},
        {"an article of the provisions after the current one",
         "30",
         "05010100",
         0,
         bestek("insertbepaling(3)"),
         "30",
         {"05010200 0  0"},
         "Artikel 050102 toevoegen",
         provisions},
        {"a clause of the provisions after the current one",
         "30",
         "05010101",
         1,
         bestek("insertbepaling(4)"),
         "30",
         {"05010102 1  0"},
         "Lid 05010102 toevoegen",
         provisions},
        {"the main code replaced from the tree picker",
         "23",
         "22001000",
         1,
         tree_picks("711020  Ontgraven", "vervanghoofdcode"),
         "23",
         {},
         "Vervang hoofdcode bij 220010",
         {},
         true,
         false,
         [this](tarnok::frmbestek& w) {
             // Every row of the item now of the new code, its text the catalogue's.
             const rows item = plain_rows(w, "220010");
             ASSERT_FALSE(item.empty());
             EXPECT_EQ(item, catalogue_rows("711020", "220010"));
             EXPECT_EQ(main_codes(w, "220010"), (std::set<std::string>{"711020"}));
         }},
        {"the item text rewritten from the catalogue, the user's lines gone",
         "23",
         "22003000",
         1,
         bestek("overschrijfmetcatalogustekst"),
         "23",
         {},
         "Overschrijf hoofdtekst 220030",
         [](tarnok::bestek_content& c, xbase::table&) {
             ASSERT_TRUE(c.insertbestekspost("220030", "711010", {}));
         },
         true,
         false,
         [this](tarnok::frmbestek& w) {
             rows item;
             for (const std::string& r : rows_of(w, "23"))
                 if (r.starts_with("220030")) item.push_back(r);
             EXPECT_EQ(item,
                       (rows{"22003000 0 00 0 Ontgraven van proefgrond",
                             "22003000 1 00 0 Ontgraven van grond in den droge, volgens "
                             "tekening {.....}.",
                             "22003000 2 00 0 Verrekening naar het profiel van ontgraving.",
                             "22003010 1 01 0 grondsoort: klei",
                             "22003020 1 01 0 ontgraven grond in depot zetten binnen het werk"}));
         },
         new_bestek_template.c_str(),
         false,
         // The user's own words in the item's fill-in.
         [this](tarnok::frmbestek& w) { fill_in(w, "22003000", 1, "eigen tekst"); }},
        {"a catalogue item with its first deficodes in a notice, marked new",
         "23",
         "010002100",
         1,
         in_step("Bestekspost 0100031 toevoegen", "NIEUWPOST", "0100031",
                 "insertbestekspost('0100031', '711010', '')"),
         "23",
         new_item_rows("010003100"),
         "Bestekspost 0100031 toevoegen",
         kind::notice,
         false,
         false,
         {},
         received_notice_table.c_str()},
        {"a catalogue item with its first deficodes in a stand-alone estimate",
         "23",
         "01000200",
         1,
         new_item,
         "23",
         // Only the lines 0 and 1, no content, and the fill-in's brace a blank.
         {"01000300 0  0 Ontgraven van proefgrond",
          "01000300 1  0 Ontgraven van grond in den droge, volgens tekening  .....}."},
         "Bestekspost 010003 toevoegen",
         kind::estimate,
         false,
         false,
         {},
         received_estimate_table.c_str()},
        {"a catalogue item with its first deficodes in a framework agreement",
         "23",
         "01000200",
         1,
         new_item,
         "23",
         new_item_rows("01000300"),
         "Bestekspost 010003 toevoegen",
         agreement,
         true,
         false,
         {},
         new_bestek_template.c_str()},
        {"a catalogue item with its first deficodes in a call-off order",
         "23",
         "01000200",
         1,
         new_item,
         "23",
         new_item_rows("01000300"),
         "Bestekspost 010003 toevoegen",
         call_off,
         true,
         false,
         {},
         new_bestek_template.c_str()},
        {"an offered deficode of the 2015 catalogue chosen in a framework agreement",
         "23",
         "22001010",
         1,
         choose_offered,
         "23",
         chosen_02,
         "Deficode selecteren",
         agreement,
         true,
         false,
         {},
         new_bestek_template.c_str()},
        {"the heading of the provisional sums in a call-off order",
         "23",
         "01000200",
         1,
         heading_95,
         "23",
         heading_95_rows,
         "Tussenpost 95 toevoegen",
         call_off,
         true,
         false,
         {},
         new_bestek_template.c_str()},
        {"a paragraph after the last of part 05 in a notice",
         "05",
         "010000000",
         1,
         bestek("insertparagraaf('05')"),
         "05",
         // The title row's key filled up with zeros to the notice's width.
         {"02 0  0", "020000000 0  0", "020000000 1  0"},
         "Paragraaf 02 toevoegen",
         kind::notice,
         false,
         false,
         {},
         received_notice_table.c_str()},
        {"an item's text split where a unit is typed on its second display line",
         "23",
         "22004000",
         1,
         split_second_line(to_free_text, "220040"),
         "23",
         {},
         "Intypen",
         free_item,
         false,
         false,
         [this](tarnok::frmbestek& w) {
             // The new row current, the rows below it one line further; the blank the
             // break at the text's end put on its new line stays after the typed words.
             EXPECT_EQ(table(w).get("regelnr").as_number(), 2);
             EXPECT_EQ(plain_rows(w, "220040"),
                       (rows{"22004000 0 Kop", "22004000 1 Kop", "22004000 2 tweede regel ",
                             "22004000 3 grondsoort: klei"}));
         },
         new_bestek_template.c_str(),
         false,
         typed_break(to_free_text, 3, "", "tweede regel")},
        {"a split in an open fill-in opens it again in the moved text",
         "23",
         "22001010",
         1,
         split_second_line(to_own_deficode, "220010"),
         "23",
         {},
         "Intypen",
         own_deficode,
         false,
         false,
         [this](tarnok::frmbestek& w) {
             EXPECT_EQ(table(w).get("regelnr").as_number(), 2);
             EXPECT_EQ(plain_rows(w, "22001010"), (rows{"22001010 1 grondsoort: klei",
                                                        "22001010 1 {klei", "22001010 2 {zand "}));
         },
         new_bestek_template.c_str(),
         false,
         typed_break(to_own_deficode, 1, "klei", "zand")},
        {"every text given the window's font and its part's size",
         "23",
         "22001000",
         1,
         [](tarnok::frmbestek& w) {
             w.window_locals().fontsize23 = 12;
             w.window_locals().fontsizeoverig = 8;
             ASSERT_TRUE(answered_true(w.member("bestek")->run("zetfont('" + w.name() + "')")));
         },
         "23",
         {},
         nullptr,
         {},
         false,
         false,
         [this](tarnok::frmbestek& w) {
             EXPECT_EQ(plain_rows(w, "220010"),
                       (rows{"22001000 0 Ontgraven van proefgrond",
                             "22001000 1 Ontgraven van grond in den droge, volgens tekening "
                             "{.....}.",
                             "22001000 2 Verrekening naar het profiel van ontgraving.",
                             "22001010 1 grondsoort: klei",
                             "22001020 1 ontgraven grond in depot zetten binnen het werk"}));
             for (const auto& [key, line, size] :
                  {std::tuple{"2322001000", 1.0, "\\fs24"}, {"21", 1.0, "\\fs16"}}) {
                 const std::string rtf = value_at(w, key, line, "tekstrtf");
                 EXPECT_TRUE(rtf.starts_with("{\\rtf")) << rtf;
                 EXPECT_NE(rtf.find(w.fontname()), std::string::npos) << rtf;
                 EXPECT_NE(rtf.find(size), std::string::npos) << rtf;
             }
         }},
        {"a framework agreement made definitive, its items stamped first",
         "23",
         "22001000",
         1,
         [this](tarnok::frmbestek& w) {
             prompts_.questions.clear();
             prompts_.answer(ui::button::yes);
             ASSERT_TRUE(w.member("bestek")->run("raamovereenkomststatus"));
             ASSERT_EQ(prompts_.questions.size(), 1u);
             EXPECT_EQ(prompts_.questions[0].text,
                       "Moet deze raamovereemkomst definitief gemaakt worden?");
             EXPECT_EQ(prompts_.questions[0].title, "Raamovereenkomst");
         },
         "23",
         {},
         nullptr,
         agreement,
         true,
         false,
         [&number_at](tarnok::frmbestek& w) {
             EXPECT_EQ(w.window_locals().statusraam, 2);
             EXPECT_TRUE(w.windowTitle().endsWith(" - raamovereenkomst (definitief)"))
                 << w.windowTitle().toStdString();
             // Stamped with the status that held until now: inside the agreement.
             for (const auto& [key, line, status] : {std::tuple{"2322001000", 0.0, 1.0},
                                                     {"2322001000", 1.0, 1.0},
                                                     {"2301000100", 1.0, 1.0},
                                                     {"2322001010", 1.0, 0.0}})
                 EXPECT_EQ(number_at(w, key, line, "inraam"), status) << key << " " << line;
         },
         new_bestek_template.c_str(),
         true},
        {"a notice's head accepted: its description taken over",
         "23",
         "010001100",
         1,
         head_accepted(new_bestek_template, kind::bestek),
         "03",
         {"000001 1  0 Onderhoud wegen"},
         nullptr,
         kind::notice,
         false,
         false,
         [](tarnok::frmbestek& w) {
             EXPECT_EQ(w.window_locals().besteknummer, std::string(38, '7'));
         },
         received_notice_table.c_str()},
        {"a call-off order's head accepted: nothing taken over",
         "23",
         "01000100",
         1,
         head_accepted(new_bestek_template, agreement),
         "03",
         {},
         nullptr,
         call_off,
         true,
         false,
         // The number stays the one of the client's file.
         [](tarnok::frmbestek& w) { EXPECT_EQ(w.window_locals().besteknummer, "B-2026-0042"); },
         new_bestek_template.c_str(),
         true},
    };
    for (const operation_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Item 220010 of a catalogue code with a chosen deficode, its choices shown.
        document_setup setup = c.more;
        setup.rows = [&c](tarnok::bestek_content& content, xbase::table& t) {
            ASSERT_TRUE(content.insertbestekspost("220010", "711010", {}));
            if (c.more.rows) c.more.rows(content, t);
        };
        tarnok::frmbestek& w = open_kind(setup, c.templ);
        // Before the table is taken: a command may write it anew.
        if (c.typed) c.typed(w);
        xbase::table& t = table(w);
        if (c.choices_shown) {
            go_row(w, "23", "22001000", 1);
            w.member("bestek")->run("adddeficodes('x')");
        }
        w.journal()->reset();
        go_row(w, c.part, c.code, c.line);
        const auto before = document_snapshot(t);
        const auto shown_before = rows_of(w, c.rows_part);
        c.act(w);
        const auto after = document_snapshot(t);
        const auto shown = rows_of(w, c.rows_part);
        if (c.whole) {
            EXPECT_EQ(shown, c.present);
        }
        for (const std::string& r : c.present)
            EXPECT_NE(std::find(shown.begin(), shown.end(), r), shown.end())
                << r << " in " << testing::PrintToString(shown);
        if (c.rows_kept) {
            EXPECT_EQ(shown, shown_before);
        } else
            EXPECT_NE(shown, shown_before);
        if (c.check) c.check(w);
        if (!c.caption) {
            EXPECT_EQ(w.journal()->undonummer, 0) << "a step of its own";
            cleanup();
            continue;
        }
        ASSERT_EQ(w.journal()->undonummer, 1) << "no undo step";
        EXPECT_EQ(w.journal()->caption(1), c.caption);
        run("gcStatehandler.execute2('undo.maakongedaan')");
        EXPECT_TRUE(document_snapshot(t) == before);
        EXPECT_EQ(rows_of(w, c.rows_part), shown_before);
        run("gcStatehandler.execute2('undo.opnieuw')");
        EXPECT_TRUE(document_snapshot(t) == after);
        EXPECT_EQ(rows_of(w, c.rows_part), shown);
        cleanup();
    }
}

// What the window's operations refuse: each says why in Dutch under its title, leaves the
// document as it was and keeps no undo step.
TEST_F(frmbestek_content_operations, each_refusal_says_why_and_leaves_nothing)
{
    struct refusal_case
    {
        const char* name;
        const char *part, *code;
        double line;
        const char* command;
        const char* text;
        const char* title;
        // The number the item-number dialog is answered with, the picked main code.
        const char* number = nullptr;
        const char* picked = "";
        document_setup more = {};
        // What a bestek is made of (see `make_document`); the head document the command is
        // given.
        const char* templ = new_bestek_template.c_str();
        std::function<std::string()> head = {};
        // What the window is set to before the command.
        std::function<void(tarnok::frmbestek&)> prepare = {};
    };
    // The administration switched to and made definitive in its properties, on a report
    // date as the report window's OK leaves it; the caret on the tail item again, which
    // the administration's view shows.
    auto administration = [this](tarnok::frmbestek& w) {
        ASSERT_TRUE(window_test::into_definitive_administration(w, answer_properties_));
        window_test::report_day_confirmed(w, text::date::from_ymd(2024, 3, 12));
        go_row(w, "23", "91999000", 1);
    };
    const auto agreement = kind::agreement;
    const auto call_off = kind::call_off;
    auto head = [this](std::string templ, kind k = kind::bestek) {
        return [this, templ, k] { return head_document(templ, k); };
    };
    // The user on the title row of the provision.
    auto on_title = [this](std::string key) {
        return [this, key](tarnok::frmbestek& w) { show_row(w, title_row(w, key)); };
    };
    // Numbers typed into the item-number column of new rows, as a user adds an item.
    auto typed_items = [](std::vector<std::string> numbers) {
        document_setup d;
        d.typed = std::move(numbers);
        return d;
    };
    const char* const euro =
        "Euro-posten zijn niet toegestaan in een raamovereenkomst of deelopdracht";
    const char* const no_agreement = "Dit is geen raamovereenkomst.";
    const char* const stelpost =
        "Het bestekspostnummer van een stelpost moet met \"95\" beginnen.";
    const refusal_case cases[] = {
        {"a provisional sum as a new item outside 95", "23", "01000200", 1,
         "bestek.addbestekspost", stelpost, "Toevoegen", "220020", "610501"},
        {"a provisional sum as the new main code of an item outside 95", "23", "01000100", 1,
         "bestek.vervanghoofdcode", stelpost, "Toevoegen", nullptr, "610501"},
        {"a heading that is there", "23", "01000200", 1, "bestek.addbestekspost",
         "Deze tussenpost bestaat al.", "Toevoegen", "9"},
        {"a budget item that is there", "23", "01000200", 1, "bestek.addbestekspost",
         "Deze budgetpost bestaat al.", "Toevoegen", "990010", "", typed_items({"990010"})},
        {"a paragraph of part 05 after 99", "05", "01000000", 1, "bestek.insertparagraaf('05')",
         "Er is geen vrije paragraaf meer met 2 cijfer(s).", "Toevoegen", nullptr, "",
         [](tarnok::bestek_content& c, xbase::table&) {
             // The fixture's paragraph 01 and 98 more, each after the last.
             for (int n = 2; n <= 99; ++n)
                 c.insertparagraaf("05");
         }},
        {"a clause without an article",
         "30",
         "05010000",
         0,
         "bestek.insertbepaling(4)",
         "U moet eerst een artikel invoegen",
         "Toevoegen",
         nullptr,
         "",
         provisions_of("05", {{"05000000", 2}}),
         new_bestek_template.c_str(),
         {},
         on_title("05010000")},
        {"an article in a heading paragraph",
         "30",
         "01100000",
         0,
         "bestek.insertbepaling(3)",
         "De 0 op de 4e positie mag alleen worden gebruikt\rvoor tussenkopjes. U moet eerst een "
         "paragraaf invoegen\reindigend op een cijfer tussen de 1 en de 7",
         "Toevoegen",
         nullptr,
         "",
         // Only chapter 01 numbers its paragraphs on to 10, the first heading paragraph.
         provisions_of("01",
                       [] {
                           std::vector<std::pair<std::string, int>> below{{"01000000", 2}};
                           for (int p = 1; p <= 9; ++p)
                               below.emplace_back("010" + std::to_string(p) + "0000", 2);
                           return below;
                       }()),
         new_bestek_template.c_str(),
         {},
         on_title("01100000")},
        {"a paragraph outside the provisions", "23", "01000100", 1, "bestek.insertbepaling(2)",
         "U moet eerst een hoofdstuk invoegen", "Toevoegen"},
        {"a paragraph past 0203 in chapter 02",
         "30",
         "02030000",
         0,
         "bestek.insertbepaling(2)",
         "In hoofstuk 2 van de bepalingen kunnen\rgeen paragrafen meer worden toegevoegd.",
         "Toevoegen",
         nullptr,
         "",
         provisions_of("02", {{"02000000", 2}, {"02010000", 2}, {"02020000", 2}}),
         new_bestek_template.c_str(),
         {},
         on_title("02030000")},
        {"a euro item in a framework agreement", "23", "01000200", 1,
         "bestek.insertbestekspost('930010', '711010', '')", euro, "Eenheid wijzigen", nullptr, "",
         agreement, new_bestek_template.c_str()},
        {"a euro item in a call-off order", "23", "01000200", 1,
         "bestek.insertbestekspost('930010', '711010', '')", euro, "Eenheid wijzigen", nullptr, "",
         call_off, new_bestek_template.c_str()},
        {"a notice as head of a call-off order", "23", "01000100", 1, "bestek.controlehoofdbestek",
         no_agreement, "Aanmaken bestek", nullptr, "", call_off, new_bestek_template.c_str(),
         head(received_notice_table, kind::notice)},
        {"an agreement of 2010 as head of a call-off order", "23", "01000100", 1,
         "bestek.controlehoofdbestek",
         "Dit is geen raamovereenkomst.\rDeze deelopdracht kan alleen bij een raamovereenkomst "
         "horen.",
         "Aanmaken bestek", nullptr, "", call_off, new_bestek_template.c_str(),
         head(received_file_table, kind::open_agreement_2010)},
        {"a notice as head of a notice", "23", "010001100", 1, "bestek.controlehoofdbestek",
         "Dit is geen bestek.", "Aanmaken bestek", nullptr, "", kind::notice,
         received_notice_table.c_str(), head(received_notice_table, kind::notice)},
        {"an open notice of 2015, a head without open items", "23", "010001100", 1,
         "bestek.controlehoofdbestek",
         "Dit is geen raamovereenkomst.\rDeze nota van inlichtingen kan alleen bij een "
         "raamovereenkomst horen.",
         "Aanmaken bestek", nullptr, "", kind::open_notice, received_notice_table.c_str(),
         head(new_bestek_template)},
        {"an open notice of 2010, a head without open items", "23", "010001100", 1,
         "bestek.controlehoofdbestek",
         "Dit is geen overeenkomst met open posten.\rDeze nota van inlichtingen kan alleen bij "
         "een overeenkomst met open posten horen.",
         "Aanmaken bestek", nullptr, "", kind::open_notice_2010, received_notice_table.c_str(),
         head(received_file_table, kind::bestek_2010)},
        {"a closed notice, a head with open items", "23", "010001100", 1,
         "bestek.controlehoofdbestek",
         "Dit is een raamovereenkomst.\rDeze nota van inlichtingen kan niet bij een "
         "raamovereenkomst.",
         "Aanmaken bestek", nullptr, "", kind::notice, received_notice_table.c_str(),
         head(new_bestek_template, agreement)},
        {"a tail item declared complete",
         "23",
         "91999000",
         1,
         "admi.setgereed",
         "Deze bestekspost mag niet gereed verklaard worden.",
         "Gereed verklaren",
         nullptr,
         "",
         typed_items({"919990"}),
         new_bestek_template.c_str(),
         {},
         administration},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.name);
        tarnok::frmbestek& w = open_kind(c.more, c.templ);
        xbase::table& t = table(w);
        w.journal()->reset();
        go_row(w, c.part, c.code, c.line);
        if (c.prepare) c.prepare(w);
        const std::string command =
            c.head ? std::string(c.command) + "('" + c.head() + "')" : c.command;
        const auto before = document_snapshot(t);
        const auto files = temp_files();
        prompts_.questions.clear();
        prompts_.answer(ui::button::ok);
        app_->global->ispostnummervragen = c.number != nullptr;
        const std::string node = c.picked;
        tarnok::set_explorer_pickers([node](const std::vector<std::string>&) { return node; },
                                     [node](const std::vector<std::string>&) { return node; });
        if (c.number) answer_number_dialog(c.number);
        run(tarnok::window_command(command).c_str());
        tarnok::set_explorer_pickers({}, {});
        app_->global->ispostnummervragen = false;
        if (c.number) {
            EXPECT_EQ(typed_, c.number) << "the dialog was not answered";
        }
        ASSERT_EQ(prompts_.questions.size(), 1u);
        EXPECT_EQ(prompts_.questions[0].text, c.text);
        EXPECT_EQ(prompts_.questions[0].title, c.title);
        EXPECT_TRUE(document_snapshot(t) == before);
        EXPECT_EQ(w.journal()->undonummer, 0);
        EXPECT_EQ(w.journal()->undolaatste, 0);
        EXPECT_FALSE(app_->session().used("__tmp2__"));
        const auto left = temp_files();
        EXPECT_EQ(std::set<std::string>(left.begin(), left.end()),
                  std::set<std::string>(files.begin(), files.end()));
        cleanup();
    }
}

// The caption the window's `bestek` member makes: the file's name and the document's kind,
// the calculation set in the calculation module, the read-only mark.
TEST_F(frmbestek_content_operations, the_caption_names_the_file_and_the_kind)
{
    struct caption_case
    {
        const char* name;
        kind k;                                       // what the document is read in as
        std::function<void(tarnok::frmbestek&)> step; // what the user does once it is open
        const char* caption;                          // what follows the file name
        bool read_only = false; // opened with the open dialog's read-only box ticked
    };
    const auto definitive_in_calculation = [this](tarnok::frmbestek& w) {
        prompts_.answer(ui::button::yes);
        ASSERT_TRUE(w.member("bestek")->run("raamovereenkomststatus"));
        w.mychangefoldmode("CALC");
        ASSERT_EQ(w.window_locals().fold_mode, "CALC");
    };
    const caption_case cases[] = {
        {"a bestek", kind::bestek, {}, " - bestek"},
        {"a framework agreement, provisional",
         kind::agreement,
         {},
         " - raamovereenkomst (nog niet definitief)"},
        {"a framework agreement in the calculation module, definitive", kind::agreement,
         definitive_in_calculation, " - raamovereenkomst (definitief)"},
        {"opened read-only", kind::bestek, {}, " - bestek (alleen-lezen)", true},
    };
    for (const caption_case& c : cases) {
        SCOPED_TRACE(c.name);
        tarnok::frmbestek& w = open_kind(c.k, new_bestek_template, c.read_only);
        if (c.step) c.step(w);
        ASSERT_TRUE(w.member("bestek")->run("setwindowcaption"));
        EXPECT_EQ(w.windowTitle().toStdString(),
                  fs::path(w.originalfilename()).filename().string() + c.caption);
        cleanup();
    }
}

// Save as, through the common dialog, offers the exchange file of the document's kind: a
// call-off order read in its DSX file, a bestek its RSX file.
TEST_F(frmbestek_content_operations, save_as_offers_the_exchange_file_of_the_kind)
{
    const struct
    {
        const char* name;
        kind k;
        const char *offered, *not_offered;
    } cases[] = {
        {"a call-off order", kind::call_off, "DSX-bestand (RAW Uitwisselformaat)",
         "RSX-bestand (RAW Uitwisselformaat)"},
        {"a bestek", kind::bestek, "RSX-bestand (RAW Uitwisselformaat)",
         "DSX-bestand (RAW Uitwisselformaat)"},
    };
    app_->global->comdlg32 = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tarnok::frmbestek& w = open_kind(c.k, new_bestek_template);
        prompts_.file_requests.clear();
        prompts_.answer_file(std::nullopt);
        w.methods().run("savebestekas");
        ASSERT_EQ(prompts_.file_requests.size(), 1u);
        std::vector<std::string> entries;
        for (const auto& f : prompts_.file_requests[0].filters)
            entries.push_back(f.first);
        EXPECT_NE(std::find(entries.begin(), entries.end(), c.offered), entries.end());
        EXPECT_EQ(std::find(entries.begin(), entries.end(), c.not_offered), entries.end());
        cleanup();
    }
}

// A file this user may not write though its owner may (another user's 0644 file; here a
// read-only place, as root writes any other) is read-only to the caption as to a save.
TEST_F(frmbestek_content_operations, a_document_this_user_may_not_write_has_the_read_only_caption)
{
    if (::geteuid() != 0) GTEST_SKIP() << "a read-only mount needs root";
    tarnok::frmbestek& w = open();
    const fs::path folder = fs::path(w.originalfilename()).parent_path();
    ASSERT_NE(fs::status(w.originalfilename()).permissions() & fs::perms::owner_write,
              fs::perms::none);
    if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "no bind mount here";
    const bool read_only =
        ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    const bool ran = read_only && w.member("bestek")->run("setwindowcaption");
    const std::string caption = w.windowTitle().toStdString();
    ::umount2(folder.c_str(), MNT_DETACH);
    ASSERT_TRUE(ran);
    EXPECT_EQ(caption,
              fs::path(w.originalfilename()).filename().string() + " - bestek (alleen-lezen)");
    cleanup();
}

} // namespace
