#pragma once
// `_state`, the class of `gcStatehandler`: the questions the menus' skip-for expressions
// ask about the window the user works in, and `execute`, `execute2`, `execute3`, which
// run a command text on a form. A command finds its method by name in the form's or its
// member's table, runs with the form's table selected and leaves the selection as it
// found it; a missing form, member or method does nothing and shows nothing. A run-time
// error in the method abandons the command: the form's table is put back where it stood,
// the window gets its failure notice and the error goes to the error target.

#include "app/commands/dispatch_document.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace xbase {
class session;
}

namespace tarnok {

// A form as the window system reports it; `form` is null for a form the dispatcher
// cannot call into.
struct form_facts
{
    std::string name;
    int windowtype = 0; // 0 modeless, 1 modal
    dispatch_form* form = nullptr;
};

// The windows of the program, the application's form list and the command bars, as the
// dispatcher and the autosave timer read them.
class form_host
{
public:
    virtual ~form_host() = default;
    // The form with the focus among the program's forms.
    virtual std::optional<form_facts> active_form() = 0;
    // Every open form, on the main window or the desktop.
    virtual std::vector<form_facts> open_forms() = 0;
    // `oapp.activebestek`: the name of the active document window; empty when none.
    virtual std::string activebestek() = 0;
    // The forms of `oapp.forms` that still exist, in the list's order.
    virtual std::vector<dispatch_form*> form_list() = 0;
    // Brings the form to the front as the active form.
    virtual void activate(dispatch_form& form) = 0;
    virtual xbase::session& session() = 0;
    // `goKelm.toolbarenabled` and `goKelm.toolbarenable`.
    virtual bool toolbarenabled() = 0;
    virtual void toolbarenable(bool on) = 0;
};

// Where the errors of an entry point go; none: they leave the entry point.
using error_target = std::function<void(const runtime_error&)>;

// Runs `step` as an entry point named `name`: a run-time error, an exhausted memory (43),
// a failure of the file system or the system under its file-class number (1 missing,
// 111 no permission, 202 bad path, 1102 cannot create, …) and any other exception of an
// outside component (1429) go to `target`.
// False when it failed.
bool run_entry(std::string_view name, const error_target& target,
               const std::function<void()>& step);

class _state
{
public:
    explicit _state(form_host& host, error_target errors = {});

    dispatch_form* getactiveform();
    dispatch_document* getactivebestek();
    bool isopenbestek();
    bool isactiveformbestek();
    bool isactiveformadministratie();
    bool isactiveformnacalculatie();
    bool isreadonly();
    bool iskeuringsplan();
    bool isbasis();
    bool isfixeerd();
    bool isenabled(std::string_view name);
    bool ismodalformactive();
    bool isfrmafdrukkenactive();
    // Switches the command bars off while the print dialog or a modal form is open; the
    // loaded preview leaves them as they are. True when they must be off.
    bool isbestekactive();

    commandbar::argument execute(std::string_view command);
    commandbar::argument execute2(std::string_view command);
    commandbar::argument execute3(std::string_view command);

    // Binds the questions and the three runners as "gcstatehandler.<name>".
    void bind(commandbar::bound_commands& commands);

private:
    commandbar::argument run_on(dispatch_form& form, std::string_view command);
    const document_locals* active_locals();

    form_host& host_;
    error_target errors_;
};

// The dispatcher of the run while it exists.
extern _state* gcStatehandler;

} // namespace tarnok
