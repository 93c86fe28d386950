// Kills a session at random moments while it saves a document, and checks after each
// kill: the document opens, as the version saved last or the one being saved when the
// kill came, and the next save leaves no temporary file of a writer beside it.
// Run by hand:  document_save_kill [kills] [seed]      (default 200 kills)

#include "document/container.h"
#include "document/document_table.h"
#include "document/lock_file.h"
#include "document/open_document.h"
#include "document/row_editor_text.h"
#include "document/save_document.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/session.h"
#include "window_double.h"

#include "../app/program/catalogue_items.h"
#include "../started_document.h"

#include "content/bestek_content.h"

#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using doc_test::window_double;
using clock_type = std::chrono::steady_clock;

struct folders
{
    fs::path docs, data, temp, build;
};

window_double window(const folders& f)
{
    return window_double(f.docs, f.data, f.temp, "pc1#anna");
}

// The head row of item 230010, whose text names the version, made current.
xbase::table& version_row(xbase::table& t)
{
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("bestekdeel").as_string()) == "23" &&
            text::rtrim(t.get("indicatief").as_string()) == "23001000" &&
            t.get("regelnr").as_number() == 0)
            break;
    return t;
}

// The version typed into that row's text, as the editor stores it.
void type_version(xbase::table& t, const std::string& version)
{
    version_row(t);
    if (t.eof()) throw std::runtime_error("no item 230010");
    tarnok::document::store_row_text(t, t.recno(), "versie " + version);
}

// The document "Weg.bst", a new one of the 2015 template: item 230010 inserted from the
// catalogue, whose head row's text names the version, and provisions with their text typed,
// enough that a save takes a while.
fs::path make_document(const folders& f)
{
    const std::string set = (f.build / "_SETWEG").string();
    started_document::new_of_template("2015 bestek.zps", SAMPLE_DATA_DIR, set + ".bst");
    if (!insert_from_catalogue(set + ".bst", SAMPLE_DATA_DIR, {{"230010", "711010"}}))
        throw std::runtime_error("no item 230010");
    std::mt19937 noise(7);
    write_through_content(
        set + ".bst", SAMPLE_DATA_DIR, [&](tarnok::bestek_content& content, xbase::table& t) {
            bool added = true;
            for (int chapter = 10; chapter < 50; ++chapter) {
                added = added && content.insertbepaling(std::to_string(chapter), "Hoofdstuk");
                for (int paragraph = 1; paragraph <= 49; ++paragraph)
                    added = added && content.insertbepaling(2);
            }
            if (!added) throw std::runtime_error("a provision was refused");
            for (t.go_top(); !t.eof(); t.skip()) {
                if (t.get("bestekdeel").as_string() != "30" ||
                    text::alltrim(t.get("opmaakcode").as_string()) == "L")
                    continue;
                std::string text;
                for (int c = 0; c < 400; ++c)
                    text += static_cast<char>('a' + noise() % 26);
                tarnok::document::store_row_text(t, t.recno(), text);
            }
            type_version(t, "0");
        });
    tarnok::zipfll zip;
    if (!zip.inpakken(set, (f.docs / "Weg").string())) throw std::runtime_error("no document");
    return f.docs / "Weg.bst";
}

// The working copy started as the window starts it, with the program's engine.
void start(window_double& w)
{
    w.settings.data_folder = SAMPLE_DATA_DIR;
    started_document::started(w);
}

void say(int fd, const std::string& line)
{
    const std::string l = line + "\n";
    (void)!::write(fd, l.data(), l.size());
}

// The session: opens the document and saves new versions until it is killed. It says
// "I <n>" before the save of version n and "C <n> <ms>" once it returned.
[[noreturn]] void saving_session(const folders& f, int round, int out)
{
    ui::scripted_prompter prompts;
    ui::scoped_prompter use{prompts};
    auto w = window(f);
    if (!tarnok::openbestek(w, "Weg")) std::_Exit(2);
    start(w);
    for (int n = 1;; ++n) {
        const std::string version = std::to_string(round) + "." + std::to_string(n);
        type_version(w.s.select(w.alias), version);
        w.changed = true;
        say(out, "I " + version);
        const auto began = clock_type::now();
        if (!tarnok::savebestek(w)) std::_Exit(3);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(clock_type::now() - began)
                .count();
        say(out, "C " + version + " " + std::to_string(ms));
    }
}

