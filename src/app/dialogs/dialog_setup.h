#pragma once
// What every dialog does when it starts: `setformfont` gives it the program's dialog font
// and translates its captions, `setbuttons` places its bottom buttons at the bottom right.

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QFont;
class QWidget;

namespace tarnok {

// The dialog font: "Tahoma" 8, through the font mapping of the drawing layer.
QFont dialog_font();

using caption_translator = std::function<std::string(const std::string&)>;

// The font and the translated captions (through oapp's translator; unchanged without one)
// for the object and its direct controls. Tab widgets (page frames) give every page the
// font and its translated tab text and are walked page by page; a group box of radio
// buttons (option group) gives its buttons the font and keeps their captions; a control
// inside any other container keeps its caption. Errors on the way are passed over.
void setformfont(QWidget& object);
void setformfont(QWidget& object, const caption_translator& translate);

// Places `buttons` from the form's right edge leftwards in the order given: 5 pixels from
// the edge and 5 apart, all with their top at the form's height less the first button's
// height less 5.
void setbuttons(QWidget& form, const std::vector<QWidget*>& buttons);

// Centres a shown dialog on its parent's window, or on the screen when it has no visible
// parent.
void centre_on_owner(QWidget& dialog);

} // namespace tarnok
