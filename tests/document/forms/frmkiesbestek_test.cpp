/*
 * Runs the dialog that picks a stored document against a small SQLite store filled anew for each
 * test. The fixture lays four documents of two owners and routes message boxes to a scripted
 * prompter; the tests open the dialog for jan, select an item and send clicks or keys. The outcome
 * is read in two places: from the dialog (its list and `lcnewbestek`) and, for deletions, from the
 * database. Answers must be queued before the key that raises the question, because the event is
 * handled before `press` returns.
 */
#include "document/database_store.h"
#include "document/forms/frmkiesbestek.h"
#include "forms_app.h"
#include "platform/ui/scripted_prompter.h"
#include "tests/platform/odbc/private_odbc.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A store of documents of jan and janssen, each with rows, on the SQLite driver.
class frmkiesbestek_store : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt needs its QApplication before the first widget is constructed, so this precedes any
        // dialog.
        app();
        odbc_test::fresh_sqlite_source("sqlRAW");
        odbc::connection db("sqlRAW");
        tarnok::make_store_tables(db);
        const std::pair<const char*, const char*> docs[] = {
            {"jan", "Wegen"}, {"jan", "Bruggen"}, {"janssen", "Dijken"}, {"janssen", "Wegen"}};
        // Codes follow the order of `docs`: jan's Wegen is 1, his Bruggen 2, janssen's Dijken 3
        // and janssen's Wegen 4. The delete tests count rows by codes 1 and 4, so reordering the
        // list breaks them.
        std::int64_t code = 0;
        for (const auto& [owner, name] : docs) {
            ++code;
            db.execute("insert into bstnames (owner, name, bestekcode) values (?, ?, ?)",
                       {std::string(owner), std::string(name), code});
            db.execute("insert into bestekken (bestekcode) values (?)", {code});
        }
    }
    // Counts over a connection of its own, so the answer is what the database holds and not what
    // the dialog shows. An untouched document gives 1.
    static long rows_of(std::int64_t code)
    {
        odbc::connection db("sqlRAW");
        return static_cast<long>(std::get<std::int64_t>(
            db.query("select count(*) from bestekken where bestekcode=?", {code}).rows[0][0]));
    }
    static void press(QWidget* w, int key)
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &down);
    }
    // The name must be in the list: `front()` has no meaning on an empty result.
    static void select(tarnok::frmkiesbestek& d, const char* name)
    {
        d.list()->setCurrentItem(
            d.list()->findItems(QString::fromUtf8(name), Qt::MatchExactly).front());
    }

    ui::scripted_prompter prompts;
    // Declared after `prompts`, hence destroyed before it, so the prompter outlives its use.
    ui::scoped_prompter use{prompts};
};

TEST_F(frmkiesbestek_store, lists_only_the_users_own_documents)
{
    tarnok::frmkiesbestek d("sqlRAW", "jan");
    EXPECT_EQ(d.windowTitle(), "Open bestek uit database...");
    EXPECT_EQ(d.list()->headerItem()->text(0), "Naam");
    // The names were inserted as Wegen, Bruggen and come back sorted. As "jan" also begins
    // "janssen", a match on the beginning of the owner would add Dijken and a second Wegen.
    EXPECT_EQ(d.items(), (std::vector<std::string>{"Bruggen", "Wegen"}));
}

TEST_F(frmkiesbestek_store, ok_double_click_and_annuleren)
{
    struct way
    {
        const char* why;
        std::function<void(tarnok::frmkiesbestek&)> act;
        std::string result;
    };
    const way ways[] = {
        {"OK", [](auto& d) { d.ok_button()->click(); }, "Wegen"},
        {"double click",
         [](auto& d) { emit d.list()->itemDoubleClicked(d.list()->currentItem(), 0); }, "Wegen"},
        {"Enter", [](auto& d) { press(d.list(), Qt::Key_Return); }, "Wegen"},
        {"Annuleren", [](auto& d) { d.annuleren_button()->click(); }, ""},
        {"Escape", [](auto& d) { press(d.list(), Qt::Key_Escape); }, ""},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.why);
        tarnok::frmkiesbestek d("sqlRAW", "jan");
        // Selected for the cancelling ways too, so that their empty result comes from cancelling
        // and not from a missing selection.
        select(d, "Wegen");
        w.act(d);
        EXPECT_EQ(d.lcnewbestek(), w.result);
    }
}

TEST_F(frmkiesbestek_store, delete_asks_and_removes_only_the_users_document)
{
    struct answer
    {
        ui::button b;
        bool removed;
    };
    // The refusals come first because yes removes the item that each round selects.
    for (const answer a : {answer{ui::button::no, false}, answer{ui::button::cancel, false},
                           answer{ui::button::yes, true}}) {
        prompts.questions.clear();
        tarnok::frmkiesbestek d("sqlRAW", "jan");
        select(d, "Wegen");
        prompts.answer(a.b);
        press(d.list(), Qt::Key_Delete);
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_EQ(prompts.questions[0].text, "Wegen verwijderen ?");
        EXPECT_EQ(prompts.questions[0].title, "Verwijderen bestek uit database...");
        EXPECT_EQ(prompts.questions[0].code, 35);
        EXPECT_EQ(d.windowTitle(), "Open bestek uit database...");
        const std::vector<std::string> left = a.removed
                                                  ? std::vector<std::string>{"Bruggen"}
                                                  : std::vector<std::string>{"Bruggen", "Wegen"};
        EXPECT_EQ(d.items(), left);
        EXPECT_EQ(rows_of(1), a.removed ? 0 : 1);
    }
    // Both owners have a document of this name, so a deletion by name alone would also take code
    // 4.
    EXPECT_EQ(rows_of(4), 1) << "janssen's Wegen stays";
}

TEST_F(frmkiesbestek_store, a_failed_delete_is_said_and_keeps_the_item)
{
    {
        odbc::connection db("sqlRAW");
        // The trigger makes SQLite abort the delete statement with an error, which stands in for a
        // database that refuses.
        db.execute("create trigger weiger before delete on bestekken begin "
                   "select raise(abort, 'geweigerd'); end");
    }
    tarnok::frmkiesbestek d("sqlRAW", "jan");
    select(d, "Wegen");
    prompts.answer(ui::button::yes);
    // The first answer confirms the deletion, the second closes the failure message.
    prompts.answer(ui::button::ok);
    press(d.list(), Qt::Key_Delete);
    ASSERT_EQ(prompts.questions.size(), 2u);
    EXPECT_EQ(prompts.questions[1].text, "Het bestek is niet verwijderd uit de database\r\n"
                                         "Bewaar het bestek onder een andere naam of op de "
                                         "harde schijf");
    EXPECT_EQ(prompts.questions[1].code, 48);
    EXPECT_EQ(d.items(), (std::vector<std::string>{"Bruggen", "Wegen"}));
    EXPECT_EQ(rows_of(1), 1);
}

} // namespace
