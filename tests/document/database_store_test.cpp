/*
 * Runs the document store against a live ODBC database: documents go in, are opened into working
 * copies, changed, saved, listed and deleted, and what the store holds is compared with the
 * working files. The fixture gives each test newly made tables. Its helpers put a document in by
 * opening a copy of the sample, saving its working set under a numeric code and adding a bstnames
 * row that ties owner and name to that code. From there the tests go back out either through
 * openbestek with a "db:" name, which involves the window, lock and prompts, or through
 * createofflineview, which takes just a code and a target path. Tables have to be closed before
 * their working set is removed or opened again exclusively.
 */
#include "admin/admi_object.h"
#include "admin/day_report.h"
#include "admin/properties.h"
#include "document/admi_check.h"
#include "document/database_store.h"
#include "document/lock_file.h"
#include "document/open_document.h"
#include "document/row_editor_text.h"
#include "document/save_document.h"
#include "open_save_fixture.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "tests/admin/quiet_admi_view.h"
#include "tests/admin/window_properties.h"
#include "tests/platform/odbc/private_odbc.h"

#include <algorithm>
#include <set>

namespace doc_test {

namespace {

// The store "sqlRAW" of a private odbc.ini on the real SQLite driver, with documents
// entered as the store's owner enters them: the shipped sample document, opened as the user
// opens it, saved under the code, and a bstnames row naming it.
class database_store : public open_save
{
public:
    // The data source has to exist before the connection is made, and old tables have to go before
    // make_store_tables runs. A failed assertion here leaves `db` empty.
    void SetUp() override
    {
        open_save::SetUp();
        if (postgres) {
            odbc_test::postgres_source("sqlRAW");
        } else {
            odbc_test::fresh_sqlite_source("sqlRAW");
        }
        // The program's own lookup must arrive at this source; otherwise the tests would look at
        // one database while the program wrote to another.
        ASSERT_EQ(tarnok::store_source(data), "sqlRAW");
        db.emplace("sqlRAW");
        // Only the PostgreSQL source can still hold tables of an earlier test, since the SQLite
        // one is made fresh. "if exists" lets the first run on an empty database pass.
        if (postgres) {
            for (const char* t : {"bstnames", "bestekken", "administraties", "bststructuur"})
                db->execute(std::string("drop table if exists ") + t);
        }
        tarnok::make_store_tables(*db);
    }

    // A trigger that refuses `event` ("insert", "delete") on bestekken when `condition`
    // on the row holds, in the dialect of the store.
    void refuse(const std::string& event, const std::string& condition)
    {
        // An insert trigger has only a new row and a delete trigger only an old one. The prefix is
        // glued to the front of `condition`, so that must begin with a column name: "tekstrtf =
        // 'fout'" becomes new.tekstrtf = 'fout'.
        if (postgres) {
            const std::string row = event == "delete" ? "old" : "new";
            // The function outlives the dropping of the tables in SetUp, hence "or replace"; the
            // trigger itself goes with bestekken. The row has to be returned, because a null from
            // a before-row trigger would silently skip the row instead of letting it through.
            db->execute("create or replace function weiger() returns trigger as $$ begin if " +
                        row + "." + condition + " then raise exception 'geweigerd'; end if; " +
                        "return " + row + "; end $$ language plpgsql");
            db->execute("create trigger weiger before " + event +
                        " on bestekken for each row execute function weiger()");
        } else {
            // In SQLite, raise(abort) undoes the current statement but leaves the transaction
            // open, so undoing the earlier statements of a save remains the work of the code that
            // saves.
            db->execute("create trigger weiger before " + event + " on bestekken when " +
                        (event == "delete" ? "old." : "new.") + condition +
                        " begin select raise(abort, 'geweigerd'); end");
        }
    }

    // The sample document saved into the store for `owner` as `name`.
    void store(const std::string& owner, const std::string& name, long code)
    {
        // The code is part of the file stem, so documents stored in one test need different codes:
        // 12 gives _ST12.bst. A failed assertion returns from this helper only, and the test that
        // called it goes on.
        auto w = window();
        open_sample(w, "_ST" + std::to_string(code));
        ASSERT_TRUE(tarnok::saveindatabase(w, *db, code));
        close_sample(w);
        // The values are bound, not pasted into the statement, so a name with quotes arrives as it
        // was given.
        db->execute("insert into bstnames (owner, name, bestekcode) values (?, ?, ?)",
                    {owner, name, std::int64_t{code}});
    }

