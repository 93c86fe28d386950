#pragma once
// The import dialog of a type run on the fixture's tables with the program's module
// table, OK pressed on the given set: the path the Import submenu takes.

#include "imports/forms/frmimporteermisset.h"
#include "imports/forms/import_procedures.h"
#include "../import_fixture.h"

#include "../../menus/gui_app.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimer>

namespace imports_test {

class dialog_fixture : public import_fixture, with_gui
{
protected:
    // `more`: modules beside the program's procedures (those that take settings).
    void run_dialog(const std::string& key, double set, const tarnok::import_modules& more = {})
    {
        QTimer::singleShot(0, [set] {
            auto* d = dynamic_cast<tarnok::frmimporteermisset*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            for (int i = 0; i < d->cboCalcset->count(); ++i)
                if (d->cboCalcset->itemData(i, Qt::UserRole).toDouble() == set)
                    d->cboCalcset->setCurrentIndex(i);
            d->cmdOk->click();
        });
        tarnok::import_modules modules = tarnok::modules_over([this] { return env_; });
        for (const auto& [name, module] : more)
            modules[name] = module;
        tarnok::frmimporteermisset::run(s_.get("calcsets"), key, modules);
    }
    std::string last_question() const
    {
        return prompter_.questions.empty() ? std::string() : prompter_.questions.back().text;
    }
};

} // namespace imports_test
