#include "app/shell/application.h"

#include "app/procedures/error_resume.h"
#include "app/procedures/questions.h"
#include "app/settings/ini_file.h"
#include "app/shell/mainwindow.h"
#include "app/shell/rtfbox.h"
#include "app/windows/frmsplash.h"
#include "menus/kelm.h"
#include "platform/files/folders.h"
#include "platform/files/lookup.h"
#include "platform/text/strings.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QIcon>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>

#include <algorithm>

namespace tarnok {

application* oapp = nullptr;

namespace fs = std::filesystem;

namespace {

void fill_splash(const rawglobals& g)
{
    if (varsplash) varsplash->vullen(splash_facts_of(g));
}

} // namespace

splash_facts splash_facts_of(const rawglobals& g, visi_service* visi)
{
    splash_facts f;
    f.visi = visi && visi->initvisi().empty();
    f.versie = g.versie;
    f.v_isbestek = g.v_isbestek;
    f.iscalc = g.iscalc;
    f.isadmin = g.isadmin;
    f.iskeet = g.iskeet;
    f.iskeuringsplan = g.iskeuringsplan;
    f.isvgplan = g.isvgplan;
    f.zpedit = g.zpedit;
    return f;
}

application::application(QMainWindow& window, fs::path program_folder, application_hooks hooks)
    : window_(window), program_folder_(std::move(program_folder)), hooks_(std::move(hooks))
{
    oapp = this;
    bind_commands();
}

application::~application()
{
    // Released while not clean: the clean-up runs first, refusals overruled.
    if (initialised_ && !isclean) {
        cleanup(true);
        cleanup2();
    }
    // The closed windows go before what they call on their way out (their deactivation
    // reaches the application).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete frmafdrukken.data();
    if (vertaal) {
        set_question_translator({});
        frmsplash::set_translator({});
    }
    if (oapp == this) oapp = nullptr;
}

std::string application::ini(std::string_view section, std::string_view key) const
{
    return leesrawini(section, key);
}

std::string application::decide_username() const
{
    // The Novell login of the registry does not exist here; the login name serves.
    const std::string login = hooks_.login_name ? text::alltrim(hooks_.login_name()) : "";
    if (login.empty()) return "common";
    return hooks_.user_prefix + login;
}

bool application::init(std::string_view mode)
{
    const bool first = !text::same_nocase(mode, "reset", text::trimming::none);
    if (first) oEnvironment = std::make_unique<environment>(hooks_.start_folder);
    oEnvironment->set();
    auto ini_fn = [](std::string_view s, std::string_view k) { return leesrawini(s, k); };
    opstartstatus("Instellingen inlezen...");
    if (first) {
        vertaal = std::make_unique<tarnok::vertaal>(program_folder_, ini_fn);
        // The questions and the splash speak the installation's language from now on.
        auto translate = [this](const std::string& t) { return vertaal->vertalen(t); };
        set_question_translator(translate);
        frmsplash::set_translator(translate);
    }

    setmainwindowcaption(std::string(main_caption));
    setmainwindowicon((program_folder_ / "icons" / "Z&P_Tarnok_Software.ico").string());
    QDir::setCurrent(QString::fromStdString(files::temp_folder().string()));

    username = decide_username();
    if (first) {
        default_store_options o;
        o.start_folder = program_folder_;
        o.user_folder = files::user_data_folder();
        if (const std::string d = ini("zoekpaden", "default"); !d.empty())
            o.zoekpaden_default = files::from_windows(d, program_folder_);
        o.geenindex = ini("settings", "geenindex") == "1";
        o.ask_file = hooks_.ask_file;
        // A folder for the user's tables that cannot be had ends the start with its name.
        bool stored = false;
        run_handled([&] {
            default_ = std::make_unique<default_store>(session_, std::move(o));
            stored = true;
        });
        if (!stored) return false;
        global = std::make_unique<rawglobals>(
            username, rawglobals_env{default_.get(), ini_fn, program_folder_, hooks_.ask_file});
        settings = std::make_unique<settings_access>(
            *default_, [this] { return global ? global->username : username; });
        tmrOpslaan = std::make_unique<tmropslaan>(
            host_,
            [this] {
                return autosave_settings{global->isautoopslaan, global->autoopslaantijd};
            },
            [](const runtime_error& e) {
                if (const auto& handler = current_error_handler()) handler(e);
            },
            hooks_.autosave_minute);
        arecent = std::make_unique<recent_files>(files::temp_folder());
        // The start makes the web-service and VISI clients, the master data's part of the
        // program the element lookup.
    } else {
        global->init(username);
        tmrOpslaan->instellen();
    }
    if (global->datadirectory.empty()) return false;
    arecent->load(*settings);

    default_->setkey(username, "algemeen", "Username", xbase::value(username));
    setprogramversion();
    files::set_data_folder(global->datadirectory);

    global->tari = 12;
    fill_splash(*global);
    opstartstatus("Componenten initialiseren...");
    if (hooks_.components) hooks_.components(*this);
    // The keyboard repeat of the system is left as the user set it.
    if (hooks_.autocorrectie) hooks_.autocorrectie(*this);
    if (first && !rtfbox) rtfbox = std::make_unique<frmrtf>();
    global->pagewidth = 11904;
    if (hooks_.print_page_width) {
        try {
            global->pagewidth = hooks_.print_page_width();
        } catch (const runtime_error&) {
            // Without a surface the nominal width stands.
        }
    }

    const fs::path data = global->datadirectory;
    if (!files::exists_nocase(data / "insbestek2013.dbf") ||
        !files::exists_nocase(data / "sjabloon_bestek.xml")) {
        splashweg();
        xakkoord("De stamgegevens zijn niet compleet. De sjablonen ontbreken. Ga naar onze "
                 "website om de setup met de nieuwe sjablonen te installeren of neem contact "
                 "op met de servicedesk.",
                 "Z&P Tarnok", 64);
        return false;
    }
    fill_splash(*global);
    initialised_ = true;
    return true;
}

void application::bind_commands()
{
    using commandbar::argument;
    // `keyboard`: a Ctrl key stroke ("{CTRL+X}") for the widget that has the focus once
    // the popup that ran it has closed.
    commands_.bind("keyboard", [](const std::vector<argument>& a) {
        const std::string keys = text::upper(commandbar::text_argument(a, 0));
        if (!keys.starts_with("{CTRL+") || keys.size() != 8 || keys.back() != '}')
            return argument(false);
        const int key = Qt::Key_A + (keys[6] - 'A');
        if (keys[6] < 'A' || keys[6] > 'Z') return argument(false);
        QTimer::singleShot(0, [key] {
            if (QWidget* w = QApplication::focusWidget()) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
                QApplication::sendEvent(w, &press);
                QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
                QApplication::sendEvent(w, &release);
            }
        });
        return argument(true);
    });
    commands_.bind("oapp.doform", [this](const std::vector<argument>& a) {
        if (a.empty()) return argument(false);
        const std::string form = commandbar::text_argument(a, 0);
        doform(form, std::vector<argument>(a.begin() + 1, a.end()));
        return argument(true);
    });
    commands_.bind("oapp.schermindelen", [this](const std::vector<argument>& a) {
        schermindelen(static_cast<int>(commandbar::number_argument(a, 0)));
        return argument(true);
    });
    commands_.bind("oapp.onderwaterscherm", [this](const std::vector<argument>& a) {
        onderwaterscherm(static_cast<int>(commandbar::number_argument(a, 0)));
        return argument(true);
    });
    commands_.bind("oapp.destroy", [this](const std::vector<argument>&) {
        // The shut-down deletes the menu bar whose item runs this: it waits until the
        // item's click has returned.
        QTimer::singleShot(0, &queued_, [this] { destroy(); });
        return argument(true);
    });
}

