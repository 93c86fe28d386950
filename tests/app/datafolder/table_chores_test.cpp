// The table chores. The tables laid by hand are the engine's own, cut to the fields a
// chore reads (it works on any table); the documents and their administration table come
// from the program's own writers and stores.
#include "../../started_document.h"
#include "../datafolder_fixture.h"
#include "app/datafolder/table_chores.h"

#include "app/datafolder/index_rebuild.h"
#include "document/admi_check.h"
#include "document/admi_item_records.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "platform/files/folders.h"
#include "platform/text/strings.h"
#include "platform/xbase/dbf_format.h"
#include "platform/xbase/error.h"

#include <fstream>

namespace {

using namespace datafolder_test;
using tarnok::errnoindex_result;

// The current folder is the temp folder and the data folder the fixture's, as at start.
class table_chores : public datafolder
{
protected:
    // The base SetUp runs first because it creates the temp_ and data_ folders used here. The
    // current folder belongs to the whole process and the data folder is set outside the fixture
    // too, so both old values are saved before they are changed and TearDown can put them back for
    // the tests that follow.
    void SetUp() override
    {
        datafolder::SetUp();
        previous_folder_ = fs::current_path();
        previous_data_ = files::data_folder();
        fs::current_path(temp_);
        files::set_data_folder(data_);
    }
    // Tables are closed first, while their folders are still in place. The current folder then
    // leaves temp_ before the temporary directory goes with the fixture, since some platforms
    // refuse to remove a folder that is a process's current one.
    void TearDown() override
    {
        session_.close_all();
        fs::current_path(previous_folder_);
        files::set_data_folder(previous_data_);
        datafolder::TearDown();
    }

    // Lays a table in a folder other than the data folder. make() works by stem and writes into
    // data_, so the table is created there and then moved: make_in(temp_, "tabel.dbf", ...) first
    // gives data_/tabel.dbf and then temp_/tabel.dbf. make() has closed its handle by the time it
    // returns, so nothing holds the files during the move.
    fs::path make_in(const fs::path& folder, const std::string& name, const std::string& fields,
                     const std::vector<std::vector<value>>& rows,
                     xbase::table_variant variant = xbase::table_variant::visual_foxpro)
    {
        const fs::path made = make(fs::path(name).stem().string(), fields, rows, variant);
        const fs::path file = folder / name;
        if (made != file) fs::rename(made, file);
        // The memo and index files must travel with the table, as they are found by its name. A
        // table without memo fields or tags has no such file, hence the test before each rename.
        for (const char* ext : {".fpt", ".cdx"}) {
            fs::path beside = fs::path(made).replace_extension(ext);
            if (fs::exists(beside)) fs::rename(beside, fs::path(file).replace_extension(ext));
        }
        return file;
    }

