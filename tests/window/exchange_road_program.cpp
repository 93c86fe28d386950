// The program as a new user drives it with exchange files, with a script linked in that
// plays the user through "Bestand" > "Openen..." and "Opslaan als..." and the real file
// dialogs: an RSU file opened into a window, written back as a ZSU and opened again, a
// bestek of catalogue 2015 saved as an RSX and that opened, and a hostile RSX refused. Started with an RSU on its
// command line it plays the other roads in: that file opened at the start, and a second
// start handing its own RSU over. Each step it saw goes to road.log in the home folder;
// the test reads it and the exit status. "--rsu <data folder> <file>" only writes the RSU
// such a start is given.

#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "calc/calc.h"
#include "content/bestek_content.h"
#include "content/header_lines.h"
#include "document/calc_interface.h"
#include "document/document_table.h"
#include "masterdata/data.h"
#include "menus/kelm.h"
#include "platform/files/lookup.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "rawexchange/writer.h"
#include "window/frmbestek.h"

#include "../app/program/catalogue_items.h"
#include "../content/received_bestek.h"
#include "../rawexchange/xml_window.h"
#include "road_main.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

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

// The answer to the file dialogs of the menu item being clicked: the name typed into the
// name field, in a save dialog after choosing the entry starting with `entry`, as a user
// does. `selectFile` would not do for an open dialog: it leaves the name field alone once
// that has the focus, which it takes when the dialog shows.
struct file_answer
{
    fs::path file;
    std::string entry;
    bool seen = false;
};
std::optional<file_answer> next_answer;

// False when the dialog has no name field to type into. The name is typed once the field
// has the focus, as a user's keys reach it: typing there unselects the file the dialog
// proposed, which the answer would otherwise be.
bool answer(QFileDialog& dialog)
{
    file_answer& a = *next_answer;
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    if (!name) return false;
    if (!name->hasFocus()) return true;
    const bool save = dialog.acceptMode() == QFileDialog::AcceptSave;
    if (!a.seen && save) {
        bool rsu = false;
        for (const QString& f : dialog.nameFilters())
            rsu = rsu || f.startsWith("RSU");
        note(rsu ? "save offers RSU" : "save offers no RSU");
    }
    a.seen = true;
    if (save)
        for (const QString& f : dialog.nameFilters())
            if (f.startsWith(QString::fromStdString(a.entry))) dialog.selectNameFilter(f);
    name->setText(QString::fromStdString(a.file.string()));
    static_cast<QDialog&>(dialog).accept();
    return true;
}

// Clicks `item` with `file` as the answer of its file dialog.
void click_with_file(const char* item, const fs::path& file, const std::string& entry = {})
{
    next_answer = file_answer{file, entry};
    if (!click(item)) note(std::string("no item ") + item);
    next_answer.reset();
}

// The windows the road expects: the refusal of the hostile RSX, noted by its first line;
// the ZSU question, confirmed; the file dialog of the item being clicked.
bool answer_expected(QWidget& modal)
{
    if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
        const std::string text = box->text().toStdString();
        if (text.rfind("Dit RSX-bestand is niet correct", 0) != 0) return false;
        note("said: " + text.substr(0, text.find('\n')));
        if (text.find("GEHEIM") != std::string::npos) note("said the secret");
        box->accept();
        return true;
    }
    if (modal.windowTitle() == "Aanmaken ZSU-bestand") {
        for (auto* b : modal.findChildren<QPushButton*>())
            if (b->text() == "OK") {
                note("zsu with amounts");
                b->click();
                return true;
            }
        return false;
    }
    auto* files = qobject_cast<QFileDialog*>(&modal);
    return files && next_answer && answer(*files);
}

tarnok::frmbestek* active_window()
{
    return tarnok::oapp ? qobject_cast<tarnok::frmbestek*>(tarnok::oapp->getactivebestek())
                        : nullptr;
}

// A row of part 23 under `key` whose text holds `title`.
bool holds_item(tarnok::frmbestek& w, const std::string& key = "22001000",
                const std::string& title = item_title)
{
    xbase::table& t = tarnok::oapp->session().select(w.name());
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (t.deleted() || t.get("bestekdeel").as_string().rfind("23", 0) != 0 ||
            t.get("indicatief").as_string().rfind(key, 0) != 0)
            continue;
        for (const char* field : {"tekst", "tekstrtf"})
            if (t.field_index(field) >= 0 &&
                t.get(field).as_string().find(title) != std::string::npos)
                return true;
    }
    return false;
}