void application::opstartstatus(std::string_view text)
{
    if (varsplash) varsplash->bezig(vertaal ? vertaal->vertalen(text) : std::string(text));
}

void application::splashweg()
{
    tarnok::splashweg();
}

void application::forms2bitmap(int action)
{
    if (!window_calls_.screen_copy) return;
    for (const auto& row : forms)
        if (is_document(row.form)) window_calls_.screen_copy(*row.form, action);
}

void application::forms_take_settings()
{
    if (!window_calls_.settings_changed) return;
    for (const auto& row : forms)
        if (is_document(row.form)) window_calls_.settings_changed(*row.form);
}

void application::repaintforms(std::string_view window_name)
{
    const std::string name = window_name.empty() ? activebestek : std::string(window_name);
    bool any = false;
    for (const auto& row : forms) {
        if (!is_document(row.form)) continue;
        any = true;
        if (window_calls_.relayout) window_calls_.relayout(*row.form);
    }
    if (!any || name.empty()) return;
    for (const auto& row : forms)
        if (row.form && row.window_name == name) row.form->activateWindow();
}

void application::screenresize()
{
    repaintforms();
    remembered.screenwindowstate = window_.isMinimized() ? 1 : window_.isMaximized() ? 2 : 0;
}

void application::bring_to_front()
{
    if (window_.isMinimized()) window_.showNormal();
    window_.raise();
    window_.activateWindow();
}

