/*
 * Shows one error in a modal dialog and lets the user print it, mail it, go on or quit. The
 * constructor builds the masked details text first, because the page, the printout, the mail and
 * the log entry all draw on it. The buttons answer through licontinue in the handler, not through
 * the dialog's result, and the handler must outlive the window. While the window exists it is the
 * target for run-time errors, and its destructor gives that role back. Text for the screen,
 * printer, mail or log passes through masked, apart from the user's own notes on screen.
 */
#include "app/errorwindow/ferror.h"

#include "app/commands/state.h"
#include "app/procedures/error_resume.h"
#include "app/procedures/mapi.h"
#include "platform/files/folders.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <ctime>
#include <fstream>
#include <regex>

#include <sys/sysinfo.h>
#include <unistd.h>

namespace tarnok {

namespace {

// Also stands in notes() until the user replaces it, so mailen has to take it out before it can
// tell whether anything was typed.
constexpr const char* placeholder = "Typ hier uw opmerkingen...";
constexpr const char* separator = "----------";

std::string date_time(error_clock::time_point t)
{
    const std::time_t c = error_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&c, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%d-%m-%Y %H:%M:%S", &local);
    return buffer;
}

// Every line end (CR, LF or CR LF) as CR LF.
std::string crlf(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' || s[i] == '\n') {
            // Skipping the LF of a pair keeps it from counting twice: "a\r\nb\nc" becomes
            // "a\r\nb\r\nc".
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
            out += "\r\n";
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string free_memory()
{
    struct sysinfo info
    {
    };
    if (::sysinfo(&info) != 0) return {};
    // freeram counts units of mem_unit bytes. The cast comes before the product so that it is
    // computed in 64 bits.
    return std::to_string(static_cast<unsigned long long>(info.freeram) * info.mem_unit);
}

std::string program_memory()
{
    // statm counts in pages, and the first value is read just to reach the second, the resident
    // size: 512 pages of 4096 bytes give "2097152". If the file cannot be read, resident stays 0
    // and the result is "0".
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return std::to_string(static_cast<long long>(resident) * ::sysconf(_SC_PAGESIZE));
}

std::string disk_size()
{
    std::error_code ec;
    // Both calls report through ec instead of throwing. If the current folder is unknown, space
    // gets an empty path and fails too, so ec still ends up set. The figure is the file system's
    // total size in bytes, not its free space.
    const auto space = std::filesystem::space(std::filesystem::current_path(ec), ec);
    return ec ? std::string() : std::to_string(space.capacity);
}

} // namespace

_ferror::_ferror(_error& handler, ferror_env env, QWidget* parent)
    : QDialog(parent), handler_(handler), env_(std::move(env))
{
    // Errors of the window's own code come here while it is open.
    previous_target_ = set_error_handler([this](const runtime_error& e) { window_error(e); });

    std::string d = date_time(handler_.dtimelasterror.value_or(handler_.dtimeerror)) + "\r\r";
    d += handler_.ccurrentmessage + "\r";
    d += "Fout: " + std::to_string(handler_.icurrenterror) + "\r";
    if (!handler_.ccurrenterrorparam.empty())
        d += "Parameter: " + handler_.ccurrenterrorparam + "\r";
    d += "In: " + handler_.ccurrentmethod + " " + env_.print_destination + "\r";
    d += "Regel: " + std::to_string(handler_.icurrentline) + "\r";
    details_ = masked(std::move(d));

    build();
    // Comes after build, and through run_entry, so that a log that cannot be written does not keep
    // the window from opening.
    if (env_.setlog)
        run_entry("_ferror.setlog", current_error_handler(),
                  [this] { env_.setlog(error_entry()); });
}

_ferror::~_ferror()
{
    set_error_handler(std::move(previous_target_));
    if (env_.clear_status) env_.clear_status();
}

void _ferror::show_for(_error& handler, const ferror_env& env, QWidget* parent)
{
    _ferror window(handler, env, parent);
    window.exec();
}

std::string _ferror::heading_text(int number, const std::string& message)
{
    const std::string whole = "Fout " + std::to_string(number) + " " + message;
    // A text of exactly 150 characters stays whole; one of 151 is cut to 150 and gets three dots.
    if (text::len(whole) <= 150) return whole;
    return text::left(whole, 150) + "...";
}

void _ferror::build()
{
    setWindowTitle("Systeemmelding");
    setObjectName("_ferror");
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    if (parentWidget()) setWindowIcon(parentWidget()->window()->windowIcon());

    auto* layout = new QVBoxLayout(this);
    heading_ = new QLabel(QString::fromStdString(masked(
                              heading_text(handler_.icurrenterror, handler_.ccurrentmessage))),
                          this);
    heading_->setObjectName("heading");
    heading_->setWordWrap(true);
    layout->addWidget(heading_);

    pages_ = new QTabWidget(this);
    pages_->setObjectName("pages");
    details_box_ = new QPlainTextEdit(this);
    details_box_->setObjectName("details");
    details_box_->setReadOnly(true);
    // details_ ends its lines with a bare CR; the box gets LF and print_text gets CR LF, each
    // converted from the same text.
    details_box_->setPlainText(QString::fromStdString(text::strtran(details_, "\r", "\n")));
    notes_box_ = new QPlainTextEdit(this);
    notes_box_->setObjectName("notes");
    notes_box_->setPlainText(placeholder);
    notes_box_->installEventFilter(this);
    pages_->addTab(details_box_, "Details");
    pages_->addTab(notes_box_, "Aantekeningen");
    // Page 1 is the notes page because it is added second; mailen relies on the same index.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1) notes_box_->setFocus();
    });
    layout->addWidget(pages_);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* caption, auto action) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(caption);
        // Push buttons in a QDialog are auto-default, which would let Enter press one of them,
        // "Afsluiten" included.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        buttons->addWidget(b);
        return b;
    };
    button("Afsluiten", [this] { afsluiten(); });
    button("Afdrukken", [this] {
        run_entry("_ferror.afdrukken", current_error_handler(), [this] { afdrukken(); });
    });
    mail_button_ = button("Mailen", [this] {
        run_entry("_ferror.mailen", current_error_handler(), [this] { mailen(); });
    });
    // Equal times mean that no mail went out within the last two minutes, as handle_steps keeps
    // them. An empty dtimelasterror is equal to no time, so the button is then off.
    mail_button_->setEnabled(handler_.dtimelasterror == handler_.dtimeerror);
    button("Doorgaan", [this] { doorgaan(); });
    if (env_.development)
        button("D", [this] {
            handler_.licontinue = 1;
            accept();
        });
    // The filter loop that follows must stay after the last control is created, since findChildren
    // returns just the widgets that exist by then. notes_box_ gets the same filter a second time,
    // which Qt does not call twice.
    layout->addLayout(buttons);

    // The window sees the keys before its controls.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    resize(520, 360);
}

