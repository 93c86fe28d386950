#pragma once
// `frmPostnummer`: the modal question for the number of a new item or heading (part
// "23"), a new paragraph of parts "42", "44" and "46", or a new document or paragraph of
// parts "48" and "68". "OK" checks the number and keeps the dialog open on a refusal,
// after saying why; `vraag` answers the number, or nothing when cancelled.

#include "document/locals.h"
#include "platform/xbase/table.h"

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarnok {

class frmpostnummer : public QDialog
{
public:
    // `width` 0 is 6; `bestekswijziging` while a contract variation is being added.
    frmpostnummer(xbase::table& doc, const tarnok::locals& l, const std::string& proposal,
                  int width = 0, const std::string& part = "23", bool bestekswijziging = false,
                  QWidget* parent = nullptr);

    std::string vraag();
    // What "OK" does: true (and the result kept) when the number is accepted.
    bool ok();

    QLabel* lblnummer = nullptr;
    QLineEdit* txtnummer = nullptr;
    QRadioButton* optdocument = nullptr; // parts 48 and 68 only
    QRadioButton* optparagraaf = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdannuleren = nullptr;

private:
    xbase::table& doc_;
    const tarnok::locals& l_;
    std::string part_;
    bool bestekswijziging_;
    std::string result_;
};

} // namespace tarnok
