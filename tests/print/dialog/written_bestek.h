#pragma once
// A bestek as the program writes it, read as the print dialog reads its document window: a
// new document of the sample's template "2015 bestek", headings and items typed into the
// item-number column, provisions added by the window's content object, texts typed in the
// editor, or a client's bestek read in; and the rows read back by the dialog's own reader.

#include "../../app/program/catalogue_items.h"
#include "../../app/program/document_rows.h"
#include "../../app/sample_data_lock.h"
#include "../../grid/exchange_document.h"
#include "../../plans/retyped_row.h"
#include "../../quiet_content_window.h"
#include "../../started_document.h"
#include "app/datafolder/index_rebuild.h"
#include "calc/calc.h"
#include "content/bestek_content.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "document/properties_calculation.h"
#include "document/properties_ok.h"
#include "document/row_editor_text.h"
#include "document/typed_cells.h"
#include "masterdata/data.h"
#include "plans/plan_window.h"
#include "plans/plans.h"
#include "platform/rtf/rich_edit.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/dialog/bestek_options.h"
#include "print/dialog/session_document.h"
#include "print/engine/document_values.h"
#include "print/engine/print_host.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnok {

// A provision the content object adds: a chapter with its title, or (level 2 to 4) a
// paragraph, article or clause after the current one, its text typed afterwards.
struct added_provision
{
    int level;
    std::string chapter = {}, title = {};
};

class written_bestek
{
public:
    // `made_from`: a template of the new-document dialog (".zps"), made a new document and
    // started as the window starts it; a document of the data folder, started as the window
    // starts one it opened; or the path of the working copy a reader made of a client's
    // file, started as the window starts one it read in. Each with its extension.
    explicit written_bestek(const std::string& made_from = "2015 bestek.zps")
    {
        namespace fs = std::filesystem;
        file_ = fs::path(dir_.path().toStdString()) / "werk.bst";
        if (fs::path(made_from).extension() == ".zps") {
            const sample_data_lock copying;
            started_document::new_of_template(made_from, SAMPLE_DATA_DIR, file_);
            return;
        }
        const bool read_in = fs::path(made_from).is_absolute();
        const fs::path from =
            read_in ? fs::path(made_from) : fs::path(SAMPLE_DATA_DIR) / made_from;
        for (const char* ext : {".bst", ".fpt", ".cdx"})
            if (fs::exists(fs::path(from).replace_extension(ext)))
                fs::copy_file(fs::path(from).replace_extension(ext),
                              fs::path(file_).replace_extension(ext));
        if (read_in)
            started_document::opened_from(file_, SAMPLE_DATA_DIR, from.filename().string());
        else
            started_document::opened(file_, SAMPLE_DATA_DIR);
    }

    // Numbers typed into new rows' item-number column; each must be accepted.
    void type_numbers(const std::vector<std::string>& typed)
    {
        EXPECT_EQ(typed_item_numbers(file_, SAMPLE_DATA_DIR, typed),
                  std::vector<std::string>(typed.size()))
            << "a number was refused";
    }

    // Items inserted from the catalogue of the document's year, as the explorer's drop
    // inserts them.
    void insert_items(const std::vector<catalogue_item>& items)
    {
        EXPECT_TRUE(insert_from_catalogue(file_, SAMPLE_DATA_DIR, items)) << "an item is missing";
    }

    // Provisions added in order, each after the one before.
    void add_provisions(const std::vector<added_provision>& provisions)
    {
        write_through_content(file_, SAMPLE_DATA_DIR, [&](bestek_content& content, xbase::table&) {
            for (const added_provision& p : provisions) {
                const bool added = p.level == 1 ? content.insertbepaling(p.chapter, p.title)
                                                : content.insertbepaling(p.level);
                EXPECT_TRUE(added) << p.level << " " << p.chapter;
            }
        });
    }

    // The text of the row of `part_and_key` typed over in the editor; of a provision, its
    // text row (after its layout marker).
    void type_text(const std::string& part_and_key, const std::string& typed)
    {
        with_table([&](xbase::table& t) {
            if (!part_and_key.starts_with("30")) {
                EXPECT_TRUE(retype_row(t, part_and_key, typed)) << part_and_key;
                return;
            }
            t.set_order("zp1");
            ASSERT_TRUE(document::seek_row(t, part_and_key)) << part_and_key;
            if (text::alltrim(t.get("opmaakcode").as_string()) == "L") t.skip(1);
            rtf::rich_edit edit;
            document::load_row_text(edit, t.get("tekstrtf").as_string(), "Arial", 10);
            edit.select(0, edit.length());
            edit.replace_selection(typed);
            document::store_row_text(t, t.recno(), edit.rtf());
        });
    }

