#include "app/settingsdialog/frmdefault.h"

#include "app/datafolder/temp_tables.h"
#include "app/dialogs/dialog_setup.h"
#include "app/dialogs/setting_controls.h"
#include "app/procedures/questions.h"
#include "app/procedures/search_path.h"
#include "app/settings/settings_access.h"
#include "app/shell/application.h"
#include "menus/kelm.h"
#include "platform/files/lookup.h"
#include "platform/text/strings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

std::string folder_key(const std::string& folder)
{
    std::string s = text::upper(text::alltrim(folder));
    while (!s.empty() && (s.back() == '/' || s.back() == '\\'))
        s.pop_back();
    return s;
}

template <class F> void for_setting_controls(QWidget& page, F f)
{
    for (QWidget* w : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* c = qobject_cast<chkdefault*>(w)) f(c);
        if (auto* s = qobject_cast<shpdefault*>(w)) f(s);
    }
}

void enable_bars(bool on)
{
    if (goKelm) goKelm->bars().set_enabled(on);
}

} // namespace

bool folder_text_changed(const std::string& typed, const std::string& in_use)
{
    return folder_key(typed) != folder_key(in_use);
}

frmdefault::frmdefault(application& app, std::vector<std::unique_ptr<settings_page>> pages,
                       QWidget* parent)
    : QDialog(parent), app_(app), pages_(std::move(pages))
{
    setObjectName("frmEigenschappen");
    setWindowTitle(QString::fromUtf8("Eigenschappen van het programma"));
    setModal(true);
    if (app_.global) logged_in_ = app_.global->username;
    make_frame();
}

frmdefault::~frmdefault()
{
    // A dialog destroyed without closing gives the program its user back all the same.
    if (opened_) done(QDialog::Rejected);
}

