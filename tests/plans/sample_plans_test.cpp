// The plans made from the sample data folder as it is built: its master tables reach the
// rules on three free items of main code 711099 (the 2015 earthwork group).
#include "plan_fixture.h"

#include "document/document_table.h"
#include "platform/office/named_cells.h"
#include "platform/office/workbook_reader.h"

#include <gtest/gtest.h>

namespace {

using strings = std::vector<std::string>;
using ui::button;
namespace fs = std::filesystem;

class sample_plans : public ::testing::Test, public plan_fixture
{
protected:
    void SetUp() override
    {
        make_plans(false, SAMPLE_DATA_DIR);
        for (const char* number : {"010010", "010020", "010030"})
            item(number, "711099");
    }
    // The risk texts of an item (its safety-and-health rows of type "1").
    strings risks_of(const std::string& item)
    {
        strings out;
        xbase::table& t = table();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == item + "VG" &&
                text::rtrim(t.get("hoofdcode").as_string()) == "1")
                out.push_back(text::rtrim(t.get("tekstrtf").as_string()));
        return out;
    }
};

TEST_F(sample_plans, the_inspection_plan_takes_lines_by_code_and_frequency_and_the_documents)
{
    ASSERT_TRUE(plan->invoegenkeuringsplan(1));
    // The supervisor's heading and line without codes always, 1.2 on "22", not 1.3 on a
    // code no item has; the inspector's 2.1 (frequency "1") only under the first item.
    EXPECT_EQ(plan_lines(), (strings{"0:0", "000000:1", "000000:1.1", "000000:1.2", "010010:2.1",
                                     "010010:2.2", "010020:2.2", "010030:2.2"}));
    EXPECT_EQ(part("68"),
              (strings{"/0/", "/1/Keuringsplandocumenten", "6801/1/Keuringsschema van de directie",
                       "6802/1/Keuringsschema van de opzichter"}));
}

TEST_F(sample_plans, the_safety_plans_of_both_phases_take_the_templates_and_their_risks)
{
    ASSERT_TRUE(plan->invoegenvgplan(1));
    for (const char* item : {"010010", "010020", "010030"})
        EXPECT_EQ(risks_of(item), strings{"Kabels en leidingen in het tracé"})
            << item << ": the design phase's risk";
    const strings plan44 = part("44");
    ASSERT_FALSE(plan44.empty());
    EXPECT_EQ(plan44[1], "/1/Veiligheids- en gezondheidsplan ontwerpfase");
    for (const std::string& r : plan44)
        EXPECT_FALSE(r.starts_with("020301")) << "dropped on the way in";

    prompts.answer(button::yes); // the plan present is renewed
    prompts.answer(button::yes); // and its documents
    ASSERT_TRUE(plan->invoegenvgplan(2));
    for (const char* item : {"010010", "010020", "010030"})
        EXPECT_EQ(risks_of(item), strings{"Instorten van de sleuf"})
            << item << ": the execution phase's risk";
    EXPECT_EQ(part("44")[1], "/1/Veiligheids- en gezondheidsplan uitvoeringsfase");
}

TEST_F(sample_plans, the_registration_forms_feed_a_start_notice_workbook)
{
    settings.isregistratie2 = true;
    make_plans(false, SAMPLE_DATA_DIR);
    ASSERT_TRUE(plan->invoegenregistratieformulieren());
    const strings forms = part("60");
    ASSERT_GE(forms.size(), 3u);
    EXPECT_EQ(forms[2], "05000010/1/Projectomschrijving\t: {Reconstructie Dorpsstraat}");
    // Every label of the standard data stands before one tab and its colon, so that the
    // colons line up on the screen.
    for (const std::string& r : forms) {
        const auto colon = r.find(':');
        if (!r.starts_with("05") || colon == std::string::npos) continue;
        const std::string label =
            r.substr(r.rfind('/', colon) + 1, colon - r.rfind('/', colon) - 1);
        EXPECT_TRUE(label.ends_with("\t") && text::rtrim(label.substr(0, label.size() - 1)) ==
                                                 label.substr(0, label.size() - 1))
            << r;
    }
    for (const std::string& r : forms)
        EXPECT_TRUE(r.starts_with("/") || r.starts_with("05")) << r << ": workbook mode";

    plan_face.document_folder = dir.filePath("werk").toStdString();
    plan_face.picked = "startmelding";
    host.original = dir.filePath("voorbeeld.bst").toStdString();
    plan->insertregistratiedocument();
    ASSERT_EQ(plan_face.offered, (strings{"gereedmelding", "startmelding"}));
    const fs::path copy = fs::path(plan_face.document_folder) / "Registratieformulieren" /
                          "voorbeeld startmelding v001.xlsx";
    ASSERT_TRUE(fs::exists(copy));
    const auto names = office::defined_names(copy);
    ASSERT_TRUE(names);
    std::string value;
    for (const office::defined_name& n : *names)
        if (n.name == "Projectomschrijving") {
            ASSERT_EQ(n.areas.size(), 1u);
            const auto sheet = office::read_first_sheet(copy, nullptr);
            ASSERT_TRUE(sheet);
            const auto [row, column] = std::pair{n.areas[0].first_row, n.areas[0].first_column};
            ASSERT_LT(row, int(sheet->rows.size()));
            ASSERT_LT(column, int(sheet->rows[row].size()));
            value = sheet->rows[row][column].text;
        }
    EXPECT_EQ(text::rtrim(value), "Reconstructie Dorpsstraat");
}

} // namespace
