#pragma once
// `frmMemoAdmi`: the remarks of one item, its general remark on page "Algemeen" and one
// remark per administration week on page "Weken". Week remarks are stored as soon as the
// user leaves a week (the list, the arrows, "OK"); `vraag` answers the general remark to
// keep, the text given when cancelled.

#include "admin/week_remarks.h"

#include <QDialog>

#include <string>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace tarnok {

class frmMemoAdmi : public QDialog
{
public:
    // The text boxes take the document window's font; an empty caption is "Opmerking".
    frmMemoAdmi(week_remarks& weeks, const std::string& text, const std::string& caption,
                const QFont& font, QWidget* parent = nullptr);

    std::string vraag();

    QTabWidget* pages = nullptr;
    QPlainTextEdit* edtalgemeen = nullptr;
    QComboBox* cboweek = nullptr;
    QLabel* lbldatum = nullptr;
    QToolButton* cmdvorige = nullptr;
    QToolButton* cmdvolgende = nullptr;
    QPlainTextEdit* edtweek = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdannuleren = nullptr;
    std::string retvalue;

private:
    void leesopmerking();
    void schrijfopmerking();
    void refresh();
    void week_chosen(int index);
    void step(bool back);

    week_remarks& weeks_;
    bool loading_ = false;
};

} // namespace tarnok
