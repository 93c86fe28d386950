#pragma once
// `instelling`: the content of the settings dialog's page "Z&P VISI". The user types the
// log-in for the VISI project store and picks the project the store's commands use; the
// dialog calls `opslaan` when it is confirmed. Whether the store's entries are offered is
// decided at the next start, hence the restart message when a log-in name comes or goes.

#include <QWidget>

#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace xbase {
class session;
}

namespace tarnok {

class visi;

class instelling : public QWidget
{
public:
    using store_function = std::function<void(const std::string& key, const std::string& value)>;
    // `session` holds the client's project list `visiproj`; `store` writes a user setting
    // (the password in protected form).
    instelling(visi& client, xbase::session& session, store_function store,
               QWidget* parent = nullptr);

    void opslaan();
    // The button `cmdInstellen`: logs in with the typed name and password and lists the
    // projects.
    void instellen();

private:
    visi& client_;
    xbase::session& session_;
    store_function store_;
    QLineEdit* txtNaam_ = nullptr;
    QLineEdit* txtWachtwoord_ = nullptr;
    QLabel* lblProject_ = nullptr;
    QComboBox* cboProject_ = nullptr;
    QPushButton* cmdInstellen_ = nullptr;
};

} // namespace tarnok
