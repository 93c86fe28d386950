#pragma once
// The frame of the dialogs that adjust a whole estimate: the subtotal and the tail items
// they show, and "Aanpassen" and "Sluiten" (also Escape) at the bottom.

#include <QDialog>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tarnok {

class calc;
struct locals;

class totals_dialog : public QDialog
{
public:
    virtual void aanpassen() = 0;

    QLineEdit* txtSubtotaal = nullptr;
    QLineEdit* txtStaartposten = nullptr;
    QPushButton* cmdAanpassen = nullptr;
    QPushButton* cmdSluiten = nullptr;

protected:
    totals_dialog(calc& engine, const locals& l, const char* caption, QWidget* parent);
    // The rows below the totals go into `grid` (from row 2) and `body`; `finish` adds the
    // buttons and shows the totals the engine recomputed.
    void finish();
    virtual void show_totals();
    static QLineEdit* read_only(QWidget* parent);

    calc& engine_;
    const locals& l_;
    QVBoxLayout* body = nullptr;
    QGridLayout* grid = nullptr;
};

} // namespace tarnok
