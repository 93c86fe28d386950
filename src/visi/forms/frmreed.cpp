/*
 * Logs in to the online library, shows its page in a browser window and moves the collected basket
 * into the active document. The static open asks for the account, opens the basket service, builds
 * the window, calls clearbasket and only then loads the page. From there the page drives the work:
 * a successful load reaches navigated, and an address that is_basket_ready accepts starts
 * take_over_basket. The callbacks in frmreed_env may be unset, so each is tested before it is
 * called.
 */
#include "visi/forms/frmreed.h"

#include "app/procedures/login_question.h"
#include "app/procedures/questions.h"
#include "platform/files/lookup.h"
#include "platform/text/strings.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace tarnok {

namespace {

const std::string product{cost_data_product};

void warn(const std::string& text)
{
    xakkoord(text, product, 48);
}

// The busy pointer for the span of a service call.
class busy
{
public:
    // Qt keeps override cursors on a stack, so every set needs exactly one restore. Tying the pair
    // to a scope covers early returns too, and copying is deleted because a copy would restore
    // twice.
    busy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~busy() { QApplication::restoreOverrideCursor(); }
    busy(const busy&) = delete;
    busy& operator=(const busy&) = delete;
};

void say(const frmreed_env& env, const std::string& text)
{
    if (env.status) env.status(text);
}

} // namespace

frmreed* frmreed::open(frmreed_env env)
{
    auto [stored_name, stored_password] =
        env.account ? env.account() : std::pair<std::string, std::string>{};
    const std::string answer =
        frmdrawinloggen(stored_name, stored_password, product + " inloggen", env.icons_folder);
    if (answer.empty()) return nullptr;
    // An empty answer ends without a message, while a lone "|" gets the warning. Anything else,
    // "jan|" included, goes on to split_login.
    if (answer == "|") {
        warn("Inloggegevens zijn niet ingevoerd.");
        return nullptr;
    }
    const auto [name, password] = split_login(answer);
    if (env.store_account) env.store_account(name, password);

    std::optional<reed_basket> basket;
    std::string address;
    {
        // The inner block ends the busy pointer before a warning can open below. An empty address
        // skips the service call, so basket stays empty and both failures end in the same message.
        busy pointer;
        say(env, product + " openen");
        address = reed_page_address(env.url, name, password);
        const net::options o = env.request_options ? env.request_options(false) : net::options{};
        if (!address.empty()) basket = reed_basket::open(env.webservice, o);
    }
    if (!basket) {
        warn("De " + product + "-webservice kan niet geopend worden.");
        say(env, "");
        return nullptr;
    }
    // The window has no parent, so the caller owns it, and it is not shown here. env and basket
    // are moved from, which is why the lines below go through w.
    auto* w = new frmreed(std::move(env), std::move(*basket), name, password);
    {
        busy pointer;
        w->basket_.clearbasket(w->name_, w->env_.request_options ? w->env_.request_options(false)
                                                                 : net::options{});
    }
    w->browser_->setUrl(QUrl(QString::fromStdString(address)));
    return w;
}

bool frmreed::carries_password(const std::string& text) const
{
    // find matches an empty string in every text, so without this test an account with no password
    // would blank every hovered link.
    if (password_.empty()) return false;
    // An address may hold the password as typed or percent-encoded: "a b" is looked for as "a b"
    // and as "a%20b".
    const std::string encoded =
        QUrl::toPercentEncoding(QString::fromStdString(password_)).toStdString();
    return text.find(password_) != std::string::npos || text.find(encoded) != std::string::npos;
}

frmreed::frmreed(frmreed_env env, reed_basket basket, std::string name, std::string password)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      env_(std::move(env)), basket_(std::move(basket)), name_(std::move(name)),
      password_(std::move(password))
{
    setObjectName("frmreed");
    setWindowTitle(QString::fromStdString(product));
    if (auto icon = files::find_nocase(std::filesystem::path(env_.icons_folder) / "reed.ico"))
        setWindowIcon(QIcon(QString::fromStdString(icon->string())));
    // A default QRect is invalid, so without a document frame the size and place are left alone. A
    // frame of 1000 by 700 gives a window of 800 by 560, centred over the main window, or over the
    // document when there is none.
    if (const QRect doc = env_.document_frame ? env_.document_frame() : QRect(); doc.isValid()) {
        resize(doc.width() * 8 / 10, doc.height() * 8 / 10);
        const QRect over = env_.main_window ? env_.main_window->frameGeometry() : doc;
        QRect frame = frameGeometry();
        frame.moveCenter(over.center());
        move(frame.topLeft());
    }
    // Off the record: the page's address carries the password, so no history or cache
    // is written.
    profile_ = new QWebEngineProfile(this);
    browser_ = new QWebEngineView(this);
    browser_->setPage(new QWebEnginePage(profile_, browser_));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    connect(browser_->page(), &QWebEnginePage::linkHovered, this, [this](const QString& link) {
        // A link to the library page carries the password: such an address goes nowhere.
        const std::string text = link.toStdString();
        say(env_, carries_password(text) ? std::string() : text);
    });
    // Each load reports its own address; the view's address may already be the next one.
    connect(browser_->page(), &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& load) {
                // loadingChanged also reports starts, stops and failures; only a completed load
                // may lead to a take-over.
                if (load.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
                    navigated(load.url().toString().toStdString());
            });
}

// Both the profile and the view are children of this window, and the base destructor could delete
// the profile first. Deleting the view here takes its page along, as the page is the view's child.
frmreed::~frmreed()
{
    // The page goes before the profile it was made on.
    delete browser_;
}

void frmreed::navigated(const std::string& address)
{
    if (is_basket_ready(address)) take_over_basket();
}

void frmreed::take_over_basket()
{
    const auto options = [this](bool automatic) {
        return env_.request_options ? env_.request_options(automatic) : net::options{};
    };
    std::optional<std::string> node;
    {
        busy pointer;
        node = basket_.getbasket(name_, options(false));
        // The second try, with the automatic proxy, is made only when the first gave no value.
        if (!node) node = basket_.getbasket(name_, options(true));
    }
    if (!node) {
        warn("Het ophalen van de gegevens is niet gelukt.");
        // Returning here skips clearbasket, so the basket is not cleared after a failed fetch.
        return;
    }
    std::optional<std::string> refused;
    {
        busy pointer;
        if (env_.take_over) refused = env_.take_over(*node);
    }
    // There are three outcomes: an empty text means success and hides the window, a filled text is
    // shown as the refusal, and no value, also the case when take_over is unset, leaves the window
    // open without a message. The basket is cleared after all three.
    if (refused && refused->empty())
        hide();
    else if (refused)
        warn(*refused);
    busy pointer;
    basket_.clearbasket(name_, options(false));
}

void frmreed::changeEvent(QEvent* event)
{
    // Brings the window back to normal size when it becomes active while still minimised.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isMinimized())
        showNormal();
    QWidget::changeEvent(event);
}

} // namespace tarnok
