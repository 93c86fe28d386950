// KPD bestek files opened through "Bestand" › "Openen..." in the shipped program and
// judged from the X server: a Jet 4 file (read through libmdb, the user having no data
// source with a writing driver) as a new document with its items; and one that is no
// database: the message, no document window, and no working or scratch copy left in the
// temp folder. Saved as a KPD bestek through "Bestand" › "Opslaan als..." in a program
// folder without the common-dialog control, whose plain save box offers ".gbb": written by
// the program itself from the shipped template with no ODBC source set up, read back by
// libmdb and MDB Tools and by the program, the sample data folder's 2010 and 2015 bestekken
// too; with a driver of another database in "oaccess" the message and no file. An estimate,
// and the sample priced in the calculation module, saved as ".gcb" through the central save
// dialog and opened again.

#include "day_report_road.h"
#include "menu_open.h"
#include "print_road.h"
#include "refused_open.h"
#include "saved_document.h"

#include "exchange/gbb_jet_fixture.h"
#include "platform/access/database.h"
#include "platform/registry/registry.h"
#include "window/outside_jet_readers.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The rows of a table of `file` as MDB Tools' export gives them, the named columns of each
// joined by "|" (a null empty); nothing when the export fails.
std::vector<std::string> exported(const fs::path& file, const std::string& table,
                                  const std::vector<std::string>& columns)
{
    const auto records = outside_readers::csv_records(
        outside_readers::output_of("mdb-export " + file.string() + " " + table).value_or(""));
    std::vector<std::string> out;
    if (records.empty()) return out;
    std::vector<std::size_t> at;
    for (const std::string& c : columns)
        for (std::size_t i = 0; i < records[0].size(); ++i)
            if (records[0][i].value_or("") == c) at.push_back(i);
    if (at.size() != columns.size()) return out;
    for (std::size_t r = 1; r < records.size(); ++r) {
        std::string line;
        for (std::size_t i = 0; i < at.size(); ++i)
            line +=
                (i ? "|" : "") + (at[i] < records[r].size() ? records[r][at[i]].value_or("") : "");
        out.push_back(line);
    }
    return out;
}

// Whether a table of `file` lists rows in MDB Tools' export within 60 s: a file just come
// may not be written to its end yet.
bool rows_written(const fs::path& file, const std::string& table)
{
    return eventually(
        [&] {
            return outside_readers::csv_records(
                       outside_readers::output_of("mdb-export " + file.string() + " " + table)
                           .value_or(""))
                       .size() > 1;
        },
        60000);
}

// Whether `file` came within a moment: what must not be written is given that long.
bool came(const fs::path& file)
{
    return eventually([&] { return fs::exists(file); }, 2000);
}

// Whether the program's window titled `title` went within 60 s.
bool gone(real_program& p, const QString& title)
{
    return eventually([&] { return x_screen::window_of(p.pid(), title, 0) == 0; }, 60000);
}

// Whether the main window's title comes to hold `title` within 60 s after "Openen...", a
// question or memo that takes the keyboard before it answered with `key`.
bool opened_as(real_program& p, const QString& title, const char* key,
               Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    return eventually(
        [&] {
            if (p.dialog_keyboard(0)) x_screen::press({key});
            return p.main_title().contains(title, cs);
        },
        60000);
}

// The items of a bestek module's text column, which an empty part draws as well; the
// screen once three show, the last shot when they did not within 60 s.
QImage items_shown()
{
    return x_screen::settled_when(
        [](const QImage& now) {
            return screen_judge::text_bands(now, QRect(200, 110, 24, 490)).size() >= 3;
        },
        60000);
}

class kpd_road : public road_folders
{
};

TEST_F(kpd_road, a_text_file_named_gbb_gets_the_message_and_opens_nothing)
{
    const fs::path gbb = work_ / "tekst.gbb";
    std::ofstream(gbb, std::ios::binary) << "Dit is een tekstbestand, geen database.\r\n";
    expect_open_refused(gbb, root_, work_, "kpd-message.png");
}

