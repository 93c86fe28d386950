/*
 * Checks that registry::associate turns a program and its file types into a desktop entry and a
 * MIME package below a data folder, and that refresh_desktop_databases makes a MIME database from
 * them. The fixture gives each test its own temporary data folder, one valid program and one valid
 * list of types. Tests change copies of these to get escaping cases or unusable input, then look
 * at the written text, the file modes or the absence of files.
 */
#include "../../needed_tool.h"
#include "platform/registry/file_types.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class file_types_test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest pass over the test body, so no test runs with
        // an empty data folder path.
        ASSERT_TRUE(dir_.isValid());
        data_home_ = dir_.path().toStdString();
    }

    static std::string contents(const fs::path& file)
    {
        // A file that cannot be opened reads as an empty string, so a missing file shows up as a
        // failed comparison.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The file names come from the id in program(); changing that id means changing both paths
    // here.
    fs::path desktop_file() const { return data_home_ / "applications" / "tarnokv8.desktop"; }
    fs::path mime_file() const { return data_home_ / "mime" / "packages" / "tarnokv8.xml"; }

    static registry::program_entry program()
    {
        return {"tarnokv8", "Z&P Tarnok", "/opt/tarnokv8/tarnokv8", "tarnokv8"};
    }
    static std::vector<registry::file_type> types()
    {
        // The first two entries share a MIME type and must be merged. The last has no icon, and
        // its description holds characters that XML needs escaped.
        return {
            {"bst", "application/x-tarnok-document", "Z&P Tarnok-document", "tarnokv8-doc"},
            {"zpd", "application/x-tarnok-document", "Z&P Tarnok-document", "tarnokv8-doc"},
            {"rsx", "application/x-tarnok-rsx", "RSX Z&P Tarnok-document", "tarnokv8-doc"},
            {"gbb", "application/x-gwwbestek", "GwwBestek <bestek>", ""},
        };
    }

    QTemporaryDir dir_; // removed with the fixture
    fs::path data_home_;
};

TEST_F(file_types_test, writes_desktop_entry_and_mime_package)
{
    ASSERT_TRUE(registry::associate(program(), types(), data_home_));
    // The entry is compared whole. The shared MIME type is listed once although two extensions use
    // it, and each type ends in a semicolon.
    EXPECT_EQ(contents(desktop_file()), "[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Z&P Tarnok\n"
                                        "Exec=\"/opt/tarnokv8/tarnokv8\" %f\n"
                                        "Icon=tarnokv8\n"
                                        "Terminal=false\n"
                                        "MimeType=application/x-tarnok-document;"
                                        "application/x-tarnok-rsx;application/x-gwwbestek;\n");
    std::string xml = contents(mime_file());
    // Types sharing a MIME type share one entry; text is escaped for XML.
    const std::string expected[] = {
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">",
        "  <mime-type type=\"application/x-tarnok-document\">\n"
        "    <comment>Z&amp;P Tarnok-document</comment>\n"
        "    <icon name=\"tarnokv8-doc\"/>\n"
        "    <glob pattern=\"*.bst\"/>\n"
        "    <glob pattern=\"*.zpd\"/>\n"
        "  </mime-type>",
        "<comment>GwwBestek &lt;bestek&gt;</comment>\n    <glob pattern=\"*.gbb\"/>",
    };
    for (const auto& part : expected)
        EXPECT_NE(xml.find(part), std::string::npos) << part << "\nin\n" << xml;
    // The loop above has shown that "*.zpd" is present; searching on from there finds a second
    // entry of the same type if the two extensions were not merged.
    EXPECT_EQ(xml.find("<mime-type type=\"application/x-tarnok-document\">", xml.find("*.zpd")),
              std::string::npos);
}

TEST_F(file_types_test, files_are_readable_by_the_desktop)
{
    ASSERT_TRUE(registry::associate(program(), types(), data_home_));
    for (const auto& file : {desktop_file(), mime_file()}) {
        struct stat st
        {
        };
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u) << file;
    }
}