    // A copy of the shipped sample document, `stem` in the document folder, opened by the
    // document opener into a working copy with its tags.
    void open_sample(window_double& w, const std::string& stem)
    {
        // The three files share one stem and are copied together. copy_file throws when the target
        // exists, so a stem can be used once per test.
        const fs::path document = docs / (stem + ".bst");
        for (const char* ext : {".bst", ".fpt", ".cdx"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string("voorbeeld") + ext),
                          fs::path(document).replace_extension(ext));
        ASSERT_TRUE(tarnok::openbestek(w, document.string()));
        start(w);
    }
    // The sample's working copy, closed, and its lock gone.
    void close_sample(window_double& w)
    {
        // Closing comes first, as the next step deletes the files of these tables. The lock is
        // found through w.original, the document's path, not through the working copy.
        w.s.close_all();
        tarnok::remove_working_set(w.working);
        tarnok::remove_lock(w.original);
    }

    // The texts of a document's live rows, sorted: the store keeps no order of rows.
    static std::vector<std::string> texts_of(xbase::table& t)
    {
        std::vector<std::string> texts;
        // Taken before the walk moves the record pointer, so that the caller's current row is
        // current again afterwards.
        const xbase::position_guard keep(t);
        // A view filter left on by the window would hide rows that the store does hold, and the
        // comparison would fail.
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            texts.push_back(t.get("tekstrtf").as_string());
        // With both sides sorted, comparing with stored_texts ignores order but still notices
        // duplicates: a text stored twice and present once in the working copy makes the lists
        // differ.
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    // Makes the row of part "23" with this text current.
    static void go_text(xbase::table& t, const std::string& text)
    {
        // The walk stops at the first match and leaves the table there, with the filter cleared.
        // The same text in another part is passed over. Without a match the failure is recorded
        // and the table stands past its last row, yet the caller carries on.
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == "23" &&
                t.get("tekstrtf").as_string() == text)
                return;
        FAIL() << "no row " << text;
    }

    // The save rule on a window of its own over the working set `set`.
    bool put_in_store(const std::string& set, long code)
    {
        // `set` is a path without extension. Both tables are opened exclusively, so the window
        // that made the set must have closed them. The companion gets the alias STOREadmi,
        // following the alias + "admi" pattern used for the administration table elsewhere, and is
        // skipped when there is no such file.
        auto w = window();
        w.working = set;
        w.alias = "STORE";
        xbase::open_options ex;
        ex.mode = xbase::open_mode::exclusive;
        w.s.open(set + ".bst", w.alias, ex);
        if (fs::exists(set + "admi.bwk")) w.s.open(set + "admi.bwk", w.alias + "admi", ex);
        return tarnok::saveindatabase(w, *db, code);
    }

