// The registration workbooks: the picker's list, the copies by version under the
// document's identifier, a new version from the template or the previous copy, names
// that would lead outside the folder, and the named cells filled from the standard data
// on opening and printing.
#include "plan_fixture.h"
#include "retyped_row.h"

#include "platform/office/workbook_reader.h"
#include "platform/office/xls_writer.h"
#include "tests/platform/office/named_workbook.h"
#include "tests/platform/printsurface/print_stand_ins.h"

#include <gtest/gtest.h>

namespace {

using strings = std::vector<std::string>;
using ui::button;
namespace fs = std::filesystem;

class registration_workbooks : public ::testing::Test, public plan_fixture
{
protected:
    void SetUp() override
    {
        templates = data / "Registratieformulieren";
        fs::create_directories(templates);
        // Hand-made: the templates are the maker's, and the copies only carry their bytes.
        write(templates / "Startmelding.xls", "sjabloon xls");
        write(templates / "opleveringsrapport.xlsx", "sjabloon xlsx");
        write(templates / "leesmij.txt", "geen formulier");
        document_folder = fs::path(dir.path().toStdString()) / "bestekken";
        plan_face.document_folder = document_folder.string();
        copies = document_folder / "Registratieformulieren";
    }
    static void write(const fs::path& p, const std::string& content)
    {
        std::ofstream(p, std::ios::binary) << content;
    }
    strings copy_names()
    {
        strings out;
        std::error_code e;
        for (const auto& entry : fs::directory_iterator(copies, e))
            out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path templates, document_folder, copies;
};

TEST_F(registration_workbooks, the_picker_lists_both_kinds_and_the_first_copy_is_version_one)
{
    plan_face.picked = "startmelding";
    plan->insertregistratiedocument();
    EXPECT_EQ(plan_face.offered, (strings{"opleveringsrapport", "startmelding"}));
    EXPECT_EQ(loc->regformid, "weg") << "the saved document's stem";
    EXPECT_EQ(copy_names(), strings{"weg startmelding v001.xls"});
    EXPECT_EQ(bytes(copies / "weg startmelding v001.xls"), "sjabloon xls");
    EXPECT_EQ(plan_face.trees_rebuilt, 1);
    EXPECT_EQ(plan_face.desktop_opened, strings{(copies / "weg startmelding v001.xls").string()})
        << "handed unfilled to the desktop";
    EXPECT_TRUE(host.changed);

    // Picked again, it asks for a new version; taking the previous content copies v001.
    write(copies / "weg startmelding v001.xls", "ingevuld");
    prompts.answer(button::yes);
    prompts.answer(button::yes);
    plan->insertregistratiedocument();
    ASSERT_EQ(prompts.questions.size(), 2u);
    EXPECT_EQ(prompts.questions[0].text,
              "Dit formulier is al in het bestek opgenomen.\rMoet een nieuwe versie van het "
              "formulier startmelding gemaakt worden?");
    EXPECT_EQ(prompts.questions[0].title, "Registratieformulieren");
    EXPECT_EQ(prompts.questions[1].text,
              "Moet de inhoud van de vorige versie overgenomen worden?");
    EXPECT_EQ(bytes(copies / "weg startmelding v002.xls"), "ingevuld");
    // Declining the previous content makes the next from the template.
    prompts.answer(button::yes);
    prompts.answer(button::no);
    plan->nieuweversieregistratiedocument("startmelding");
    EXPECT_EQ(bytes(copies / "weg startmelding v003.xls"), "sjabloon xls");
    // No to the first question changes nothing.
    prompts.answer(button::no);
    plan->nieuweversieregistratiedocument("startmelding");
    EXPECT_EQ(copy_names().size(), 3u);

    plan_face.picked = "opleveringsrapport";
    plan->insertregistratiedocument();
    EXPECT_TRUE(fs::exists(copies / "weg opleveringsrapport v001.xlsx"));
}

TEST_F(registration_workbooks, an_unsaved_documents_guid_stays_after_saving_under_a_name)
{
    host.original = "NIEUW: 1";
    plan_face.picked = "startmelding";
    plan->insertregistratiedocument();
    const std::string guid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    EXPECT_EQ(loc->regformid, guid);
    host.original = (document_folder / "later.bst").string();
    prompts.answer(button::yes);
    prompts.answer(button::no);
    plan->insertregistratiedocument();
    EXPECT_EQ(copy_names(),
              (strings{guid + " startmelding v001.xls", guid + " startmelding v002.xls"}));
}

TEST_F(registration_workbooks, a_copy_another_user_made_is_passed_over_not_overwritten)
{
    plan_face.picked = "startmelding";
    plan->insertregistratiedocument();
    // Another user made v002 meanwhile: the new version is v003.
    write(copies / "weg startmelding v002.xls", "van een ander");
    prompts.answer(button::yes);
    prompts.answer(button::no);
    plan->nieuweversieregistratiedocument("startmelding");
    EXPECT_EQ(bytes(copies / "weg startmelding v002.xls"), "van een ander");
    EXPECT_EQ(bytes(copies / "weg startmelding v003.xls"), "sjabloon xls");
}

TEST_F(registration_workbooks, a_name_that_leads_elsewhere_writes_nothing)
{
    for (const char* id : {"../x", "a/b", "d*"}) {
        SCOPED_TRACE(id);
        loc->regformid = id;
        plan_face.picked = "startmelding";
        plan->insertregistratiedocument();
        prompts.answer(button::yes);
        plan->nieuweversieregistratiedocument("startmelding");
    }
    EXPECT_TRUE(copy_names().empty());
    EXPECT_FALSE(fs::exists(document_folder / "x startmelding v001.xls"));
    loc->regformid = "weg";
    plan_face.picked = "../startmelding";
    plan->insertregistratiedocument();
    EXPECT_TRUE(copy_names().empty());
    EXPECT_TRUE(plan_face.desktop_opened.empty());
}

// The form: C5 "leeg" under Naamwerk, C6 under the bracketed [Naam], C7 "oud" under
// Opdrachtgever, C8 under Datum.
office_test::workbook_parts opleveringsrapport()
{
    office_test::workbook_parts w;
    w.shared = {"leeg", "oud"};
    w.sheets = {{"Blad1", R"(<row r="5"><c r="C5" t="s"><v>0</v></c></row>)"
                          R"(<row r="7"><c r="C7" t="s"><v>1</v></c></row>)"}};
    w.names = {{"Naamwerk", "Blad1!$C$5"},
               {"[Naam]", "Blad1!$C$6"},
               {"Opdrachtgever", "Blad1!$C$7"},
               {"Datum", "Blad1!$C$8"}};
    return w;
}

class registration_workbook_cells : public registration_workbooks
{
protected:
    void SetUp() override
    {
        registration_workbooks::SetUp();
        ASSERT_TRUE(office_test::write_workbook(templates / "opleveringsrapport.xlsx",
                                                opleveringsrapport()));
        // The sample's standard forms put in, the standard data (form 05) typed over in
        // key order, and a row of another form.
        sample_tables({"registratieformulieren"});
        ASSERT_TRUE(plan->invoegenregistratieformulieren());
        for (const auto& [key, text] : std::vector<std::pair<std::string, std::string>>{
                 {"05000010", "Naam werk\t: {Rotonde Oost}"},
                 {"05000020", "Naam\t: {Jan {de} Vries}\r\n"},
                 {"05000030", "Opdrachtgever\t: gemeente"},
                 {"05000040", "Datum: 1 mei"},
                 {"10100010", "Naamwerk: {Fout}"}})
            ASSERT_TRUE(retype_row(table(), "60" + key, text)) << key;
        // The current row an item's first text row.
        item("010010", "711010");
        current = table().recno();
    }
    fs::path copy() const { return copies / "weg opleveringsrapport v001.xlsx"; }
    std::vector<std::string> cells(const fs::path& workbook)
    {
        std::string error;
        const auto sheet = office::read_first_sheet(workbook, &error);
        EXPECT_TRUE(sheet) << error;
        std::vector<std::string> out;
        for (int r = 4; r <= 7; ++r) {
            const bool there = sheet && r < int(sheet->rows.size()) && sheet->rows[r].size() > 2;
            out.push_back(there ? sheet->rows[r][2].text : "");
        }
        return out;
    }
    long current = 0;
};

TEST_F(registration_workbook_cells, opening_a_copy_fills_its_named_cells_and_saves_them)
{
    plan_face.picked = "opleveringsrapport";
    plan->insertregistratiedocument();
    ASSERT_TRUE(fs::exists(copy()));
    EXPECT_EQ(plan_face.desktop_opened, strings{copy().string()});
    // Blanks left out of the row's text: "Naam werk" belongs to Naamwerk; [Naam] is
    // matched without its brackets and the last of its rows wins; a row without "{"
    // fills nothing.
    EXPECT_EQ(cells(copy()), (strings{"Rotonde Oost ", "Jan  de  Vries ", "oud", ""}));
    EXPECT_EQ(table().recno(), current) << "the current row stays";
    EXPECT_NE(office_test::member(copy(), "xl/media/image1.png"), std::nullopt);
    EXPECT_EQ(office_test::member(copy(), "xl/styles.xml"),
              office_test::member(templates / "opleveringsrapport.xlsx", "xl/styles.xml"));

    // A copy that cannot be filled opens as it is.
    write(copy(), "geen werkmap");
    plan->registratiedocumentopenen(copy().string());
    EXPECT_EQ(bytes(copy()), "geen werkmap");
    EXPECT_EQ(plan_face.desktop_opened.size(), 2u);
}

TEST_F(registration_workbook_cells, printing_fills_a_scratch_copy_on_the_chosen_printer)
{
    fs::create_directories(copies);
    fs::copy_file(templates / "opleveringsrapport.xlsx", copy());
    const std::string stored = bytes(copy());
    print_test::print_stand_ins record(fs::path(dir.path().toStdString()) / "afdrukken");

    // No office program: said, nothing asked.
    prompts.answer(button::ok);
    plan->documentafdrukken(copy().string(), true, "");
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text,
              "Excel kan niet geopend worden. Afdrukken van dit document is niet mogelijk.");
    EXPECT_EQ(prompts.questions[0].title, "Afdrukken");
    EXPECT_EQ(prompts.questions[0].code, 64);
    EXPECT_EQ(plan_face.printers_asked, 0);