bool _ferror::closing_key(const QKeyEvent& key)
{
    // Other modifiers, such as the keypad flag, are left out of the comparison. Ctrl+W closes the
    // window; Ctrl+Shift+W does not.
    const auto mods =
        key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return (key.key() == Qt::Key_Escape && mods == Qt::NoModifier) ||
           ((key.key() == Qt::Key_W || key.key() == Qt::Key_Q) && mods == Qt::ControlModifier);
}

void _ferror::keyPressEvent(QKeyEvent* event)
{
    if (closing_key(*event)) {
        reject();
        return;
    }
    // Shift+Esc and the like do not close the window.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

bool _ferror::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first because the cast is valid for key events only. Returning true keeps
    // the key from the control, so a text box cannot use it up.
    if (event->type() == QEvent::KeyPress && closing_key(static_cast<QKeyEvent&>(*event))) {
        reject();
        return true;
    }
    // Typing replaces the placeholder: the whole text is selected when the box takes the
    // focus, after the click that gave it has placed the cursor.
    if (watched == notes_box_ && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, notes_box_, [box = notes_box_] { box->selectAll(); });
    return QDialog::eventFilter(watched, event);
}

void _ferror::doorgaan()
{
    // The same value that handle_steps sets, written again for the case that another button
    // changed it. The error flag was raised just before the window opened.
    handler_.licontinue = 0;
    if (env_.clear_error_flag) env_.clear_error_flag();
    accept();
}

void _ferror::afsluiten()
{
    // Nothing ends here: userhandleserror sees the 2 after the window has closed, then cleans up
    // and ends the program.
    handler_.licontinue = 2;
    accept();
}

std::string _ferror::notes() const
{
    return notes_box_->toPlainText().toStdString();
}

std::string _ferror::print_text() const
{
    // Masked as a whole, so that a password typed into the notes is hidden as well.
    return masked("Systeemmeldingen\r\n\r\n" + crlf(details_) + "\r\n\r\n" + separator +
                  "\r\n\r\nOpmerking\r\n\r\n" + crlf(notes()));
}

void _ferror::afdrukken()
{
    // Declared before the painter, so that it is destroyed after it; a QPainter must not outlive
    // its device.
    std::unique_ptr<QPrinter> printer =
        env_.printer ? env_.printer() : std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPainter painter;
    if (!printer || !painter.begin(printer.get()))
        throw runtime_error(1958, "Printer is niet beschikbaar.", "_ferror.afdrukken");
    const int line = painter.fontMetrics().lineSpacing();
    const QRect page = painter.viewport();
    // y is the baseline of the text, so the first line starts one line down. With a spacing of 100
    // and a height of 1000, lines land on 100 to 900, and the tenth, at 1000, opens a new page.
    int y = line;
    const std::string all = print_text();
    std::size_t start = 0;
    // start may equal the size when the text ends in CR LF: that draws one last empty line, and
    // the missing line end then leaves the loop.
    while (start <= all.size()) {
        const std::size_t end = all.find("\r\n", start);
        const std::string one = all.substr(start, end == std::string::npos ? end : end - start);
        if (y > page.height() - line) {
            printer->newPage();
            y = line;
        }
        painter.drawText(0, y, QString::fromStdString(one));
        y += line;
        if (end == std::string::npos) break;
        start = end + 2;
    }
    painter.end();
}