    // The texts of every row stored under `code`, sorted.
    std::vector<std::string> stored_texts(long code)
    {
        std::vector<std::string> texts;
        // A null text is listed as an empty string instead of being dropped, so that each stored
        // row counts in the comparison.
        for (const auto& row :
             db->query("select tekstrtf from bestekken where bestekcode=?", {std::int64_t{code}})
                 .rows)
            texts.push_back(std::holds_alternative<std::string>(row[0])
                                ? std::get<std::string>(row[0])
                                : std::string());
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    long count(const char* table, long code)
    {
        // A table name can't be a bound parameter, so it is pasted in; callers pass literals.
        // count(*) without grouping yields exactly one row, also for an unknown code, so
        // rows[0][0] exists.
        return static_cast<long>(std::get<std::int64_t>(
            db->query(std::string("select count(*) from ") + table + " where bestekcode=?",
                      {std::int64_t{code}})
                .rows[0][0]));
    }

    // Opens the stored document `name` as the window's start does.
    bool open_stored(window_double& w, const std::string& name)
    {
        // The "db:" prefix makes openbestek look in the store instead of on disk. After a refusal
        // the window isn't started, as it has no working copy.
        if (!tarnok::openbestek(w, "db:" + name)) return false;
        start(w);
        return true;
    }

    // Settled when the fixture is constructed, so SetUp and refuse take the same branch throughout
    // a test.
    const bool postgres = !odbc_test::postgres_socket().empty();
    // Optional because the connection can't be made until SetUp has prepared the data source.
    std::optional<odbc::connection> db;
};

// Given a source list with just "andere" in it, the lookup must return something that opens SQLite
// on bestekken.db in the data folder. This holds on a PostgreSQL run too, as the test makes its
// own connection.
TEST_F(database_store, without_the_data_source_the_store_is_a_file_in_the_data_folder)
{
    const std::string source = tarnok::store_source(data, {"andere"});
    EXPECT_EQ(source.find("sqlRAW"), std::string::npos);
    odbc::connection file_store(source);
    tarnok::make_store_tables(file_store);
    EXPECT_TRUE(fs::exists(data / "bestekken.db"));
    EXPECT_EQ(file_store.dbms_name(), "SQLite");
}

// One row is deleted and one changed before the first save, and the second save follows without
// further edits. A save that added to the stored rows instead of replacing them would show
// "gewijzigd" twice in the second round.
TEST_F(database_store, a_document_saved_twice_leaves_exactly_its_working_rows)
{
    store("anna", "Weg", 12);
    auto w = window();
    ASSERT_TRUE(open_stored(w, "Weg"));
    EXPECT_EQ(w.code, 12);
    EXPECT_EQ(w.original, "Weg");
    EXPECT_EQ(w.recent, std::vector<std::string>{"db:Weg"});
    const auto lock = tarnok::read_lock(tarnok::stored_document_path(data, "Weg"));
    ASSERT_TRUE(lock);
    // The lock records the bare file name of the working copy, so the folder is stripped before
    // comparing.
    EXPECT_EQ(lock->tempfile, fs::path(w.working).filename().string());

    auto& t = w.s.select(w.alias);
    go_text(t, "grondsoort: zand");
    t.remove();
    go_text(t, "Proefsleuven graven");
    tarnok::document::store_row_text(t, t.recno(), "gewijzigd");
    w.changed = true;
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        ASSERT_TRUE(tarnok::savebestek(w));
        const auto stored = stored_texts(12);
        // The table is fetched from the session again after each save, so the check doesn't depend
        // on `t` still being valid.
        EXPECT_EQ(stored, texts_of(w.s.get(w.alias)));
        EXPECT_EQ(std::count(stored.begin(), stored.end(), "gewijzigd"), 1);
        EXPECT_EQ(std::count(stored.begin(), stored.end(), "grondsoort: zand"), 0);
        // Rows left behind under the negated code would escape stored_texts(12), so they are
        // counted separately.
        EXPECT_EQ(count("bestekken", -12), 0);
        EXPECT_EQ(count("bststructuur", 12), 1);
    }
    // The store leaves the changed flag alone; the working copy carries the code.
    EXPECT_TRUE(w.changed);
    EXPECT_TRUE(w.s.get(w.alias).has_field("bestekcode"));
    EXPECT_TRUE(prompts.questions.empty());
}

// A stored document's backup lies beside its lock in the data folder, never in the
// current folder; the next open offers it and its rows come back.
TEST_F(database_store, the_backup_lies_beside_the_lock_and_the_open_offers_it)
{
    store("anna", "Weg", 12);
    const fs::path lock = tarnok::stored_document_path(data, "Weg");
    const fs::path backup = data / "Weg (Reservekopie).zpr";
    std::string last_text;
    {
        auto w = window();
        ASSERT_TRUE(open_stored(w, "Weg"));
        auto& t = w.s.select(w.alias);
        t.go_bottom();
        last_text = t.get("tekstrtf").as_string();
        // If the two texts were equal, the answers below could not be told apart.
        ASSERT_NE(last_text, "na de reservekopie");
        tarnok::document::store_row_text(t, t.recno(), "na de reservekopie");
        ASSERT_TRUE(tarnok::reservekopie(w));
        EXPECT_TRUE(fs::exists(backup));
        EXPECT_FALSE(fs::exists(fs::current_path() / "Weg (Reservekopie).zpr"));
        w.s.close_all();
        tarnok::remove_working_set(w.working);
    }
    // The run ended without its close: the lock names a working copy that is gone.
    ASSERT_TRUE(tarnok::read_lock(lock));
    // The order matters: answer 3 opens the stored rows and leaves backup and lock in place, so
    // the second round is offered the backup again. Answer 2 brings back the backup's rows, and
    // that round ends by deleting the backup.
    for (const int answer : {3, 2}) {
        SCOPED_TRACE(answer);
        auto w = window();
        w.recovery_answer = answer;
        ASSERT_TRUE(open_stored(w, "Weg"));
        EXPECT_EQ(w.calls, std::vector<std::string>{"reservekopie backup"});
        EXPECT_EQ(w.code, 12);
        EXPECT_EQ(w.original, "Weg");
        auto& t = w.s.select(w.alias);
        t.go_bottom();
        EXPECT_EQ(t.get("tekstrtf").as_string(), answer == 2 ? "na de reservekopie" : last_text);
        if (answer == 2) {
            // Saved, the backup has done its work.
            ASSERT_TRUE(tarnok::savebestek(w));
            tarnok::reservekopieverwijderen(w);
            EXPECT_FALSE(fs::exists(backup));
        }
        w.s.close_all();
        tarnok::remove_working_set(w.working);
    }
}

// Fields wider than the sample's must survive the way into the store and back, in layout as well
// as in content. Each kind has its own code, which also keeps the file names apart: _KIND20 and
// _BACK20, then _KIND21 and _BACK21.
TEST_F(database_store, a_notice_and_an_estimate_only_document_come_back_whole)
{
    struct kind
    {
        const char* why;
        const char* field;
        int width;
    };
    const kind kinds[] = {{"notice: 9-wide line code", "indicatief", 9},
                          {"estimate only: 3-wide deficode", "defi_inh", 3}};
    long code = 20;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.why);
        auto w = window();
        open_sample(w, "_KIND" + std::to_string(code));
        // The table is opened exclusively below, which needs the window's own use of it to have
        // ended.
        w.s.close_all();
        const std::string set = w.working;
        {
            // The layout of such a document as the packages that make it write it: nothing
            // here widens these fields.
            xbase::open_options ex;
            ex.mode = xbase::open_mode::exclusive;
            auto t = xbase::table::open(set + ".bst", ex);
            // Works on a copy of the definition, so that type and name stay as they were and only
            // the width changes.
            xbase::field_def wide = t->field(t->field_index(k.field));
            wide.width = k.width;
            t->alter_field(k.field, wide);
            t->go_top();
            // Fills the field to its full width, 777777777 for width 9, so that any cut on the way
            // would be seen.
            t->set(k.field, xbase::value(std::string(k.width, '7')));
        }
        ASSERT_TRUE(put_in_store(set, code));
        const std::string back = (build / ("_BACK" + std::to_string(code))).string();
        tarnok::createofflineview(*db, code, back);
        auto before = xbase::table::open(set + ".bst");
        auto after = xbase::table::open(back + ".bst");
        EXPECT_EQ(after->fields(), before->fields());
        // The rows the opening deleted are not the document's, and the store keeps none.
        const auto live = [](xbase::table& t) {
            std::vector<long> rows;
            for (long n = 1; n <= t.reccount(); ++n) {
                t.go(n);
                if (!t.deleted()) rows.push_back(n);
            }
            return rows;
        };
        const std::vector<long> was = live(*before), is = live(*after);
        ASSERT_EQ(is.size(), was.size());
        for (std::size_t r = 0; r < was.size(); ++r) {
            before->go(was[r]);
            after->go(is[r]);
            for (int f = 0; f < before->field_count(); ++f)
                EXPECT_EQ(after->get(f), before->get(f)) << before->field(f).name;
        }
        EXPECT_FALSE(fs::exists(back + "admi.bwk")) << "no administration rows, no companion";
        // Both tables are released before the files of the working set are removed.
        before.reset();
        after.reset();
        tarnok::remove_working_set(set);
        tarnok::remove_lock(w.original);
        ++code;
    }
}

