// Linked documents and registration workbooks in the shipped program as a user meets
// them: Insert › "Document..." links a chosen file, whose node then shows in the structure
// pane; Delete on the node removes it after a question; "Afdrukken..." on it hands it to
// CUPS's print command (a recording stand-in on the program's path); a workbook form
// chosen in the picker shows as a version node. Judged from the X server's pixels, the
// saved file, the files written and what the print command was given.

#include "real_program.h"
#include "platform/printsurface/print_stand_ins.h"
#include "print_road.h"
#include "../../free_table.h"
#include "saved_document.h"
#include "screen_judge.h"
#include "x_screen.h"

#include "platform/text/strings.h"
#include "platform/xbase/session.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class registration_road : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ensure_core_application(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        copy_sample_folders(data, settings);
        // The document folder of its own: copies of registration forms go nowhere else.
        fs::create_directories(documents);
        std::ofstream(ini) << "[zoekpaden]\ndata=" << data.string()
                           << "\ndefault=" << settings.string()
                           << "\nbestek=" << documents.string() << "\n";
        fs::create_directories(work);
        document = sample_document_in(work);
    }
    void keep_shot(const QImage& img, const char* name)
    {
        if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
            img.save(QString("%1/%2.png").arg(keep, name));
    }
    // The saved document's reference rows, their pieces joined.
    std::string saved_reference()
    {
        xbase::session s;
        xbase::open_options ro;
        ro.read_only = true;
        xbase::table& t = s.open(table_of(document), "doc", ro);
        std::string out;
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == "03" &&
                text::rtrim(t.get("indicatief").as_string()) == "DC")
                out += text::padr(t.get("tekst").as_string(), 100);
        return text::rtrim(out);
    }

    // The program started on the sample document, its main window focused.
    void start_on_sample()
    {
        ASSERT_TRUE(p.start(TARNOK_PROGRAM,
                            {"docs/voorbeeld.bst", QString::fromStdString("INI=" + ini.string())},
                            work));
        QThread::msleep(6000);
        x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 5000));
    }

    // The program started on the sample document, `file` linked through Insert ›
    // "Document..." and the pane's "Documenten" opened; the screen before it was opened.
    QImage start_and_link(const fs::path& file)
    {
        start_on_sample();
        p.menu_item(3, 8); // "Document..."
        p.answer_file_dialog("Kies een document", file);
        QThread::msleep(2000);
        const QImage linked = x_screen::settled();
        keep_shot(linked, "document_linked");
        // "Documenten", the pane's last node, opened: the file's node shows below it.
        x_screen::click(36, 338);
        QThread::msleep(1200);
        return linked;
    }

    // The standard-forms table and one workbook template in the data folder, so the
    // program knows the forms and offers "startmelding" in the picker.
    void registration_data()
    {
        make_free_table(data / "registratieformulieren.dbf",
                        "bestekdeel C(2); indicatief C(8); regelnr N(6,2); tekst C(100)",
                        {{"60", "", 0.0, "Registratieformulieren"},
                         {"60", "05", 0.0, "Formulieren"},
                         {"60", "10", 0.0, "Registratie meer- en minderwerk"},
                         {"60", "15", 0.0, "Prijsvorming"},
                         {"60", "20", 0.0, "Opdracht"}});
        fs::create_directories(data / "Registratieformulieren");
        std::ofstream(data / "Registratieformulieren" / "Startmelding.xls") << "sjabloon";
    }

    QTemporaryDir dir_;
    const fs::path root = dir_.path().toStdString();
    const fs::path data = root / "data";
    const fs::path settings = root / "settings";
    const fs::path work = root / "work";
    const fs::path ini = root / "tarnok.ini";
    const fs::path documents = root / "bestek";
    fs::path document;
    real_program p{root / "run"};
};

TEST_F(registration_road, a_linked_document_shows_in_the_pane_and_delete_removes_it)
{
    const fs::path letter = work / "docs" / "brief.pdf";
    std::ofstream(letter) << "%PDF-1.4\n";
    const QImage linked = start_and_link(letter);
    const QImage opened = x_screen::settled();
    keep_shot(opened, "documents_opened");
    const QRect below(40, 347, 190, 18);
    EXPECT_GT(screen_judge::changed_share(linked, opened, below), 0.02) << "no document node";

    // Delete on the node asks, and Yes takes the reference away; the file stays.
    x_screen::click(110, 356);
    QThread::msleep(500);
    x_screen::press({"Delete"});
    ASSERT_TRUE(p.window_shown("Document verwijderen", 10000)) << "nothing asked";
    QThread::msleep(600);
    keep_shot(x_screen::settled(), "document_remove_asked");
    x_screen::press({"Return"});
    QThread::msleep(1500);
    const QImage removed = x_screen::settled();
    keep_shot(removed, "document_removed");
    EXPECT_LT(screen_judge::changed_share(linked, removed, below), 0.02)
        << "the document node stays";
    EXPECT_EQ(p.end(), 0);
    EXPECT_EQ(saved_reference(), "");
    EXPECT_TRUE(fs::exists(letter));
}

