// Two processes (fork) writing one table shared: appends, replaces of character, number
// and memo fields of older rows and deletes, each change flushed. Afterwards every row
// holds what its writer last wrote, memo included, in the engine's reading and in
// python3-dbfread's, and every tag agrees with the records.

#include "child_process.h"
#include "platform/text/strings.h"
#include "table_fixture.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace {

using namespace xbase;
using xbase_test::child_process;
using xbase_test::temp_folder;

// Both the shared table and the rebuilt copy get their tags from this one list, so a difference
// between two walks can only come from how the tags were kept. The MEMO tag is the touchiest: its
// key is cut from the memo, and its filter makes a replace of amt from 600 to 400 bring the row
// into the tag.
const std::vector<tag_def>& writer_tags()
{
    static const std::vector<tag_def> tags = {
        {"CODE", "code"},
        {"AMT", "amt"},
        {"OWNER", "who+str(id,6)"},
        {"MEMO", "padr(notes,12)", "amt < 500"},
    };
    return tags;
}

// What a row should hold after its writer's last change. The defaults describe a row just
// appended: amount 0, no memo text, not deleted.
struct row_state
{
    std::string code;
    double amt = 0;
    std::string notes;
    bool deleted = false;
};

// One writer's work: its own rows only, so that what it last wrote is known.
std::map<int, row_state> write_rows(table& t, const std::string& who, unsigned seed, int rows)
{
    std::mt19937 rng(seed);
    std::map<int, row_state> mine;
    // The other process appends in between, so a row's id says nothing about its record number;
    // that is noted here right after each append.
    std::map<int, long> recno_of;
    auto memo = [&](int id) {
        // Lengths from a few bytes to several blocks, so that replaces grow and shrink.
        std::string s = who + "-" + std::to_string(id) + "-" + std::to_string(rng() % 100000);
        // At most 299 fill letters follow a prefix such as "C-17-40321". That prefix names writer
        // and row, so a memo that ended up under another row would show.
        s.append(rng() % 300, static_cast<char>('a' + rng() % 26));
        return s;
    };
    for (int id = 1; id <= rows; ++id) {
        t.append_blank();
        recno_of[id] = t.recno();
        row_state& r = mine[id];
        t.set("who", value(who));
        t.set("id", value(static_cast<double>(id)));
        // Flushing ends the append's automatic lock while the row is still half filled, which lets
        // the other process in between these replaces.
        t.flush();
        r.code = who + std::to_string(rng() % 1000);
        t.set("code", value(r.code));
        t.flush();
        r.amt = static_cast<double>(rng() % 1000);
        t.set("amt", value(r.amt));
        t.flush();
        r.notes = memo(id);
        t.set("notes", value(r.notes));
        t.flush();
        // Older rows of this writer.
        for (int k = 0; k < 2; ++k) {
            // Ranges from 1 to id, so the row just appended can be chosen too: with id 5, a
            // remainder of 3 gives row 4.
            const int old = 1 + static_cast<int>(rng() % static_cast<unsigned>(id));
            row_state& o = mine[old];
            t.go(recno_of[old]);
            switch (rng() % 5) {
            case 0:
                o.code = who + "r" + std::to_string(rng() % 1000);
                t.set("code", value(o.code));
                break;
            case 1:
                o.amt = static_cast<double>(rng() % 1000);
                t.set("amt", value(o.amt));
                break;
            case 2:
            case 3:
                o.notes = memo(old);
                t.set("notes", value(o.notes));
                break;
            default:
                // A deletion only flips the flag and the record stays, so the final count does not
                // depend on how often this case was drawn.
                if (o.deleted) {
                    t.recall();
                } else {
                    t.remove();
                }
                o.deleted = !o.deleted;
                break;
            }
            t.flush();
        }
    }
    return mine;
}

// Opened for appending because both writers share one file; the parent saves only after the child
// has ended, so their lines never mix. The memo goes last on its line and contains no tab or
// newline, which lets the reader split on tabs.
void save(const std::filesystem::path& p, const std::string& who,
          const std::map<int, row_state>& rows)
{
    std::ofstream out(p, std::ios::app);
    for (const auto& [id, r] : rows)
        out << who << '\t' << id << '\t' << r.code << '\t' << r.amt << '\t' << r.deleted << '\t'
            << r.notes << '\n';
}

using shared_writers = temp_folder;

