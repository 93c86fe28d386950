// A D83 bill opened as a new estimate through the document open, priced, and written back
// as a D84 offer through the save-as; the bills the numbering cannot hold and the values
// the offer's fields cannot hold.

#include "estimate_fixture.h"

#include "platform/text/strings.h"

#include <sstream>

namespace {

using namespace estimate_fixture;

// A D83 record: type and columns from 3 on, each part at its column.
std::string record(const std::string& type, std::initializer_list<std::pair<int, std::string>> at)
{
    std::string r = type;
    for (const auto& [column, value] : at) {
        // Columns count from 1, and replace throws when its position lies past the end, so the gap
        // is filled with blanks first. With the number 01010020 the record is 10 long; the part at
        // column 12 brings it to 11 and the one at 24 to 23.
        if (static_cast<int>(r.size()) < column - 1) r.resize(column - 1, ' ');
        // At the end of the string this appends; inside it, it overwrites as many characters as
        // the value has. An empty value, such as blank flags, adds nothing beyond the filling
        // before it.
        r.replace(column - 1, value.size(), value);
    }
    return r;
}

// The quantity is written as bare digits with three decimals implied: 00000012340 is read back as
// 12.34 and 1000 as 1. A quantity shorter than 11 digits leaves blanks before the unit at column
// 35.
std::string item(const std::string& oz, const std::string& flags, const std::string& quantity,
                 const std::string& unit)
{
    return record("21", {{3, oz}, {12, flags}, {24, quantity}, {35, unit}});
}

class gaeb : public estimate_window
{
public:
    void SetUp() override
    {
        estimate_window::SetUp();
        // Without options copy_file throws when the target exists, so the data folder must not
        // hold these names yet.
        for (const char* ext : {".dbf", ".fpt", ".cdx"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string("dcalcraw") + ext),
                          data / (std::string("dcalcraw") + ext));
    }

    // Writes the records with CR LF after each, the last included. Binary mode keeps the line ends
    // and the code page 850 bytes as given, and the temporary stream is closed at the end of its
    // statement, so the file is complete when its path is returned.
    fs::path bill(const std::string& name, const std::vector<std::string>& records)
    {
        std::string all;
        for (const auto& r : records)
            all += r + "\r\n";
        const fs::path p = docs / name;
        std::ofstream(p, std::ios::binary) << all;
        return p;
    }

    // Two section levels, items with short and long texts, code page 850.
    fs::path sample()
    {
        // Two literals are split after their hex escape because the next letter, e or f, would be
        // taken as another hex digit; before the l of Verfüllen no split is needed. The 12 record
        // ahead of the first 11 belongs to no section, and its text is in none of the rows the
        // import test expects.
        return bill("weg.d83", {"00 kop van de bill",
                                "12 tekst voor de eerste groep",
                                record("11", {{3, "01"}}),
                                "12Erdarbeiten  ",
                                "12und Stra\xE1"
                                "enbau",
                                record("11", {{3, "0101"}}),
                                "12Aushub",
                                item("01010010", "NN  N", "00000012340", "m3"),
                                "25Boden l\x81"
                                "ften",
                                "25und laden",
                                "26   Zeile eins  ",
                                "26   Zeile zwei",
                                item("01010020", "", "00000001000", "St"),
                                "25Schacht",
                                record("11", {{3, "0102"}}),
                                "12Verf\x81llen",
                                item("01020010", "", "00000002000", "m2"),
                                "25F\x81llung",
                                record("11", {{3, "02"}}),
                                "12Pflaster",
                                item("02  0010", "", "00000000000", "psch"),
                                "25Pauschal",
                                "99 einde"});
    }

