#include "document/open_document.h"
#include "document/save_document.h"
#include "platform/files/folders.h"
#include "platform/files/properties.h"

#include "../folder_bytes.h"
#include "../other_user.h"
#include "document/backup.h"
#include "document/lock_file.h"
#include "document/typed_item.h"
#include "open_save_fixture.h"
#include "platform/text/strings.h"

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

namespace {

using namespace doc_test;

std::size_t temp_files(const fs::path& temp)
{
    return std::distance(fs::directory_iterator(temp), fs::directory_iterator());
}

class opening : public open_save
{
};

// A temp folder on a small file system of the test's own, filled to the last byte.
class full_temp : public open_save
{
public:
    void TearDown() override
    {
        if (mounted_) ::umount2(full_.c_str(), MNT_DETACH);
        open_save::TearDown();
    }

    // False when this test may not mount one (not root, or no tmpfs).
    bool mount()
    {
        full_ = root / "vol";
        fs::create_directories(full_);
        if (::mount("tmpfs", full_.c_str(), "tmpfs", 0, "size=4m") != 0) return false;
        mounted_ = true;
        return true;
    }
    bool fill()
    {
        if (!mounted_ && !mount()) return false;
        std::ofstream filler(full_ / "vuller", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
            filler.flush();
        return true;
    }

    fs::path full_;
    bool mounted_ = false;
};

// A temp folder the user may not write (another user's, or on a read-only file system)
// was told as a damaged document. It is said as what it is, naming the folder.
TEST_F(full_temp, a_temp_folder_that_may_not_be_written_is_said_as_such)
{
    if (::geteuid() != 0) GTEST_SKIP() << "another user id and a mount need root";
    make_document("Weg");
    fs::copy_file(make_set("_SETplat", "plat") + ".bst", docs / "Plat.bst");
    const std::string said = "In de map voor tijdelijke bestanden kan niet worden geschreven:\r";
    // The opening's one question, asked in a child under user id `user` (0: as root).
    // An empty `temp` is the program's own, under the cache folder `cache`.
    const auto open_in_child = [&](const std::string& stem, bool zip, const fs::path& temp,
                                   uid_t user, const fs::path& cache = {}) {
        const auto out = other_user::run_as(user, [&] {
            if (!cache.empty()) ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
            window_double w(docs, data, temp.empty() ? files::temp_folder() : temp, "pc1#anna");
            w.with_zip = zip;
            prompts.questions.clear();
            prompts.answer(ui::button::ok);
            std::string asked = tarnok::openbestek(w, stem) ? "geopend" : "";
            for (const auto& q : prompts.questions)
                asked += q.text + "\n";
            return asked;
        });
        return out.value_or("geen ander id");
    };
    const fs::path barred = root / "andermans";
    fs::create_directories(barred);
    fs::permissions(barred, fs::perms(0555));
    // The other user reaches the documents and data; only the temp folder is barred.
    fs::permissions(root, fs::perms::all, fs::perm_options::add);
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.path() != barred) fs::permissions(e.path(), fs::perms::all, fs::perm_options::add);
    ASSERT_TRUE(mount());
    ASSERT_EQ(::mount("tmpfs", full_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=4m"), 0);
    struct place
    {
        const char* why;
        fs::path temp;
        uid_t user;
    };
    for (const place& p : {place{"a folder of another user", barred, 65534},
                           place{"a read-only file system", full_, 0}})
        for (const bool zip : {true, false}) {
            const std::string stem = zip ? "Weg" : "Plat";
            SCOPED_TRACE(std::string(p.why) + ", " + stem);
            const std::string asked = open_in_child(stem, zip, p.temp, p.user);
            if (asked == "geen ander id") GTEST_SKIP() << "the user id cannot be changed here";
            EXPECT_NE(asked.find(said + p.temp.string()), std::string::npos) << asked;
            EXPECT_EQ(asked.find("beschadigd"), std::string::npos) << asked;
            EXPECT_EQ(temp_files(p.temp), 0u);
            EXPECT_FALSE(tarnok::read_lock(docs / (stem + ".bst")));
        }
    // The cache folder another user's: the program's "tarnok/temp" cannot be made in it.
    const fs::path cache = barred / "cache";
    fs::permissions(barred, fs::perms::owner_all, fs::perm_options::add);
    fs::create_directories(cache);
    fs::permissions(barred, fs::perms(0555));
    fs::permissions(cache, fs::perms(0555));
    for (const bool zip : {true, false}) {
        const std::string stem = zip ? "Weg" : "Plat";
        SCOPED_TRACE("a temp folder that cannot be made, " + stem);
        const std::string asked = open_in_child(stem, zip, {}, 65534, cache);
        EXPECT_NE(asked.find(said + (cache / "tarnok" / "temp").string()), std::string::npos)
            << asked;
        EXPECT_EQ(asked.find("beschadigd"), std::string::npos) << asked;
        EXPECT_FALSE(fs::exists(cache / "tarnok"));
        EXPECT_FALSE(tarnok::read_lock(docs / (stem + ".bst")));
    }
}

// At the save a full temp folder showed the program-error window (1105, in English) and
// left the rewrite's temporary table behind. It is said as what it is; the document file
// and its backup stay as they were, and the temp folder holds the working copy alone.
TEST_F(full_temp, at_the_save_it_is_said_and_nothing_is_left)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a small file system needs root";
    }
    if (!mount()) {
        GTEST_SKIP() << "no tmpfs to mount here";
    }
    make_document("Weg");
    window_double w(docs, data, full_, "pc1#anna");
    ASSERT_TRUE(tarnok::openbestek(w, "Weg"));
    start(w);
    // Items typed in with long texts and then cut leave free rows: the save packs.
    auto& t = w.s.get(w.alias);
    for (int i = 1; i <= 20; ++i) {
        tarnok::document::write_new_item(t, "01" + std::to_string(1000 + 10 * i), "");
        tarnok::document::store_row_text(t, t.recno(), std::string(200, 'v'));
    }
    for (int i = 1; i <= 20; ++i)
        while (tarnok::document::seek_row(t, "2301" + std::to_string(1000 + 10 * i)))
            tarnok::document::free_row(t);
    t.flush(); // the rows were written while there was room
    w.changed = true;
    ASSERT_TRUE(tarnok::reservekopie(w)); // the autosave's backup beside the document
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes(docs / "Weg.bst");
    const std::string backup = bytes(docs / "Weg (Reservekopie).zpr");
    ASSERT_FALSE(backup.empty());
    std::vector<std::string> working;
    for (const auto& e : fs::directory_iterator(full_))
        working.push_back(e.path().filename().string());
    ASSERT_TRUE(fill());
    prompts.questions.clear();
    prompts.answer(ui::button::ok);
    EXPECT_FALSE(tarnok::savebestek(w));
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_NE(prompts.questions[0].text.find("de map voor tijdelijke bestanden is vol:\r" +
                                             full_.string()),
              std::string::npos)
        << prompts.questions[0].text;
    EXPECT_EQ(bytes(docs / "Weg.bst"), before);
    EXPECT_EQ(bytes(docs / "Weg (Reservekopie).zpr"), backup);
    EXPECT_TRUE(w.changed);
    working.push_back("vuller");
    std::vector<std::string> now;
    for (const auto& e : fs::directory_iterator(full_))
        now.push_back(e.path().filename().string());
    std::sort(working.begin(), working.end());
    std::sort(now.begin(), now.end());
    EXPECT_EQ(now, working) << "no temporary table of the rewrite";
    w.s.close_all();
}

// A full temp folder was told as a damaged document. It is said as what it is, and the
// document and the temp folder stay as they were.
TEST_F(full_temp, at_the_open_it_is_said_and_nothing_is_left)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a small file system needs root";
    }
    if (!fill()) {
        GTEST_SKIP() << "no tmpfs to mount here";
    }
    make_document("Weg");
    fs::copy_file(make_set("_SETplat", "plat") + ".bst", docs / "Plat.bst");
    for (const bool zip : {true, false}) {
        const std::string stem = zip ? "Weg" : "Plat";
        SCOPED_TRACE(stem);
        const std::string before = [&] {
            std::ifstream in(docs / (stem + ".bst"), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        window_double w(docs, data, full_, "pc1#anna");
        w.with_zip = zip;
        prompts.questions.clear();
        prompts.answer(ui::button::ok);
        EXPECT_FALSE(tarnok::openbestek(w, stem));
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_NE(prompts.questions[0].text.find("De map voor tijdelijke bestanden is vol:\r" +
                                                 full_.string()),
                  std::string::npos)
            << prompts.questions[0].text;
        EXPECT_EQ(prompts.questions[0].text.find("beschadigd"), std::string::npos);
        EXPECT_EQ(temp_files(full_), 1u) << "the filler alone";
        EXPECT_FALSE(tarnok::read_lock(docs / (stem + ".bst")));
        std::ifstream in(docs / (stem + ".bst"), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
    }
}

TEST_F(opening, requests_and_refusals)
{
    struct request_case
    {
        const char* what;
        std::function<void(opening&, window_double&)> setup;
        std::string request; // relative to the document folder unless it holds a "/"
        bool opens;
        std::string message;  // part of the one message shown; empty: none
        std::string document; // the document that opened, relative to the document folder
    };
    const std::vector<request_case> cases = {
        {"a bare name lies in the document folder and gets .bst",
         [](opening& f, window_double&) { f.make_document("abc"); }, "abc", true, "", "abc.bst"},
        {"another extension stands for the .bst beside it",
         [](opening& f, window_double&) {
             f.make_document("report");
             std::ofstream(f.docs / "report.txt") << "x";
         },
         "report.txt", true, "", "report.txt"},
        {"without the .bst beside it nothing is said",
         [](opening& f, window_double&) { std::ofstream(f.docs / "report.txt") << "x"; },
         "report.txt", false, "", ""},
        {"a missing file", nullptr, "weg.bst", false, "Bestand bestaat niet.", ""},
        {"a window whose caption begins with the path refuses in silence",
         [](opening& f, window_double& w) {
             f.make_document("Weg");
             w.captions.push_back(text::upper((f.docs / "Weg.bst").string()) + " - Bestek");
         },
         "Weg", false, "", ""},
        {"a form holding the document",
         [](opening& f, window_double& w) {
             f.make_document("Weg");
             w.forms.push_back((f.docs / "weg.BST").string() + "  ");
         },
         "Weg", false, "Dit bestand is al geopend.", ""},
        {"a protected file of the data folder",
         [](opening& f, window_double&) {
             tarnok::zipfll zip;
             zip.inpakken(f.make_set("_T", "t"), (f.data / "RAW Bestek").string(), true);
         },
         "data/RAW Bestek.zpd", false, "Dit bestand mag niet worden geopend.", ""},
        {"a format whose reader is not built",
         [](opening& f, window_double&) { std::ofstream(f.docs / "x.rsx") << "<raw/>"; }, "x.rsx",
         false, "Dit bestandstype kan nog niet worden gelezen.", ""},
        {"a damaged container",
         [](opening& f, window_double&) {
             std::ofstream(f.docs / "kapot.bst", std::ios::binary) << "PK\x03\x04 kapot";
         },
         "kapot.bst", false, "Dit bestand is beschadigd en kan niet worden geopend.", ""},
        {"neither a container nor a table: a short text",
         [](opening& f, window_double&) { std::ofstream(f.docs / "tekst.bst") << "tekst"; },
         "tekst.bst", false, "tekst.bst\rDit bestand is beschadigd en kan niet worden geopend.",
         ""},
        {"neither a container nor a table: a long text",
         [](opening& f, window_double&) {
             std::ofstream(f.docs / "lang.bst") << std::string(2000, 'x');
         },
         "lang.bst", false, "lang.bst\rDit bestand is beschadigd en kan niet worden geopend.", ""},
        {"a table whose header runs past its end",
         [](opening& f, window_double&) {
             const std::string set = f.make_set("_KORT", "kort");
             std::ifstream in(set + ".bst", std::ios::binary);
             std::string head(40, '\0');
             in.read(head.data(), 40);
             std::ofstream(f.docs / "kort.bst", std::ios::binary) << head;
         },
         "kort.bst", false, "kort.bst\rDit bestand is beschadigd en kan niet worden geopend.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(docs);
        fs::remove_all(temp);
        fs::create_directories(docs);
        fs::create_directories(temp);
        auto w = window();
        prompts.questions.clear();
        if (c.setup) c.setup(*this, w);
        for (std::size_t i = 0; i < (c.message.empty() ? 0u : 1u); ++i)
            prompts.answer(ui::button::ok);
        const std::string request =
            c.request.starts_with("data/") ? (root / c.request).string() : c.request;
        tarnok::open_trace trace;
        EXPECT_EQ(tarnok::openbestek(w, request, &trace), c.opens);
        ASSERT_EQ(prompts.questions.size(), c.message.empty() ? 0u : 1u);
        if (!c.message.empty()) {
            EXPECT_NE(prompts.questions[0].text.find(c.message), std::string::npos);
            EXPECT_EQ(prompts.questions[0].title, "Openen");
        }
        if (c.opens) {
            EXPECT_EQ(w.original, (docs / c.document).string());
            EXPECT_EQ(w.recent, std::vector<std::string>{w.original});
            // The working copy: "_" and eight characters, table without index.
            const std::string stem = fs::path(w.working).filename().string();
            EXPECT_EQ(stem.size(), 9u);
            EXPECT_EQ(stem[0], '_');
            EXPECT_TRUE(fs::exists(w.working + ".bst"));
            EXPECT_FALSE(fs::exists(w.working + ".cdx"));
            EXPECT_EQ(marker_of(w.working + ".bst"), "origineel");
            const auto lock = tarnok::read_lock(w.original);
            ASSERT_TRUE(lock);
            EXPECT_EQ(lock->machine + "#" + lock->username + "#" + lock->tempfile,
                      "pc1#anna#" + stem);
            tarnok::discard_open(w, trace);
            EXPECT_FALSE(tarnok::read_lock(w.original));
        }
        // Refused or discarded: nothing of the open is left in the temp folder.
        EXPECT_EQ(temp_files(temp), 0u);
    }
}

TEST_F(opening, the_request_is_completed_in_the_document_folder)
{
    EXPECT_EQ(tarnok::complete_request("abc", "/d"), "/d/abc.bst");
    EXPECT_EQ(tarnok::complete_request("abc.rsx", "/d"), "/d/abc.rsx");
    EXPECT_EQ(tarnok::complete_request("/e/abc", "/d"), "/e/abc.bst");
    EXPECT_EQ(tarnok::complete_request("db:Project", "/d"), "db:Project");
    EXPECT_EQ(tarnok::foreign_kind("a.GBB2"), "GBB");
    EXPECT_EQ(tarnok::foreign_kind("a.ccb1"), "");
    EXPECT_EQ(tarnok::foreign_kind("a.nsx"), "NSX");
    EXPECT_EQ(tarnok::foreign_kind("a.zpd"), "");
}

// Opens `document` in a child process as `identity` and leaves it open (the lock stays).
void open_in_other_process(opening& f, const std::string& identity)
{
    const pid_t pid = fork();
    if (pid == 0) {
        auto w = f.window(identity);
        _exit(tarnok::openbestek(w, "Weg") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
}

// The same user's second session, in a process of its own, while the first one still
// holds the document: asked as anyone else is, and the first session keeps its lock.
TEST_F(opening, a_running_session_of_the_same_user_is_asked_about_and_keeps_its_lock)
{
    const fs::path doc = make_document("Weg");
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        auto w = window("pc1#anna");
        const bool opened = tarnok::openbestek(w, "Weg");
        if (opened) start(w);
        const char c = opened ? 'j' : 'n';
        [[maybe_unused]] auto n = ::write(ready[1], &c, 1);
        char end = 0;
        n = ::read(done[0], &end, 1); // held open until the first session is told to end
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'j');
    const auto first = tarnok::read_lock(doc);
    ASSERT_TRUE(first);

    auto second = window("pc1#anna");
    prompts.answer(ui::button::cancel);
    EXPECT_FALSE(tarnok::openbestek(second, "Weg"));
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_NE(prompts.questions[0].text.find("Dit bestand is in gebruik bij iemand anders:\r\r"
                                             "Machine: pc1\rNaam: anna"),
              std::string::npos);
    EXPECT_TRUE(second.calls.empty()) << "no recovery offered of a copy at work";
    const auto kept = tarnok::read_lock(doc);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->machine + "#" + kept->username + "#" + kept->tempfile,
              first->machine + "#" + first->username + "#" + first->tempfile);

    // The first session gone without its close: its copy is abandoned and offered.
    [[maybe_unused]] auto n = ::write(done[1], "x", 1);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        ::close(fd);
    second.recovery_answer = 1;
    ASSERT_TRUE(tarnok::openbestek(second, "Weg"));
    EXPECT_EQ(second.calls, std::vector<std::string>{"reservekopie temp"});
    EXPECT_EQ(fs::path(second.working).filename().string(), first->tempfile);
}

// Two runs of one user with temp folders of their own (another home, another
// XDG_CACHE_HOME): the second took the first's lock over without a question, not finding
// the first's working copy in its own temp folder. The lock names the copy by its full path.
TEST_F(opening, a_run_with_a_temp_folder_of_its_own_is_asked_about)
{
    const fs::path doc = make_document("Weg");
    const fs::path other_temp = root / "ander" / "temp";
    fs::create_directories(other_temp);
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_CACHE_HOME", (root / "ander").c_str(), 1);
        window_double w(docs, data, other_temp, "pc1#anna");
        const bool opened = tarnok::openbestek(w, "Weg");
        if (opened) start(w);
        const char c = opened ? 'j' : 'n';
        [[maybe_unused]] auto n = ::write(ready[1], &c, 1);
        char end = 0;
        n = ::read(done[0], &end, 1);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'j');
    const auto first = tarnok::read_lock(doc);
    ASSERT_TRUE(first);
    EXPECT_EQ(fs::path(first->working).parent_path(), other_temp);

    auto second = window("pc1#anna");
    prompts.answer(ui::button::cancel);
    EXPECT_FALSE(tarnok::openbestek(second, "Weg"));
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_NE(prompts.questions[0].text.find("Dit bestand is in gebruik bij iemand anders:"),
              std::string::npos);
    ASSERT_TRUE(tarnok::read_lock(doc));
    EXPECT_EQ(tarnok::read_lock(doc)->working, first->working);

    // The first run gone without its close: its copy is no longer held, and not ours to
    // recover; the lock goes and the document opens fresh.
    [[maybe_unused]] auto n = ::write(done[1], "x", 1);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        ::close(fd);
    prompts.questions.clear();
    ASSERT_TRUE(tarnok::openbestek(second, "Weg"));
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_TRUE(second.calls.empty()) << "no recovery of another temp folder's copy";
    EXPECT_EQ(fs::path(second.working).parent_path(), temp);
    EXPECT_EQ(tarnok::read_lock(doc)->working, second.working + ".bst");
}

// What killed saves of the document left beside it goes when its open claims it; another
// program's file of a like name stays, and so does all of it when another holds the lock.
TEST_F(opening, the_claim_removes_the_leftovers_of_killed_saves)
{
    const fs::path doc = make_document("Weg");
    const std::vector<std::string> ours = {".Weg.bst.tarnok-ab12cd34.part",
                                           ".Weg.bst.tarnok-ab12cd34.part.k3XyZ9",
                                           ".Weg.bst.0a1b2c3d.part"};
    const std::string foreign = ".Weg.bst.zz99yy88.part";
    const auto leave = [&] {
        for (const auto& n : ours)
            std::ofstream(docs / n) << "PK\x03\x04";
        std::ofstream(docs / foreign) << "een download";
    };
    leave();
    tarnok::write_lock(doc, tarnok::identity_owner("pc2#bert", "_BERT0001"));
    auto anna = window("pc1#anna");
    prompts.answer(ui::button::ok); // a copy
    ASSERT_TRUE(tarnok::openbestek(anna, "Weg"));
    for (const auto& n : ours)
        EXPECT_TRUE(fs::exists(docs / n)) << n << ": the document is bert's";
    tarnok::remove_lock(doc);

    auto again = window("pc1#anna");
    ASSERT_TRUE(tarnok::openbestek(again, "Weg"));
    for (const auto& n : ours)
        EXPECT_FALSE(fs::exists(docs / n)) << n;
    EXPECT_TRUE(fs::exists(docs / foreign));
}

TEST_F(opening, a_second_user_on_the_same_computer_is_asked_and_the_first_lock_stays)
{
    const fs::path doc = make_document("Weg");
    open_in_other_process(*this, "pc1#anna");
    const auto first = tarnok::read_lock(doc);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->username, "anna");

    auto bert = window("pc1 # bert");
    prompts.answer(ui::button::cancel);
    EXPECT_FALSE(tarnok::openbestek(bert, "Weg"));
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_NE(
        prompts.questions[0].text.find("Dit bestand is in gebruik bij iemand anders:\r\r"
                                       "Machine: pc1\rNaam: anna\r\rWilt u een kopie maken?"),
        std::string::npos);
    EXPECT_EQ(prompts.questions[0].code, 49);
    EXPECT_EQ(tarnok::read_lock(doc)->tempfile, first->tempfile);

    prompts.answer(ui::button::ok);
    ASSERT_TRUE(tarnok::openbestek(bert, "Weg"));
    EXPECT_EQ(bert.original, (docs / "Weg kopie.bst").string());
    EXPECT_EQ(marker_of(bert.working + ".bst"), "origineel");
    EXPECT_FALSE(tarnok::read_lock(doc)) << "the lock found goes with the copy";
    const auto copy = tarnok::read_lock(bert.original);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->username, "bert");
    EXPECT_EQ(copy->tempfile, fs::path(bert.working).filename().string());
}