    fs::path previous_folder_, previous_data_;
};

// tbselect

class tbselect_test : public table_chores
{
protected:
    // The rows lie in the order b, a, c, so the first name tells whether a tag is in force: "b" is
    // file order, while both tags put "a" first. The exclusive handle closes at the end of this
    // method, which leaves alpha free for tbselect to open. The table "other" is opened last, so a
    // test can see the selection move away from it or stay.
    void SetUp() override
    {
        table_chores::SetUp();
        make("alpha", "nummer C(6); naam C(10)", {{"2", "b"}, {"1", "a"}, {"3", "c"}});
        auto t = open("alpha", true);
        t->add_tag({"naam", "naam"});
        t->add_tag({"nummer", "nummer"});
        make("other", "x C(1)", {{"x"}});
        session_.open(data_ / "other.dbf", "other");
    }
    // Reads through the session's current table, so it depends on the selection and on the order
    // in force: go_top goes to the first record of that order. The value is trimmed because naam
    // is padded to ten characters.
    std::string first_name()
    {
        xbase::table& t = session_.current();
        t.go_top();
        return trimmed(t.get("naam"));
    }
};

// One order argument with the tag that should result, in lower case, and the naam that then comes
// first. An empty expected_tag means that no order is set.
struct order_case
{
    const char* order;
    const char* expected_tag;
    const char* first;
};

class tbselect_orders : public tbselect_test, public ::testing::WithParamInterface<order_case>
{
};

// Alpha is not open when tbselect is called, so this takes the path that opens the table. The
// table "other" must still be open afterwards: alpha comes beside it, not in its place.
TEST_P(tbselect_orders, opens_selects_and_sets_the_order)
{
    const order_case& c = GetParam();
    EXPECT_TRUE(tarnok::tbselect(session_, "alpha", c.order));
    EXPECT_EQ(text::upper(session_.selected_alias()), "ALPHA");
    EXPECT_EQ(text::lower(session_.current().order()), c.expected_tag);
    EXPECT_EQ(first_name(), c.first);
    EXPECT_TRUE(session_.used("other"));
}

// " NAAM " shows that blanks and case in the tag name do not matter. A tag that does not exist is
// no failure: the call still gives true and the table stays in file order, so "b" comes first.
INSTANTIATE_TEST_SUITE_P(orders, tbselect_orders,
                         ::testing::Values(order_case{"nummer", "nummer", "a"},
                                           order_case{" NAAM ", "naam", "a"},
                                           order_case{"", "", "b"},
                                           order_case{"nosuchtag", "", "b"}));

// Takes the path for a table that is already open, found although its alias is given with blanks
// and in capitals. The filter lets only "c" through, so if it were left in force the caller would
// miss the other two rows.
TEST_F(tbselect_test, selects_an_open_table_and_clears_its_filter)
{
    xbase::table& t = session_.open(data_ / "alpha.dbf", "alpha");
    t.set_order("naam");
    t.set_filter([&t] { return trimmed(t.get("naam")) == "c"; });
    session_.select("other");

    EXPECT_TRUE(tarnok::tbselect(session_, " ALPHA ", "nummer"));

    // Comparing addresses proves that the open table was selected and not opened a second time.
    // The two aliases counted below are alpha and "other".
    EXPECT_EQ(&session_.current(), &t);
    EXPECT_FALSE(t.has_filter());
    EXPECT_EQ(text::lower(t.order()), "nummer");
    EXPECT_EQ(session_.aliases().size(), 2u);
}

TEST_F(tbselect_test, finds_the_current_folder_before_the_data_folder)
{
    make_in(temp_, "alpha.dbf", "naam C(10)", {{"temp"}});
    ASSERT_TRUE(tarnok::tbselect(session_, "alpha"));
    EXPECT_EQ(first_name(), "temp");
}

// Failure is told by the return value, not by an exception, and it leaves the session as it was:
// "other" is still selected and no alias is left behind for the missing table.
TEST_F(tbselect_test, a_table_that_cannot_be_opened_gives_false)
{
    EXPECT_FALSE(tarnok::tbselect(session_, "missing", "naam"));
    EXPECT_EQ(session_.selected_alias(), "other");
    EXPECT_FALSE(session_.used("missing"));
}

// errnoindex

class errnoindex_test : public table_chores
{
protected:
    // The sample document as the program saved it, its tags in its index file, in the
    // sample data folder whose index definitions give zp1.
    fs::path make_document()
    {
        copy_sample();
        const fs::path file = data_ / "voorbeeld.bst";
        // The handle is a temporary that is gone at the end of this statement, so the exclusive
        // open in open_step does not meet it.
        records_ = xbase::table::open(file)->reccount();
        return file;
    }
    // Replaces the whole index file with bytes that are no index and leaves the table itself
    // alone, so the records can still be counted after the reopen. The stream is a temporary too,
    // so the bytes are on file when the statement ends.
    void damage_index(const fs::path& file)
    {
        std::ofstream(fs::path(file).replace_extension(".cdx"), std::ios::trunc)
            << std::string(1024, 'x');
    }
    // Builds the opening step that errnoindex runs. The file and order are captured by value
    // because the step outlives this call. The order is set only after the open, so an unknown tag
    // throws while "doc" is already open; that alias must be the one passed to errnoindex.
    std::function<void()> open_step(const fs::path& file, const std::string& order = {})
    {
        return [this, file, order] {
            xbase::open_options o;
            o.mode = xbase::open_mode::exclusive;
            xbase::table& t = session_.open(file, "doc", o);
            if (!order.empty()) t.set_order(order);
        };
    }

