// Kills a writer of a table in shared use at random moments while another writes, and
// checks after each kill: no committed row lost, no field or memo other than its last
// committed value (or the one being written when the kill came), and every tag equal to
// one built from the records, or the index reported damaged (and then rebuilt).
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

// Writes rows of `who` until `stop` is readable (or forever); ids from `first_id`.
void writer(const fs::path& table_file, const fs::path& log, const std::string& who, long first_id,
            unsigned seed, int stop)
{
    auto t = table::open(table_file);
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

} // namespace

int main(int argc, char** argv)
{
    const int kills = argc > 1 ? std::atoi(argv[1]) : 200;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1;
    const fs::path dir = fs::temp_directory_path() / ("xbase_kill_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path p = dir / "t.dbf";
    table::create(p, parse_field_list("who C(1); id N(8); code C(10); amt N(10,2); notes M"));
    {
        open_options o;
        o.mode = open_mode::exclusive;
        table::open(p, o)->replace_tags(kill_tags());
    }
    std::mt19937 rng(seed);
    figures fig;
    std::map<std::string, std::map<long, row>> journals;
    for (int k = 0; k < kills; ++k) {
        int stop[2];
        if (::pipe(stop) != 0) return 2;
        const fs::path steady_log = dir / "steady.log", victim_log = dir / "victim.log";
        const pid_t steady = ::fork();
        if (steady == 0) {
            ::close(stop[1]);
            try {
                writer(p, steady_log, "S", 1 + 100000L * k, seed * 1000 + k, stop[0]);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "steady writer: %s\n", e.what());
                ::_exit(1);
            }
            ::_exit(0);
        }
        ::close(stop[0]);
        const pid_t victim = ::fork();
        if (victim == 0) {
            try {
                writer(p, victim_log, "V", 1 + 100000L * k, seed * 7000 + k, -1);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "victim: %s\n", e.what());
            }
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(5000 + rng() % 120000));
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
        for (const auto& [id, r] : read_journal(steady_log))
            journals["S"][id] = r;
        bool cut = false;
        for (const auto& [id, r] : read_journal(victim_log)) {
            journals["V"][id] = r;
            cut = cut || !r.pending_field.empty();
        }
        if (cut) ++fig.interrupted;
        fs::remove(steady_log);
        fs::remove(victim_log);
        check(p, journals, fig);
        if ((k + 1) % 20 == 0)
            std::printf("%d kills: %ld rows, %d reported and rebuilt, %d tags wrong, %d rows "
                        "lost, %d fields wrong\n",
                        fig.kills, fig.rows, fig.reported, fig.tags_wrong, fig.rows_lost,
                        fig.fields_wrong);
    }
    std::printf("kills %d (%d within a change), rows %ld, index reported damaged at the next "
                "open and rebuilt %d, tags wrong unreported %d, committed rows lost %d, fields "
                "or memos wrong %d\n",
                fig.kills, fig.interrupted, fig.rows, fig.reported, fig.tags_wrong, fig.rows_lost,
                fig.fields_wrong);
    fs::remove_all(dir);
    return fig.tags_wrong + fig.rows_lost + fig.fields_wrong == 0 ? 0 : 1;
}
