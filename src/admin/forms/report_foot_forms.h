#pragma once
// `frmvoetregelsadmi` and `frmondertekeningadmi`: the footer lines and the signature
// block of the administration reports. Each edits its record(s) through
// admin/report_foot.h; "Bewaren" writes them into the working copy, closing with changes
// asks first.

#include "admin/report_foot.h"

#include <QDialog>

class QAction;
class QButtonGroup;
class QLineEdit;
class QRadioButton;
class QTextEdit;
class QToolBar;

namespace xbase {
class table;
}

namespace tarnok {

class frmvoetregelsadmi : public QDialog
{
public:
    // `document`: the window's document table; none opens the dialog empty.
    explicit frmvoetregelsadmi(xbase::table* document, QWidget* parent = nullptr);

    void zetdeel(const std::string& name);
    void schrijven();
    void kopieren();
    void plakken();
    void sluiten();

    QRadioButton* opt1 = nullptr;
    QRadioButton* opt2 = nullptr;
    QLineEdit* txtRegel[3] = {};
    QToolBar* toolbar = nullptr;
    QAction *mnuSluiten = nullptr, *mnuOpslaan = nullptr, *mnuKopieren = nullptr,
            *mnuPlakken = nullptr;
    bool gewijzigd = false;
    // Something was written into the working copy.
    bool saved = false;

protected:
    void reject() override { sluiten(); }
    void resizeEvent(QResizeEvent* e) override;

private:
    footer_lines current() const;
    void enable_lines();
    xbase::table* document_;
    bool loading_ = false;
};

class frmondertekeningadmi : public QDialog
{
public:
    // `admi`: the administration table; none opens the dialog empty.
    explicit frmondertekeningadmi(xbase::table* admi, QWidget* parent = nullptr);

    void zetdeel(const std::string& name);
    void standaard();
    void schrijven();
    void kopieren();
    void plakken();
    void sluiten();

    QRadioButton* opt1 = nullptr;
    QRadioButton* opt2 = nullptr;
    QTextEdit* txtOndertekening = nullptr;
    QToolBar* toolbar = nullptr;
    QAction *mnuSluiten = nullptr, *mnuOpslaan = nullptr, *mnuKopieren = nullptr,
            *mnuPlakken = nullptr;
    bool gewijzigd = false;
    // Something was written into the working copy.
    bool saved = false;

protected:
    void reject() override { sluiten(); }

private:
    xbase::table* admi_;
    bool loading_ = false;
};

} // namespace tarnok
