// The registration forms and linked documents on a real document window (offscreen):
// the forms come in by the command, entries come and go by the keys, a group is stored
// and brought back through the window's content; a linked file is added and removed.

#include "command_window_fixture.h"

#include "document/bestek.h"
#include "grid/editors/cboversie.h"
#include "plans/forms/frmregistratiedocumenten.h"

#include "../plans/retyped_row.h"
#include "document/row_plain_text.h"
#include "document/save_document.h"
#include "tests/platform/printsurface/print_stand_ins.h"
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

namespace {

using namespace window_test;
using strings = std::vector<std::string>;

class frmbestek_registration_test : public command_window_test
{
protected:
    void SetUp() override
    {
        command_window_test::SetUp();
        data_ = own_data_folder("stam");
    }
    // Deel 60 as "key/line" in main order.
    strings part60(tarnok::frmbestek& w)
    {
        strings out;
        xbase::table& t = table(w);
        xbase::position_guard keep(t);
        t.clear_filter();
        t.set_order(tarnok::document::tag_zp1);
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == "60")
                out.push_back(text::rtrim(t.get("indicatief").as_string()) + "/" +
                              std::to_string(int(t.get("regelnr").as_number())));
        return out;
    }
    long row_of(tarnok::frmbestek& w, const std::string& part, const std::string& key)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == part &&
                text::rtrim(t.get("indicatief").as_string()) == key)
                return t.recno();
        return 0;
    }
    // The forms put in again over the stored ones: their heads empty, the next store is a
    // new version.
    void new_version(tarnok::frmbestek& w)
    {
        prompts_.answer(ui::button::yes);
        run("gcStatehandler.execute2('bestek.invoegenregistratieformulieren')");
        ASSERT_NE(row_of(w, "60", "10100010"), 0);
    }

    fs::path data_;
};

