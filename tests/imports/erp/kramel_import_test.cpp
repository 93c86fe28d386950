// The ERP link's article import against a loopback FTP server: the rebuilt sets from 10 up,
// the ignore list, the build-up found in its set, as a copy from another set or not at all,
// the exchange files, and master data left as it was by every failure on the way.
#include "import_fixture.h"

#include "ftp_server.h"
#include "imports/erp/kramel_import.h"
#include "imports/master_hold.h"

#include <sstream>

namespace imports_test {
namespace {

const std::string password = "geheim wachtwoord";

// The separator goes in front of each field but the first, so empty fields keep their place: "A",
// "", "B" with ";" gives "A;;B", and empty fields at the end leave their separators standing.
// kept_sets() uses it with a newline to join rows.
std::string joined(const std::vector<std::string>& fields, const std::string& sep)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? sep : "") + fields[i];
    return line;
}

// The article file of the cases, with its fields separated by `sep`.
std::string article_file(const std::string& sep)
{
    // The rows differ in what they put to the test. Zand comes twice unchanged and gives one
    // element, while Kraan comes twice with another last group and gives two. Amounts have a comma
    // or a point. One number has 18 digits, one more than ends up in the table. Grind has a tariff
    // in R2 alone, yet packages of R1 use it, and package 7001 belongs to R9, for which there are
    // no tariff lines.
    const std::vector<std::vector<std::string>> data = {
        {"A", "1001", "Zand", "R1", "Regio een", "CS1", "0007", "Grondwerk", "Grond", "", "", "",
         "12,50", "m3", "", ""},
        {"A", "1001", "Zand", "R1", "Regio een", "CS1", "0007", "Grondwerk", "Grond", "", "", "",
         "12,50", "m3", "", ""},
        {"W", "1002", "Uurloon één", "R1", "Regio een", "CS1", "9002", "Arbeid", "Grond", "Arbeid", "",
         "", "45.5", "uur", "", ""},
        {"S", "1003", "Kraan", "R1", "Regio een", "CS1", "1200", "Materieel", "Grond", "Machines",
         "Kraan", "Klein", "100", "st", "", ""},
        {"S", "1003", "Kraan", "R1", "Regio een", "CS1", "1200", "Materieel", "Grond", "Machines",
         "Kraan", "Groot", "100", "st", "", ""},
        {"X", "123456789012345678", "Lang nummer", "R1", "Regio een", "CS1", "", "", "Hout", "",
         "", "", "1", "st", "", ""},
        {"A", "2001", "Grind", "R2", "Regio twee", "CS1", "", "", "Steen", "", "", "", "8", "ton",
         "", ""},
        {"H", "5001", "Pakket een", "R1", "Regio een", "CS1", "1200", "Bestrating", "Pakket", "",
         "", "", "300", "", "2", "m2"},
        {"P", "1001", "Zand", "0.5", "m3"},
        {"P", "1001", "Zand", "0.5", "m3"},
        {"P", "2001", "Grind", "0,5", "ton"},
        {"P", "123456789012345678", "Lang", "1", "st"},
        {"H", "5002", "Pakket twee", "R1", "Regio een", "CS1", "1200", "Bestrating", "Pakket", "",
         "", "", "10", "", "1,5", "m2"},
        {"P", "2001", "Grind", "1", "ton"},
        {"H", "7001", "Los pakket", "R9", "Regio negen", "CS9", "", "", "Pakket", "", "", "", "1",
         "", "1", "st"},
        {"P", "1001", "Zand", "1", "m3"},
    };
    // Articles count from BEGIN up to the end marker, written here in lower case. The title above
    // the block must not be read as an article.
    std::string out = "Tavrik artikelen\r\nBEGIN\r\n";
    for (const auto& fields : data)
        out += joined(fields, sep) + "\r\n";
    out += "end\r\n";
    // A well-formed article below the end marker: number 9999 would turn up as an extra row in set
    // 10 if reading went on past it.
    out += joined({"A", "9999", "Buiten", "R1", "Regio een", "CS1", "", "", "Grond", "", "", "",
                   "1", "st", "", ""},
                  sep) +
           "\r\n";
    return out;
}

