#include "app/settingsdialog/register.h"

#include "app/settingsdialog/frmdefault.h"
#include "app/settingsdialog/pages.h"
#include "app/settingsdialog/settings_exchange.h"
#include "app/shell/application.h"

#include <QMainWindow>

namespace tarnok {

void register_settings_dialog(application& app)
{
    // Modal: doform returns when the dialog has closed, and no form stays registered.
    app.register_form("frmdefault", [&app](const std::vector<form_argument>&) -> QWidget* {
        frmdefault dialog(app, program_pages(), &app.mainwindow());
        if (dialog.open_dialog()) dialog.exec();
        return nullptr;
    });
    app.commands().bind("exp_settings", [&app](const std::vector<form_argument>&) {
        exp_settings(app);
        return form_argument(true);
    });
    app.commands().bind("imp_settings", [&app](const std::vector<form_argument>&) {
        imp_settings(app);
        return form_argument(true);
    });
}

} // namespace tarnok
