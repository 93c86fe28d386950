#pragma once
// What the command dispatcher and the autosave timer call on a form. A form offers a
// table of its callable methods and, by name, the tables of its members (one level:
// `bestek.insertparagraaf`, `lvInfo.selecteeralles`). A document window adds the
// fields of its settings object that the questions read, its flags, its backup and the
// notice that a command on it failed. Subsystem 6's window implements it; nothing here
// knows widgets.

#include "platform/base/runtime_error.h"
#include "platform/commandbar/bound_commands.h"

#include <string>
#include <string_view>

namespace tarnok {

using command_table = commandbar::bound_commands;

class dispatch_document;

class dispatch_form
{
public:
    virtual ~dispatch_form() = default;

    // The window name; a document window's table is open under it.
    virtual std::string name() const = 0;
    // The methods the menus call on the form itself.
    virtual const command_table& methods() const = 0;
    // The methods of the member of that name (any case); nullptr when there is none.
    virtual const command_table* member(std::string_view name) const = 0;
    // The form as a document window; nullptr for every other form.
    virtual dispatch_document* document() { return nullptr; }
};

// The fields of the window's `locals` that the dispatcher's questions read.
struct document_locals
{
    std::string fold_mode = "BSTK"; // "BSTK", "CALC", "ADMI", "VGPL", "KEUR", "PROJ"
    bool s_admin = false;           // the administration has been set up
    bool isreadonly = false;
    bool iskeuringsplan = false;
    bool s_tari_aut = true; // prices follow the tariffs
    bool isbasis = false;   // the standard registration-forms file
};

class dispatch_document : public dispatch_form
{
public:
    dispatch_document* document() override { return this; }

    virtual const document_locals& locals() const = 0;
    // Writes the backup copy of the document (autosave); may let events through.
    virtual void reservekopie() = 0;
    // A command on the window failed at `error` and was abandoned: the window rolls back
    // what it left half done (its open undo step). It stays open and changed.
    virtual void failure_notice(const runtime_error& error) = 0;

    // Set while the dispatcher activates the window: its activation only records it as
    // the active document.
    bool noactivate = false;
    // The stored document's path, or "NIEUW: " and a number; empty: not a document.
    std::string originalfilename;
    bool ischanged = false;
    // Set while the window stores a pending cell edit as it loses the focus.
    bool indeactivate = false;
};

} // namespace tarnok