    // An alternative item number typed into its column on line `line` of `part_and_key`.
    void type_alternative_number(const std::string& part_and_key, double line,
                                 const std::string& typed)
    {
        with_table([&](xbase::table& t) {
            t.set_order("zp1");
            ASSERT_TRUE(document::seek_row(t, part_and_key)) << part_and_key;
            while (!t.eof() && t.get("regelnr").as_number() < line)
                t.skip(1);
            ASSERT_EQ(t.get("regelnr").as_number(), line) << part_and_key;
            document::store_alternative_number(t, typed);
        });
    }

    // The document replaced by a client's RAW text bestek of the 2005 catalogue of the
    // headings and items `numbers` (see `client_bestek_2005`), read in as the program opens
    // one and saved.
    void read_client_bestek(const std::vector<std::string>& numbers)
    {
        read_raw_text_document_as(file_, client_bestek_2005(numbers));
    }

    // The rows the print dialog reads of the saved document.
    std::vector<bestek_row> rows() const
    {
        std::vector<bestek_row> out;
        with_table([&](xbase::table& t) { out = bestek_rows_of(t); });
        return out;
    }

    const std::filesystem::path& file() const { return file_; }

private:
    template <class work> void with_table(const work& w) const
    {
        xbase::session s;
        xbase::table& t = s.open(file_, "doc");
        w(t);
        s.close_all();
    }

    QTemporaryDir dir_;
    std::filesystem::path file_;
};

// Hand-made: an empty document table in `folder` of the layout before the alternative item
// number (`postext`), which only an older program version wrote, indexed as the window's
// opening indexes a document without its tags.
inline std::filesystem::path older_layout_without_postext(const std::filesystem::path& folder)
{
    std::vector<xbase::field_def> fields = document::document_fields();
    std::erase_if(fields, [](const xbase::field_def& f) { return f.name == "postext"; });
    const std::filesystem::path file = folder / "ouder.bst";
    document::create_document_table(file, fields);
    xbase::session s;
    s.open(file, "ouder", {.mode = xbase::open_mode::exclusive});
    indexbst(s, index_folders{SAMPLE_DATA_DIR, {}});
    s.close_all();
    return file;
}

// The print dialog's view of a document open in the session under its window's alias, with
// what the window adds: no open cell editor unless told and no item twice, the caret kept as told,
// and the user's picks in its position tree (none left: cancelled).
struct window_session_view : session_document
{
    // `trans_dbf`: whether the data folder holds the printed-text translation table.
    window_session_view(xbase::session& s, const std::string& alias, locals& l, std::string file,
                        const std::string& font, bool trans_dbf = false)
        : session_document(s, alias, l, std::move(file), font, trans_dbf)
    {
    }
    bool testforeditobject() override { return editor_holds; }
    bool editor_holds = false;
    bool checkdubbeleposten() override { return false; }
    void set_ignorezetcursor(bool on) override { caret_kept = on; }
    bool caret_kept = false;
    std::vector<std::string> picks, modes;
    std::string catalogusmodaltree(const std::string& mode) override
    {
        modes.push_back(mode);
        if (picks.empty()) return {};
        std::string p = picks.front();
        picks.erase(picks.begin());
        return p;
    }
};

// A written document opened as its window opens it (its settings read from its rows), and
// the print dialog's view of it: the window's content object checks for an item twice and
// gives the forms' versions; no open cell editor holds the window back unless a test says
// so.
class opened_bestek
{
public:
    // `font`: the window's text font; `trans_dbf`: whether the data folder holds the
    // printed-text translation table.
    explicit opened_bestek(const written_bestek& b, const std::string& font = "Arial",
                           bool trans_dbf = false)
        : opened_bestek(b.file(), font, trans_dbf)
    {
    }
    // The document saved as `file`.
    explicit opened_bestek(const std::filesystem::path& file, const std::string& font = "Arial",
                           bool trans_dbf = false)
    {
        host_.alias = "bestek";
        host_.temporary = (std::filesystem::path(file).replace_extension().string() + "_tmp");
        s_.open(file, host_.alias).set_order("zp1");
        l_ = std::make_unique<locals>(s_, host_, settings_);
        l_->Init();
        view_ = std::make_unique<window_view>(s_, host_, *l_, settings_, file.string(), font,
                                              trans_dbf);
        print_host_ = std::make_unique<window_print_host>(*this, file.string(), font);
    }
    ~opened_bestek()
    {
        print_host_.reset();
        view_.reset();
        l_.reset();
        s_.close_all();
    }
    print_dialog_document& view() { return *view_; }
    locals& settings() { return *l_; }
    xbase::table& table() { return s_.select(host_.alias); }
    // Whether the window was told to keep its caret where it is.
    bool caret_kept() const { return view_->caret_kept; }
    // The window's answer while an in-place cell editor refuses to close. No user reaches
    // that state: the window asks only its list editors, and every one the grid makes
    // (cboeenheid99, cbocodehvh, cbovgplan, cbobtw, cbocalcset, cboprijsindex,
    // cboadmikostensoort, cbobedrijfsonderdelen, cbokeuringsplan, cboproductrisico) accepts
    // its value; a cost kind taken twice is refused after the editor closed, by a message.
    // The version chooser is removed before the question and text cells are not asked. So
    // only a test sets it, as the window's own guard test does with a refusing editor.
    void hold_with_cell_editor(bool on) { view_->editor_holds = on; }
    // The document as a print job reads its window.
    const print_host& print_window() const { return *print_host_; }