    plan_face.print_programs = record.programs;
    // The printer chooser cancelled: nothing printed.
    plan->documentafdrukken(copy().string(), true, "");
    EXPECT_EQ(plan_face.printers_asked, 1);
    EXPECT_EQ(record.jobs(), 0);

    plan_face.printer_answer = "Kantoor";
    plan->documentafdrukken(copy().string(), true, "Standaard");
    ASSERT_EQ(record.jobs(), 1);
    const strings job = record.job_arguments(0);
    ASSERT_EQ(job.size(), 6u);
    EXPECT_EQ(strings(job.begin(), job.begin() + 5),
              (strings{"-d", "Kantoor", "-t", "weg opleveringsrapport v001.pdf", "--"}));
    // What was printed (the stand-in's PDF is the workbook it was given): the row's text
    // with its blanks, so "Naam werk" does not fill Naamwerk.
    EXPECT_EQ(cells(record.job_file(0)), (strings{"leeg", "Jan  de  Vries ", "oud", ""}));
    EXPECT_EQ(bytes(copy()), stored) << "the copy keeps what it held";
    EXPECT_TRUE(fs::is_empty(record.programs.temp)) << "no scratch copy is left";

    // An .xls copy prints as it is.
    office::xls_writer xls;
    xls.text(0, 0, "Startmelding");
    ASSERT_TRUE(xls.save(copies / "weg startmelding v001.xls"));
    plan->documentafdrukken((copies / "weg startmelding v001.xls").string(), true, "");
    EXPECT_EQ(record.office_arguments().back(), (copies / "weg startmelding v001.xls").string());
    EXPECT_EQ(record.job_arguments(1).at(1), "Kantoor");

