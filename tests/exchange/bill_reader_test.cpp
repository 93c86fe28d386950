// A bill of quantities applied on a mother bestek that the test builds: opened as a new
// bestek and read into an open one, with commas and with semicolons as separators.

#include "estimate_fixture.h"

#include "document/container.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "exchange/merge_imports.h"

namespace {

using namespace estimate_fixture;

class bill : public estimate_window
{
public:
    void SetUp() override
    {
        estimate_window::SetUp();
        copy_template("dbstk2010");
        make_mother();
        bills.remember_mother = [this](const std::string& p) { remembered = p; };
        bills.isundo = &isundo;
    }

    // Headings 1, 10, 1001 and 9; item 100100 with sub-items 100101 and 100102, item
    // 100200 (also in the document), a tail item 900010.
    void make_mother()
    {
        const std::string set = (build / "MOEDER").string();
        tarnok::document::create_document_table(set + ".bst");
        {
            auto t = xbase::table::open(set + ".bst");
            const auto two = [&](const std::string& key, const std::string& text, double q,
                                 const std::string& unit = {}) {
                add(*t, {.indicatief = key, .tekstrtf = text, .eenheid = unit, .hoeveelhd = q});
                add(*t, {.indicatief = key,
                         .regelnr = 1,
                         .tekstrtf = text + " lang",
                         .eenheid = unit,
                         .hoeveelhd = q});
            };
            two("1     00", "Hoofdstuk 1", 0);
            two("10    00", "Grondwerk", 0);
            two("1001  00", "Ontgraven", 0);
            two("10010000", "Ontgraven hoofdpost", 4, "m3");
            add(*t, {.indicatief = "100100CC",
                     .regelnr = 1,
                     .tekstrtf = "Kraan",
                     .hoofdcode = "K1",
                     .hoeveelhd = 8});
            two("10010100", "Onderpost a", 2, "m3");
            two("10010200", "Onderpost b", 3, "m3");
            two("1002  00", "Aanvullen", 0);
            two("10020000", "Aanvullen moeder", 9, "m2");
            two("9     00", "Staart", 0);
            two("90001000", "Staartpost moeder", 1, "post");
        }
        tarnok::zipfll zip;
        ASSERT_TRUE(zip.inpakken(set, (docs / "moeder").string()));
        mother = docs / "moeder.bst";
        mother_bytes = bytes_of(mother);
    }

    fs::path write_bill(const std::string& name, const std::string& content)
    {
        std::ofstream(docs / name, std::ios::binary) << content;
        return docs / name;
    }

    static std::string comma_bill()
    {
        return "Nummer,Hoeveelheid,Eenheid,Omschrijving\r\n"
               "100200,7.5,m2,Bestaande post\r\n"
               "100100,12,m3,Uit het moederbestek\r\n"
               "300010,3,st,Vrije post\r\n"
               ",4,st,zonder nummer\r\n"
               "900010,2.25,post,Staart uit moeder\r\n";
    }
    static std::string semicolon_bill()
    {
        return "100200;7,5;m2;Bestaande post\r\n"
               "100100;12;m3;Uit het moederbestek\r\n"
               "300010;3;st;Vrije post\r\n"
               ";4;st;zonder nummer\r\n"
               "900010;2,25;post;Staart uit moeder\r\n";
    }

    // The open bestek, with item 100200 and its headings 1 and 10.
    void open_document(priced_window& w)
    {
        opened(w);
        auto& t = w.s.get(w.alias);
        add(t, {.indicatief = "1     00", .tekstrtf = "Eigen hoofdstuk"});
        add(t, {.indicatief = "10    00", .tekstrtf = "Eigen grondwerk"});
        add(t,
            {.indicatief = "10020000", .tekstrtf = "Eigen post", .eenheid = "m2", .hoeveelhd = 5});
        add(t, {.indicatief = "10020000",
                .regelnr = 1,
                .tekstrtf = "Eigen tekst",
                .eenheid = "m2",
                .hoeveelhd = 5});
    }

    static std::vector<std::string> rows(priced_window& w)
    {
        return item_rows(w.s.get(w.alias), {{"indicatief"},
                                            {"regelnr", 0},
                                            {"tekstrtf"},
                                            {"eenheid"},
                                            {"hoeveelhd", 2},
                                            {"hoofdcode"},
                                            {"code_hvh"}});
    }

