#pragma once
// The online services' place in the program: the form "frmreed" of the application's form
// list, on the active document window's calculation, and the VISI client with its
// commands.

#include <memory>

namespace tarnok {

class application;
class frmbestek;
class visi_service;
struct startup_hooks;
struct visi_document;
struct visi_env;

// What the client reads of the program, and a document window as the client stores it.
visi_env visi_client_env(application& app);
visi_document visi_document_of(application& app, frmbestek& w);

// The VISI client `oapp.visi` over the program's settings, dialogs and document windows.
std::unique_ptr<visi_service> make_visi(application& app);
void register_visi(application& app);
// Adds the registration to the start-up's form registration.
void add_visi(startup_hooks& hooks);

} // namespace tarnok