    // One item line as compared by the tests. The defaulted comparison is exact for the doubles
    // too, and the flags keep their trailing blanks, so expected values must be padded to the full
    // 12 characters.
    struct read_row
    {
        std::string key;
        double regelnr;
        std::string text, unit, code, hvh, flags, oz;
        double quantity;
        bool operator==(const read_row&) const = default;
    };
    // Collects the lines of part 23 that have a key, in the order of index zp1, which is what
    // makes the result comparable as a list. It works on the window's own table and leaves that
    // order set and the table at its end.
    std::vector<read_row> items(priced_window& w)
    {
        std::vector<read_row> out;
        auto& t = w.s.get(w.alias);
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == "23" &&
                !text::alltrim(t.get("indicatief").as_string()).empty())
                out.push_back(
                    {text::rtrim(t.get("indicatief").as_string()), t.get("regelnr").as_number(),
                     t.get("tekstrtf").as_string(), text::rtrim(t.get("eenheid").as_string()),
                     text::rtrim(t.get("hoofdcode").as_string()),
                     text::rtrim(t.get("code_hvh").as_string()), t.get("d831").as_string(),
                     text::rtrim(t.get("postext").as_string()), t.get("hoeveelhd").as_number()});
        return out;
    }

    // `amount` typed in the amount column of item `item`.
    static void price(priced_window& w, const std::string& item, double amount)
    {
        typed_document(w).amount(item, amount);
    }

    // Splits a written file at its LFs and drops the CR, so a line's size is that of the record
    // alone. The checks are EXPECTs because the ASSERT macros return without a value and cannot
    // stand in a function that returns one.
    static std::vector<std::string> lines_of(const fs::path& p)
    {
        std::vector<std::string> out;
        const std::string all = bytes_of(p);
        EXPECT_TRUE(all.ends_with("\r\n"));
        std::istringstream in(all);
        for (std::string l; std::getline(in, l);) {
            EXPECT_TRUE(l.ends_with("\r"));
            l.pop_back();
            out.push_back(l);
        }
        return out;
    }
};

// Shows how numbers become keys: section 01 becomes 10, 0101 becomes 101 and 02 becomes 11, and
// items count on in two digits, 10101000 and then 10102000. The item of section 02 has no second
// level of its own and gets 1 in that place, hence 11101000.
TEST_F(gaeb, a_d83_bill_opens_as_a_new_estimate_with_its_numbering_and_texts)
{
    auto w = window();
    ASSERT_TRUE(tarnok::openbestek(w, sample().string()));
    EXPECT_EQ(w.original, "NIEUW: weg");
    const std::string blanks12(12, ' ');
    const std::vector<read_row> want = {
        {"10    00", 0, "Erdarbeiten und Straßenbau", "", "", "", blanks12, "01", 0},
        {"10    00", 1, "Erdarbeiten und Straßenbau", "", "", "", blanks12, "01", 0},
        {"101   00", 0, "Aushub", "", "", "", blanks12, "0101", 0},
        {"101   00", 1, "Aushub", "", "", "", blanks12, "0101", 0},
        {"10101000", 0, "Boden lüften und laden", "m3", "999999", "V", "NN  N       ", "01010010",
         12.34},
        {"10101000", 1, "Zeile eins\rZeile zwei", "m3", "999999", "V", "NN  N       ", "01010010",
         12.34},
        {"10102000", 0, "Schacht", "St", "999999", "V", blanks12, "01010020", 1},
        {"10102000", 1, "", "St", "999999", "V", blanks12, "01010020", 1},
        {"102   00", 0, "Verfüllen", "", "", "", blanks12, "0102", 0},
        {"102   00", 1, "Verfüllen", "", "", "", blanks12, "0102", 0},
        {"10201000", 0, "Füllung", "m2", "999999", "V", blanks12, "01020010", 2},
        {"10201000", 1, "", "m2", "999999", "V", blanks12, "01020010", 2},
        {"11    00", 0, "Pflaster", "", "", "", blanks12, "02", 0},
        {"11    00", 1, "Pflaster", "", "", "", blanks12, "02", 0},
        {"11101000", 0, "Pauschal", "psch", "999999", "V", blanks12, "02  0010", 0},
        {"11101000", 1, "", "psch", "999999", "V", blanks12, "02  0010", 0},
    };
    EXPECT_EQ(items(w), want);
    const auto& l = w.window_locals();
    EXPECT_EQ(l.fold_mode, "CALC");
    EXPECT_EQ(l.tarieveninbestek, 2);
    EXPECT_TRUE(l.s_tari_aut);
}

