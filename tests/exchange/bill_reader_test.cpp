// A bill of quantities applied on a mother bestek that the test writes: opened as a new
// bestek and read into an open one, with commas and with semicolons as separators.

#include "estimate_fixture.h"

#include "document/container.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "document/row_plain_text.h"
#include "document/start_tables.h"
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
    }

    // Headings 1, 10, 1001 and 1002 (9 is the start's); item 100100 with a line of T100 and
    // sub-items 100101 and 100102, item 100200 (also in the document), a tail item 900010:
    // written by the program's writers into a client's 2010 bestek read in.
    void make_mother()
    {
        const std::string set = (build / "MOEDER").string();
        received_2010_bestek(set + ".bst");
        {
            xbase::session s;
            tarnok::fixed_document_host host;
            host.alias = "moeder";
            host.original = set + ".bst";
            host.temporary = set;
            xbase::open_options exclusive;
            exclusive.mode = xbase::open_mode::exclusive;
            s.open(set + ".bst", host.alias, exclusive).set_order("zp1");
            xbase::open_options read_only;
            read_only.read_only = true;
            s.open(fs::path(SAMPLE_DATA_DIR) / "_element.dbf", "tari", read_only)
                .set_order("tari_n");
            s.select(host.alias);
            tarnok::document_settings ds;
            ds.data_folder = SAMPLE_DATA_DIR;
            tarnok::locals l(s, host, ds);
            l.Init();
            tarnok::data master(s, SAMPLE_DATA_DIR);
            tarnok::calc_settings cs;
            cs.data_folder = SAMPLE_DATA_DIR;
            tarnok::calc engine(s, host.alias, l, master, cs);
            // Without a window: its catalogue as the window's start opens it.
            tarnok::open_year_catalogue(s, SAMPLE_DATA_DIR, l.s_versie);
            s.select(host.alias);
            typed_document d(s, host, l, engine);
            d.heading("1", "Hoofdstuk 1");
            d.heading("10", "Grondwerk");
            d.heading("1001", "Ontgraven");
            d.own_item("100100", "Ontgraven hoofdpost", "m3", 4);
            EXPECT_NE(d.line("100100", "T100", 8), 0);
            d.own_item("100101", "Onderpost a", "m3", 2);
            d.own_item("100102", "Onderpost b", "m3", 3);
            d.heading("1002", "Aanvullen");
            d.own_item("100200", "Aanvullen moeder", "m2", 9);
            d.own_item("900010", "Staartpost moeder", "post", 1);
            s.close_all();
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
        typed_document d(w);
        d.heading("1", "Eigen hoofdstuk");
        d.heading("10", "Eigen grondwerk");
        d.own_item("100200", "Eigen post", "m2", 5);
    }

    // The item rows of part 23 in order, their text as the user reads it; the filler rows
    // the program keeps after an item or heading left out.
    static std::vector<std::string> rows(priced_window& w)
    {
        std::vector<std::string> out;
        xbase::table& t = w.s.get(w.alias);
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string key = text::rtrim(t.get("indicatief").as_string());
            if (text::rtrim(t.get("bestekdeel").as_string()) != "23" || key.empty() ||
                key.ends_with("ZZ"))
                continue;
            out.push_back(key + "|" + tarnok::estimates::decimal(t.get("regelnr").as_number(), 0) +
                          "|" + tarnok::document::row_plain_text(t) + "|" +
                          text::rtrim(t.get("eenheid").as_string()) + "|" +
                          tarnok::estimates::decimal(t.get("hoeveelhd").as_number(), 2) + "|" +
                          text::rtrim(t.get("hoofdcode").as_string()) + "|" +
                          text::rtrim(t.get("code_hvh").as_string()));
        }
        return out;
    }

    fs::path mother;
    std::string mother_bytes;
};