// Follows the administration from the program's own operations to the stored rows and back to a
// new companion file. Item 010010 carries the finished flag and 010020 the remark flag, so a
// mix-up of the two columns would show.
TEST_F(database_store, administration_rows_keep_flags_and_an_empty_date)
{
    // The sample's administration as the program makes it: the properties' OK with the
    // start of work and the version definitive, the report window's OK on 1 May, item 010010
    // declared finished on that report day, a remark on 010020.
    auto w = window();
    open_sample(w, "_ADMI");
    w.s.get(w.alias).set_order("zp1");
    quiet_admi_view view;
    tarnok::locals& l = w.window_locals();
    const text::date reported = text::date::from_ymd(2024, 5, 1);
    {
        // The administration objects live in this block and refer to the session and window, so
        // they are gone before the tables are closed below.
        tarnok::admi_object administration(w.s, w, l, view, w.settings);
        in_window_properties(w.s, w, l, w.settings, administration, w.settings.data_folder,
                             [&](tarnok::admin_properties& p) {
                                 prompts.answer(ui::button::no); // no tender prices taken over
                                 ASSERT_TRUE(p.open(view));
                                 p.info.aanvang = text::date::from_ymd(2024, 4, 22);
                                 p.info.weken = 4;
                                 p.info.aanneemsom = p.computed_sum();
                                 ASSERT_TRUE(p.choose_state(2));
                                 ASSERT_TRUE(p.save());
                             });
        ASSERT_TRUE(l.s_admin);
        tarnok::confirm_report(l, w.s.get(w.alias + "admi"), reported, {}, [&](text::date d) {
            return administration.istermijnlocked(d.dtos(), "notalk");
        });
        xbase::table& t = w.s.select(w.alias);
        go_text(t, "Ontgraven van proefgrond");
        administration.setgereed();
        // Answers the memo window with a fixed text, so that opmerking() gets its remark without a
        // dialog.
        struct remark_view : quiet_admi_view
        {
            std::string frmMemoAdmi(const std::string&, const std::string&) override
            {
                return "nagaan";
            }
        } remarking;
        // The view is handed over at construction, so the remark needs a second object on the same
        // session and locals.
        tarnok::admi_object remarks(w.s, w, l, remarking, w.settings);
        go_text(t, "Aanvullen");
        remarks.opmerking();
    }
    const std::string set = w.working;
    const std::string companion = set + "admi.bwk";
    w.s.close_all();
    ASSERT_TRUE(put_in_store(set, 7));
    tarnok::remove_lock(w.original);
    // The record of an item (`post`), or the day report record of `d` (no item).
    const auto record = [](xbase::table& a, const std::string& post, text::date d = {}) {
        for (long n = 1; n <= a.reccount(); ++n) {
            a.go(n);
            if (text::alltrim(a.get("post").as_string()) == post &&
                (d.empty() || a.get("datum").as_date() == d))
                return true;
        }
        ADD_FAILURE() << "no record of '" << post << "' on '" << d.dmy() << "'";
        return false;
    };
    {
        // The working companion keeps its kinds and values: the store's forms are the store's.
        auto working = xbase::table::open(companion);
        EXPECT_EQ(working->field(working->field_index("gereed")).type, xbase::field_type::logical);
        EXPECT_EQ(working->field(working->field_index("chverr")).type, xbase::field_type::logical);
        ASSERT_TRUE(record(*working, "010010"));
        EXPECT_TRUE(working->get("gereed").as_logical());
        EXPECT_EQ(working->get("dategereed").as_date(), reported);
        ASSERT_TRUE(record(*working, "010020"));
        EXPECT_TRUE(working->get("chverr").as_logical());
        EXPECT_TRUE(working->get("datum").as_date().empty());
        ASSERT_TRUE(record(*working, "", reported));
    }
    const auto stored = [&](const std::string& post) {
        const auto found = db->query("select datum, gereed, chverr from administraties where "
                                     "bestekcode=? and post=? order by datum",
                                     {std::int64_t{7}, post});
        EXPECT_FALSE(found.rows.empty()) << "no stored row of '" << post << "'";
        return found.rows;
    };
    const auto finished = stored("010010");
    ASSERT_EQ(finished.size(), 1u);
    // The stored forms differ from the working ones: a logical true is the integer 1, and an empty
    // date is 1 January of the year 1.
    EXPECT_EQ(finished[0][1], odbc::value(std::int64_t{1}));
    const auto remarked = stored("010020");
    ASSERT_EQ(remarked.size(), 1u);
    EXPECT_EQ(remarked[0][0], odbc::value(odbc::date{1, 1, 1}));
    EXPECT_EQ(remarked[0][2], odbc::value(std::int64_t{1}));

    const std::string back = (build / "_ADMIBACK").string();
    tarnok::createofflineview(*db, 7, back);
    auto a = xbase::table::open(back + "admi.bwk");
    auto working = xbase::table::open(companion);
    // Compares with the companion that was saved, so a row lost or doubled in either direction is
    // noticed even when no check below names it.
    EXPECT_EQ(a->reccount(), working->reccount());
    ASSERT_TRUE(record(*a, "", reported)) << "the report day comes back as a date";
    ASSERT_TRUE(record(*a, "010010"));
    EXPECT_TRUE(a->get("gereed").as_logical());
    EXPECT_FALSE(a->get("chverr").as_logical());
    EXPECT_EQ(a->get("gereed2").as_number(), 1);
    EXPECT_EQ(a->get("dategereed").as_date(), reported);
    ASSERT_TRUE(record(*a, "010020"));
    EXPECT_FALSE(a->get("gereed").as_logical());
    EXPECT_TRUE(a->get("chverr").as_logical());
    // The store's 0001-01-01 comes back empty: the administration finds an item's own row
    // by its empty date.
    EXPECT_TRUE(a->get("datum").as_date().empty()) << a->get("datum").as_date().dmy();
    EXPECT_TRUE(a->get("dategereed").as_date().empty());
    // The table still stands on 010020, so the item has to be looked up again before its date is
    // read.
    ASSERT_TRUE(record(*a, "010010"));
    EXPECT_TRUE(a->get("datum").as_date().empty());
}