    // The user's picks in the window's position tree, one per time it is shown (none left:
    // cancelled); the modes it was shown in.
    void pick_positions(std::vector<std::string> picks) { view_->picks = std::move(picks); }
    const std::vector<std::string>& picker_modes() const { return view_->modes; }
    // The calculation properties changed by `change` and OK pressed, the document's engine
    // over the data folder's master tables; the window saves its settings.
    template <class change> void calculation_ok(change c)
    {
        struct quiet_frame : calculation_window
        {
            void set_caption(const std::string&) override {}
            void scope(int) override {}
            std::string getcalcdirname(double) override { return {}; }
        } frame;
        data master(s_, SAMPLE_DATA_DIR);
        calc_settings settings;
        settings.data_folder = SAMPLE_DATA_DIR;
        calc engine(s_, host_.alias, *l_, master, settings);
        calculation_properties p = read_calculation_properties(*l_, {});
        c(p);
        write_calculation(table(), *l_, p, engine, frame, view_->document_file());
        s_.select(host_.alias);
        l_->save();
        s_.select(host_.alias);
    }

    // The document properties changed by `change` and OK pressed, as the properties dialog
    // reads and writes them; the window saves its settings.
    template <class change> void properties_ok(change c)
    {
        struct quiet_window : properties_window
        {
            quiet_window(std::string a, std::string f) : alias(std::move(a)), file(std::move(f)) {}
            void set_caption(const std::string&) override {}
            void scope(int) override {}
            std::string getcalcdirname(double) override { return {}; }
            std::string name() const override { return alias; }
            std::string originalfilename() const override { return file; }
            void normalise() override {}
            void zetpositie() override {}
            void mypaint() override {}
            void set_ischanged() override {}
            std::string alias, file;
        } frame(host_.alias, view_->document_file());
        data master(s_, SAMPLE_DATA_DIR);
        calc_settings settings;
        settings.data_folder = SAMPLE_DATA_DIR;
        calc engine(s_, host_.alias, *l_, master, settings);
        document_properties p = read_document_properties(s_, frame, *l_, {}, {});
        c(p);
        apply_document_properties(s_, frame, *l_, p, {}, engine);
        s_.select(host_.alias);
        l_->save();
        s_.select(host_.alias);
    }

private:
    // The window's view with its content object.
    struct window_view : window_session_view
    {
        window_view(xbase::session& s, fixed_document_host& host, locals& l,
                    const document_settings& settings, std::string file, const std::string& font,
                    bool trans_dbf)
            : window_session_view(s, host.alias, l, std::move(file), font, trans_dbf),
              content_(s, host, l, window_, plan_window_, settings)
        {
        }
        // As the window asks its content object.
        bool checkdubbeleposten() override { return content_.checkdubbeleposten(); }
        int formulierversie(const std::string& form) override
        {
            return content_.formulierversie(form, true);
        }
        bestek& content() { return content_; }

    private:
        quiet_content_window window_;
        plan_window plan_window_;
        // The window's content object: its plans.
        plans content_;
    };

    // What the document window (the program's print host, above these libraries) answers a
    // print job from its document, settings and content object. Not given, as no window
    // is here: the program-wide switches of the global settings, the grid's scale, the
    // calculation engine (the printers take `no_calc`'s answers), the memo window, the cost
    // master data, and the calculation window's clock (today's date is used).
    struct window_print_host : print_host
    {
        window_print_host(opened_bestek& o, std::string file, std::string font)
            : o_(o), file_(std::move(file)), font_(std::move(font))
        {
        }
        std::string originalfilename() const override { return file_; }
        std::string view_font_name() const override { return font_; }
        print_document_values values() const override { return document_values_of(*o_.l_); }
        xbase::session* document_session() const override { return &o_.s_; }
        std::string document_alias() const override { return o_.host_.alias; }
        std::string versiehoofdcode(const std::string& hoofdcode) const override
        {
            return o_.view_->content().versiehoofdcode(o_.s_, hoofdcode);
        }
        locals* print_locals() const override { return o_.l_.get(); }
        bestek* print_bestek() const override { return &o_.view_->content(); }
        bool checkdubbeleposten() const override
        {
            return o_.view_->content().checkdubbeleposten();
        }

    private:
        opened_bestek& o_;
        std::string file_, font_;
    };

    xbase::session s_;
    fixed_document_host host_;
    document_settings settings_;
    std::unique_ptr<locals> l_;
    std::unique_ptr<window_view> view_;
    std::unique_ptr<window_print_host> print_host_;
};

} // namespace tarnok
