/*
 * Checks the imports that write to a set folder with tables of its own, from a fixed-width text
 * file built column by column. The fixture creates those tables, queues the answers that the
 * import will ask for and reads the result back through a separate session. The tests cover the
 * tariffs, the work packages with their calculated production and quantity, and the ways in which
 * a run stops early. In those last cases the tariff file must keep its bytes.
 */
#include "import_fixture.h"

#include "imports/lorvik_legacy.h"
#include "imports/master_hold.h"
#include "platform/text/date.h"

namespace imports_test {
namespace {

using xbase::field_def;
using xbase::field_type;

class lorvik_legacy : public import_fixture
{
protected:
    void SetUp() override
    {
        import_fixture::SetUp();
        fs::create_directories(folder_);
        const std::vector<field_def> tari = {{"nummer", field_type::character, 6},
                                             {"omschrijf", field_type::character, 30},
                                             {"eenheid_c", field_type::character, 4},
                                             {"bedrag", field_type::numeric, 12, 2},
                                             {"regelnr", field_type::numeric, 3},
                                             {"pr_intern", field_type::numeric, 12, 2},
                                             {"datum", field_type::date},
                                             {"import", field_type::logical}};
        // Packages and their variants share this table and are told apart by the length of the
        // number: 1001 is a package and 1001001 its first variant.
        const std::vector<field_def> pakk95 = {{"nummer", field_type::character, 9},
                                               {"regelnr", field_type::numeric, 3},
                                               {"opmerking", field_type::memo},
                                               {"hoeveelhd", field_type::numeric, 12, 3},
                                               {"eenheid", field_type::character, 4}};
        const std::vector<field_def> pm95 = {
            {"wpakket", field_type::character, 9},    {"omr_factor", field_type::numeric, 8, 3},
            {"aant_pers", field_type::numeric, 8, 2}, {"productie", field_type::numeric, 12, 3},
            {"tarief", field_type::character, 6},     {"hoeveelhd", field_type::numeric, 12, 3}};
        // Hand-made: a set folder of its own tables is the layout only older versions
        // write; its tariff table holds a row the import is to replace.
        xbase::table::create(folder_ / "tari.dbf", tari);
        xbase::table::create(folder_ / "pakk95.dbf", pakk95);
        xbase::table::create(folder_ / "pm95.dbf", pm95);
        auto old = xbase::table::open(folder_ / "tari.dbf");
        old->append_blank();
        old->set("nummer", "OUD");
        // Closes the table, which writes the row out and leaves the file free for the import. An
        // open handle would count as use by another.
        old.reset();
        env_legacy_.data_folder = data_;
        // The folder and the name are both quoted in the question before overwriting, so the
        // expected text there depends on these values.
        env_legacy_.calc_folder = folder_;
        env_legacy_.calc_name = "3 oud";
    }
    std::vector<std::string> table_rows(const std::string& stem,
                                        const std::vector<std::string>& fields)
    {
        // A session of its own opens the files as the import left them and closes them again on
        // return, so the next import does not find them in use.
        xbase::session s;
        xbase::table& t = s.open(folder_ / (stem + ".dbf"), "legacy");
        std::vector<std::string> out;
        for (t.go_top(); !t.eof(); t.skip(1)) {
            std::string line;
            for (const std::string& f : fields) {
                const xbase::value v = t.get(f);
                line += f + "=";
                if (v.kind() == xbase::value_kind::number) {
                    std::ostringstream o;
                    o << v.as_number();
                    line += o.str();
                } else if (v.kind() == xbase::value_kind::character) {
                    line += text_of(v.as_string());
                } else if (v.kind() == xbase::value_kind::logical) {
                    line += v.as_logical() ? "T" : "F";
                } else if (v.kind() == xbase::value_kind::date) {
                    // The import stamps rows with the current date. Replacing it by a fixed word
                    // keeps the expected texts the same from day to day.
                    line += v.as_date() == text::date::today() ? "vandaag" : v.as_date().dtos();
                }
                line += "|";
            }
            out.push_back(line);
        }
        return out;
    }
    // Hand-made: the text is Lorvik's own export, which the program only reads.
    void source(const std::vector<std::string>& lines)
    {
        std::string content;
        for (const std::string& l : lines)
            content += l + "\r\n";
        write_cp1252(root_ / "lorvik.txt", content);
        // The answers are queued in the order in which the import asks: consent, file, closing
        // message. A test that stops halfway queues its own answers instead.
        prompter_.answer(ui::button::ok); // the question before overwriting
        prompter_.answer_file(ui::file_choice{(root_ / "lorvik.txt").string()});
        prompter_.answer(ui::button::ok); // the done message
    }