// The trigger is made after the document is stored and refuses a text that the edit below brings
// in. The save therefore fails partway, and the earlier rows must still be there unchanged, with
// none left under -12.
TEST_F(database_store, a_failing_insert_rolls_back_with_the_message)
{
    store("anna", "Weg", 12);
    const auto stored = stored_texts(12);
    refuse("insert", "tekstrtf = 'fout'");
    auto w = window();
    ASSERT_TRUE(open_stored(w, "Weg"));
    auto& t = w.s.select(w.alias);
    t.go_top();
    tarnok::document::store_row_text(t, t.recno(), "fout");
    // The answer is queued beforehand, because the message appears during the save.
    prompts.answer(ui::button::ok);
    EXPECT_FALSE(tarnok::savebestek(w));
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Het bestek is niet bewaard in de database\r\nBewaar "
                                         "het bestek onder een andere naam of op de harde schijf");
    EXPECT_EQ(prompts.questions[0].code, 48);
    EXPECT_EQ(stored_texts(12), stored);
    EXPECT_EQ(count("bestekken", -12), 0);
    EXPECT_EQ(count("bststructuur", 12), 1);
    auto& kept = w.s.select(w.alias);
    // Without an order go_top goes by record number, so the edited row is expected to be the first
    // of the file as well as the first in the window's order.
    kept.set_order("");
    kept.go_top();
    EXPECT_EQ(kept.get("tekstrtf").as_string(), "fout") << "the working copy keeps its change";
}

