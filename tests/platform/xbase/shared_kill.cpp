// Kills a writer of a table in shared use at random moments while another writes, and
// checks after each kill: no committed row lost, no field or memo other than its last
// committed value (or the one being written when the kill came), and every tag equal to
// one built from the records, or the index reported damaged (and then rebuilt). Beside
// it, each writer replaces a large memo of its own row in a second table by one of the same
// length, again and again: the memo read back after the kill is whole, old or new.
// Run by hand:  xbase_shared_kill [kills] [seed]      (default 200 kills)

#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/table.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace xbase;
namespace fs = std::filesystem;

const std::vector<tag_def>& kill_tags()
{
    static const std::vector<tag_def> tags = {
        {"CODE", "code"},
        {"AMT", "amt"},
        {"OWNER", "who+str(id,8)"},
        {"NOTES", "padr(notes,12)", "amt < 500"},
    };
    return tags;
}

// A writer's journal: "I id field value" before a change, "C id field value" once its
// flush returned. Fields: "+" (the row appended), code, amt, notes, del.
class journal
{
public:
    explicit journal(const fs::path& p)
        : fd_(::open(p.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644))
    {
    }
    ~journal() { ::close(fd_); }
    void put(char kind, long id, const std::string& field, const std::string& v)
    {
        const std::string line =
            std::string(1, kind) + '\t' + std::to_string(id) + '\t' + field + '\t' + v + '\n';
        (void)!::write(fd_, line.data(), line.size());
    }

private:
    int fd_;
};

constexpr std::size_t large_memo = 32 * 1024 * 1024;

// The large memo a token stands for: the token, then one letter, another for a token ending
// in "b", so that the head of one and the tail of the other never read as either.
std::string large_text(const std::string& token)
{
    const bool second = token.ends_with('b');
    std::string s(large_memo, second ? 'y' : 'x');
    s.replace(0, token.size(), token);
    return s;
}

// The two texts a writer puts in turn, the first already there when it starts: each
// change replaces a text by one of the same length.
std::string large_token(const std::string& who, int turn)
{
    return who + (turn % 2 == 0 ? "a" : "b");
}

// The large memos' table: one row per writer, row 1 "S", row 2 "V", each holding its
// writer's first text.
void make_large_table(const fs::path& p)
{
    table::create(p, parse_field_list("who C(1); big M"));
    open_options o;
    o.mode = open_mode::exclusive;
    auto t = table::open(p, o);
    for (const char* who : {"S", "V"}) {
        t->append_blank();
        t->set("who", value(who));
        t->set("big", value(large_text(large_token(who, 0))));
    }
}

