#include "document_fixture.h"

#include "document/start_tables.h"
#include "platform/text/strings.h"

namespace document_test {
namespace {

// The data folder's tables a window's start opens, and the general bestek file.
class start_tables : public document_folder
{
protected:
    // A table of one row naming `name`: a price-index table in its delivered layout (codes,
    // or monthly figures for stanpl41 and stanpl51) with an index file of its own by that
    // name, so that a copy shows it took every file; any other a table with a memo.
    void table(const std::string& stem, const std::string& name)
    {
        const fs::path file = data_ / (stem + ".dbf");
        if (text::left(stem, 6) != "stanpl") {
            fill_table(file, xbase::parse_field_list("code C(10); notes M"),
                       {{value(name), value("memo of " + name)}});
            return;
        }
        const bool figures = stem == "stanpl41" || stem == "stanpl51";
        if (figures)
            fill_table(file,
                       xbase::parse_field_list(
                           "indexcode C(2); jaar C(4); maandnr N(2); waarde C(10)"),
                       {{value("01"), value("2024"), value(1.0), value(name)}});
        else
            fill_table(file,
                       xbase::parse_field_list(
                           "indexcode C(2); kort1 C(10); kort2 C(10); kort C(20); lang C(60)"),
                       {{value("01"), value(""), value(""), value(""), value(name)}});
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        xbase::table::open(file, o)->add_tag({"eigen", figures ? "waarde" : "lang"});
    }
    // The name in the first row, and whether the table can be read in the program's order
    // and in its own.
    std::string first_code(const std::string& alias)
    {
        xbase::table& t = session_.get(alias);
        t.go_top();
        if (t.has_field("code"))
            return text::rtrim(t.get("code").as_string()) + "/" + t.get("notes").as_string();
        const std::string name = text::rtrim(t.get(t.has_field("lang") ? "lang" : "waarde").as_string());
        for (const char* order : {"indexcode", "eigen"}) {
            try {
                t.set_order(order);
            } catch (const std::exception&) {
                return name + " (no order " + order + ")";
            }
        }
        return name + " in order";
    }
};

TEST_F(start_tables, price_index_tables_are_copied_once_and_opened)
{
    struct price_case
    {
        const char* why;
        std::vector<std::pair<std::string, std::string>> present; // stem, code
        std::string stanpl, stanpl51;                             // "" when not open
    };
    // The source's own order shows that the copy took every file of it; the program's
    // order is there whatever the source held.
    const std::vector<price_case> cases = {
        {"both made from their sources",
         {{"stanpl40", "index40"}, {"stanpl41", "index41"}},
         "index40 in order",
         "index41 in order"},
        {"copies already there are kept",
         {{"stanpl40", "index40"}, {"stanpl41", "index41"}, {"stanpl50", "eigen50"}},
         "eigen50 in order",
         "index41 in order"},
        {"without stanpl41 only stanpl", {{"stanpl40", "index40"}}, "index40 in order", ""},
        {"without stanpl40 nothing", {{"stanpl41", "index41"}, {"stanpl50", "eigen50"}}, "", ""},
    };
    for (const auto& c : cases) {
        session_.close_all();
        for (const auto& e : fs::directory_iterator(data_))
            if (text::left(e.path().filename().string(), 6) == "stanpl") fs::remove(e.path());
        for (const auto& [stem, code] : c.present)
            table(stem, code);
        tarnok::open_price_index_tables(session_, data_);
        EXPECT_EQ(session_.used("stanpl") ? first_code("stanpl") : "", c.stanpl) << c.why;
        EXPECT_EQ(session_.used("stanpl51") ? first_code("stanpl51") : "", c.stanpl51) << c.why;
    }
}

TEST_F(start_tables, a_table_already_open_stays_as_it_is)
{
    table("stanpl40", "index40");
    table("stanpl50", "eigen50");
    table("ander", "ander");
    session_.open(data_ / "ander.dbf", "stanpl");
    const xbase::table* open = session_.find("stanpl");
    tarnok::open_price_index_tables(session_, data_);
    EXPECT_EQ(session_.find("stanpl"), open);
    EXPECT_EQ(first_code("stanpl"), "ander/memo of ander");
}

TEST_F(start_tables, work_kinds_open_only_with_the_option_and_the_table)
{
    struct kind_case
    {
        const char* why;
        bool option, file;
        bool open_after, option_after;
    };
    const std::vector<kind_case> cases = {
        {"option and table", true, true, true, true},
        {"no table switches the option off", true, false, false, false},
        {"option off", false, true, false, false},
        {"neither", false, false, false, false},
    };
    for (const auto& c : cases) {
        session_.close_all();
        fs::remove(data_ / "werksrt.dbf");
        fs::remove(data_ / "werksrt.fpt");
        if (c.file) table("werksrt", "grondwerk");
        bool iswerksrt = c.option;
        tarnok::open_work_kinds(session_, data_, iswerksrt);
        EXPECT_EQ(session_.used("werksrt"), c.open_after) << c.why;
        EXPECT_EQ(iswerksrt, c.option_after) << c.why;
    }
}

TEST_F(start_tables, the_general_bestek_file_is_known_by_its_name_in_any_case)
{
    settings_.search.data = data_;
    settings_.search.bestek = data_;
    struct name_case
    {
        const char* why;
        bool general_present;
        std::string original;
        bool general;
    };
    const std::vector<name_case> cases = {
        {"the file itself", true, (data_ / "abb-2010-12.bst").string(), true},
        {"in capitals elsewhere", true, "/elders/ABB-2010-12.BST", true},
        {"its template form", true, "/sjablonen/abb-2010-12.zpd", true},
        {"an older general file", true, "/elders/abb-2008-05.bst", false},
        {"a document of its own", true, "/werk/Weg Noord.bst", false},
        {"no general file present", false, "/elders/abb-2010-12.bst", false},
    };
    for (const auto& c : cases) {
        fs::remove(data_ / "abb-2010-12.bst");
        if (c.general_present) std::ofstream(data_ / "abb-2010-12.bst") << "algemeen";
        EXPECT_EQ(tarnok::is_general_bestek_file(c.original, settings_), c.general) << c.why;
    }
}

} // namespace
} // namespace document_test