    // Record count of the document before any damage, set by make_document and compared after the
    // reopen.
    long records_ = 0;
};

// The order is checked because the table must stay as the step left it: a needless reopen would
// have lost zp1.
TEST_F(errnoindex_test, a_sound_open_goes_through)
{
    const fs::path file = make_document();
    const errnoindex_result r = tarnok::errnoindex(session_, file, "doc", open_step(file, "zp1"));
    EXPECT_EQ(r.what, errnoindex_result::opened);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(text::lower(session_.get("doc").order()), "zp1");
}

// Here the step fails inside the open itself. errnoindex then opens the table without its index:
// exclusive, selected, with no tags and with its full record count, which is what the caller needs
// to build the index anew.
TEST_F(errnoindex_test, a_damaged_index_reopens_the_table_bare_for_the_rebuild)
{
    const fs::path file = make_document();
    damage_index(file);

    const errnoindex_result r = tarnok::errnoindex(session_, file, "doc", open_step(file));

    EXPECT_EQ(r.what, errnoindex_result::reopened);
    EXPECT_EQ(r.error, xbase::err_index_missing);
    ASSERT_EQ(session_.selected_alias(), "doc");
    xbase::table& t = session_.current();
    EXPECT_EQ(t.mode(), xbase::open_mode::exclusive);
    EXPECT_TRUE(t.tags().empty());
    EXPECT_EQ(t.reccount(), records_);

    // The caller's rebuild mends the index file for the next open.
    tarnok::indexbst(session_, {data_, temp_});
    // The session holds the table exclusively, so it is closed before a separate handle opens the
    // file. That fresh open reads the index from disk and so proves that the rebuild was written.
    session_.close("doc");
    EXPECT_TRUE(xbase::table::open(file)->has_tag("zp1"));
}

// The open succeeds and set_order then throws, so "doc" is in use at the moment of the error. A
// single alias afterwards shows that the half-open table was replaced and did not get a second one
// beside it.
TEST_F(errnoindex_test, a_missing_tag_closes_the_half_open_table_and_reopens_it)
{
    const fs::path file = make_document();
    const errnoindex_result r = tarnok::errnoindex(session_, file, "doc", open_step(file, "zp9"));
    EXPECT_EQ(r.what, errnoindex_result::reopened);
    EXPECT_EQ(r.error, xbase::err_tag_not_found);
    EXPECT_EQ(session_.aliases(), std::vector<std::string>{"doc"});
    EXPECT_EQ(session_.current().mode(), xbase::open_mode::exclusive);
}

// A rebuild cures neither of these errors, so the error number is handed back under "failed".
// Neither step gets a table open, and errnoindex must not open one itself.
TEST_F(errnoindex_test, other_errors_are_passed_over)
{
    const fs::path file = make_document();
    struct case_
    {
        const char* what;
        std::function<void()> step;
        int error;
    };
    const case_ cases[] = {
        {"missing file", open_step(data_ / "missing.dbf"), xbase::err_file_not_found},
        {"field", [] { throw xbase::error(xbase::err_field_not_found, "x"); },
         xbase::err_field_not_found},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const errnoindex_result r = tarnok::errnoindex(session_, file, "doc", c.step);
        EXPECT_EQ(r.what, errnoindex_result::failed);
        EXPECT_EQ(r.error, c.error);
        EXPECT_FALSE(session_.used("doc"));
    }
}

// copytooud

class copytooud_test : public table_chores
{
protected:
    // The administration companion of a document in the temp folder, as the program makes
    // and writes it: changed prices, whose notes go into the memo, and a day quantity whose
    // day record is removed again. Another xBase program has given it an integer column,
    // which the older variant has no kind for, so it is in Visual FoxPro's variant now. An
    // older backup lies beside it.
    void SetUp() override
    {
        table_chores::SetUp();
        tarnok::fixed_document_host host;
        host.alias = "_ABC12345";
        host.temporary = (temp_ / "_abc12345").string();
        const fs::path document = temp_ / "_abc12345.bst";
        {
            // The block around this ends the lock as soon as the document has been made; the rest
            // of SetUp runs without it.
            const sample_data_lock copying; // a new 2015 bestek, started
            started_document::new_of_template("2015 bestek.zps", SAMPLE_DATA_DIR, document);
        }
        session_.open(document, host.alias, exclusive());
        tarnok::indexbst(session_, {SAMPLE_DATA_DIR, {}});
        session_.get(host.alias).set_order("zp1");
        tarnok::document_settings settings;
        settings.data_folder = SAMPLE_DATA_DIR;
        tarnok::createadmitable(session_, host, settings);
        // createadmitable leaves the new table open in the session under the document's alias with
        // "admi" behind it.
        xbase::table& a = session_.get(host.alias + "admi");
        using tarnok::document::store_changed_price;
        store_changed_price(a, {"010010", ""}, day, 12.5);               // 1
        tarnok::document::store_day_quantity(a, {"010020", ""}, day, 3); // 2, and 3
        store_changed_price(a, {"010030", ""}, day, 7);                  // 4
        // remove() only marks the record, and no pack follows, so the later records keep their
        // numbers 3 and 4. The loop below counts on that.
        a.go(2);
        a.remove();
        a.add_field({"n", xbase::field_type::integer});
        // Each live row gets its own record number in n. After the copy, the values 1, 3 and 4
        // show which rows came through, even though their record numbers have changed.
        for (long n : {1L, 3L, 4L}) {
            a.go(n);
            a.set("n", double(n));
        }
        // The path is taken before close_all, after which the reference to the table may no longer
        // be used.
        file_ = a.path();
        session_.close_all();
        // Occupies the first backup name, so the next free one is .!02. Its text lets a test see
        // that it was not overwritten.
        std::ofstream(temp_ / "_ABC12345ADMI.!01") << "oudste";
    }
    static xbase::open_options exclusive()
    {
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        return o;
    }