// The amount of the head row of part and key `key`, to the cent; "none" without one.
std::string amount_of(tarnok::frmbestek& w, const std::string& key)
{
    xbase::table& t = tarnok::oapp->session().select(w.name());
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (!t.deleted() && t.get("regelnr").as_number() == 0 &&
            text::rtrim(t.get("bestekdeel").as_string() + t.get("indicatief").as_string()) == key)
            return text::alltrim(text::str(t.get("calcbedrag").as_number(), 10, 2));
    }
    return "none";
}

// The RSU a user was sent, written by the RAW text writer from a bestek of catalogue 2005 as
// the program has one: a client's older RAW text file read in and started (no template of
// that year is shipped), with item 220010 (its first row the main code's title `item_title`)
// inserted from the catalogue.
void write_rsu(const fs::path& data, const fs::path& home, const fs::path& target)
{
    const fs::path source = home / "bron.bst";
    received_2005_bestek(source);
    // Item 220010 as the catalogue insertion of the window's content object makes it.
    write_through_content(source, data, [](tarnok::bestek_content& c, xbase::table&) {
        if (!c.insertbestekspost("220010", "711010", {})) note("no item written");
    });
    xbase::session s;
    xbase::table& t = s.open(source, "bron", {.mode = xbase::open_mode::exclusive});
    t.set_order("zp1");
    tarnok::raw::exchange_context c{s};
    c.data_folder = data;
    c.crowlicentienr = "77";
    if (!tarnok::raw::exp_rsu(c, {.path = target, .pcextensie = "rsu"},
                              {.tnversie = 2005, .reg = {"7", "AB", "sleutel"}}))
        note("no rsu written");
    s.close_all();
}

// A bestek of catalogue 2015 with the parts the RAW XML writer asks for, made by the
// program's writers on a copy of the shipped standard template, its provisional sum priced
// by the engine; the user saves it as the RSX another user is sent.
class rsx_source
{
public:
    rsx_source(const fs::path& data, const fs::path& home) : document_(home / "bron2015.bst")
    {
        // The standard template of catalogue 2015 that a new bestek starts from, with the
        // declaration's paragraph the maker's templates bring.
        for (const char* ext : {".zps", ".fpt", ".cdx"})
            fs::copy_file(files::resolve_nocase(data / (std::string("2015 bestek") + ext)),
                          home / (std::string("bron2015") + (ext[1] == 'z' ? ".bst" : ext)),
                          fs::copy_options::overwrite_existing);
        write_rows(data);
        xbase::table& t = s_.open(document_, "bron2015", {.mode = xbase::open_mode::exclusive});
        t.set_order("zp1");
        window_ = std::make_unique<rawexchange_test::xml_window>(s_, "bron2015", data);
        price_provisional_sum(t, data);
        s_.close_all();
    }

    const fs::path& document() const { return document_; }

    static constexpr double provisional_sum = 1000;

private:
    // The header line as the header-lines dialog stores it, a paragraph in each paragraph
    // part and the provisions down to a clause by their commands, the provisional sums'
    // heading typed into the item-number column, and item 010010 and the provisional sum
    // 950010 as the catalogue insertion makes them.
    void write_rows(const fs::path& data)
    {
        write_through_content(document_, data, [](tarnok::bestek_content& c, xbase::table& t) {
            tarnok::write_header(t, "0020010000", "Kop van het werk");
            for (const char* part : {"05", "11", "21", "32", "38"})
                c.insertparagraaf(part);
            if (!c.insertbepaling("01", "ALGEMEEN")) note("no chapter written");
            for (const auto& [key, level] : std::vector<std::pair<const char*, int>>{
                     {"01000000", 2}, {"01010000", 3}, {"01010100", 4}}) {
                if (!provision_title(t, key)) return note(std::string("no provision ") + key);
                if (!c.insertbepaling(level)) note(std::string("no provision under ") + key);
            }
        });
        if (typed_item_numbers(document_, data, {"95"}) != std::vector<std::string>(1))
            note("a heading was refused");
        if (!insert_from_catalogue(document_, data, {{"010010", "711010"}, {"950010", "711010"}}))
            note("an item was not inserted");
    }

