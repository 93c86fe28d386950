// The program as a new user drives it, with a script linked in that plays the user: it
// picks the sample bestek through "Bestand" > "Openen..." and the file dialog, edits it
// through the window (the test hook), saves with "Opslaan", closes with "Sluiten", opens
// it again, and ends with "Afsluiten". Each step it saw goes to road.log in the home
// folder; the test reads it and the exit status. With "--unanswered" the user leaves the
// file dialog of "Openen..." open, which the road's watch must end.

#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "content/bestek_content.h"
#include "menus/kelm.h"
#include "platform/files/lookup.h"
#include "platform/xbase/session.h"
#include "window/frmbestek.h"

#include "road_main.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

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

// The file the next file dialog is answered with, as a user who types the name into the
// dialog's name field and presses Open; none while no dialog is expected. `selectFile`
// would not do: it leaves the name field alone once that has the focus, which it takes
// when the dialog shows, and the dialog then stays open with an empty name.
std::optional<fs::path> next_file;

bool answer(QWidget& modal)
{
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    if (!dialog || !next_file) return false;
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    if (!name) return false;
    name->setText(QString::fromStdString(next_file->string()));
    static_cast<QDialog*>(dialog)->accept();
    return true;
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

// The edit a user makes: item 100030 added from the catalogue's free main code with its
// own text, as the window's content object adds it.
void edit(tarnok::frmbestek& w)
{
    auto* content = dynamic_cast<tarnok::bestek_content*>(w.content());
    if (!content ||
        !content->insertbestekspost("100030", "711099", "Regel van de nieuwe gebruiker"))
        note("not edited");
}

void open_sample(const fs::path& document)
{
    next_file = document;
    if (!click("mnuOpenen")) note("no open item");
    next_file.reset();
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
    // "--unanswered": the user clicks "Openen..." and never answers its file dialog.
    const bool unanswered = argc > 1 && std::strcmp(argv[1], "--unanswered") == 0;
    auto start = unanswered ? std::function<void()>([] { click("mnuOpenen"); }) : play;
    return road_main(argc, argv, {note, answer}, start, [] { note("ended"); });
}
