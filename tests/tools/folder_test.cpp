/*
 * Holds the shipped data folder, parsed as sources, to what the program relies on: tables, tags,
 * keys that evaluate on the rows, and templates with the right columns and settings records. These
 * tests share one copy of the folder, loaded on first use. Tag keys and filters run on the parsed
 * rows through an evaluation scope, so no table file has to be built. The last tests leave the
 * shipped data alone: they write a small folder of their own and check the loader's order, line
 * numbers and faults.
 */
#include "folder.h"

#include "platform/xbase/error.h"
#include "platform/xbase/expression.h"

#include "platform/text/strings.h"

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Makes a file name fit for GoogleTest, which takes letters, digits and "_" in a parameter's name:
// "2015 bestek.zps" becomes "2015_bestek_zps". Names within a suite must be unique, so two values
// may not differ in punctuation alone.
std::string param_name(std::string s)
{
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}

const mkdata::data_folder& shipped()
{
    // Built on the first call and kept until the process ends, so pointers into the folder stay
    // good. When the load throws, the static stays unmade and the next call tries again: each test
    // that uses it meets the fault itself.
    static const mkdata::data_folder folder = mkdata::load_folder(TARNOK_DATA_DIR);
    return folder;
}

// Gives a pointer into the shared folder, or null when no table has the name, so check it before
// reading through it. Both names are lowered first: "DBSTK.DBF" finds dbstk.dbf.
const mkdata::table_source* table_of(const std::string& file)
{
    for (const auto& t : shipped().tables)
        if (text::lower(t.file_name) == text::lower(file)) return &t;
    return nullptr;
}

// The rows of a parsed source as the expression evaluator sees a table's records.
class source_scope : public xbase::eval_scope
{
public:
    explicit source_scope(const mkdata::table_source& t) : t_(t) {}
    void go(std::size_t row) { row_ = row; }

    // The handle is the field's position, which field_value uses as the index of both the
    // definition and the cell. A name with an alias gives -1 even when the alias is the table's
    // own, so keys and filters have to name their fields bare.
    int find_field(std::string_view alias, std::string_view name) const override
    {
        return alias.empty() ? t_.field_index(name) : -1;
    }
    xbase::value field_value(int handle) const override
    {
        const auto& f = t_.fields[handle];
        const auto& c = t_.rows[row_][handle];
        if (!c) return {};
        switch (f.type) {
        case 'C':
            // A source's text has lost its trailing blanks, a table's record has them: "ab" in a
            // C(4) field must come back four wide, or keys built from it would vary in width.
            return xbase::value(text::padr(*c, f.width));
        case 'M':
            return xbase::value(*c);
        case 'L':
            return xbase::value(*c == "T");
        case 'D':
            return xbase::value(text::date::from_dtos(*c));
        case 'T':
            return xbase::value(text::datetime(text::date::from_dtos(c->substr(0, 8)), 0));
        default: {
            // The types left are read as numbers. A blank cell gives std::from_chars nothing to
            // read, so v keeps its 0; the locale plays no part, and the decimal sign is the point.
            double v = 0;
            std::from_chars(c->data(), c->data() + c->size(), v);
            return xbase::value(v);
        }
        }
    }
    long recno(std::string_view) const override { return static_cast<long>(row_) + 1; }
    bool deleted(std::string_view) const override { return false; }

private:
    const mkdata::table_source& t_;
    std::size_t row_ = 0;
};

TEST(MkdataShippedData, EverySourceParses)
{
    ASSERT_NO_THROW(shipped());
    EXPECT_FALSE(shipped().tables.empty());
    EXPECT_FALSE(shipped().index.empty());
}

