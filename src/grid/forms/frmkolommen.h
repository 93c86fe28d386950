#pragma once
// `frmkolommen` ("Kolommen"): the column chooser of a document window. It lists the
// columns the current part and module can show, each checked when shown; the item
// number and text columns are grey and cannot be switched. "OK" stores the checked
// columns, "Standaard" the defaults, "Annuleren" (Escape) changes nothing.

#include "grid/kolomkeuze.h"

#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;
class QPushButton;

namespace tarnok {

class frmkolommen : public QDialog
{
public:
    // Fills the list from the window's grid and screen manager (`oform`).
    frmkolommen(sheet& grid, schermmanager& scm, QWidget* parent = nullptr);

    QTreeWidget* lvKolommen() const { return list_; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* standaard_button() const { return standard_; }
    QPushButton* annuleren_button() const { return cancel_; }
    // Switches the item between checked and unchecked; grey items stay.
    void switch_item(QTreeWidgetItem* item);
    bool is_checked(const QTreeWidgetItem* item) const;

    void ok();
    void standaard();

private:
    void fill();
    bool eventFilter(QObject* watched, QEvent* event) override;

    sheet& grid_;
    schermmanager& scm_;
    QTreeWidget* list_;
    QPushButton* ok_;
    QPushButton* standard_;
    QPushButton* cancel_;
};

} // namespace tarnok