void _ferror::mailen()
{
    // Placeholder, line ends and tabs are removed from a copy just for this test; the mail itself
    // takes the notes as they stand.
    std::string own = text::strtran(notes(), placeholder, "");
    own = text::chrtran(own, "\r\n\t", "");
    if (text::alltrim(own).empty()) {
        const ui::button answer = ui::current().ask(
            "U heeft nog geen aantekeningen ingevoerd.\nWilt u dat eerst nog doen?",
            "Systeemmelding mailen", 4 + 32);
        if (answer == ui::button::yes) {
            pages_->setCurrentIndex(1);
            notes_box_->setFocus();
            return;
        }
    }
    mapisession session;
    session.username.clear();
    session.password.clear();
    session.signon();
    // No session means no mail and no message. sign_off is declared below this test, so it ends
    // only a session that was opened, and does so even when send_one throws.
    if (session.sessionid <= 0) return;
    struct sign_off
    {
        mapisession& s;
        ~sign_off() { s.signoff(); }
    } off{session};
    mapimessages messages;
    messages.sessionid = session.sessionid;
    messages.smtp = env_.smtp;
    // Left alone when the environment names no folder, so that the value mapimessages starts with
    // stays; the launcher is treated likewise.
    if (!env_.save_folder.empty()) messages.save_folder = env_.save_folder;
    if (env_.launcher) messages.launcher = env_.launcher;

    send_one(messages, env_.support_address);
    // The second address gets a mail of its own, after the first. If the first one fails, send_one
    // throws and this one is not tried.
    const std::string second = env_.ini ? text::alltrim(env_.ini("meldingen", "email")) : "";
    if (second.empty()) return;
    send_one(messages, second);
}

void _ferror::send_one(mapimessages& m, const std::string& address)
{
    m.compose();
    m.recipdisplayname = address;
    m.reciptype = 1;
    m.resolvename();
    m.msgindex = -1;
    m.msgsubject = "Systeemmelding " + handler_.cprogramname;
    std::string body = details_ + "\r";
    for (const std::string& entry : handler_.call_chain)
        body += "\r" + entry;
    body += std::string("\r") + separator + "\r\rOpmerking:\r" + notes();
    m.msgnotetext = masked(std::move(body));
    const mail::result r = m.send();
    // Refused by the mail system or cancelled: an outside component's exception.
    if (r.how == mail::outcome::failed)
        throw runtime_error(1429, r.error.empty() ? "Mail niet verzonden" : r.error,
                            "_ferror.mailen");
    // Reached when the outcome is not a failure. From then on handle_steps holds dtimelasterror
    // for up to 120 seconds, which keeps the mail button off for errors in that time.
    handler_.lmailsend = true;
}

void _ferror::window_error(const runtime_error& error)
{
    // 1429 is what send_one throws for a mail that failed. handling_of ignores that number, so
    // this message is what tells the user.
    if (error.number() != 1429) return;
    ui::current().ask("Actie \"mailen\" geannuleerd", "systeem melding mailen", 64);
}

std::string _ferror::error_entry() const
{
    // Without a facts callback the fields are default values, and their labels still appear in the
    // entry.
    const error_entry_facts f = env_.facts ? env_.facts() : error_entry_facts{};
    std::string block;
    for (const std::string& entry : handler_.call_chain)
        block += entry + "\r";
    block += "\r";
    block += "\rNetwork machine info: " + f.machine + " " + f.user;
    block += "\rAvailable memory: " + free_memory();
    block += "\rProgram memory: " + program_memory();
    block += "\rDbf: " + f.dbf;
    block += "\rAlias: " + f.alias;
    std::error_code ec;
    block += "\rCurrent directory: " + std::filesystem::current_path(ec).string();
    block += "\rTemp path: " + files::temp_folder().string();
    block += "\rData map: " + f.data_folder;
    block += "\rBestek map: " + f.bestek_folder;
    block += "\rDefault disk size: " + disk_size();
    // Masked before the lowering, which would hide a password from the mask.
    return details_ + "\r" + text::lower(masked(block));
}

std::string _ferror::masked(std::string text) const
{
    constexpr const char* hidden = "********";
    // The known secrets go first, as whole strings wherever they occur; the patterns below then
    // catch passwords that can be told by their surroundings.
    if (env_.secrets)
        for (const std::string& secret : env_.secrets())
            if (!secret.empty()) text = text::strtran(text, secret, hidden);
    // Passwords that no setting names: an address's user part and a connection string's.
    static const std::regex userinfo(R"(([A-Za-z][A-Za-z0-9+.-]*://[^/\s:@]*):[^/\s@]*@)");
    static const std::regex keyword(R"(\b(pwd|password|wachtwoord)=[^;\s]*)", std::regex::icase);
    // The part before the colon is kept: after a scheme, "user:abc@" becomes "user:********@".
    text = std::regex_replace(text, userinfo, std::string("$1:") + hidden + "@");
    // The value runs to the next semicolon or white space, and the keyword keeps its own case:
    // "PWD=abc;UID=x" becomes "PWD=********;UID=x".
    return std::regex_replace(text, keyword, std::string("$1=") + hidden);
}

} // namespace tarnok