// The import writes its settings back into the empty estimate's records: the rest of them,
// its currency among them, are the estimate's own when the window's start reads them.
TEST_F(gaeb, the_bills_estimate_keeps_the_settings_of_the_empty_estimate)
{
    auto w = window();
    ASSERT_TRUE(tarnok::openbestek(w, sample().string()));
    // A second object over the same session and window, so the values checked come through its own
    // Init and not from the object the window already holds.
    tarnok::locals read(w.s, w, w.settings);
    read.Init();
    EXPECT_EQ(read.valuta_short, "EUR");
    EXPECT_EQ(read.valuta_long, "euro");
    EXPECT_EQ(read.fold_mode, "CALC");
    EXPECT_EQ(read.tarieveninbestek, 2);
}

TEST_F(gaeb, a_priced_bill_goes_back_as_a_d84_offer)
{
    auto w = window();
    ASSERT_TRUE(tarnok::openbestek(w, sample().string()));
    start(w, w.pricing());
    price(w, "101010", 123.40);
    price(w, "101020", 2.5);
    price(w, "102010", 1234.56);
    save_as(w, "weg.d84");
    const std::vector<std::string> got = lines_of(docs / "weg.d84");
    // The list is not const because the loop below pads it. Only the first two records carry their
    // counter here.
    std::vector<std::string> want = {
        "00        84L" + std::string(49, ' ') + "1122PPPPI90 000001",
        "01" + std::string(72, ' ') + "000002",
        "2101010010 NN  N       00000012340m3  ",
        "2301010010  00000010000",
        "2101010020             00000001000St  ",
        "2301010020  00000002500",
        "320101      000000012590",
        "2101020010             00000002000m2  ",
        "2301020010  00000617280",
        "320102      000000123456",
        "3201        000000136046",
        "2102  0010             00000000000psch",
        "2302  0010  00000000000",
        "3202        000000000000",
        "99" + std::string(67, ' ') + "00133",
    };
    // An ASSERT, since the loop uses one index for both lists.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].size(), 80u);
        // A short body is filled with blanks to column 74, so the comparison also demands that the
        // offer has nothing but blanks there.
        if (want[i].size() < 74) want[i] = text::padr(want[i], 74) + text::right(got[i], 6);
        EXPECT_EQ(got[i].substr(0, 74), want[i].substr(0, 74));
        char counter[8];
        std::snprintf(counter, sizeof counter, "%06zu", i + 1);
        // The last six columns count the records from 1, checked against the position and not
        // against the expected text: the third record ends in 000003.
        EXPECT_EQ(got[i].substr(74), counter);
    }
}

// A negative price must stop the save with one message that names the item, and the file already
// there must keep its content. Once the items are gone the same save goes through and replaces it.
TEST_F(gaeb, an_offer_without_items_and_values_that_do_not_fit)
{
    auto w = window();
    ASSERT_TRUE(tarnok::openbestek(w, sample().string()));
    start(w, w.pricing());
    price(w, "101020", -2.5);
    std::ofstream(docs / "weg.d84") << "oud";
    // Set before the save, because the message comes up inside that call.
    prompts.answer(ui::button::ok);
    save_as(w, "weg.d84");
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_NE(prompts.questions[0].text.find("Post 101020 "), std::string::npos);
    EXPECT_EQ(bytes_of(docs / "weg.d84"), "oud");

    without_items(w);
    save_as(w, "weg.d84");
    const auto got = lines_of(docs / "weg.d84");
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].substr(0, 2), "00");
    EXPECT_EQ(got[1].substr(0, 2), "01");
    // Without items the offer is the two opening records and the closing one, so the counter
    // stands at 3.
    EXPECT_EQ(got[2], "99" + std::string(67, ' ') + "00133000003");
}

