#pragma once
// `frmreed`: the publisher's online cost-data library in a browser window of its own. The
// user collects cost build-ups in the page's basket; when the page says the basket is
// ready, the window fetches it and hands its first build-up to the active document's
// calculation, which inserts it under the current item. It is made once and hidden
// after each take-over; the form manager shows it again without a new log-in.

#include "platform/net/http.h"
#include "visi/reed_basket.h"

#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <utility>

class QWebEngineProfile;
class QWebEngineView;

namespace tarnok {

struct frmreed_env
{
    // The account (`reedname`, `reedpassword`) and storing an accepted one (the password
    // in protected form).
    std::function<std::pair<std::string, std::string>()> account;
    std::function<void(const std::string& name, const std::string& password)> store_account;
    std::string url;        // `reedurl`, the library page
    std::string webservice; // `reedwebservice`, the basket service's WSDL
    // The proxy options of the settings; `automatic`: the desktop's proxy instead.
    std::function<net::options(bool automatic)> request_options;
    // The active document window's `calc.reedovernemen`: empty on success, else the text
    // to show; nothing when no document window is active.
    std::function<std::optional<std::string>(const std::string& xml)> take_over;
    // The active document window's frame; empty without one.
    std::function<QRect()> document_frame;
    // `zetmessage`.
    std::function<void(const std::string&)> status;
    std::string icons_folder;
    QWidget* main_window = nullptr;
};

class frmreed : public QWidget
{
public:
    // Logs in and opens the window on the library page; nothing when the log-in was
    // cancelled or the service cannot be reached (the reason told).
    static frmreed* open(frmreed_env env);
    ~frmreed() override;

    QWebEngineView* browser() const noexcept { return browser_; }
    // The basket taken over at the end of a completed navigation to `address`; public so
    // that the navigation's handler and its tests take the same road.
    void navigated(const std::string& address);

protected:
    void changeEvent(QEvent* event) override;

private:
    frmreed(frmreed_env env, reed_basket basket, std::string name, std::string password);
    void take_over_basket();
    bool carries_password(const std::string& text) const;

    frmreed_env env_;
    reed_basket basket_;
    std::string name_;
    std::string password_; // only in memory, for keeping it out of the status bar
    QWebEngineProfile* profile_ = nullptr;
    QWebEngineView* browser_ = nullptr;
};

} // namespace tarnok