TEST_F(opening, our_stale_lock_goes_without_a_question)
{
    const fs::path doc = make_document("Weg");
    ASSERT_EQ(tarnok::write_lock(doc, {"pc1", "anna", "_GONE0001"}),
              tarnok::lock_outcome::written);
    EXPECT_EQ(tarnok::write_lock(doc, {"pc2", "x", "_X"}), tarnok::lock_outcome::taken);
    auto w = window();
    ASSERT_TRUE(tarnok::openbestek(w, "Weg"));
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(tarnok::read_lock(doc)->tempfile, fs::path(w.working).filename().string());
}

TEST_F(opening, another_users_lock_asks_even_when_its_working_copy_is_here)
{
    const fs::path doc = make_document("Weg");
    make_set("_BERT0001", "b");
    fs::copy_file(build / "_BERT0001.bst", temp / "_BERT0001.bst");
    tarnok::write_lock(doc, {"pc1", "bert", "_BERT0001"});
    auto w = window();
    prompts.answer(ui::button::cancel);
    EXPECT_FALSE(tarnok::openbestek(w, "Weg"));
    EXPECT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(tarnok::read_lock(doc)->username, "bert");
}

TEST_F(opening, recovery_answers)
{
    for (int answer : {1, 2, 3, 0}) {
        SCOPED_TRACE(answer);
        fs::remove_all(docs);
        fs::remove_all(temp);
        fs::create_directories(docs);
        fs::create_directories(temp);
        const fs::path doc = make_document("Weg");
        const std::string left = make_set("_LEFT0001", "verlaten");
        for (const char* e : {".bst", ".fpt"})
            fs::copy_file(left + e, temp / (std::string("_LEFT0001") + e));
        tarnok::zipfll zip;
        ASSERT_TRUE(zip.inpakken(make_set("_BACK", "reservekopie"),
                                 (docs / "Weg (Reservekopie)").string(), false, ".zpr"));
        tarnok::write_lock(doc, {"pc1", "anna", "_LEFT0001"});

        auto w = window();
        w.recovery_answer = answer;
        tarnok::open_trace trace;
        const bool opened = tarnok::openbestek(w, "Weg", &trace);
        EXPECT_EQ(w.calls, std::vector<std::string>{"reservekopie temp backup"});
        EXPECT_EQ(opened, answer != 0);
        if (!opened) {
            EXPECT_EQ(temp_files(temp), 2u); // the abandoned copy only
            continue;
        }
        const char* expected[] = {"", "verlaten", "reservekopie", "origineel"};
        EXPECT_EQ(marker_of(w.working + ".bst"), expected[answer]);
        EXPECT_EQ(w.working == (temp / "_LEFT0001").string(), answer == 1);
        // A fresh copy writes our lock; the recovered one none, so that its first save asks
        // for a name.
        ASSERT_EQ(bool(tarnok::read_lock(doc)), answer != 1);
        if (answer != 1) {
            EXPECT_EQ(tarnok::read_lock(doc)->username, "anna");
            EXPECT_EQ(tarnok::read_lock(doc)->tempfile, fs::path(w.working).filename().string());
        }
        // The open never deletes the backup.
        EXPECT_TRUE(fs::exists(docs / "Weg (Reservekopie).zpr"));
        // A refused start keeps a recovered copy and drops a fresh one.
        tarnok::discard_open(w, trace);
        EXPECT_EQ(fs::exists(w.working + ".bst"), answer == 1);
        EXPECT_FALSE(tarnok::read_lock(doc));
    }
}

