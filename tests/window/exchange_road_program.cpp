// The program as a new user drives it with exchange files, with a script linked in that
// plays the user through "Bestand" > "Openen..." and "Opslaan als..." and the real file
// dialogs: an RSU file opened into a window, written back as a ZSU and opened again, and
// a hostile RSX refused. Each step it saw goes to road.log in the home folder; the test
// reads it and the exit status.

#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "menus/kelm.h"
#include "platform/files/lookup.h"
#include "platform/xbase/session.h"
#include "rawexchange/writer.h"
#include "window/frmbestek.h"

#include "road_main.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

namespace {

namespace fs = std::filesystem;

std::ofstream road_log;

void note(const std::string& line)
{
    road_log << line << std::endl;
}

const char* const item_title = "Ontgraven van proefgrond";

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

// The answer to the file dialogs of the menu item being clicked: in an open dialog the
// name is given as picked; in a save dialog the entry starting with `entry` is chosen
// first and the name typed into the name field after it, as a user does. The dialog reads
// its folder in the background, so the answer is given again on every tick until the
// click has returned.
struct file_answer
{
    fs::path file;
    std::string entry;
    bool seen = false;
};
std::optional<file_answer> next_answer;

void answer(QFileDialog& dialog)
{
    file_answer& a = *next_answer;
    const bool save = dialog.acceptMode() == QFileDialog::AcceptSave;
    if (!a.seen && save) {
        bool rsu = false;
        for (const QString& f : dialog.nameFilters())
            rsu = rsu || f.startsWith("RSU");
        note(rsu ? "save offers RSU" : "save offers no RSU");
    }
    a.seen = true;
    if (save) {
        for (const QString& f : dialog.nameFilters())
            if (f.startsWith(QString::fromStdString(a.entry))) dialog.selectNameFilter(f);
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        if (!name) return note("no name field");
        name->setText(QString::fromStdString(a.file.string()));
    } else {
        dialog.selectFile(QString::fromStdString(a.file.string()));
    }
    static_cast<QDialog&>(dialog).accept();
}

// Clicks `item` with `file` as the answer of its file dialog.
void click_with_file(const char* item, const fs::path& file, const std::string& entry = {})
{
    next_answer = file_answer{file, entry};
    if (!click(item)) note(std::string("no item ") + item);
    next_answer.reset();
}

// The questions the road expects are answered and noted by their first line; any other
// goes to the log and is closed, so that the log says what stopped the road.
void watch_for_questions()
{
    auto* watch = new QTimer(QCoreApplication::instance());
    QObject::connect(watch, &QTimer::timeout, watch, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            const std::string text = box->text().toStdString();
            if (text.rfind("Dit RSX-bestand is niet correct", 0) == 0) {
                note("said: " + text.substr(0, text.find('\n')));
                if (text.find("GEHEIM") != std::string::npos) note("said the secret");
                box->accept();
                return;
            }
            note("unexpected question: " + text);
            box->reject();
            return;
        }
        if (modal && modal->windowTitle() == "Aanmaken ZSU-bestand") {
            for (auto* b : modal->findChildren<QPushButton*>())
                if (b->text() == "OK") {
                    note("zsu with amounts");
                    b->click();
                    return;
                }
        }
        if (auto* files = qobject_cast<QFileDialog*>(modal); files && next_answer)
            return answer(*files);
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            note("unexpected dialog: " + dialog->windowTitle().toStdString());
            dialog->reject();
        }
    });
    watch->start(50);
}

tarnok::frmbestek* active_window()
{
    return tarnok::oapp ? qobject_cast<tarnok::frmbestek*>(tarnok::oapp->getactivebestek())
                        : nullptr;
}

bool holds_item(tarnok::frmbestek& w)
{
    xbase::table& t = tarnok::oapp->session().select(w.name());
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (t.deleted() || t.get("indicatief").as_string().rfind("22001000", 0) != 0) continue;
        for (const char* field : {"tekst", "tekstrtf"})
            if (t.field_index(field) >= 0 &&
                t.get(field).as_string().find(item_title) != std::string::npos)
                return true;
    }
    return false;
}

