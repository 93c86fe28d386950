// The keys of a row made for several tags at once, with the terms their keys share
// evaluated once: byte for byte what each tag's key gives alone, on every kind of row,
// and in the index file that a shared user's appends keep current.

#include "platform/text/date.h"
#include "platform/xbase/cdx_file.h"
#include "platform/xbase/row_keys.h"
#include "platform/xbase/table_store.h"
#include "table_fixture.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

namespace {

using namespace xbase;
using xbase_test::temp_folder;

// Keys that share terms ("a+b+c" cut at its + signs), with a filter, a null field or a
// null result, text beyond ASCII, dates, numbers and logicals, joins that are no plain
// join, and one key that fails on some rows.
const std::vector<tag_def>& sharing_tags()
{
    static const std::vector<tag_def> tags = {
        {"MAIN", "code+IIF(versie='*','1','0')+name+STR(amount,8,2)"},
        {"FEW", "code+IIF(versie='*','1','0')+name+STR(amount,8,2)", "EMPTY(name) AND amount=1"},
        {"TAIL", "name+STR(amount,8,2)"},
        {"HEAD", "code+IIF(versie='*','1','0')+name"},
        {"SPACED", "code + UPPER(name) + STR(amount,8,2)"},
        {"NOTE", "code+note+name"},
        {"NULLS", "code+IIF(amount > 200, note, 'x')+STR(amount,8,2)"},
        {"DAYS", "DTOS(day)+code"},
        {"NESTED", "(code+name)+DTOS(day)"},
        {"TRIMMED", "name-code+DTOS(day)"},
        {"FAILS", "code+IIF(amount > 150, amount, name)"},
        {"ONE", "UPPER(name)"},
        {"RAW", "code+name"},
        {"AMOUNT", "amount"},
        {"DAY", "day"},
        {"FLAG", "flag"},
    };
    return tags;
}

class row_keys_test : public temp_folder
{
protected:
    // Rows of every sort the keys above meet: names and codes beyond ASCII, empty names,
    // null notes, amounts on both sides of the IIFs and the filter, empty dates.
    std::filesystem::path varied_rows(const std::string& name, int rows)
    {
        auto p = file(name);
        table::create(p,
                      parse_field_list("code C(6); versie C(1); name C(12); note C(4) null; "
                                       "amount N(8,2); day D; flag L"),
                      table_variant::visual_foxpro);
        auto t = open_exclusive(p);
        for (int i = 1; i <= rows; ++i) {
            t->append_blank();
            fill_row(*t, i);
        }
        return p;
    }
    static void fill_row(table& t, int i)
    {
        static const char* const names[] = {"financiële", "weg", "Ärger", "", "zand", "Kade"};
        static const char* const codes[] = {"K1", "K22", "Kö", "", "K1"};
        t.set("code", value(codes[i % 5]));
        t.set("versie", value(i % 4 == 0 ? "*" : " "));
        t.set("name", value(names[i % 6]));
        t.set("note", i % 3 == 0 ? value() : value(std::to_string(i % 7)));
        t.set("amount", value(i % 10 == 0 ? 1.0 : static_cast<double>((i * 37) % 1000) / 4));
        t.set("day",
              i % 7 == 0 ? value(text::date()) : value(text::date::from_ymd(2024, 1, i % 28 + 1)));
        t.set("flag", value(i % 2 == 0));
    }
};

// What key_for gives, or the number of the error it throws.
struct outcome
{
    bool in = false;
    std::string key;
    std::optional<int> failure;
    bool operator==(const outcome&) const = default;
};

template <class F> outcome outcome_of(F&& make)
{
    outcome o;
    try {
        o.in = make(o.key);
    } catch (const error& e) {
        o.key.clear();
        o.failure = e.number();
    }
    return o;
}

TEST_F(row_keys_test, every_key_of_a_row_is_the_one_its_tag_makes_alone)
{
    open_options o;
    o.mode = open_mode::exclusive;
    // The tags on an empty table of the same fields, as a key that fails on some rows
    // cannot be built on them; the rows come from the other.
    auto store = detail::table_store::open(varied_rows("tags.dbf", 0), o);
    for (const auto& d : sharing_tags())
        store->add_memory_tag(d);
    auto rows = detail::table_store::open(varied_rows("rows.dbf", 120), o);
    const auto& tags = store->tags();
    ASSERT_EQ(tags.size(), sharing_tags().size());
    std::vector<const detail::tag*> planned;
    for (const auto& t : tags)
        planned.push_back(t.get());
    detail::row_keys keys(*store, planned);
    // Asked in both orders, so that a term evaluated first for another tag is reused.
    std::vector<std::size_t> order(tags.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    int failed = 0, blank = 0, filtered = 0, beyond_ascii = 0;
    for (long n = 1; n <= rows->count(); ++n) {
        const std::uint8_t* rec = rows->record(n);
        for (int pass = 0; pass < 2; ++pass) {
            keys.start(rec, n);
            for (std::size_t i : order) {
                SCOPED_TRACE(tags[i]->def().name + " row " + std::to_string(n));
                const outcome alone = outcome_of(
                    [&](std::string& out) { return store->key_for(*tags[i], rec, n, out); });
                const outcome together =
                    outcome_of([&](std::string& out) { return keys.key(i, out); });
                EXPECT_EQ(together, alone);
                // The filter left aside, as a build of tags sharing one key asks.
                EXPECT_EQ(outcome_of([&](std::string& out) { return keys.key(i, out, false); }),
                          outcome_of([&](std::string& out) {
                              return store->key_for(*tags[i], rec, n, out, false);
                          }));
                if (pass == 1) continue;
                failed += alone.failure ? 1 : 0;
                filtered += !alone.failure && !alone.in ? 1 : 0;
                blank += alone.in && tags[i]->kind() == detail::key_kind::character &&
                                 alone.key.find_first_not_of(' ') == std::string::npos
                             ? 1
                             : 0;
                beyond_ascii += std::any_of(alone.key.begin(), alone.key.end(),
                                            [](char c) { return (c & 0x80) != 0; })
                                    ? 1
                                    : 0;
            }
            std::reverse(order.begin(), order.end());
        }
    }
    // The rows reach every road: a failing term, a null blanking the key, the filter
    // leaving rows out, keys beyond plain ASCII.
    EXPECT_GT(failed, 0);
    EXPECT_GT(blank, 0);
    EXPECT_GT(filtered, 0);
    EXPECT_GT(beyond_ascii, 0);
}

TEST_F(row_keys_test, rows_a_shared_user_appends_and_fills_reach_the_file_under_their_keys)
{
    // The keys of a held row are made when the next append comes, for the tags as they
    // are then: the index file the shared user keeps current holds what building each tag
    // from the records gives.
    std::vector<tag_def> defs = sharing_tags();
    std::erase_if(defs, [](const tag_def& d) { return d.name == "FAILS"; });
    const auto shared = varied_rows("shared.dbf", 0);
    {
        auto t = open_exclusive(shared);
        t->replace_tags(defs);
    }
    constexpr int rows = 90;
    auto t = table::open(shared);
    for (int i = 1; i <= rows; ++i) {
        // Halfway the tags are made again, in another order: the rows after are keyed
        // by the new ones.
        if (i == rows / 2) {
            std::reverse(defs.begin(), defs.end());
            t->replace_tags(defs);
        }
        t->append_blank();
        fill_row(*t, i);
    }
    // Idle longer than the writer keeps its lock: the file, read as another user would
    // while the writer still has it open, is complete.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto built = varied_rows("built.dbf", rows);
    open_exclusive(built)->replace_tags(defs);
    auto written = cdx_file::open(file("shared.cdx"), rows);
    auto expected = cdx_file::open(file("built.cdx"), rows);
    ASSERT_EQ(written->tags().size(), defs.size());
    for (int i = 0; i < static_cast<int>(defs.size()); ++i) {
        const std::string name = written->tags()[i].name;
        SCOPED_TRACE(name);
        const auto kind = name == "AMOUNT" || name == "DAY" ? cdx_key_kind::number
                          : name == "FLAG"                  ? cdx_key_kind::logical
                                                            : cdx_key_kind::character;
        const int j = expected->find_tag(name);
        ASSERT_GE(j, 0);
        const cdx_entries got = written->load(i, kind);
        const cdx_entries want = expected->load(j, kind);
        EXPECT_EQ(got.keys(), want.keys());
        EXPECT_EQ(got.recnos(), want.recnos());
    }
}

} // namespace
