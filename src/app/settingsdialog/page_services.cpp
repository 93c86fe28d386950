#include "app/settingsdialog/frmdefault.h"
#include "app/settingsdialog/pages.h"
#include "app/shell/application.h"
#include "platform/text/strings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tarnok {

namespace {

QLineEdit& add_field(QWidget& page, QGridLayout& grid, const char* label, const char* name,
                     bool password = false)
{
    const int row = grid.rowCount();
    grid.addWidget(new QLabel(QString::fromUtf8(label), &page), row, 0);
    auto* edit = new QLineEdit(&page);
    edit->setObjectName(name);
    if (password) edit->setEchoMode(QLineEdit::Password);
    grid.addWidget(edit, row, 1);
    return *edit;
}

// The log-in of an outside service: a name and a password of the shown user.
class login_page : public settings_page
{
public:
    using login = std::string rawglobals::*;
    login_page(const char* name, const char* caption, login user, login password,
               const char* user_key, const char* password_key, ok_step step,
               std::string intro = {})
        : name_(name), caption_(caption), user_(user), password_(password), user_key_(user_key),
          password_key_(password_key), step_(step), intro_(std::move(intro))
    {
    }
    QString name() const override { return name_; }
    QString caption() const override { return caption_; }
    bool present(const application& app) const override
    {
        return step_ == ok_step::bol_login ? app.global->bol : !app.global->reedurl.empty();
    }

    void make(QWidget& page, frmdefault&) override
    {
        auto* grid = new QGridLayout(&page);
        if (!intro_.empty()) {
            auto* title = new QPlainTextEdit(QString::fromStdString(intro_), &page);
            title->setObjectName("txtTitel");
            title->setReadOnly(true);
            title->setFocusPolicy(Qt::NoFocus);
            grid->addWidget(title, 0, 0, 1, -1);
        }
        name_field_ = &add_field(page, *grid, "Gebruikersnaam:", "txtNaam");
        password_field_ = &add_field(page, *grid, "Wachtwoord:", "txtWachtwoord", true);
        grid->setRowStretch(grid->rowCount(), 1);
    }

    void load(frmdefault& dialog, bool) override
    {
        const rawglobals& g = *dialog.app().global;
        name_field_->setText(QString::fromStdString(g.*user_));
        password_field_->setText(QString::fromStdString(g.*password_));
    }

    void store(ok_step step, frmdefault& dialog) override
    {
        if (step != step_) return;
        rawglobals& g = *dialog.app().global;
        g.*user_ = text::rtrim(name_field_->text().toStdString());
        g.*password_ = text::rtrim(password_field_->text().toStdString());
        // The store keeps the password in protected form.
        dialog.app().settings->setdefaultvalue(user_key_, xbase::value(g.*user_));
        dialog.app().settings->setdefaultvalue(password_key_, xbase::value(g.*password_));
    }

private:
    QString name_, caption_;
    login user_, password_;
    const char* user_key_;
    const char* password_key_;
    ok_step step_;
    std::string intro_;
    QLineEdit* name_field_ = nullptr;
    QLineEdit* password_field_ = nullptr;
};

// The proxy through which the program reaches the internet.
class internet_page : public settings_page
{
public:
    QString name() const override { return "pgInternet"; }
    QString caption() const override { return "Internet"; }

    void make(QWidget& page, frmdefault&) override
    {
        auto* grid = new QGridLayout(&page);
        proxy_ = new QCheckBox("HTTP Proxy-server gebruiken:", &page);
        proxy_->setObjectName("chkProxy");
        grid->addWidget(proxy_, 0, 0, 1, -1);
        auto_ = new QCheckBox("Proxy automatisch detecteren", &page);
        auto_->setObjectName("chkAuto");
        grid->addWidget(auto_, 1, 0, 1, -1);
        server_ = &add_field(page, *grid, "Server:", "txtproxyserver");
        user_ = &add_field(page, *grid, "Gebruiker:", "txtproxyname");
        password_ = &add_field(page, *grid, "Wachtwoord:", "txtproxypassword", true);
        grid->setRowStretch(grid->rowCount(), 1);
        for (QCheckBox* box : {proxy_, auto_})
            QObject::connect(box, &QCheckBox::toggled, box, [this] { enable(); });
    }

