#pragma once
// `frmreservekopie` ("Bestek openen"): after an unclean end, asks which copy of a document
// to open: 1 the working copy left in the temp folder, 2 the autosave backup, 3 the
// document file. Only "Doorgaan" closes it; the close box and Escape do nothing.

#include <QDialog>

#include <string>

class QPushButton;
class QRadioButton;

namespace tarnok {

class frmreservekopie : public QDialog
{
    Q_OBJECT
public:
    frmreservekopie(const std::string& path, bool working_copy_found, bool backup_found,
                    QWidget* parent = nullptr);

    // Modal, after closing a splash window still showing; the chosen option's number, 3
    // when the dialog ends otherwise.
    static int ask(const std::string& path, bool working_copy_found, bool backup_found,
                   QWidget* parent = nullptr);

    // The option selected now (1, 2 or 3).
    int keuze() const;
    QRadioButton* option(int number) const { return options_[number - 1]; }
    QPushButton* doorgaan_button() const noexcept { return doorgaan_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override; // Escape: stays open
    void showEvent(QShowEvent* event) override;

private:
    QRadioButton* options_[3];
    QPushButton* doorgaan_;
};

} // namespace tarnok