class kramel_import : public import_fixture
{
public: // the failure table arranges its cases on the fixture
    void SetUp() override
    {
        // The base comes first, since it copies the data folder and opens the tables whose field
        // names are read below.
        import_fixture::SetUp();
        fs::create_directories(local_);
        fs::create_directories(server_.root() / "artikelen");
        settings_.host = server_.address();
        settings_.require_tls = false; // the stand-in server has no TLS
        settings_.user = "gebruiker";
        settings_.password = password;
        settings_.article_folder = "/artikelen/";
        settings_.local_folder = local_;
        // Field names are noted before a run, so that a column added by the run stays out of the
        // comparison in kept_sets().
        for (int f = 0; f < tari().field_count(); ++f)
            element_fields_.push_back(tari().field(f).name);
        for (int f = 0; f < pm().field_count(); ++f)
            link_fields_.push_back(pm().field(f).name);
    }

    void put(const std::string& path, const std::string& content)
    {
        // Parent folders are made on the way, so "xml/stam.xml" needs no preparation. An existing
        // file is overwritten, which the test with two separators relies on.
        fs::create_directories((server_.root() / path).parent_path());
        write_file(server_.root() / path, content);
    }

    void run() { tarnok::imp_kramel(env_, settings_, true); }

    // The rows of a set in file order, as "field=value|" texts.
    std::vector<std::string> described(const std::string& alias, double set,
                                       const std::vector<std::string>& fields)
    {
        // Records are taken by number and not through the index, so the texts show the order in
        // which the rows stand in the file. A null leaves nothing before its bar, and a number
        // prints in its short form, 12.50 as 12.5.
        xbase::table& t = s_.get(alias);
        std::vector<std::string> out;
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (t.deleted() || t.get("calcset").as_number() != set) continue;
            std::string line;
            for (const std::string& f : fields) {
                const xbase::value v = t.get(f);
                std::ostringstream o;
                if (v.kind() == xbase::value_kind::number)
                    o << v.as_number();
                else if (!v.is_null())
                    o << text_of(v.as_string());
                line += o.str() + "|";
            }
            out.push_back(line);
        }
        return out;
    }

    std::vector<std::string> set_rows()
    {
        xbase::table& t = s_.get("calcsets");
        std::vector<std::string> out;
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (t.deleted()) continue;
            std::ostringstream o;
            o << t.get("nummer").as_number() << " " << text_of(t.get("omschrijf").as_string());
            out.push_back(o.str());
        }
        // The sort is on text, which suits the sets used here: "1 " comes before "10 " because a
        // space sorts below a digit. A set 2 would land after 11.
        std::sort(out.begin(), out.end());
        return out;
    }

    // The kept sets' rows with the bytes of the fields they had before the run.
    std::string kept_sets()
    {
        std::string out;
        for (const auto& [alias, fields] :
             {std::pair{"tari", &element_fields_}, std::pair{"pm", &link_fields_}}) {
            xbase::table& t = s_.get(alias);
            std::vector<std::string> rows;
            for (long n = 1; n <= t.reccount(); ++n) {
                t.go(n);
                if (t.deleted() || t.get("calcset").as_number() >= 10) continue;
                std::string line;
                // For a memo the text is taken, since its raw bytes are a pointer into the .fpt
                // file that can change while the text stays the same. _NULLFLAGS is passed over
                // because its bits follow the table's nullable columns, so an added column could
                // alter it in untouched rows.
                for (const std::string& f : *fields)
                    if (f != "_NULLFLAGS")
                        line += t.field(t.field_index(f)).type == xbase::field_type::memo
                                    ? t.get(f).as_string()
                                    : std::string(t.raw(t.field_index(f)));
                rows.push_back(line);
            }
            // Sorting makes the comparison independent of where the kept records stand after a
            // rebuild. The row count put in front makes a lost or doubled row easy to see.
            std::sort(rows.begin(), rows.end());
            out += alias + std::to_string(rows.size()) + ":" + joined(rows, "\n");
        }
        return out;
    }

    std::map<std::string, std::string> master_files()
    {
        auto files = table_files();
        for (const char* f : {"calcsets.dbf", "calcsets.fpt", "calcsets.cdx"})
            files[f] = bytes_of(data_ / f);
        return files;
    }

    std::string everything_shown() const
    {
        std::string all;
        for (const auto& q : prompter_.questions)
            all += q.title + "\n" + q.text + "\n";
        for (const auto& s : prompter_.statuses)
            all += s + "\n";
        return all;
    }

    net_test::ftp_server server_{"gebruiker", password};
    const fs::path local_ = root_ / "tavrik";
    tarnok::kramel_settings settings_;
    std::vector<std::string> element_fields_, link_fields_;
};