// Our own lock whose working stem reaches out of the temp folder: recovering it rewrote and
// then deleted the user's files elsewhere. It is stale: no recovery, a fresh copy.
TEST_F(opening, a_lock_whose_stem_is_a_path_recovers_nothing)
{
    const fs::path victim = root / "victim";
    fs::create_directories(victim);
    const std::string rapport = make_set("rapport", "elders");
    for (const char* e : {".bst", ".fpt"})
        fs::copy_file(rapport + e, victim / (std::string("rapport") + e));
    std::ofstream(victim / "rapport notities.txt") << "niet van ons";
    const auto before = folder_bytes(victim);
    const struct
    {
        const char* why;
        std::string stem;
    } cases[] = {
        {"up out of the temp folder", "../../../victim/rapport"},
        {"an absolute path", (victim / "rapport").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const fs::path doc = make_document("Weg");
        tarnok::lock_owner lock{"pc1", "anna", c.stem};
        lock.working = (temp / (c.stem + ".bst")).lexically_normal().string();
        ASSERT_EQ(tarnok::write_lock(doc, lock), tarnok::lock_outcome::written);

        auto w = window();
        w.recovery_answer = 1;
        tarnok::open_trace trace;
        ASSERT_TRUE(tarnok::openbestek(w, "Weg", &trace));
        EXPECT_TRUE(w.calls.empty()) << "recovery offered";
        EXPECT_EQ(fs::path(w.working).parent_path(), temp);
        EXPECT_EQ(marker_of(w.working + ".bst"), "origineel");
        ASSERT_TRUE(tarnok::read_lock(doc));
        EXPECT_EQ(tarnok::read_lock(doc)->tempfile, fs::path(w.working).filename().string());
        tarnok::discard_open(w, trace);
        EXPECT_EQ(folder_bytes(victim), before);
    }
}

TEST_F(opening, a_lock_that_cannot_be_written_opens_read_only)
{
    const std::string stem = unlockable_document();
    auto w = window();
    prompts.answer(ui::button::ok);
    EXPECT_TRUE(tarnok::openbestek(w, stem));
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_NE(prompts.questions[0].text.find("\rDit bestand staat in een alleen-lezenmap.\rU kunt "
                                             "het bestek bewerken"),
              std::string::npos);
    EXPECT_EQ(prompts.questions[0].code, 64);
    EXPECT_TRUE(w.read_only_open);
    EXPECT_EQ(w.original, (docs / (stem + ".bst")).string());
    EXPECT_EQ(marker_of(w.working + ".bst"), "origineel");
}

TEST_F(opening, the_working_copy_starts_as_the_window_does)
{
    make_document("Weg");
    auto w = window();
    ASSERT_TRUE(tarnok::openbestek(w, "Weg"));
    ASSERT_FALSE(fs::exists(w.working + ".cdx"));
    start(w);
    auto& t = w.s.get(w.alias);
    EXPECT_EQ(t.mode(), xbase::open_mode::exclusive);
    EXPECT_TRUE(t.has_tag("zp1"));
    EXPECT_EQ(t.order(), "zp1");
    // The normalisation made the type record and part titles around the item row.
    std::set<std::string> parts;
    for (t.go_top(); !t.eof(); t.skip())
        parts.insert(t.get("bestekdeel").as_string());
    EXPECT_TRUE(parts.contains("01") && parts.contains("30")) << parts.size() << " parts";
}

// A document that cannot be saved where it lies is shown as it is: its start does not
// normalise it (no type record, no part titles) and only checks its administration, which
// titles parts 27 and 29, whether the file is read-only or its lock could not be written.
TEST_F(opening, a_document_that_cannot_be_saved_starts_unnormalised)
{
    struct start_case
    {
        const char* why;
        std::string stem;
        bool read_only_file, read_only_open;
    };
    const start_case cases[] = {
        {"writable: normalised", "Weg", false, false},
        {"a read-only file", "Alleen", true, false},
        // The lock's name is one character too long for the file system, even for root.
        {"its lock not written", std::string(251, 'w'), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Laid bare by hand: no document of ours lacks the type record or the title of Deel 3,
        // which the normalisation adds; a bare table shows whether it ran.
        const std::string set = bare_set("_SET" + c.stem.substr(0, 8), "origineel");
        const fs::path doc = docs / (c.stem + ".bst");
        fs::copy_file(set + ".bst", doc);
        fs::copy_file(set + ".fpt", fs::path(doc).replace_extension(".fpt"));
        if (c.read_only_file) {
            ASSERT_TRUE(files::set_read_only(doc, true));
        }
        auto w = window();
        if (c.read_only_open) prompts.answer(ui::button::ok);
        ASSERT_TRUE(tarnok::openbestek(w, c.stem));
        EXPECT_TRUE(start(w).removed.empty());
        auto& t = w.s.get(w.alias);
        EXPECT_EQ(t.order(), "zp1");
        std::set<std::string> parts;
        for (t.go_top(); !t.eof(); t.skip())
            parts.insert(t.get("bestekdeel").as_string());
        const bool normalised = !c.read_only_file && !c.read_only_open;
        EXPECT_EQ(parts.contains("01"), normalised) << "the type record";
        EXPECT_EQ(parts.contains("30"), normalised) << "the title of Deel 3";
        EXPECT_TRUE(parts.contains("27") && parts.contains("29")) << "the administration's parts";
        EXPECT_EQ(w.window_locals().readonlygeopend, c.read_only_open);
        EXPECT_FALSE(w.read_only_open) << "the window's flag goes into its settings";
        w.s.close_all();
        files::set_read_only(doc, false);
    }
}

} // namespace