// A Jet bestek one of whose data pages counts a row less than its table holds: libmdb read
// the table short without a word, and the bestek opened with an item missing.
TEST_F(kpd_road, a_damaged_jet_bestek_gets_the_message_and_opens_nothing)
{
    const fs::path gbb = work_ / "beschadigd.gbb";
    gbb_jet_fixture::write_gbb(gbb, gbb_fixture::bestek_2005());
    std::string bytes;
    {
        std::ifstream in(gbb, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The last data page of a user table (not the catalogue's, whose definition is page 2)
    // with more than one row: its row count in the page header one less.
    constexpr std::size_t page = 4096;
    std::size_t damaged = 0;
    for (std::size_t at = 3 * page; at + page <= bytes.size(); at += page) {
        const auto u8 = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
        const unsigned owner = u8(4) | u8(5) << 8 | u8(6) << 16;
        if (u8(0) == 1 && owner > 2 && (u8(12) | u8(13) << 8) > 1) damaged = at;
    }
    ASSERT_NE(damaged, 0u);
    bytes[damaged + 12] = static_cast<char>(bytes[damaged + 12] - 1);
    std::ofstream(gbb, std::ios::binary | std::ios::trunc) << bytes;
    expect_open_refused(gbb, root_, work_, "kpd-damaged.png");
}

TEST_F(kpd_road, a_jet_bestek_opens_as_a_new_document_with_its_items)
{
    const fs::path gbb = work_ / "jetbestek.gbb";
    gbb_jet_fixture::write_gbb(gbb, gbb_fixture::bestek_2005());
    real_program p(root_ / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {}, work_));
    const QImage base = x_screen::settled();

    ASSERT_TRUE(open_through_menu(p, gbb));
    // A 2005 bestek: the question whether to open it all the same, answered "Ja".
    ASSERT_TRUE(gone(p, "Kies een besteksbestand")) << "the file dialog stays";
    ASSERT_TRUE(p.dialog_keyboard()) << "the catalogue question did not show";
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        x_screen::settled().save(QString(folder) + "/kpd-jet-question.png");
    x_screen::press({"Return"});
    EXPECT_TRUE(eventually([&] { return p.main_title().contains("NIEUW: jetbestek"); }, 60000))
        << p.main_title().toStdString();
    screen_judge::document_view v;
    EXPECT_TRUE(eventually([&] {
        v = screen_judge::judge(base, x_screen::settled());
        return v.header.height() >= 10 && v.text_lines >= 8 && v.vertical_rules >= 4;
    })) << "header "
        << v.header.height() << ", text lines " << v.text_lines << ", the items' grid rules "
        << v.vertical_rules;
    const QImage opened = x_screen::settled();
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        opened.save(QString(folder) + "/kpd-jet-open.png");
    // The items' units ("m3", "m2", "EUR") in their column of the part's grid, which an
    // empty part draws as well.
    EXPECT_GE(screen_judge::text_bands(opened, QRect(420, 110, 24, 490)).size(), 3u)
        << "no items in the grid";
    p.menu_item(0, -1); // "Afsluiten"
    p.decline_save_question(5000);
    EXPECT_EQ(p.exit_code(), 0);
}

// The build's program folder without the common-dialog control: its files linked (copied
// where a link cannot be made), its folders linked, and the marker that the start looks for.
fs::path program_without_common_dialog(const fs::path& root)
{
    const fs::path built = fs::path(TARNOK_PROGRAM).parent_path();
    const fs::path folder = root / "program";
    fs::create_directories(folder);
    for (const auto& e : fs::directory_iterator(built)) {
        const std::string name = e.path().filename().string();
        std::error_code ec;
        if (e.is_regular_file()) {
            fs::create_hard_link(e.path(), folder / name, ec);
            if (ec) fs::copy_file(e.path(), folder / name);
        } else if (name == "icons" || name == "RSX" || name == "rawdata") {
            fs::create_directory_symlink(e.path(), folder / name);
        }
    }
    std::ofstream(folder / "geenComdlg32.tmp").close();
    return folder / fs::path(TARNOK_PROGRAM).filename();
}

// "Bestand" › "Afsluiten", the document not saved, and the exit code.
int closed(real_program& p)
{
    p.menu_item(0, -1);
    while (p.decline_save_question(5000)) {
    }
    return p.exit_code();
}

class kpd_save_road : public road_folders
{
protected:
    void SetUp() override
    {
        road_folders::SetUp();
        program_ = QString::fromStdString(program_without_common_dialog(root_).string());
    }
    // The user's source "oaccess" in the registry layer of the program's configuration
    // folder, before the start.
    void oaccess_driver(const fs::path& driver)
    {
        const fs::path file = root_ / "run" / "config" / "tarnokv8" / "registry.ini";
        fs::create_directories(file.parent_path());
        registry::store(file).write_string(registry::hive::current_user,
                                           "Software\\ODBC\\ODBC.INI\\oaccess", "Driver",
                                           driver.string());
    }
    // The program started on the sample bestek of the 2010 catalogue, which the bestek
    // module keeps (an older one goes to another module, whose save box offers no ".gbb").
    void open_sample_2010(real_program& p)
    {
        copy_sample_files("Voorbeeldbestek", work_ / "docs", "Voorbeeldbestek");
        ASSERT_TRUE(p.start(program_, {"docs/Voorbeeldbestek.bst"}, work_));
        ASSERT_TRUE(p.document_shown("Voorbeeldbestek"));
    }
    // "Bestand" › "Opslaan als..." answered in the plain save box with `target`.
    void save_as(real_program& p, const fs::path& target, const char* shot)
    {
        p.menu_item(0, 4); // "Opslaan als..."
        ASSERT_TRUE(p.keyboard_in("Opslaan als")) << "no plain save box";
        if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
            x_screen::settled().save(QString(folder) + "/" + shot);
        p.answer_file_dialog("Opslaan als", target);
    }
    // The items of a written file as libmdb reads it.
    static std::vector<std::string> items_of(const fs::path& gbb)
    {
        std::vector<std::string> out;
        const auto db = accessdb::open_mdb(gbb);
        if (!db) return out;
        const std::optional<accessdb::table_data> t = db->read("22Inschr");
        if (!t) return out;
        for (const auto& r : t->rows)
            out.push_back(accessdb::table_data::value(r, t->column_of("post")) + "|" +
                          accessdb::table_data::value(r, t->column_of("romptekst")) + "|" +
                          accessdb::table_data::value(r, t->column_of("eenheid")));
        return out;
    }

    // "Openen..." of a written `gbb`: a new bestek "NIEUW: uit" with its items in the bestek
    // module's text column. The file's year says 2005 at most (the KPD years stop there) and
    // its release the catalogue; a question that shows is answered with its default.
    void expect_reopened(real_program& p, const fs::path& gbb, const std::string& shot)
    {
        ASSERT_TRUE(open_through_menu(p, gbb));
        ASSERT_TRUE(gone(p, "Kies een besteksbestand")) << "the file dialog stays";
        EXPECT_TRUE(opened_as(p, "NIEUW: uit", "Return")) << p.main_title().toStdString();
        const QImage opened = items_shown();
        if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
            opened.save(QString(folder) + "/" + QString::fromStdString(shot));
        EXPECT_GE(screen_judge::text_bands(opened, QRect(200, 110, 24, 490)).size(), 3u)
            << "no items in the grid";
    }

    QString program_;
};

// A fresh home: no ODBC source but the one the start sets up (MDB Tools' driver, which only
// reads), the data folder as shipped.
TEST_F(kpd_save_road, the_plain_save_box_writes_a_gbb_that_opens_again)
{
    real_program p(root_ / "run");
    open_sample_2010(p);
    if (HasFatalFailure()) return;

    const fs::path target = work_ / "uit.gbb";
    save_as(p, target, "kpd-save-box.png");
    ASSERT_TRUE(eventually([&] { return fs::exists(target); }, 60000)) << "no KPD file";
    ASSERT_TRUE(rows_written(target, "22Inschr")) << "no items written";
    EXPECT_TRUE(p.main_title().contains("Voorbeeldbestek")) << "the document keeps its name";
    EXPECT_FALSE(came(work_ / "uit.bst"));
    const std::vector<std::string> items = items_of(target);
    // Read back as the KPD package would: the items with their texts and units, and the
    // tail items' heading that the program keeps.
    EXPECT_EQ(items, (std::vector<std::string>{"100010|Ontgraven|m3", "100020|Proefbestrating|m2",
                                               "9|STAARTPOSTEN|"}));
    // And by MDB Tools, whose export lists the same items.
    const std::string csv =
        outside_readers::output_of("mdb-export " + target.string() + " 22Inschr").value_or("");
    for (const char* item : {"\"100010\"", "\"Ontgraven\"", "\"100020\"", "\"Proefbestrating\""})
        EXPECT_NE(csv.find(item), std::string::npos) << item << " not in\n" << csv;

    // And by the program: a new document with its items.
    expect_reopened(p, target, "kpd-save-reopened.png");
    EXPECT_EQ(closed(p), 0);
}

// The sample data folder's bestekken of the 2010 and the 2015 catalogue, each opened as a user
// keeps it and saved through the plain save box as ".gbb": MDB Tools' export lists its items
// with their texts, units and quantities, and the program opens the file again as a new
// bestek in the bestek module.
TEST_F(kpd_save_road, the_sample_bestekken_saved_as_gbb_open_again)
{
    struct sample_case
    {
        const char* stem;
        std::vector<std::string> items; // post, text, unit, quantity
    };
    const sample_case cases[] = {
        {"Voorbeeldbestek", {"100010|Ontgraven|m3|250.00", "100020|Proefbestrating|m2|40.00"}},
        // 010010 has its catalogue title; the free items' units are flagged (each letter
        // 128 up, as mdb-export shows them) since their text lines are own text.
        {"voorbeeld",
         {"010010|Ontgraven van proefgrond|m3|1250.00", "010020|Aanvullen|\u00ED\u00B3|300.00",
          "010030|Proefsleuven|\u00ED\u00B2|80.00"}},
    };
    for (const sample_case& c : cases) {
        SCOPED_TRACE(c.stem);
        fs::remove_all(root_ / "run");
        fs::remove_all(work_ / "docs");
        fs::remove(work_ / "uit.gbb");
        copy_sample_files(c.stem, work_ / "docs", c.stem);
        real_program p(root_ / "run");
        ASSERT_TRUE(p.start(program_, {QString("docs/") + c.stem + ".bst"}, work_));
        ASSERT_TRUE(p.document_shown(c.stem));

        const fs::path target = work_ / "uit.gbb";
        save_as(p, target, (std::string("kpd-sample-save-") + c.stem + ".png").c_str());
        ASSERT_TRUE(eventually([&] { return fs::exists(target); }, 60000)) << "no KPD file";
        ASSERT_TRUE(rows_written(target, "22Inschr")) << "no items written";
        EXPECT_TRUE(p.main_title().contains(c.stem)) << "the document keeps its name";
        EXPECT_FALSE(came(work_ / "uit.bst"));
        // Each item of the document with its text, unit and quantity.
        const std::vector<std::string> rows =
            exported(target, "22Inschr", {"post", "romptekst", "eenheid", "hoeveelheid"});
        for (const std::string& item : c.items)
            EXPECT_NE(std::find(rows.begin(), rows.end(), item), rows.end())
                << item << " not in\n"
                << ::testing::PrintToString(rows);

        expect_reopened(p, target, "kpd-sample-reopened-" + std::string(c.stem) + ".png");
        EXPECT_EQ(closed(p), 0);
    }
}

TEST_F(kpd_save_road, a_driver_of_another_database_gets_the_message_and_nothing_is_written)
{
    // PostgreSQL's driver in "oaccess", which would write a database of its own format.
    oaccess_driver("/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so");
    real_program p(root_ / "run");
    open_sample_2010(p);
    if (HasFatalFailure()) return;

    const fs::path target = work_ / "uit.gbb";
    save_as(p, target, "kpd-save-box-mdb.png");
    ASSERT_TRUE(p.keyboard_in("Exporteren KPD-bestand")) << "no message";
    // The message's lines, centred over the window (the text was seen in the shot).
    const QRect lines(300, 240, 460, 45);
    const QImage told = x_screen::settled_when(
        [&](const QImage& now) { return !screen_judge::text_bands(now, lines).empty(); }, 60000);
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        told.save(QString(folder) + "/kpd-save-no-driver.png");
    EXPECT_GE(screen_judge::text_bands(told, lines).size(), 1u) << "no message text";
    x_screen::press({"Return"});
    EXPECT_TRUE(gone(p, "Exporteren KPD-bestand")) << "the message stays";
    EXPECT_FALSE(came(target));
    EXPECT_FALSE(came(work_ / "uit.bst"));
    EXPECT_TRUE(p.main_title().contains("Voorbeeldbestek")) << p.main_title().toStdString();
    EXPECT_EQ(closed(p), 0);
}

// "Opslaan als..." in the central dialog of the sample in the calculation module ("Beeld" ›
// "Calculatie"), with no ODBC source set up and the shipped template: a typed ".gcb" is
// written as the KPD estimate and the window keeps its name; with PostgreSQL's driver in "oaccess"
// the entry is not there and the same name is saved as a document of its own.
TEST_F(kpd_road, the_central_save_as_writes_a_kpd_estimate_where_it_can)
{
    struct save_case
    {
        const char* why;
        std::string driver;
        const char* written;
    };
    const save_case cases[] = {
        {"no ODBC source", "", "uit.gcb"},
        {"PostgreSQL's driver", "/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so", "uit.bst"},
    };
    for (const save_case& c : cases) {
        SCOPED_TRACE(c.why);
        const fs::path run = root_ / "run";
        fs::remove_all(run);
        fs::create_directories(run / "config" / "tarnokv8");
        registry::store(run / "config" / "tarnokv8" / "registry.ini")
            .write_string(registry::hive::current_user, "Software\\ODBC\\ODBC.INI\\oaccess",
                          "Driver", c.driver);
        for (const char* name : {"uit.gcb", "uit.bst"})
            fs::remove(work_ / name);
        fs::remove_all(work_ / "docs");
        sample_document_in(work_);
        real_program p(run);
        ASSERT_TRUE(p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work_));
        ASSERT_TRUE(p.document_shown("voorbeeld"));
        const QImage bestek = x_screen::settled();
        p.menu_item(2, 1); // "Beeld" › "Calculatie"
        const QRect view(0, 60, bestek.width(), bestek.height() - 90);
        ASSERT_GT(screen_judge::changed_share(
                      bestek, x_screen::changed_from(bestek, view, 0.01, 60000), view),
                  0.01)
            << "the calculation did not show";
        if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
            x_screen::settled().save(QString(folder) + "/kpd-gcb-open.png");
        p.menu_item(0, 4); // "Opslaan als..."
        ASSERT_TRUE(p.keyboard_in("Bestek opslaan als")) << "no save dialog";
        if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
            x_screen::settled().save(QString(folder) + "/kpd-gcb-dialog.png");
        p.answer_file_dialog("Bestek opslaan als", work_ / "uit.gcb");
        EXPECT_TRUE(eventually([&] { return fs::exists(work_ / c.written); }, 60000))
            << "no " << c.written;
        if (std::string(c.written) == "uit.gcb") {
            ASSERT_TRUE(rows_written(work_ / "uit.gcb", "Bestekpost")) << "no items written";
            EXPECT_FALSE(came(work_ / "uit.bst"));
            EXPECT_TRUE(p.main_title().contains("voorbeeld")) << "the window keeps its name";
            const auto db = accessdb::open_mdb(work_ / "uit.gcb");
            ASSERT_TRUE(db);
            const auto posts = db->read("Bestekpost");
            ASSERT_TRUE(posts.has_value());
            EXPECT_FALSE(posts->rows.empty());
            // MDB Tools' export shows the estimate's item and its amount per unit.
            const std::string csv =
                outside_readers::output_of("mdb-export " + (work_ / "uit.gcb").string() +
                                           " Bestekpost")
                    .value_or("");
            EXPECT_NE(csv.find("\"010010\""), std::string::npos) << csv;
        } else {
            EXPECT_FALSE(came(work_ / "uit.gcb"));
        }
        EXPECT_EQ(closed(p), 0);
    }
}

// The sample, priced in the calculation module ("Beeld" › "Calculatie"), saved through the
// central dialog as "uit.gcb" with no ODBC source set up: MDB Tools' export shows its items
// with their quantities and prices per unit and the tariffs of its lines; "Openen..." reads
// the file back as a new document with those items.
TEST_F(kpd_road, the_priced_sample_saved_as_a_gcb_opens_again)
{
    sample_document_in(work_);
    real_program p(root_ / "run");
    // The user types over the master's prices: "Tariefbedragen kunnen niet aangepast worden"
    // switched off in the options.
    ASSERT_TRUE(p.store_setting("IsTariefBedragNietAanpassen", xbase::value(false)));
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work_));
    ASSERT_TRUE(p.document_shown("voorbeeld"));
    const QImage bestek = x_screen::settled();
    p.menu_item(2, 1); // "Beeld" › "Calculatie"
    const QRect view(0, 60, bestek.width(), bestek.height() - 90);
    ASSERT_GT(screen_judge::changed_share(bestek,
                                          x_screen::changed_from(bestek, view, 0.01, 60000), view),
              0.01)
        << "the calculation did not show";
    x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 120000));
    // The first item's two tariff lines priced in their price column, each at another price
    // than the master's: 50 and 35 an hour.
    for (const auto& [y, price] : {std::pair{523, "50"}, std::pair{538, "35"}}) {
        x_screen::click(915, y);
        QThread::msleep(500);
        x_screen::type(price);
        x_screen::press({"Return"});
        QThread::msleep(800);
    }
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        x_screen::settled().save(QString(folder) + "/kpd-gcb-calc.png");
    const fs::path target = work_ / "uit.gcb";
    p.menu_item(0, 4); // "Opslaan als..."
    ASSERT_TRUE(p.keyboard_in("Bestek opslaan als")) << "no save dialog";
    p.answer_file_dialog("Bestek opslaan als", target);
    ASSERT_TRUE(eventually([&] { return fs::exists(target); }, 60000)) << "no KPD file";
    ASSERT_TRUE(rows_written(target, "Tarief")) << "no tariffs written";
    EXPECT_FALSE(came(work_ / "uit.bst"));
    EXPECT_TRUE(p.main_title().contains("voorbeeld")) << "the window keeps its name";
    // The items with their quantities and cost prices per unit: the first 40 hours at 50
    // and 40 at 35 over 1,250 m3, 2.72; the others unpriced. The tender prices stay 0, as
    // the sample has no tender made. The tariffs with the prices typed.
    EXPECT_EQ(
        exported(target, "Bestekpost",
                 {"nivo", "code", "omschr", "aantal", "kostprijspeob", "inschrijfprijspeob"}),
        (std::vector<std::string>{
            "01|010|GRONDWERK|||", "01|010010|Ontgraven van proefgrond|1250|2.72|0",
            "01|010020|Aanvullen|300|0|0", "01|010030|Proefsleuven|80|0|0",
            "01|9|STAARTPOSTEN|||", "01|91|EENMALIGE KOSTEN|||", "00|T100|Grondwerker|40||",
            "00|T200|Hydraulische kraan 20 ton|40||"}));
    EXPECT_EQ(exported(target, "Tarief", {"code", "prijspereenheid"}),
              (std::vector<std::string>{"T100|50.0000", "T200|35.0000"}));

    ASSERT_TRUE(open_through_menu(p, target));
    ASSERT_TRUE(gone(p, "Kies een besteksbestand")) << "the file dialog stays";
    // The read's memo of what it left out, when one comes, closed.
    EXPECT_TRUE(opened_as(p, "NIEUW: uit", "Escape")) << p.main_title().toStdString();
    const QImage opened = items_shown();
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        opened.save(QString(folder) + "/kpd-gcb-reopened.png");
    EXPECT_GE(screen_judge::text_bands(opened, QRect(200, 110, 24, 490)).size(), 3u)
        << "no items in the grid";
    EXPECT_EQ(closed(p), 0);
}

