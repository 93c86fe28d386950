/*
 * Feeds tables of other calculation packages to the tariff importers and compares the rows that
 * arrive in the sample tables with written-out text. A test writes its source table into a folder
 * of its own, queues the file choice and the message answers, and then calls the importer, which
 * takes them from the prompter while it runs. Questions pile up over the runs of one test, so
 * later checks pick a message by its index or from the back.
 */
#include "import_fixture.h"

#include "imports/tariff_imports.h"
#include "platform/xbase/dbf_format.h"

namespace imports_test {
namespace {

using cells = std::vector<xbase::value>;

class package_tables : public import_fixture
{
protected:
    // A dBASE III table of another package; `version` is written over its first byte.
    fs::path table(const std::string& name, const std::string& fields,
                   const std::vector<cells>& rows, int version = 3)
    {
        fs::create_directories(source_);
        const fs::path file = source_ / name;
        xbase::table::create(file, xbase::parse_field_list(fields));
        {
            // The inner block ends the table object's life before the file is read back as bytes;
            // patching a table that is still open could lose rows or the new first byte.
            auto t = xbase::table::open(file);
            for (const cells& r : rows) {
                t->append_blank();
                // Cells go in by field position, so a row must follow the order of the field list;
                // a shorter row leaves its last fields blank.
                for (int i = 0; i < static_cast<int>(r.size()); ++i)
                    t->set(i, r[i]);
            }
        }
        std::string bytes = bytes_of(file);
        bytes[0] = static_cast<char>(version);
        write_file(file, bytes);
        return file;
    }
    // The importer on the file the dialog answers; its messages answered.
    bool run(bool (*importer)(const tarnok::import_env&, double), const fs::path& chosen,
             int messages = 1)
    {
        // The importer asks while it runs, so the answers have to be waiting: the file first, then
        // one OK per expected message, none when messages is 0.
        prompter_.answer_file(ui::file_choice{chosen.string()});
        for (int i = 0; i < messages; ++i)
            prompter_.answer(ui::button::ok);
        const bool done = importer(env_, 0);
        EXPECT_EQ(prompter_.answers_left(), 0u);
        return done;
    }
    std::vector<std::string> texts() const
    {
        // Questions only: a notice, such as the one for an empty file, is kept apart in notices
        // and needs no answer.
        std::vector<std::string> out;
        for (const auto& q : prompter_.questions)
            out.push_back(q.text);
        return out;
    }
    std::map<std::string, std::string> sources()
    {
        std::map<std::string, std::string> out;
        for (const auto& f : fs::directory_iterator(source_))
            out[f.path().filename().string()] = bytes_of(f.path());
        return out;
    }
    std::vector<std::string> added(const std::vector<std::string>& before,
                                   const std::vector<std::string>& fields)
    {
        // Cuts off the old rows by count, not by content. This holds while an import appends
        // behind them and removes none.
        std::vector<std::string> now = rows("tari", 0, fields);
        return {now.begin() + static_cast<long>(before.size()), now.end()};
    }
    const fs::path source_ = root_ / "xcalc";
    const std::vector<std::string> fields_ = {"nivo",      "elementsoo", "nummer", "kop",
                                              "opmerking", "eenheid_c",  "bedrag", "type"};
};

// Dots drop out of the code, so A.10.0 becomes A100, and its first letter picks the heading and
// the type: 1 under A, 4 under m, T and O. T100 is in the sample already and L500 has no
// description; both are passed over, and L gets no heading either. A row without a unit, O600,
// stays an ordinary line here.
TEST_F(package_tables, xcalc_resources_become_tariffs_under_a_heading_per_letter)
{
    // A version byte XCalc leaves behind that the engine would not take as it is.
    const fs::path bron = table("BRON.DBF", "rbrkode C(10); romschr C(40); reenh C(4); reenhpr N(10,2)",
                                {{"A.10.0", "Grondwerker", "uur", 45.5},
                                 {"A200", "Uitvoerder", "uur", 60.0},
                                 {"m.300", "kraan klein", "uur", 80.0},
                                 {"T400", "Zand", "m3", 12.0},
                                 {"T100", "Bestaat al", "uur", 1.0},
                                 {"L500", "", "st", 3.0},
                                 {"O600", "Rest", "", 1.0}},
                                0x04);
    const auto before = rows("tari", 0, fields_);
    const auto files = sources();
    ASSERT_TRUE(run(tarnok::impxcalcstam, bron));
    EXPECT_EQ(texts(), (std::vector<std::string>{"Klaar met importeren XCalc bronbestand"}));
    EXPECT_EQ(added(before, fields_),
              (std::vector<std::string>{
                  "nivo=00|elementsoo=00|nummer=A|kop=1|opmerking=Arbeid|eenheid_c=|bedrag=0|type=0|",
                  "nivo=00|elementsoo=00|nummer=A100|kop=0|opmerking=Grondwerker|eenheid_c=uur|"
                  "bedrag=45.5|type=1|",
                  "nivo=00|elementsoo=00|nummer=A200|kop=0|opmerking=Uitvoerder|eenheid_c=uur|"
                  "bedrag=60|type=1|",
                  // Lower case: unknown; the sample's heading "T" serves again.
                  "nivo=00|elementsoo=00|nummer=m|kop=1|opmerking=Onbekend|eenheid_c=|bedrag=0|"
                  "type=0|",
                  "nivo=00|elementsoo=00|nummer=m300|kop=0|opmerking=kraan klein|eenheid_c=uur|"
                  "bedrag=80|type=4|",
                  "nivo=00|elementsoo=00|nummer=T400|kop=0|opmerking=Zand|eenheid_c=m3|"
                  "bedrag=12|type=4|",
                  "nivo=00|elementsoo=00|nummer=O|kop=1|opmerking=Overige|eenheid_c=|bedrag=0|"
                  "type=0|",
                  "nivo=00|elementsoo=00|nummer=O600|kop=0|opmerking=Rest|eenheid_c=|bedrag=1|"
                  "type=4|"}));
    EXPECT_EQ(sources(), files);
    EXPECT_TRUE(fs::is_empty(temp_));
    EXPECT_EQ(tari().mode(), xbase::open_mode::shared);
    // Twice: nothing more.
    const auto once = rows("tari", 0, fields_);
    ASSERT_TRUE(run(tarnok::impxcalcstam, bron));
    EXPECT_EQ(rows("tari", 0, fields_), once);
}

// A refused table is no failure to the caller: the importer returns true and ends with its done
// message. False is kept for having no file to import.
TEST_F(package_tables, a_wrong_or_empty_table_is_said_and_the_done_message_follows)
{
    const auto before = table_files();
    const fs::path bron = table("bron.dbf", "code C(10); romschr C(40)", {{"A1", "x"}});
    ASSERT_TRUE(run(tarnok::impxcalcstam, bron, 2));
    EXPECT_EQ(texts(), (std::vector<std::string>{"XCalc bronbestand is niet correct",
                                                 "Klaar met importeren XCalc bronbestand"}));
    EXPECT_EQ(prompter_.questions[0].code, 48);
    write_file(bron, "");
    // One answer is enough although two texts appear: the empty file is told by a notice, the end
    // by a question.
    ASSERT_TRUE(run(tarnok::impxcalcstam, bron));
    EXPECT_EQ(prompter_.notices.back(), "Bestand is leeg!");
    EXPECT_EQ(texts().back(), "Klaar met importeren XCalc bronbestand");
    EXPECT_EQ(table_files(), before);
    // No bron.dbf beside the chosen file, and a cancelled dialog: false, nothing said.
    fs::remove(bron);
    const fs::path other = table("andere.dbf", "x C(1)", {});
    EXPECT_FALSE(run(tarnok::impxcalcstam, other, 0));
    prompter_.answer_file(std::nullopt);
    // Called directly, because run() would queue a chosen file in place of the cancelled dialog.
    EXPECT_FALSE(tarnok::impxcalcstam(env_, 0));
    EXPECT_EQ(table_files(), before);
}

// Unlike the resources, packages are not held against what is there: the same files imported again
// give the same rows again. Build-up lines come from Begritm.dbf beside the chosen file and do not
// depend on their package having been added.
TEST_F(package_tables, xcalc_packages_and_their_build_up_are_added_each_run)
{
    const fs::path packages =
        table("Begrpst.dbf",
              "rbgkode C(12); romschr C(40); reenh C(4); reenhpr N(10,2); rhoev N(10,2)",
              {{"10", "Hoofdstuk", "", 0.0, 0.0},
               {"10.01.01", "Sleuf graven", "m1", 25.0, 100.0},
               {"10.01.02", "", "m1", 1.0, 1.0}},
              0x30);
    table("Begritm.dbf",
          "rbgkode C(12); rbrkode C(10); romschr C(40); rhoev N(10,2); rprod N(10,2); "
          "rnorm N(10,3)",
          {{"10.01.01", "A.100", "Grondwerker", 8.0, 4.0, 2.0},
           {"10.01.02", "M200", "Kraan", 5.0, 0.0, 2.0},
           {"10.01.01", "T400", "Zand", 3.0, 3.0, 0.0}});
    const auto files = sources();
    ASSERT_TRUE(run(tarnok::impxcalcwpstam, packages));
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"Klaar met importeren XCalc werkpakkettenbestand"}));
    // Package 10.01.02 has no description and is missing here. The row without a unit becomes the
    // heading; for the other, rhoev 100 and reenhpr 25 arrive as quantity and amount.
    const std::vector<std::string> package_rows = {
        "nivo=01|nummer=10|kop=1|opmerking=Hoofdstuk|hoeveelhd=0|bedrag=0|",
        "nivo=01|nummer=100101|kop=0|opmerking=Sleuf graven|hoeveelhd=100|bedrag=25|"};
    const std::vector<std::string> link_rows = {
        // 8 / (2 / 4); the package without a description still gets its line; rprod or
        // rnorm 0: quantity 0.
        "wpakket=100101|tarief=A100|opmerking=Grondwerker|hoeveelhd=16|hvrtarief=8|"
        "prod_kader=4|productie=2|",
        "wpakket=100102|tarief=M200|opmerking=Kraan|hoeveelhd=0|hvrtarief=5|prod_kader=0|"
        "productie=2|",
        "wpakket=100101|tarief=T400|opmerking=Zand|hoeveelhd=0|hvrtarief=3|prod_kader=3|"
        "productie=0|"};
    const std::vector<std::string> element_fields = {"nivo",      "nummer", "kop", "opmerking",
                                                     "hoeveelhd", "bedrag"};
    const std::vector<std::string> pm_fields = {"wpakket",   "tarief",     "opmerking", "hoeveelhd",
                                                "hvrtarief", "prod_kader", "productie"};
    // Keeps the imported rows apart from the sample's. Element rows are matched by nummer=10 and
    // link rows by wpakket=1001, so the codes of new source rows must start the same way or they
    // drop out unseen.
    auto of_xcalc = [&](const std::vector<std::string>& all) {
        std::vector<std::string> out;
        for (const std::string& r : all)
            if (r.find("nummer=10") != std::string::npos || r.find("wpakket=1001") != std::string::npos)
                out.push_back(r);
        return out;
    };
    EXPECT_EQ(of_xcalc(rows("tari", 0, element_fields)), package_rows);
    EXPECT_EQ(of_xcalc(rows("pm", 0, pm_fields)), link_rows);
    ASSERT_TRUE(run(tarnok::impxcalcwpstam, packages));
    std::vector<std::string> twice = package_rows;
    twice.insert(twice.end(), package_rows.begin(), package_rows.end());
    EXPECT_EQ(of_xcalc(rows("tari", 0, element_fields)), twice);
    EXPECT_EQ(of_xcalc(rows("pm", 0, pm_fields)).size(), 6u);
    EXPECT_EQ(sources(), files);
    // Without Begritm.dbf: named, then done.
    fs::remove(source_ / "Begritm.dbf");
    ASSERT_TRUE(run(tarnok::impxcalcwpstam, packages, 2));
    // Indexes 0 and 1 hold the done messages of the two earlier runs; this run's own done message
    // follows at 3.
    EXPECT_EQ(texts()[2], "Het bestand Begritm.dbf ontbreekt of kan niet gelezen worden.");
}

