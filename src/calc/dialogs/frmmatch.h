#pragma once
// `frmmatch`, "Besteksposten matchen": walks through the document's items and offers, for
// the shown one, the build-ups of the items with its main code in the library of
// reference documents and the work packages of the master data that begin with it; a
// take-over puts one into the item and moves on to the next. Not modal, always on top.

#include "calc/dialogs/match_candidates.h"

#include <QColor>
#include <QDialog>

#include <memory>
#include <vector>

class QAction;
class QLineEdit;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarnok {

class frmmatch : public QDialog
{
public:
    // The colours of work-package and tariff lines (`fcwerkpakket`, `fctarievenedit`);
    // `layered`: the second page is called "Elementen".
    frmmatch(std::unique_ptr<match_candidates> data, bool layered, QColor package_colour,
             QColor tariff_colour, QWidget* parent = nullptr);

    void zetpostinfo();
    void ganaarpost(int step);
    void zetlistview();
    void overnemen();
    void volgende();
    void vorige();
    void sluiten();

    match_candidates& data() noexcept { return *data_; }

    QLineEdit *txtPostnr = nullptr, *txtRomptekst = nullptr, *txtHoofdcode = nullptr;
    QLineEdit *txtDeficode = nullptr, *txtHoeveelhd = nullptr;
    QAction *cmdSluiten = nullptr, *cmdVorige = nullptr, *cmdVolgende = nullptr;
    QAction* oovernemen = nullptr;
    QTabWidget* pfMatch = nullptr;
    QTreeWidget *lvPosten = nullptr, *lvOnderbouwing = nullptr;
    QTreeWidget *lvWerkpakketten = nullptr, *lvTarieven = nullptr;
    // Whatever keeps the dialog's place for the user; released with the dialog.
    std::shared_ptr<void> placement;

private:
    void initcbm();
    void zetonderbouwing(QTreeWidgetItem* line);
    QTreeWidget* active_candidates() const;

    std::unique_ptr<match_candidates> data_;
    QColor package_colour_, tariff_colour_;
    std::vector<reference_candidate> references_;
    std::vector<package_candidate> packages_;
};

} // namespace tarnok
