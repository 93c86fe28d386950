#pragma once
// The document window in the program: the form "bestek1" of the form manager, the
// commands its menus run (`oapp.releasebestek`, `oapp.activatewindow`, `imp_raw2010`),
// the exchange formats, and the File and Window menus with the import of the RAW 2010
// catalogue.

namespace tarnok {

class application;
class kelm;
struct startup_hooks;

// The initialisation's components step: the outside controls as our layers answer them
// (the container layer is built, so documents are packed), then the view control.
void program_components(application& app);
// The components step (unless one is given) and both of the below into the start's hooks.
void add_document_window(startup_hooks& hooks);

// Once the application object exists (the start's `register_forms`).
void register_document_window(application& app);
// As the menu builder is made (the application's `menu_parts`).
void add_document_menus(application& app, kelm& k);

} // namespace tarnok
