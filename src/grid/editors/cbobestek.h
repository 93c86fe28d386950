#pragma once
// `cbobestek`, the in-place list editors placed exactly over a grid cell inside the
// window's host control: they fill their list from the row and the document, show the
// row's value, open one undo step "Intypen", and when closed store the shown value into
// the edited record (and its head row where the field is held twice) and redraw. An
// editor closed with the value it opened with drops its step and stores nothing.
// `make_cbobestek` makes one by the class name a column gives (any case).

#include "platform/text/date.h"

#include <QComboBox>

#include <memory>
#include <string>
#include <vector>

namespace tarnok {

class document_window;
class kolom;
class sheet;

// Hands a key with Ctrl to the menus' shortcuts (`isshortcut`) before a list editor sees
// it, from the editor and from its open list alike, as the grid's control does for a cell.
class menu_shortcuts : public QObject
{
public:
    menu_shortcuts(document_window& window, QComboBox& editor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    document_window& window_;
};

class cbobestek : public QComboBox
{
public:
    // The host is the window's `zpcontrol`, a child of the view control; the editor
    // fills it.
    cbobestek(sheet& sh, kolom& column, int top, long recno, QWidget* host);
    ~cbobestek() override;

    // Places host and editor over the cell, fills the list (`setvalue`), opens the undo
    // step and shows them.
    void init();
    // Closes the editor: stores a changed value, drops an unchanged one's step, redraws.
    // Removing the host calls it before the editor is destroyed.
    void close_editor();
    bool closed() const { return closed_; }
    // `Valid`: the list editors accept every value.
    virtual bool valid() { return true; }

    std::string currvalue, startvalue;
    long currrecno = 0;
    int currrow = 0;
    int kolomnr = 0;
    std::vector<std::string> acodehvh;
    // The day the VAT list is judged by; today unless a test sets it before `init`.
    text::date vandaag = text::date::today();

protected:
    virtual void setvalue();
    virtual void savefield() = 0;
    // Redraws after the store; the base redraws every screen line.
    virtual void paintform();
    // The value shown now.
    virtual std::string shown() const;
    // Fills the list from `acodehvh` and shows `value` (the first entry when absent).
    void fill_from_array(const std::string& value);
    void keyPressEvent(QKeyEvent* event) override;

    sheet& sh_;
    kolom& column_;
    document_window& window_;
    QWidget* host_;

private:
    bool closed_ = false;
    menu_shortcuts shortcuts_;
};

// `cboeenheid99`: the unit of a budget item (currency, "%", "st").
class cboeenheid99 : public cbobestek
{
public:
    using cbobestek::cbobestek;

protected:
    void setvalue() override;
    void savefield() override;
    void paintform() override;
};

// `cbocodehvh`: the quantity code of an item or material line, by the document's kind.
class cbocodehvh : public cbobestek
{
public:
    using cbobestek::cbobestek;

protected:
    void setvalue() override;
    void savefield() override;
    void paintform() override;
};

// `cbobtw`: the VAT code as the position of its rate: 21 % (19 % before October 2012,
// 16 % in a D83 document), 6 % and 0 %.
class cbobtw : public cbobestek
{
public:
    using cbobestek::cbobestek;

protected:
    void setvalue() override;
    void savefield() override;
    void paintform() override;
    std::string shown() const override;
};

// `cbovgplan`: the phase of a safety-and-health risk ("1" design, "2" execution), stored
// on every row of the risk.
class cbovgplan : public cbobestek
{
public:
    using cbobestek::cbobestek;

protected:
    void setvalue() override;
    void savefield() override;
    std::string shown() const override;
};

// The editor of that class name; nullptr for a name no editor has.
std::unique_ptr<cbobestek> make_cbobestek(const std::string& classname, sheet& sh, kolom& column,
                                          int top, long recno, QWidget* host);

} // namespace tarnok