// The RSU a user was sent: one item of catalogue 2005, written by the RAW text writer
// from a copy of the program's template.
void write_rsu(const fs::path& data, const fs::path& home, const fs::path& target)
{
    xbase::session s;
    for (const char* ext : {".dbf", ".fpt", ".cdx"})
        fs::copy_file(files::resolve_nocase(data / (std::string("dbstk") + ext)),
                      home / (std::string("bron") + ext), fs::copy_options::overwrite_existing);
    xbase::table& t = s.open(home / "bron.dbf", "bron", {.mode = xbase::open_mode::exclusive});
    for (double line : {0.0, 1.0}) {
        t.append_blank();
        t.set("bestekdeel", xbase::value(std::string("23")));
        t.set("indicatief", xbase::value(std::string("22001000")));
        t.set("regelnr", xbase::value(line));
        t.set("tekst", xbase::value(std::string(item_title) + (line == 1 ? "\r" : "")));
        t.set("hoofdcode", xbase::value(std::string("711010")));
        t.set("eenheid", xbase::value(std::string("m3")));
        t.set("hoeveelhd", xbase::value(125.5));
        t.set("code_hvh", xbase::value(std::string("V")));
        t.set("aard_regel", xbase::value(std::string("0")));
        t.set("defi_inh", xbase::value(std::string("00")));
    }
    t.set_order("zp1");
    tarnok::raw::exchange_context c{s};
    c.data_folder = data;
    c.crowlicentienr = "77";
    if (!tarnok::raw::exp_rsu(c, {.path = target, .pcextensie = "rsu"},
                              {.tnversie = 2005, .reg = {"7", "AB", "sleutel"}}))
        note("no rsu written");
    s.close_all();
}

void open_file(const fs::path& file)
{
    click_with_file("mnuOpenen", file);
}

void close_window()
{
    if (!click("mnuSluiten")) note("no close item");
    if (active_window()) note("not closed");
}

void play()
{
    const fs::path data = tarnok::oapp->global->datadirectory;
    const fs::path home = getenv("HOME");
    write_rsu(data, home, home / "werk.rsu");

    open_file(home / "werk.rsu");
    tarnok::frmbestek* w = active_window();
    if (!w) return note("rsu not opened");
    note("opened rsu of " + std::to_string(w->window_locals().s_versie));
    if (w->grid_sheet() && holds_item(*w)) note("grid shows the item");

    // A name typed with an extension the list has not: the chosen entry's replaces it.
    click_with_file("mnuOpslaanAls", home / "terug.rsu", "ZSU-bestand");
    std::vector<std::string> written;
    for (const auto& e : fs::directory_iterator(home))
        if (e.path().extension() == ".zsu" || e.path().extension() == ".rsu")
            written.push_back(e.path().filename().string());
    std::sort(written.begin(), written.end());
    for (const auto& name : written)
        note("file " + name);
    close_window();

    fs::path zsu;
    for (const auto& e : fs::directory_iterator(home))
        if (e.path().extension() == ".zsu") zsu = e.path();
    if (zsu.empty()) return note("no zsu written");
    open_file(zsu);
    w = active_window();
    if (!w) return note("zsu not opened");
    if (holds_item(*w)) note("zsu reads back");
    close_window();

    // A file that asks the reader for a file of this machine.
    std::ofstream(home / "geheim.txt") << "GEHEIM";
    std::ofstream(home / "vijand.rsx", std::ios::binary)
        << "<?xml version=\"1.0\"?><!DOCTYPE raw.bestek [<!ENTITY x SYSTEM \"file://"
        << (home / "geheim.txt").string() << "\">]><raw.bestek>&x;</raw.bestek>";
    open_file(home / "vijand.rsx");
    if (active_window())
        note("hostile rsx opened a window");
    else
        note("hostile rsx opened nothing");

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