    // The title row of a provision, where the user stands for the next level's command.
    static bool provision_title(xbase::table& t, const std::string& key)
    {
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == "30" &&
                text::rtrim(t.get("indicatief").as_string()) == key &&
                text::rtrim(t.get("opmaakcode").as_string()) != "L")
                return true;
        return false;
    }

    // The provisional sum's amount typed in the calculation, stored by the engine a window
    // on this bestek makes over the data folder's master tables.
    void price_provisional_sum(xbase::table& t, const fs::path& data)
    {
        tarnok::data master(s_, data);
        tarnok::calc engine(s_, "bron2015", window_->locals(), master, tarnok::calc_settings{});
        t.set_order("zp1");
        if (!tarnok::document::seek_row(t, "2395001000")) return note("no provisional sum");
        engine.storepercentage(t, 0.0);
        const tarnok::typed_entry entered(engine);
        engine.setinschrijfbedrag(t, provisional_sum);
    }

    fs::path document_;
    xbase::session s_;
    std::unique_ptr<rawexchange_test::xml_window> window_;
};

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

    // An RSX of catalogue 2015 as another user sends it: the bestek opened and saved
    // through "Opslaan als..." with the RSX entry. The sample data folder holds no general
    // bestek file, so its type record, and with it the year, is not made here.
    open_file(rsx_source(data, home).document());
    w = active_window();
    if (!w) return note("rsx source not opened");
    click_with_file("mnuOpslaanAls", home / "werk.rsx", "RSX-bestand");
    close_window();
    if (!fs::exists(home / "werk.rsx")) {
        for (const auto& e : fs::directory_iterator(home))
            note("file " + e.path().filename().string());
        return note("no rsx written");
    }
    open_file(home / "werk.rsx");
    w = active_window();
    if (!w) return note("rsx not opened");
    note("opened rsx " + w->originalfilename());
    if (w->grid_sheet() && holds_item(*w, "01001000")) note("grid shows the rsx item");
    note("rsx provisional sum " + amount_of(*w, "2395001000"));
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
}

void end_program()
{
    if (!click("mnuAfsluiten")) note("no end item");
}

// Calls `done` once `ready` holds, checking every 100 ms for up to a minute; `late` when
// it never does.
void when(std::function<bool()> ready, std::function<void()> done, std::function<void()> late,
          int tries = 600)
{
    if (ready()) return done();
    if (tries == 0) return late();
    QTimer::singleShot(100, [=] { when(ready, done, late, tries - 1); });
}

// The RSU of the command line opened at the start; a second start hands its own over.
void play_handed_over(const fs::path& second_rsu)
{
    when([] { return active_window() != nullptr; },
         [second_rsu] {
             tarnok::frmbestek* first = active_window();
             note("command line rsu opened as " + first->originalfilename());
             if (first->grid_sheet() && holds_item(*first)) note("grid shows the item");
             auto* second = new QProcess(QCoreApplication::instance());
             QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
             env.insert("TARNOK_ROAD_SECOND", "1");
             second->setProcessEnvironment(env);
             second->setProcessChannelMode(QProcess::ForwardedErrorChannel);
             second->start(QCoreApplication::applicationFilePath(),
                           {QString::fromStdString(second_rsu.string())});
             when(
                 [first, second] {
                     tarnok::frmbestek* w = active_window();
                     return w && w != first && second->state() == QProcess::NotRunning;
                 },
                 [second] {
                     tarnok::frmbestek* w = active_window();
                     note("handed over rsu opened as " + w->originalfilename());
                     if (w->grid_sheet() && holds_item(*w)) note("grid shows its item");
                     note("second start ended with " + std::to_string(second->exitCode()));
                     end_program();
                 },
                 [] {
                     note("nothing handed over");
                     end_program();
                 });
         },
         [] {
             note("command line rsu not opened");
             end_program();
         });
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 4 && std::strcmp(argv[1], "--rsu") == 0) {
        road_log.open(fs::path(argv[3]).parent_path() / "write.log");
        write_rsu(argv[2], fs::path(argv[3]).parent_path(), argv[3]);
        return 0;
    }
    // A second start only hands over; the first one keeps the log.
    if (!getenv("TARNOK_ROAD_SECOND")) road_log.open(fs::path(getenv("HOME")) / "road.log");
    std::vector<std::string> args;
    if (argc > 1) args.emplace_back(argv[1]);
    const fs::path second_rsu = fs::path(getenv("HOME")) / "tweede.rsu";
    return road_main(
        argc, argv, {note, answer_expected},
        [args, second_rsu] {
            if (args.empty()) {
                // A step that fails ends the road there, and the program with it.
                play();
                end_program();
            } else
                play_handed_over(second_rsu);
        },
        [] { note("ended"); }, args);
}
