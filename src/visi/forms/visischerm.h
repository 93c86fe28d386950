#pragma once
// `visischerm`, the VISI screen: a window beside the document windows in which the user
// works in the project store itself. On the left the navigation pane "VISI-structuur" with
// the pane `visischermpanel` (the user's projects, the chosen project's explorer tree), on
// the right the transaction control. A document file of a transaction opens as a document
// window. The VISI toolbar follows it: shown while it is the active window, "Bericht" and
// "Transactiediagram" enabled once a transaction was clicked.

#include "platform/navpane/navigation_pane.h"
#include "platform/printsurface/pages.h"
#include "visi/visi.h"

#include <QColor>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QListWidget;

namespace visi_component {
class explorer_tree;
class transactions;
} // namespace visi_component

namespace tarnok {

// A report of the transaction control as printed pages: its title, then its lines.
printsurface::document visi_report_pages(const std::string& title, const std::string& text);

// What the screen reads and calls of the program.
struct visischerm_env
{
    xbase::session* session = nullptr;
    // `goKelm.toolbar_visi` (enabled, transaction), `plaatstoolbars`, `menusvisible`.
    std::function<void(bool enabled, const std::string& transaction)> toolbar;
    std::function<void()> plaatstoolbars;
    std::function<void(bool visible)> menusvisible;
    // Whether a document window other than the screen is open.
    std::function<bool()> documents_open;
    // `oapp.doform("bestek1", file)`.
    std::function<void(const std::string& file)> open_file;
    // Prints a report of the transaction control.
    std::function<void(const std::string& title, const std::string& text)> printer;
    // The message types' schema, for the transaction control's new transactions.
    std::filesystem::path schema;
    // The screen's back colour.
    QColor colour;
    // Runs first when the screen goes: the client no longer has it.
    std::function<void()> closed;
};

class visischermpanel : public navpane::pane
{
    Q_OBJECT
public:
    visischermpanel(QWidget* parent = nullptr);

    std::string projectid;
    // The listed projects' ids in list order.
    std::vector<std::string> projects;
    QListWidget* lstProjecten = nullptr;
    navpane::pane_item* verkenner = nullptr;
    visi_component::explorer_tree* oBoom = nullptr;

protected:
    void relayout() override;
};

class visischerm : public QWidget
{
    Q_OBJECT
public:
    visischerm(visi& client, visischerm_env env, QWidget* parent = nullptr);
    ~visischerm() override;

    std::string projectid, transnr, messnr, transtype;

    void afdrukken(int what);
    void verversen();
    void newtransaction();
    // The window became the active one, or another one did.
    void Activate();
    void Deactivate();
    // The program ends: the screen goes without calling it any more.
    void forget_program() { env_ = {}; }

    visischermpanel* panel() const noexcept { return panel_; }
    visi_component::transactions* visiTransactions() const noexcept { return control_; }
    navpane::navigation_pane* navigation() const noexcept { return pane_; }

private:
    void projecten();
    void kies_project(int row);
    void clicktransaction(const QString& id, const QString& message, const QString& type);
    void openfile(const QString& file);

    visi& client_;
    visischerm_env env_;
    navpane::loader classes_;
    navpane::navigation_pane* pane_ = nullptr;
    visischermpanel* panel_ = nullptr;
    visi_component::transactions* control_ = nullptr;
};

} // namespace tarnok
