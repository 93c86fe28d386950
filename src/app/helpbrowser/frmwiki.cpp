#include "app/helpbrowser/frmwiki.h"

#include "menus/kelm.h"
#include "platform/commandbar/command_bars.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

namespace tarnok {

namespace {

// The toolbar's own commands, run by the window and never by the dispatcher.
constexpr const char* close_command = "frmwiki.sluiten";
constexpr const char* back_command = "frmwiki.vorige";
constexpr const char* forward_command = "frmwiki.volgende";

} // namespace

void frmwiki::prepare_application()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Web views composed through OpenGL crash on a display without it; drawn in software
    // they show everywhere. A user's own choice stands.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    // The browser engine refuses to start its sandbox for the superuser and then ends the
    // whole program, with every open document; there it runs without.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

frmwiki::frmwiki(const std::string& url, frmwiki_env env, QWidget* parent)
    : QMainWindow(parent, Qt::Window), env_(std::move(env))
{
    setObjectName("frmwiki");
    setWindowTitle("Z&P Tarnok Help");
    if (parent) setWindowIcon(parent->window()->windowIcon());
    bars_ = std::make_unique<commandbar::manager>(
        *this, [this](const std::string& command) { run(command); });
    menuBar()->hide(); // the window has a toolbar only
    commandbar::toolbar& bar = bars_->add_toolbar("wikibar", "");
    const auto add = [&](const char* name, const char* caption, const char* icon,
                         const char* command, bool group) {
        menubar_args a;
        a.name = name;
        a.caption = caption;
        a.picture = std::string("icons\\") + icon;
        a.command = command;
        a.begin_group = group;
        if (env_.builder) return &env_.builder->createmenubar(bar, a);
        commandbar::item_definition s;
        s.name = a.name;
        s.caption = a.caption;
        s.icon = env_.icons_folder + "/" + icon;
        s.command = a.command;
        s.begin_group = group;
        return &bar.add(s);
    };
    sluiten_ = add("mnuSluiten", "Sluiten", "kelm_sluiten.bmp", close_command, false);
    vorige_ = add("mnuVorige", "Vorige", "ieback.bmp", back_command, true);
    volgende_ = add("mnuVolgende", "Volgende", "ienext.bmp", forward_command, false);
    vorige_->set_enabled(false);
    volgende_->set_enabled(false);

    browser_ = new QWebEngineView(this);
    browser_->setObjectName("browser");
    setCentralWidget(browser_); // fills the window, also after a resize
    QAction* back = browser_->pageAction(QWebEnginePage::Back);
    QAction* forward = browser_->pageAction(QWebEnginePage::Forward);
    connect(back, &QAction::changed, this,
            [this, back] { vorige_->set_enabled(back->isEnabled()); });
    connect(forward, &QAction::changed, this,
            [this, forward] { volgende_->set_enabled(forward->isEnabled()); });
    connect(browser_->page(), &QWebEnginePage::linkHovered, this, [this](const QString& link) {
        if (env_.status) env_.status(link.toStdString());
    });
    resize(900, 700);
    if (const QScreen* screen = parent ? parent->screen() : QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    browser_->setUrl(QUrl(QString::fromStdString(url)));
}

frmwiki::~frmwiki() = default;

void frmwiki::run(const std::string& command)
{
    if (command == close_command)
        close();
    else if (command == back_command)
        browser_->back();
    else if (command == forward_command)
        browser_->forward();
}

} // namespace tarnok