    const fs::path folder_ = root_ / "set3";
    tarnok::legacy_env env_legacy_;
};

TEST_F(lorvik_legacy, tariffs_replace_the_table_of_the_set_folder)
{
    const std::string old = bytes_of(folder_ / "tari.dbf");
    // The number stands at column 1, the text at 7, the unit at 28 and the price at 32. The first
    // line and the one numbered 999999 must not give a row, and the "KOP" line becomes a heading
    // with price 0.
    source({columns({{1, "1"}, {7, "GRONDWERK"}}), columns({{1, "10"}, {7, "Grond KOP"}}),
            columns({{1, "10100"}, {7, "Zand ë"}, {28, "m3"}, {32, "12,50"}}),
            columns({{1, "205"}, {7, "Klei"}, {28, "ton"}, {32, "3,5"}}),
            columns({{1, "999999"}, {7, "Totaal"}, {32, "99"}})});
    ASSERT_TRUE(tarnok::implorviktarieven(env_legacy_));
    EXPECT_EQ(
        prompter_.questions[0].text,
        "Dit bestand wordt geimporteerd in\ncalculatie-set: 3 oud\npad: " + folder_.string() +
            "\n\nHet tarieven bestand in deze calculatie-set\nwordt overschreven!");
    EXPECT_EQ(prompter_.questions[0].code, 49);
    // A 1 is put in after the third digit of a tariff number: 10100 becomes 101100 and 205 becomes
    // 2051, while the two digits of heading 10 stay as they are. "Klei" comes back in lower case
    // and "Zand ë" keeps its capital. The row OUD is gone.
    EXPECT_EQ(table_rows("tari", {"nummer", "omschrijf", "eenheid_c", "bedrag", "regelnr",
                                  "pr_intern", "datum", "import"}),
              (std::vector<std::string>{
                  "nummer=10|omschrijf=grond kop|eenheid_c=|bedrag=0|regelnr=1|pr_intern=0|"
                  "datum=vandaag|import=T|",
                  "nummer=101100|omschrijf=Zand ë|eenheid_c=m3|bedrag=12.5|regelnr=1|"
                  "pr_intern=12.5|datum=vandaag|import=T|",
                  "nummer=2051|omschrijf=klei|eenheid_c=ton|bedrag=3.5|regelnr=1|"
                  "pr_intern=3.5|datum=vandaag|import=T|"}));
    // The backup has the bytes from before the import, so the replaced row can still be found
    // there.
    EXPECT_EQ(bytes_of(folder_ / "tari.bak"), old);
    // The empty second notice takes the first one off the screen.
    EXPECT_EQ(prompter_.notices,
              (std::vector<std::string>{"Ogenblikje, bezig met importeren...", ""}));
    EXPECT_EQ(prompter_.questions.back().text, "Klaar met importeren tarieven...");
}

TEST_F(lorvik_legacy, without_consent_or_file_or_data_folder_nothing_happens)
{
    const std::string old = bytes_of(folder_ / "tari.dbf");
    prompter_.answer(ui::button::cancel);
    EXPECT_FALSE(tarnok::implorviktarieven(env_legacy_));
    // Without a set folder the question is the short one, with no name or path in it. Consent is
    // given this time, and the run stops because no file is chosen.
    env_legacy_.calc_folder.clear();
    prompter_.answer(ui::button::ok);
    prompter_.answer_file(std::nullopt);
    EXPECT_FALSE(tarnok::implorvikpakk(env_legacy_));
    EXPECT_EQ(prompter_.questions.back().text,
              "Het huidige werkpakketten bestand wordt overschreven!");
    // With no data folder the import returns before it asks anything, so no answer is queued and
    // the count of questions stays at 2.
    env_legacy_.data_folder.clear();
    EXPECT_FALSE(tarnok::implorviktarieven(env_legacy_));
    EXPECT_EQ(prompter_.questions.size(), 2u);
    EXPECT_EQ(bytes_of(folder_ / "tari.dbf"), old);
    EXPECT_FALSE(fs::exists(folder_ / "tari.bak"));
}

TEST_F(lorvik_legacy, work_packages_with_one_and_with_several_variants)
{
    // The first package has its quantity on a line without a text of its own and so gets one
    // variant. The second has two texts at column 34, each starting a variant. Tariff lines carry
    // the tariff at 27, the persons at 55 and an amount at 65.
    source({
        columns({{1, "10"}, {8, "GRONDWERK Algemeen"}}),
        columns({{10, "1001"}, {17, "Ontgraven"}}),
        columns({{110, "12,5"}, {120, "m3"}}),
        columns({{27, "10100"}, {55, "2"}, {65, "10"}}),
        columns({{27, "10200"}, {55, "1"}, {65, "0"}}),
        columns({{27, "10300"}, {55, "0"}, {65, "8"}}),
        columns({{5, "produktie"}, {65, "4"}}),
        columns({{10, "1002"}, {17, "Bestraten"}}),
        "",
        columns({{34, "Klinkers"}, {106, "20"}, {120, "m2"}}),
        columns({{27, "20100"}, {55, "1"}, {65, "5"}}),
        columns({{34, "Tegels"}}),
        columns({{27, "20200"}, {55, "2"}, {65, "10"}}),
    });
    ASSERT_TRUE(tarnok::implorvikpakk(env_legacy_));
    // Variant numbers are the package number with 001, 002 and so on behind it. The single variant
    // takes over the text "Ontgraven" from its package. Tegels gives no quantity and keeps the 20
    // m2 of Klinkers before it.
    EXPECT_EQ(table_rows("pakk95", {"nummer", "regelnr", "opmerking", "hoeveelhd", "eenheid"}),
              (std::vector<std::string>{
                  "nummer=10|regelnr=1|opmerking=grondwerk algemeen|hoeveelhd=0|eenheid=|",
                  "nummer=1001|regelnr=1|opmerking=Ontgraven|hoeveelhd=0|eenheid=|",
                  "nummer=1001001|regelnr=1|opmerking=Ontgraven|hoeveelhd=12.5|eenheid=m3|",
                  "nummer=1002|regelnr=1|opmerking=Bestraten|hoeveelhd=0|eenheid=|",
                  "nummer=1002001|regelnr=1|opmerking=Klinkers|hoeveelhd=20|eenheid=m2|",
                  "nummer=1002002|regelnr=1|opmerking=Tegels|hoeveelhd=20|eenheid=m2|"}));
    // Production is the amount at 65 divided by the persons: 10 / 2 = 5, which makes the quantity
    // 12.5 / 5 = 2.5. Tariff 102100 has amount 0 and takes the 4 from the "produktie" line that
    // follows, so 12.5 / 4 = 3.125. With 0 persons both results are 0, so nothing is divided by
    // zero.
    EXPECT_EQ(table_rows("pm95", {"wpakket", "tarief", "omr_factor", "aant_pers", "productie",
                                  "hoeveelhd"}),
              (std::vector<std::string>{
                  "wpakket=1001001|tarief=101100|omr_factor=1|aant_pers=2|productie=5|"
                  "hoeveelhd=2.5|",
                  "wpakket=1001001|tarief=102100|omr_factor=1|aant_pers=1|productie=4|"
                  "hoeveelhd=3.125|",
                  "wpakket=1001001|tarief=103100|omr_factor=1|aant_pers=0|productie=0|"
                  "hoeveelhd=0|",
                  "wpakket=1002001|tarief=201100|omr_factor=1|aant_pers=1|productie=5|"
                  "hoeveelhd=4|",
                  "wpakket=1002002|tarief=202100|omr_factor=1|aant_pers=2|productie=5|"
                  "hoeveelhd=4|"}));
    // This import fills two tables, so there must be a backup of both.
    EXPECT_TRUE(fs::exists(folder_ / "pakk95.bak"));
    EXPECT_TRUE(fs::exists(folder_ / "pm95.bak"));
    EXPECT_EQ(prompter_.questions.back().text, "Klaar met importeren werkpakketten");
}

TEST_F(lorvik_legacy, a_table_in_use_elsewhere_stops_before_anything_is_emptied)
{
    const std::string old = bytes_of(folder_ / "tari.dbf");
    // The table is held after its bytes have been read and before the import starts. Consent and
    // file choice still go through; the refusal comes after them and uses up the last answer.
    held_elsewhere other(folder_ / "tari.dbf");
    prompter_.answer(ui::button::ok);
    write_file(root_ / "l.txt", "10100 Zand\r\n");
    prompter_.answer_file(ui::file_choice{(root_ / "l.txt").string()});
    prompter_.answer(ui::button::ok);
    EXPECT_FALSE(tarnok::implorviktarieven(env_legacy_));
    EXPECT_EQ(prompter_.questions.back().text, tarnok::tables_in_use_message);
    // Equal bytes show that the row from the setup is still there, so the tables were claimed
    // before any was emptied.
    EXPECT_EQ(bytes_of(folder_ / "tari.dbf"), old);
}

} // namespace
} // namespace imports_test
