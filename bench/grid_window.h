#pragma once
// A document window over a document a bench opened, as the grid and its line formatter see
// it: the document's table and settings, the program settings of a first start (the
// default colours, copied as the window copies them), an off-screen view control of
// 1920 x 1080. Events go nowhere.

#include "app/settings/rawglobals.h"
#include "document/locals.h"
#include "grid/document_window.h"
#include "platform/xbase/table.h"
#include "viewctl/zpwindow.h"

#include <memory>
#include <string>

namespace bench {

class grid_window : public tarnok::document_window
{
public:
    grid_window(xbase::table& t, tarnok::locals& l) : document_table_(t), document_locals_(l)
    {
        tarnok::take_program_settings(global, program_);
        control_ = std::make_unique<viewctl::zp_window>(viewctl::build::edit, nullptr);
        control_->setGeometry(0, 0, 1920, 1080);
        width = 1920;
        height = 1080;
    }
    viewctl::zpwindow* view() override { return control_.get(); }
    bool has_locals() const override { return true; }
    bool has_table() const override { return true; }
    void select_table() override {}
    tarnok::locals& getlocals() override { return document_locals_; }
    xbase::table& document_table() override { return document_table_; }
    double fontsizeoverig() const override { return document_locals_.fontsizeoverig; }
    long fcedittekst() const override { return program_.fcedittekst; }
    long fcbackground() const override { return program_.fcbackground; }
    long scheme_colour(int) const override { return 0xC0C0C0; }
    void keypress(short, short) override {}
    void mousedown(short, short, float, float) override {}
    void mousemove(short, short, float, float) override {}
    void mouseup(short, short, float, float) override {}
    void rightclick() override {}
    void dblclick() override {}
    void dragover(const QMimeData*, float, float, short) override {}
    void dragdrop(const QMimeData*, float, float) override {}
    bool isshortcut(short, short) override { return false; }
    void zetcursor() override {}
    void wiscursor() override {}
    void bitmapterugzetten() override {}
    void afdrukken() override {}
    void kopafdrukken() override {}
    std::string getkey() override { return {}; }
    // The text cursor places the caret only where a benchmark asks for it.
    void zettekstcursor(bool show, int n) override
    {
        if (caret) cursor.zettekstcursor(show, n);
    }
    bool caret = false;

private:
    // No settings store and no data folder asked for: the settings a first start reads.
    tarnok::rawglobals program_{"bench", {}};
    xbase::table& document_table_;
    tarnok::locals& document_locals_;
    std::unique_ptr<viewctl::zp_window> control_;
};

} // namespace bench