// What the start-up needs in a data folder before it goes on.
TEST(MkdataShippedData, HoldsWhatTheStartNeeds)
{
    for (const char* table : {"dbstk.dbf", "insbestek2013.dbf", "index.dbf", "version.dbf",
                              "_element.dbf", "_koppeling.dbf", "levprijs.dbf", "prijsidx.dbf",
                              "ptari.dbf", "cat2010.dbf", "calcsets.dbf"})
        EXPECT_NE(table_of(table), nullptr) << table;
    const auto& files = shipped().files;
    EXPECT_NE(std::find(files.begin(), files.end(), fs::path("sjabloon_bestek.xml")), files.end());
}

// Tags that the program seeks by name, with the table that must carry them.
struct tag_case
{
    const char* file;
    const char* tag;
};

class MkdataNamedTag : public testing::TestWithParam<tag_case>
{
};

TEST_P(MkdataNamedTag, IsDefined)
{
    const auto defs = mkdata::defs_for(shipped().index, GetParam().file);
    const bool found = std::any_of(defs.begin(), defs.end(),
                                   [](const auto& d) { return d.tag == GetParam().tag; });
    EXPECT_TRUE(found) << GetParam().file << " " << GetParam().tag;
}

INSTANTIATE_TEST_SUITE_P(
    Tags, MkdataNamedTag,
    testing::Values(
        tag_case{"bestek", "zp1"}, tag_case{"bestek", "zp2"}, tag_case{"bestek", "zp3"},
        tag_case{"bestek", "zp5"}, tag_case{"admi", "dp"}, tag_case{"admi", "pd"},
        tag_case{"_element", "tari_n"}, tag_case{"_element", "tari_c"},
        tag_case{"_element", "tari_sap"}, tag_case{"_koppeling", "pmn"},
        tag_case{"_koppeling", "pmn2"}, tag_case{"cat2015", "cat_h"}, tag_case{"cat2015", "cat_d"},
        tag_case{"cat2015", "cat_a"}, tag_case{"cat2015", "cat_t"}, tag_case{"cat2010", "cat_h"},
        tag_case{"cat2010", "cat_d"}, tag_case{"cat2010", "cat_a"}, tag_case{"cat2010", "cat_t"},
        tag_case{"calcsets", "nummer"}, tag_case{"prijsidx", "nummer"}, tag_case{"ptari", "ptari"},
        tag_case{"levprijs", "nummer"}, tag_case{"project", "nummer"}, tag_case{"medew", "nummer"},
        tag_case{"machine", "nummer"}, tag_case{"werksrt", "nummer"}, tag_case{"reken", "nummer"},
        tag_case{"subsets", "subsets"}),
    [](const testing::TestParamInfo<tag_case>& i) {
        return param_name(std::string(i.param.file) + "_" + i.param.tag);
    });

// Every definition for a shipped table compiles against its fields, and its key and
// filter evaluate on every row with the kinds a tag needs.
TEST(MkdataShippedData, DefinitionsEvaluateOnTheirTables)
{
    // Counts the definitions that got through, so that the test can't pass by matching none at
    // all.
    int checked = 0;
    for (const auto& t : shipped().tables) {
        source_scope scope(t);
        // The definitions are picked by tags_from, not by the file's own name: templates such as
        // dbstk.dbf share those of "bestek".
        for (const auto& d : mkdata::defs_for(shipped().index, t.tags_from)) {
            // Adds the table, the tag and the definition's place to each failure in this pass, as
            // the messages below leave them out.
            SCOPED_TRACE(t.file_name + " " + d.tag + " (" + d.source_name + ":" +
                         std::to_string(d.line) + ")");
            try {
                const auto key = xbase::expression::compile(d.key, scope);
                const auto filter = d.filter.empty() ? std::optional<xbase::expression>()
                                                     : xbase::expression::compile(d.filter, scope);
                std::optional<std::size_t> width;
                for (std::size_t r = 0; r < t.rows.size(); ++r) {
                    scope.go(r);
                    const auto v = key.evaluate(scope);
                    // A tag's entries are as wide as its key on the first record, so a
                    // key whose width varies cuts the others short.
                    if (v.kind() == xbase::value_kind::character) {
                        const auto w = text::len(v.as_string());
                        // The first row sets the width and later ones must equal it: widths of 12,
                        // 12 and 9 fail on the third row.
                        if (!width) width = w;
                        EXPECT_EQ(w, *width)
                            << "key width varies at " << t.row_files[r] << ":" << t.row_lines[r];
                    }
                    EXPECT_TRUE(v.kind() == xbase::value_kind::character ||
                                v.kind() == xbase::value_kind::number ||
                                v.kind() == xbase::value_kind::date)
                        << "row " << t.row_files[r] << ":" << t.row_lines[r];
                    // The result doesn't matter, only that it evaluates. The key was evaluated
                    // whatever the filter says, so it has to work on rows the filter leaves out
                    // too.
                    if (filter) filter->evaluate_logical(scope);
                }
                ++checked;
            } catch (const tarnok::runtime_error& e) {
                ADD_FAILURE() << e.what();
            }
        }
    }
    EXPECT_GT(checked, 0);
}