void application::setmainwindowcaption(std::optional<std::string> caption)
{
    if (!caption) return;
    remembered.oldmainwindowcaption = window_.windowTitle().toStdString();
    window_.setWindowTitle(QString::fromStdString(*caption));
}

void application::setmainwindowicon(std::optional<std::string> icon)
{
    if (!icon) return;
    remembered.oldmainwindowicon = icon_;
    icon_ = *icon;
    window_.setWindowIcon(QIcon(QString::fromStdString(icon_)));
}

void application::domenu(bool initialise)
{
    if (initialise) {
        if (!goKelm) {
            kelm_env env;
            env.vertaal = [this](const std::string& t) {
                return vertaal ? vertaal->vertalen(t) : t;
            };
            env.setting_number = [this](const std::string& key) {
                return settings ? settings->number(key, "algemeen") : 0.0;
            };
            env.switches = [this] {
                kelm_switches s;
                if (!global) return s;
                s.iskeet = global->iskeet;
                s.stamgegevenswijzigen = global->stamgegevenswijzigen;
                s.visi_plugin = visi && visi->vizodovazo();
                s.iscalc = global->iscalc;
                s.isadmin = global->isadmin;
                s.iskoppelingexcel = global->iskoppelingexcel;
                s.iskoppelingword = global->iskoppelingword;
                return s;
            };
            env.active_module = [this]() -> std::optional<std::string> {
                QWidget* w = getactivebestek();
                if (!w) return std::nullopt;
                return w->property("module").toString().toStdString();
            };
            env.run = [this](const std::string& c) {
                run_entry(c, current_error_handler(), [&] { commands_.run(c); });
            };
            env.skip_for = [this](const std::string& expression) -> commandbar::condition {
                if (!commands_.bound(commandbar::parse_call(expression)
                                         ? commandbar::parse_call(expression)->name
                                         : std::string()))
                    return {};
                return [this, expression] {
                    const auto r = commands_.run(expression);
                    return r && std::holds_alternative<bool>(*r) && std::get<bool>(*r);
                };
            };
            env.icons_folder = (program_folder_ / "icons").string();
            env.visi_screen_open = [this] { return visi && visi->visischermopen(); };
            env.visi_screen_active = [this] { return visi && visi->visischermactief(); };
            goKelm = new kelm(window_, std::move(env));
            if (hooks_.menu_parts) hooks_.menu_parts(*goKelm);
            goKelm->initcbm();
        }
        // The command bars take the place of the built-in menu bar.
        return;
    }
    if (goKelm) goKelm->initmenu();
}

