/*
 * Tests the backup of an open document, its deletion, the file names both depend on, and the text
 * of the status bar's position panel. A fake window builds a real document table and companion in
 * a session, hands them to the program's functions through the host interface, and keeps the
 * messages and position text it is sent. The tests then look at the files left on disk and at what
 * the window recorded. The original name steers the outcome: a path leads to a .zpr beside the
 * document, while a name such as "NIEUW: 1" leaves just the snapshot. Building goes in a fixed
 * order: document, index, items, companion, settings object.
 */
#include "document/backup.h"

#include "app/datafolder/index_rebuild.h"
#include "document/admi_check.h"
#include "document/container.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "document/row_editor_text.h"
#include "document/typed_item.h"
#include "file_set.h"
#include "platform/xbase/session.h"
#include "platform/zip/archive.h"
#include "tests/app/sample_data_lock.h"
#include "tests/started_document.h"
#include "window/views/view_switch.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace doc_test;

// A document window as the backup sees it: a session with the document table and an
// administration companion open, and what it was asked to show.
class fake_window : public tarnok::backup_host
{
public:
    // `working` is a path without extension, to which ".bst" is added here. `original` is either
    // the path of a stored document or a "NIEUW: n" name. `with_zip` false makes zip() return
    // null, the case in which the snapshot cannot be packed.
    fake_window(std::string original, std::string working, bool with_zip)
        : original_(std::move(original)), working_(std::move(working)), with_zip_(with_zip)
    {
        // A new document as "Nieuw bestek" makes and the window starts it.
        {
            // The inner block ends the lock as soon as the template has been taken from the shared
            // sample folder; the rest of the constructor works on the window's own file.
            const sample_data_lock copying;
            started_document::new_of_template("2015 bestek.zps", SAMPLE_DATA_DIR,
                                              working_ + ".bst");
        }
        xbase::open_options ex;
        ex.mode = xbase::open_mode::exclusive;
        auto& doc = s.open(working_ + ".bst", alias(), ex);
        // An order needs its tag, so the indexing comes before zp1 is set.
        tarnok::indexbst(s, tarnok::index_folders{SAMPLE_DATA_DIR, {}});
        s.select(alias()).set_order(tarnok::document::tag_zp1);
        // Five items typed in with the texts "regel 1" to "regel 5"; the second's text row
        // deleted, which the snapshot leaves out.
        for (int i = 1; i <= 5; ++i) {
            // For i = 3 this types item 010030. The lines below rely on the new item leaving the
            // table on its text row: that record receives "regel 3" and its number goes into
            // text_rows[2], so an index there is one less than the number in the text.
            tarnok::document::write_new_item(doc, "0100" + std::to_string(i) + "0", "");
            tarnok::document::store_row_text(doc, doc.recno(), "regel " + std::to_string(i));
            text_rows.push_back(doc.recno());
        }
        doc.go(text_rows[1]);
        doc.remove();
        settings.data_folder = SAMPLE_DATA_DIR;
        // The companion as the administration makes it, its header written by the
        // settings object when the window starts.
        tarnok::createadmitable(s, *this, settings);
        l = std::make_unique<tarnok::locals>(s, *this, settings);
        l->Init();
        // Making the companion works with a second table, so the document is selected again: the
        // tests expect it to be the selected one after a backup too.
        s.select(alias());
    }

    // The last part of the working path, so /tmp/t/_AB12CD34 gives _AB12CD34. Two windows in one
    // test therefore need different working names.
    std::string alias() const { return fs::path(working_).filename().string(); }