TEST(MkdataShippedData, TemplatesKeepTheDocumentCore)
{
    // The first twenty columns, in this order. A template may have more after them, since just
    // these positions are compared.
    const char* core[] = {"bestekdeel", "indicatief", "regelnr",   "tekst",    "hoofdcode",
                          "defi_inh",   "eenheid",    "hoeveelhd", "code_hvh", "code_aanw",
                          "aard_regel", "opmaakcode", "versie_rb", "selected", "wpakket",
                          "calcset",    "ehprijs",    "inspring",  "btw",      "jaarmaand"};
    for (const char* file :
         {"dbstk.dbf", "dbstk2010.dbf", "dbstk2015.dbf", "dinschr2015.dbf", "dnota.dbf",
          "dcalcraw.dbf", "insbestek2013.dbf", "insbestek2015.dbf", "2015 bestek.zps",
          "2015 staat van meer- en minderwerk.zps", "2010 deelopdracht.zps"}) {
        const auto* t = table_of(file);
        ASSERT_NE(t, nullptr) << file;
        EXPECT_EQ(t->kind, mkdata::variant::fox2x) << file;
        EXPECT_EQ(t->tags_from, "bestek") << file;
        // A template with fewer fields makes at() throw, which fails the test instead of reading
        // past the end.
        for (std::size_t i = 0; i < std::size(core); ++i)
            EXPECT_EQ(t->fields.at(i).name, core[i]) << file;
        // The master-data upgrade replaces the cover of a template with fewer rows; a
        // sub-order has no cover (its opening drops one).
        if (std::string(file) == "2010 deelopdracht.zps") continue;
        const int part = t->field_index("bestekdeel");
        // A null cell compares unequal to the text, so it is not counted and needs no check of its
        // own.
        EXPECT_GE(std::count_if(t->rows.begin(), t->rows.end(),
                                [&](const auto& r) { return r[part] == "39"; }),
                  5)
            << file;
    }
    // The loop has fixed the order of the columns, so positions can stand for names: 1 is
    // indicatief, 5 is defi_inh.
    EXPECT_EQ(table_of("dnota.dbf")->fields[1].width, 9);
    EXPECT_EQ(table_of("dcalcraw.dbf")->fields[5].width, 3);
}

// A template, the kind its "0130" record names, its catalogue year and document kind.
struct template_case
{
    const char* file;
    const char* kind;
    const char* year;
    const char* document;
};

class MkdataTemplate : public testing::TestWithParam<template_case>
{
};

