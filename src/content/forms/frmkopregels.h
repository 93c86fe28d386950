#pragma once
// `frmkopregels`, the modal editor of a document's header texts ("Kopregels"): a bar with
// "Sluiten", "Bewaren", "Kopiëren", "Plakken", the part chooser "Besteksdeel" and
// "Kopiëren naar...", over a rich-text editor. `frmkopregelskopieren` picks the parts a
// text is copied to. Both work on the document table of one window.

#include "document/document_host.h"
#include "document/locals.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QTextEdit;
class QToolBar;
class QToolButton;
class QTreeWidget;

namespace xbase {
class session;
}

namespace tarnok {

class bestek_content;
struct header_part;

class frmkopregels : public QDialog
{
public:
    frmkopregels(xbase::session& s, document_host& host, locals& l, bestek_content& bestek,
                 QWidget* parent = nullptr);

    void initcbm();
    void zetdeel(const std::string& part, const std::string& name);
    // Stores the editor's text under the key (the current key when empty).
    void schrijven(std::string key = {});
    void sluiten();
    void kopieren();
    void plakken();
    void kopierennaar();

    // The editor's text as rich text.
    std::string rich_text() const;
    const std::string& huidigekey() const { return key_; }
    bool gewijzigd() const { return changed_; }

    // The chooser of `kopierennaar`: the parts' codes each followed by a comma, empty
    // when cancelled. By default `frmkopregelskopieren`; tests answer for it.
    std::function<std::string()> choose_parts;

    QToolBar* cbm = nullptr;
    QToolButton* besteksdeel = nullptr;
    QAction* kopierennaar_item = nullptr;
    QTextEdit* rtfkopregels = nullptr;

    // Escape, "Sluiten" and the close button: a changed text is offered for storing.
    void reject() override;

private:
    void load(const std::string& text);
    xbase::table& doc();
    std::string header_key(const std::string& part);

    xbase::session& s_;
    document_host& host_;
    locals& l_;
    bestek_content& bestek_;
    std::string key_;
    bool changed_ = false, loading_ = false;
};

class frmkopregelskopieren : public QDialog
{
public:
    frmkopregelskopieren(const std::vector<header_part>& parts, QWidget* parent = nullptr);

    // The ticked parts' codes in list order, each followed by a comma; empty on cancel.
    std::string answer() const;
    static std::string ask(const std::vector<header_part>& parts, QWidget* parent = nullptr);

    QTreeWidget* olelist = nullptr;
    std::string retvalue;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tarnok
