// The index rebuild, which indexes any table the index definitions name. The documents
// and the sample folder are as the program wrote them; the other tables are the engine's
// own, with definitions of the test's making, as no writer of the program makes index.dbf
// rows (it comes with the data folder) and the sample's show none of the rules below.
#include "../datafolder_fixture.h"
#include "app/datafolder/index_rebuild.h"

#include "platform/xbase/error.h"

#include "platform/text/strings.h"

#include "../sample_data_lock.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>

namespace {

using namespace datafolder_test;
using tarnok::index_folders;
using tarnok::indexrebuild;

// Works on a data folder of its own. A test that expects a message puts the answer into prompter_
// before the run and reads the questions and status texts afterwards.
class index_rebuild : public datafolder
{
protected:
    // The data folder holds the tables and their definitions; the temporary folder receives
    // temp.vue, the saved view of the open tables.
    index_folders folders() const { return {data_, temp_}; }

    // Master tables alpha and the sample's plandir and plandirh, the document table _doc
    // (not in the data folder's sense: its file stem differs from "bestek"), and
    // definitions for them, for projekt and for a table that is missing.
    void make_tables()
    {
        // The rows are stored as b, a, so record order and index order differ and a walk through a
        // tag shows which of the two is in use.
        make("alpha", "nummer C(6); naam C(10)", {{"b", "twee"}, {"a", "een"}});
        for (const char* plan : {"plandir", "plandirh"})
            copy_sample_files(plan, data_, plan, {".dbf", ".cdx"});
        // Exists and has a definition, yet no selection rebuilds it, not even one that names it.
        make("projekt", "nummer C(6)", {{"p"}});
        // A row gives table, tag, key, filter, build condition, one entry per key, and direction.
        // plandirh stands before plandir on purpose, as the rebuild reports tables by name and not
        // in the order of the definitions; ghost has no file and is left out without a message.
        make_index({{"alpha", "nummer", "nummer"},
                    {"plandirh", "volgnummer", "volgnummer+hoofdcode"},
                    {"ghost", "nummer", "nummer"},
                    {"bestek", "zp1", "deel+regel"},
                    {"projekt", "nummer", "nummer"},
                    {"alpha", "naam", "UPPER(naam)", "", "", true},
                    {"plandir", "volgnummer", "volgnummer"}});
    }
    xbase::table& open_document(const std::string& alias = "_doc")
    {
        fs::path file = root_ / "_doc.dbf";
        // Creates the file only once, so a later call in the same test opens the table as it then
        // stands.
        if (!fs::exists(file)) {
            // A table of the engine's own, a row deleted: the conditions below are on its
            // fields, which the rebuild indexes as any table the definitions name.
            xbase::table::create(file, xbase::parse_field_list("deel C(2); regel C(4)"),
                                 xbase::table_variant::older);
            auto t = xbase::table::open(file);
            for (auto [d, r] : {std::pair{"02", "0001"}, {"01", "0002"}, {"01", "0001"}}) {
                t->append_blank();
                t->set("deel", d);
                t->set("regel", r);
            }
            // Deletes 01/0002. Two live rows remain, 02/0001 and 01/0001, which is what the filter
            // test counts.
            t->go(2);
            t->remove();
        }
        return session_.open(file, alias);
    }
    // The sample document as the program saved it, outside the data folder, beside a copy
    // of the sample data folder whose definitions give its tags.
    xbase::table& open_sample_document()
    {
        // The data folder has to be there first: it holds index.dbf, from which the rebuild takes
        // the definitions for the document.
        copy_sample();
        copy_sample_files("voorbeeld", root_, "_doc");
        return session_.open(root_ / "_doc.bst", "_doc");
    }
    // The sample's tags of a document table, in name order.
    static std::vector<std::string> document_tags() { return {"zp1", "zp2", "zp3", "zp5"}; }
    // The live rows of `t` walked in its order zp1 come in the order of their keys.
    static long walk_zp1(xbase::table& t)
    {
        t.set_order("zp1");
        long n = 0;
        std::string previous;
        for (t.go_top(); !t.eof(); t.skip(), ++n) {
            const std::string key = t.key_value("zp1").as_string();
            EXPECT_LE(previous, key) << "row " << t.recno();
            previous = key;
        }
        return n;
    }
    static std::vector<std::string> tag_names(const xbase::table& t)
    {
        std::vector<std::string> names;
        for (const auto& d : t.tags())
            names.push_back(text::lower(d.name)); // tag names ignore case
        // Sorted so that a comparison does not depend on the order in which the tags were built;
        // r.tags, in contrast, keeps the order of the definitions.
        std::sort(names.begin(), names.end());
        return names;
    }
};

struct selection_case
{
    const char* argument;
    bool close_tables;
    // Tables expected in the result, in the order in which they are rebuilt.
    std::vector<std::string> rebuilt;
};

class index_selection : public index_rebuild, public ::testing::WithParamInterface<selection_case>
{
};

TEST_P(index_selection, takes_the_tables_its_argument_names)
{
    make_tables();
    const auto& c = GetParam();
    auto r = indexrebuild(session_, c.argument, c.close_tables, folders());
    EXPECT_EQ(r.rebuilt, c.rebuilt);
    // A table the argument does not select, or one without a file, is not a table passed over;
    // that list is for tables that could not be rebuilt.
    EXPECT_TRUE(r.passed_over.empty());
    EXPECT_TRUE(prompter_.questions.empty());
}

// The argument matches the start of a table name without regard to case: alp finds alpha, and
// plandir finds plandirh as well, while PLANDIRH finds just the longer name. An empty argument and
// all both select every master table.
INSTANTIATE_TEST_SUITE_P(
    arguments, index_selection,
    ::testing::Values(selection_case{"", true, {"alpha", "plandir", "plandirh"}},
                      selection_case{"all", true, {"alpha", "plandir", "plandirh"}},
                      selection_case{"plandir", true, {"plandir", "plandirh"}},
                      selection_case{"PLANDIRH", false, {"plandirh"}},
                      selection_case{"alp", true, {"alpha"}},
                      // Without an open document table there is nothing to rebuild.
                      selection_case{"bestek", false, {}}, selection_case{"projekt", true, {}}),
    [](const auto& info) {
        // googletest does not accept an empty test name, so the empty argument gets a word of its
        // own.
        std::string n = info.param.argument;
        return (n.empty() ? std::string("empty") : n) + (info.param.close_tables ? "_close" : "");
    });

TEST_F(index_rebuild, builds_tags_of_master_table_and_reports_them)
{
    make_tables();
    auto r = indexrebuild(session_, "alpha", true, folders());
    // Reported in the order of the definitions, nummer before naam.
    EXPECT_EQ(r.tags["alpha"], (std::vector<std::string>{"nummer", "naam"}));
    // The status bar named each tag and was cleared at the end.
    EXPECT_EQ(prompter_.statuses,
              (std::vector<std::string>{"Reorganiseren van  alpha oms - nummer oms",
                                        "Reorganiseren van  alpha oms - naam oms", ""}));
    EXPECT_FALSE(session_.used("alpha")); // a master table is closed again
}

TEST_F(index_rebuild, a_damaged_index_file_is_built_anew)
{
    make_tables();
    indexrebuild(session_, "alpha", true, folders());
    const fs::path cdx = data_ / "alpha.cdx";
    ASSERT_TRUE(fs::exists(cdx));
    // Cutting the file at half its size plus 100 bytes leaves an index that the normal open
    // refuses, as the next check shows; the rebuild has to get at the table all the same.
    fs::resize_file(cdx, fs::file_size(cdx) / 2 + 100); // pages cut off
    EXPECT_THROW(xbase::table::open(data_ / "alpha.dbf"), xbase::error);

    // The first run has filled the list too, and front() below must be the first text of the
    // second run.
    prompter_.statuses.clear();
    auto r = indexrebuild(session_, "alpha", true, folders());
    EXPECT_EQ(r.tags["alpha"], (std::vector<std::string>{"nummer", "naam"}));
    EXPECT_EQ(prompter_.statuses.front(), "Herstellen index");
    auto t = xbase::table::open(data_ / "alpha.dbf");
    EXPECT_TRUE(t->has_tag("nummer"));
    EXPECT_TRUE(t->has_tag("naam"));
}

TEST_F(index_rebuild, document_table_is_rebuilt_in_place_packed_and_ordered)
{
    xbase::table& before = open_sample_document();
    const long records = before.reccount();
    // Deletes one record, so the packed table must come out exactly one shorter.
    before.go(1);
    before.remove(); // as a deleted row waits for the next pack
    // No definition gives this tag, so it has to be gone after the rebuild.
    before.add_tag({"stale", "tekst"});
    // A bystander: with close_tables false it must still be open after the run. Opening it moves
    // the selection, hence the select that follows.
    session_.open(data_ / "medew.dbf", "other");
    session_.select("_doc");

    indexrebuild(session_, "bestek", false, folders());

    ASSERT_TRUE(session_.used("_doc"));
    // Fetched again from the session instead of using the earlier reference, since the table is
    // now open in another mode.
    xbase::table& t = session_.get("_doc");
    EXPECT_EQ(session_.selected_alias(), "_doc");
    EXPECT_EQ(t.mode(), xbase::open_mode::exclusive);
    EXPECT_EQ(t.reccount(), records - 1); // the deleted record is gone
    EXPECT_EQ(tag_names(t), document_tags());
    EXPECT_EQ(text::lower(t.order()), "zp1");
    // As many rows through zp1 as there are records, so the index covers the whole packed table.
    EXPECT_EQ(walk_zp1(t), records - 1);
    EXPECT_TRUE(session_.used("other"));
    EXPECT_TRUE(prompter_.statuses.empty()); // a document shows no status text
}

TEST_F(index_rebuild, indexbst_rebuilds_the_selected_document_in_zp1_order)
{
    xbase::table& doc = open_sample_document();
    const long records = doc.reccount();
    doc.go(2);
    doc.remove();
    // Takes no table name: it works on the selected alias, which is _doc since the document was
    // opened last.
    tarnok::indexbst(session_, folders());
    xbase::table& t = session_.get("_doc");
    EXPECT_EQ(text::lower(t.order()), "zp1");
    EXPECT_EQ(t.reccount(), records - 1);
    // Again: the same tags, nothing asked.
    tarnok::indexbst(session_, folders());
    // The second run finds no deleted rows, so the count stays one below the original.
    EXPECT_EQ(tag_names(session_.get("_doc")), document_tags());
    EXPECT_EQ(walk_zp1(session_.get("_doc")), records - 1);
    EXPECT_TRUE(prompter_.questions.empty());
}

TEST_F(index_rebuild, document_with_a_damaged_index_file_is_rebuilt_in_place)
{
    const long records = open_sample_document().reccount();
    // The table is closed before its index file is damaged, so that no open handle works on the
    // old contents.
    session_.close_all();
    damage(root_ / "_doc.cdx");
    // As the document's open leaves it: shared, the index file unread.
    xbase::open_options o;
    o.ignore_index = true;
    session_.open(root_ / "_doc.bst", "_doc", o);

    tarnok::indexbst(session_, folders());

    ASSERT_TRUE(session_.used("_doc"));
    EXPECT_EQ(session_.get("_doc").mode(), xbase::open_mode::exclusive);
    EXPECT_EQ(text::lower(session_.get("_doc").order()), "zp1");
    // An intact document shows no status text at all; the repair of a damaged index is announced
    // once.
    EXPECT_EQ(prompter_.statuses, (std::vector<std::string>{"Herstellen index"}));
    session_.close_all();
    // Opened without ignore_index, so the index file on disk has to be readable again and not just
    // the copy in the session.
    auto reopened = xbase::table::open(root_ / "_doc.bst");
    EXPECT_EQ(tag_names(*reopened), document_tags());
    EXPECT_EQ(walk_zp1(*reopened), records);
}

TEST_F(index_rebuild, conditions_decide_which_tags_are_built)
{
    // The fifth value decides whether a tag is built: empty or true builds it, .F. does not. The
    // fourth does not decide that; it becomes the filter of the tag and limits the rows in it.
    make_index({{"bestek", "always", "deel"},
                {"bestek", "never", "regel", "", ".F."},
                {"bestek", "maybe", "deel+regel", "", "1 = 1"},
                {"bestek", "filtered", "regel", "deel = \"01\""}});
    xbase::table& t = open_document();
    // The tag already exists, so the run must remove it and not merely refrain from building it.
    t.add_tag({"never", "deel"});
    indexrebuild(session_, "bestek", false, folders());
    EXPECT_EQ(tag_names(session_.get("_doc")),
              (std::vector<std::string>{"always", "filtered", "maybe"}));
    xbase::table& d = session_.get("_doc");
    d.set_order("filtered");
    long n = 0;
    for (d.go_top(); !d.eof(); d.skip())
        ++n;
    // Of the two live rows, 02/0001 and 01/0001, one passes the filter.
    EXPECT_EQ(n, 1);
}

TEST_F(index_rebuild, all_false_conditions_leave_no_tags)
{
    make_index({{"bestek", "a", "deel", "", ".F."}, {"bestek", "b", "regel", "", "2 < 1"}});
    xbase::table& t = open_document();
    // Both old tags must go, for different reasons: a has a definition whose condition is false, c
    // has no definition at all.
    t.add_tag({"a", "deel"});
    t.add_tag({"c", "regel"});
    indexrebuild(session_, "bestek", false, folders());
    EXPECT_TRUE(session_.get("_doc").tags().empty());
}

TEST_F(index_rebuild, a_failing_definition_keeps_the_old_tag_and_says_so)
{
    // The key of zp1 names a field the table lacks, while zp2 is in order and must still be built.
    make_index({{"bestek", "zp1", "nosuchfield+deel"}, {"bestek", "zp2", "regel"}});
    xbase::table& t = open_document();
    t.add_tag({"zp1", "deel"});
    // Answers are given in advance, since the rebuild asks its question during the call.
    prompter_.answer(ui::button::ok);
    indexrebuild(session_, "bestek", false, folders());
    ASSERT_EQ(prompter_.questions.size(), 1u);
    // rfind with position 0 tests whether the text starts with this; the error number after it is
    // left open.
    EXPECT_EQ(
        prompter_.questions[0].text.rfind("Er is een probleem met bestek oms.dbf. (fout: ", 0),
        0u);
    EXPECT_NE(prompter_.questions[0].text.find("Druk een toets in..."), std::string::npos);
    xbase::table& d = session_.get("_doc");
    EXPECT_EQ(tag_names(d), (std::vector<std::string>{"zp1", "zp2"}));
    // The key is still that of the old tag, so zp1 was kept and not built from the failing
    // definition.
    EXPECT_EQ(d.tags()[0].key, "deel");
}

// A definition of alpha that cannot be built beside two that can: "nummer" is defined
// anew, "extra" is new.
struct unbuildable_case
{
    const char* name;
    const char* tag;
    const char* key;
    // Empty unless a case sets it; only the case with the broken filter does.
    const char* filter = "";
};

class unbuildable_definition : public index_rebuild,
                               public ::testing::WithParamInterface<unbuildable_case>
{
};

TEST_P(unbuildable_definition, keeps_the_old_tag_of_its_name_and_builds_the_rest)
{
    make_tables();
    // This run gives alpha its old tags nummer and naam, from the definitions of make_tables.
    indexrebuild(session_, "alpha", true, folders());
    // The faulty definition stands between two good ones, so extra shows that building goes on
    // after the failure.
    make_index({{"alpha", "nummer", "UPPER(nummer)"},
                {"alpha", GetParam().tag, GetParam().key, GetParam().filter},
                {"alpha", "extra", "naam+nummer"}});
    prompter_.answer(ui::button::ok);
    auto r = indexrebuild(session_, "alpha", true, folders());

    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_EQ(
        prompter_.questions[0].text.rfind("Er is een probleem met alpha oms.dbf. (fout: ", 0), 0u);
    EXPECT_EQ(r.rebuilt, (std::vector<std::string>{"alpha"}));
    // Lists what was built. A tag that was merely kept is not named here, though it is in the
    // file.
    EXPECT_EQ(r.tags["alpha"], (std::vector<std::string>{"nummer", "extra"}));
    // What the index file holds, read by a fresh open.
    auto t = open("alpha");
    std::map<std::string, std::string> keys;
    for (const auto& d : t->tags())
        keys[text::lower(d.name)] = d.key;
    // False only for the case without a tag name. There the old naam has no definition of its own
    // name and disappears.
    const bool old_naam_kept = text::lower(std::string(GetParam().tag)) == "naam";
    std::map<std::string, std::string> want = {{"nummer", "UPPER(nummer)"},
                                               {"extra", "naam+nummer"}};
    if (old_naam_kept) want["naam"] = "UPPER(naam)";
    EXPECT_EQ(keys, want);
    if (old_naam_kept) {
        // The kept tag must also work: in the order of UPPER(naam), een comes before twee.
        t->set_order("naam");
        t->go_top();
        EXPECT_EQ(trimmed(t->get("naam")), "een");
    }
}

// Each case fails for another reason: an unclosed parenthesis, an unknown field, an unknown
// function, an incomplete filter, text added to a number, and no tag name.
INSTANTIATE_TEST_SUITE_P(faults, unbuildable_definition,
                         ::testing::Values(unbuildable_case{"syntax", "naam", "UPPER(naam"},
                                           unbuildable_case{"field", "naam", "UPPER(nosuch)"},
                                           unbuildable_case{"function", "naam", "NOSUCHFN(naam)"},
                                           unbuildable_case{"filter", "naam", "naam", "naam = "},
                                           unbuildable_case{"kind", "naam", "naam + 1"},
                                           // A tag without a name: no old tag stands in for it.
                                           unbuildable_case{"no_name", "", "naam"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(index_rebuild, a_key_failing_on_a_row_leaves_the_old_index_file_byte_for_byte)
{
    // The key divides by 5 - n: the blank record is fine, the third row is not.
    make("gamma", "nummer C(4); n N(2)", {{"a", 1}, {"b", 2}, {"c", 5}});
    make_index({{"gamma", "nummer", "nummer"}, {"gamma", "n", "STR(n,2)"}});
    indexrebuild(session_, "gamma", true, folders());
    const fs::path cdx = data_ / "gamma.cdx";
    const std::string before = file_bytes(cdx);
    ASSERT_FALSE(before.empty());

    // For the rows with n 1 and 2 ratio gives 100/4 and 100/3; for n = 5 the divisor is 0 and the
    // key fails halfway through the table.
    make_index({{"gamma", "nummer", "UPPER(nummer)"},
                {"gamma", "ratio", "STR(100/(5-n),6)"},
                {"gamma", "extra", "nummer+STR(n,2)"}});
    prompter_.answer(ui::button::ok);
    auto r = indexrebuild(session_, "gamma", true, folders());

    // A key that fails on a row costs the whole table its rebuild, unlike a definition that cannot
    // be built at all, which costs one tag. The good definitions beside it are not applied either.
    EXPECT_EQ(r.passed_over, (std::vector<std::string>{"gamma"}));
    EXPECT_TRUE(r.rebuilt.empty());
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_NE(prompter_.questions[0].text.find("(fout: 1307)"), std::string::npos)
        << prompter_.questions[0].text;
    // Compared with == inside EXPECT_TRUE, so that a difference does not print the binary
    // contents.
    EXPECT_TRUE(file_bytes(cdx) == before) << "the index file changed";
    auto t = open("gamma");
    EXPECT_EQ(tag_names(*t), (std::vector<std::string>{"n", "nummer"}));
    t->set_order("nummer");
    t->go_top();
    // Lower case, so this is still the old key and not UPPER(nummer); it is padded to the four
    // characters of the field.
    EXPECT_EQ(t->key_value("nummer"), value("a   "));
}

TEST_F(index_rebuild, a_damaged_index_whose_rebuild_fails_is_tried_again_next_time)
{
    make("gamma", "nummer C(4); n N(2)", {{"a", 1}, {"c", 5}});
    make_index({{"gamma", "nummer", "nummer"}});
    indexrebuild(session_, "gamma", true, folders());
    damage(data_ / "gamma.cdx");
    // The only definition left fails on the row with n = 5, so this run cannot replace the damaged
    // index.
    make_index({{"gamma", "ratio", "STR(100/(5-n),6)"}});
    prompter_.answer(ui::button::ok);
    EXPECT_EQ(indexrebuild(session_, "gamma", true, folders()).passed_over,
              (std::vector<std::string>{"gamma"}));
    // Still reported as missing, so that the start and the menu rebuild it.
    try {
        // This open has to throw. If the failed run had left an index that could be read, nothing
        // would prompt another rebuild.
        open("gamma");
        FAIL() << "expected the index to count as missing";
    } catch (const xbase::error& e) {
        EXPECT_EQ(e.number(), xbase::err_index_missing);
    }
    // With a definition that works the same table is rebuilt, so the failed run has left nothing
    // behind that blocks it.
    make_index({{"gamma", "nummer", "nummer"}});
    EXPECT_EQ(indexrebuild(session_, "gamma", true, folders()).rebuilt,
              (std::vector<std::string>{"gamma"}));
    EXPECT_TRUE(open("gamma")->has_tag("nummer"));
}

TEST_F(index_rebuild, tags_survive_close_and_reopen)
{
    make("delta", "nummer C(4); naam C(8); n N(3)",
         {{"b", "beer", 2}, {"a", "aap", 3}, {"c", "aap", 1}, {"d", "ezel", 4}});
    // One plain tag, one with a single entry per name, and one with a filter and descending order;
    // each has to come back from the file with these properties.
    make_index({{"delta", "nummer", "nummer"},
                {"delta", "naam", "naam", "", "", true},
                {"delta", "groot", "STR(n,3)", "n > 1", "", false, "DESCENDING"}});
    indexrebuild(session_, "delta", true, folders());
    // The rebuild has closed the table, so the open below reads the tags from disk.
    ASSERT_FALSE(session_.used("delta"));

    xbase::table& t = session_.open(data_ / "delta.dbf", "delta");
    // Joins the nummer of each row in the given order into one string, so that a whole walk is
    // compared at a glance.
    auto walk = [&](const char* order) {
        t.set_order(order);
        std::string seen;
        for (t.go_top(); !t.eof(); t.skip())
            seen += trimmed(t.get("nummer"));
        return seen;
    };
    EXPECT_EQ(walk("nummer"), "abcd");
    EXPECT_EQ(walk("naam"), "abd");  // one entry per name: the first record of "aap"
    EXPECT_EQ(walk("groot"), "dab"); // n > 1 only, highest first
    t.set_order("nummer");
    EXPECT_TRUE(t.seek(value("c")));
    // The row with c was the third one added, so seek has moved to the right record and not just
    // found the key.
    EXPECT_EQ(t.recno(), 3);
    EXPECT_EQ(tag_names(t), (std::vector<std::string>{"groot", "naam", "nummer"}));
}

// mkdata builds the sample folder's tags from the same definitions, so each run of the
// rebuild must give its files back unchanged.
TEST_F(index_rebuild, rebuilding_twice_gives_the_same_index_bytes)
{
    copy_sample();
    // Taken before the first run, so both runs are compared with the files as delivered and not
    // with each other.
    const auto built = index_files(data_);
    // Guards the loop below, which would pass without checking anything if no index file were
    // found.
    ASSERT_FALSE(built.empty());
    for (int run = 1; run <= 2; ++run) {
        indexrebuild(session_, "", true, folders());
        const auto now = index_files(data_);
        EXPECT_EQ(now.size(), built.size());
        for (const auto& [name, bytes] : built) {
            ASSERT_TRUE(now.count(name)) << name;
            EXPECT_TRUE(now.at(name) == bytes) << name << " differs after run " << run;
        }
    }
}

// It takes two runs: the first only marks the row with the blank number as deleted, and the pack
// of the second removes it.
TEST_F(index_rebuild, empty_numbers_of_tari_are_deleted_then_removed)
{
    make("tari", "nummer C(6)", {{"1"}, {" "}, {"2"}});
    make_index({{"tari", "nummer", "nummer"}});
    indexrebuild(session_, "tari", true, folders());
    {
        // The inner block closes this table before the next run, which would otherwise find it in
        // use.
        auto t = open("tari");
        ASSERT_EQ(t->reccount(), 3);
        t->go(2);
        EXPECT_TRUE(t->deleted());
    }
    indexrebuild(session_, "tari", true, folders());
    EXPECT_EQ(column("tari", "nummer").size(), 2u);
    EXPECT_EQ(open("tari")->reccount(), 2);
}

TEST_F(index_rebuild, close_tables_restores_the_open_tables)
{
    make_tables();
    make("beta", "k C(3)", {{"z"}, {"y"}, {"x"}});
    // The alias differs from the file name, and order and record are set below, so the test sees
    // whether all three survive the closing and reopening.
    xbase::table& beta = session_.open(data_ / "beta.dbf", "b");
    beta.add_tag({"k", "k"});
    beta.set_order("k");
    beta.go(2);
    // The document is open as well during a run over the master tables; it must come back, but is
    // not rebuilt.
    open_document("doc");
    session_.select("b");

    auto r = indexrebuild(session_, "all", true, folders());

    EXPECT_EQ(r.rebuilt, (std::vector<std::string>{"alpha", "plandir", "plandirh"}));
    EXPECT_TRUE(fs::exists(temp_ / "temp.vue"));
    EXPECT_EQ(session_.aliases(), (std::vector<std::string>{"b", "doc"}));
    EXPECT_EQ(session_.selected_alias(), "b");
    // The run has closed and reopened the table, so the earlier reference beta must not be used
    // any more.
    xbase::table& b = session_.get("b");
    EXPECT_EQ(text::lower(b.order()), "k");
    EXPECT_EQ(b.recno(), 2);
}

TEST_F(index_rebuild, one_table_run_leaves_other_tables_open)
{
    make_tables();
    make("beta", "k C(3)", {{"z"}});
    session_.open(data_ / "beta.dbf", "b");
    indexrebuild(session_, "alpha", true, folders());
    // b is still there, and alpha, opened for the rebuild, has been closed again.
    EXPECT_EQ(session_.aliases(), (std::vector<std::string>{"b"}));
}

TEST_F(index_rebuild, table_in_use_here_is_passed_over_with_a_message)
{
    make_tables();
    // The table is open in this same session, which gives another message than a table held by
    // another user.
    session_.open(data_ / "alpha.dbf", "alpha");
    prompter_.answer(ui::button::ok);
    auto r = indexrebuild(session_, "alpha", true, folders());
    EXPECT_EQ(r.passed_over, (std::vector<std::string>{"alpha"}));
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_EQ(prompter_.questions[0].text,
              "Het bestand alpha oms is in gebruik.\nDit bestand kan nu niet worden "
              "gereorganiseerd. Sluit alle schermen en probeer het nog eens.\nDruk een toets "
              "in...");
    EXPECT_EQ(prompter_.questions[0].code, 48);
}

TEST_F(index_rebuild, missing_definitions_end_the_run_quietly)
{
    // Creates a table but no definitions, so the run ends before it reaches any table: ended is
    // set, and nobody is asked anything.
    make("alpha", "nummer C(6)");
    auto r = indexrebuild(session_, "", true, folders());
    EXPECT_TRUE(r.ended);
    EXPECT_TRUE(r.rebuilt.empty());
    EXPECT_TRUE(prompter_.questions.empty());
}

// Holds `file` exclusively in a child process until the returned pipe is closed.
struct held_elsewhere
{
    // Uses a second process so that the rebuild meets the file as if another user had it open. The
    // constructor returns only when the child really holds it.
    explicit held_elsewhere(const fs::path& file)
    {
        // Over ready the child tells that it holds the file; over release it waits for the parent
        // to let go.
        int ready[2], release[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(release), 0);
        pid = ::fork();
        // The child closes the ends it does not use. Keeping its own copy of the write end of
        // release would stop its read from ever seeing the end of the pipe.
        if (pid == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            xbase::open_options o;
            o.mode = xbase::open_mode::exclusive;
            auto t = xbase::table::open(file, o);
            // The byte on ready is sent after the table is open, then the read blocks until the
            // parent closes its end. _exit skips the exit handlers the child has inherited from
            // the test program.
            char c = 'x';
            (void)!::write(ready[1], &c, 1);
            (void)!::read(release[0], &c, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        char c;
        // Blocks until the child has sent its byte, so the test cannot run ahead of the lock.
        EXPECT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        release_fd = release[1];
    }
    // Closing the pipe ends the child's read, and waiting for its exit makes sure the file is free
    // again before the test goes on.
    ~held_elsewhere()
    {
        ::close(release_fd);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    pid_t pid = -1;
    // Write end of the release pipe; the file stays held as long as this is open.
    int release_fd = -1;
};

TEST_F(index_rebuild, access_denied_messages)
{
    make_tables();
    {
        // Lives in a block of its own, so that alpha is free again before the second half starts.
        // A held master table is passed over and the other tables are still rebuilt.
        held_elsewhere hold(data_ / "alpha.dbf");
        prompter_.answer(ui::button::ok);
        auto r = indexrebuild(session_, "", true, folders());
        EXPECT_EQ(r.passed_over, (std::vector<std::string>{"alpha"}));
        EXPECT_EQ(r.rebuilt, (std::vector<std::string>{"plandir", "plandirh"}));
        ASSERT_EQ(prompter_.questions.size(), 1u);
        EXPECT_EQ(prompter_.questions[0].text,
                  "Het bestand alpha oms is in gebruik bij een andere\ngebruiker. Dit bestand "
                  "wordt niet gereorganiseerd.\nDruk een toets in...");
    }
    {
        // Without its definitions the rebuild can do nothing, so here the whole run ends instead
        // of passing over one table.
        held_elsewhere hold(data_ / "index.dbf");
        prompter_.answer(ui::button::ok);
        auto r = indexrebuild(session_, "", true, folders());
        EXPECT_TRUE(r.ended);
        EXPECT_TRUE(r.rebuilt.empty());
        // The question from the first half is still in the list, so the new one is the second.
        ASSERT_EQ(prompter_.questions.size(), 2u);
        EXPECT_EQ(prompter_.questions[1].text,
                  "Het bestand index is in gebruik bij een andere\ngebruiker. Het reorganiseren "
                  "wordt afgebroken.\nDruk een toets in...");
    }
}

TEST_F(index_rebuild, sample_data_folder_rebuilds_twice_without_a_question)
{
    copy_sample();
    // The second run starts from what the first one wrote and has to give the same result.
    for (int run = 0; run < 2; ++run) {
        auto r = indexrebuild(session_, "", true, folders());
        EXPECT_FALSE(r.ended);
        EXPECT_TRUE(r.passed_over.empty());
        EXPECT_EQ(r.tags["_element"], (std::vector<std::string>{"tari_n", "tari_c", "tari_sap"}));
        EXPECT_EQ(r.tags["cat2010"].size(), 5u);
        // The definitions for document tables are present in the sample, but a run over the master
        // tables must not take bestek for one of them.
        EXPECT_EQ(std::count(r.rebuilt.begin(), r.rebuilt.end(), "bestek"), 0);
    }
    EXPECT_TRUE(prompter_.questions.empty());
}

struct catalogue_case
{
    const char* name;
    std::vector<const char*> removed;       // index files of the sample taken away
    std::vector<const char*> without_index; // catalogues added as copies of cat2010
    int runs;                               // rebuilds at the start
};

class catalogue_index : public index_rebuild, public ::testing::WithParamInterface<catalogue_case>
{
};

TEST_P(catalogue_index, a_catalogue_without_its_index_rebuilds_the_master_tables)
{
    copy_sample();
    // The cases add their own cat2005: the sample's stand-in goes first.
    for (const char* f : {"cat2005.dbf", "cat2005.fpt", "cat2005.cdx"})
        fs::remove(data_ / f);
    // Taken after cat2005 is removed and before the index files of the case are, so it holds
    // exactly the files that must exist afterwards.
    const auto built = index_files(data_);
    for (const char* f : GetParam().removed)
        fs::remove(data_ / f);
    // Copies the table and its memo file but no .cdx, which makes each of these a catalogue
    // without an index.
    for (const char* stem : GetParam().without_index)
        for (const char* ext : {".dbf", ".fpt"})
            fs::copy_file(data_ / (std::string("cat2010") + ext),
                          data_ / (stem + std::string(ext)));

    // The check calls the given function when a catalogue lacks its index and returns how often it
    // did so; the rebuild itself is the caller's.
    int runs = tarnok::catalogue_index_check(
        data_, [&] { EXPECT_FALSE(indexrebuild(session_, "", true, folders()).ended); });

    EXPECT_EQ(runs, GetParam().runs);
    EXPECT_TRUE(prompter_.questions.empty());
    // Every index file the sample had is back as it was built.
    const auto now = index_files(data_);
    for (const auto& [name, bytes] : built) {
        ASSERT_TRUE(now.count(name)) << name;
        EXPECT_TRUE(now.at(name) == bytes) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    cases, catalogue_index,
    ::testing::Values(catalogue_case{"complete", {}, {}, 0},
                      catalogue_case{"no_cat2010_index", {"cat2010.cdx"}, {}, 1},
                      // Other master tables without an index come back with it.
                      catalogue_case{"with_others", {"cat2010.cdx", "prijsidx.cdx"}, {}, 1},
                      // The first rebuild makes cat2010's index: it is not run again for it.
                      catalogue_case{"two_without", {"cat2010.cdx"}, {"cat2000"}, 1},
                      // A catalogue without definitions (cat2000) never gets its index:
                      // each check that finds it so rebuilds again, at every start; cat2005,
                      // defined, gets its index from that rebuild.
                      catalogue_case{"none_defined", {}, {"cat2000", "cat2005"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(index_rebuild, ensure_tags_adds_what_the_definitions_give)
{
    make_tables();
    xbase::table& t = session_.open(data_ / "alpha.dbf", "a");
    // The table is open as a but its definitions are listed under alpha, so alias and table name
    // are passed separately. The result is the number of tags added: 2 here, and 0 in the second
    // call.
    EXPECT_EQ(tarnok::ensure_tags(session_, "a", "alpha", data_), 2);
    EXPECT_EQ(tag_names(t), (std::vector<std::string>{"naam", "nummer"}));
    EXPECT_EQ(tarnok::ensure_tags(session_, "a", "alpha", data_), 0);
    // The rows are stored as b, a; finding a at the top shows that the added tag really orders the
    // table.
    t.set_order("nummer");
    t.go_top();
    EXPECT_EQ(trimmed(t.get("nummer")), "a");
}

// The rebuild's short way: only when it would purge nothing and replace no tag.
TEST_F(index_rebuild, complete_tags_only_adds_what_a_rebuild_would_add)
{
    make_tables();
    struct tag_case
    {
        const char* why;
        bool remove_row;
        std::vector<xbase::tag_def> tags_before;
        // The expected return value: true when the tags are complete afterwards, false when a real
        // rebuild is needed. With false the tags stay as they were.
        bool done;
        std::vector<std::string> tags_after;
    };
    const tag_case cases[] = {
        {"fresh working copy: no tags", false, {}, true, {"naam", "nummer"}},
        {"one tag missing", false, {{"nummer", "nummer"}}, true, {"naam", "nummer"}},
        {"a deleted row to purge", true, {}, false, {}},
        {"a tag with another key", false, {{"nummer", "naam"}}, false, {"nummer"}},
        {"a tag without definition", false, {{"oud", "naam"}}, false, {"oud"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The table is still open from the previous case and has to be closed before its file is
        // made again.
        session_.close_all();
        make("alpha", "nummer C(6); naam C(10)", {{"b", "twee"}, {"a", "een"}});
        // Removes tags left by the previous case, so that each case starts with exactly its own
        // tags_before.
        fs::remove(data_ / "alpha.cdx");
        xbase::open_options ex;
        ex.mode = xbase::open_mode::exclusive;
        xbase::table& t = session_.open(data_ / "alpha.dbf", "a", ex);
        for (const auto& d : c.tags_before)
            t.add_tag(d);
        if (c.remove_row) {
            t.go(1);
            t.remove();
        }
        EXPECT_EQ(tarnok::complete_tags(session_, "alpha", data_), c.done);
        EXPECT_EQ(tag_names(t), c.tags_after);
        // reccount includes deleted rows, so 2 also holds for the case with a deleted row, which
        // is left for the rebuild.
        EXPECT_EQ(t.reccount(), 2) << "nothing is packed";
    }
}

} // namespace
