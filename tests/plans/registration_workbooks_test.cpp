// The registration workbooks: the picker's list, the copies by version under the
// document's identifier, a new version from the template or the previous copy, and names
// that would lead outside the folder.
#include "plan_fixture.h"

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

} // namespace
