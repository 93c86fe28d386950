// The program as a new user drives it, with a script linked in that plays the user: it
// picks the sample bestek through "Bestand" > "Openen..." and the file dialog, edits it
// through the window (the test hook), saves with "Opslaan", closes with "Sluiten", opens
// it again, and ends with "Afsluiten". Each step it saw goes to road.log in the home
// folder; the test reads it and the exit status.

#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "menus/kelm.h"
#include "platform/files/lookup.h"
#include "platform/xbase/session.h"
#include "window/frmbestek.h"

#include "road_main.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

std::ofstream road_log;

void note(const std::string& line)
{
    road_log << line << std::endl;
}

commandbar::item* file_item(const char* name)
{
    commandbar::pad* pad = tarnok::goKelm ? tarnok::goKelm->omenupad(1) : nullptr;
    return pad ? pad->find(name) : nullptr;
}

// Clicks a File-menu item as the menu shows it: only when visible and enabled there.
bool click(const char* name)
{
    commandbar::item* item = file_item(name);
    if (!item || !item->action() || !item->action()->isVisible() || !item->action()->isEnabled())
        return false;
    item->action()->trigger();
    return true;
}

// Answers the next file dialog with `file`, as a user who types the name and presses Open.
// The dialog reads its folder in the background; until it has, Open may not close it, so
// the name is given again on every tick until the dialog is gone.
void answer_file_dialog(const fs::path& file)
{
    auto* poll = new QTimer;
    auto seen = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, file, seen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (*seen) poll->deleteLater();
            return;
        }
        *seen = true;
        dialog->selectFile(QString::fromStdString(file.string()));
        static_cast<QDialog*>(dialog)->accept();
    });
    poll->start(50);
}

// A question nobody expects would wait for an answer until the test gives up; it goes to
// the log and is closed instead, so that the log says what stopped the road.
void watch_for_questions()
{
    auto* watch = new QTimer;
    QObject::connect(watch, &QTimer::timeout, watch, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        note("unexpected question: " + box->text().toStdString());
        box->reject();
    });
    watch->start(200);
}

tarnok::frmbestek* active_window()
{
    return tarnok::oapp ? qobject_cast<tarnok::frmbestek*>(tarnok::oapp->getactivebestek())
                        : nullptr;
}

bool holds_marker(tarnok::frmbestek& w)
{
    xbase::table& t = tarnok::oapp->session().select(w.name());
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (!t.deleted() && t.get("tekstrtf").as_string() == "Regel van de nieuwe gebruiker")
            return true;
    }
    return false;
}

// The edit a user types, done on the window's table directly: a post in part 23.
void edit(tarnok::frmbestek& w)
{
    xbase::table& t = tarnok::oapp->session().select(w.name());
    for (double line : {0.0, 1.0}) {
        t.append_blank();
        t.set("bestekdeel", xbase::value(std::string("23")));
        t.set("indicatief", xbase::value(std::string("10003000")));
        t.set("regelnr", xbase::value(line));
        if (line == 1) {
            t.set("eenheid", xbase::value(std::string("st")));
            t.set("tekstrtf", xbase::value(std::string("Regel van de nieuwe gebruiker")));
        }
    }
    w.set_ischanged(true);
}

void open_sample(const fs::path& document)
{
    answer_file_dialog(document);
    if (!click("mnuOpenen")) note("no open item");
}

void play()
{
    // The sample is a plain table with its memo and index files, copied to the home folder
    // as a user would before working on it.
    const fs::path data = tarnok::oapp->global->datadirectory;
    const fs::path home = getenv("HOME");
    for (const char* ext : {".bst", ".fpt", ".cdx"})
        fs::copy_file(files::resolve_nocase(data / (std::string("Voorbeeldbestek") + ext)),
                      home / (std::string("Voorbeeldbestek") + ext),
                      fs::copy_options::overwrite_existing);
    const fs::path document = home / "Voorbeeldbestek.bst";

    open_sample(document);
    tarnok::frmbestek* w = active_window();
    if (!w) return note("not opened");
    note("opened " + w->windowTitle().toStdString());
    if (w->grid_sheet()) note("grid");
    edit(*w);
    if (!click("mnuOpslaan")) note("no save item");
    if (!w->ischanged()) note("saved");
    if (!click("mnuSluiten")) note("no close item");
    if (!active_window()) note("closed");

    open_sample(document);
    w = active_window();
    if (!w) return note("not opened again");
    if (holds_marker(*w)) note("kept");
    // The recent files and the Window list show it, first.
    auto shows = [](commandbar::item* item) {
        return item && item->visible() &&
               QString::fromStdString(item->caption())
                   .contains("voorbeeldbestek.bst", Qt::CaseInsensitive);
    };
    if (shows(file_item("mnuRecent1"))) note("recent");
    if (shows(tarnok::goKelm->omenupad(6)->find("mnuVensterLijst1"))) note("window");
    if (!click("mnuAfsluiten")) note("no end item");
}

} // namespace

int main(int argc, char* argv[])
{
    road_log.open(fs::path(getenv("HOME")) / "road.log");
    return road_main(
        argc, argv,
        [] {
            watch_for_questions();
            play();
        },
        [] { note("ended"); });
}
