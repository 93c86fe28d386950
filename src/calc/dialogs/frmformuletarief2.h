#pragma once
// `frmformuletarief2`, "Hoeveelheid": the tie and the variable formula of a sub-item's
// quantity row, a deficode row or a build-up line, with its list of variables. OK stores
// the formula with its references and carries the quantity on; no undo step.

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace xbase {
class session;
class table;
} // namespace xbase

namespace tarnok {

class calc;
class locals;

class frmformuletarief2 : public QDialog
{
public:
    // The picker of a variable's key ("Toevoegen"); empty: nothing chosen.
    using picker = std::function<std::string(xbase::table& doc)>;

    // Over the current row of the document table `alias`; `three_decimals`: build-up
    // quantities keep three decimals.
    frmformuletarief2(xbase::session& s, std::string alias, calc& engine, locals& l,
                      bool three_decimals, QWidget* parent = nullptr);
    static void run(xbase::session& s, const std::string& alias, calc& engine, locals& l,
                    bool three_decimals, QWidget* parent);

    // "Toevoegen" with the key the picker answered; "Verwijderen" of the selected entry.
    void add_variable(const std::string& key);
    void remove_selected();
    double result() const { return result_; }
    const std::vector<std::string>& keys() const { return keys_; }
    void akkoord();

    QCheckBox* chkKoppeling = nullptr;
    QRadioButton* optVerhouding = nullptr;
    QRadioButton* optFormule = nullptr;
    QLineEdit* txtFormule = nullptr;
    QTreeWidget* lstVariabelen = nullptr;
    QPushButton* cmdToevoegen = nullptr;
    QPushButton* cmdVerwijderen = nullptr;
    QComboBox* cboAfronding = nullptr;
    QLabel* lblResultaat = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAnnuleren = nullptr;
    picker pick;

private:
    xbase::table& doc() const;
    void refresh_list();
    void compute();
    bool build_up_line() const;

    xbase::session& s_;
    std::string alias_;
    calc& engine_;
    locals& l_;
    long row_ = 0;
    double old_ = 0, result_ = 0;
    std::vector<std::string> keys_, values_;
    bool opening_ = true;
};

} // namespace tarnok