// Pasted into a statement, the second name would end the string literal and drop bstnames. The
// list read at the end needs that table, and both names must come back letter for letter.
TEST_F(database_store, names_with_quotes_and_statements_harm_nothing)
{
    const std::string names[] = {"Weg 'Noord'", "x'); drop table bstnames;--"};
    long code = 30;
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        store("anna", name, code);
        auto w = window();
        ASSERT_TRUE(open_stored(w, name));
        EXPECT_EQ(w.code, code);
        ASSERT_TRUE(tarnok::savebestek(w));
        EXPECT_EQ(stored_texts(code), texts_of(w.s.get(w.alias)));
        const fs::path lock = tarnok::stored_document_path(data, name);
        // The lock must stay directly in the data folder, whatever characters the name holds.
        EXPECT_EQ(lock.parent_path(), data);
        EXPECT_TRUE(tarnok::read_lock(lock));
        ++code;
    }
    // Quote, parenthesis and semicolon each become an underscore, while blanks and hyphens stay:
    // x'); turns into x___ and the later semicolon into one more.
    EXPECT_EQ(tarnok::stored_document_path(data, names[1]).filename(),
              "x___ drop table bstnames_--.bst");
    EXPECT_EQ(tarnok::stored_names(*db, "anna"),
              (std::vector<std::string>{"Weg 'Noord'", "x'); drop table bstnames;--"}));
}

