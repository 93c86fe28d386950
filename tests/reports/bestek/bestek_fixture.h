#pragma once
// A document table of the sample data folder's index set under a window's name, a window
// as the print job sees it (its `locals`, engine and memo window), and the real driver run
// on it; the saved PDF is read back as a reader sees it.

#include "app/datafolder/index_rebuild.h"
#include "content/bestek_content.h"
#include "document/bestek.h"
#include "document/calc_interface.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "document/normalise.h"
#include "tests/started_document.h"
#include "document/properties_general.h"
#include "document/schema_upgrade.h"
#include "document/settings_rows.h"
#include "document/typed_cells.h"
#include "document/typed_item.h"
#include "platform/files/folders.h"
#include "platform/ui/prompter.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "window/editor/line_rows.h"
#include "print/engine/document_values.h"
#include "print/engine/print_job.h"
#include "reports/bestek/bestek_print.h"
#include "../../calc/typed_item_figures.h"
#include "document/row_editor_text.h"
#include "platform/rtf/rich_edit.h"
#include "../../quiet_content_window.h"
#include "tests/platform/printsurface/pdf_tools.h"
#include "tests/platform/rtf/gui_app.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnok {

namespace fs = std::filesystem;
using fields = std::map<std::string, xbase::value>;

struct bestek_host : print_host
{
    xbase::session* s = nullptr;
    std::string alias;
    locals* l = nullptr;
    calc_interface* engine = nullptr;
    print_document_values v;
    int today = 20240115;
    mutable std::vector<std::pair<std::string, std::string>> memos;

    std::string originalfilename() const override { return "D:\\werk\\dijk.bst"; }
    std::string view_font_name() const override { return "Arial"; }
    // `v` holds the program-wide switches; the document's settings come from `l` through
    // the window's own mapping.
    print_document_values values() const override { return l ? document_values_of(*l, v) : v; }
    xbase::session* document_session() const override { return s; }
    std::string document_alias() const override { return alias; }
    calc_interface* calc() const override { return engine; }
    locals* print_locals() const override { return l; }
    void memo_window(const std::string& text, const std::string& caption, bool) const override
    {
        memos.emplace_back(caption, text);
    }
    int today_yyyymmdd() const override { return today; }
    // The window's content object, which makes a concept print's instructions.
    bestek* window_content = nullptr;
    bestek* print_bestek() const override { return window_content; }
};

// The quiet window whose number dialog for a plan part answers `part_number`.
struct numbered_content_window : quiet_content_window
{
    std::string part_number;
    std::string frmpostnummer_deel(const std::string&, const std::string&) override
    {
        return part_number;
    }
};

// Answers every question with OK and keeps what it was asked.
struct recording_prompter : ui::prompter
{
    std::vector<std::string> asked;
    ui::button ask(const std::string& text, const std::string&, int) override
    {
        asked.push_back(text);
        return ui::button::ok;
    }
    void status(const std::string&) override {}
    // The busy pointer: how often it was put on, and whether it is on now.
    int busy_spans = 0, busy = 0;
    void set_busy(bool on) override
    {
        busy += on ? 1 : -1;
        if (on) ++busy_spans;
    }
    bool progress_showing() const override { return false; }
    void progress_open(const std::string&, double) override {}
    double progress_value() const override { return 0; }
    void progress_set(double) override {}
    void progress_close() override {}
};

class bestek_fixture : public ::testing::Test
{
public:
    void SetUp() override
    {
        ensure_gui_app();
        ASSERT_TRUE(dir_.isValid());
        data_ = fs::path(dir_.path().toStdString()) / "data";
        fs::copy(SAMPLE_DATA_DIR, data_, fs::copy_options::recursive);
        previous_data_ = files::data_folder();
        files::set_data_folder(data_);
        // The document a user starts from: what "Nieuw bestek" makes of the data folder's
        // 2015 bestek.
        make_from_template("2015 bestek.zps");
    }
    void TearDown() override
    {
        content_.reset();
        s_.close_all();
        files::set_data_folder(previous_data_);
    }

