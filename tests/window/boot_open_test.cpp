// GWB estimates opened through the real open: without the outside component the message
// and no window; with a stand-in that records what it is asked, the items it hands out.

#include "estimate_open_fixture.h"

#include "exchange/boot_reader.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace estimate_test;

struct entry
{
    std::string number, text, unit, quantity, price, kind;
};

// `RawBoot.cBoot` as the tests hand it out: the header values and entries given, every
// call recorded.
class recording_boot : public tarnok::estimates::boot_component
{
public:
    recording_boot(std::map<std::string, std::string> header, std::vector<entry> entries,
                   std::vector<std::string>& calls, bool opens = true)
        : header_(std::move(header)), entries_(std::move(entries)), calls_(calls), opens_(opens)
    {
    }
    bool importinit(const std::string& path) override
    {
        calls_.push_back("importinit " + fs::path(path).filename().string());
        return opens_;
    }
    std::string item(const std::string& name) override
    {
        calls_.push_back("item " + name);
        return header_[name];
    }
    std::string postitem(long n, const std::string& name) override
    {
        calls_.push_back("postitem " + std::to_string(n) + " " + name);
        const entry& e = entries_.at(static_cast<std::size_t>(n - 1));
        if (name == "postnummer") return e.number;
        if (name == "omschrijving") return e.text;
        if (name == "eenheid") return e.unit;
        if (name == "hoeveelheid") return e.quantity;
        if (name == "prijs") return e.price;
        if (name == "aard") return e.kind;
        return {};
    }

private:
    std::map<std::string, std::string> header_;
    std::vector<entry> entries_;
    std::vector<std::string>& calls_;
    bool opens_;
};

class boot_open_test : public estimate_open_test
{
protected:
    void TearDown() override
    {
        tarnok::estimates::rawboot_factory() = tarnok::estimates::make_rawboot;
        estimate_open_test::TearDown();
    }
    fs::path file()
    {
        fs::create_directories(docs_ / "boot");
        const fs::path p = docs_ / "boot" / "raming.gwb";
        std::ofstream(p, std::ios::binary) << "GWB\x01\x02";
        return p;
    }
    void install(std::map<std::string, std::string> header, std::vector<entry> entries,
                 bool opens = true)
    {
        header["aantalposten"] = std::to_string(entries.size());
        tarnok::estimates::rawboot_factory() = [this, header, entries, opens] {
            return std::make_unique<recording_boot>(header, entries, calls_, opens);
        };
    }
    std::vector<std::string> calls_;
};

// Without a component, and with one that refuses the file: the message, no window.
TEST_F(boot_open_test, without_a_working_component_nothing_opens)
{
    struct refused
    {
        const char* why;
        std::function<void()> setup;
        const char* message;
    };
    const refused cases[] = {
        {"no component", [] {}, "\rGWB-begrotingen kunnen op deze computer niet worden ingelezen."},
        {"the component refuses the file", [this] { install({}, {}, false); },
         "\rDit bestand is geen leesbare begroting."},
    };
    for (const refused& c : cases) {
        SCOPED_TRACE(c.why);
        c.setup();
        prompts_.answer(ui::button::ok);
        open(file());
        EXPECT_EQ(active(), nullptr);
        ASSERT_EQ(prompts_.questions.size(), 1u);
        EXPECT_NE(prompts_.questions[0].text.find(c.message), std::string::npos)
            << prompts_.questions[0].text;
        EXPECT_TRUE(temp_files().empty()) << temp_files().front();
        prompts_.questions.clear();
    }
}

// Own numbering from 100000 by tens, also over an entry without a number; decimal commas;
// the quantity kinds; the header values into the settings; the calculation module.
TEST_F(boot_open_test, items_are_numbered_by_the_counter)
{
    install({{"omschrijving", "Raming riolering"}, {"besteknummer", "R-12  "}, {"raw", "0"}},
            {{"A1", "Sleuf graven", "m3", "2,5", "10", "V"},
             {"", "Geen nummer", "", "", "", "N"},
             {"B7", "Buis leggen", "m1", "1.5", "2,25", "X"},
             {"C", "Stelpost", "", "1", "100", ""},
             {"D", "Aanvoer", "st", "3", "1", "A"}});
    open(file());
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(active()->originalfilename(), "NIEUW: raming");
    const auto numbers = items();
    ASSERT_GE(numbers.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(numbers.begin(), numbers.begin() + 4),
              (std::vector<std::string>{"100010", "100030", "100040", "100050"}));
    struct expected
    {
        const char* number;
        const char* amount;
        double quantity;
        const char* code;
        const char* postext;
    };
    for (const expected& e : {expected{"100010", "     25.00", 2.5, "V", "A1"},
                              expected{"100030", "      3.38", 1.5, "N", "B7"},
                              expected{"100040", "    100.00", 1, nullptr, "C"},
                              expected{"100050", "      3.00", 3, "A", "D"}}) {
        SCOPED_TRACE(e.number);
        const auto item = rows(std::string(e.number) + "00");
        ASSERT_EQ(item.size(), 2u);
        EXPECT_EQ(item[0].tekst.substr(50), e.amount);
        EXPECT_EQ(item[0].hoeveelhd, e.quantity);
        // An empty kind the window's upgrade fills in as it does for any item.
        if (e.code) {
            EXPECT_EQ(item[0].code_hvh, e.code);
        }
        EXPECT_EQ(item[0].postext, e.postext);
        EXPECT_EQ(item[0].hoofdcode, "999999");
    }
    EXPECT_EQ(rows("10001000")[1].tekst, "Sleuf graven");
    // An entry without a number is asked nothing more.
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "postitem 2 omschrijving"), 0);
    EXPECT_EQ(calls_.front(), "importinit raming.gwb");
    EXPECT_EQ(text::rtrim(record("03", "000001")), "Raming riolering");
    const tarnok::locals& l = active()->window_locals();
    EXPECT_EQ(l.besteknummer, "R-12");
    EXPECT_EQ(l.fold_mode, "CALC");
    EXPECT_EQ(l.tarieveninbestek, 2);
}

// With the RAW flag the package's numbers of six characters are the item numbers; one
// ending in "0" moves the counter, a sub-item or a heading does not.
TEST_F(boot_open_test, raw_numbers_are_kept_and_move_the_counter)
{
    install({{"raw", "1"}}, {{"220010", "Ontgraven", "m3", "10", "5", "V"},
                             {"22001", "Kop", "", "", "", ""},
                             {"220011", "Subpost", "m3", "1", "1", "V"},
                             {"2200301", "Lang nummer", "m3", "1", "1", "V"}});
    open(file());
    ASSERT_NE(active(), nullptr);
    const auto numbers = items();
    ASSERT_GE(numbers.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(numbers.begin(), numbers.begin() + 4),
              (std::vector<std::string>{"220010", "22001", "220011", "220040"}));
}

} // namespace
