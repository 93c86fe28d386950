// Closing a document window on its real working files: the save question, what it
// removes and keeps, and the menus after the last window.

#include "definitive_administration.h"
#include "open_window_fixture.h"

#include "document/forms/frmreservekopie.h"
#include "document/lock_file.h"
#include "menus/kelm.h"
#include "menus/statusbar.h"
#include "platform/zip/archive.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

class frmbestek_close_test : public open_window_test
{
protected:
    void SetUp() override
    {
        open_window_test::SetUp();
        // The recycle bin of the test's own.
        ::setenv("XDG_DATA_HOME", (root_ / "share").c_str(), 1);
        trash_ = root_ / "share" / "Trash" / "files";
    }
    void TearDown() override
    {
        open_window_test::TearDown();
        ::unsetenv("XDG_DATA_HOME");
    }

    tarnok::frmbestek* open_doc(const std::string& stem)
    {
        const fs::path doc = make_document(stem);
        app_->doform("bestek1", {doc.string()});
        tarnok::frmbestek* w = active();
        EXPECT_NE(w, nullptr);
        return w;
    }

    // The working files of one window in the temp folder.
    std::vector<std::string> working_files(const std::string& work) const
    {
        std::vector<std::string> out;
        const std::string stem = fs::path(work).filename().string();
        for (const auto& e : fs::directory_iterator(temp_))
            if (e.path().filename().string().rfind(stem, 0) == 0)
                out.push_back(e.path().filename().string());
        return out;
    }

    std::size_t in_trash() const
    {
        if (!fs::exists(trash_)) return 0;
        return std::size_t(
            std::distance(fs::directory_iterator(trash_), fs::directory_iterator()));
    }

    // A change the save would write to the document file: item 100010 added from the
    // catalogue's free main code with its own text, as the window's content object adds it.
    void change(tarnok::frmbestek& w)
    {
        auto& c = dynamic_cast<tarnok::bestek_content&>(*w.content());
        ASSERT_TRUE(c.insertbestekspost("100010", "711099", "Gewijzigde regel"));
    }

    bool holds_change(const fs::path& doc)
    {
        app_->doform("bestek1", {doc.string()});
        tarnok::frmbestek* w = active();
        if (!w) return false;
        xbase::table& t = app_->session().select(w->name());
        bool found = false;
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (!t.deleted() && t.get("tekstrtf").as_string() == "Gewijzigde regel") found = true;
        }
        w->set_ischanged(false);
        app_->global->isaltijdbewaren = false;
        EXPECT_TRUE(w->close());
        return found;
    }

    fs::path trash_;
};