    // A copy that is no workbook: said.
    write(copy(), "geen werkmap");
    prompts.answer(button::ok);
    plan->documentafdrukken(copy().string(), true, "");
    ASSERT_EQ(prompts.questions.size(), 2u);
    EXPECT_EQ(prompts.questions[1].text,
              "Document kan niet geopend worden. Afdrukken van dit document is niet mogelijk.");
    EXPECT_EQ(prompts.questions[1].title, "Afdrukken");
    EXPECT_EQ(record.jobs(), 2);
    EXPECT_EQ(plan_face.printers_asked, 3);

    // A print command or an office program that fails: said, as for a linked document.
    fs::copy_file(templates / "opleveringsrapport.xlsx", copy(),
                  fs::copy_options::overwrite_existing);
    for (const char* which : {"lp", "soffice"}) {
        SCOPED_TRACE(which);
        plan_face.print_programs = record.programs;
        (std::string(which) == "lp" ? plan_face.print_programs.lp
                                    : plan_face.print_programs.office) =
            record.script(std::string(which) + "-faalt", "exit 1\n");
        prompts.questions.clear();
        prompts.answer(button::ok);
        plan->documentafdrukken(copy().string(), true, "");
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_EQ(prompts.questions[0].text,
                  copy().string() + "\rDocument kan niet geopend worden. Afdrukken van dit "
                                    "document is niet mogelijk.");
        EXPECT_EQ(prompts.questions[0].title, "Afdrukken");
    }
    EXPECT_TRUE(fs::is_empty(record.programs.temp)) << "no scratch copy is left";
}

} // namespace
