#pragma once
// The modal choosers of a place in the VISI project store: `openen` picks a document
// transaction to open, `transacties` where the active document is stored under "Opslaan
// als in TarnokProject...", `projectkiezen` a project. A click on a transaction fetches its
// document file into the temp folder as a check; the button that needs one is enabled
// exactly when that succeeded.

#include "visi/forms/berichtmaken.h"
#include "visi/visi.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace visi_component {
class transactions;
}

namespace tarnok {

// The message number of a control's message id: the id without "msg_".
std::string visi_message_number(const std::string& message_id);

class openen : public QDialog
{
    Q_OBJECT
public:
    // `open_other`: the ordinary open of a file; true when it produced a document window.
    openen(visi& client, std::function<bool()> open_other, QWidget* parent = nullptr);

    visi_component::transactions* control() const noexcept { return control_; }
    QPushButton* open_button() const noexcept { return open_; }
    QLabel* other_formats() const noexcept { return other_; }
    void openen_clicked();
    void other_clicked();

private:
    visi& client_;
    std::function<bool()> open_other_;
    visi_component::transactions* control_ = nullptr;
    QPushButton* open_ = nullptr;
    QLabel* other_ = nullptr;
};

class transacties : public QDialog
{
    Q_OBJECT
public:
    // `store`: the message editor of the active document with (reply, transaction);
    // false when it was cancelled or there is no document.
    transacties(visi& client, const std::string& onderdeel,
                std::function<bool(bool reply, const std::string& transnr)> store,
                QWidget* parent = nullptr);

    std::string onderdeel, transnr;
    visi_component::transactions* control() const noexcept { return control_; }
    QPushButton* nieuw_button() const noexcept { return nieuw_; }
    QPushButton* antwoord_button() const noexcept { return antwoord_; }

private:
    void store(bool reply, const std::string& transaction);

    visi& client_;
    std::function<bool(bool, const std::string&)> store_;
    visi_component::transactions* control_ = nullptr;
    QPushButton* nieuw_ = nullptr;
    QPushButton* antwoord_ = nullptr;
};

class projectkiezen : public QDialog
{
    Q_OBJECT
public:
    projectkiezen(visi& client, xbase::session& s, QWidget* parent = nullptr);

    QTreeWidget* list() const noexcept { return list_; }
    void choose();

private:
    visi& client_;
    QTreeWidget* list_ = nullptr;
};

} // namespace tarnok