TEST_F(frmbestek_close_test, the_question_its_answers_and_what_the_close_leaves)
{
    // How the document is opened: as any, with the open dialog's read-only box ticked, or
    // as the general bestek file, which opens protected.
    enum class opened { plainly, read_only_box, general_file };
    struct close_case
    {
        const char* why;
        bool changed, always;
        opened how;
        bool trash;
        std::optional<ui::button> answer; // none: no question expected
        bool closes;
        bool saved; // the document file holds the change afterwards
    };
    const opened plainly = opened::plainly;
    const close_case cases[] = {
        {"unchanged, not always asked", false, false, plainly, true, {}, true, false},
        {"unchanged, always asked, No", false, true, plainly, true, ui::button::no, true, false},
        {"unchanged, always asked, Cancel", false, true, plainly, false, ui::button::cancel, false,
         false},
        {"changed, opened read-only: never asked", true, true, opened::read_only_box, false,
         std::nullopt, true, false},
        {"changed, protected from opening: never asked", true, true, opened::general_file, false,
         std::nullopt, true, false},
        {"changed, No: not saved", true, false, plainly, false, ui::button::no, true, false},
        {"changed, Cancel: kept open", true, false, plainly, true, ui::button::cancel, false,
         false},
        {"changed, Yes: saved in place", true, false, plainly, true, ui::button::yes, true, true},
    };
    int n = 0;
    for (const close_case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string stem = c.how == opened::general_file ? std::string("abb-2010-12")
                                                               : "sluit" + std::to_string(++n);
        tarnok::frmbestek* w = c.how == opened::read_only_box
                                   ? &open_chosen(make_document(stem), true)
                                   : open_doc(stem);
        ASSERT_NE(w, nullptr);
        const fs::path doc = docs_ / (stem + ".bst");
        const std::string work = w->temporyfilename();
        ASSERT_FALSE(working_files(work).empty());
        const fs::path backup = docs_ / (stem + " (Reservekopie).zpr");
        std::ofstream(backup) << "kopie";
        app_->global->isaltijdbewaren = c.always;
        app_->global->isprullenbak = c.trash;
        if (c.changed) change(*w);
        const std::size_t trashed = in_trash();
        prompts_.questions.clear();
        if (c.answer) prompts_.answer(*c.answer);

        EXPECT_EQ(w->close(), c.closes);
        ASSERT_EQ(prompts_.questions.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(prompts_.questions[0].text,
                      "Wilt u de wijzigingen in " + stem + " opslaan?");
            EXPECT_EQ(prompts_.questions[0].title, "Opslaan");
        }
        if (!c.closes) {
            // Fully working: table open, working copy, lock and backup kept, painting on.
            EXPECT_EQ(active(), w);
            EXPECT_TRUE(app_->session().used(w->name()));
            EXPECT_FALSE(working_files(work).empty());
            EXPECT_TRUE(fs::exists(tarnok::lock_path(doc)));
            EXPECT_TRUE(fs::exists(backup));
            EXPECT_FALSE(w->grid().ignoreonpaint);
            w->set_ischanged(false);
            app_->global->isaltijdbewaren = false;
            ASSERT_TRUE(w->close());
            continue;
        }
        EXPECT_EQ(active(), nullptr);
        EXPECT_TRUE(working_files(work).empty()) << working_files(work).front();
        EXPECT_FALSE(fs::exists(tarnok::lock_path(doc)));
        EXPECT_FALSE(fs::exists(backup));
        // The working copy's table, memo, index and administration companion.
        if (c.trash) {
            EXPECT_GE(in_trash(), trashed + 4);
        } else
            EXPECT_EQ(in_trash(), trashed);
        if (c.changed) {
            EXPECT_EQ(holds_change(doc), c.saved);
        }
    }
}

// Closing the administration protects the document in this session only: the closure and
// the change before it are in the working copy, so the close still asks, and Yes saves both.
TEST_F(frmbestek_close_test, an_administration_closed_since_opening_is_asked_and_saved)
{
    tarnok::frmbestek& w = open_document({}, {}, new_bestek_template, "afsluit");
    const fs::path doc = docs_ / "afsluit.bst";
    change(w);
    ASSERT_TRUE(into_closed_administration(w, answer_properties_));
    app_->global->isaltijdbewaren = false;
    prompts_.questions.clear();
    prompts_.answer(ui::button::yes);
    EXPECT_TRUE(w.close());
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text, "Wilt u de wijzigingen in afsluit opslaan?");
    ASSERT_EQ(active(), nullptr);

    // Reopened, the administration is closed and protects the document from its opening.
    app_->doform("bestek1", {doc.string()});
    tarnok::frmbestek* again = active();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->window_locals().isreadonly);
    xbase::table& t = app_->session().select(again->name());
    bool found = false;
    for (t.go_top(); !t.eof(); t.skip())
        if (t.get("tekstrtf").as_string() == "Gewijzigde regel") found = true;
    EXPECT_TRUE(found);
    prompts_.questions.clear();
    again->set_ischanged(true);
    EXPECT_TRUE(again->close());
    EXPECT_TRUE(prompts_.questions.empty());
}

// Yes for a document without a file goes to save-as; its cancel keeps the window.
TEST_F(frmbestek_close_test, yes_then_a_cancelled_save_as_keeps_the_window_open)
{
    tarnok::frmbestek* w = open_doc("nieuw");
    ASSERT_NE(w, nullptr);
    const std::string work = w->temporyfilename();
    w->set_originalfilename("NIEUW: 3");
    change(*w);
    prompts_.answer(ui::button::yes);
    prompts_.answer_file(std::nullopt);
    EXPECT_FALSE(w->close());
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text, "Wilt u de wijzigingen in NIEUW: 3 opslaan?");
    EXPECT_EQ(active(), w);
    EXPECT_TRUE(w->ischanged());
    EXPECT_TRUE(app_->session().used(w->name()));
    EXPECT_FALSE(working_files(work).empty());
    EXPECT_FALSE(w->grid().ignoreonpaint);
    w->set_ischanged(false);
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(working_files(work).empty());
}

