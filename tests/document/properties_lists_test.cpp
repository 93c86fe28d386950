#include "document_fixture.h"

#include "document/document_table.h"
#include "document/properties_lists.h"
#include "platform/text/strings.h"

namespace document_test {
namespace {

using row_t = std::map<std::string, value>;

row_t keyed(const std::string& ind, const std::string& name, const std::string& tekst,
            const std::string& fixed = "0")
{
    return {{"bestekdeel", "03"},
            {"indicatief", ind},
            {"regelnr", 1.0},
            {"hoofdcode", text::left(name, 22)},
            {"wpakket", text::substr(name, 23, 12)},
            {"tekst", tekst},
            {"opmaakcode", fixed}};
}

class recording_formulas : public tarnok::no_calc
{
public:
    explicit recording_formulas(xbase::table*& t) : t_(t) {}
    void berekenformule2(const std::string& name, bool no_repaint) override
    {
        calls.push_back(name + (no_repaint ? "" : " repaint") + " @" +
                        std::to_string(t_ ? t_->recno() : 0));
    }
    std::vector<std::string> calls;

private:
    xbase::table*& t_;
};

class lists_test : public document_folder
{
protected:
    xbase::table& document(const std::vector<row_t>& rows)
    {
        xbase::table& t = indexed_document(tarnok::document::document_fields(), rows);
        table_ = &t;
        return t;
    }
    // The live rows of the list: key, name, content, fixed mark.
    std::vector<std::string> list(std::string_view prefix)
    {
        std::vector<std::string> out;
        xbase::table& t = *table_;
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("indicatief").as_string().starts_with(prefix))
                out.push_back(
                    text::rtrim(t.get("indicatief").as_string()) + "|" +
                    text::rtrim(t.get("hoofdcode").as_string() + t.get("wpakket").as_string()) +
                    "|" + text::rtrim(t.get("tekst").as_string()) + "|" +
                    t.get("opmaakcode").as_string());
        return out;
    }
    xbase::table* table_ = nullptr;
    recording_formulas calc_{table_};
};

TEST_F(lists_test, extra_information_is_shown_numbered_and_stored_in_the_new_order)
{
    xbase::table& t = document({keyed("info0003", "Opdrachtgever", "Gemeente\r\nUtrecht", "1"),
                                keyed("info0007", "Een heel lange kenmerknaam x", "lang"),
                                keyed("info0009", "Wordt leeg", "weg")});
    auto rows = tarnok::read_extra_info(t);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].regelnr, 1);
    EXPECT_EQ(rows[0].inhoud, "GemeenteUtrecht");
    EXPECT_TRUE(rows[0].vast);
    EXPECT_EQ(rows[1].kenmerk, "Een heel lange kenmerknaam x");
    EXPECT_EQ(rows[2].indicatief, "info0009");
    rows[0].regelnr = 5;  // to the end
    rows[2].kenmerk = ""; // removed by emptying its name
    rows.push_back({4, "", "Nieuw kenmerk", "iets", false});
    tarnok::write_extra_info(t, rows);
    EXPECT_EQ(list("info"), (std::vector<std::string>{
                                "info0000|Een heel lange kenmerknaam x|lang|0",
                                "info0001|Nieuw kenmerk|iets|0",
                                "info0002|Opdrachtgever|GemeenteUtrecht|1",
                            }));
}

TEST_F(lists_test, without_extra_information_one_unnamed_row_offers_itself)
{
    xbase::table& t = document({keyed("para0000", "breedte", "3,5")});
    const auto rows = tarnok::read_extra_info(t);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].kenmerk, "");
    EXPECT_EQ(rows[0].inhoud, "nieuw");
    tarnok::write_extra_info(t, rows);
    EXPECT_TRUE(list("info").empty()) << "an unnamed row is not stored";
}

TEST_F(lists_test, parameters_are_renumbered_and_their_formulas_recomputed)
{
    struct parameter_case
    {
        const char* why;
        bool edited;
        std::vector<std::string> recomputed;
    };
    const parameter_case cases[] = {
        {"without an edit only the names that went", false, {"lengte @1"}},
        {"after an edit every stored name, then those that went",
         true,
         {"breedte @1", "diepte @1", "lengte @1"}},
    };
    for (const parameter_case& c : cases) {
        session_.close(host_.alias);
        calc_.calls.clear();
        xbase::table& t = document(
            {row_t{{"bestekdeel", "05"}, {"regelnr", 1.0}}, keyed("para0000", "breedte", "3,5"),
             keyed("para0001", "lengte", "10"), keyed("para0002", "breedte", "4")});
        auto rows = tarnok::read_parameters(t);
        ASSERT_EQ(rows.size(), 3u);
        rows[1].kenmerk = "diepte"; // renamed: "lengte" went
        tarnok::write_parameters(t, rows, c.edited, 1, calc_);
        EXPECT_EQ(list("para"),
                  (std::vector<std::string>{"para0000|breedte|3,5|0", "para0001|diepte|10|0"}))
            << "of two with one name the first stays";
        EXPECT_EQ(calc_.calls, c.recomputed) << c.why;
    }
}

TEST_F(lists_test, nieuw_twice_without_renaming_gives_one_parameter)
{
    xbase::table& t = document({});
    std::vector<tarnok::keyed_entry> rows = tarnok::read_parameters(t);
    EXPECT_TRUE(rows.empty());
    rows.push_back({0, "", "nieuw", "", false});
    rows.push_back({0, "", "nieuw", "", false});
    tarnok::write_parameters(t, rows, true, 1, calc_);
    EXPECT_EQ(list("para"), (std::vector<std::string>{"para0000|nieuw||0"}));
    EXPECT_EQ(calc_.calls, (std::vector<std::string>{"nieuw @1"}));
}

} // namespace
} // namespace document_test
