/*
 * Fills the test's data folder with tables copied from the sample folder, runs the program's
 * opening functions on it and checks which aliases the session then holds and what the files
 * contain. The price index tables go through a working copy: stanpl40 becomes stanpl50, opened as
 * stanpl, and stanpl41 becomes stanpl51, opened under its own name. Files and open tables outlive
 * a loop pass, so each case first clears what the one before it left. The last test opens no table
 * and only asks whether a document's name is that of the general bestek file.
 */
#include "document_fixture.h"

#include "document/start_tables.h"
#include "masterdata/typed_text.h"
#include "platform/text/strings.h"

namespace document_test {
namespace {

// The data folder's tables a window's start opens, and the general bestek file.
class start_tables : public document_folder
{
protected:
    // The sample folder's table `stem` with its index and memo, as it is delivered.
    void delivered(const std::string& stem)
    {
        // A table without a memo has no .fpt, so a file the sample lacks is passed over.
        for (const char* ext : {".dbf", ".cdx", ".fpt"})
            if (fs::exists(fs::path(SAMPLE_DATA_DIR) / (stem + ext)))
                fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (stem + ext), data_ / (stem + ext),
                              fs::copy_options::overwrite_existing);
    }
    void remove_price_tables()
    {
        // The six letters match sources and working copies alike. A stanpl50 left from an earlier
        // case would be opened again, since existing copies are kept.
        for (const auto& e : fs::directory_iterator(data_))
            if (text::left(e.path().filename().string(), 6) == "stanpl") fs::remove(e.path());
    }
    // The working table `to` holds every file of `from` as it was delivered.
    bool copied_whole(const std::string& from, const std::string& to)
    {
        // The memo is not compared.
        for (const char* ext : {".dbf", ".cdx"})
            if (!fs::exists(data_ / (to + ext)) ||
                bytes_from(fs::path(SAMPLE_DATA_DIR) / (from + ext), 0) !=
                    bytes_from(data_ / (to + ext), 0))
                return false;
        return true;
    }
    // The text of the first row in the program's order.
    std::string first_text(const std::string& alias)
    {
        // The index order makes the first row independent of the order of the records on disk. The
        // index codes keep their text in lang, the figures theirs in waarde; character fields are
        // padded with blanks, hence the trim.
        xbase::table& t = session_.get(alias);
        t.set_order("indexcode");
        t.go_top();
        return text::rtrim(t.get(t.has_field("lang") ? "lang" : "waarde").as_string());
    }
};

// What first_text gives for the sample's stanpl40 and stanpl41; other sample data needs other
// values here.
const std::string first_code_text = "Loonkosten grond-, water- en wegenbouw";
const std::string first_figure = "100,0";

TEST_F(start_tables, price_index_tables_are_copied_whole_and_opened)
{
    struct price_case
    {
        const char* why;
        std::vector<std::string> present;
        std::string stanpl, stanpl51; // "" when not open
    };
    // The second table depends on the first: with stanpl41 alone, neither alias is opened.
    const std::vector<price_case> cases = {
        {"both made from their sources", {"stanpl40", "stanpl41"}, first_code_text, first_figure},
        {"without stanpl41 only stanpl", {"stanpl40"}, first_code_text, ""},
        {"without stanpl40 nothing", {"stanpl41"}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Closed before the files under the open tables are removed.
        session_.close_all();
        remove_price_tables();
        for (const auto& stem : c.present)
            delivered(stem);
        tarnok::open_price_index_tables(session_, data_);
        EXPECT_EQ(session_.used("stanpl") ? first_text("stanpl") : "", c.stanpl);
        EXPECT_EQ(session_.used("stanpl51") ? first_text("stanpl51") : "", c.stanpl51);
        if (session_.used("stanpl")) {
            EXPECT_TRUE(copied_whole("stanpl40", "stanpl50"));
        }
        if (session_.used("stanpl51")) {
            EXPECT_TRUE(copied_whole("stanpl41", "stanpl51"));
        }
    }
}

// Before any opening could rebuild an index, the working copy holds each delivered file.
TEST_F(start_tables, a_working_copy_takes_every_file_of_its_source)
{
    delivered("stanpl40");
    delivered("stanpl41");
    tarnok::make_price_index_table(data_, "stanpl40", "stanpl50");
    // The file on disk is stanpl41 in small letters, so the source must be found whatever the case
    // of its name.
    tarnok::make_price_index_table(data_, "STANPL41", "stanpl51");
    EXPECT_TRUE(copied_whole("stanpl40", "stanpl50"));
    EXPECT_TRUE(copied_whole("stanpl41", "stanpl51")) << "the source named in other case";
}

TEST_F(start_tables, the_working_copies_keep_what_the_user_changed)
{
    delivered("stanpl40");
    delivered("stanpl41");
    tarnok::open_price_index_tables(session_, data_);
    // The user's own text, typed into the master-data window of the index codes.
    xbase::table& codes = session_.get("stanpl");
    // The same order as in first_text, so the row changed here is the row read back below.
    codes.set_order("indexcode");
    codes.go_top();
    ASSERT_TRUE(tarnok::store_typed_text(codes, "lang", "Loon eigen", false).stored);
    session_.close_all();

    // The sources are still in the folder: a fresh copy would bring back first_code_text instead
    // of the typed text.
    tarnok::open_price_index_tables(session_, data_);
    EXPECT_EQ(first_text("stanpl"), "Loon eigen");
    EXPECT_EQ(first_text("stanpl51"), first_figure);
}

TEST_F(start_tables, a_table_already_open_stays_as_it_is)
{
    delivered("stanpl40");
    delivered("werksrt");
    // A different table under the alias, so that a replacement would show in the file name.
    session_.open(data_ / "werksrt.dbf", "stanpl");
    const xbase::table* open = session_.find("stanpl");
    tarnok::open_price_index_tables(session_, data_);
    EXPECT_EQ(session_.find("stanpl"), open);
    EXPECT_TRUE(session_.get("stanpl").path().filename() == "werksrt.dbf");
}

TEST_F(start_tables, work_kinds_open_only_with_the_option_and_the_table)
{
    struct kind_case
    {
        const char* why;
        bool option, file;
        bool open_after, option_after;
    };
    const std::vector<kind_case> cases = {
        {"option and table", true, true, true, true},
        {"no table switches the option off", true, false, false, false},
        {"option off", false, true, false, false},
        {"neither", false, false, false, false},
    };
    for (const auto& c : cases) {
        session_.close_all();
        for (const char* ext : {".dbf", ".cdx"})
            fs::remove(data_ / (std::string("werksrt") + ext));
        if (c.file) delivered("werksrt");
        // A copy of its own, because the call switches the option off when the table is missing.
        bool iswerksrt = c.option;
        tarnok::open_work_kinds(session_, data_, iswerksrt);
        EXPECT_EQ(session_.used("werksrt"), c.open_after) << c.why;
        EXPECT_EQ(iswerksrt, c.option_after) << c.why;
    }
}

TEST_F(start_tables, the_general_bestek_file_is_known_by_its_name_in_any_case)
{
    settings_.search.data = data_;
    settings_.search.bestek = data_;
    struct name_case
    {
        const char* why;
        bool general_present;
        std::string original;
        bool general;
    };
    // The /elders, /sjablonen and /werk paths are not created by the test, so the name decides.
    // The last case has the right name but is refused because the data folder holds no general
    // file.
    const std::vector<name_case> cases = {
        {"the file itself", true, (data_ / "abb-2010-12.bst").string(), true},
        {"in capitals elsewhere", true, "/elders/ABB-2010-12.BST", true},
        {"its template form", true, "/sjablonen/abb-2010-12.zpd", true},
        {"an older general file", true, "/elders/abb-2008-05.bst", false},
        {"a document of its own", true, "/werk/Weg Noord.bst", false},
        {"no general file present", false, "/elders/abb-2010-12.bst", false},
    };
    for (const auto& c : cases) {
        // Without an overwrite option copy_file fails on an existing target, so the previous
        // case's file goes first.
        fs::remove(data_ / "abb-2010-12.bst");
        // The sample's general file under the newest name the program knows.
        if (c.general_present)
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / "abb-2015-01.bst",
                          data_ / "abb-2010-12.bst");
        EXPECT_EQ(tarnok::is_general_bestek_file(c.original, settings_), c.general) << c.why;
    }
}

} // namespace
} // namespace document_test