// Writes rows of `who` until `stop` is readable (or forever); ids from `first_id`. Says so
// on `ready` (when given) once the tables are open.
void writer(const fs::path& table_file, const fs::path& large_file, const fs::path& log,
            const std::string& who, long first_id, unsigned seed, int stop, int ready = -1)
{
    auto t = table::open(table_file);
    auto large = table::open(large_file);
    large->go(who == "S" ? 1 : 2);
    // Made once: the time goes to writing them.
    std::map<std::string, value> large_texts;
    for (int turn = 0; turn < 2; ++turn)
        large_texts.emplace(large_token(who, turn), value(large_text(large_token(who, turn))));
    int turn = 0;
    if (ready >= 0) (void)!::write(ready, "x", 1);
    journal j(log);
    std::mt19937 rng(seed);
    std::map<long, long> recno_of;
    auto stopped = [&] {
        if (stop < 0) return false;
        pollfd p{stop, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    };
    auto change = [&](long id, const std::string& field, const std::string& v) {
        j.put('I', id, field, v);
        if (field == "code") t->set("code", value(v));
        if (field == "amt") t->set("amt", value(std::stod(v)));
        if (field == "notes") t->set("notes", value(v));
        if (field == "del") {
            if (v == "1")
                t->remove();
            else
                t->recall();
        }
        t->flush();
        j.put('C', id, field, v);
    };
    for (long id = first_id; !stopped(); ++id) {
        j.put('I', id, "+", "");
        t->append_blank();
        t->set("who", value(who));
        t->set("id", value(static_cast<double>(id)));
        t->flush();
        recno_of[id] = t->recno();
        j.put('C', id, "+", "");
        change(id, "code", who + std::to_string(rng() % 1000));
        change(id, "amt", std::to_string(rng() % 1000));
        std::string memo = who + std::to_string(id) + "-" + std::to_string(rng());
        memo.append(rng() % 200, static_cast<char>('a' + rng() % 26));
        change(id, "notes", memo);
        for (int k = 0; k < 2; ++k) {
            const std::string token = large_token(who, ++turn);
            j.put('I', 0, "big", token);
            large->set("big", large_texts[token]);
            large->flush();
            j.put('C', 0, "big", token);
        }
        for (int k = 0; k < 2; ++k) {
            auto it = recno_of.begin();
            std::advance(it, static_cast<long>(rng() % recno_of.size()));
            t->go(it->second);
            switch (rng() % 4) {
            case 0:
                change(it->first, "code", who + "r" + std::to_string(rng() % 1000));
                break;
            case 1:
                change(it->first, "amt", std::to_string(rng() % 1000));
                break;
            case 2:
                change(it->first, "notes", who + "m" + std::to_string(rng()));
                break;
            default:
                change(it->first, "del", t->deleted() ? "0" : "1");
                break;
            }
        }
    }
}

struct row
{
    std::map<std::string, std::string> committed;
    std::string pending_field, pending_value; // the change under way at the kill
    bool appended = false;
};

std::map<long, row> read_journal(const fs::path& log)
{
    std::map<long, row> rows;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string kind, id, field, v;
        std::getline(s, kind, '\t');
        std::getline(s, id, '\t');
        std::getline(s, field, '\t');
        std::getline(s, v);
        if (kind.empty() || id.empty()) continue;
        row& r = rows[std::stol(id)];
        if (kind == "I") {
            r.pending_field = field;
            r.pending_value = v;
        } else {
            if (field == "+") r.appended = true;
            r.committed[field] = v;
            r.pending_field.clear();
        }
    }
    return rows;
}

struct figures
{
    int kills = 0;
    int interrupted = 0;  // kills that came between a change's start and its flush
    int reported = 0;     // the next open found the index marked damaged, and rebuilt it
    int tags_wrong = 0;   // a tag that disagrees with the records, not reported
    int rows_lost = 0;    // committed rows missing
    int fields_wrong = 0; // a field (memo included) holding neither committed nor pending
    int large_torn = 0;   // a large memo neither its committed nor its pending text
    long rows = 0;
};

std::string field_text(table& t, const std::string& f)
{
    if (f == "del") return t.deleted() ? "1" : "0";
    if (f == "amt") return std::to_string(static_cast<long>(t.get("amt").as_number()));
    if (f == "notes") return t.get("notes").as_string();
    return text::alltrim(t.get(f).as_string());
}