    xbase::session& session() override { return s; }
    bool ischanged() const override { return true; }
    void set_ischanged(bool) override {}
    std::string fontname() const override { return "Arial"; }
    void set_fontname(const std::string&) override {}
    double fontsize() const override { return 10; }
    void set_fontsize(double) override {}
    bool font_installed(std::string_view) const override { return true; }
    void set_uitversie7(bool) override {}
    void sheet_startedit(std::string_view) override {}
    void scm_verversen() override {}
    std::string name() const override { return alias(); }
    std::string originalfilename() const override { return original_; }
    std::string temporyfilename() const override { return working_; }
    tarnok::locals& window_locals() override { return *l; }
    // Null tells the backup that there is no ZIP support.
    tarnok::zipfll* zip() override { return with_zip_ ? &zip_ : nullptr; }
    bool foutopgetreden() const override { return error_pending; }
    void statusbarzetplaatstekst(const std::string& t) override { position_text = t; }
    void zetmessage(const std::string& t) override { messages.push_back(t); }
    // Opening and saving are not this test's: nothing of them is called.
    void set_name(const std::string&) override {}
    void set_originalfilename(const std::string&) override {}
    void set_temporyfilename(const std::string&) override {}
    const tarnok::file_settings& files() const override { return files_; }
    void addtorecentfilelist(const std::string&) override {}
    std::string frmcommondialog(int, const std::string&) override { return {}; }
    int frmreservekopie(const std::string&, bool, bool) override { return 0; }
    std::string getnewbestek() override { return "NIEUW: 1"; }
    bool opslaanalsviaopslaan() const override { return false; }
    void set_opslaanalsviaopslaan(bool) override {}
    void set_sjabloongebruikt(bool) override {}
    bool readonlygeopend() const override { return false; }
    void set_readonlygeopend(bool) override {}
    tarnok::file_settings files_;

    // Declared before `l`, as `settings` is, because members are destroyed in reverse order: the
    // settings object is built on both and has to go first.
    xbase::session s;
    tarnok::document_settings settings;
    std::unique_ptr<tarnok::locals> l;
    bool error_pending = false;
    // Starts as a text that is not empty, so that a cleared panel can be told from one that was
    // never set.
    std::string position_text = "unset";
    std::vector<std::string> messages;
    std::vector<long> text_rows; // the records of the items' text rows

private:
    std::string original_, working_;
    bool with_zip_;
    tarnok::zipfll zip_;
};

// A fixed date keeps the file names predictable. Day and month differ and have one digit each, so
// "05-03-2024" shows both the day-first order and the leading zeros.
const text::date march5 = text::date::from_ymd(2024, 3, 5);

class backup : public scratch
{
protected:
    void TearDown() override
    {
        // The injected failure is set by a free function and belongs to no fixture, so without
        // this reset it would carry over into the next test of the same run, also when a test
        // stops early at an ASSERT.
        zipfile::testing::fail_add_after(-1);
        scratch::TearDown();
    }
};

TEST_F(backup, a_stored_document_is_packed_beside_itself_and_the_snapshot_goes)
{
    fake_window w(doc() + ".bst", work(), true);
    auto& t = w.s.get(w.alias());
    const long current = w.text_rows[3], hidden = w.text_rows[2];
    t.go(current);
    // The filter hides "regel 3" while the window stands on "regel 4". The list expected further
    // down still has "regel 3": a filter on the screen must not cost the backup a row.
    t.set_filter([&] { return t.recno() != hidden; });

    ASSERT_TRUE(tarnok::reservekopie(w, march5));
    // locals.save wrote the settings records into the working table first.
    EXPECT_TRUE(tarnok::document::seek_row(t, "0120"));
    t.go(current);
    EXPECT_TRUE(w.messages.empty());
    const fs::path zpr = docs / "Weg (Reservekopie).zpr";
    EXPECT_EQ(zip_members(zpr), "Weg 05-03-2024.bst\nWeg 05-03-2024.fpt\n"
                                "Weg 05-03-2024admi.bwk\nWeg 05-03-2024admi.fpt\n");
    // Once the snapshot is packed its files are removed, but the folder itself stays.
    EXPECT_TRUE(fs::is_empty(tarnok::snapshot_folder(work())));
    // The window is where it was: same table selected, record and filter.
    EXPECT_EQ(w.s.selected_alias(), w.alias());
    EXPECT_EQ(t.recno(), current);
    EXPECT_TRUE(t.has_filter());

    // The backup opens as a working set with every live row, filtered ones included.
    tarnok::zipfll zip;
    // Unpacked under another working name, so the copy does not meet the files that the window
    // still holds open.
    const std::string back = zip.uitpakken(zpr.string(), work("_BACK0001"));
    ASSERT_FALSE(back.empty());
    auto copy = xbase::table::open(back);
    std::vector<std::string> texts;
    // Reads by record number without an order set, so the sequence found is that in which the
    // snapshot wrote its rows. Rows without text are passed over.
    for (long n = 1; n <= copy->reccount(); ++n) {
        copy->go(n);
        if (copy->get("bestekdeel").as_string() == "23" &&
            !copy->get("tekstrtf").as_string().empty())
            texts.push_back(copy->get("tekstrtf").as_string());
    }
    // The part's title and the tail items' headings (heading and text row), as the start
    // gives a new document, and the typed items but the deleted one, in the index's order.
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Deel 2.2. Nadere beschrijving", "regel 1", "regel 3",
                                        "regel 4", "regel 5", "STAARTPOSTEN", "STAARTPOSTEN",
                                        "EENMALIGE KOSTEN", "EENMALIGE KOSTEN"}));
    auto admi = xbase::table::open(work("_BACK0001") + "admi.bwk");
    EXPECT_EQ(admi->reccount(), 1);
}

