/*
 * Lets the user edit the INI file as text while the password stays hidden. make reads the file,
 * converts it from Windows-1252 and shows a masked copy; store puts the password back, converts
 * the text again and replaces the file. original_ keeps the unmasked text in between, because
 * unmasking needs it.
 */
#include "app/procedures/questions.h"
#include "app/settings/ini_file.h"
#include "app/settingsdialog/frmdefault.h"
#include "app/settingsdialog/ini_text.h"
#include "app/settingsdialog/pages.h"
#include "app/shell/application.h"
#include "platform/files/lookup.h"
#include "platform/files/replace.h"
#include "platform/text/cp1252.h"
#include "platform/text/strings.h"

#include <QGridLayout>
#include <QPlainTextEdit>

#include <fstream>
#include <iterator>

namespace tarnok {

namespace {

namespace fs = std::filesystem;

// The installation's INI file as plain text, with its proxy password masked.
class ini_page : public settings_page
{
public:
    QString name() const override { return "pgIni"; }
    QString caption() const override { return "Tarnok.ini"; }
    // The page is offered only if the INI file itself has inibewerken set to 1 under diversen.
    bool present(const application&) const override
    {
        return text::alltrim(leesrawini("diversen", "inibewerken")) == "1";
    }

    void make(QWidget& page, frmdefault& dialog) override
    {
        const fs::path program = dialog.app().program_folder();
        // tarnok.ini goes before raw.ini, whatever the letter case of the names. The path is kept
        // so that store writes to the file that was read.
        file_ = files::exists_nocase(program / "tarnok.ini")
                    ? files::resolve_nocase(program / "tarnok.ini")
                    : files::resolve_nocase(program / "raw.ini");
        std::ifstream in(file_, std::ios::binary);
        original_ = text::from_cp1252(std::string(std::istreambuf_iterator<char>(in), {}));
        auto* grid = new QGridLayout(&page);
        edit_ = new QPlainTextEdit(QString::fromStdString(mask_ini_password(original_)), &page);
        edit_->setObjectName("edtIni");
        edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
        grid->addWidget(edit_, 0, 0);
        // Connected after the editor got its text, so only later edits count as a change.
        QObject::connect(edit_, &QPlainTextEdit::textChanged, edit_, [this] { changed_ = true; });
    }

    void store(ok_step step, frmdefault&) override
    {
        if (step != ok_step::ini || !changed_) return;
        const std::string text =
            unmask_ini_password(edit_->toPlainText().toStdString(), original_);
        // On failure original_ and changed_ stay as they were, so the next OK tries again with the
        // same edits.
        if (!files::replace_file(file_, text::to_cp1252(text))) {
            xakkoord("Het bestand " + file_.string() + " kon niet geschreven worden.",
                     "Ini-instellingen", 48);
            return;
        }
        // The next unmasking must start from what the file now holds, including a password that
        // was just changed.
        original_ = text;
        changed_ = false;
        xakkoord("De gewijzigde instellingen in het .ini-bestand zijn pas actief\nna het "
                 "opnieuw opstarten van het programma.",
                 "Ini-instellingen", 64);
    }

private:
    fs::path file_;
    std::string original_;
    bool changed_ = false;
    QPlainTextEdit* edit_ = nullptr;
};

} // namespace

std::unique_ptr<settings_page> make_ini_page()
{
    return std::make_unique<ini_page>();
}

} // namespace tarnok