    const text::date day = text::date::from_ymd(2024, 3, 14);
    fs::path file_;
};

// The table is open with an order and with a filter that hides the row with n = 1. Neither may
// influence the copy, which must hold the three live rows in file order.
TEST_F(copytooud_test, rewrites_in_the_older_variant_and_keeps_the_previous_file)
{
    const auto before = fs::file_size(file_);
    xbase::table& open_table = session_.open(file_, "_ABC12345ADMI", exclusive());
    open_table.set_order("pd");
    open_table.set_filter([&open_table] { return open_table.get("n").as_number() > 2; });

    tarnok::copytooud(session_, "_ABC12345ADMI");

    // The previous file under the next free name, the older one untouched.
    EXPECT_EQ(fs::file_size(temp_ / "_ABC12345ADMI.!02"), before);
    // 0x30 is the version byte of a Visual FoxPro table, so the backup is the file as it was
    // before the rewrite.
    EXPECT_EQ(xbase::read_header(temp_ / "_ABC12345ADMI.!02").version, 0x30);
    std::ifstream oldest(temp_ / "_ABC12345ADMI.!01");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(oldest), {}), "oudste");
    // The name is the table's own with one more underscore before it, as tabel gives _tabel.dbf in
    // the next test.
    EXPECT_TRUE(fs::exists(temp_ / "__ABC12345ADMI.dbf"));

    const auto version = xbase::read_header(file_).version;
    // 0xF5 marks a FoxPro 2 table with a memo file and 0x03 a plain one without.
    EXPECT_TRUE(version == 0xF5 || version == 0x03) << int(version);
    ASSERT_TRUE(session_.used("_ABC12345ADMI"));
    // The table is fetched from the session again and not through open_table, because the file
    // under the alias has been replaced. Its mode is still exclusive, as the caller had it, but
    // the filter is gone.
    xbase::table& t = session_.current();
    EXPECT_EQ(session_.selected_alias(), "_ABC12345ADMI");
    EXPECT_EQ(t.path(), file_);
    EXPECT_EQ(t.mode(), xbase::open_mode::exclusive);
    EXPECT_EQ(t.variant(), xbase::table_variant::older);
    EXPECT_FALSE(t.has_filter());
    // The older variant knows character, numeric, logical, date and memo fields only, so the
    // integer column n must have become one of these.
    for (const auto& f : t.fields())
        EXPECT_NE(std::string("CNLDM").find(static_cast<char>(f.type)), std::string::npos)
            << f.name;

    // Every live row in file order, the one the filter hid too, memos intact.
    std::vector<std::string> rows;
    // Walks the records by number and does not skip deleted ones, so the removed day record would
    // show up as a fourth row if it had been copied.
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        rows.push_back(trimmed(t.get("post")) + "|" + std::to_string(int(t.get("n").as_number())) +
                       "|" + t.get("opmerking").as_string());
    }
    // The note carries the date of day and ends in a line break, so the comparison also catches a
    // memo that was cut or trimmed.
    const std::string note = "gewijzigde prijs ingevoerd d.d.14-03-2024\r\n";
    EXPECT_EQ(rows,
              (std::vector<std::string>{"010010|1|" + note, "010020|3|", "010030|4|" + note}));
}

// SetUp has closed all tables, so copytooud has to find this one by name in the current folder.
// With no earlier mode to restore, it ends up open in shared mode.
TEST_F(copytooud_test, opens_a_table_that_is_not_open_by_its_name)
{
    // Any table of the current folder, by its name.
    fs::remove(temp_ / "_ABC12345ADMI.!01");
    // make_in uses the Visual FoxPro variant by default, so there is something to convert. The
    // memo field is why exactly 0xF5 is expected at the end.
    const fs::path plain = make_in(temp_, "tabel.dbf", "code C(6); m M", {{"000010", "tekst"}});

    tarnok::copytooud(session_, "tabel");

    EXPECT_TRUE(fs::exists(temp_ / "tabel.!01"));
    EXPECT_TRUE(fs::exists(temp_ / "_tabel.dbf"));
    xbase::table& t = session_.get("tabel");
    EXPECT_EQ(t.path(), plain);
    EXPECT_EQ(t.mode(), xbase::open_mode::shared);
    t.go_top();
    EXPECT_EQ(t.get("m").as_string(), "tekst");
    EXPECT_EQ(xbase::read_header(plain).version, 0xF5);
}

} // namespace