TEST_F(file_types_test, program_path_is_quoted_for_exec)
{
    struct row
    {
        std::string path;
        std::string exec;
    };
    // Two layers of escaping meet here. Quoting for Exec puts a backslash before $, \", ` and \\,
    // and the desktop file's string rules then double each backslash: $ becomes \\\\$ in the C++
    // literal, which is two backslashes and $ in the file. A percent sign is doubled because a
    // single one starts a field code such as %f.
    const row rows[] = {
        {"/opt/Z&P Tarnok/tarnokv8", "Exec=\"/opt/Z&P Tarnok/tarnokv8\" %f\n"},
        {"/opt/100%/tarnokv8", "Exec=\"/opt/100%%/tarnokv8\" %f\n"},
        {"/opt/$HOME/t\"k`", "Exec=\"/opt/\\\\$HOME/t\\\\\"k\\\\`\" %f\n"},
        {"/opt/back\\slash", "Exec=\"/opt/back\\\\\\\\slash\" %f\n"},
    };
    for (const auto& r : rows) {
        auto p = program();
        p.program = r.path;
        ASSERT_TRUE(registry::associate(p, types(), data_home_)) << r.path;
        EXPECT_NE(contents(desktop_file()).find(r.exec), std::string::npos)
            << r.path << "\n"
            << contents(desktop_file());
    }
}

TEST_F(file_types_test, refuses_unusable_entries_and_writes_nothing)
{
    // Builds a case from fresh valid input and lets the change spoil one field, so a refusal can
    // be traced to that field.
    auto with = [](auto change) {
        auto p = program();
        auto t = types();
        change(p, t);
        return std::pair{p, t};
    };
    using P = registry::program_entry;
    using T = std::vector<registry::file_type>;
    // The spoiled types stand behind a valid one, so all must be checked before anything is
    // written. The id becomes a file name, which rules out \"../evil\", and a semicolon would
    // split a type in the MimeType list.
    const std::pair<P, T> cases[] = {
        with([](P& p, T&) { p.id.clear(); }),
        with([](P& p, T&) { p.id = "../evil"; }),
        with([](P& p, T&) { p.name.clear(); }),
        with([](P& p, T&) { p.name = "two\nlines"; }),
        with([](P& p, T&) { p.program = "relative/tarnokv8"; }),
        with([](P&, T& t) { t.clear(); }),
        with([](P&, T& t) { t[1].extension.clear(); }),
        with([](P&, T& t) { t[1].extension = "*"; }),
        with([](P&, T& t) { t[2].mime_type = "no-slash"; }),
        with([](P&, T& t) { t[2].mime_type = "a/b;c/d"; }),
    };
    for (const auto& [p, t] : cases)
        EXPECT_FALSE(registry::associate(p, t, data_home_)) << p.id << " " << p.name;
    // Empty means that not even the applications or mime folders were made.
    EXPECT_TRUE(fs::is_empty(data_home_));
}

TEST_F(file_types_test, fails_when_the_data_folder_cannot_be_made)
{
    // A regular file in the folder's place stops root as well, which a permission bit would not.
    fs::path blocked = data_home_ / "blocked";
    std::ofstream(blocked) << "a file where a folder should be";
    EXPECT_FALSE(registry::associate(program(), types(), blocked));
}

TEST_F(file_types_test, refreshed_mime_database_knows_the_globs)
{
    if (!fs::exists("/usr/bin/update-mime-database")) {
        SKIP_WITHOUT("shared-mime-info");
    }
    ASSERT_TRUE(registry::associate(program(), types(), data_home_));
    ASSERT_TRUE(registry::refresh_desktop_databases(data_home_));
    // Lines of globs2 start with a weight; the expected texts leave it out and match the type and
    // pattern behind it.
    std::string globs = contents(data_home_ / "mime" / "globs2");
    for (const char* line :
         {"application/x-tarnok-document:*.bst", "application/x-tarnok-document:*.zpd",
          "application/x-gwwbestek:*.gbb"})
        EXPECT_NE(globs.find(line), std::string::npos) << line << "\nin\n" << globs;
}

} // namespace