TEST_F(bill, comma_and_semicolon_bills_give_the_same_bestek)
{
    // The engine carries an item's quantity to its head row, and to its lines and
    // sub-items in proportion (a sub-item's quantity marked "I").
    // Headings 1 and 10, the start's tail headings and item 100200 stay the document's own,
    // the bill's text on the head row; the rest comes from the mother, the free item 300010
    // made new.
    const std::vector<std::string> want = {
        "1     00|0|EIGEN HOOFDSTUK||0.00|000000|",
        "1     00|1|EIGEN HOOFDSTUK||0.00|000000|",
        "10    00|0|EIGEN GRONDWERK||0.00|000000|",
        "10    00|1|EIGEN GRONDWERK||0.00|000000|",
        "1001  00|0|Ontgraven||0.00|000000|",
        "1001  00|1|Ontgraven||0.00|000000|",
        "10010000|0|Uit het moederbestek|m3|12.00|220199|V",
        "10010000|1|Ontgraven hoofdpost|m3|12.00|220199|V",
        "100100CC|1|Grondwerker|uur|24.00|T100|",
        "10010100|0|Onderpost a|m3|6.00|220199|I",
        "10010100|1|Onderpost a|m3|6.00|220199|I",
        "10010200|0|Onderpost b|m3|9.00|220199|I",
        "10010200|1|Onderpost b|m3|9.00|220199|I",
        "10020000|0|Bestaande post|m2|7.50|220199|V",
        "10020000|1|Eigen post|m2|7.50|220199|V",
        "30001000|0|Vrije post|st|3.00|999999|N",
        "30001000|1|Vrije post|st|3.00|999999|N",
        "9     00|0|STAARTPOSTEN||0.00|000000|",
        "9     00|1|STAARTPOSTEN||0.00|000000|",
        "90001000|0|Staart uit moeder|EUR|2.25|220199|N",
        "90001000|1|Staartpost moeder|EUR|2.25|220199|N",
        "91    00|0|EENMALIGE KOSTEN||0.00|000000|",
        "91    00|1|EENMALIGE KOSTEN||0.00|000000|",
    };
    // A free item's settlement code as the options dialog chose it.
    choose({.options = {{"defaultcode_aanw", xbase::value(std::string("N"))}}});
    for (const auto& [name, content] :
         {std::pair{"staat.znp", comma_bill()}, std::pair{"staat2.csv", semicolon_bill()}}) {
        SCOPED_TRACE(name);
        auto w = window();
        open_document(w);
        w.carried.clear();
        w.engine = true;
        w.dialog_answers.push_back(mother.string());
        tarnok::estimates::exchange_merge_readers readers(
            [this, &w] { return tarnok::bill_context_of(app(), w); });
        ASSERT_TRUE(readers.imp_ravendul(w, write_bill(name, content).string(), false));
        EXPECT_EQ(rows(w), want);
        // Quantities go through the engine, from the document's or the mother's.
        EXPECT_EQ(w.carried,
                  (std::vector<std::string>{"10020000 5.00>7.50", "10010000 4.00>12.00",
                                            "90001000 1.00>2.25"}));
        // For this run and, in the user's settings, for the next.
        EXPECT_EQ(global().moederbestekravendul, mother.string());
        EXPECT_EQ(app().settings->text("moederbestekravendul"), mother.string());
        EXPECT_TRUE(global().isundo); // off meanwhile, back afterwards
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
    EXPECT_EQ(got.front(), "1     00|0|HOOFDSTUK 1||0.00|000000|");
    EXPECT_NE(std::find(got.begin(), got.end(), "10020000|1|Aanvullen moeder|m2|7.50|220199|V"),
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
        tarnok::estimates::exchange_merge_readers readers(
            [this, &w] { return tarnok::bill_context_of(app(), w); });
        EXPECT_FALSE(readers.imp_ravendul(w, staat.string(), false));
        EXPECT_EQ(rows(w), before);
        EXPECT_EQ(w.window_locals().invoegbestandravendul, "vorige.znp");
        EXPECT_TRUE(global().moederbestekravendul.empty());
        EXPECT_TRUE(app().settings->text("moederbestekravendul").empty());
    }
}

} // namespace