void application::do_loop()
{
    opstartstatus("Gebruikersinterface initialiseren...");
    domenu(false);
    window_.show();
    // The document of the command line, or the last one, opens once the loop runs, as one
    // opened through the menu does: the start has finished the main window's caption and
    // menu bar by then, which a maximised document window joins.
    if (global)
        QTimer::singleShot(0, &queued_, [this] {
            openlaatstebestek(global->progparameter, global->isopenlaatstebestek,
                              arecent && arecent->length() ? arecent->arecent()[0].path : "",
                              [this](const std::string& path, bool tluitverkenner) {
                                  std::vector<form_argument> a{path};
                                  if (tluitverkenner) a.emplace_back(true);
                                  doform("bestek1", a);
                              });
            if (global->isbeheerder && hooks_.beheerder_checks) hooks_.beheerder_checks(*this);
        });
    opstartstatus("Initialiseren klaar");
    if (goKelm) goKelm->plaatstoolbars();
    splashweg();
    while (!isclean) {
        QEventLoop loop;
        wait_ = &loop;
        loop.exec();
        wait_ = nullptr;
        if (isclean) break;
        if (cleanup()) cleanup2();
    }
}

void application::end_wait()
{
    if (wait_) wait_->quit();
}

bool application::cleanup(bool after_error)
{
    // Errors while closing are passed over.
    errorresume ignore;
    std::vector<QPointer<QWidget>> open;
    for (const auto& row : forms)
        if (row.form) open.push_back(row.form);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &window_ && w != varsplash.data() && w->isVisible() &&
            std::none_of(open.begin(), open.end(), [w](const auto& p) { return p == w; }))
            open.push_back(w);
    for (auto& form : open) {
        if (!form) continue;
        // close() answers false when the form's close query refused; a form whose close
        // fails is passed over.
        bool agreed = true;
        run_entry("cleanup", current_error_handler(), [&] { agreed = form->close(); });
        if (!agreed && !after_error) return false;
        if (form) form->deleteLater();
    }
    if (arecent && settings)
        run_entry("cleanup", current_error_handler(), [&] { arecent->store(*settings); });
    return true;
}

void application::cleanup2()
{
    window_.setWindowIcon(QIcon(QString::fromStdString(remembered.oldmainwindowicon)));
    QPalette palette = window_.palette();
    palette.setColor(QPalette::Window, Qt::white);
    window_.setPalette(palette);
    end_wait();
    delete frmafdrukken.data();
    delete goKelm;
    goKelm = nullptr;
    if (oEnvironment) oEnvironment->reset();
    isclean = true;
}

void application::destroy()
{
    if (isclean) return;
    if (cleanup()) cleanup2();
}

bool application::reinitialise()
{
    if (!cleanup()) return false;
    session_.close_all();
    if (!init("reset")) return false;
    if (hooks_.data_folder_tables) hooks_.data_folder_tables(*this);
    for (auto& menu : popups)
        delete menu.data();
    popups.clear();
    return true;
}

bool application::is_document(const QWidget* form)
{
    return form && form->property("locals").toBool();
}

void application::register_form(std::string_view form_file, form_factory factory)
{
    for (auto& [name, f] : factories_)
        if (text::same_nocase(name, form_file, text::trimming::none)) {
            f = std::move(factory);
            return;
        }
    factories_.emplace_back(std::string(form_file), std::move(factory));
}

const form_factory* application::factory_of(std::string_view form_file) const
{
    for (const auto& [name, f] : factories_)
        if (text::same_nocase(name, form_file, text::trimming::none) && f) return &f;
    return nullptr;
}

