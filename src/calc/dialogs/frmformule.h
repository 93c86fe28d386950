#pragma once
// `frmformule`, "Hoeveelheid ter inlichting": the tie of a sub-item's quantity row or a
// deficode row to the quantity of its main item, proportional or by a formula with a
// rounding. OK writes the line and carries the quantity on; no undo step.

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace xbase {
class session;
class table;
} // namespace xbase

namespace tarnok {

class calc;

class frmformule : public QDialog
{
public:
    // Over the current row of the document table `alias`.
    frmformule(xbase::session& s, std::string alias, calc& engine, QWidget* parent = nullptr);
    static void run(xbase::session& s, const std::string& alias, calc& engine, QWidget* parent);

    // The formula as it would be stored: "N", empty, or the box with its rounding suffix.
    std::string formula_text() const;
    double result() const { return shown_; }
    void akkoord();

    QLabel* lblBasis = nullptr;
    QCheckBox* chkKoppeling = nullptr;
    QRadioButton* optVerhouding = nullptr;
    QRadioButton* optFormule = nullptr;
    QLineEdit* txtFormule = nullptr;
    QComboBox* cboAfronding = nullptr;
    QLabel* lblResultaat = nullptr;
    QPushButton* cmdKopieren = nullptr;
    QPushButton* cmdPlakken = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAnnuleren = nullptr;

private:
    xbase::table& doc() const;
    void compute();
    void enable();

    xbase::session& s_;
    std::string alias_;
    calc& engine_;
    long row_ = 0;
    double base_ = 0, shown_ = 0;
    bool opening_ = true;
};

} // namespace tarnok
