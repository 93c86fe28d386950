#include "app/settingsdialog/settings_exchange.h"

#include "app/dialogs/frmcommondialog.h"
#include "app/procedures/error_resume.h"
#include "app/procedures/questions.h"
#include "app/shell/application.h"

namespace tarnok {

void exp_settings(application& app)
{
    const std::string path = frmcommondialog(app, 16);
    if (path.empty()) return;
    if (!app.default_->export_settings(app.global->username, path)) {
        xakkoord("De instellingen konden niet opgeslagen worden in het bestand\n" + path + "\n" +
                     app.default_->errmessage(),
                 "", 48);
        return;
    }
    xakkoord("De instellingen zijn opgeslagen in het bestand \n" + path, "", 64);
}

void imp_settings(application& app)
{
    const std::string path = frmcommondialog(app, 17);
    if (path.empty()) return;
    if (!app.default_->import_settings(app.global->username, path)) {
        // err 15: not a table
        const std::string why = app.default_->errmessage();
        run_handled([&] { throw runtime_error(15, why, "imp_settings"); });
        return;
    }
    xakkoord("De instellingen zijn ingelezen.", "", 64);
    app.reinitialise();
}

} // namespace tarnok
