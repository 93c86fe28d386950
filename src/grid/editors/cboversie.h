#pragma once
// `cboversie`, the version chooser of a registration form: the document window places it
// over the version mark of a form's head row. It lists the form's versions, newest
// first, shows the current one, and choosing another version freezes the form's content
// and brings the chosen version back, then closes. It records no undo step of its own.

#include "grid/editors/cbobestek.h"

#include <QComboBox>

#include <string>

namespace tarnok {

class document_window;
class sheet;

class cboversie : public QComboBox
{
public:
    // `parent`: the window's view control, on which the chooser sits.
    cboversie(sheet& sh, int top, long recno, QWidget* parent);
    ~cboversie() override;

    // Places the chooser at the version mark and fills it (`setvalue`).
    void init();
    // Closes the chooser: the current screen line redrawn, the caret back.
    void close_chooser();
    // False once it has closed; a closed chooser only waits to be removed.
    bool is_open() const noexcept { return !closed_; }
    // True while it stores a picked version; it closes itself afterwards.
    bool storing() const noexcept { return storing_; }
    // The form code that versions are kept under: 10 for 10-22, 45 for 45-49, 70 for 70-72.
    static std::string form_code(const std::string& indicatief);

    std::string currvalue, startvalue;
    long currrecno = 0;
    int currrow = 0;

private:
    void setvalue();
    // `InteractiveChange`: stores at once and closes.
    void chosen(int index);

    sheet& sh_;
    document_window& window_;
    bool closed_ = false;
    bool storing_ = false;
    menu_shortcuts shortcuts_;
};

} // namespace tarnok
