#include "document/save_document.h"

#include "../grid/exchange_document.h"
#include "document/backup.h"
#include "document/document_table.h"
#include "document/file_formats.h"
#include "document/lock_file.h"
#include "document/open_document.h"
#include "document/row_editor_text.h"
#include "document/typed_item.h"
#include "document/writer.h"
#include "open_save_fixture.h"
#include "platform/text/strings.h"
#include "platform/xbase/expression.h"

#include <cstdio>
#include <fstream>
#include <map>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace doc_test;

std::string bytes_of(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool is_zip(const fs::path& p)
{
    return bytes_of(p).starts_with("PK");
}

// The rows of a document file (a container is unpacked first): part and text.
std::vector<std::string> rows_of(const fs::path& document)
{
    const auto table = tarnok::openbestand(document);
    EXPECT_TRUE(table);
    std::vector<std::string> rows;
    auto t = xbase::table::open(*table);
    for (long n = 1; n <= t->reccount(); ++n) {
        t->go(n);
        if (!t->deleted())
            rows.push_back(text::alltrim(t->get("bestekdeel").as_string()) + ":" +
                           text::alltrim(t->get("tekstrtf").as_string()));
    }
    return rows;
}

bool has_row(const std::vector<std::string>& rows, const std::string& row)
{
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

class saving : public open_save
{
public:
    void TearDown() override { tarnok::document_testing::fail_copy_after(-1); }

    // Weg.bst opened and started in `w`, with a new item typed in ("nieuw") and the rows
    // of another one cut, which leaves them free with their text ("vrije regel"). `templ`:
    // a new document of that template of the data folder; none: a client's 2010 bestek.
    void opened(window_double& w, const std::string& templ = {})
    {
        make_document("Weg", "origineel", templ);
        EXPECT_TRUE(tarnok::openbestek(w, "Weg"));
        start(w);
        auto& t = w.s.get(w.alias);
        const auto typed = [&t](const std::string& number, const std::string& text) {
            tarnok::document::write_new_item(t, number, "");
            tarnok::document::store_row_text(t, t.recno(), text);
        };
        typed("010010", "nieuw");
        typed("010020", "vrije regel");
        for (int row = 0; row < 2; ++row) {
            ASSERT_TRUE(tarnok::document::seek_row(t, "23010020"));
            tarnok::document::free_row(t);
        }
        w.changed = true;
    }
};

TEST_F(saving, a_save_writes_the_document_in_place_without_free_rows)
{
    auto w = window();
    opened(w);
    ASSERT_TRUE(tarnok::reservekopie(w)); // the autosave's backup beside the document
    ASSERT_TRUE(tarnok::savebestek(w));
    EXPECT_FALSE(w.changed);
    EXPECT_FALSE(fs::exists(docs / "Weg (Reservekopie).zpr"));
    EXPECT_TRUE(is_zip(docs / "Weg.bst"));
    const auto rows = rows_of(docs / "Weg.bst");
    EXPECT_TRUE(has_row(rows, "23:nieuw"));
    EXPECT_TRUE(has_row(rows, "23:origineel"));
    EXPECT_FALSE(has_row(rows, ":vrije regel"));
    // The window goes on with its working copy and lock.
    EXPECT_EQ(w.s.get(w.alias).mode(), xbase::open_mode::exclusive);
    EXPECT_EQ(tarnok::read_lock(docs / "Weg.bst")->tempfile,
              fs::path(w.working).filename().string());
    EXPECT_EQ(w.calls.back(), "verversen");
    EXPECT_EQ(std::count(w.calls.begin(), w.calls.end(), "dialog 2"), 0);
}

TEST_F(saving, mail_copies_go_to_their_target_and_change_nothing_of_the_window)
{
    std::vector<std::string> xml;
    for (const char* name : {"exp_rsx", "exp_rsx2015"})
        tarnok::register_format(name, [&xml, name](tarnok::backup_host&, const std::string& f) {
            xml.push_back(std::string(name) + " " + fs::path(f).filename().string());
            return true;
        });
    struct mail_case
    {
        std::string action, target;
        int s_versie;
        bool container;      // a container at the target's stem + ".bst"
        std::string written; // the XML writer's call
    };
    const mail_case cases[] = {
        {"mapi", "Mail1.bst", 2010, false, ""},
        {"mapizip", "Mail2.bst", 2010, true, ""},
        {"mapirsx", "Mail3.RSX", 2010, false, "exp_rsx Mail3.RSX"},
        {"mapizsx", "Mail4.ZSX", 2015, false, "exp_rsx2015 Mail4.ZSX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // The year as the document gives it: a new one of the 2015 template, or 2010.
        auto w = window();
        opened(w, c.s_versie == 2015 ? "2015 bestek.zps" : "");
        ASSERT_EQ(w.window_locals().s_versie, c.s_versie);
        const std::string before = bytes_of(docs / "Weg.bst");
        xml.clear();
        w.mail_target = (temp / c.target).string();
        ASSERT_TRUE(tarnok::savebestek(w, c.action));
        if (c.written.empty()) {
            const fs::path copy = temp / (fs::path(c.target).stem().string() + ".bst");
            EXPECT_EQ(is_zip(copy), c.container);
            EXPECT_TRUE(has_row(rows_of(copy), "23:nieuw"));
        }
        EXPECT_EQ(xml, c.written.empty() ? std::vector<std::string>{}
                                         : std::vector<std::string>{c.written});
        EXPECT_TRUE(w.changed);
        EXPECT_EQ(w.original, (docs / "Weg.bst").string());
        EXPECT_EQ(bytes_of(docs / "Weg.bst"), before);
        EXPECT_TRUE(w.s.used(w.alias));
        w.s.close_all();
        fs::remove_all(docs);
        fs::create_directories(docs);
    }
    for (const char* name : {"exp_rsx", "exp_rsx2015"})
        tarnok::unregister_format(name);
}

TEST_F(saving, the_automatic_save_keeps_free_rows_and_the_current_row)
{
    auto w = window();
    opened(w);
    auto& t = w.s.get(w.alias);
    t.go(2);
    ASSERT_TRUE(tarnok::savebestek(w, "x", true));
    EXPECT_TRUE(has_row(rows_of(docs / "Weg.bst"), ":vrije regel"));
    EXPECT_EQ(w.s.get(w.alias).recno(), 2);
}

TEST_F(saving, a_failed_write_keeps_the_file_the_flag_the_backup_and_the_lock)
{
    auto w = window();
    opened(w);
    ASSERT_TRUE(tarnok::reservekopie(w)); // the autosave's backup beside the document
    w.with_zip = false;                   // the plain copy, whose failure is injected
    const std::string before = bytes_of(docs / "Weg.bst");
    const auto lock = tarnok::read_lock(docs / "Weg.bst");
    tarnok::document_testing::fail_copy_after(1);
    prompts.answer(ui::button::ok); // "Het opslaan is mislukt."
    EXPECT_FALSE(tarnok::savebestek(w));
    EXPECT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(bytes_of(docs / "Weg.bst"), before);
    EXPECT_TRUE(w.changed);
    EXPECT_TRUE(fs::exists(docs / "Weg (Reservekopie).zpr"));
    EXPECT_EQ(w.original, (docs / "Weg.bst").string());
    EXPECT_EQ(tarnok::read_lock(docs / "Weg.bst")->tempfile, lock->tempfile);
    EXPECT_TRUE(w.s.used(w.alias));
}

TEST_F(saving, without_our_lock_the_save_asks_for_a_name)
{
    struct lock_case
    {
        const char* what;
        bool force_net;
        std::optional<tarnok::lock_owner> lock; // nothing: removed
        bool in_place;
    };
    const std::vector<lock_case> cases = {
        {"missing lock", false, std::nullopt, false},
        {"missing lock, force.net", true, std::nullopt, true},
        {"another user's lock, force.net", true, tarnok::lock_owner{"pc1", "bert", "_X"}, false},
        {"our lock of another working copy", false, tarnok::lock_owner{"pc1", "anna", "_X"},
         false},
        {"the lock of a recovered copy", false, tarnok::lock_owner{"pc1", "anna", ""}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(docs);
        fs::create_directories(docs);
        auto w = window();
        opened(w);
        tarnok::remove_lock(docs / "Weg.bst");
        if (c.lock) tarnok::write_lock(docs / "Weg.bst", *c.lock);
        if (c.force_net) std::ofstream(temp / "force.net") << "";
        const std::string before = bytes_of(docs / "Weg.bst");
        // Save-as is cancelled when it asks.
        EXPECT_EQ(tarnok::savebestek(w), c.in_place);
        EXPECT_EQ(std::count(w.calls.begin(), w.calls.end(), "dialog 2"), c.in_place ? 0 : 1);
        EXPECT_EQ(bytes_of(docs / "Weg.bst") != before, c.in_place);
        EXPECT_EQ(w.changed, !c.in_place);
        fs::remove(temp / "force.net");
        w.s.close_all();
    }
}

// A document of another user (0644, in a folder this user may write) was saved over: the
// owner's write bit was all the read-only attribute looked at. A child process that takes
// another user id opens and saves it; the save goes to save-as, the file stays.
TEST_F(saving, another_users_document_goes_to_save_as)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can change to another user id here";
    }
    make_document("Weg");
    // The other user may not reach the build's folders (a clone in mktemp -d is closed to
    // them): the child starts the document over a copy of the sample data folder, which its
    // users share as a shared installation's is.
    fs::copy(SAMPLE_DATA_DIR, data, fs::copy_options::recursive);
    for (const auto& e : fs::recursive_directory_iterator(data))
        fs::permissions(e.path(), fs::perms::all);
    for (const fs::path& d :
         {root, docs, temp, temp.parent_path(), temp.parent_path().parent_path(), data, build})
        fs::permissions(d, fs::perms::all);
    fs::permissions(docs / "Weg.bst", fs::perms::owner_read | fs::perms::owner_write |
                                          fs::perms::group_read | fs::perms::others_read);
    const std::string before = bytes_of(docs / "Weg.bst");
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // "nobody"; exit codes tell the parent which step went wrong.
        // An exception must not carry the child on into the other tests.
        try {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
            auto w = window();
            if (!tarnok::openbestek(w, "Weg")) ::_exit(4);
            started_document::started(w);
            w.changed = true;
            // Save-as is cancelled when it asks.
            const bool saved = tarnok::savebestek(w);
            const bool asked = std::count(w.calls.begin(), w.calls.end(), "dialog 2") == 1;
            w.s.close_all();
            ::_exit(saved ? 5 : asked ? 0 : 6);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            ::_exit(7);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no user change, 4: not opened, 5: saved over, "
                                         "6: no save-as, 7: an exception";
    EXPECT_EQ(bytes_of(docs / "Weg.bst"), before);
}

// The window's scope filter is a hook on its table object; the save closes and reopens
// the table, and the scope comes back on the table opened since.
TEST_F(saving, the_scope_filter_comes_back_on_the_reopened_table)
{
    for (const bool as : {false, true}) {
        SCOPED_TRACE(as ? "save as" : "save");
        auto w = window();
        opened(w);
        xbase::table& t = w.s.select(w.alias);
        w.window_locals().fold_scope = "bestekdeel = \"23\"";
        auto condition = std::make_shared<xbase::expression>(
            xbase::expression::compile(w.window_locals().fold_scope, t));
        xbase::table* table = &t;
        t.set_filter([condition, table] { return condition->evaluate_logical(*table); });
        if (as) w.dialog_answers.push_back((docs / "Ander.bst").string());
        ASSERT_TRUE(as ? tarnok::savebestekas(w) : tarnok::savebestek(w));
        xbase::table& again = w.s.select(w.alias);
        ASSERT_TRUE(again.has_filter());
        int shown = 0;
        for (again.go_top(); !again.eof(); again.skip(), ++shown)
            EXPECT_EQ(text::alltrim(again.get("bestekdeel").as_string()), "23");
        EXPECT_GT(shown, 0);
        w.s.close_all();
        fs::remove_all(docs);
        fs::create_directories(docs);
    }
}

TEST_F(saving, the_version_warning_and_a_new_document)
{
    // A client's bestek of the 2005 catalogue read in and stored as Weg.bst; its year is the
    // one the start reads from the document.
    QTemporaryDir client;
    auto received = read_raw_text_document(client, bestek_2005_records());
    tarnok::zipfll zip;
    ASSERT_TRUE(zip.inpakken(received.replace_extension().string(), (docs / "Weg").string()));
    auto w = window();
    ASSERT_TRUE(tarnok::openbestek(w, "Weg"));
    start(w);
    ASSERT_EQ(w.window_locals().s_versie, 2005);
    w.changed = true;
    // A version 7 table (no rtf text) is written by no writer of this program: the flag its
    // opening gives is set.
    w.v7 = true;
    prompts.answer(ui::button::cancel);
    EXPECT_FALSE(tarnok::savebestek(w));
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_TRUE(
        prompts.questions[0].text.starts_with("Dit bestek is gemaakt in Z&P Tarnok versie 7."));
    EXPECT_TRUE(prompts.questions[0].text.ends_with("weggeschreven worden."));
    EXPECT_EQ(prompts.questions[0].code, 33);
    EXPECT_TRUE(w.changed);

    // OK hands over to save-as, which shows no second warning.
    prompts.answer(ui::button::ok);
    w.dialog_answers.push_back((docs / "Ander.bst").string());
    EXPECT_TRUE(tarnok::savebestek(w));
    EXPECT_EQ(prompts.questions.size(), 2u);
    EXPECT_EQ(w.original, (docs / "Ander.bst").string());
    // Once saved in this version the document is no longer version 7's: saved in place.
    EXPECT_FALSE(w.v7);
    EXPECT_TRUE(tarnok::savebestek(w));
    EXPECT_EQ(prompts.questions.size(), 2u);
    EXPECT_EQ(std::count(w.calls.begin(), w.calls.end(), "dialog 2"), 1);

    // A new document goes to save-as; cancelled, it stays new.
    w.original = "NIEUW: 3";
    EXPECT_FALSE(tarnok::savebestek(w));
    EXPECT_EQ(w.original, "NIEUW: 3");
}

class save_as : public saving
{
};

TEST_F(save_as, exports_by_extension_change_nothing_of_the_window)
{
    std::vector<std::string> written;
    const std::vector<std::string> writers = {"exp_rsx",   "exp_rsx2015",   "exp_rsu",
                                              "exp_excel", "exp_gwwbestek", "expxcalc",
                                              "exp_cuf",   "exp_4ps"};
    for (const auto& name : writers)
        tarnok::register_format(
            name, [&written, name](tarnok::backup_host&, const std::string& f) {
                written.push_back(name + " " + fs::path(f).filename().string());
                return true;
            });
    struct export_case
    {
        std::string target;
        int s_versie;
        std::string call; // empty: the writer is not built and says so
    };
    const std::vector<export_case> cases = {
        {"Weg.RSX", 2010, "exp_rsx Weg.RSX"},     {"Weg.nsx", 2015, "exp_rsx2015 Weg.nsx"},
        {"Weg.ZSX", 2015, "exp_rsx2015 Weg.ZSX"}, {"Weg.zsx", 2010, "exp_rsx Weg.zsx"},
        {"werk.rsu", 2010, "exp_rsu werk0.rsu"},  {"werk10.ZSU", 2010, "exp_rsu werk10.ZSU"},
        {"Weg!.xls", 2010, "exp_excel Weg.xls"},  {"Weg.gbb", 2010, "exp_gwwbestek Weg.gbb"},
        {"Weg.smt", 2010, "expxcalc Weg.smt"},    {"Weg.adm", 2010, "exp_cuf Weg.adm"},
        {"Weg.4ps", 2010, "exp_4ps Weg.4ps"},     {"Weg.atx", 2010, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // The year as the document gives it: a new one of the 2015 template, or 2010.
        auto w = window();
        opened(w, c.s_versie == 2015 ? "2015 bestek.zps" : "");
        ASSERT_EQ(w.window_locals().s_versie, c.s_versie);
        w.recent.clear();
        written.clear();
        prompts.questions.clear();
        w.dialog_answers.push_back((docs / c.target).string());
        if (c.call.empty()) prompts.answer(ui::button::ok);
        EXPECT_FALSE(tarnok::savebestekas(w));
        EXPECT_EQ(written,
                  c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call});
        EXPECT_EQ(prompts.questions.size(), c.call.empty() ? 1u : 0u);
        EXPECT_EQ(w.original, (docs / "Weg.bst").string());
        EXPECT_TRUE(w.changed);
        EXPECT_TRUE(w.recent.empty());
        EXPECT_TRUE(w.s.used(w.alias));
        w.s.close_all();
        fs::remove_all(docs);
        fs::create_directories(docs);
    }
    for (const auto& name : writers)
        tarnok::unregister_format(name);
}

TEST_F(save_as, a_new_name_moves_the_lock_the_backup_and_the_recent_entry)
{
    auto w = window();
    opened(w);
    ASSERT_TRUE(tarnok::reservekopie(w)); // the autosave's backup beside the document
    w.recent.clear();
    w.dialog_answers.push_back((docs / "Nieuw.bst").string());
    ASSERT_TRUE(tarnok::savebestekas(w));
    EXPECT_EQ(w.original, (docs / "Nieuw.bst").string());
    EXPECT_FALSE(w.changed);
    EXPECT_TRUE(is_zip(docs / "Nieuw.bst"));
    EXPECT_TRUE(has_row(rows_of(docs / "Nieuw.bst"), "23:nieuw"));
    EXPECT_FALSE(tarnok::read_lock(docs / "Weg.bst"));
    EXPECT_EQ(tarnok::read_lock(docs / "Nieuw.bst")->username, "anna");
    EXPECT_FALSE(fs::exists(docs / "Weg (Reservekopie).zpr"));
    EXPECT_EQ(w.recent, std::vector<std::string>{w.original});
    EXPECT_NE(std::find(w.calls.begin(), w.calls.end(), "caption"), w.calls.end());
    // The next plain save goes in place.
    EXPECT_TRUE(tarnok::savebestek(w));
    EXPECT_EQ(std::count(w.calls.begin(), w.calls.end(), "dialog 2"), 1);
}

// While it works the status bar shows the save icon, cleared on every way out; a save
// under a name renames the contents tree's root; every save of the document itself, not
// an export, writes the tariff text export when a folder for it is set.
TEST_F(save_as, the_icon_the_contents_tree_and_the_tariff_export)
{
    std::vector<std::string> tariffs;
    tarnok::register_format(
        "exp_tarievencvs", [&tariffs](tarnok::backup_host& w, const std::string& folder) {
            tariffs.push_back(fs::path(w.originalfilename()).filename().string() + " " +
                              fs::path(folder).filename().string());
            return true;
        });
    tarnok::register_format("exp_rsx",
                            [](tarnok::backup_host&, const std::string&) { return true; });
    auto w = window();
    w.cfg.tarievencvsdirectory = root / "tarieven";
    opened(w);
    const auto icons = [&] {
        std::vector<std::string> out;
        for (const auto& c : w.calls)
            if (c.starts_with("icon ") || c.starts_with("bijwerken ")) out.push_back(c);
        w.calls.clear();
        return out;
    };
    w.calls.clear();
    EXPECT_FALSE(tarnok::savebestekas(w)); // the dialog cancelled: no icon
    EXPECT_TRUE(icons().empty());
    w.dialog_answers.push_back((docs / "Weg.rsx").string());
    EXPECT_FALSE(tarnok::savebestekas(w));
    EXPECT_EQ(icons(), (std::vector<std::string>{"icon 2", "icon 0"}));
    EXPECT_TRUE(tariffs.empty()) << "an export is no save of the document";

    w.dialog_answers.push_back((docs / "Nieuw.bst").string());
    ASSERT_TRUE(tarnok::savebestekas(w));
    EXPECT_EQ(icons(), (std::vector<std::string>{"icon 2", "bijwerken 3 ", "icon 0"}));
    w.dialog_answers.push_back((docs / "Ander.bst").string());
    ASSERT_TRUE(tarnok::savebestekas(w));
    EXPECT_EQ(icons(), (std::vector<std::string>{"icon 2", "bijwerken 3 ", "icon 0"}));
    w.changed = true;
    ASSERT_TRUE(tarnok::savebestek(w));
    EXPECT_EQ(tariffs, (std::vector<std::string>{"Nieuw.bst tarieven", "Ander.bst tarieven",
                                                 "Ander.bst tarieven"}));
    w.cfg.tarievencvsdirectory.clear();
    ASSERT_TRUE(tarnok::savebestek(w));
    EXPECT_EQ(tariffs.size(), 3u);
    tarnok::unregister_format("exp_tarievencvs");
    tarnok::unregister_format("exp_rsx");
}

TEST_F(save_as, template_and_old_format)
{
    auto w = window();
    opened(w);
    w.dialog_answers.push_back((docs / "Sjabloon.zpd").string());
    ASSERT_TRUE(tarnok::savebestekas(w));
    EXPECT_TRUE(is_zip(docs / "Sjabloon.zpd"));

    // The old format is the unpacked file set under .bst; the next save packs again.
    w.dialog_answers.push_back((docs / "Oud.oud").string());
    ASSERT_TRUE(tarnok::savebestekas(w));
    EXPECT_EQ(w.original, (docs / "Oud.bst").string());
    EXPECT_FALSE(is_zip(docs / "Oud.bst"));
    EXPECT_TRUE(fs::exists(docs / "Oud.fpt"));
    ASSERT_TRUE(tarnok::savebestek(w));
    EXPECT_TRUE(is_zip(docs / "Oud.bst"));
}

TEST_F(save_as, refusals_leave_the_window_as_it_was)
{
    auto w = window();
    opened(w);
    // Its lock cannot be written: the open takes the document read-only, as the open
    // dialog's box does, and the start carries that into its facts.
    const std::string stem = unlockable_document();
    auto read_only = window();
    prompts.answer(ui::button::ok);
    ASSERT_TRUE(tarnok::openbestek(read_only, stem));
    start(read_only);
    ASSERT_TRUE(read_only.window_locals().readonlygeopend);
    read_only.changed = true;

    make_document("Bezet");
    tarnok::write_lock(docs / "Bezet.bst", {"pc2", "bert", "_B"});
    std::ofstream(docs / "Vol.bst") << "";
    struct refusal
    {
        window_double* window;
        std::string target;
        std::string message;
    };
    const std::vector<refusal> cases = {
        {&read_only, stem + ".bst",
         "Dit bestand is geopend als alleen-lezen. Kies een andere bestandsnaam."},
        {&w, "Bezet.bst", "Dit bestand is in gebruik bij iemand anders:"},
        {&w, "Vol.bst", "Er is niet voldoende ruimte op schijf "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.substr(0, 20));
        window_double& d = *c.window;
        const std::string original = d.original;
        prompts.questions.clear();
        if (c.target != "Vol.bst")
            d.cfg.free_space = nullptr;
        else
            d.cfg.free_space = [](const fs::path&) -> std::uintmax_t { return 10; };
        prompts.answer(ui::button::ok);
        d.dialog_answers.push_back((docs / c.target).string());
        EXPECT_FALSE(tarnok::savebestekas(d));
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_NE(prompts.questions[0].text.find(c.message), std::string::npos);
        EXPECT_EQ(d.original, original);
        EXPECT_TRUE(d.changed);
        EXPECT_TRUE(d.s.used(d.alias));
    }
    EXPECT_EQ(tarnok::read_lock(docs / "Bezet.bst")->username, "bert");
    // Opened normally, its own name is no refusal.
    w.cfg.free_space = nullptr;
    w.dialog_answers.push_back((docs / "Weg.bst").string());
    EXPECT_TRUE(tarnok::savebestekas(w));
}

TEST_F(save_as, a_new_document_from_a_template)
{
    struct template_case
    {
        std::string folder; // "data" or "docs"
        std::string stem;
        bool sjabloongebruikt;
    };
    const std::vector<template_case> cases = {
        {"data", "RAW Bestek", false},
        {"data", "abb_eigen", false},
        {"docs", "RAW Bestek", true},
        {"data", "2015 Bestek", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder + "/" + c.stem);
        const fs::path folder = c.folder == "data" ? data : docs;
        tarnok::zipfll zip;
        ASSERT_TRUE(zip.inpakken(make_set("_TPL", "sjabloon"), (folder / c.stem).string(), true));
        auto w = window();
        ASSERT_TRUE(tarnok::newbestek(w, (folder / (c.stem + ".zpd")).string()));
        EXPECT_EQ(w.sjabloon, c.sjabloongebruikt);
        EXPECT_EQ(w.original, "NIEUW: 1");
        EXPECT_TRUE(w.changed);
        EXPECT_EQ(marker_of(w.working + ".bst"), "sjabloon");
        EXPECT_FALSE(w.s.used(w.alias));
    }
    // Without container support a plain table template is copied.
    auto w = window();
    w.with_zip = false;
    make_set("_PLAIN", "gewoon");
    fs::copy_file(build / "_PLAIN.bst", data / "gewoon.dbf");
    fs::copy_file(build / "_PLAIN.fpt", data / "gewoon.fpt");
    ASSERT_TRUE(tarnok::newbestek(w, (data / "gewoon.bst").string()));
    EXPECT_EQ(marker_of(w.working + ".bst"), "gewoon");
    // No template chosen, or none there.
    EXPECT_FALSE(tarnok::newbestek(w));
    EXPECT_FALSE(tarnok::newbestek(w, (data / "geen.zpd").string()));
}

} // namespace
