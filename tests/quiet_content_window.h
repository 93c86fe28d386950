#pragma once
// The window around a document's content object where no window is drawn: nothing to
// paint, no undo journal, no administration, and the deficode choice of a window where the
// explorer chose none. The content object's writers (new items, catalogue drops) run as
// they do in the program.

#include "content/content_window.h"
#include "document/admi.h"
#include "document/undo_interface.h"

#include <string>

class quiet_content_window : public tarnok::content_window
{
public:
    tarnok::undo_interface& getundo() override { return journal_; }
    tarnok::admi& getadmi() override { return administration_; }
    std::string& deficodesgeselecteerd() override { return chosen_; }

private:
    tarnok::no_undo journal_;
    tarnok::neutral_admi administration_;
    std::string chosen_ = "XX";
};