    void load(frmdefault& dialog, bool) override
    {
        const rawglobals& g = *dialog.app().global;
        proxy_->setChecked(g.proxy != 0);
        auto_->setChecked(g.proxyauto);
        server_->setText(QString::fromStdString(g.proxyserver));
        user_->setText(QString::fromStdString(g.proxyname));
        password_->setText(QString::fromStdString(g.proxypassword));
        enable();
    }

    void store(ok_step step, frmdefault& dialog) override
    {
        if (step != ok_step::proxy) return;
        rawglobals& g = *dialog.app().global;
        settings_access& s = *dialog.app().settings;
        g.proxy = proxy_->isChecked() ? 1 : 0;
        g.proxyauto = auto_->isChecked();
        g.proxyserver = text::alltrim(server_->text().toStdString());
        g.proxyname = text::alltrim(user_->text().toStdString());
        g.proxypassword = text::alltrim(password_->text().toStdString());
        s.setdefaultvalue("proxy", xbase::value(g.proxy));
        s.setdefaultvalue("proxyauto", xbase::value(g.proxyauto));
        s.setdefaultvalue("proxyserver", xbase::value(g.proxyserver));
        s.setdefaultvalue("proxyname", xbase::value(g.proxyname));
        s.setdefaultvalue("proxypassword", xbase::value(g.proxypassword));
        g.updateviahttp = true;
        s.setdefaultvalue("updateviahttp", xbase::value(true));
    }

private:
    void enable()
    {
        auto_->setEnabled(proxy_->isChecked());
        const bool fields = proxy_->isChecked() && !auto_->isChecked();
        for (QLineEdit* f : {server_, user_, password_})
            f->setEnabled(fields);
    }

    QCheckBox* proxy_ = nullptr;
    QCheckBox* auto_ = nullptr;
    QLineEdit* server_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
};

// The VISI client's container `instelling`; an empty page without a client.
class visi_page : public settings_page
{
public:
    QString name() const override { return "pgVisi"; }
    QString caption() const override { return "Z&P VISI"; }
    void make(QWidget& page, frmdefault& dialog) override
    {
        new QVBoxLayout(&page);
        if (dialog.app().visi) opslaan_ = dialog.app().visi->instelling(page);
    }
    void store(ok_step step, frmdefault&) override
    {
        if (step == ok_step::visi && opslaan_) opslaan_();
    }

private:
    std::function<void()> opslaan_;
};

} // namespace

std::unique_ptr<settings_page> make_visi_page()
{
    return std::make_unique<visi_page>();
}

std::unique_ptr<settings_page> make_bol_page()
{
    return std::make_unique<login_page>("pgBol", "Bouwkosten-online", &rawglobals::bolname,
                                        &rawglobals::bolpassword, "bolname", "bolpassword",
                                        ok_step::bol_login);
}

std::unique_ptr<settings_page> make_reed_page()
{
    return std::make_unique<login_page>(
        "pgReed", "Online kostenbibliotheek", &rawglobals::reedname, &rawglobals::reedpassword,
        "reedname", "reedpassword", ok_step::reed_login,
        "Met de online kostenbibliotheek hebt u actuele kengetallen altijd bij de hand.\n"
        "Zoek, vergelijk en neem kosten direct over in uw calculatie.\n"
        "Vul hier uw login-gegevens in om de bibliotheek te kunnen openen of ga voor meer "
        "informatie naar:\n"
        "de uitgever van de online kostenbibliotheek;\n"
        "zijn adres, telefoonnummer en websites vindt u in uw abonnement;\n"
        "of neem contact op met de servicedesk.");
}

std::unique_ptr<settings_page> make_internet_page()
{
    return std::make_unique<internet_page>();
}

} // namespace tarnok
