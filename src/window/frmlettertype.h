#pragma once
// `frmlettertype` ("Lettertype"): the font name and size of the whole document window,
// and, with the user setting `IsCodePageActivated`, the code-page mark of its table. "OK"
// rewrites the rich text of the rows the window's view shows in that font and size; it
// records no undo step.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarnok {

class cbofontname;
class cbofontsize;
class frmbestek;

// The Windows code page of a table's code-page mark, and back; 0 for none or unknown.
int code_page_number(std::uint8_t mark);
std::uint8_t code_page_mark(int code_page);

class frmlettertype : public QDialog
{
public:
    frmlettertype(frmbestek& window, bool codepage_activated, QWidget* parent = nullptr);

    // "OK": the font applied, the form closed.
    void ok();
    // "..." and "Verwijder codepage": the mark the table gets on "OK".
    void lookup_code_page();
    void verwijder_code_page();

    // The platform's code-page picker: the chosen code page, nothing when cancelled.
    std::function<std::optional<int>(int current)> choose_code_page;

    cbofontname* fontname;
    cbofontsize* fontsize;
    cbofontsize* fontsize23;
    QLabel* lblVoorbeeld1;
    QLabel* lblVoorbeeld2;
    QLineEdit* txtCodePage2;
    QLineEdit* txtCodePage;
    QPushButton* cmdLookUpCodePage;
    QPushButton* cmdVerwijder;
    QPushButton* cmdAkkoord;
    QPushButton* cmdAnnuleer1;

private:
    void font_changed();
    void show_samples();

    frmbestek& window_;
    std::optional<int> new_code_page_;
};

} // namespace tarnok