    // The document table made again with other fields (a notice, the ERP fields).
    void make_table(const std::vector<xbase::field_def>& f)
    {
        content_.reset();
        s_.close_all();
        doc_host_.alias = "_TESTDOC1";
        doc_host_.temporary = (data_ / "_testdoc1").string();
        const fs::path file = data_ / "_testdoc1.bst";
        fs::remove(file);
        fs::remove(data_ / "_testdoc1.fpt");
        fs::remove(data_ / "_testdoc1.cdx");
        if (template_) {
            started_document::new_of_template(*template_, data_, file,
                                              opened_ ? &*opened_ : nullptr);
        } else if (read_copy_) {
            for (const char* ext : {".bst", ".fpt", ".cdx"})
                if (fs::exists(fs::path(*read_copy_).replace_extension(ext)))
                    fs::copy_file(fs::path(*read_copy_).replace_extension(ext),
                                  fs::path(file).replace_extension(ext));
            started_document::opened_from(file, data_, read_copy_->filename().string());
        } else
            document::create_document_table(file, f);
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        s_.open(file, doc_host_.alias, o);
        indexbst(s_, index_folders{data_, {}});
        s_.select(doc_host_.alias);
        if (opened_ && !template_) {
            // A table of the program's layout opened with the ERP settings: their fields.
            document::testbestek1(s_, doc_host_, *opened_);
            s_.select(doc_host_.alias);
        }
        // The window's settings, as the window gives its locals them.
        locals_ = std::make_unique<locals>(s_, doc_host_, opened_ ? *opened_ : document_settings{});
        // Opening the document reads its settings.
        locals_->Init();
        // A new document's calculation is marked for the check, as the window's start ends.
        if (template_) check_calculation_when_new(*locals_, true, host.originalfilename());
        s_.select(doc_host_.alias);
        host.s = &s_;
        host.alias = doc_host_.alias;
        host.l = locals_.get();
        table_made();
    }
    // The document table made again as the program's open brings a new one up to date,
    // with the ERP (`erp`) and the purchase-order (`orders`) settings as given: the fields
    // those add come with it.
    void make_opened_table(bool erp, bool orders = false)
    {
        document_settings settings;
        settings.data_folder = data_;
        settings.issap = erp;
        settings.isvorda = orders;
        opened_ = settings;
        make_table(document::document_fields());
        opened_.reset();
    }
    // Both: a new document of template `stem` brought up to date as the program's open
    // does with the ERP and purchase-order settings as given.
    void make_opened_from_template(const std::string& stem, bool erp, bool orders = false)
    {
        template_ = stem;
        make_opened_table(erp, orders);
        template_.reset();
    }
    // The document table made again as a new document of the data folder's empty
    // template `stem` ("dbstk2015"): its settings rows (the catalogue year) and part
    // titles as the template holds them.
    void make_from_template(const std::string& stem)
    {
        template_ = stem;
        make_table(document::document_fields());
        template_.reset();
    }
    // The document table made again as the working copy `bst` that a reader of another
    // party's file made (its memo and index beside it), opened as the window opens it.
    void make_from_read_copy(const fs::path& bst)
    {
        ASSERT_FALSE(bst.empty()) << "the file was not read";
        read_copy_ = bst;
        make_table(document::document_fields());
        read_copy_.reset();
    }
    // After the document table was made again: what a fixture keeps over it.
    virtual void table_made() {}
    static std::vector<xbase::field_def> with_fields(std::vector<xbase::field_def> extra,
                                                     bool notice = false)
    {
        std::vector<xbase::field_def> f = document::document_fields(notice);
        f.insert(f.end(), extra.begin(), extra.end());
        return f;
    }

