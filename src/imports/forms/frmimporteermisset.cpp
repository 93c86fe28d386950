/*
 * Builds and runs a modal dialog that picks a calculation set and starts an import module with
 * that set's number. The constructor looks up importtype for the texts and ok() looks it up again
 * for the module, so the member must keep its value in between. An exception from the module is
 * parked in error_ and rethrown by run() once the dialog has been destroyed.
 */
#include "imports/forms/frmimporteermisset.h"

#include "app/dialogs/dialog_setup.h"
#include "imports/import_types.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace tarnok {

namespace {

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// The two columns (description, number) of the set list, on the table's current row.
void fill_sets(QComboBox& box, xbase::table& sets)
{
    auto* model = new QStandardItemModel(0, 2, &box);
    // Record numbers start at 1, so 0 at end of file matches no row and the list opens on its
    // first one.
    const long current = sets.eof() ? 0 : sets.recno();
    int start = 0;
    {
        // The walk below moves the caller's table; the guard is there to put it back on its row
        // when this block ends.
        xbase::position_guard keep(sets);
        for (sets.go_top(); !sets.eof(); sets.skip(1)) {
            const double n = sets.get("nummer").as_number();
            auto* description =
                new QStandardItem(q(text::rtrim(sets.get("omschrijf").as_string())));
            // The number is stored on the item of column 0, the combo box's model column, so ok()
            // gets it as a number and need not parse the text of column 1.
            description->setData(n, Qt::UserRole);
            auto* number = new QStandardItem(q(text::alltrim(text::str(n))));
            // Taken before appendRow, so rowCount() is the index this row is about to get: with
            // three rows present, the current record becomes index 3.
            if (sets.recno() == current) start = model->rowCount();
            model->appendRow({description, number});
        }
    }
    auto* view = new QTreeView(&box);
    view->setRootIsDecorated(false);
    view->header()->hide();
    box.setModel(model);
    box.setView(view);
    box.setEditable(false);
    box.setCurrentIndex(start);
}

} // namespace

frmimporteermisset::frmimporteermisset(xbase::table& calcsets, std::string key,
                                       import_modules modules, QWidget* parent)
    : QDialog(parent), importtype(std::move(key)), modules_(std::move(modules))
{
    const import_type* type = find_import_type(importtype);
    // A key that is not in the table still gives a working dialog, labelled with the key itself
    // and without a warning.
    const std::string label = type ? type->source_label : importtype;
    setWindowTitle(q("Importeren " + label));
    auto* layout = new QVBoxLayout(this);
    lblMultiUser = new QLabel(q(multi_user_warning), this);
    lblMultiUser->setWordWrap(true);
    layout->addWidget(lblMultiUser);
    auto* row = new QHBoxLayout;
    lblPrompt = new QLabel(q(label + " importeren in calculatieset:"), this);
    cboCalcset = new QComboBox(this);
    fill_sets(*cboCalcset, calcsets);
    row->addWidget(lblPrompt);
    row->addWidget(cboCalcset, 1);
    layout->addLayout(row);
    lblWarning = new QLabel(this);
    lblWarning->setWordWrap(true);
    if (type) lblWarning->setText(q(text::strtran(type->warning, "\r\n", "\n")));
    // A type without a warning hides the label, so that it takes no room in the layout.
    lblWarning->setVisible(!lblWarning->text().isEmpty());
    layout->addWidget(lblWarning);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOk = new QPushButton("OK", this);
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton("Annuleren", this);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    connect(cmdOk, &QPushButton::clicked, this, [this] { ok(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    setformfont(*this);
}

void frmimporteermisset::ok()
{
    const double set =
        cboCalcset->currentIndex() < 0
            ? 0
            : cboCalcset->itemData(cboCalcset->currentIndex(), Qt::UserRole).toDouble();
    // An empty selection also leaves 0 in set, so it is tracked apart from a chosen set numbered
    // 0; with an empty list no module starts.
    const bool none = cboCalcset->currentIndex() < 0;
    hide();
    if (const import_type* type = find_import_type(importtype); type && !none) {
        const auto module = modules_.find(type->module);
        // An error may not cross the dialog's event loop: it is handed on after it.
        if (module != modules_.end()) try {
                module->second(set);
            } catch (...) {
                error_ = std::current_exception();
            }
    }
    // Reached after success, after a caught error and when nothing was started, so exec() returns
    // in each case.
    accept();
}

void frmimporteermisset::run(xbase::table& calcsets, const std::string& key,
                             const import_modules& modules, QWidget* parent)
{
    std::exception_ptr error;
    {
        frmimporteermisset dialog(calcsets, key, modules, parent);
        dialog.exec();
        error = dialog.error_;
    }
    if (error) std::rethrow_exception(error);
}

} // namespace tarnok