TEST_P(MkdataTemplate, CarriesItsSettingsRecords)
{
    const auto* t = table_of(GetParam().file);
    ASSERT_NE(t, nullptr);
    const int part = t->field_index("bestekdeel"), code = t->field_index("indicatief");
    // Finds the first row whose part and code, joined, make the key, or gives null. The code loses
    // its trailing blanks first: "0130" is part "01" with code "30", "03000001" is "03" with
    // "000001". Both cells must hold a value.
    const auto row = [&](const std::string& key) -> const std::vector<mkdata::cell>* {
        for (const auto& r : t->rows)
            if (*r[part] + text::rtrim(*r[code]) == key) return &r;
        return nullptr;
    };
    for (const char* key : {"0010", "0130", "0200", "0201", "03000001", "03000003"})
        EXPECT_NE(row(key), nullptr) << key;
    const auto* type = row("0010");
    const auto* versions = row("0130");
    ASSERT_TRUE(type && versions);
    EXPECT_EQ((*type)[t->field_index("eenheid")], GetParam().year);
    EXPECT_EQ((*type)[t->field_index("opmaakcode")], GetParam().document);
    const std::string& tekst = *(*versions)[t->field_index("tekst")];
    // The record's text is laid out by position: the kind has a stretch of 39 characters, padded
    // with blanks, and the version has the eight after it.
    EXPECT_EQ(text::rtrim(text::substr(tekst, 1, 39)), GetParam().kind);
    EXPECT_EQ(text::substr(tekst, 40, 8), "8.0.0000");
}

// The first text of the rows of `key` (part and code) in `t`, blank when there is none.
std::string first_text(const mkdata::table_source& t, const std::string& key, const char* field)
{
    const int part = t.field_index("bestekdeel"), code = t.field_index("indicatief");
    const int f = t.field_index(field);
    // Rows with the key but a null or blank field are passed over, so the text may come from a
    // later row of the same key.
    for (const auto& r : t.rows)
        if (*r[part] + text::rtrim(*r[code]) == key && r[f] && !text::alltrim(*r[f]).empty())
            return text::alltrim(*r[f]);
    return {};
}

// The version in "0130" is the one the program records when it inserts the tender form this
// template carries (a sub-order carries none): the form is the one of the standard tender document of that version, so
// that the properties fill it and the writers take its templates.
TEST_P(MkdataTemplate, RecordsTheVersionOfTheTenderFormItCarries)
{
    const auto* t = table_of(GetParam().file);
    ASSERT_NE(t, nullptr);
    const std::string version = first_text(*t, "0130", "wpakket");
    if (std::string(GetParam().document) == "D") {
        // A sub-order's opening drops these parts, with a message listing what it dropped.
        const int part = t->field_index("bestekdeel");
        for (const auto& r : t->rows)
            for (const char* dropped : {"10", "11", "21", "30", "38", "39", "40"})
                EXPECT_NE(text::rtrim(*r[part]), dropped) << "a sub-order holds no part " << dropped;
        EXPECT_EQ(version, "") << "no form, no version";
        return;
    }
    // Picks the standard document by the recorded version. A version other than these two leaves
    // null, and the next check fails with that version in its message.
    const char* standard = version == "1.5"   ? "insbestek2013.dbf"
                           : version == "1.6" ? "insbestek2015.dbf"
                                              : nullptr;
    ASSERT_NE(standard, nullptr) << "the version is '" << version << "'";
    const auto* form = table_of(standard);
    ASSERT_NE(form, nullptr);
    // Checked by itself, because two blank texts would pass as equal in the next line.
    EXPECT_FALSE(first_text(*t, "4001", "tekstrtf").empty()) << "the template has a form";
    EXPECT_EQ(first_text(*t, "4001", "tekstrtf"), first_text(*form, "4001", "tekstrtf"));
    EXPECT_EQ(first_text(*t, "3901", "tekstrtf"), first_text(*form, "3901", "tekstrtf"));
}

