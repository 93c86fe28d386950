#pragma once
// `frmSpelling` ("Spellingcontrole"): the spelling check of a document window. It walks
// the window's lines from the current one to the end, in the window's order and view,
// has the spelling control check the text of each line that is checked, selects each
// reported word in the window and lets the user change, delete, ignore or add it. A
// change goes into the line through the line editor's paste (its own undo step).

#include "app/windows/wspell.h"

#include <QDialog>

#include <filesystem>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace xbase {
class table;
}

namespace tarnok {

class frmbestek;

struct spelling_places
{
    std::filesystem::path data_folder;    // the main and user dictionaries, first
    std::filesystem::path program_folder; // else these
    bool v_isbestek = true;               // the bestek functions are there
    std::string* zoek_vervang = nullptr;  // the program's last replacement text
};

class frmspelling : public QDialog
{
public:
    // Gives the control its dictionaries and options and searches the first reported word.
    frmspelling(frmbestek& window, const spelling_places& places, QWidget* parent = nullptr);

    void volgenderegel();
    void selecteerwoord();
    void suggesties();
    // The buttons.
    void wijzigen();
    void negeren();
    void toevoegen();

    // Whether the line the row holds is to be checked.
    bool checked_row(const xbase::table& t) const;

    QLabel* lblNiet;
    QLineEdit* txtNiet;
    QLabel* lblWijzigen;
    QLineEdit* txtWijzigen;
    QListWidget* lstSuggesties;
    QPushButton* cmdWijzigen;
    QPushButton* cmdNegeren;
    QPushButton* cmdToevoegen;
    QPushButton* cmdSluiten;

    bool eerstekeer = true;
    long currrecno = 0;
    bool eindevanregel = false;
    wspell control;

protected:
    void done(int result) override;

private:
    void reported(const std::string& word, bool doubled);
    // The control resumes; at the end of the line the next line is searched.
    void go_on();
    // The word (and for a deletion the blanks before it) as the window's text selection.
    void select_in_window(long start, long length);
    // Takes characters out of the checked line, in an undo step of its own.
    void remove_from_line(long start, long length);

    frmbestek& window_;
    bool v_isbestek_;
    std::string* zoek_vervang_;
};

} // namespace tarnok
