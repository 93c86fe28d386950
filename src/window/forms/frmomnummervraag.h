#pragma once
// `frmomnummervraag`: the modal question what to do with a number that is already in
// use: move or copy, or (action "nieuwepost") insert or overwrite. `vraag` answers the
// option chosen with "OK" (1 or 2), 3 for "Annuleren" and 0 when the window was closed
// otherwise; callers treat 3 and 0 alike as a cancel.

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;
class QRadioButton;

namespace tarnok {

class frmomnummervraag : public QDialog
{
public:
    explicit frmomnummervraag(const std::string& question, const std::string& action = {},
                              QWidget* parent = nullptr);

    // Shows the form modally and answers as the header says.
    int vraag();

    QLabel* lblvraag = nullptr;
    QLabel* lbltoelichting = nullptr; // only with "nieuwepost"
    QRadioButton* optkeuze1 = nullptr;
    QRadioButton* optkeuze2 = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdannuleren = nullptr;

private:
    int result_ = 0;
};

} // namespace tarnok
