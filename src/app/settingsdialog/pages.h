#pragma once
// The pages of the settings dialog, each made by its own function, and the program's
// list of them in page order.

#include "app/settingsdialog/settings_page.h"

#include <memory>
#include <vector>

namespace tarnok {

std::unique_ptr<settings_page> make_algemeen_page();
std::unique_ptr<settings_page> make_locaties_page();
std::unique_ptr<settings_page> make_weergave_page();
std::unique_ptr<settings_page> make_verkenner_page();
std::unique_ptr<settings_page> make_bestek_page();
std::unique_ptr<settings_page> make_administratie_page();
std::unique_ptr<settings_page> make_calculatie_page();
std::unique_ptr<settings_page> make_bibliotheek_page();
std::unique_ptr<settings_page> make_autocorrectie_page();
std::unique_ptr<settings_page> make_visi_page();
std::unique_ptr<settings_page> make_bol_page();
std::unique_ptr<settings_page> make_reed_page();
std::unique_ptr<settings_page> make_internet_page();
std::unique_ptr<settings_page> make_ini_page();

class application;

// Applies entry `position` (1 to 14) of the appearance list to the running program: the
// command bars' theme, the main window's background and every document window. Not stored.
void zetvisualtheme(application& app, int position);

// Every page in the dialog's order; each decides itself whether it is present.
std::vector<std::unique_ptr<settings_page>> program_pages();

} // namespace tarnok