TEST_F(registration_road, afdrukken_on_a_linked_pdf_hands_it_to_the_print_command)
{
    print_test::print_stand_ins record(root / "afdrukken");
    const QByteArray path = qgetenv("PATH");
    struct path_back
    {
        QByteArray value;
        ~path_back() { qputenv("PATH", value); }
    } keep_path{path};
    qputenv("PATH", QByteArray::fromStdString((root / "afdrukken" / "bin").string()) + ":" + path);
    const fs::path letter = work / "docs" / "tekening.pdf";
    std::ofstream(letter) << "%PDF-1.4\n";
    start_and_link(letter);
    // The node's menu: "Openen...", "Eigenschappen...", "Afdrukken...".
    x_screen::click(110, 356, 3);
    QThread::msleep(1000);
    keep_shot(x_screen::settled(), "document_menu");
    x_screen::press({"Down"});
    x_screen::press({"Down"});
    x_screen::press({"Down"});
    x_screen::press({"Return"});
    for (int i = 0; i < 50 && record.jobs() == 0; ++i)
        QThread::msleep(200);
    ASSERT_EQ(record.jobs(), 1) << "nothing printed";
    EXPECT_EQ(record.job_arguments(0),
              (std::vector<std::string>{"-t", "tekening.pdf", "--", letter.string()}));
    EXPECT_EQ(print_test::print_stand_ins::bytes(record.job_file(0)), "%PDF-1.4\n");
    EXPECT_EQ(p.end(), 0);
}

// An RSX the program saved itself, linked on a later start: "Openen..." on its node opens
// it in a document window of its own.
TEST_F(registration_road, openen_on_a_linked_rsx_opens_a_document_window)
{
    const fs::path rsx = work / "kopie.rsx";
    start_on_sample();
    p.menu_item(0, 4); // "Opslaan als..."
    ASSERT_TRUE(p.dialog_shown()) << "no save-as dialog";
    QThread::msleep(1000);
    x_screen::type(QString::fromStdString(rsx.string()));
    x_screen::press({"Return"});
    ASSERT_TRUE(eventually([&] { return fs::exists(rsx); })) << "no RSX written";
    QThread::msleep(1500);
    EXPECT_EQ(p.end(), 0);

    start_and_link(rsx);
    const QString before = p.main_title();
    EXPECT_FALSE(before.contains("kopie")) << before.toStdString();
    x_screen::click(110, 356, 3);
    QThread::msleep(1000);
    keep_shot(x_screen::settled(), "rsx_menu");
    x_screen::press({"Down"});
    x_screen::press({"Return"}); // "Openen..."
    EXPECT_TRUE(eventually([&] { return p.main_title().contains("kopie"); }, 30000))
        << before.toStdString() << " / " << p.main_title().toStdString();
    QThread::msleep(1500);
    keep_shot(x_screen::settled(), "rsx_opened");
    // "Afsluiten", neither document saved (the opened RSX would ask for a name).
    p.menu_item(0, -1);
    while (p.decline_save_question(5000)) {
    }
    EXPECT_EQ(p.exit_code(), 0);
}

// Insert › "Registratieformulieren" puts the forms in; "Registratieformulier invoegen..."
// on their node shows the picker, and the chosen form's first version shows as a node.
TEST_F(registration_road, registratieformulier_invoegen_shows_the_picker_then_a_version_node)
{
    registration_data();
    recording_opener opener(root / "opener");
    start_on_sample();
    p.menu_item(3, -1); // "Registratieformulieren"
    QThread::msleep(2500);
    const QImage forms = x_screen::settled();
    keep_shot(forms, "forms_inserted");
    // The node's menu holds "Registratieformulier invoegen..." alone.
    x_screen::click(140, 338, 3);
    QThread::msleep(1000);
    keep_shot(x_screen::settled(), "forms_menu");
    x_screen::press({"Down"});
    x_screen::press({"Return"});
    ASSERT_TRUE(p.window_shown("Registratieformulier invoegen", 10000)) << "no picker";
    QThread::msleep(800);
    const QImage picker = x_screen::settled();
    keep_shot(picker, "picker");
    // The one template, "startmelding", chosen: its line clicked, then OK by Return.
    x_screen::click(420, 148);
    QThread::msleep(400);
    x_screen::press({"Return"});
    QThread::msleep(2500);
    const QImage copied = x_screen::settled();
    keep_shot(copied, "form_copied");
    EXPECT_GT(screen_judge::changed_share(forms, picker, QRect(355, 142, 290, 12)), 0.02)
        << "the picker lists nothing";
    // The copy lies in the document folder and is handed to the desktop.
    const fs::path copy =
        documents / "Registratieformulieren" / "voorbeeld startmelding v001.xls";
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_FALSE(fs::exists(fs::path(TARNOK_PROGRAM).parent_path() / "rawdata" / "bestek" /
                            "Registratieformulieren" / copy.filename()));
    EXPECT_NE(opener.first().find("v001.xls"), std::string::npos) << opener.first();
    // "Registratieformulieren" opened shows the form 05 line and "startmelding"; that
    // opened shows its version's node below it.
    x_screen::click(36, 338);
    QThread::msleep(1200);
    const QImage opened = x_screen::settled();
    keep_shot(opened, "forms_opened");
    const QRect below_form(60, 383, 150, 18);
    x_screen::click(56, 374);
    QThread::msleep(1200);
    const QImage versions = x_screen::settled();
    keep_shot(versions, "versions_opened");
    EXPECT_GT(screen_judge::changed_share(opened, versions, below_form), 0.02)
        << "no version node";
    EXPECT_EQ(p.end(), 0);
}

} // namespace