// With no stored path there is no place for a container, so the four snapshot files are the
// backup. The colon of "NIEUW: 1" is dropped from their names.
TEST_F(backup, a_new_document_keeps_its_snapshot_and_writes_no_container)
{
    fake_window w("NIEUW: 1", work(), true);
    ASSERT_TRUE(tarnok::reservekopie(w, march5));
    EXPECT_EQ(
        listing(tarnok::snapshot_folder(work())),
        (std::vector<std::string>{"NIEUW 1 05-03-2024.bst", "NIEUW 1 05-03-2024.fpt",
                                  "NIEUW 1 05-03-2024admi.bwk", "NIEUW 1 05-03-2024admi.fpt"}));
    EXPECT_TRUE(fs::is_empty(docs));
}

// Both documents are called Weg.bst, but the snapshot folder is derived from the working name. The
// window without ZIP goes first, so its four files have to survive the other window's packing and
// clearing.
TEST_F(backup, windows_whose_documents_share_a_stem_keep_their_own_snapshots)
{
    fs::create_directories(docs / "a");
    fs::create_directories(docs / "b");
    fake_window a((docs / "a" / "Weg.bst").string(), work("_AAAA0001"), true);
    fake_window b((docs / "b" / "Weg.bst").string(), work("_BBBB0001"), false);
    ASSERT_TRUE(tarnok::reservekopie(b, march5)); // no ZIP support: the snapshot stays
    ASSERT_TRUE(tarnok::reservekopie(a, march5));
    EXPECT_EQ(listing(tarnok::snapshot_folder(work("_BBBB0001"))).size(), 4u);
    EXPECT_TRUE(fs::exists(docs / "a" / "Weg (Reservekopie).zpr"));
    EXPECT_FALSE(fs::exists(docs / "b" / "Weg (Reservekopie).zpr"));
}

// Two ways to fail, each giving false and one message. In the first, an archive that breaks off
// must leave the earlier .zpr untouched, byte for byte.
TEST_F(backup, a_backup_that_cannot_be_written_says_so_and_changes_nothing)
{
    fake_window w(doc() + ".bst", work(), true);
    spit(docs / "Weg (Reservekopie).zpr", "earlier backup");
    zipfile::testing::fail_add_after(1);
    EXPECT_FALSE(tarnok::reservekopie(w, march5));
    EXPECT_EQ(w.messages, std::vector<std::string>{"Er kon geen reservekopie worden gemaakt."});
    EXPECT_EQ(slurp(docs / "Weg (Reservekopie).zpr"), "earlier backup");
    EXPECT_EQ(w.s.selected_alias(), w.alias());

    // Switched off again, so that the second failure can come from the closed table alone.
    zipfile::testing::fail_add_after(-1);
    w.s.close(w.alias()); // the document table is gone: an error inside, ignored
    EXPECT_FALSE(tarnok::reservekopie(w, march5));
    EXPECT_EQ(w.messages.size(), 2u);
}