// Opened in place: nothing is deleted but the undo journal's tables and the backup.
TEST_F(frmbestek_close_test, direct_access_deletes_only_the_journal_and_the_backup)
{
    start_with_settings({.ini = "[module]\ndirectaccess=1\n"});
    make_document("plaats");
    const fs::path doc = as_direct_table("plaats");
    app_->doform("bestek1", {doc.string()});
    tarnok::frmbestek* w = active();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(fs::weakly_canonical(app_->session().get(w->name()).path()),
              fs::weakly_canonical(doc))
        << "the window works on the document itself";
    const fs::path backup = docs_ / "plaats (Reservekopie).zpr";
    std::ofstream(backup) << "kopie";
    // A lock file beside it that is not this window's to remove.
    std::ofstream(tarnok::lock_path(doc)) << "x";
    const auto journal = [](const fs::path& p) {
        const std::string f = text::lower(p.filename().string());
        return f.find("bst1") != std::string::npos || f.find("bst2") != std::string::npos;
    };
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(docs_))
        if (e.path() != backup && !journal(e.path())) kept.push_back(e.path());
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(fs::exists(backup));
    for (const fs::path& f : kept)
        EXPECT_TRUE(fs::exists(f)) << f;
    for (const fs::path& folder : {docs_, temp_})
        for (const auto& e : fs::directory_iterator(folder))
            EXPECT_FALSE(journal(e.path())) << e.path();
}

TEST_F(frmbestek_close_test, another_users_lock_stays_and_the_last_window_hides_the_menus)
{
    tarnok::frmbestek* first = open_doc("een");
    tarnok::frmbestek* second = open_doc("twee");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    menus_->menusvisible(true);
    ASSERT_TRUE(menus_->omenupad(2)->visible());
    // Someone else took over the lock of the first document meanwhile.
    const fs::path een = docs_ / "een.bst";
    tarnok::remove_lock(een);
    ASSERT_EQ(tarnok::write_lock(een, {"ANDERPC", "ABCpiet", "_ANDERS"}),
              tarnok::lock_outcome::written);

    EXPECT_TRUE(first->close());
    QApplication::processEvents();
    const auto lock = tarnok::read_lock(een);
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->username, "ABCpiet");
    // One of two closed: the document menus stay.
    EXPECT_TRUE(menus_->omenupad(2)->visible());
    EXPECT_TRUE(fs::exists(tarnok::lock_path(docs_ / "twee.bst")));

    tarnok::statusbar* bar = menus_->status();
    ASSERT_NE(bar, nullptr);
    bar->set_panel_text(bar->panelplaats, "Regel 3");
    EXPECT_TRUE(second->close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(menus_->omenupad(2)->visible());
    // The position panel is emptied with the window.
    EXPECT_TRUE(bar->panel_text(bar->panelplaats).isEmpty());
    EXPECT_FALSE(fs::exists(tarnok::lock_path(docs_ / "twee.bst")));
}

// Members of a container that are no part of a document were unpacked into the working
// set and stayed in the temp folder after the close, a few hundred megabytes at a time.
TEST_F(frmbestek_close_test, a_containers_other_members_leave_nothing_in_the_temp_folder)
{
    const std::vector<std::string> extras = {"notities.txt", "LEESMIJ", "x.md", "foto.jpeg",
                                             "Ander bestek.bst.bak"};
    auto repack = [&](const fs::path& doc, bool with_table) {
        const std::string set = (build_ / ("_SET" + doc.stem().string())).string();
        fs::remove(doc);
        auto w = zipfile::writer::create(doc);
        ASSERT_TRUE(w);
        if (with_table)
            for (const std::string& suffix : tarnok::working_set_suffixes())
                if (fs::exists(set + suffix)) {
                    ASSERT_TRUE(w->add(set + suffix));
                }
        for (const std::string& name : extras) {
            const fs::path f = build_ / name;
            std::ofstream(f) << std::string(4096, 'x');
            ASSERT_TRUE(w->add(f));
        }
        ASSERT_TRUE(w->close());
    };
    struct member_case
    {
        const char* why;
        bool with_table; // false: the container is refused as damaged
    };
    const member_case cases[] = {{"a document with other members", true},
                                 {"other members and no document table", false}};
    int n = 0;
    for (const member_case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string stem = "leden" + std::to_string(++n);
        const fs::path doc = make_document(stem);
        repack(doc, c.with_table);
        auto sorted_temp = [this] {
            std::vector<std::string> v = temp_files();
            std::sort(v.begin(), v.end());
            return v;
        };
        const std::vector<std::string> before = sorted_temp();
        prompts_.questions.clear();
        if (!c.with_table) prompts_.answer(ui::button::ok);
        app_->doform("bestek1", {doc.string()});
        tarnok::frmbestek* w = active();
        if (c.with_table) {
            ASSERT_NE(w, nullptr);
            EXPECT_GT(temp_files().size(), before.size());
            EXPECT_TRUE(w->close());
        } else {
            EXPECT_EQ(w, nullptr);
            ASSERT_EQ(prompts_.questions.size(), 1u);
            EXPECT_NE(prompts_.questions[0].text.find("beschadigd"), std::string::npos);
        }
        EXPECT_EQ(sorted_temp(), before);
    }
}