void check(const fs::path& p, const std::map<std::string, std::map<long, row>>& journals,
           figures& fig)
{
    // The halfway mark of the index file: a change stopped by the kill that says so.
    bool marked = false;
    {
        std::ifstream c(p.parent_path() / "t.cdx", std::ios::binary);
        char mark[4] = {};
        c.seekg(16);
        marked = c.read(mark, 4) && (mark[0] || mark[1] || mark[2] || mark[3]);
    }
    std::unique_ptr<table> t;
    try {
        t = table::open(p);
    } catch (const error& e) {
        if (e.number() != err_index_missing) throw;
        // Without the mark, only the check of a few sample records at open caught it.
        if (marked) {
            ++fig.reported;
        } else {
            ++fig.tags_wrong;
            std::fprintf(stderr, "unmarked index that does not match: %s\n", e.what());
        }
        open_options o;
        o.mode = open_mode::exclusive;
        o.ignore_index = true;
        table::open(p, o)->replace_tags(kill_tags());
        t = table::open(p);
    }
    fig.rows = t->reccount();
    std::map<std::pair<std::string, long>, long> where;
    for (long n = 1; n <= t->reccount(); ++n) {
        t->go(n);
        const std::string who = text::alltrim(t->get("who").as_string());
        if (!who.empty()) where[{who, static_cast<long>(t->get("id").as_number())}] = n;
    }
    for (const auto& [who, rows] : journals) {
        for (const auto& [id, r] : rows) {
            if (!r.appended) continue;
            auto it = where.find({who, id});
            if (it == where.end()) {
                ++fig.rows_lost;
                continue;
            }
            t->go(it->second);
            for (const char* f : {"code", "amt", "notes", "del"}) {
                const std::string have = field_text(*t, f);
                auto c = r.committed.find(f);
                const std::string was = c != r.committed.end() ? c->second
                                        : std::string(f) == "del" || std::string(f) == "amt" ? "0"
                                                                                             : "";
                if (have == was || (r.pending_field == f && have == r.pending_value)) continue;
                ++fig.fields_wrong;
                std::fprintf(stderr, "%s %ld %s: '%s', committed '%s'\n", who.c_str(), id, f,
                             have.c_str(), was.c_str());
            }
        }
    }
    std::vector<std::vector<long>> kept;
    for (const auto& d : kill_tags()) {
        t->set_order(d.name);
        std::vector<long> w;
        for (t->go_top(); !t->eof(); t->skip())
            w.push_back(t->recno());
        kept.push_back(std::move(w));
    }
    t.reset();
    const fs::path copy = p.parent_path() / "copy";
    fs::remove_all(copy);
    fs::create_directories(copy);
    fs::copy_file(p, copy / "t.dbf");
    fs::copy_file(p.parent_path() / "t.fpt", copy / "t.fpt");
    open_options o;
    o.mode = open_mode::exclusive;
    o.ignore_index = true;
    auto built = table::open(copy / "t.dbf", o);
    built->replace_tags(kill_tags());
    bool wrong = false;
    for (std::size_t i = 0; i < kill_tags().size(); ++i) {
        built->set_order(kill_tags()[i].name);
        std::vector<long> w;
        for (built->go_top(); !built->eof(); built->skip())
            w.push_back(built->recno());
        if (w != kept[i]) {
            wrong = true;
            std::fprintf(stderr, "tag %s disagrees with the records\n",
                         kill_tags()[i].name.c_str());
        }
    }
    built.reset();
    if (!wrong) return;
    // Counted once: the next rounds start from a sound index.
    ++fig.tags_wrong;
    open_options x;
    x.mode = open_mode::exclusive;
    x.ignore_index = true;
    table::open(p, x)->replace_tags(kill_tags());
}

