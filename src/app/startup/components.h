#pragma once
// The `components` step of the initialisation as the program runs it: the ODBC source
// for desktop database files (`odbcaccess`), the outside controls in their order
// (`testcontrols`, with the view control's build loaded in its place), then the file
// types (`setshortcut`) under the user's XDG data home.

#include <filesystem>

namespace tarnok {

class application;

struct components_places
{
    std::filesystem::path program_file; // the running program
    std::filesystem::path data_home;    // the XDG data home
};

// The running program and the user's data home.
components_places program_places();

void initialise_components(application& app, const components_places& places);

// The page width of a print surface made for the moment (`oapp.global.pagewidth`).
double print_page_width();

} // namespace tarnok