TEST_F(shared_writers, rows_memos_and_tags_hold_what_each_writer_last_wrote)
{
    const bool dbfread = std::system("/usr/bin/python3 -c 'import dbfread' >/dev/null 2>&1") == 0;
    constexpr int rows = 60;
    for (unsigned round = 1; round <= 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Leftovers would spoil the next round: expected.txt is appended to, and copy_file refuses
        // a target that exists.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        const auto p = make("t.dbf", "who C(1); id N(6); code C(10); amt N(10,2); notes M");
        // The exclusive table is a temporary that closes at the end of this statement, before the
        // shared opens below.
        open_exclusive(p)->replace_tags(writer_tags());
        const auto expected = file("expected.txt");

        child_process child([&](child_process& c) {
            auto t = table::open(p);
            // Each side has the table open before either one writes: the child reports its open,
            // then waits for the parent's.
            c.tell_parent();
            c.wait_for_parent();
            auto mine = write_rows(*t, "C", 100 + round, rows);
            t.reset();
            save(expected, "C", mine);
        });
        auto t = table::open(p);
        child.wait_for_child();
        child.tell_child();
        auto mine = write_rows(*t, "P", 200 + round, rows);
        t.reset();
        ASSERT_EQ(child.wait(), 0);
        save(expected, "P", mine);

        std::map<std::pair<std::string, int>, row_state> want;
        {
            std::ifstream in(expected);
            std::string line;
            while (std::getline(in, line)) {
                std::istringstream s(line);
                std::string who, id, code, amt, del, notes;
                std::getline(s, who, '\t');
                std::getline(s, id, '\t');
                std::getline(s, code, '\t');
                std::getline(s, amt, '\t');
                std::getline(s, del, '\t');
                std::getline(s, notes);
                want[{who, std::stoi(id)}] = {code, std::stod(amt), notes, del == "1"};
            }
        }
        ASSERT_EQ(want.size(), 2u * rows);

        // The engine's reading, record by record.
        auto r = table::open(p);
        ASSERT_EQ(r->reccount(), 2 * rows);
        int wrong = 0;
        // Going by record number reaches deleted rows as well, so their contents and flag are
        // compared too.
        for (long n = 1; n <= r->reccount(); ++n) {
            r->go(n);
            const std::string who = text::alltrim(r->get("who").as_string());
            const int id = static_cast<int>(r->get("id").as_number());
            auto it = want.find({who, id});
            ASSERT_NE(it, want.end()) << "record " << n;
            const row_state& w = it->second;
            if (text::alltrim(r->get("code").as_string()) != w.code ||
                r->get("amt").as_number() != w.amt || r->get("notes").as_string() != w.notes ||
                r->deleted() != w.deleted)
                ++wrong;
        }
        EXPECT_EQ(wrong, 0);

        // Every tag as kept by the two writers equals one built from the records.
        std::vector<std::vector<long>> kept;
        // Walked before the table is closed and copied. Copying the file keeps the record numbers,
        // so the two lists can be compared directly.
        for (const auto& d : writer_tags()) {
            r->set_order(d.name);
            kept.push_back(walk(*r));
        }
        r.reset();
        const auto copy = file("copy.dbf");
        std::filesystem::copy_file(p, copy);
        std::filesystem::copy_file(file("t.fpt"), file("copy.fpt"));
        open_options o;
        o.mode = open_mode::exclusive;
        // Only the records and memos are copied, so the table is opened without its index and the
        // tags are built afresh.
        o.ignore_index = true;
        auto built = table::open(copy, o);
        built->replace_tags(writer_tags());
        for (std::size_t i = 0; i < writer_tags().size(); ++i) {
            built->set_order(writer_tags()[i].name);
            EXPECT_EQ(kept[i], walk(*built)) << writer_tags()[i].name;
        }
        built.reset();

        if (!dbfread) continue;
        // Iterating a DBF yields the rows not deleted, and t.deleted the others; together they
        // must come to 120.
        const std::string out = python(R"(
from dbfread import DBF
want = {}
for line in open(')" + expected.string() +
                                       R"(', encoding='cp1252'):
    who, i, code, amt, dele, notes = line.rstrip('\n').split('\t')
    want[(who, int(i))] = (code, float(amt), notes, dele == '1')
seen = 0
wrong = 0
def check(r, deleted):
    global seen, wrong
    seen += 1
    w = want[(r['WHO'], int(r['ID']))]
    if (r['CODE'], float(r['AMT']), r['NOTES'], deleted) != w:
        wrong += 1
t = DBF(')" + p.string() + R"(', encoding='cp1252')
for r in t:
    check(r, False)
for r in t.deleted:
    check(r, True)
print('read', seen, 'wrong', wrong)
)");
        EXPECT_NE(out.find("read " + std::to_string(2 * rows) + " wrong 0"), std::string::npos)
            << out;
    }
}

} // namespace