// Someone else's document gets the same message as one that doesn't exist. An empty `message` in a
// request means that no prompt may appear.
TEST_F(database_store, requests_for_stored_documents)
{
    store("anna", "Weg", 12);
    store("bert", "Brug", 13);
    struct request
    {
        const char* why;
        std::string name;
        bool opens;
        std::string message;
    };
    const request requests[] = {
        {"own document, blanks around the name", "  Weg ", true, ""},
        {"someone else's document", "Brug", false, "Dit bestek staat niet in de database."},
        {"not stored", "Dijk", false, "Dit bestek staat niet in de database."},
    };
    for (const auto& r : requests) {
        SCOPED_TRACE(r.why);
        prompts.questions.clear();
        // An answer is queued only where a prompt is expected, so none is left over for the next
        // request.
        if (!r.message.empty()) prompts.answer(ui::button::ok);
        auto w = window();
        EXPECT_EQ(tarnok::openbestek(w, "db:" + r.name), r.opens);
        ASSERT_EQ(prompts.questions.size(), r.message.empty() ? 0u : 1u);
        if (!r.message.empty()) {
            EXPECT_NE(prompts.questions[0].text.find(r.message), std::string::npos);
        }
        if (r.opens) {
            // An opened document leaves a working set and a lock. Both are cleared here so that
            // the check on the temporary folder below holds for refused and opened requests alike.
            tarnok::remove_working_set(w.working);
            tarnok::remove_lock(tarnok::stored_document_path(data, "Weg"));
        }
        EXPECT_TRUE(fs::is_empty(temp));
    }
    // A window showing it already: refused without a word.
    auto w = window();
    // The caption is the document's bare name, without the "db:" of the request.
    w.captions = {"Weg"};
    prompts.questions.clear();
    EXPECT_FALSE(tarnok::openbestek(w, "db:Weg"));
    EXPECT_TRUE(prompts.questions.empty());
}

// With an empty path and the last argument true, the name comes from the list dialog. Picking
// nothing gives false, and the same window can then be asked again.
TEST_F(database_store, the_list_dialog_names_the_document_to_open)
{
    store("anna", "Weg", 12);
    auto w = window();
    EXPECT_FALSE(tarnok::openbestek(w, {}, nullptr, true)) << "nothing picked";
    EXPECT_EQ(w.calls, std::vector<std::string>{"kiesbestek"});
    w.picked = "Weg";
    ASSERT_TRUE(tarnok::openbestek(w, {}, nullptr, true));
    EXPECT_EQ(w.code, 12);
    EXPECT_EQ(w.recent, std::vector<std::string>{"db:Weg"});
}

// "janssen" begins with "jan", so matching owners by prefix would list and delete too much. The
// owner " jan " does count as jan, since blanks around an owner are ignored, and the names come
// back sorted.
TEST_F(database_store, the_picker_lists_and_deletes_only_the_users_own_documents)
{
    store("jan", "Wegen", 1);
    store("jan", "Bruggen", 2);
    store("janssen", "Dijken", 3);
    store("janssen", "Wegen", 4);
    store(" jan ", "Tunnels", 5);
    EXPECT_EQ(tarnok::stored_names(*db, "jan"),
              (std::vector<std::string>{"Bruggen", "Tunnels", "Wegen"}));
    const long rows = count("bestekken", 4);
    // Without this, the later comparison could hold trivially as 0 equals 0.
    ASSERT_GT(rows, 0);

    EXPECT_TRUE(tarnok::delete_stored(*db, "jan", "Wegen"));
    EXPECT_EQ(count("bestekken", 1), 0);
    EXPECT_EQ(count("bststructuur", 1), 0);
    EXPECT_EQ(count("bestekken", 4), rows) << "janssen's Wegen stays";
    EXPECT_EQ(tarnok::stored_names(*db, "janssen"), (std::vector<std::string>{"Dijken", "Wegen"}));
    // The other owner still has a document called Wegen, so false here also shows that deletion
    // looks at the owner and not just the name.
    EXPECT_FALSE(tarnok::delete_stored(*db, "jan", "Wegen")) << "gone already";
}

} // namespace

} // namespace doc_test
