#pragma once
// A document window for the grid's tests: a real view control (edit build) on a shown
// parent, settings answered from fields, and every handler call recorded. A document is
// opened, or made by "Nieuw bestek" of a template of the sample data folder, through the
// program's own start of a window, so its year and flags are read.

#include "document/backup.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "document/open_document.h"
#include "document/save_document.h"
#include "grid/document_window.h"
#include "grid/rtfedit.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "viewctl/zpwindow.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

inline QApplication& test_application()
{
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    static int argc = 1;
    static char name[] = "grid_tests";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// The window's side of the document operations, answering from fields.
class grid_host : public tarnok::backup_host
{
public:
    // The window's folders: the sample data folder, and `temp` for its working copies.
    grid_host(xbase::session& s, const tarnok::document_settings& settings,
              const std::filesystem::path& temp)
        : s_(s), settings_(settings)
    {
        files_.datadirectory = SAMPLE_DATA_DIR;
        files_.tempfolder = temp;
    }
    std::string name() const override { return "_GRIDDOC1"; }
    std::string originalfilename() const override { return original; }
    std::string temporyfilename() const override { return working; }
    bool ischanged() const override { return changed; }
    void set_ischanged(bool c) override { changed = c; }
    std::string fontname() const override { return "Arial"; }
    void set_fontname(const std::string&) override {}
    double fontsize() const override { return 10; }
    void set_fontsize(double) override {}
    bool font_installed(std::string_view) const override { return true; }
    void set_uitversie7(bool) override {}
    void sheet_startedit(std::string_view) override {}
    void scm_verversen() override {}

    xbase::session& session() override { return s_; }
    tarnok::locals& window_locals() override
    {
        if (!locals_) locals_ = std::make_unique<tarnok::locals>(s_, *this, settings_);
        return *locals_;
    }
    tarnok::zipfll* zip() override { return nullptr; }
    bool foutopgetreden() const override { return false; }
    void statusbarzetplaatstekst(const std::string&) override {}
    void zetmessage(const std::string&) override {}
    void set_name(const std::string&) override {}
    void set_originalfilename(const std::string& p) override { original = p; }
    void set_temporyfilename(const std::string& p) override { working = p; }
    const tarnok::file_settings& files() const override { return files_; }
    void addtorecentfilelist(const std::string&) override {}
    std::string frmcommondialog(int, const std::string&) override { return {}; }
    int frmreservekopie(const std::string&, bool, bool) override { return 0; }
    std::string getnewbestek() override { return "NIEUW: 1"; }
    bool opslaanalsviaopslaan() const override { return false; }
    void set_opslaanalsviaopslaan(bool) override {}
    void set_sjabloongebruikt(bool on) override { sjabloongebruikt = on; }
    bool readonlygeopend() const override { return false; }
    void set_readonlygeopend(bool) override {}

    bool changed = false, sjabloongebruikt = false;
    std::string original = "/tmp/voorbeeld.bst";
    std::string working; // the working copy without extension, in the window's own folder

private:
    xbase::session& s_;
    const tarnok::document_settings& settings_;
    tarnok::file_settings files_;
    std::unique_ptr<tarnok::locals> locals_;
};

// How the window's start takes its document: one the user opened, or the new document
// "Nieuw bestek" has just copied from a template.
enum class document_start { opened, nieuw };

// The new document "Nieuw bestek" makes of the sample data folder's template `name`, which
// the new-document dialog offers.
struct new_document_of
{
    std::string name = "2015 bestek.zps";
};

class recording_window : public tarnok::document_window
{
public:
    // A window on an empty document table (rows are added with add_row) with default
    // settings, for what reads no document row or a row no program path makes.
    explicit recording_window(
        const std::vector<xbase::field_def>& fields = tarnok::document::document_fields())
    {
        test_application();
        const std::string file = dir_.filePath("_griddoc1.bst").toStdString();
        tarnok::document::create_document_table(file, fields);
        host_.working = std::filesystem::path(file).replace_extension().string();
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        session_.open(file, host_.name(), o);
        host_.window_locals();
        show();
    }
    // A window on a working copy of `document` (its table, memo and index files), started
    // as the program's window starts: layout upgraded, settings read, content normalised.
    // `context`: the program's settings for the normalising, else those of a default run.
    explicit recording_window(const std::filesystem::path& document,
                              document_start how = document_start::opened,
                              std::optional<tarnok::normalise_context> context = {})
    {
        test_application();
        const std::filesystem::path target = dir_.filePath("_griddoc1.bst").toStdString();
        for (const char* ext : {".bst", ".fpt", ".cdx"}) {
            std::filesystem::path from = document;
            std::filesystem::path to = target;
            from.replace_extension(ext);
            to.replace_extension(ext);
            if (std::filesystem::exists(from)) std::filesystem::copy_file(from, to);
        }
        host_.original = document.string();
        host_.working = std::filesystem::path(target).replace_extension().string();
        start(how, std::move(context));
    }
    // A window on the new document "Nieuw bestek" makes of `templ`, started as new.
    explicit recording_window(const new_document_of& templ,
                              std::optional<tarnok::normalise_context> context = {})
    {
        test_application();
        if (!tarnok::newbestek(host_,
                               (std::filesystem::path(SAMPLE_DATA_DIR) / templ.name).string()))
            throw std::runtime_error("no new document of " + templ.name);
        start(document_start::nieuw, std::move(context));
    }

    viewctl::zp_window& control() { return *control_; }
    QWidget& parent_widget() { return *parent_; }

private:
    void start(document_start how, std::optional<tarnok::normalise_context> context)
    {
        const bool nieuw = how == document_start::nieuw;
        if (!context) context = tarnok::normalise_context_of(nullptr, settings_);
        context->sjabloongebruikt = host_.sjabloongebruikt; // as "Nieuw bestek" left it
        tarnok::start_working_copy(host_, settings_, getcalc(), *context, nieuw);
        show();
        if (nieuw) take_new_document_columns();
    }
    // The window's step for a new document, on the screen it has made by then: the screen
    // manager gives the page's text width, the sheet its pixels.
    void take_new_document_columns()
    {
        tarnok::sheet screen_sheet(*this);
        tarnok::rtfedit formatter(screen_sheet);
        const tarnok::schermmanager screen(*this, screen_sheet, formatter);
        tarnok::take_new_document_columns(getlocals(), document_table(), screen_sheet.pixelspercm);
    }
    void show()
    {
        parent_ = std::make_unique<QWidget>();
        parent_->resize(640, 400);
        control_ = new viewctl::zp_window(viewctl::build::edit, parent_.get());
        control_->setGeometry(0, 0, 600, 300);
        parent_->show();
    }

public:
    // Appends a row of field values and leaves it current.
    void add_row(const std::vector<std::pair<std::string, xbase::value>>& values)
    {
        xbase::table& t = document_table();
        t.append_blank();
        for (const auto& [field, v] : values)
            t.set(field, v);
    }
    xbase::session& session() { return session_; }
    // The test's own copy `file` of a catalogue, open as "cat" in place of the one of the
    // document's year that the start opened from the data folder (which no test changes).
    xbase::table& take_catalogue(const std::filesystem::path& file)
    {
        if (session_.used("cat")) session_.close("cat");
        return session_.open(file, "cat");
    }
    tarnok::document_host& host() { return host_; }
    tarnok::locals& getlocals() override { return host_.window_locals(); }
    // By its alias: a plan generation rewrites the table and opens it anew.
    xbase::table& document_table() override { return session_.get(host_.name()); }
    tarnok::calc_interface& getcalc() override
    {
        return calc ? *calc : tarnok::document_window::getcalc();
    }
    tarnok::master_data& getdata() override
    {
        return data ? *data : tarnok::document_window::getdata();
    }
    tarnok::spreadsheet_link& getspreadsheetlink() override
    {
        return link ? *link : tarnok::document_window::getspreadsheetlink();
    }
    tarnok::spreadsheet_link* link = nullptr;
    // As the program's window finds it: open under its name followed by "admi".
    xbase::table* admi_table() override { return session_.find(host_.name() + "admi"); }
    tarnok::calc_interface* calc = nullptr;
    tarnok::master_data* data = nullptr;
    // Tag zp1's key plus hoofdcode, without the tag: the fields it is made of.
    std::string getkey() override
    {
        const xbase::table& t = session_.get(host_.name());
        return t.get("bestekdeel").as_string() + t.get("indicatief").as_string() +
               t.get("hoofdcode").as_string();
    }
    void menubewerk() override { calls.push_back("menubewerk"); }
    void mypaint() override { calls.push_back("mypaint"); }

    viewctl::zpwindow* view() override { return control_; }
    bool has_locals() const override { return locals; }
    bool has_table() const override { return table_open; }
    void select_table() override { calls.push_back("select_table"); }
    double fontsizeoverig() const override { return font_size_overig; }
    long fcedittekst() const override { return edit_text; }
    long fcbackground() const override { return background; }
    long scheme_colour(int number) const override { return number == 6 ? highlight : 0; }

    void keypress(short code, short shift) override
    {
        calls.push_back("keypress " + std::to_string(code) + " " + std::to_string(shift));
    }
    void mousedown(short b, short s, float x, float y) override { mouse("mousedown", b, s, x, y); }
    void mousemove(short b, short s, float x, float y) override { mouse("mousemove", b, s, x, y); }
    void mouseup(short b, short s, float x, float y) override { mouse("mouseup", b, s, x, y); }
    void rightclick() override { calls.push_back("rightclick"); }
    void dblclick() override { calls.push_back("dblclick"); }
    void dragover(const QMimeData*, float, float, short) override { calls.push_back("dragover"); }
    void dragdrop(const QMimeData*, float, float) override { calls.push_back("dragdrop"); }
    bool isshortcut(short code, short shift) override { return shortcut && shortcut(code, shift); }
    // The text cursor's caret on the control, as the cursor will place it.
    void zetcursor() override
    {
        calls.push_back("zetcursor");
        control_->create_caret(2, 15);
        control_->set_caret_pos(caret_x, caret_y);
        control_->show_caret();
    }
    void wiscursor() override
    {
        calls.push_back("wiscursor");
        control_->hide_caret();
    }
    void bitmapterugzetten() override { painting("bitmapterugzetten"); }
    void afdrukken() override { painting("afdrukken"); }
    void kopafdrukken() override { painting("kopafdrukken"); }

    bool locals = true, table_open = true;
    double font_size_overig = 10;
    long edit_text = 32768, background = 16777215, highlight = 255 + 255 * 256 + 187 * 65536;
    int caret_x = 40, caret_y = 20;
    std::function<bool(short, short)> shortcut;
    std::vector<std::string> calls;

private:
    void mouse(const char* name, short b, short s, float x, float y)
    {
        calls.push_back(std::string(name) + " " + std::to_string(b) + " " + std::to_string(s) +
                        " " + std::to_string(int(x)) + " " + std::to_string(int(y)));
    }
    void painting(const char* name)
    {
        calls.push_back(std::string(name) + (ignoreonpaint ? " (ignoring paints)" : ""));
    }

    QTemporaryDir dir_;
    xbase::session session_;
    tarnok::document_settings settings_{.data_folder = SAMPLE_DATA_DIR};
    grid_host host_{session_, settings_, dir_.path().toStdString()};
    std::unique_ptr<QWidget> parent_;
    viewctl::zp_window* control_ = nullptr;
};
