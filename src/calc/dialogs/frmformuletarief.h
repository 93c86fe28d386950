#pragma once
// `frmformuletarief`, "Hoeveelheid tarief": a build-up line's production as a formula, with
// the production and the line's quantity it gives. OK writes formula and production and
// carries the quantity on; no undo step.

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace xbase {
class session;
class table;
} // namespace xbase

namespace tarnok {

class calc;

class frmformuletarief : public QDialog
{
public:
    // Over the current row of the document table `alias`, a build-up line.
    frmformuletarief(xbase::session& s, std::string alias, calc& engine, int production_decimals,
                     bool three_decimal_quantities, QWidget* parent = nullptr);
    // Opens only on a build-up line; false elsewhere.
    static bool run(xbase::session& s, const std::string& alias, calc& engine,
                    int production_decimals, bool three_decimal_quantities, QWidget* parent);

    double production() const { return production_; }
    double quantity() const { return quantity_; }
    void akkoord();

    QLabel* lblHoeveelheid = nullptr;
    QLineEdit* txtFormule = nullptr;
    QLabel* lblProductie = nullptr;
    QLabel* lblHoeveelheidTarief = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAnnuleren = nullptr;

private:
    xbase::table& doc() const;
    void compute();

    xbase::session& s_;
    std::string alias_;
    calc& engine_;
    int production_decimals_, quantity_decimals_;
    long row_ = 0;
    double production_ = 0, quantity_ = 0;
};

} // namespace tarnok