// Five files are laid down, of which just the .zpr and .tmp with exactly the backup's stem may go.
// The numbered copy, the .bak and the document itself only resemble them and must stay. A pending
// error keeps the backup, since it may still be needed.
TEST_F(backup, the_backup_is_deleted_unless_an_error_is_pending)
{
    fake_window w(doc() + ".bst", work(), true);
    auto plant = [&] {
        for (auto n : {"Weg (Reservekopie).zpr", "Weg (Reservekopie).tmp", "Weg.bst",
                       "Weg (Reservekopie) 2.zpr", "Weg (Reservekopie).zpr.bak"})
            spit(docs / n, "x");
    };
    plant();
    w.error_pending = true;
    tarnok::reservekopieverwijderen(w);
    EXPECT_EQ(listing(docs).size(), 5u);

    w.error_pending = false;
    tarnok::reservekopieverwijderen(w);
    EXPECT_EQ(listing(docs), (std::vector<std::string>{"Weg (Reservekopie) 2.zpr",
                                                       "Weg (Reservekopie).zpr.bak", "Weg.bst"}));

    // A window on a new document has no stored name to derive a backup from, so the files of
    // another document in the folder are left alone.
    fake_window fresh("NIEUW: 2", work("_NEW00001"), true);
    plant();
    tarnok::reservekopieverwijderen(fresh);
    EXPECT_EQ(listing(docs).size(), 5u);
}

// The snapshot stem carries the date and lies in a folder named after the working file. The backup
// stem has no date and lies beside the document, so a later backup takes the place of the earlier
// one.
TEST(backup_names, snapshot_and_backup_stems)
{
    EXPECT_EQ(tarnok::snapshot_stem("/werk/Weg.bst", "/tmp/t/_AB12CD34", march5),
              fs::path("/tmp/t/_AB12CD34_reservekopie/Weg 05-03-2024"));
    EXPECT_EQ(tarnok::snapshot_stem("NIEUW: 1", "/tmp/t/_AB12CD34", march5).filename(),
              "NIEUW 1 05-03-2024");
    EXPECT_EQ(tarnok::backup_stem("/werk/Weg.bst"), fs::path("/werk/Weg (Reservekopie)"));
}

TEST(status_text, by_module_and_view)
{
    struct row
    {
        const char* mode;
        int all, romp;
        const char* text;
    };
    // In ADMI with `all` at 0 the text follows `romp`: 4 and 7 give different views. A combination
    // without a view text, such as BSTK with 2 or ADMI with 1 and 8, shows the module's name
    // alone, and PROJ gives an empty text.
    const row rows[] = {
        {"BSTK", 3, 0, "DOR-Ediriv  -  Inschrijvingsstaat"},
        {"BSTK", 1, 0, "DOR-Ediriv  -  Werkbeschrijvingen"},
        {"BSTK", 2, 0, "DOR-Ediriv"},
        {"CALC", 3, 5, "Calculatie  -  Inschrijvingsstaat"},
        {"ADMI", 3, 2, "ZID-Udozazevodeva  -  Inschrijfprijzen"},
        {"ADMI", 0, 4, "ZID-Udozazevodeva  -  Gewijzigde verrekenprijzen"},
        {"ADMI", 0, 7, "ZID-Udozazevodeva  -  Werkbeschrijvingen"},
        {"ADMI", 1, 8, "ZID-Udozazevodeva"},
        {"VGPL", 1, 0, "Veiligheids- en gezondheidsplan"},
        {"KEUR", 3, 0, "Kwaliteits- en keuringsplan"},
        {"PROJ", 1, 0, ""},
    };
    for (auto& r : rows)
        EXPECT_EQ(tarnok::statusonderdeel_text(r.mode, r.all, r.romp), r.text)
            << r.mode << r.all << r.romp;

    // This test has no fixture, so it makes its own folder; declared before the window, it is
    // removed after the window has closed its tables.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    fs::path folder = dir.path().toStdString();
    fake_window w((folder / "Weg.bst").string(), (folder / "_W0000001").string(), false);
    tarnok::views::switch_module(*w.l, "ADMI");
    ASSERT_TRUE(tarnok::views::set_view_flags(*w.l, "budgetten administratie"));
    tarnok::zetstatusonderdeel(w);
    EXPECT_EQ(w.position_text, "ZID-Udozazevodeva  -  Kostenverdeling");
    // The post-calculation has no position text: the empty text clears the panel.
    tarnok::views::switch_module(*w.l, "PROJ");
    tarnok::zetstatusonderdeel(w);
    EXPECT_EQ(w.position_text, "");
}

} // namespace
