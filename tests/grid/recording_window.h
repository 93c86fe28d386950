#pragma once
// A document window for the grid's tests: a real view control (edit build) on a shown
// parent, settings answered from fields, and every handler call recorded.

#include "grid/document_window.h"
#include "viewctl/zpwindow.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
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

class recording_window : public tarnok::document_window
{
public:
    recording_window()
    {
        test_application();
        parent_ = std::make_unique<QWidget>();
        parent_->resize(640, 400);
        control_ = new viewctl::zp_window(viewctl::build::edit, parent_.get());
        control_->setGeometry(0, 0, 600, 300);
        parent_->show();
    }

    viewctl::zp_window& control() { return *control_; }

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

    std::unique_ptr<QWidget> parent_;
    viewctl::zp_window* control_ = nullptr;
};