// The expected texts follow this order. In "00|C    1001|0|Zand|m3|12.5|12.5|3|0|A|Grond|0007|"
// the level is 00, kop is 0 for an element where headings have 1, and the last three are the sap
// fields. Changing the list means changing those texts.
const std::vector<std::string> element_view = {"nivo",  "nummer",    "kop",     "opmerking",
                                               "eenheid_c", "bedrag", "bedragex", "type",
                                               "hoeveelhd", "sapqual", "sapdisp", "sapactiv"};
const std::vector<std::string> link_view = {"nivo",      "wpakket",   "tcalcset", "tnivo",
                                            "tarief",    "hoeveelhd", "productie", "elementsoo",
                                            "sapactiv",  "saptekst"};

// Both passes work on the same tables with no reset between them. Equal results therefore show
// that the sets from 10 up are replaced and not added to, and that the copied Grind element is not
// doubled.
TEST_F(kramel_import, the_sets_from_10_are_rebuilt_alike_from_tab_and_semicolon_lines)
{
    const std::string kept = kept_sets();
    // These two names keep the letters A and B from the tariff headings of set 10, so Grond
    // becomes C and Hout D. Set 11 is not listed and gives A to Steen, and the package heading of
    // set 10 is still A. Trailing blanks and the order of the lines make no difference.
    write_file(local_ / "Negeren.txt", "T10B  \r\nT10A\r\n");
    for (const std::string sep : {";", "\t"}) {
        SCOPED_TRACE(sep == ";" ? "semicolons" : "tabs");
        put("artikelen/VOCABEHEER1.TXT", text::to_cp1252(article_file(sep)));
        prompter_.answer(ui::button::ok); // the lines that found no set
        run();
        ASSERT_EQ(prompter_.questions.size(), sep == ";" ? 1u : 2u) << everything_shown();
        // The two lines are package 7001 and its one part line. The part of package 5001 with the
        // 18-digit number gets no link either, but is not counted here.
        EXPECT_EQ(prompter_.questions.back().text,
                  "Niet ingelezen:\n2 regels van werkpakketten van een set zonder tarieven");

        // The names of sets 0 and 1 are taken from the result itself, so for those two just the
        // number is checked. The new sets count on from 10 and are named after region and code.
        EXPECT_EQ(set_rows(), (std::vector<std::string>{"0 " + set_rows()[0].substr(2),
                                                        "1 " + set_rows()[1].substr(2),
                                                        "10 Regio een-CS1", "11 Regio twee-CS1"}));
        // Groups are lettered by name and not by file order: Groot gets CBAA before Klein, though
        // Klein comes first in the file. Grind under Z is the copy from set 11, written when
        // package 5001 asked for it; package 5002 then finds it and makes no second one.
        EXPECT_EQ(
            described("tari", 10, element_view),
            (std::vector<std::string>{
                "00|Z|1|Overig||0|0|0|0||||",
                "00|C|1|Grond||0|0|0|0||||",
                "00|C    1001|0|Zand|m3|12.5|12.5|3|0|A|Grond|0007|",
                "00|CA|1|Arbeid||0|0|0|0||||",
                "00|CA   1002|0|Uurloon één|uur|45.5|45.5|1|0|W|Grond|9002|",
                "00|CB|1|Machines||0|0|0|0||||",
                "00|CBA|1|Kraan||0|0|0|0||||",
                "00|CBAA|1|Groot||0|0|0|0||||",
                "00|CBAA 1003|0|Kraan|st|100|100|5|0|S|Grond|1200|",
                "00|CBAB|1|Klein||0|0|0|0||||",
                "00|CBAB 1003|0|Kraan|st|100|100|5|0|S|Grond|1200|",
                "00|D|1|Hout||0|0|0|0||||",
                "00|D    12345678901234567|0|Lang nummer|st|1|1|4|0|X|Hout||",
                "01|A|1|Pakket||0|0|0|0||||",
                "01|A    5001|0|Pakket een|m2|300|300|0|2|H|Pakket|1200|",
                "00|Z    2001|0|Grind|ton|8|8|3|0|A|Steen||",
                "01|A    5002|0|Pakket twee|m2|10|10|0|1.5|H|Pakket|1200|",
            }));
        EXPECT_EQ(described("tari", 11, element_view),
                  (std::vector<std::string>{"00|Z|1|Overig||0|0|0|0||||",
                                            "00|A|1|Steen||0|0|0|0||||",
                                            "00|A    2001|0|Grind|ton|8|8|3|0|A|Steen||"}));
        // The production is the package quantity divided by the part quantity: 2 / 0.5 = 4 for
        // Zand and 1.5 / 1 = 1.5 for package 5002. The part quantity "0,5" with a comma comes out
        // as 0, and its production is then 0 too.
        EXPECT_EQ(described("pm", 10, link_view),
                  (std::vector<std::string>{
                      "01|A    5001|10|00|C    1001|0.5|4|01|1200|Bestrating|",
                      "01|A    5001|10|00|Z    2001|0|0|01|1200|Bestrating|",
                      "01|A    5002|10|00|Z    2001|1|1.5|01|1200|Bestrating|",
                  }));
        EXPECT_TRUE(described("pm", 11, link_view).empty());
        EXPECT_EQ(kept_sets(), kept) << "sets 0 to 9 as they were";
    }
    EXPECT_EQ(everything_shown().find(password), std::string::npos);
    EXPECT_EQ(server_.said().find(password), std::string::npos);
    EXPECT_TRUE(prompter_.progress_events.empty()) << "script mode shows no progress";
}

TEST_F(kramel_import, exchange_files_follow_and_are_deleted)
{
    put("artikelen/vocabeheer.txt", article_file(";"));
    put("xml/stam.xml", "<tarnok-impex-v2.3><calcset id=\"50\" naam=\"Uitwisseling\"><niveau "
                        "id=\"0\"><element><elementNummer>K1</elementNummer><omschrijving>Koppel"
                        "</omschrijving></element></niveau></calcset></tarnok-impex-v2.3>");
    settings_.exchange_folder = "xml";
    prompter_.answer(ui::button::ok);
    run();
    // Set 50 exists in the exchange file alone, while the three rows of set 11 checked next come
    // from the article file. Together they show that neither import undoes the other.
    EXPECT_EQ(described("tari", 50, {"nummer", "opmerking"}),
              (std::vector<std::string>{"K1|Koppel|"}));
    EXPECT_EQ(described("tari", 11, {"nummer"}).size(), 3u);
    EXPECT_FALSE(fs::exists(local_ / "stam.xml"));
    EXPECT_TRUE(fs::exists(local_ / "vocabeheer.txt")) << "article files are kept";
}

TEST_F(kramel_import, a_listed_name_stays_inside_the_local_folder)
{
    // On the server's file system the backslash is an ordinary character, so this is one file in
    // the article folder. The import has to cut the name down to "buiten.txt" before it writes
    // locally, or the file would land one folder higher.
    put("artikelen/..\\buiten.txt", "x");
    put("artikelen/VOCABEHEER1.TXT", article_file(";"));
    prompter_.answer(ui::button::ok);
    run();
    EXPECT_TRUE(fs::exists(local_ / "buiten.txt"));
    EXPECT_FALSE(fs::exists(root_ / "buiten.txt"));
    EXPECT_EQ(described("tari", 11, {"nummer"}).size(), 3u);
}

TEST_F(kramel_import, every_failure_before_the_rebuild_leaves_the_master_data)
{
    struct row
    {
        const char* name;
        std::function<void(kramel_import&)> arrange;
        std::string message; // empty: none
    };
    // Each row spoils one thing in a setup that is otherwise the same. The folder called map.txt
    // is listed like a text file but cannot be fetched. A missing article folder is the one case
    // that passes without a message.
    const std::vector<row> rows = {
        {"wrong password", [](kramel_import& t) { t.settings_.password = "fout"; }, "FTP-fout"},
        {"unreadable password",
         [](kramel_import& t) { t.settings_.password_unreadable = true; },
         tarnok::kramel_unreadable_password},
        {"no article folder",
         [](kramel_import& t) { t.settings_.article_folder = "weg"; }, ""},
        {"no exchange folder",
         [](kramel_import& t) { t.settings_.exchange_folder = "weg"; }, "FTP-fout"},
        {"a fetch that fails",
         [](kramel_import& t) { fs::create_directories(t.server_.root() / "artikelen/map.txt"); },
         "FTP-fout"},
        {"an empty folder", [](kramel_import& t) { fs::remove(t.server_.root() / "artikelen/a.txt"); },
         "\nDe Tavrik-importbestanden bestaan niet."},
        {"no data lines",
         [](kramel_import& t) { t.put("artikelen/vocabeheer2.txt", "geen blok\r\n"); },
         "De Tavrik-importbestanden bevatten geen artikelen."},
    };
    const auto before = master_files();
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // The folder is built anew for each row, because a row may leave something behind, such as
        // the map.txt folder. The settings are put back after the run for the same reason.
        fs::remove_all(server_.root() / "artikelen");
        put("artikelen/a.txt", "geen artikelbestand");
        const tarnok::kramel_settings kept = settings_;
        r.arrange(*this);
        prompter_.questions.clear();
        // An answer is queued just for the rows that expect a question, so that none is left over
        // for the next row.
        if (!r.message.empty()) prompter_.answer(ui::button::ok);
        run();
        settings_ = kept;
        if (r.message.empty()) {
            EXPECT_TRUE(prompter_.questions.empty()) << everything_shown();
        } else {
            ASSERT_EQ(prompter_.questions.size(), 1u) << everything_shown();
            // rfind from position 0 tests for a beginning. "FTP-fout" is thus enough for the
            // errors whose further text depends on the server.
            EXPECT_EQ(prompter_.questions[0].text.rfind(r.message, 0), 0u)
                << prompter_.questions[0].text;
        }
        EXPECT_EQ(master_files(), before);
        EXPECT_EQ(everything_shown().find(password), std::string::npos);
        EXPECT_EQ(prompter_.statuses.back(), "") << "the status bar is cleared";
    }
}

TEST_F(kramel_import, tables_held_elsewhere_refuse_the_run_and_change_nothing)
{
    put("artikelen/VOCABEHEER1.TXT", article_file(";"));
    const auto before = master_files();
    // A shared open of the set table in another process is enough to refuse the run. The element
    // and link tables are free, yet must stay as they were as well.
    held_elsewhere other(data_ / "calcsets.dbf");
    prompter_.answer(ui::button::ok);
    run();
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_EQ(prompter_.questions[0].text, tarnok::tables_in_use_message);
    EXPECT_EQ(master_files(), before);
}

} // namespace
} // namespace imports_test