// The sample administered as a new user administers it, with no ODBC source set up:
// "Beeld" › "Administratie" with the tender prices not taken over, the properties' start of
// the work, a project and "definitief", OK; a day's report on 12 February 2024 with 25 for the
// first item. "Opslaan als..." with "uit.bab" typed writes the KPD administration, whose items and
// booked quantity MDB Tools' export shows; "Openen..." reads it back as a new administration.
TEST(kpd_administration_road, the_administered_sample_saved_as_a_bab_opens_again)
{
    ensure_core_application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    const fs::path work = root / "work";
    sample_document_in(work);
    real_program p(root / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work));
    ASSERT_TRUE(p.document_shown("voorbeeld"));
    p.menu_item(2, 2); // "Beeld" › "Administratie"
    ASSERT_TRUE(p.keyboard_in("Administratie")) << "no take-over question";
    x_screen::press({"Tab"});
    x_screen::press({"space"}); // "Nee"
    const QString properties = "Eigenschappen van de administratie";
    ASSERT_TRUE(p.keyboard_in(properties)) << "no properties";
    const unsigned long props = x_screen::window_of(p.pid(), properties, 0);
    const QRect g = x_screen::geometry_of(props);
    const int dx = g.x() - 165, dy = g.y();
    x_screen::type_into(QPoint(dx + 560, dy + 140), "10012024"); // "Datum aanvang werk:"
    x_screen::type_into(QPoint(dx + 560, dy + 326), "P26");      // "Project:"
    const int shown = x_screen::shown_windows();
    ASSERT_TRUE(x_screen::popup_after([&] { x_screen::click(dx + 360, dy + 196); })) // "Versie:"
        << "no list of versions";
    x_screen::press({"Down"}); // "definitief", so that days are booked
    x_screen::press({"Return"});
    ASSERT_TRUE(eventually([&] { return x_screen::shown_windows() <= shown; }, 60000))
        << "the list of versions stays";
    x_screen::click(dx + 702, dy + 558); // OK
    ASSERT_TRUE(eventually([&] { return !x_screen::window_of(p.pid(), properties, 0); }, 60000))
        << "OK left the properties open";
    ASSERT_TRUE(book_day_report(p, "12022024")) << "no day report through Ctrl+Insert";
    // The weekly view's first item, 010010, its day's cell in the last column.
    x_screen::click(985, 509);
    QThread::msleep(500);
    x_screen::type("25");
    x_screen::press({"Return"});
    QThread::msleep(800);
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        x_screen::settled().save(QString(folder) + "/kpd-bab-booked.png");
    x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 120000));

    const fs::path target = work / "uit.bab";
    p.menu_item(0, 4); // "Opslaan als..."
    ASSERT_TRUE(p.keyboard_in("Bestek opslaan als")) << "no save dialog";
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        x_screen::settled().save(QString(folder) + "/kpd-bab-dialog.png");
    p.answer_file_dialog("Bestek opslaan als", target);
    ASSERT_TRUE(eventually([&] { return fs::exists(target); }, 60000)) << "no KPD file";
    ASSERT_TRUE(rows_written(target, "Hoeveelheden")) << "no quantities written";
    EXPECT_FALSE(came(work / "uit.bst"));
    const std::string items =
        outside_readers::output_of("mdb-export " + target.string() + " Besteksposten")
            .value_or("");
    for (const char* item : {"\"010010\"", "\"010020\"", "\"010030\""})
        EXPECT_NE(items.find(item), std::string::npos) << item << " not in\n" << items;
    const std::string booked =
        outside_readers::output_of("mdb-export " + target.string() + " Hoeveelheden").value_or("");
    EXPECT_NE(booked.find("\"010010\",25"), std::string::npos) << booked;

    ASSERT_TRUE(open_through_menu(p, target));
    ASSERT_TRUE(gone(p, "Kies een besteksbestand")) << "the file dialog stays";
    // The administration's caption writes the new document's name in lower case; the
    // read's memo of what it left out, when one comes, closed.
    EXPECT_TRUE(opened_as(p, "nieuw: uit", "Escape", Qt::CaseInsensitive))
        << p.main_title().toStdString();
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        x_screen::settled().save(QString(folder) + "/kpd-bab-reopened.png");
    EXPECT_EQ(closed(p), 0);
}

} // namespace
