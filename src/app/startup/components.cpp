/*
 * Runs the component step in a fixed order: ODBC drivers, view library, control checks, file
 * types. `app.global` must exist beforehand, as it is read without a test.
 */
#include "app/startup/components.h"

#include "app/procedures/desktop_entries.h"
#include "app/settings/outside_controls.h"
#include "app/shell/application.h"
#include "app/startup/view_components.h"
#include "platform/printsurface/print_control.h"
#include "platform/registry/registry.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace tarnok {

components_places program_places()
{
    components_places p;
    p.program_file = QCoreApplication::applicationFilePath().toStdString();
    p.data_home =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    return p;
}

void initialise_components(application& app, const components_places& places)
{
    registry::store reg;
    odbcaccess(reg, mdbtools_drivers(app.program_folder()));
    // Loaded before testcontrols, because the zpedit check below asks for this library's edit
    // control.
    app.set_viewlib(load_view_library(app.program_folder(), reg, app.global->zpedit));
    control_layers layers;
    layers.program_folder = app.program_folder();
    layers.zip = true; // the container layer is built in
    layers.print_surface = layers.pdf = true;
    layers.sheet_grid = true;
    // Evaluated when testcontrols calls it; false when there is no library or it has no edit
    // control.
    layers.zpedit = [&app] { return app.viewlib() && app.viewlib()->edit(); };
    testcontrols(*app.global, layers);
    setshortcut({places.program_file, app.search_path_folders(), places.data_home});
}

double print_page_width()
{
    return printsurface::print_control().page_width();
}

} // namespace tarnok
