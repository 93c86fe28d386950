#pragma once
// The two panes of a document window's navigation pane: `_paneinhoud`, which holds the
// document-structure tree `tvInhoud`, and `_panezoeken`, which searches the window's own
// document table (under its view filter) and lists the hits in the result tree
// `tvResultaat`. Both trees are made hidden; the window shows one of them. A search
// leaves the table on the record it was on.
//
// While the search text has the focus the main window's keyboard shortcuts are off;
// they come back when it loses the focus.

#include "platform/navpane/navigation_pane.h"

#include <QPointer>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QShortcut;

namespace treeview {
class image_list;
}

namespace tarnok {

class bestektree;
class bestektree_host;

class _paneinhoud : public navpane::pane
{
    Q_OBJECT
public:
    _paneinhoud(bestektree_host& host, const treeview::image_list* images, QWidget* parent);
    bestektree* tvInhoud() const noexcept { return tree_; }

private:
    bestektree* tree_ = nullptr;
};

class _paneitemzoeken : public navpane::pane_item
{
    Q_OBJECT
public:
    explicit _paneitemzoeken(QWidget* parent = nullptr);

    // A field choice replaces the place list; by the user "Opslagelementen" also searches.
    void set_field(const QString& choice, bool by_user = false);
    void set_place(const QString& choice);
    void set_text(const QString& text);
    std::vector<std::string> history() const;

    QComboBox* cboZoeken = nullptr;
    QComboBox* cboZoekenIn = nullptr;
    QComboBox* cboWaar = nullptr;
    QPushButton* cmdZoeken = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;

signals:
    void search_requested();

protected:
    void relayout() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void shortcuts(bool on);
    std::vector<QPointer<QShortcut>> switched_off_;
    bool has_focus_ = false;
};

class _panezoeken : public navpane::pane
{
    Q_OBJECT
public:
    _panezoeken(bestektree_host& host, const treeview::image_list* images, QWidget* parent);
    _paneitemzoeken* zoeken() const noexcept { return zoeken_; }
    bestektree* tvResultaat() const noexcept { return tree_; }
    // `cmdZoeken.Click`.
    void search();

protected:
    void relayout() override;

private:
    class scan;
    bestektree_host& host_;
    _paneitemzoeken* zoeken_ = nullptr;
    navpane::pane_item* resultaat_ = nullptr;
    bestektree* tree_ = nullptr;
};

// `bestekstructuurkelm`, the window's `cntZoeken`: finds the panes' trees and search item
// anew at every call through the buttons' `panename`, and answers nullptr for what is not
// made yet.
class bestekstructuurkelm
{
public:
    explicit bestekstructuurkelm(navpane::navigation_pane& pane) : pane_(pane) {}

    bestektree* gettvinhoud() const;
    bestektree* gettvresultaat() const;
    _paneitemzoeken* getpanezoeken() const;
    // Handed to the contents tree as given; nothing without it.
    void bijwerken();
    void bijwerken(int mode);
    void bijwerken(int mode, const std::string& rich);
    void zoektarief(const std::string& element);
    void zoekopslagelementen();

private:
    navpane::navigation_pane& pane_;
};

// Registers `_paneinhoud` and `_panezoeken` with a window's loader.
void add_bestek_panes(navpane::loader& classes, bestektree_host& host,
                      const treeview::image_list* images);

} // namespace tarnok