void check_large(const fs::path& p, const std::map<std::string, std::map<long, row>>& journals,
                 figures& fig)
{
    auto t = table::open(p);
    for (const std::string who : {"S", "V"}) {
        row r;
        if (auto j = journals.find(who); j != journals.end())
            if (auto it = j->second.find(0); it != j->second.end()) r = it->second;
        t->go(who == "S" ? 1 : 2);
        const std::string have = t->get("big").as_string();
        auto c = r.committed.find("big");
        const std::string was =
            large_text(c != r.committed.end() ? c->second : large_token(who, 0));
        if (have == was || (r.pending_field == "big" && have == large_text(r.pending_value)))
            continue;
        ++fig.large_torn;
        std::fprintf(stderr,
                     "%s: large memo of %zu bytes starting '%.12s' is neither old nor new\n",
                     who.c_str(), have.size(), have.c_str());
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int kills = argc > 1 ? std::atoi(argv[1]) : 200;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1;
    // A writer that failed closes its end of the stop pipe: reported below, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    const fs::path dir = fs::temp_directory_path() / ("xbase_kill_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path p = dir / "t.dbf";
    table::create(p, parse_field_list("who C(1); id N(8); code C(10); amt N(10,2); notes M"));
    {
        open_options o;
        o.mode = open_mode::exclusive;
        table::open(p, o)->replace_tags(kill_tags());
    }
    const fs::path large = dir / "b.dbf";
    std::mt19937 rng(seed);
    figures fig;
    std::map<std::string, std::map<long, row>> journals;
    for (int k = 0; k < kills; ++k) {
        int stop[2], ready[2];
        if (::pipe(stop) != 0 || ::pipe(ready) != 0) return 2;
        // Fresh each round: its memo file would otherwise grow by every replace.
        fs::remove(large);
        fs::remove(dir / "b.fpt");
        make_large_table(large);
        const fs::path steady_log = dir / "steady.log", victim_log = dir / "victim.log";
        const pid_t steady = ::fork();
        if (steady == 0) {
            ::close(stop[1]);
            ::close(ready[0]);
            try {
                writer(p, large, steady_log, "S", 1 + 100000L * k, seed * 1000 + k, stop[0],
                       ready[1]);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "steady writer: %s\n", e.what());
                ::_exit(1);
            }
            ::_exit(0);
        }
        ::close(stop[0]);
        ::close(ready[1]);
        // The steady writer has the table open before the victim starts: opened later, it
        // would find the victim's mark when the kill comes early and report the damage.
        char c;
        const bool opened = ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
        if (!opened) {
            ::close(stop[1]);
            ::waitpid(steady, nullptr, 0);
            std::fprintf(stderr, "the steady writer did not open the table in round %d\n", k + 1);
            return 1;
        }
        const pid_t victim = ::fork();
        if (victim == 0) {
            try {
                writer(p, large, victim_log, "V", 1 + 100000L * k, seed * 7000 + k, -1);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "victim: %s\n", e.what());
            }
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(5000 + rng() % 600000));
        ::kill(victim, SIGKILL);
        int status = 0;
        ::waitpid(victim, &status, 0);
        ++fig.kills;
        // The steady writer goes on a little after the kill, then closes normally.
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 5000));
        (void)!::write(stop[1], "x", 1);
        ::waitpid(steady, &status, 0);
        ::close(stop[1]);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "the steady writer failed after kill %d\n", k + 1);
            return 1;
        }
        std::map<std::string, std::map<long, row>> large_journals;
        for (auto [id, r] : read_journal(steady_log))
            (id == 0 ? large_journals : journals)["S"][id] = std::move(r);
        bool cut = false;
        for (auto [id, r] : read_journal(victim_log)) {
            cut = cut || !r.pending_field.empty();
            (id == 0 ? large_journals : journals)["V"][id] = std::move(r);
        }
        if (cut) ++fig.interrupted;
        fs::remove(steady_log);
        fs::remove(victim_log);
        check(p, journals, fig);
        check_large(large, large_journals, fig);
        if ((k + 1) % 20 == 0)
            std::printf("%d kills: %ld rows, %d reported and rebuilt, %d tags wrong, %d rows "
                        "lost, %d fields wrong, %d large memos torn\n",
                        fig.kills, fig.rows, fig.reported, fig.tags_wrong, fig.rows_lost,
                        fig.fields_wrong, fig.large_torn);
    }
    std::printf("kills %d (%d within a change), rows %ld, index reported damaged at the next "
                "open and rebuilt %d, tags wrong unreported %d, committed rows lost %d, fields "
                "or memos wrong %d, large memos replaced by one of the same length torn %d\n",
                fig.kills, fig.interrupted, fig.rows, fig.reported, fig.tags_wrong, fig.rows_lost,
                fig.fields_wrong, fig.large_torn);
    fs::remove_all(dir);
    return fig.tags_wrong + fig.rows_lost + fig.fields_wrong + fig.large_torn == 0 ? 0 : 1;
}