// At the program's exit a Cancel stops the exit; the windows not yet asked stay open.
TEST_F(frmbestek_close_test, cancel_at_the_exit_keeps_the_windows_not_yet_asked)
{
    tarnok::frmbestek* first = open_doc("eerste");
    tarnok::frmbestek* second = open_doc("tweede");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    change(*first);
    change(*second);
    prompts_.answer(ui::button::cancel);
    EXPECT_FALSE(app_->cleanup());
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_TRUE(app_->session().used(first->name()));
    EXPECT_TRUE(app_->session().used(second->name()));
    first->set_ischanged(false);
    second->set_ischanged(false);
}

// Another's lock answered with a copy: the lock found goes, so that its holder saves only
// under a name asked; the copy's own lock lives as long as its window.
TEST_F(frmbestek_close_test, a_copy_takes_the_lock_found_away_and_leaves_none_at_its_close)
{
    const fs::path doc = make_document("bezet");
    ASSERT_EQ(tarnok::write_lock(doc, {"ANDERPC", "piet", "_ANDERS"}),
              tarnok::lock_outcome::written);
    prompts_.answer(ui::button::ok);
    app_->doform("bestek1", {doc.string()});
    tarnok::frmbestek* w = active();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_NE(prompts_.questions[0].text.find("Wilt u een kopie maken?"), std::string::npos);
    const fs::path copy = docs_ / "bezet kopie.bst";
    EXPECT_EQ(w->originalfilename(), copy.string());
    EXPECT_FALSE(tarnok::read_lock(doc)) << "the lock found is gone";
    const auto own = tarnok::read_lock(copy);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->tempfile, fs::path(w->temporyfilename()).filename().string());
    EXPECT_TRUE(w->close());
    QApplication::processEvents();
    EXPECT_FALSE(fs::exists(tarnok::lock_path(doc)));
    EXPECT_FALSE(fs::exists(tarnok::lock_path(copy)));
}

// The working copy a run left behind, taken back with the first answer: it claims no lock,
// and its close finds none to remove.
TEST_F(frmbestek_close_test, a_recovered_working_copy_writes_no_lock)
{
    tarnok::frmbestek* w = open_doc("verlaten");
    ASSERT_NE(w, nullptr);
    const fs::path doc = docs_ / "verlaten.bst";
    const auto lock = tarnok::read_lock(doc);
    ASSERT_TRUE(lock);
    // What a run that died leaves: its working copy and its lock.
    const fs::path left = temp_ / "_VERLATEN";
    for (const char* ext : {".bst", ".fpt"})
        fs::copy_file(w->temporyfilename() + ext, left.string() + ext);
    EXPECT_TRUE(w->close());
    QApplication::processEvents();
    ASSERT_EQ(tarnok::write_lock(doc, {lock->machine, lock->username, "_VERLATEN"}),
              tarnok::lock_outcome::written);

    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<tarnok::frmreservekopie*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->option(1)->click();
        dlg->doorgaan_button()->click();
    });
    app_->doform("bestek1", {doc.string()});
    tarnok::frmbestek* back = active();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->temporyfilename(), left.string());
    EXPECT_FALSE(fs::exists(tarnok::lock_path(doc)));
    EXPECT_TRUE(back->close());
    QApplication::processEvents();
    EXPECT_FALSE(fs::exists(tarnok::lock_path(doc)));
}

} // namespace