// A row without a unit becomes a heading under its own number and keeps its price, with type 4,
// where the resource import makes headings of its own with amount 0 and type 0. T100 exists in the
// sample and is passed over.
TEST_F(package_tables, hesper_tariffs_are_added_once_and_a_row_without_unit_heads)
{
    const fs::path dcr =
        table("gpprdp01.dcr", "b_ppkod C(12); b_omsch C(40); b_eenhd C(4); b_prijs N(10,2)",
              {{"H1", "Hesper kop", "", 7.5}, {"H100", "Hesper tarief", "st", 2.25},
               {"T100", "Bestaat al", "uur", 9.0}});
    const auto before = rows("tari", 0, fields_);
    const auto files = sources();
    ASSERT_TRUE(run(tarnok::imp_hespertarieven, dcr));
    EXPECT_EQ(texts(), (std::vector<std::string>{"Klaar met importeren Hesper tarievenbestand"}));
    EXPECT_EQ(added(before, fields_),
              (std::vector<std::string>{
                  "nivo=00|elementsoo=00|nummer=H1|kop=1|opmerking=Hesper kop|eenheid_c=|"
                  "bedrag=7.5|type=4|",
                  "nivo=00|elementsoo=00|nummer=H100|kop=0|opmerking=Hesper tarief|eenheid_c=st|"
                  "bedrag=2.25|type=4|"}));
    EXPECT_EQ(sources(), files);
    const fs::path wrong = table("gpprdp02.dcr", "code C(3)", {});
    ASSERT_TRUE(run(tarnok::imp_hespertarieven, wrong, 2));
    EXPECT_EQ(texts()[1], "Hesper tarievenbestand is niet correct");
}

} // namespace
} // namespace imports_test
