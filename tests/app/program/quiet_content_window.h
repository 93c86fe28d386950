#pragma once
// The window around a document's content object before the program runs: nothing to draw
// and no undo journal, the deficode choice of a window where the explorer chose none.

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