    xbase::table& doc() { return s_.get(doc_host_.alias); }
    long add(const fields& f)
    {
        xbase::table& t = doc();
        t.append_blank();
        for (const auto& [name, v] : f)
            t.set(name, v);
        return t.recno();
    }
    void row(const std::string& part, const std::string& ind, double regelnr,
             const std::string& text, fields extra = {})
    {
        fields f{{"bestekdeel", part},
                 {"indicatief", ind},
                 {"regelnr", regelnr},
                 {"tekst", text},
                 {"tekstrtf", text}};
        for (const auto& [k, v] : extra)
            f[k] = v;
        add(f);
    }
    // A part's title row (line number 1, no key).
    void title(const std::string& part) { row(part, "", 1, "titel " + part); }
    // The window's save, then its settings read again as opening the document reads them.
    void reopened_after_save()
    {
        xbase::table& t = doc();
        s_.select(doc_host_.alias);
        locals_->save();
        t.clear_filter();
        locals_->Init();
        s_.select(doc_host_.alias);
    }
    // The currency chosen on the document's general properties ("Gulden", "Euro"); the
    // window saves its settings.
    void currency(const std::string& munteenheid)
    {
        xbase::table& t = doc();
        t.clear_filter();
        general_properties p = read_general_properties(t, *locals_, true);
        p.munteenheid = munteenheid;
        write_general(t, *locals_, p, false);
        write_currency(*locals_, p);
        reopened_after_save();
    }
    // Tenderers A (name, place) and B (name) as the properties dialog's OK stores them.
    void tenderers(const std::string& a, const std::string& a_place = "",
                   const std::string& b = "")
    {
        general_properties p;
        p.inschrijvers[0].naam = a;
        p.inschrijvers[0].gevestigd = a_place;
        p.inschrijvers[1].naam = b;
        write_tenderers(doc(), *host.l, p);
    }
    // An item as a number typed into the item-number column makes it, its text typed,
    // its unit in the unit cell, its VAT and settlement codes in theirs, its quantity and
    // then its amount typed through the engine; `extra` as stored values of both rows
    // ("eenheid" the unit typed, "btw" and "code_hvh" the codes chosen).
    void item(const std::string& number, const std::string& text, double quantity = 0,
              double amount = 0, fields extra = {})
    {
        xbase::table& t = s_.select(doc_host_.alias);
        t.set_order("zp1");
        // A notice's items carry its mark after the number, as the item-number column adds.
        const std::string key = number + (locals_->s_nota ? "1" : "");
        document::write_new_item(t, number, key.substr(number.size()));
        if (!document::seek_row(t, "23" + key + "00")) {
            ADD_FAILURE() << "no item " << number;
            return;
        }
        const long head = t.recno();
        // The text typed in the text cell of the head row and of the text row, which stays
        // current for the unit cell.
        for (const long row : {head, head + 1})
            type_text(row, text);
        std::string unit = "m2";
        bool chosen = false;
        if (const auto at = extra.find("eenheid"); at != extra.end()) {
            unit = at->second.as_string();
            chosen = true;
            extra.erase(at);
        }
        // A budget item's unit is chosen from its own list.
        if (chosen && number.starts_with("99"))
            document::store_budget_unit(t, unit);
        else
            document::store_unit(t, unit);
        // The VAT and settlement codes in their cells on the text row.
        if (const auto at = extra.find("btw"); at != extra.end()) {
            t.go(head + 1);
            document::store_vat_code(t, at->second.as_number());
            extra.erase(at);
        }
        if (const auto at = extra.find("code_hvh"); at != extra.end()) {
            t.go(head + 1);
            document::store_settlement_code(t, at->second.as_string());
            extra.erase(at);
        }
        {
            calc* engine = typing_engine();
            const auto typed =
                engine
                    ? std::make_unique<typed_item_figures>(s_, doc_host_.alias, *locals_, *engine)
                    : std::make_unique<typed_item_figures>(s_, doc_host_.alias, *locals_, data_);
            if (quantity != 0) typed->type_quantity(key, quantity);
            if (amount != 0) typed->type_amount(key, amount);
        }
        for (const long row : {head, head + 1})
            for (const auto& [k, v] : extra) {
                t.go(row);
                t.set(k, v);
            }
        s_.select(doc_host_.alias);
    }
    // The tender form and its cover as the calculation module's insert puts them in, from
    // the data folder's template of the bid-form version `version`; a form the document
    // has is overwritten on Yes.
    void tender_form(const std::string& version = "1.6")
    {
        host.l->biljetversie = version;
        data master(s_, data_);
        calc_settings settings;
        settings.data_folder = data_;
        struct overwriting_window : calc_window
        {
            bool ask_yes_no(const std::string&, const std::string&) override { return true; }
        } window;
        calc engine(s_, doc_host_.alias, *locals_, master, settings, &window);
        s_.select(doc_host_.alias);
        engine.invoegeninschrijvingsbiljet();
        s_.select(doc_host_.alias);
    }
    // A heading of part "23" as a short number typed into the item-number column adds it
    // through the content object, its title typed in the text cell of both its rows.
    // `text`, when given, is typed in the text row instead.
    void heading(const std::string& number, const std::string& title, std::string text = {})
    {
        if (text.empty()) text = title;
        if (!content().addtussenhoofd(number)) {
            ADD_FAILURE() << "heading " << number << " not added";
            return;
        }
        xbase::table& t = s_.select(doc_host_.alias);
        t.set_order("zp1");
        if (!document::seek_row(t, "23" + ::text::padr(number, 6) + (locals_->s_nota ? "1" : "") +
                                       "00")) {
            ADD_FAILURE() << "no heading " << number;
            return;
        }
        const long head = t.recno();
        t.skip(1);
        const long text_row = t.recno();
        type_text(head, title);
        type_text(text_row, text);
        s_.select(doc_host_.alias);
    }
    // Row `record` typed over in the text cell's editor, in the window's font, and left
    // current.
    void type_text(long record, const std::string& typed)
    {
        xbase::table& t = s_.select(doc_host_.alias);
        t.go(record);
        rtf::rich_edit edit;
        document::load_row_text(edit, t.get("tekstrtf").as_string(), host.view_font_name(),
                                locals_->fontsizeoverig);
        edit.select(0, edit.length());
        edit.replace_selection(typed);
        document::store_row_text(t, record, edit.rtf());
    }
    // The document table selected in main order.
    xbase::table& ordered()
    {
        xbase::table& t = s_.select(doc_host_.alias);
        t.set_order("zp1");
        return t;
    }
    // The width of the line code: 8, a notice's 9.
    std::size_t key_width()
    {
        xbase::table& t = ordered();
        return t.field(t.require_field("indicatief")).width;
    }
    // The record of line `line` of key `key` in `part`; 0 when there is none.
    long record_of(const std::string& part, const std::string& key, double line)
    {
        xbase::table& t = ordered();
        for (bool at = document::seek_row(t, part + key); at && !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) != key ||
                t.get("bestekdeel").as_string() != part)
                break;
            else if (t.get("regelnr").as_number() == line)
                return t.recno();
        return 0;
    }
    // A paragraph of a plan part as the insert menu adds it, its number given in the
    // number dialog ("01" a chapter, "0101" a paragraph of it), then its title and text
    // typed. The record of its text row.
    long para(const std::string& part, const std::string& number, const std::string& title,
              const std::string& text)
    {
        content_window_.part_number = number;
        // The window's current row is a row of the document, which holds at least its
        // settings rows as saving writes them.
        if (ordered().reccount() == 0) locals_->save();
        if (ordered().eof()) ordered().go_top();
        content().insertparagraaf(part);
        const std::string key = ::text::padr(number, key_width(), U'0');
        const long title_row = record_of(part, key, 0), text_row = record_of(part, key, 1);
        EXPECT_TRUE(title_row && text_row) << part << " " << number;
        if (!title_row || !text_row) return 0;
        type_text(title_row, title);
        type_text(text_row, text);
        return text_row;
    }
    // A line added after line `record` of its group as the line editor adds it, its text
    // typed. The new line's record.
    long line_after(long record, const std::string& typed)
    {
        xbase::table& t = ordered();
        t.go(record);
        const std::string part = t.get("bestekdeel").as_string(),
                          key = ::text::rtrim(t.get("indicatief").as_string());
        const double line = t.get("regelnr").as_number();
        line_rows::regelinvoegen(t, line, false);
        const long added = record_of(part, key, line + 1);
        EXPECT_NE(added, 0) << key << " " << line + 1;
        if (added) type_text(added, typed);
        return added;
    }
    // The text row of a provision: the row after its layout marker.
    long provision_text(const std::string& key)
    {
        xbase::table& t = ordered();
        // A notice numbers its clauses one wider, before their last two digits.
        const std::string stored =
            key_width() == 9 ? key.substr(0, 6) + "0" + key.substr(6) : key;
        if (!document::seek_row(t, "30" + stored)) {
            ADD_FAILURE() << "no provision " << key;
            return 0;
        }
        if (::text::alltrim(t.get("opmaakcode").as_string()) == "L") t.skip(1);
        return t.recno();
    }
    // Chapter 01 "ALGEMEEN" of the provisions, a paragraph, an article and a clause as the
    // content object adds them, each after the one before; the paragraph's and the
    // clause's (`clause`) texts typed in the row after their key rows.
    void provisions(const std::string& clause)
    {
        EXPECT_TRUE(content().insertbepaling("01", "ALGEMEEN"));
        EXPECT_TRUE(content().insertbepaling(2));
        type_text(provision_text("01010000"), "Begrippen");
        EXPECT_TRUE(content().insertbepaling(3));
        EXPECT_TRUE(content().insertbepaling(4));
        type_text(provision_text("01010101"), clause);
    }
    // The rule key on a record.
    void rule_on(long record)
    {
        xbase::table& t = ordered();
        t.go(record);
        document::store_rule_switch(t);
    }
    // The content object of the window on the document table.
    bestek_content& content()
    {
        if (!content_) {
            s_.select(doc_host_.alias).set_order("zp1");
            content_ = std::make_unique<bestek_content>(s_, doc_host_, *locals_, content_window_);
        }
        return *content_;
    }

    // The engine of the window the items are typed in; none: one of their own over the
    // data folder.
    virtual calc* typing_engine() { return nullptr; }

    // The real driver on a fresh job, the document saved as PDF and read back.
    void print(const std::string& kind)
    {
        options.afdruk = kind;
        rows_ = print_rows{};
        cells_ = report_cells{};
        cells_.open = record_cells;
        job_ = std::make_unique<print_job>(options, &host, cells_, rows_);
        window = bestek_window_state{};
        const ui::scoped_prompter answer(prompts);
        maakrapport(*job_, window);
        read_back("job", "Bestek");
    }
    // The job's document saved as PDF and read back.
    void read_back(const std::string& name, const std::string& title)
    {
        pdf_ = (fs::path(dir_.path().toStdString()) / (name + std::to_string(++runs_) + ".pdf"))
                   .string();
        words_.clear();
        if (job_->printcontrol.totalpages() > 0 &&
            job_->printcontrol.savepdf(pdf_, title, "").empty())
            words_ = pdf_tools::words(pdf_);
    }
    int pages() const { return job_ ? job_->printcontrol.totalpages() : 0; }
    int pdf_pages() { return std::atoi(pdf_tools::info(pdf_)["Pages"].c_str()); }
    // The lines of a page (0: all) as a reader sees them.
    std::vector<std::string> lines(int page = 0) const
    {
        std::vector<std::vector<const pdf_tools::word_box*>> grouped;
        for (const auto& w : words_) {
            if (page != 0 && w.page != page) continue;
            auto same = std::find_if(grouped.begin(), grouped.end(), [&](const auto& l) {
                return l[0]->page == w.page && std::abs(l[0]->y_min - w.y_min) < 2;
            });
            if (same == grouped.end())
                grouped.push_back({&w});
            else
                same->push_back(&w);
        }
        std::vector<std::string> out;
        for (auto& l : grouped)
            out.push_back(joined(l));
        return out;
    }
    // The words of one line from left to right.
    static std::string joined(std::vector<const pdf_tools::word_box*>& l)
    {
        std::sort(l.begin(), l.end(), [](auto* a, auto* b) { return a->x_min < b->x_min; });
        std::string t;
        for (const auto* w : l)
            t += (t.empty() ? "" : " ") + w->text;
        return t;
    }
    std::string text(int page = 0) const
    {
        std::string out;
        for (const std::string& l : lines(page))
            out += l + " | ";
        return out;
    }
    bool has(const std::string& what, int page = 0) const
    {
        return text(page).find(what) != std::string::npos;
    }
    // The first word of that text, nullptr when there is none.
    const pdf_tools::word_box* word(const std::string& what) const
    {
        for (const auto& w : words_)
            if (w.text == what) return &w;
        return nullptr;
    }
    // The first page that holds the text; 0 when none does.
    int page_of(const std::string& what) const
    {
        for (const auto& w : words_)
            if (w.text == what) return w.page;
        return 0;
    }
    // The document table's bytes, to show a print left it alone.
    std::string table_bytes()
    {
        doc().flush();
        std::ifstream in(data_ / "_testdoc1.bst", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    settings options;
    // Whether the job records its cells for a spreadsheet, as the print dialog opens them.
    bool record_cells = false;
    bestek_host host;
    bestek_window_state window;
    recording_prompter prompts;
    std::unique_ptr<print_job> job_;

protected:
    QTemporaryDir dir_;
    fs::path data_, previous_data_;
    xbase::session s_;
    fixed_document_host doc_host_;
    std::unique_ptr<locals> locals_;
    std::optional<document_settings> opened_;
    std::optional<std::string> template_;
    // The working copy (its .bst path) an exchange reader made, opened in place of a new table.
    std::optional<fs::path> read_copy_;
    numbered_content_window content_window_;
    std::unique_ptr<bestek_content> content_;
    print_rows rows_;
    report_cells cells_;
    std::vector<pdf_tools::word_box> words_;
    std::string pdf_;
    int runs_ = 0;
};

} // namespace tarnok