    fs::path mother;
    std::string mother_bytes, remembered;
    bool isundo = true;
};

TEST_F(bill, comma_and_semicolon_bills_give_the_same_bestek)
{
    // The engine carries an item's quantity to its head row, and to its lines and
    // sub-items in proportion (a sub-item's quantity marked "I").
    const std::vector<std::string> want = {
        "1     00|0|Eigen hoofdstuk||0.00||",
        "10    00|0|Eigen grondwerk||0.00||",
        "1001  00|0|Ontgraven||0.00||",
        "1001  00|1|Ontgraven lang||0.00||",
        "10010000|0|Uit het moederbestek|m3|12.00||",
        "10010000|1|Ontgraven hoofdpost lang|m3|12.00||",
        "100100CC|1|Kraan||24.00|K1|",
        "10010100|0|Onderpost a|m3|6.00||",
        "10010100|1|Onderpost a lang|m3|6.00||I",
        "10010200|0|Onderpost b|m3|9.00||",
        "10010200|1|Onderpost b lang|m3|9.00||I",
        "10020000|0|Bestaande post|m2|7.50||",
        "10020000|1|Eigen tekst|m2|7.50||",
        "30001000|0|Vrije post|st|3.00|999999|N",
        "30001000|1|Vrije post|st|3.00|999999|N",
        "9     00|0|Staart||0.00||",
        "9     00|1|Staart lang||0.00||",
        "90001000|0|Staart uit moeder|post|2.25||",
        "90001000|1|Staartpost moeder lang|post|2.25||",
    };
    bills.defaultcode_aanw = "N";
    for (const auto& [name, content] :
         {std::pair{"staat.znp", comma_bill()}, std::pair{"staat2.csv", semicolon_bill()}}) {
        SCOPED_TRACE(name);
        auto w = window();
        open_document(w);
        w.engine = true;
        w.dialog_answers.push_back(mother.string());
        tarnok::estimates::exchange_merge_readers readers([this, &w] {
            tarnok::estimates::bill_context c = bills;
            c.choose_mother = [&w] { return w.frmcommondialog(15, {}); };
            return c;
        });
        ASSERT_TRUE(readers.imp_ravendul(w, write_bill(name, content).string(), false));
        EXPECT_EQ(rows(w), want);
        // Quantities go through the engine, from the document's or the mother's.
        EXPECT_EQ(w.carried,
                  (std::vector<std::string>{"10020000 5.00>7.50", "10010000 4.00>12.00",
                                            "90001000 1.00>2.25"}));
        EXPECT_EQ(remembered, mother.string());
        EXPECT_TRUE(isundo); // off meanwhile, back afterwards
        EXPECT_EQ(bytes_of(mother), mother_bytes);
        EXPECT_TRUE(w.window_locals().invoegbestandravendul.empty()); // the merge remembers
    }
}

TEST_F(bill, a_znp_bill_opens_as_a_new_bestek_on_its_mother)
{
    auto w = window();
    w.dialog_answers.push_back(mother.string());
    ASSERT_TRUE(tarnok::openbestek(w, write_bill("nieuw.znp", comma_bill()).string()));
    EXPECT_EQ(w.original, "NIEUW: nieuw");
    const auto got = rows(w);
    // Everything is copied or free: headings 1, 10, 1001 and 9 come from the mother.
    EXPECT_EQ(got.front(), "1     00|0|Hoofdstuk 1||0.00||");
    EXPECT_NE(std::find(got.begin(), got.end(), "10020000|1|Aanvullen moeder lang|m2|7.50||"),
              got.end());
    EXPECT_EQ(w.carried.size(), 3u);
    EXPECT_EQ(w.window_locals().invoegbestandravendul, (docs / "nieuw.znp").string());
    EXPECT_EQ(w.window_locals().tarieveninbestek, 2);
    EXPECT_EQ(bytes_of(mother), mother_bytes);
}

TEST_F(bill, without_a_mother_nothing_opens_and_nothing_changes)
{
    const fs::path staat = write_bill("staat.znp", comma_bill());
    for (const std::string& answer : {std::string(), (docs / "weg.bst").string()}) {
        SCOPED_TRACE(answer);
        prompts.questions.clear();
        // The open: no window.
        {
            auto w = window();
            w.dialog_answers.push_back(answer);
            prompts.answer(ui::button::ok);
            EXPECT_FALSE(tarnok::openbestek(w, staat.string()));
            EXPECT_FALSE(w.s.used(w.alias));
        }
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_EQ(prompts.questions[0].text, answer + "\rHet moederbestek bestaat niet.");
        EXPECT_EQ(prompts.questions[0].title, "Inlezen hoeveelhedenstaat");
        // The content operation: the document as it was.
        auto w = window();
        open_document(w);
        w.window_locals().invoegbestandravendul = "vorige.znp";
        const auto before = rows(w);
        w.dialog_answers.push_back(answer);
        prompts.answer(ui::button::ok);
        tarnok::estimates::exchange_merge_readers readers([this, &w] {
            tarnok::estimates::bill_context c = bills;
            c.choose_mother = [&w] { return w.frmcommondialog(15, {}); };
            return c;
        });
        EXPECT_FALSE(readers.imp_ravendul(w, staat.string(), false));
        EXPECT_EQ(rows(w), before);
        EXPECT_EQ(w.window_locals().invoegbestandravendul, "vorige.znp");
        EXPECT_TRUE(remembered.empty());
    }
}

} // namespace
