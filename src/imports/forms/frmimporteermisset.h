#pragma once
// `frmimporteermisset`: the master-data import dialog. It names the source of the import
// type, shows its warning and the standing multi-user warning, offers the calculation
// sets and on OK starts the type's module with the chosen set, hidden meanwhile, and
// closes when the module returns. A key outside the table, or whose module is not
// registered, starts nothing.

#include <QDialog>

#include <exception>
#include <functional>
#include <map>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;

namespace xbase {
class table;
}

namespace tarnok {

// The import modules by procedure name, each taking the set's number.
using import_modules = std::map<std::string, std::function<void(double)>>;

class frmimporteermisset : public QDialog
{
public:
    // The set list is filled from `calcsets` in its order, on its current row.
    frmimporteermisset(xbase::table& calcsets, std::string key, import_modules modules,
                       QWidget* parent = nullptr);

    // Shows the dialog modally; an error the module raised comes out of here once the
    // dialog is gone.
    static void run(xbase::table& calcsets, const std::string& key, const import_modules& modules,
                    QWidget* parent = nullptr);

    std::string importtype;
    QLabel* lblMultiUser = nullptr;
    QLabel* lblPrompt = nullptr;
    QComboBox* cboCalcset = nullptr;
    QLabel* lblWarning = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void ok();

    import_modules modules_;
    std::exception_ptr error_;
};

} // namespace tarnok