// Deel 60 of the sample's registration forms in key order: the heading, the standard data,
// the text and one-page forms and the empty lists, with `forms` (the forms 10, 15 and 20
// with their entries) among them.
strings with_standard_data(const strings& forms)
{
    strings out{"/0",         "05/0",       "05000010/1", "05000020/1", "05000030/1", "05000040/1",
                "12/0",       "12000010/1", "12000020/1", "17/0",       "17000010/1", "17000020/1",
                "22/0",       "22000010/1", "22000020/1", "25/0",       "25000010/1", "25000020/1",
                "25000030/1", "30/0",       "30000010/1", "30000020/1", "30000030/1", "35/0",
                "35000010/1", "35000020/1", "35000030/1", "40/0",       "40000010/1", "40000020/1",
                "40000030/1", "40000040/1", "45/0",       "45000010/1", "45000020/1", "45000030/1",
                "45000040/1", "45000050/1", "45000060/1", "45000070/1", "45000080/1", "45000090/1",
                "45000100/1", "45000110/1", "45000120/1", "45000130/1", "45000140/1", "47/0",
                "49/0",       "49000010/1", "49000020/1", "50/0",       "50000010/1", "50000020/1",
                "50000030/1", "60/0",       "60000010/1", "60000020/1", "60000030/1", "62/0",
                "65/0",       "65000010/1", "65000020/1", "65000030/1", "70/0",       "72/0",
                "72000010/1", "75/0",       "75000010/1", "75000020/1", "75000030/1", "75000040/1",
                "75000050/1", "77/0",       "77000010/1", "77000020/1", "77000030/1", "79/0",
                "79000010/1", "79000020/1", "79000030/1"};
    out.insert(out.end(), forms.begin(), forms.end());
    const auto key = [](const std::string& row) {
        std::string k = row.substr(0, row.find('/'));
        return k.append(8 - k.size(), ' ');
    };
    std::stable_sort(out.begin(), out.end(),
                     [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
    return out;
}

// The sample's forms each hold the entry 100010.
TEST_F(frmbestek_registration_test, forms_come_in_and_their_entries_follow_the_keys)
{
    tarnok::frmbestek& w = open();
    w.set_ischanged(false);
    run("gcStatehandler.execute2('bestek.invoegenregistratieformulieren')");
    const strings shipped =
        with_standard_data({"10/0", "10100010/1", "15/0", "15100010/1", "20/0", "20100010/1"});
    EXPECT_EQ(part60(w), shipped);
    EXPECT_TRUE(w.window_locals().isregistratie);
    EXPECT_TRUE(w.ischanged());
    EXPECT_TRUE(table(w).has_field("regtekst"));

    // Ctrl+Insert on the form's head row adds a new entry; the other two forms copy it.
    show_row(w, row_of(w, "60", "10"));
    press(w, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(part60(w), with_standard_data({"10/0", "10100000/1", "10100010/1", "15/0",
                                             "15100010/1", "20/0", "20100010/1"}));
    press(w, Qt::Key_Escape);
    tarnok::bestek* b = w.content();
    ASSERT_NE(b, nullptr);
    table(w).go(row_of(w, "60", "10100000"));
    b->gelijk60();
    const strings copied =
        with_standard_data({"10/0", "10100000/1", "10100010/1", "15/0", "15100000/1", "15100010/1",
                            "20/0", "20100000/1", "20100010/1"});
    EXPECT_EQ(part60(w), copied);

    // Versions: stored from the window's content, the entry gone, then brought back.
    show_row(w, row_of(w, "60", "15"));
    b->formuliervastleggen("xx", true);
    EXPECT_EQ(b->formulierversie("10", true), 1);
    EXPECT_TRUE(fs::exists(w.temporyfilename() + "versie.bwk"));

    ui::scripted_prompter script;
    script.answer(ui::button::yes);
    {
        const ui::scoped_prompter installed(script);
        show_row(w, row_of(w, "60", "20100000"));
        press(w, Qt::Key_Delete, Qt::ControlModifier);
    }
    ASSERT_EQ(script.questions.size(), 1u);
    EXPECT_EQ(script.questions[0].text, "Post 100000 verwijderen?");
    EXPECT_EQ(part60(w), shipped);

    b->formulierophalen("10", 1);
    EXPECT_EQ(part60(w), copied);
}

// The version box on a form's head row lists the stored versions, newest first, and a
// pick stores what shows before it brings the picked version back.
TEST_F(frmbestek_registration_test, the_version_box_lists_the_stored_versions_and_brings_one_back)
{
    tarnok::frmbestek& w = open();
    run("gcStatehandler.execute2('bestek.invoegenregistratieformulieren')");
    tarnok::bestek* b = w.content();
    ASSERT_NE(b, nullptr);
    // The sample's entry 100010 of form 10 typed over and stored in three versions.
    for (int v = 1; v <= 3; ++v) {
        if (v > 1) new_version(w);
        ASSERT_TRUE(retype_row(table(w), "6010100010", "Versie " + std::to_string(v), 1));
        b->formuliervastleggen("xx", true);
    }
    // The forms put in again: their heads are empty, the next version is 4.
    prompts_.answer(ui::button::yes);
    run("gcStatehandler.execute2('bestek.invoegenregistratieformulieren')");
    const long head = row_of(w, "60", "10");
    go_row(w, "60", "10", 0);
    const tarnok::sheet& g = *w.grid_sheet();
    click(w, g.kantlijn + 467 - g.margelinks + 5, y_of(w, head));
    const auto placed = w.view_widget()->findChildren<tarnok::cboversie*>();
    ASSERT_EQ(placed.size(), 1u);
    tarnok::cboversie& box = *placed.front();
    strings listed;
    for (int i = 0; i < box.count(); ++i)
        listed.push_back(box.itemText(i).toStdString());
    EXPECT_EQ(listed, (strings{"4", "3", "2", "1"}));
    EXPECT_EQ(box.currentText(), "4");
    emit box.activated(2);
    QApplication::processEvents();
    xbase::table& t = table(w);
    t.go(row_of(w, "60", "10100010"));
    EXPECT_EQ(tarnok::document::row_plain_text(t), "Versie 2");
    t.go(row_of(w, "60", "10"));
    EXPECT_EQ(text::rtrim(t.get("jaarmaand").as_string()), "2");
    EXPECT_EQ(b->formulierversie("10", true), 4) << "what showed was stored as 4";
}

// "Registratieformulier invoegen..." shows the picker; the chosen form becomes the
// document's first copy.
TEST_F(frmbestek_registration_test, the_picker_lists_the_templates_and_the_choice_is_copied)
{
    // The test's own templates in place of the sample's.
    fs::remove_all(data_ / "Registratieformulieren");
    fs::create_directories(data_ / "Registratieformulieren");
    for (const char* name : {"Startmelding.xls", "dagrapport.xlsx"})
        std::ofstream(data_ / "Registratieformulieren" / name) << "sjabloon";
    const fs::path folder = root_ / "bestekken";
    app_->global->bestekdirectory = folder.string();
    tarnok::frmbestek& w = open();
    strings listed;
    QTimer pick;
    QObject::connect(&pick, &QTimer::timeout, [&] {
        auto* d =
            qobject_cast<tarnok::frmregistratiedocumenten*>(QApplication::activeModalWidget());
        if (!d) return;
        pick.stop();
        EXPECT_EQ(d->windowTitle(), "Registratieformulier invoegen");
        for (int i = 0; i < d->lstFormulieren->count(); ++i)
            listed.push_back(d->lstFormulieren->item(i)->text().toStdString());
        d->lstFormulieren->setCurrentRow(1);
        d->cmdOK->click();
    });
    pick.start(10);
    run("gcStatehandler.execute2('bestek.insertregistratiedocument')");
    EXPECT_EQ(listed, (strings{"dagrapport", "startmelding"}));
    const std::string id = w.window_locals().regformid;
    EXPECT_FALSE(id.empty());
    EXPECT_TRUE(fs::exists(folder / "Registratieformulieren" / (id + " startmelding v001.xls")));
    EXPECT_TRUE(w.ischanged());
}

// The stored versions travel with the saved document: after a close and a new open,
// version 2 comes back.
TEST_F(frmbestek_registration_test, a_version_survives_saving_closing_and_opening_again)
{
    tarnok::frmbestek& w = open();
    run("gcStatehandler.execute2('bestek.invoegenregistratieformulieren')");
    // The sample's entry 100010 of form 10, typed over between the versions.
    ASSERT_TRUE(retype_row(table(w), "6010100010", "Eerste", 1));
    w.content()->formuliervastleggen("xx", true);
    new_version(w);
    ASSERT_TRUE(retype_row(table(w), "6010100010", "Tweede", 1));
    w.content()->formuliervastleggen("xx", true);
    ASSERT_TRUE(retype_row(table(w), "6010100010", "Derde", 1));
    const std::string file = w.originalfilename();
    ASSERT_TRUE(tarnok::savebestek(w));
    ASSERT_TRUE(w.close());
    QApplication::processEvents();

    app_->doform("bestek1", {file});
    tarnok::frmbestek* again = active();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(&*again, &w);
    EXPECT_EQ(again->content()->formulierversie("10", true), 2);
    table(*again).go(row_of(*again, "60", "10"));
    again->content()->formulierophalen("xx", 1);
    table(*again).go(row_of(*again, "60", "10100010"));
    EXPECT_EQ(tarnok::document::row_plain_text(table(*again)), "Eerste");
    table(*again).go(row_of(*again, "60", "10"));
    again->content()->formulierophalen("xx", 2);
    table(*again).go(row_of(*again, "60", "10100010"));
    EXPECT_EQ(tarnok::document::row_plain_text(table(*again)), "Tweede");
}

TEST_F(frmbestek_registration_test, a_linked_file_is_added_and_removed_by_the_commands)
{
    tarnok::frmbestek& w = open();
    const fs::path letter = root_ / "brief.pdf";
    std::ofstream(letter) << "%PDF";
    prompts_.answer_file(ui::file_choice{letter.string()});
    run("gcStatehandler.execute2('bestek.insertdocument')");
    ASSERT_NE(row_of(w, "03", "DC"), 0);
    xbase::table& t = table(w);
    t.go(row_of(w, "03", "DC"));
    EXPECT_EQ(text::rtrim(t.get("hoofdcode").as_string()), "1");
    EXPECT_TRUE(text::rtrim(t.get("tekst").as_string()).starts_with(letter.string() + "*"));

    prompts_.answer(ui::button::yes);
    const std::string command =
        "gcStatehandler.execute2('bestek.deldocument(\"" + letter.string() + "\", \"1\")')";
    run(command.c_str());
    EXPECT_EQ(row_of(w, "03", "DC"), 0);
    EXPECT_TRUE(fs::exists(letter));

    // "Openen..." on a linked document opens it in a window of its own.
    const fs::path other = make_document("ander");
    const std::string open_command =
        "gcStatehandler.execute2('bestek.documentopenen(\"" + other.string() + "\")')";
    run(open_command.c_str());
    tarnok::frmbestek* opened = active();
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, &w);
    EXPECT_EQ(fs::path(opened->originalfilename()).filename(), "ander.bst");
}

// "Afdrukken..." and the print dialog's documents reach CUPS's print command (a recording
// stand-in found on the path, as the installed one is).
TEST_F(frmbestek_registration_test, a_linked_file_is_printed_through_the_print_command)
{
    tarnok::frmbestek& w = open();
    print_test::print_stand_ins record(root_ / "afdrukken");
    const QByteArray path = qgetenv("PATH");
    struct path_back
    {
        QByteArray value;
        ~path_back() { qputenv("PATH", value); }
    } restore{path};
    qputenv("PATH",
            QByteArray::fromStdString((root_ / "afdrukken" / "bin").string()) + ":" + path);
    const fs::path letter = root_ / "brief.pdf";
    std::ofstream(letter) << "%PDF";
    const std::string command =
        "gcStatehandler.execute2('bestek.documentafdrukken(\"" + letter.string() + "\", .f.)')";
    run(command.c_str());
    ASSERT_EQ(record.jobs(), 1);
    EXPECT_EQ(record.job_arguments(0), (strings{"-t", "brief.pdf", "--", letter.string()}));
    ASSERT_NE(w.content(), nullptr);
    w.content()->documentafdrukken(letter.string(), false, "Kantoor");
    ASSERT_EQ(record.jobs(), 2);
    EXPECT_EQ(record.job_arguments(1),
              (strings{"-d", "Kantoor", "-t", "brief.pdf", "--", letter.string()}));
    EXPECT_EQ(record.bytes(record.job_file(1)), "%PDF");
}

// The calculation toolbar's "Excel" asks for the spreadsheet link's form by its name.
TEST_F(frmbestek_registration_test, excel_asks_for_the_spreadsheet_link_form)
{
    open();
    strings asked;
    app_->set_doform_observer(
        [&](const std::string& form, const std::vector<tarnok::form_argument>&) {
            asked.push_back(form);
        });
    run("gcStatehandler.execute2('bestek.excel')");
    app_->set_doform_observer({});
    EXPECT_EQ(asked, strings{"eigenschappen"});
}

} // namespace
