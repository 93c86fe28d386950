#pragma once
// The recording side of a document window's undo journal (`undo`), as the grid, the
// columns and the content operations call it. The window installs its journal; until
// it does, `no_undo` records nothing. Callers follow the protocol: open a step with
// `nieuw`, record each item with `nieuweactie` before its rows change, close with
// `nieuwafsluiten` or drop with `nieuwwissen` when nothing changed.

#include <string>
#include <string_view>

namespace tarnok {

class undo_interface
{
public:
    virtual ~undo_interface() = default;

    // Opens a step with the caption (cut to 30 characters); marks the document changed
    // even when nothing is recorded.
    virtual void nieuw(const std::string& caption) = 0;
    // Records one action of the kind for the part and key in the open step; "INTYPEN"
    // and "PLAKTEKST" open their own step.
    virtual void nieuweactie(std::string_view kind, std::string_view part, std::string_view key,
                             bool no_busy_pointer = false) = 0;
    virtual void nieuwafsluiten() = 0;
    // Drops the open step and its actions.
    virtual void nieuwwissen() = 0;

    // `maakongedaan` of the last step, which is then dropped so that it cannot be redone;
    // nothing until the journal can undo.
    virtual void undo_last_and_forget() {}

    // While set, `nieuw` and `nieuweactie` do nothing (nested work of a caller).
    bool disabled = false;
};

class no_undo : public undo_interface
{
public:
    void nieuw(const std::string&) override {}
    void nieuweactie(std::string_view, std::string_view, std::string_view, bool) override {}
    void nieuwafsluiten() override {}
    void nieuwwissen() override {}
};

} // namespace tarnok
