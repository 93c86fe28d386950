/*
 * Takes a run-time error from its arrival to the user's decision. handle guards against re-entry
 * and puts the selected alias back; handle_steps, between the two, drops ignored errors, sends
 * known ones to known_cause and otherwise fills the fields of the last error. Those must be set
 * before isfatal and istrivial are asked, since both judge by ccurrentclass. What is left goes to
 * the error window, whose answer in licontinue is carried out by userhandleserror. The callbacks
 * in env_ are tested before use, so one left unset is skipped or replaced by a default.
 */
#include "app/errors/error_handler.h"

#include "app/errors/error_classes.h"
#include "platform/text/strings.h"

#include <cstdlib>

namespace tarnok {

_error* gcErrorHandler = nullptr;

namespace {

constexpr const char* rights_line =
    "Neem contact op met uw netwerk administrateur en/of Zandrel & Pormis.";

} // namespace

std::string method_of(const runtime_error& error)
{
    if (!error.where().empty()) return error.where();
    if (!error.call_chain().empty()) return error.call_chain().back();
    return error.function();
}

_error::_error(error_handler_env env) : env_(std::move(env))
{
    cprogramname = env_.program_name;
}

void _error::handle(const runtime_error& error)
{
    // An error that arrives while another is being handled, for instance from a callback, gets
    // just the message of own_error. Running the steps again would overwrite the fields that the
    // open window reads.
    if (busy_) {
        own_error(error);
        return;
    }
    busy_ = true;
    // Read before the steps run, because the window and the callbacks may select another alias
    // meanwhile.
    const std::string remembered = env_.selected_alias ? env_.selected_alias() : std::string();
    try {
        handle_steps(error);
    } catch (const std::exception& inner) {
        own_error(inner);
    }
    busy_ = false;
    if (!remembered.empty() && env_.select_alias) {
        try {
            env_.select_alias(remembered);
        } catch (const std::exception&) {
            // closed meanwhile: nothing to select again
        }
    }
}

void _error::handle_steps(const runtime_error& error)
{
    const std::string method = method_of(error);
    const error_handling how = handling_of(error.number(), method);
    if (how == error_handling::ignored) return;
    if (env_.close_splash) env_.close_splash();

    // The alias stored with the error comes first; the one selected now is a substitute, as the
    // selection may have changed since the error was raised.
    const std::string alias = !error.selected_alias().empty()
                                  ? error.selected_alias()
                                  : (env_.selected_alias ? env_.selected_alias() : "");
    // A known cause ends here, so apart from alias_at_error the fields still describe the error
    // before it.
    if (how == error_handling::known) {
        alias_at_error = alias;
        known_cause(error);
        return;
    }

    dtimeerror = env_.now ? env_.now() : error_clock::now();
    // The window offers mailing when both times are equal. Until a mail is sent, each error that
    // gets here moves dtimelasterror along. With a mail sent and dtimelasterror at 10:00:00, an
    // error at 10:01:00 leaves it there and mailing is off; one at 10:02:01, 121 seconds later,
    // moves it and mailing is on again.
    if (!dtimelasterror || !lmailsend || dtimeerror - *dtimelasterror > std::chrono::seconds(120))
        dtimelasterror = dtimeerror;

    ccurrentmessage = error.what();
    ccurrenterrorparam = error.parameter();
    icurrenterror = error.number();
    ccurrentmethod = method;
    icurrentline = error.line();
    call_chain = error.call_chain();
    alias_at_error = alias;
    const error_class* c = class_of(icurrenterror);
    ccurrentclass = c ? std::string(c->name) : std::string();
    // Reset for each error, so that an earlier choice does not carry over and a window closed
    // without a button counts as continue.
    licontinue = 0;

    // From here the class name decides, not `how`. The return matters because the end_program
    // callback may come back to its caller.
    if (isfatal(true)) {
        end_program();
        return;
    }
    if (istrivial(true)) return;

    const bool app = env_.app_exists && env_.app_exists();
    if (app && env_.set_foutopgetreden) env_.set_foutopgetreden(true);
    if (env_.open_window) env_.open_window(*this);
    userhandleserror();
}

void _error::known_cause(const runtime_error& error)
{
    switch (error.number()) {
    case 111: {
        std::string text = "Niet genoeg rechten op een directory\nof een bestand is read-only";
        if (!alias_at_error.empty()) text += " (" + text::lower(alias_at_error) + ")";
        show(text + ".\n" + rights_line, "Toegang geweigerd", 64);
        return;
    }
    case 202:
        show("Bestand of pad niet gevonden:\n" + error.parameter(), "Zoekpaden", 64);
        return;
    case 1705: {
        // The file or folder (its name ends in a separator) refused, so that whoever mends
        // the rights knows where.
        const std::string& refused = error.parameter();
        // "/data/" gives "Map: /data/", "/data/a.dbf" gives "Bestand: /data/a.dbf", and without a
        // parameter the line is left out.
        const std::string file = refused.empty()          ? std::string()
                                 : refused.ends_with('/') ? "Map: " + refused + "\n"
                                                          : "Bestand: " + refused + "\n";
        show("Niet genoeg rechten op een directory.\nof een bestand is read-only.\n" + file +
                 rights_line + "\n\nHet programma wordt nu afgesloten.",
             "Toegang geweigerd", 64);
        end_program();
        return;
    }
    case 1733:
        show("Installatie van RAW is niet compleet.\n\nInstalleer RAW opnieuw of neem contact op "
             "met Zandrel & Pormis.",
             "Installatie niet compleet", 64);
        return;
    case 1958:
        show("Printer is niet beschikbaar.", "Afdrukken", 0);
        return;
    }
}

std::string _error::geterrorattribute(int column) const
{
    return tarnok::geterrorattribute(column, icurrenterror);
}

bool _error::isfatal(bool show_it)
{
    // These names repeat the rows marked fatal in error_classes, as istrivial repeats the trivial
    // ones. A row renamed or given another handling there has to be changed here too, or its
    // errors go to the window.
    const bool fatal = ccurrentclass == "memory" || ccurrentclass == "disk" ||
                       ccurrentclass == "program or resource file";
    if (fatal && show_it) fatal_message();
    return fatal;
}

bool _error::istrivial(bool show_it)
{
    const bool print = ccurrentclass == "print";
    const bool trivial = print || ccurrentclass == "lock";
    if (trivial && show_it) {
        const std::string text =
            print ? "De printer of printer driver die U opvraag is niet beschikbaar:\n\n\"" +
                        ccurrentmessage + "\""
                  : "Een bestand is niet beschikbaar:\n\n" + ccurrentmessage;
        show(text + "\n\nProbeer het nog een keer", getmessageboxtitle(), 48);
    }
    return trivial;
}

void _error::fatal_message()
{
    show("Ernstige fout in class:  " + text::upper(ccurrentclass) +
             "\nHet programma wordt afgesloten, er kan geen informatie over deze fout naar het "
             "logbestand worden geschreven.\n\n\n" +
             env_.program_file + "\n\n#" + std::to_string(icurrenterror) + " " + ccurrentmethod +
             ", " + std::to_string(icurrentline) + "\n\n\"" + ccurrentmessage +
             "\"\n\nWilt U aub. deze melding noteren.",
         getmessageboxtitle(), 16);
}

void _error::userhandleserror()
{
    switch (licontinue) {
    case 1:
        if (env_.debugger_stop) env_.debugger_stop();
        return;
    case 2:
        // The clean-up runs first, while the application object still exists; nothing can run
        // after end_program.
        if (env_.app_exists && env_.app_exists() && env_.cleanup_after_error)
            env_.cleanup_after_error();
        end_program();
        return;
    default:
        // Continue: the failed command has been abandoned already; an alias that was not
        // open (13) is not tried again.
        return;
    }
}

void _error::show(const std::string& text, const std::string& title, int code)
{
    if (env_.message) env_.message(text, title, code);
}

void _error::own_error(const std::exception& inner)
{
    // An exception that is not a runtime_error has no number, method or line, so the text shows
    // #0, "handle" and 0 along with what().
    const auto* e = dynamic_cast<const runtime_error*>(&inner);
    const std::string text = "fout in errorcode:\n#" + std::to_string(e ? e->number() : 0) +
                             "\ngcErrorHandler " + (e ? method_of(*e) : std::string("handle")) +
                             ", " + std::to_string(e ? e->line() : 0) + "\n" + inner.what();
    try {
        show(text, getmessageboxtitle(), 16);
    } catch (const std::exception&) {
        // the message box itself failed: there is nothing left to tell the user with
    }
}

void _error::end_program()
{
    // _Exit runs no destructors and no exit handlers, so without a callback the process still
    // stops at once, with status 1.
    if (env_.end_program)
        env_.end_program();
    else
        std::_Exit(1);
}

} // namespace tarnok
