/*
 * Builds the settings page and moves the log-in and the project between its widgets and the
 * client. The constructor fills the fields from the client, instellen logs in with what is typed
 * and swaps the project label for a list, and opslaan copies the fields back and passes them to
 * store_. The list's visibility links the last two: opslaan takes a project over only after
 * instellen has shown the list and an entry is selected.
 */
#include "visi/forms/instelling.h"

#include "app/procedures/questions.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "visi/visi.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarnok {

namespace {

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// instellen and opslaan both read the fields through this, so the log-in is tried with the same
// values that are saved. Surrounding blanks are cut, from the password too, and a field of blanks
// counts as empty.
std::string typed(const QLineEdit* field)
{
    return text::alltrim(field->text().toStdString());
}

// A line edit that selects its whole content when it is entered.
class selecting_edit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        // The base handler goes first, because it does its own cursor and selection work on focus;
        // selecting afterwards makes the full selection the final state.
        QLineEdit::focusInEvent(e);
        selectAll();
    }
};

} // namespace

// The client and the session are held by reference and must outlive the page.
instelling::instelling(visi& client, xbase::session& session, store_function store,
                       QWidget* parent)
    : QWidget(parent), client_(client), session_(session), store_(std::move(store))
{
    setObjectName("instelling");
    auto* grid = new QGridLayout(this);
    auto* login = new QLabel("Inloggegevens voor TarnokProject en VizoDovazo", this);
    QFont bold = login->font();
    bold.setBold(true);
    login->setFont(bold);
    grid->addWidget(login, 0, 0, 1, -1);
    grid->addWidget(new QLabel("Inlognaam voor Z&P Visi:", this), 1, 0);
    txtNaam_ = new selecting_edit(q(client_.inlogname), this);
    txtNaam_->setObjectName("txtNaam");
    grid->addWidget(txtNaam_, 1, 1);
    grid->addWidget(new QLabel("Wachtwoord:", this), 2, 0);
    txtWachtwoord_ = new QLineEdit(q(client_.password), this);
    txtWachtwoord_->setObjectName("txtWachtwoord");
    txtWachtwoord_->setEchoMode(QLineEdit::Password);
    grid->addWidget(txtWachtwoord_, 2, 1);
    auto* project = new QLabel("Visi-project kiezen voor TarnokProject", this);
    project->setFont(bold);
    grid->addWidget(project, 3, 0, 1, -1);
    grid->addWidget(new QLabel("Visi-project:", this), 4, 0);
    const bool stored = !client_.projectnaam.empty();
    lblProject_ = new QLabel(stored ? q(client_.projectnaam) : "<nog niet geselecteerd>", this);
    lblProject_->setObjectName("lblProject");
    // Plain text shows the angle brackets and whatever a project name contains literally, never as
    // markup.
    lblProject_->setTextFormat(Qt::PlainText);
    grid->addWidget(lblProject_, 4, 1);
    cboProject_ = new QComboBox(this);
    cboProject_->setObjectName("cboProject");
    cboProject_->setMaxVisibleItems(10);
    cboProject_->hide();
    grid->addWidget(cboProject_, 5, 1);
    cmdInstellen_ =
        new QPushButton(stored ? "Ander Visi-project kiezen" : "Visi-project selecteren", this);
    cmdInstellen_->setObjectName("cmdInstellen");
    grid->addWidget(cmdInstellen_, 6, 1, Qt::AlignLeft);
    grid->setRowStretch(7, 1);
    connect(cmdInstellen_, &QPushButton::clicked, this, [this] { instellen(); });
}

void instelling::instellen()
{
    // The pointer sits in an optional so that refused can end it before the message box opens; on
    // success it lasts until the method returns.
    std::optional<ui::busy_pointer> busy(std::in_place);
    const auto refused = [&busy](const std::string& error) {
        busy.reset();
        xakkoord(error, "Z&P Visi", 64);
    };
    // The steps build on each other and stop at the first error, which initvisi returns and the
    // later calls leave in fout. After a refusal the label and the list stay as they were.
    if (const std::string error = client_.initvisi(); !error.empty()) return refused(error);
    client_.inloggen(typed(txtNaam_), typed(txtWachtwoord_));
    if (!client_.fout.empty()) return refused(client_.fout);
    client_.projectenlijst();
    if (!client_.fout.empty()) return refused(client_.fout);
    // A second press fills the list anew instead of adding the projects twice.
    cboProject_->clear();
    if (session_.used("visiproj")) {
        xbase::table& t = session_.get("visiproj");
        for (t.go_top(); !t.eof(); t.skip())
            cboProject_->addItem(q(text::rtrim(t.get("naam").as_string())),
                                 q(text::rtrim(t.get("id").as_string())));
    }
    lblProject_->hide();
    cboProject_->show();
    cboProject_->setFocus();
    // A combo box selects its first entry by itself when it is filled. Clearing that keeps the
    // present project unless the user really picks one.
    cboProject_->setCurrentIndex(-1);
}

void instelling::opslaan()
{
    const std::string name = typed(txtNaam_);
    // True only when the name appears or disappears: "" to "jan" or back gives true, "jan" to
    // "piet" gives false. It must be worked out before the next line overwrites the old name.
    const bool restart = client_.inlogname.empty() != name.empty();
    client_.inlogname = name;
    client_.password = typed(txtWachtwoord_);
    if (store_) {
        store_("visiinlogname", client_.inlogname);
        store_("visipassword", client_.password);
    }
    // isVisibleTo asks whether the list was shown within this page, so it also holds while the
    // page itself is hidden behind another one. An index of -1 means nothing was picked.
    if (cboProject_->isVisibleTo(this) && cboProject_->currentIndex() >= 0) {
        client_.projectid = cboProject_->currentData().toString().toStdString();
        client_.projectnaam = cboProject_->currentText().toStdString();
        if (store_) {
            store_("visiprojectid", client_.projectid);
            store_("visiprojectnaam", client_.projectnaam);
        }
    }
    if (restart)
        xakkoord("Het programma moet opnieuw opgestart worden om de wijzigingen door te voeren",
                 "Instellingen opslaan", 64);
}

} // namespace tarnok