TEST_F(gaeb, bills_that_cannot_be_read_or_numbered_open_no_window)
{
    std::vector<std::string> eleven;
    eleven.push_back(record("11", {{3, "01"}}));
    // One first-level section and ten below it, numbered 0110 to 0190 and then 0100. The key has a
    // single digit for the second level, 1 to 9, so the tenth finds no place.
    for (int i = 1; i <= 10; ++i)
        eleven.push_back(record("11", {{3, "01" + std::to_string(i % 10) + "0"}}));
    std::vector<std::string> items_only = {record("11", {{3, "01"}}), record("11", {{3, "0101"}})};
    // Adding 1000 and dropping the first digit pads the count to three places: 1 gives 01010010
    // and 100 gives 01011000. Two digits of the key count the items, so 99 fit and the hundredth
    // is refused.
    for (int i = 1; i <= 100; ++i)
        items_only.push_back(
            item("0101" + std::to_string(1000 + i).substr(1) + "0", "", "1000", "st"));
    struct refused
    {
        const char* name;
        std::vector<std::string> records;
        std::string message;
    };
    const std::vector<refused> cases = {
        {"no section or item", {"00 kop", "12 los", "99"}, "Dit is geen D83-bestand."},
        {"a tenth second-level section", eleven,
         "De D83-hoeveelhedenstaat heeft meer onderdelen dan de nummering toelaat."},
        {"a hundredth item", items_only,
         "De D83-hoeveelhedenstaat heeft meer onderdelen dan de nummering toelaat."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The messages of the previous case have to go, or the count of one below would fail from
        // the second case on.
        prompts.questions.clear();
        auto w = window();
        prompts.answer(ui::button::ok);
        EXPECT_FALSE(tarnok::openbestek(w, bill("fout.d83", c.records).string()));
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_EQ(prompts.questions[0].text, c.message);
        // A refused bill must leave no table open under the window's alias.
        EXPECT_FALSE(w.s.used(w.alias));
    }
}

TEST_F(gaeb, numbering_without_sections_and_a_second_level_first)
{
    struct numbering_case
    {
        const char* name;
        std::vector<std::string> records;
        std::vector<std::string> keys;
    };
    // Keys follow the order of the records, not the numbers in the file. Without sections the
    // items go under 101. A section 0001 at the start becomes 101 with no row for 10, yet the next
    // first-level section is 11, as 10 counts as taken. Items right under section 01 use up 101,
    // so the section 0101 that comes after them becomes 102.
    const std::vector<numbering_case> cases = {
        {"items without sections",
         {item("00000010", "", "1000", "st"), item("00000020", "", "1000", "st")},
         {"10101000", "10102000"}},
        {"a second-level section first goes under 10",
         {record("11", {{3, "0001"}}), item("00010010", "", "1000", "st"),
          record("11", {{3, "02"}})},
         {"101   00", "10101000", "11    00"}},
        {"an item right under a first-level section",
         {record("11", {{3, "01"}}), item("01  0010", "", "1000", "st"),
          item("01  0020", "", "1000", "st"), record("11", {{3, "0101"}})},
         {"10    00", "10101000", "10102000", "102   00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = window();
        ASSERT_TRUE(tarnok::openbestek(w, bill("nr.d83", c.records).string()));
        std::vector<std::string> keys;
        for (const auto& r : items(w))
            if (r.regelnr == 0) keys.push_back(r.key);
        EXPECT_EQ(keys, c.keys);
        w.s.close(w.alias);
    }
}

} // namespace