INSTANTIATE_TEST_SUITE_P(
    Templates, MkdataTemplate,
    testing::Values(template_case{"dbstk.dbf", "dbstk", "2010", "B"},
                    template_case{"dbstk2010.dbf", "dbstk2010", "2010", "B"},
                    template_case{"dbstk2015.dbf", "dbstk2015", "2015", "B"},
                    template_case{"dinschr.dbf", "dinschr", "2010", "Z"},
                    template_case{"dinschr2010.dbf", "dinschr", "2010", "Z"},
                    template_case{"dinschr2015.dbf", "dinschr", "2015", "Z"},
                    template_case{"dnota.dbf", "dnota", "2015", "N"},
                    template_case{"dcalcraw.dbf", "dcalcraw", "2015", "B"},
                    template_case{"2015 bestek.zps", "dbstk2015", "2015", "B"},
                    template_case{"2015 staat van meer- en minderwerk.zps", "dbstk2015", "2015",
                                  "O"},
                    template_case{"2010 deelopdracht.zps", "dbstk2010", "2010", "D"}),
    [](const testing::TestParamInfo<template_case>& i) { return param_name(i.param.file); });

// Gives each test a folder with nothing but a valid index table of one definition; a test adds or
// replaces sources before it calls load_folder.
class MkdataFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        // Test processes may run side by side: the folder is the process's own.
        dir = fs::path(testing::TempDir()) / ("mkdata_folder_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "tables");
        write("tables/index.txt", "file index.dbf\nvariant vfp\nfield file C 12\nfield tag C 10\n"
                                  "field index C 100\nrows\nnivo|nummer|nummer\n");
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& text)
    {
        // The stream is a temporary, closed at the end of the statement, so the text is written
        // out before a load reads it. Writing a name again replaces the file.
        std::ofstream(dir / name) << text;
    }
    fs::path dir;
};

TEST_F(MkdataFolder, ReadsTablesDefinitionsAndFiles)
{
    write("tables/nivo.txt", "file nivo.dbf\nvariant vfp\nfield nummer C 2\nrows\n00\n");
    fs::create_directories(dir / "files");
    write("files/b.xml", "<b/>");
    write("files/a.xml", "<a/>");
    fs::create_directories(dir / "files" / "visi");
    write("files/visi/c.xsd", "<c/>");
    const auto f = mkdata::load_folder(dir);
    ASSERT_EQ(f.tables.size(), 2u);
    EXPECT_EQ(f.tables[0].file_name, "index.dbf");
    ASSERT_EQ(f.index.size(), 1u);
    EXPECT_EQ(f.index[0].key, "nummer");
    EXPECT_EQ(f.index[0].line, 7);
    ASSERT_EQ(f.files.size(), 3u);
    EXPECT_EQ(f.files[0], "a.xml");
    EXPECT_EQ(f.files[2], fs::path("visi") / "c.xsd") << "a subfolder keeps its place";
    EXPECT_EQ(mkdata::defs_for(f.index, "NIVO").size(), 1u);
    EXPECT_TRUE(mkdata::defs_for(f.index, "niv").empty());
}

TEST_F(MkdataFolder, TwoSourcesOfOneTableAreAFault)
{
    write("tables/a.txt", "file Nivo.dbf\nvariant vfp\nfield nummer C 2\n");
    // The two names differ only in case and still count as one table. The comment moves the file
    // line to 2, so the expected line shows that the fault points at the second source's file
    // line, while the message names the first source.
    write("tables/b.txt", "# again\nfile nivo.DBF\nvariant vfp\nfield nummer C 2\n");
    try {
        mkdata::load_folder(dir);
        FAIL();
    } catch (const mkdata::parse_error& e) {
        EXPECT_EQ(e.file(), "b.txt");
        EXPECT_EQ(e.line(), 2);
        EXPECT_NE(std::string(e.what()).find("a.txt"), std::string::npos);
    }
}

TEST_F(MkdataFolder, IndexTableIsRequiredAndComplete)
{
    fs::remove(dir / "tables/index.txt");
    EXPECT_THROW(mkdata::load_folder(dir), mkdata::parse_error);
    write("tables/index.txt", "file index.dbf\nvariant vfp\nfield file C 12\nfield tag C 10\n"
                              "field index C 100\nrows\nnivo|nummer|nummer\nnivo||nummer\n");
    try {
        mkdata::load_folder(dir);
        FAIL();
    } catch (const mkdata::parse_error& e) {
        EXPECT_EQ(e.line(), 8);
    }
}

} // namespace