// One line the session said; empty when it is gone.
std::string read_line(int fd)
{
    std::string line;
    char c = 0;
    while (::read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

std::vector<std::string> part_files(const fs::path& folder)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string n = e.path().filename().string();
        if (n.find(".part") != std::string::npos) out.push_back(n);
    }
    return out;
}

void clear_temp(const fs::path& temp)
{
    for (const auto& e : fs::directory_iterator(temp))
        fs::remove_all(e.path());
}

} // namespace

int main(int argc, char** argv)
{
    const int kills = argc > 1 ? std::atoi(argv[1]) : 200;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1;
    std::mt19937 random(seed);
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    folders f{root / "docs", root / "data", root / "temp", root / "build"};
    for (const auto& d : {f.docs, f.data, f.temp, f.build})
        fs::create_directories(d);
    const fs::path doc = make_document(f);

    std::string committed = "0"; // the version the document must at least hold
    long save_ms = 200;          // how long a save takes, as the sessions report
    int failures = 0, mid_save = 0, leftovers_seen = 0;
    for (int round = 1; round <= kills; ++round) {
        int pipe_fds[2];
        if (::pipe(pipe_fds) != 0) return 2;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipe_fds[0]);
            saving_session(f, round, pipe_fds[1]);
        }
        ::close(pipe_fds[1]);
        // Kill in the second save or later, at a random moment of it; what the session
        // said until it died tells the version saved last and the one being saved.
        std::string in_progress;
        int begun = 0;
        bool killed = false;
        for (;;) {
            const std::string line = read_line(pipe_fds[0]);
            if (line.empty()) break; // the session is gone
            if (line[0] == 'C') {
                const auto blank = line.find(' ', 2);
                committed = line.substr(2, blank - 2);
                save_ms = std::max(1L, std::atol(line.c_str() + blank + 1));
                in_progress.clear();
                continue;
            }
            in_progress = line.substr(2);
            if (killed || ++begun < 2) continue;
            std::uniform_int_distribution<long> at(0, save_ms * 12 / 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(at(random)));
            ::kill(pid, SIGKILL);
            killed = true;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(pipe_fds[0]);
        if (!WIFSIGNALED(status)) {
            std::printf("round %d: the session ended by itself (status %d)\n", round, status);
            ++failures;
            break;
        }
        if (!part_files(f.docs).empty()) ++leftovers_seen;

        // The next session: the document opens as one of the two versions.
        ui::scripted_prompter prompts;
        ui::scoped_prompter use{prompts};
        auto w = window(f);
        w.recovery_answer = 3; // the document file, not the abandoned copy
        if (!tarnok::openbestek(w, "Weg")) {
            std::printf("round %d: the document does not open\n", round);
            ++failures;
            continue;
        }
        start(w);
        const std::string found = version_row(w.s.select(w.alias)).get("tekstrtf").as_string();
        const bool old_one = found == "versie " + committed;
        const bool new_one = !in_progress.empty() && found == "versie " + in_progress;
        if (!old_one && !new_one) {
            std::printf("round %d: holds \"%s\", saved last %s, being saved %s\n", round,
                        found.c_str(), committed.c_str(), in_progress.c_str());
            ++failures;
        }
        if (new_one) {
            committed = in_progress;
            ++mid_save;
        }
        // Its save leaves no temporary file beside the document.
        w.changed = true;
        if (!tarnok::savebestek(w)) {
            std::printf("round %d: the save after the kill failed\n", round);
            ++failures;
        }
        const auto left = part_files(f.docs);
        if (!left.empty()) {
            std::printf("round %d: %s stays after the save\n", round, left.front().c_str());
            ++failures;
        }
        w.s.close_all();
        tarnok::remove_lock(doc);
        clear_temp(f.temp);
        if (round % 20 == 0)
            std::printf("%d kills, %d with the new version, %d left a temporary file\n", round,
                        mid_save, leftovers_seen);
    }
    std::printf("%d kills: %d failures; %d opened as the version being saved, %d left a "
                "temporary file that the next save removed\n",
                kills, failures, mid_save, leftovers_seen);
    return failures == 0 ? 0 : 1;
}