void frmdefault::make_frame()
{
    auto* layout = new QVBoxLayout(this);
    auto* users = new QHBoxLayout;
    cboGebruiker_ = new QComboBox(this);
    cboGebruiker_->setObjectName("cboGebruiker");
    cboGebruiker_->installEventFilter(this);
    cmdVerwijderen_ = new QPushButton(QString::fromUtf8("Verwijderen"), this);
    cmdVerwijderen_->setObjectName("cmdVerwijderen");
    users->addWidget(cboGebruiker_, 1);
    users->addWidget(cmdVerwijderen_);
    layout->addLayout(users);

    auto* body = new QHBoxLayout;
    lstOnderdelen_ = new QListWidget(this);
    lstOnderdelen_->setObjectName("lstOnderdelen");
    body->addWidget(lstOnderdelen_);
    auto* right = new QVBoxLayout;
    lblOnderdeel_ = new QLabel(this);
    lblOnderdeel_->setObjectName("lblOnderdeel");
    QFont heading = lblOnderdeel_->font();
    heading.setBold(true);
    lblOnderdeel_->setFont(heading);
    right->addWidget(lblOnderdeel_);
    pages_frame_ = new QStackedWidget(this);
    pages_frame_->setObjectName("pgfEigenschappen");
    right->addWidget(pages_frame_, 1);
    body->addLayout(right, 1);
    layout->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOK_ = new QPushButton("OK", this);
    cmdOK_->setObjectName("cmdOK");
    cmdOK_->setDefault(true);
    cmdAnnuleren_ = new QPushButton("Annuleren", this);
    cmdAnnuleren_->setObjectName("cmdAnnuleren");
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdAnnuleren_);
    layout->addLayout(buttons);

    connect(lstOnderdelen_, &QListWidget::currentRowChanged, this, &frmdefault::show_page);
    connect(cboGebruiker_, &QComboBox::activated, this,
            [this](int index) { choose_user(cboGebruiker_->itemText(index).toStdString()); });
    connect(cmdVerwijderen_, &QPushButton::clicked, this, [this] { delete_user(false); });
    connect(cmdOK_, &QPushButton::clicked, this, &frmdefault::ok);
    connect(cmdAnnuleren_, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmdefault::open_dialog()
{
    if (opened_ || !app_.global || !app_.default_) return false;
    if (QWidget* active = app_.getactivebestek()) {
        const auto& close_editor = app_.window_calls().close_cell_editor;
        if (close_editor && !close_editor(*active)) return false;
    }
    references.clear();
    for (const auto& r : app_.global->refs)
        if (!text::alltrim(r).empty()) references.push_back(r);

    for (const auto& p : pages_) {
        if (!p->present(app_)) continue;
        auto* w = new QWidget(pages_frame_);
        w->setObjectName(p->name());
        p->make(*w, *this);
        for_setting_controls(
            *w, [this](auto* c) { c->bewaarwaarde = [this, c] { bewaarwaarde({}, *c); }; });
        pages_frame_->addWidget(w);
        present_.push_back({p.get(), w});
    }

    zetmessage();
    enable_bars(false);
    opened_ = true;

    const bool beheerder = app_.global->isbeheerder;
    cboGebruiker_->setVisible(beheerder);
    cmdVerwijderen_->setVisible(beheerder);
    fill_users();

    setformfont(*this);
    for (const auto& p : present_)
        p.page->load(*this, false);

    for (const auto& p : present_) {
        std::string caption = p.page->caption().toStdString();
        if (app_.vertaal) caption = app_.vertaal->vertalen(caption);
        lstOnderdelen_->addItem(QString::fromStdString(caption));
    }
    // Wide enough for the longest caption.
    lstOnderdelen_->setFixedWidth(lstOnderdelen_->sizeHintForColumn(0) +
                                  2 * lstOnderdelen_->frameWidth() + 8);
    if (!present_.empty()) {
        lstOnderdelen_->setCurrentRow(0);
        // A position beyond the pages present now opens the first page.
        const int remembered = app_.global->eigenschappentab - 1;
        if (remembered > 0 && remembered < lstOnderdelen_->count())
            lstOnderdelen_->setCurrentRow(remembered);
    }
    return true;
}

QWidget* frmdefault::page(const QString& name) const
{
    for (const auto& p : present_)
        if (p.widget->objectName() == name) return p.widget;
    return nullptr;
}

void frmdefault::show_page(int row)
{
    if (row < 0 || row >= pages_frame_->count()) return;
    pages_frame_->setCurrentIndex(row);
    if (QListWidgetItem* item = lstOnderdelen_->item(row)) lblOnderdeel_->setText(item->text());
}

void frmdefault::fill_users()
{
    const QSignalBlocker quiet(cboGebruiker_);
    cboGebruiker_->clear();
    for (const auto& u : app_.default_->getusers())
        cboGebruiker_->addItem(QString::fromStdString(u));
    cboGebruiker_->setCurrentIndex(
        cboGebruiker_->findText(QString::fromStdString(text::rtrim(shown_user()))));
}

std::string frmdefault::shown_user() const
{
    return app_.global ? app_.global->username : std::string();
}

bool frmdefault::shows_logged_in_user() const
{
    return text::alltrim(shown_user()) == text::alltrim(logged_in_);
}

void frmdefault::reload_controls()
{
    for (const auto& p : present_) {
        for_setting_controls(*p.widget, [](auto* c) { c->load(); });
        p.page->load(*this, true);
        p.widget->update();
    }
}

void frmdefault::choose_user(const std::string& user)
{
    if (!app_.global || user.empty()) return;
    app_.global->username = user;
    app_.global->init(user);
    references.clear();
    for (const auto& r : app_.global->refs)
        if (!text::alltrim(r).empty()) references.push_back(r);
    reload_controls();
}

void frmdefault::delete_user(bool asked)
{
    if (!app_.global || !app_.global->isbeheerder) return;
    if (shows_logged_in_user()) {
        if (!asked) xakkoord("U kunt alleen andere gebruikers verwijderen", "", 48);
        return;
    }
    if (asked && xakkoord("Deze gebruiker verwijderen?", "", 48 + 1) != "J") return;
    app_.default_->deleteuser(shown_user());
    fill_users();
}

void frmdefault::bewaarwaarde(const QString& tccontrol, QWidget& control)
{
    if (!app_.settings) return;
    if (tccontrol.isEmpty()) {
        if (auto* c = qobject_cast<chkdefault*>(&control)) c->save(true);
        if (auto* s = qobject_cast<shpdefault*>(&control)) s->save(true);
    } else if (tccontrol == "dir") {
        const std::string key = control.property("tag").toString().toStdString();
        if (auto* field = qobject_cast<QLineEdit*>(&control); field && !key.empty())
            app_.settings->setdefaultvalue(key, xbase::value(field->text().toStdString()),
                                           "algemeen", all_users);
    } else if (tccontrol == "GrdReferentie") {
        for (int n = 1; n <= 20; ++n)
            app_.settings->deletedefaultvalue("refs" + std::to_string(n), "algemeen", all_users);
        int n = 0;
        std::error_code ec;
        for (const auto& path : references)
            if (!path.empty() && fs::is_regular_file(fs::u8path(path), ec))
                app_.settings->setdefaultvalue("refs" + std::to_string(++n), xbase::value(path),
                                               "algemeen", all_users);
    }
}

void frmdefault::RightClick(const QString& tccontrol, QWidget& control, QPoint at)
{
    if (tccontrol.isEmpty()) return;
    const std::unique_ptr<QMenu> menu = all_users_menu(control);
    if (menu && menu->exec(at)) bewaarwaarde(tccontrol, control);
}

bool frmdefault::found_on_search_path(const char* name) const
{
    return find_on_search_path(name, app_.search_path_folders()).has_value();
}

bool frmdefault::force_net() const
{
    return found_on_search_path("force.net");
}

void frmdefault::ok()
{
    if (!opened_) return;
    if (text::upper(shown_user()).find("COMMON") != std::string::npos &&
        !found_on_search_path("common.edit"))
        return;
    datafolder_changed_ = false;
    for (const auto& p : present_)
        for_setting_controls(*p.widget, [](auto* c) { c->save(false); });
    for (int step = static_cast<int>(ok_step::folders); step <= static_cast<int>(ok_step::ini);
         ++step)
        for (const auto& p : present_)
            p.page->store(static_cast<ok_step>(step), *this);

    // The program reads its settings where it uses them: every open document, not only the
    // active one, follows what was stored.
    const bool ends = shows_logged_in_user();
    if (ends) app_.forms_take_settings();
    for (const auto& p : present_)
        p.page->store(ok_step::appearance, *this);
    if (!ends) return;
    reinitialise_ = datafolder_changed_;
    accept();
}

void frmdefault::done(int result)
{
    if (opened_) {
        opened_ = false;
        references.clear();
        delrawtemp(&app_.session());
        if (app_.global) {
            app_.global->eigenschappentab = lstOnderdelen_->currentRow() + 1;
            const bool other = !shows_logged_in_user();
            app_.global->username = logged_in_;
            if (other) app_.global->init(logged_in_);
        }
        enable_bars(true);
    }
    QDialog::done(result);
    if (reinitialise_) {
        reinitialise_ = false;
        app_.reinitialise();
    }
}

bool frmdefault::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cboGebruiker_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
            delete_user(true);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarnok
