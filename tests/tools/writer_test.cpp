/*
 * Builds data folders in process from their text sources and checks the files against those
 * sources: bytes, headers, rows, and lookups through tags. `shipped` loads the text once and
 * `built` writes it out once; the tests share both, so a test may read them but not change them.
 * Tests that need input of their own take the `MkdataSmallFolder` fixture, which writes small text
 * files and builds from them. Reading back goes through the xbase engine, so a failure may lie in
 * the writer or in the engine.
 */
#include "writer.h"

#include "platform/xbase/table.h"

#include "platform/text/strings.h"

#include "folder_contents.h"

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Test processes may run side by side, so every scratch folder is the process's own.
fs::path fresh_dir(const std::string& name)
{
    // Leftovers under the same name are removed, but the folder itself is not created: a caller
    // that writes into it directly has to create it first.
    const auto dir = fs::path(testing::TempDir()) / (name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    return dir;
}

const mkdata::data_folder& shipped()
{
    // Loaded at the first call and kept until the process ends, so pointers and references into it
    // stay valid in the tests.
    static const mkdata::data_folder folder = mkdata::load_folder(TARNOK_DATA_DIR);
    return folder;
}

// The shipped folder, built once for the tests that only read it.
const fs::path& built()
{
    // The local type ties the folder to the life of the static: its constructor builds, its
    // destructor removes the files at process exit. The constructor calls `shipped()`, so that
    // static is complete first and is destroyed after this one.
    struct folder
    {
        fs::path dir = fresh_dir("mkdata_built");
        folder() { mkdata::build(shipped(), dir); }
        ~folder() { fs::remove_all(dir); }
    };
    static const folder built;
    return built.dir;
}

TEST(MkdataWriter, SameTextGivesSameBytes)
{
    const auto again = fresh_dir("mkdata_again");
    // A later day must not show in the files: the header date is fixed.
    const auto first = folder_contents(built());
    mkdata::build(shipped(), again);
    const auto second = folder_contents(again);
    fs::remove_all(again);
    // Two empty folders would compare equal, so an empty first build has to fail here.
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        ASSERT_TRUE(second.count(name)) << name;
        EXPECT_TRUE(bytes == second.at(name)) << name << " differs between two builds";
    }
}

TEST(MkdataWriter, WritesEveryTableAndFile)
{
    for (const auto& t : shipped().tables)
        EXPECT_TRUE(fs::exists(built() / t.file_name)) << t.file_name;
    for (const auto& f : shipped().files)
        EXPECT_TRUE(fs::exists(built() / f)) << f;
}

TEST(MkdataWriter, HeaderCarriesFixedDateAndCodePage)
{
    for (const auto& t : shipped().tables) {
        const auto h = xbase::read_header(built() / t.file_name);
        EXPECT_EQ(h.last_update_year, 2026) << t.file_name;
        EXPECT_EQ(h.last_update_month, 1) << t.file_name;
        EXPECT_EQ(h.last_update_day, 1) << t.file_name;
        EXPECT_EQ(h.code_page, xbase::code_page_1252) << t.file_name;
        // The source gives the row count as an unsigned size; the cast matches it to the header's
        // signed count.
        EXPECT_EQ(h.record_count, static_cast<long>(t.rows.size())) << t.file_name;
    }
}

