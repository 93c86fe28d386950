/*
 * Answers the menus' questions about the current window and runs command texts on it. Two lookups
 * feed everything: one starts from the form with the focus, the other from the host's name for the
 * active document, and the two can point to different windows. The three runners differ only in
 * how they pick and activate their form, then share run_on, which parses the text, selects the
 * form's table, calls the bound method through run_entry and puts the selection back. Failures
 * become runtime_error before they reach the error target.
 */
#include "app/commands/state.h"

#include "app/commands/command_text.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <cerrno>
#include <new>
#include <system_error>

namespace tarnok {

_state* gcStatehandler = nullptr;

namespace {

// Only `name` is raised to upper case, so `prefix` must be given in capitals or it never matches.
bool begins_with(std::string_view name, std::string_view prefix)
{
    return text::upper(name).rfind(prefix, 0) == 0;
}

bool same_name(std::string_view a, std::string_view b)
{
    return text::upper(a) == text::upper(b);
}

using commandbar::argument;

// The file-class number of a failure of the file system or the system; 0 for an error of
// another kind (an outside component's).
int file_error_number(const std::error_code& code)
{
    // The switch reads the value as an errno number, which has no such meaning in another
    // category; those codes give 0 and run_entry reports them as 1429.
    if (code.category() != std::system_category() && code.category() != std::generic_category())
        return 0;
    switch (code.value()) {
    case ENOENT:
        return 1; // file does not exist
    case EMFILE:
    case ENFILE:
        return 6; // too many files open
    case EEXIST:
        return 7; // file already exists
    case ENOTDIR:
    case EISDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
        return 202; // invalid path or file name
    case EIO:
        return 1104; // error reading file
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return 111; // read-only: a message, and the program goes on
    default:
        return 1102; // cannot create file: a full disk among others
    }
}

} // namespace

// The inner handlers turn foreign exceptions into runtime_error and the outer one catches the
// result. The target is called only after call_scope has ended and outside the try block, so an
// error thrown by the target itself goes straight to the caller. Without a target the converted
// error is rethrown.
bool run_entry(std::string_view name, const error_target& target,
               const std::function<void()>& step)
{
    std::optional<runtime_error> failed;
    try {
        call_scope scope(name);
        try {
            step();
        } catch (const runtime_error&) {
            throw;
        } catch (const std::bad_alloc&) {
            // The handlers for bad_alloc and system_error must stay ahead of the one for
            // std::exception, their base class, which would otherwise take both and lose their
            // numbers.
            throw runtime_error(43, "There is not enough memory to complete this operation.",
                                std::string(name));
        } catch (const std::system_error& e) {
            const int number = file_error_number(e.code());
            throw runtime_error(number ? number : 1429, e.what(), std::string(name));
        } catch (const std::exception& e) {
            throw runtime_error(1429, e.what(), std::string(name));
        }
    } catch (const runtime_error& e) {
        if (!target) throw;
        failed = e;
    }
    if (!failed) return true;
    target(*failed);
    return false;
}

_state::_state(form_host& host, error_target errors) : host_(host), errors_(std::move(errors)) {}

dispatch_form* _state::getactiveform()
{
    const auto f = host_.active_form();
    return f ? f->form : nullptr;
}

// Finds the document by name in the form list, ignoring case. The first form with that name
// decides: if it is no document window the answer is null, and the search does not go on.
dispatch_document* _state::getactivebestek()
{
    const std::string name = host_.activebestek();
    if (name.empty()) return nullptr;
    for (dispatch_form* f : host_.form_list())
        if (f && same_name(f->name(), name)) return f->document();
    return nullptr;
}

bool _state::isopenbestek()
{
    return !host_.activebestek().empty();
}

// One modal form anywhere among the open forms gives null, even when a document window has the
// focus, so the questions built on this all answer false meanwhile. The pointer refers into the
// window and must not be kept beyond its life.
const document_locals* _state::active_locals()
{
    for (const form_facts& f : host_.open_forms())
        if (f.windowtype == 1) return nullptr;
    const auto active = host_.active_form();
    if (!active || active->name.empty() || !active->form) return nullptr;
    dispatch_document* w = active->form->document();
    return w ? &w->locals() : nullptr;
}

bool _state::isactiveformbestek()
{
    return active_locals() != nullptr;
}

bool _state::isactiveformadministratie()
{
    const document_locals* l = active_locals();
    return l && same_name(l->fold_mode, "ADMI") && l->s_admin;
}

bool _state::isactiveformnacalculatie()
{
    const document_locals* l = active_locals();
    return l && same_name(l->fold_mode, "PROJ");
}

bool _state::isreadonly()
{
    const dispatch_document* w = getactivebestek();
    return w && w->locals().isreadonly;
}

bool _state::iskeuringsplan()
{
    const dispatch_document* w = getactivebestek();
    return w && w->locals().iskeuringsplan;
}

bool _state::isbasis()
{
    const dispatch_document* w = getactivebestek();
    return w && w->locals().isbasis;
}

// True for a document in fold mode BSTK or CALC whose prices do not follow the tariffs; with
// s_tari_aut set, or in a mode such as ADMI, it is false.
bool _state::isfixeerd()
{
    const dispatch_document* w = getactivebestek();
    if (!w) return false;
    const document_locals& l = w->locals();
    return !l.s_tari_aut && (same_name(l.fold_mode, "BSTK") || same_name(l.fold_mode, "CALC"));
}

// The name may be a member of the active form or one of its own methods; a dotted "member.method"
// is not split here.
bool _state::isenabled(std::string_view name)
{
    dispatch_form* f = getactiveform();
    return f && (f->member(name) || f->methods().bound(name));
}

bool _state::ismodalformactive()
{
    const auto f = host_.active_form();
    return f && (begins_with(f->name, "FRMAFDRUKKEN") || f->windowtype != 0);
}

bool _state::isfrmafdrukkenactive()
{
    const auto f = host_.active_form();
    return f && begins_with(f->name, "FRMAFDRUKKEN");
}

// A print dialog ends the loop at once with true and leaves the bars untouched, even if an earlier
// form had already set `off`.
bool _state::isbestekactive()
{
    bool off = false;
    for (const form_facts& f : host_.open_forms()) {
        if (begins_with(f.name, "FRMAFDRUKKEN")) return true;
        if (begins_with(f.name, "FRMAFDRUKRAW") || f.windowtype == 1) off = true;
    }
    const bool enabled = host_.toolbarenabled();
    // The bars are switched only when their state disagrees with the need: off true and enabled
    // true calls toolbarenable(false), both false calls toolbarenable(true), and otherwise nothing
    // is called.
    if (off == enabled) host_.toolbarenable(!off);
    return off;
}

argument _state::execute(std::string_view command)
{
    dispatch_form* f = getactiveform();
    if (!f) return true;
    return run_on(*f, command);
}

argument _state::execute2(std::string_view command)
{
    dispatch_document* w = getactivebestek();
    if (!w) return true;
    // The flag must be up before activate, so that the window's activation only records it as the
    // active document, and down again before the command runs.
    w->noactivate = true;
    host_.activate(*w);
    w->noactivate = false;
    return run_on(*w, command);
}

argument _state::execute3(std::string_view command)
{
    dispatch_document* w = getactivebestek();
    if (!w) return true;
    return run_on(*w, command);
}

// An unreadable text, unknown member or unbound method returns true before any table is touched.
// False comes from a reported failure or from the method itself.
argument _state::run_on(dispatch_form& form, std::string_view command)
{
    const auto c = parse_command(command);
    if (!c) return true;
    const command_table* target = c->member.empty() ? &form.methods() : form.member(c->member);
    if (!target || !target->bound(c->method)) return true;

    xbase::session& s = host_.session();
    const std::string alias = form.name();
    const std::string previous = s.selected_alias();
    // Kept only when the command fails: it is abandoned where it stood.
    xbase::position_guard position(s, {alias});
    std::optional<argument> result;
    std::optional<runtime_error> failed;
    // Selected again whatever the method selected, also when it fails.
    auto select_previous = [&] {
        if (!previous.empty() && s.used(previous)) s.select(previous);
    };
    // The target given here only stores the error, so run_entry returns normally and the table and
    // selection are put back before anyone hears of the failure.
    const bool ran = run_entry(
        c->member.empty() ? c->method : c->member + "." + c->method,
        [&](const runtime_error& e) { failed = e; },
        [&] {
            // A form without a name or without an open table runs with the selection as it is.
            if (!alias.empty() && s.used(alias) && !same_name(s.selected_alias(), alias))
                s.select(alias);
            result = target->call(c->method, c->arguments);
        });
    if (ran) {
        // After success the guard is dismissed, so the record the method moved to stays current.
        position.dismiss();
        select_previous();
        return result ? *result : argument(true);
    }
    // Position first, then selection, then the notice: the window rolls back with its table where
    // it stood before the command. Without an error target the error leaves only after all three.
    position.restore();
    position.dismiss();
    select_previous();
    if (dispatch_document* w = form.document()) w->failure_notice(*failed);
    if (!errors_) throw *failed;
    errors_(*failed);
    return false;
}

// The bound functions hold `this`, so this object must outlive every use of the table they are put
// in.
void _state::bind(commandbar::bound_commands& commands)
{
    auto question = [&](std::string_view name, bool (_state::*ask)()) {
        commands.bind(
            std::string("gcstatehandler.") + std::string(name),
            [this, ask](const std::vector<argument>&) { return argument((this->*ask)()); });
    };
    question("isopenbestek", &_state::isopenbestek);
    question("isactiveformbestek", &_state::isactiveformbestek);
    question("isactiveformadministratie", &_state::isactiveformadministratie);
    question("isactiveformnacalculatie", &_state::isactiveformnacalculatie);
    question("isreadonly", &_state::isreadonly);
    question("iskeuringsplan", &_state::iskeuringsplan);
    question("isbasis", &_state::isbasis);
    question("isfixeerd", &_state::isfixeerd);
    question("ismodalformactive", &_state::ismodalformactive);
    question("isfrmafdrukkenactive", &_state::isfrmafdrukkenactive);
    question("isbestekactive", &_state::isbestekactive);
    commands.bind("gcstatehandler.isenabled", [this](const std::vector<argument>& a) {
        return argument(isenabled(commandbar::text_argument(a, 0)));
    });
    auto runner = [&](std::string_view name, argument (_state::*run)(std::string_view)) {
        commands.bind(std::string("gcstatehandler.") + std::string(name),
                      [this, run](const std::vector<argument>& a) {
                          // The command text is the first argument of the menu call, and the
                          // runner's result is passed back unchanged.
                          return (this->*run)(commandbar::text_argument(a, 0));
                      });
    };
    runner("execute", &_state::execute);
    runner("execute2", &_state::execute2);
    runner("execute3", &_state::execute3);
}

} // namespace tarnok