void application::doform(std::string form_file, std::vector<form_argument> args)
{
    if (on_doform_) on_doform_(form_file, args);
    if (text::same_nocase(form_file, "catalogus", text::trimming::none) && global &&
        global->verkennerbuitenmain)
        form_file = "catalogustop";
    // The previous document window's cell edit ends first; it comes with the grid.
    forms.erase(std::remove_if(forms.begin(), forms.end(),
                               [](const form_row& r) { return !r.form && r.ticket == 0; }),
                forms.end());

    const bool document = text::same_nocase(form_file, "bestek1", text::trimming::none) ||
                          text::same_nocase(form_file, "frmbestek", text::trimming::none);
    if (!document) {
        for (const auto& row : forms)
            if (row.form && text::same_nocase(row.form_file, form_file, text::trimming::none)) {
                if (text::same_nocase(form_file, "frmreed", text::trimming::none))
                    row.form->show();
                row.form->raise();
                row.form->activateWindow();
                return;
            }
    }
    // An empty argument text counts as no argument.
    if (args.size() == 1)
        if (const auto* s = std::get_if<std::string>(&args[0]); s && s->empty()) args.clear();

    const form_factory* factory = factory_of(form_file);

    // The row is added before the form opens; a nested doform keeps it (its ticket).
    const int ticket = ++last_ticket_;
    forms.push_back(form_row{{}, {}, form_file, ticket});
    QWidget* form = factory ? (*factory)(args) : nullptr;
    const auto row = std::find_if(forms.begin(), forms.end(),
                                  [ticket](const form_row& r) { return r.ticket == ticket; });
    if (row != forms.end()) {
        row->ticket = 0;
        if (form) {
            form->setAttribute(Qt::WA_DeleteOnClose);
            *row = form_row{form, form->objectName().toStdString(), form_file, 0};
            if (!form->isVisible()) form->show();
        }
    }
    if (document && goKelm) goKelm->plaatstoolbars();
}

QWidget* application::getactivebestek(int match_mode) const
{
    if (activebestek.empty()) return nullptr;
    for (const auto& row : forms) {
        if (!row.form) continue;
        if (match_mode == 0 && row.window_name == activebestek) return row.form;
        if (match_mode == 1 && row.form->objectName().toStdString() == activebestek)
            return row.form;
    }
    return nullptr;
}

QWidget* application::getnextbestek()
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < forms.size(); ++i)
        if (forms[i].form && forms[i].window_name == activebestek) start = i;
    QWidget* active = getactivebestek();
    for (std::size_t n = 0; n < forms.size(); ++n) {
        QWidget* w = forms[(start + n) % forms.size()].form;
        if (!w || w == active || !is_document(w)) continue;
        w->show();
        w->raise();
        w->activateWindow();
        return w;
    }
    return nullptr;
}

void application::keytab()
{
    QWidget* active = getactivebestek();
    if (!active) return;
    if (type_tab_ && type_tab_(*active)) return;
    getnextbestek();
}

QWidget* application::isformactive(std::string_view window_name) const
{
    for (const auto& row : forms)
        if (row.form && text::same_nocase(row.window_name, window_name, text::trimming::none))
            return row.form;
    return nullptr;
}

std::string application::getnewbestek() const
{
    int count = 0;
    for (const auto& row : forms)
        if (row.form &&
            text::upper(row.form->windowTitle().toStdString()).rfind("NIEUW: ", 0) == 0)
            ++count;
    return "NIEUW: " + std::to_string(count + 1);
}

void application::set_tab_typist(std::function<bool(QWidget& document)> type_tab)
{
    type_tab_ = std::move(type_tab);
}

void application::set_doform_observer(
    std::function<void(const std::string&, const std::vector<form_argument>&)> observe)
{
    on_doform_ = std::move(observe);
}

search_folders application::search_path_folders() const
{
    if (!global) return default_search_folders();
    return {global->datadirectory, global->bestekdirectory, program_folder_};
}

} // namespace tarnok