// `from_chars` takes no notice of the locale, so a point is the decimal sign on any machine. Text
// it cannot read, the empty text included, leaves `v` at 0.
double number_of(const std::string& s)
{
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// Every value of every shipped row reads back through the engine as the text gave it.
TEST(MkdataWriter, EngineReadsBackEveryRow)
{
    for (const auto& src : shipped().tables) {
        auto t = xbase::table::open(built() / src.file_name);
        // The loops below index the table by the source's field numbers, so a different count must
        // stop the test.
        ASSERT_EQ(t->fields().size(), src.fields.size()) << src.file_name;
        for (std::size_t i = 0; i < src.fields.size(); ++i) {
            EXPECT_EQ(t->fields()[i].name, src.fields[i].name) << src.file_name;
            EXPECT_EQ(static_cast<char>(t->fields()[i].type), src.fields[i].type) << src.file_name;
        }
        for (std::size_t r = 0; r < src.rows.size(); ++r) {
            // Records count from 1 and source rows from 0: row 0 is record 1.
            t->go(static_cast<long>(r) + 1);
            for (std::size_t i = 0; i < src.fields.size(); ++i) {
                const auto& f = src.fields[i];
                const auto& c = src.rows[r][i];
                const auto where =
                    src.row_files[r] + ":" + std::to_string(src.row_lines[r]) + " field " + f.name;
                // A cell without a value stands for null. It is checked by `is_null` alone, since
                // there is no text to compare with.
                if (!c) {
                    EXPECT_TRUE(t->is_null(static_cast<int>(i))) << where;
                    continue;
                }
                const auto v = t->get(static_cast<int>(i));
                switch (f.type) {
                case 'C':
                    // Character fields are padded with blanks to their width, so trailing blanks
                    // are dropped before comparing. A memo has no fixed width and is compared as
                    // it stands.
                    EXPECT_EQ(text::rtrim(v.as_string()), *c) << where;
                    break;
                case 'M':
                    EXPECT_EQ(v.as_string(), *c) << where;
                    break;
                case 'L':
                    // Only the text `T` means true; a cell with other text has to read back as
                    // false.
                    EXPECT_EQ(v.as_logical(), *c == "T") << where;
                    break;
                case 'D':
                    // Trimming lets a date that prints as blanks match an empty cell; the date and
                    // time case below does the same.
                    EXPECT_EQ(text::rtrim(v.as_date().dtos()), *c) << where;
                    break;
                case 'T':
                    EXPECT_EQ(text::rtrim(v.as_datetime().ttos()), *c) << where;
                    break;
                default:
                    // The remaining types are compared as numbers, so `1.50` in the text and 1.5
                    // in the table are equal.
                    EXPECT_DOUBLE_EQ(v.as_number(), number_of(*c)) << where;
                }
            }
        }
    }
}

// A lookup the program makes in the sample data: seek `key` in `tag`, and the field
// that tells the row found is the one meant.
struct lookup_case
{
    const char* file;
    const char* tag;
    const char* key; // empty: the first row in tag order
    const char* field;
    const char* value;
};

class MkdataLookup : public testing::TestWithParam<lookup_case>
{
};

// Finds the source of the case's table, opens the built table with the tags defined for it, then
// seeks the key or goes to the first row in tag order. The field named in the case proves which
// row was reached.
TEST_P(MkdataLookup, FindsTheRowMeant)
{
    const auto& p = GetParam();
    const mkdata::table_source* src = nullptr;
    for (const auto& t : shipped().tables)
        if (t.file_name == p.file) src = &t;
    // `src` is used right below for its tag definitions, so a misspelt file name in a case has to
    // stop here.
    ASSERT_NE(src, nullptr);
    xbase::open_options options;
    // Tags come with the open until the engine stores them in an index file.
    for (const auto& d : mkdata::defs_for(shipped().index, src->tags_from))
        options.tags.push_back({d.tag, d.key, d.filter, d.unique, false});
    auto t = xbase::table::open(built() / p.file, options);
    t->set_order(p.tag);
    if (*p.key) {
        // The seek must succeed before a field is read; otherwise the value below would come from
        // some other row.
        ASSERT_TRUE(t->seek(xbase::value(p.key))) << p.tag << " '" << p.key << "'";
    } else {
        t->go_top();
        ASSERT_FALSE(t->eof());
    }
    EXPECT_EQ(text::rtrim(t->get(p.field).as_string()), p.value);
}

// Blanks in a key are part of it: `     001W100` starts with five. A key may also be shorter than
// the code it leads to: `72` has to land on the row with hoofdcode 721010. An empty key with tag
// `cat_t` checks which row comes first in that order.
INSTANTIATE_TEST_SUITE_P(
    Lookups, MkdataLookup,
    testing::Values(
        lookup_case{"dbstk.dbf", "zp1", "0010", "opmaakcode", "B"},
        lookup_case{"dbstk2015.dbf", "zp1", "0201 ", "eenheid", "EUR"},
        lookup_case{"dbstk2015.dbf", "zp1", "03000003", "tekst", "ARW 2016"},
        lookup_case{"dnota.dbf", "zp1", "0130", "tekst",
                    "dnota                                  8.0.0000"},
        lookup_case{"dbstk2015.dbf", "zp2", "23", "tekstrtf", "Deel 2.2. Nadere beschrijving"},
        lookup_case{"insbestek2015.dbf", "zp1", "4005", "code_hvh", "r"},
        lookup_case{"cat2015.dbf", "cat_h", "711020", "soortregel", "43"},
        lookup_case{"cat2015.dbf", "cat_h", "72", "hoofdcode", "721010"},
        lookup_case{"cat2015.dbf", "cat_d", "7110102", "defi_pos", "20"},
        lookup_case{"cat2015.dbf", "cat_a", "71101010-", "code_aanw", "A"},
        lookup_case{"cat2015.dbf", "cat_t", "", "soortregel", "40"},
        lookup_case{"cat2010.dbf", "cat_t", "", "jaarmaand", "201007"},
        lookup_case{"cat2010.dbf", "cat_p", "7210", "tekst", "Bestraten"},
        lookup_case{"_element.dbf", "tari_n", "     001W100", "nummer", "W100"},
        lookup_case{"_element.dbf", "tari_c", "     0T300", "leverancr", "LEV002"},
        lookup_case{"_koppeling.dbf", "pmn", "     001W100", "tarief", "T100"},
        lookup_case{"_koppeling.dbf", "pmn2", "     000T200", "wpakket", "W100"},
        lookup_case{"calcsets.dbf", "nummer", "     0", "omschrijf", "standaard"},
        lookup_case{"ptari.dbf", "ptari", "P2026001       0T100", "projekt", "P2026001"},
        lookup_case{"index.dbf", "", "", "file", "bestek"}),
    [](const testing::TestParamInfo<lookup_case>& i) {
        // Test names may hold only letters, digits and underscores, and must differ. The index in
        // front keeps apart cases with the same file and tag; the first case becomes
        // `0_dbstk_dbf_zp1`.
        std::string n = std::to_string(i.index) + "_" + i.param.file + "_" + i.param.tag;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

// Gives each test an empty folder with a `tables` subfolder. A test first writes its text files
// there, then calls `build`, which loads the folder and writes the result to `out` inside it, so
// removing `dir` clears both.
class MkdataSmallFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        dir = fresh_dir("mkdata_small");
        fs::create_directories(dir / "tables");
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& text)
    {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before `build` reads it.
        std::ofstream(dir / name) << text;
    }
    mkdata::build_report build() { return mkdata::build(mkdata::load_folder(dir), dir / "out"); }
    fs::path dir;
};

constexpr const char* index_header = "file index.dbf\nvariant vfp\ntags none\nfield file C 12\n"
                                     "field tag C 10\nfield index C 100\nfield condition C 40\n"
                                     "rows\n";

TEST_F(MkdataSmallFolder, ConditionDecidesWhetherATagIsBuilt)
{
    write("tables/index.txt", std::string(index_header) +
                                  "nivo|a|nummer|.T.\n"
                                  "nivo|b|omschrijf|.F.\nnivo|c|nummer|\n");
    write("tables/nivo.txt", "file nivo.dbf\nvariant vfp\nfield nummer C 2\nfield omschrijf C 20\n"
                             "rows\n01|een\n00|nul\n");
    const auto report = build();
    // index.dbf counts as a table as well. Its three rows and the two of nivo.dbf make 5 rows. Tag
    // `a` has a true condition and `c` an empty one, so both are built; `b` is false and is left
    // out, which makes 2 tags.
    EXPECT_EQ(report.tables, 2);
    EXPECT_EQ(report.rows, 5);
    EXPECT_EQ(report.tags, 2);
}

TEST_F(MkdataSmallFolder, RefusedKeyNamesTheDefinition)
{
    write("tables/index.txt", std::string(index_header) + "nivo|a|nummer|\nnivo|b|nosuch|\n");
    write("tables/nivo.txt", "file nivo.dbf\nvariant vfp\nfield nummer C 2\nrows\n01\n");
    try {
        build();
        FAIL();
    } catch (const mkdata::parse_error& e) {
        EXPECT_EQ(e.file(), "index.txt");
        EXPECT_EQ(e.line(), 10);
        EXPECT_NE(std::string(e.what()).find("nivo.dbf"), std::string::npos) << e.what();
    }
}

TEST_F(MkdataSmallFolder, StaleMemoFileIsRemoved)
{
    write("tables/index.txt", index_header);
    write("tables/t.txt", "file t.dbf\nvariant fox2x\nfield a C 2\nrows\nx\n");
    fs::create_directories(dir / "out");
    // The table built below has no memo field, so nothing would overwrite this file; it disappears
    // only if the build removes it.
    write("out/t.fpt", "left from a build with a memo field");
    build();
    EXPECT_FALSE(fs::exists(dir / "out/t.fpt"));
    EXPECT_TRUE(fs::exists(dir / "out/t.dbf"));
}

} // namespace
