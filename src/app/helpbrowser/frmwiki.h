#pragma once
// `frmwiki`: the online help, a sizeable browser window beside the main window. Its
// toolbar holds "Sluiten", "Vorige" and "Volgende"; the browser's status text goes to the
// status sink (the main window's first panel). The browser engine is Qt WebEngine.

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>

class QWebEngineView;

namespace commandbar {
class item;
class manager;
} // namespace commandbar

namespace tarnok {

class kelm;

struct frmwiki_env
{
    std::string icons_folder;
    // `zetmessage`: the browser's status text.
    std::function<void(const std::string&)> status;
    // The menu builder that fills the toolbar (its captions translated); none: plain.
    kelm* builder = nullptr;
};

class frmwiki : public QMainWindow
{
public:
    frmwiki(const std::string& url, frmwiki_env env, QWidget* parent = nullptr);
    ~frmwiki() override;

    // Before the first QApplication: the browser engine shares its graphics contexts.
    static void prepare_application();

    commandbar::item* sluiten() const noexcept { return sluiten_; }
    commandbar::item* vorige() const noexcept { return vorige_; }
    commandbar::item* volgende() const noexcept { return volgende_; }
    QWebEngineView* browser() const noexcept { return browser_; }

private:
    void run(const std::string& command);

    frmwiki_env env_;
    std::unique_ptr<commandbar::manager> bars_;
    QWebEngineView* browser_ = nullptr;
    commandbar::item* sluiten_ = nullptr;
    commandbar::item* vorige_ = nullptr;
    commandbar::item* volgende_ = nullptr;
};

} // namespace tarnok
