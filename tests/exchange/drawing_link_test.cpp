// A drawing's quantities read from its link file and drawing database into an open bestek
// and as a new one, on type documents the test builds, and renumbered items written back.
// The reads run on a Jet 4 file from the program's own Jet 4 writer, read through libmdb as on a
// computer without a writing driver, and on a SQLite stand-in reached through the SQLite
// ODBC driver; the write-back on the stand-in.

#include "estimate_fixture.h"
#include "gbb_fixture.h"
#include "platform/access/jet4_writer.h"

#include "document/container.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "exchange/drawing_link.h"
#include "exchange/merge_imports.h"
#include "platform/odbc/connection.h"

#include <sstream>

namespace {

using namespace estimate_fixture;

struct drawing_column
{
    std::string name, type;
};
using drawing_values = std::vector<odbc::value>;

const std::vector<drawing_column> newer_columns = {
    {"postnr", "VARCHAR(6)"},    {"hoeveelheid", "DOUBLE"},      {"factor", "DOUBLE"},
    {"hoofdcode", "VARCHAR(6)"}, {"tekst", "VARCHAR(50)"},       {"vgdatum", "DATE"},
    {"vgduur", "DOUBLE"},        {"raw_id", "INTEGER"},          {"orgpostnummer", "VARCHAR(10)"},
    {"handle", "VARCHAR(10)"},   {"besteknummer", "VARCHAR(10)"}};
// An older drawing: no `raw_id`, no planning columns.
const std::vector<drawing_column> older_columns = {
    {"postnr", "VARCHAR(6)"},    {"hoeveelheid", "DOUBLE"},      {"factor", "DOUBLE"},
    {"hoofdcode", "VARCHAR(6)"}, {"tekst", "VARCHAR(50)"},       {"orgpostnummer", "VARCHAR(10)"},
    {"handle", "VARCHAR(10)"},   {"besteknummer", "VARCHAR(10)"}};

const odbc::value null{};

void write_stand_in(const fs::path& file, const std::vector<drawing_column>& columns,
                    const std::vector<drawing_values>& rows)
{
    odbc::connection c("Driver={" + gbb_fixture::sqlite_driver + "};Database=" + file.string());
    std::string create = "CREATE TABLE RawTekening (", insert = "INSERT INTO RawTekening VALUES (";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        create += (i ? ", " : "") + columns[i].name + " " + columns[i].type;
        insert += i ? ", ?" : "?";
    }
    c.execute(create + ")");
    for (const auto& r : rows)
        c.execute(insert + ")", r);
}

// The same table as a Jet 4 file: dates, doubles and longs as Access keeps them.
void write_jet(const fs::path& file, const std::vector<drawing_column>& columns,
               const std::vector<drawing_values>& rows)
{
    jet4::table t{"RawTekening", {}, {}};
    for (const auto& [name, type] : columns) {
        jet4::column c{name};
        if (type == "DOUBLE")
            c.type = jet4::kind::real;
        else if (type == "DATE")
            c.type = jet4::kind::date_time;
        else if (type == "INTEGER")
            c.type = jet4::kind::long_integer;
        else
            c.length = std::stoi(type.substr(type.find('(') + 1));
        t.columns.push_back(c);
    }
    for (const auto& r : rows) {
        std::vector<jet4::value> values;
        for (const odbc::value& v : r)
            if (const auto* text = std::get_if<std::string>(&v))
                values.emplace_back(*text);
            else if (const auto* whole = std::get_if<std::int64_t>(&v))
                values.emplace_back(std::to_string(*whole));
            else if (const auto* real = std::get_if<double>(&v)) {
                std::ostringstream out;
                out.imbue(std::locale::classic());
                out.precision(17);
                out << *real;
                values.emplace_back(out.str());
            } else
                values.emplace_back(std::nullopt);
        t.rows.push_back(std::move(values));
    }
    jet4::write(file, {t});
}

std::vector<std::string> postnrs(const fs::path& file)
{
    odbc::connection c("Driver={" + gbb_fixture::sqlite_driver + "};Database=" + file.string());
    std::vector<std::string> out;
    for (const auto& r : c.query("SELECT handle, postnr FROM RawTekening ORDER BY handle").rows)
        out.push_back(std::get<std::string>(r[0]) + "=" + std::get<std::string>(r[1]));
    return out;
}

class drawing : public estimate_window
{
public:
    void SetUp() override
    {
        estimate_window::SetUp();
        copy_template("dbstk");
        context.temp_folder = temp;
        context.driver = gbb_fixture::sqlite_driver;
        context.any_driver = true;
        context.isundo = &isundo;
        // As the program's window does: the content object's catalogue insertion.
        context.addfromcatalogus = [this](const std::string& main, const std::string& pos,
                                          const std::string& inh, const std::string& item,
                                          const std::string& text) {
            inserted.push_back(main + " " + pos + inh + " " + item + " " + text);
            return typed && typed->content().addfromcatalogus(main, pos, inh, item, text);
        };
        tarnok::estimates::register_drawing_formats(
            {.context = [this](tarnok::backup_host&) { return context; },
             .after_calc = after_calc});
    }
    void TearDown() override
    {
        tarnok::unregister_format("imp_rawacad");
        estimate_window::TearDown();
    }

    // A stored bestek `docs/<stem>.bst` as the program saves it: Weg.bst opened in a
    // window of its own, its rows typed by `fill`, saved under the name.
    template <class fill_fn> fs::path type_document(const std::string& stem, fill_fn fill)
    {
        auto w = window();
        opened(w);
        w.engine = true;
        {
            typed_document d(w);
            fill(d);
        }
        save_as(w, stem + ".bst");
        w.s.close_all();
        return docs / (stem + ".bst");
    }

    fs::path link_file(const std::string& stem,
                       const std::vector<std::pair<std::string, std::string>>& blocks,
                       std::string folder = {})
    {
        if (folder.empty()) folder = docs.string();
        std::string text = "RAW-Autocad koppeling\r\n";
        for (const auto& [kind, name] : blocks)
            text += "Bestek\\catalogus\r\nSoort, " + kind + "\r\nMap," + folder + "\r\nNaam, " +
                    name + " ,rest\r\n";
        std::ofstream(docs / (stem + ".raw"), std::ios::binary) << text;
        return docs / (stem + ".raw");
    }

    static std::vector<std::string> rows(priced_window& w)
    {
        return item_rows(w.s.get(w.alias), {{"indicatief"},
                                            {"regelnr", 0},
                                            {"tekstrtf"},
                                            {"eenheid"},
                                            {"hoeveelhd", 2},
                                            {"postext"},
                                            {"vgdatum"},
                                            {"vgduur", 0}});
    }

    void write_drawing(const fs::path& file, const std::vector<drawing_column>& columns,
                       const std::vector<drawing_values>& rows)
    {
        (jet ? write_jet : write_stand_in)(file, columns, rows);
    }

    bool jet = false;
    tarnok::estimates::drawing_context context;
    std::vector<std::string> inserted;
    // The rows written through the window's content object, over the catalogue of the
    // document's year.
    std::unique_ptr<typed_document> typed;
    bool isundo = true;
};

// The reads on either file; on the Jet file no driver is set, so libmdb reads it.
class drawing_file : public drawing, public ::testing::WithParamInterface<bool>
{
public:
    void SetUp() override
    {
        drawing::SetUp();
        jet = GetParam();
        if (jet) context.driver.clear();
    }
};

INSTANTIATE_TEST_SUITE_P(files, drawing_file, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "jet" : "stand_in"; });

TEST_P(drawing_file, the_catalogue_kind_sums_rounded_rows_into_the_open_bestek)
{
    auto w = window();
    opened(w);
    w.engine = true;
    // The sample catalogue's 711010 takes its deficodes 10/01 and 20/01 (line 1); 10/02
    // and 20/02 are not taken.
    typed = std::make_unique<typed_document>(w);
    typed->own_item("100100", "Bestaand", "m2", 1);
    EXPECT_NE(typed->line("100100", "K1", 8), 0);
    typed->own_item("200100", "Vijf tekens", "m2", 1);
    typed->own_item("300100", "Leeg", "m2", 4);
    const fs::path link = link_file("tekening", {{"Catalogus", "geen"}});
    write_drawing(
        docs / "tekening.mdb", newer_columns,
        {// 2.004 and 3.004 round per row: 5.00, not 5.01.
         {"100100", 2.004, 1.0, "221001", "a", std::string("2026-03-01"), 5.0, std::int64_t{17},
          "o1", "h1", "b"},
         {"100100", 3.004, 1.0, "221001", "b", std::string("2026-03-02"), 6.0, std::int64_t{18},
          "o2", "h2", "b"},
         // A null factor adds nothing.
         {"100100", 9.0, null, "221001", "c", std::string("2026-03-02"), 6.0, std::int64_t{18},
          "o3", "h3", "b"},
         {"20100", 1.5, 2.0, "221001", "", null, 2.0, std::int64_t{21}, "o4", "h4", "b"},
         {"300100", null, 1.0, "221001", "", null, null, null, "o5", "h5", "b"},
         // New: from the catalogue, free, unknown, without a number.
         {"400100", 2.0, 1.5, "711010", "Nieuw", null, null, std::int64_t{40}, "", "h6", "b"},
         {"500100", 7.0, 1.0, "123499", "Vrij getekend", null, null, std::int64_t{50}, "", "h7",
          "b"},
         {"600100", 7.0, 1.0, "777777", "Onbekend", null, null, null, "", "h8", "b"},
         // Only the start of a main code of the catalogue.
         {"700100", 7.0, 1.0, "7110", "Begin", null, null, null, "", "h8", "b"},
         {"", 7.0, 1.0, "221001", "Zonder", null, null, null, "", "h9", "b"}});
    tarnok::estimates::exchange_merge_readers readers(
        [this, &w] { return tarnok::bill_context_of(app(), w); }, [this] { return context; });
    ASSERT_TRUE(readers.imp_rawacad(w, link.string(), false));
    EXPECT_EQ(rows(w), (std::vector<std::string>{
                           "10010000|0|Bestaand|m2|5.00||02-03-2026|6",
                           "10010000|1|Bestaand|m2|5.00|18|02-03-2026|6",
                           // Build-up lines keep their quantity in this kind.
                           "100100CC|1|||8.00|||0",
                           // The filler row of an item the user inserted.
                           "100100ZZ|99|||0.00|||0",
                           "20010000|0|Vijf tekens|m2|3.00|||2",
                           "20010000|1|Vijf tekens|m2|3.00|21||2",
                           "200100ZZ|99|||0.00|||0",
                           "30010000|0|Leeg|m2|0.00|||0",
                           "30010000|1|Leeg|m2|0.00|||0",
                           "300100ZZ|99|||0.00|||0",
                           // The catalogue's text, unit and taken deficodes; the drawn
                           // quantity on the head and first text row.
                           "40010000|0|Ontgraven van proefgrond|m3|3.00|||0",
                           "40010000|1|Ontgraven van grond in den droge, volgens tekening "
                           "{.....}.|m3|3.00|40||0",
                           "40010000|2|Verrekening naar het profiel van ontgraving.||0.00|||0",
                           "40010010|1|grondsoort: klei||0.00|||0",
                           "40010020|1|ontgraven grond in depot zetten binnen het werk||0.00|||0",
                           "50010000|0|Vrij getekend|xxxx|7.00|||0",
                           "50010000|1|Vrij getekend|xxxx|7.00|50||0",
                           // The bestek's tail headings stay as they were.
                           "9     00|0|STAARTPOSTEN||0.00|||0",
                           "9     00|1|STAARTPOSTEN||0.00|||0",
                           "91    00|0|EENMALIGE KOSTEN||0.00|||0",
                           "91    00|1|EENMALIGE KOSTEN||0.00|||0",
                       }));
    EXPECT_EQ(inserted, (std::vector<std::string>{"711010 0000 400100 Nieuw",
                                                  "711010 1001 400100 ", "711010 2001 400100 ",
                                                  "123499 0000 500100 Vrij getekend"}));
    EXPECT_TRUE(w.window_locals().rawacadingelezen);
    EXPECT_TRUE(isundo); // off meanwhile, back afterwards
    // The content operation remembers the file; the reader does not.
    EXPECT_TRUE(w.window_locals().invoegbestandautocad.empty());
}

TEST_P(drawing_file, two_bestek_blocks_open_as_the_second_type_document)
{
    type_document("eerste", [](typed_document& d) { d.own_item("100100", "Eerste", "m2", 1); });
    type_document("tweede", [](typed_document& d) {
        d.own_item("100100", "Tweede", "m2", 2);
        EXPECT_NE(d.line("100100", "K1", 4), 0);
        d.own_item("100200", "Niet getekend", "m2", 3);
        d.alternative_number("100200", "oud");
    });
    const std::string second_bytes = bytes_of(docs / "tweede.bst");
    const fs::path link = link_file("twee", {{"bestek", "eerste"}, {"Bestek", "tweede"}});
    write_drawing(docs / "twee.mdb", older_columns,
                  {{"100100", 4.0, 1.0, "", "", "100100a", "h1", "b"}});
    auto w = window();
    ASSERT_TRUE(tarnok::openbestek(w, link.string()));
    EXPECT_EQ(w.original, "NIEUW: twee");
    // The document is the second type document; the drawing quantity carried from its own
    // by the engine, to the head row and the line in proportion.
    // Its alternative number "oud" is gone.
    EXPECT_EQ(
        rows(w),
        (std::vector<std::string>{
            "10010000|0|Tweede|m2|4.00|||0", "10010000|1|Tweede|m2|4.00|100100a||0",
            "100100CC|1|||8.00|||0", "100100ZZ|99|||0.00|||0",
            "10020000|0|Niet getekend|m2|3.00|||0", "10020000|1|Niet getekend|m2|3.00|||0",
            "100200ZZ|99|||0.00|||0",
            // The type document's tail headings come along.
            "9     00|0|STAARTPOSTEN||0.00|||0", "9     00|1|STAARTPOSTEN||0.00|||0",
            "91    00|0|EENMALIGE KOSTEN||0.00|||0", "91    00|1|EENMALIGE KOSTEN||0.00|||0"}));
    EXPECT_EQ(w.carried, (std::vector<std::string>{"10010000 1.00>4.00", "10010000 2.00>4.00"}));
    EXPECT_TRUE(w.window_locals().rawacadingelezen);
    EXPECT_EQ(w.window_locals().tarieveninbestek, 2);
    EXPECT_EQ(bytes_of(docs / "tweede.bst"), second_bytes);
}

TEST_P(drawing_file, a_mother_gives_the_drawn_items_and_all_tail_items)
{
    // A Windows folder of the add-on, found under the link file's folder in any case.
    fs::create_directories(docs / "typen");
    const fs::path mother = type_document("moeder", [](typed_document& d) {
        for (const auto& [n, text, q] :
             {std::tuple{"100100", "Getekend", 2.0}, std::tuple{"100200", "Niet getekend", 3.0},
              std::tuple{"900010", "Staart", 1.0}, std::tuple{"900020", "Staart twee", 1.0}})
            d.own_item(n, text, "m2", q);
    });
    fs::rename(mother, docs / "typen" / "moeder.bst");
    const fs::path link = link_file("m", {{"moederbestek", "moeder"}}, "C:\\Typen");
    write_drawing(docs / "m.mdb", newer_columns,
                  {{"100100", 6.0, 1.0, "", "", null, 3.0, std::int64_t{7}, "", "h1", "b"},
                   {"900010", 2.0, 1.0, "", "", std::string("2061-01-05"), 1.0, std::int64_t{8},
                    "", "h2", "b"}});
    auto w = window();
    ASSERT_TRUE(tarnok::openbestek(w, link.string()));
    // The engine carries the drawn quantities to the items' head rows; the mother's tail
    // rows come whole, its tail headings with them.
    EXPECT_EQ(rows(w),
              (std::vector<std::string>{
                  "10010000|0|Getekend|m2|6.00|||3", "10010000|1|Getekend|m2|6.00|7||3",
                  "100100ZZ|99|||0.00|||0", "9     00|0|STAARTPOSTEN||0.00|||0",
                  "9     00|1|STAARTPOSTEN||0.00|||0", "90001000|0|Staart|EUR|2.00||05-01-2061|1",
                  "90001000|1|Staart|EUR|2.00|8|05-01-2061|1", "900010ZZ|99|||0.00|||0",
                  "90002000|0|Staart twee|EUR|1.00|||0", "90002000|1|Staart twee|EUR|1.00|||0",
                  "900020ZZ|99|||0.00|||0", "91    00|0|EENMALIGE KOSTEN||0.00|||0",
                  "91    00|1|EENMALIGE KOSTEN||0.00|||0"}));
}

TEST_P(drawing_file, a_missing_database_or_type_document_changes_nothing)
{
    auto w = window();
    opened(w);
    w.engine = true;
    typed_document(w).own_item("100100", "Bestaand", "m2", 1);
    const auto before = rows(w);
    tarnok::estimates::exchange_merge_readers readers(
        [this, &w] { return tarnok::bill_context_of(app(), w); }, [this] { return context; });
    prompts.answer(ui::button::ok);
    const fs::path link = link_file("los", {{"bestek", "ontbreekt"}});
    EXPECT_FALSE(readers.imp_rawacad(w, link.string(), false));
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text,
              (docs / "los.mdb").string() + "\rDit bestand bestaat niet.");
    EXPECT_EQ(prompts.questions[0].title, "Inlezen RAW-Autocad");
    EXPECT_EQ(rows(w), before);

    write_drawing(docs / "los.mdb", older_columns, {{"100100", 4.0, 1.0, "", "", "x", "h", "b"}});
    prompts.answer(ui::button::ok);
    EXPECT_TRUE(readers.imp_rawacad(w, link.string(), false));
    ASSERT_EQ(prompts.questions.size(), 2u);
    EXPECT_EQ(prompts.questions[1].text,
              "Het typebestek " + (docs / "ontbreekt.bst").string() + " bestaat niet.");
    EXPECT_EQ(rows(w), before);

    // A file that is no database: said, nothing changed.
    const fs::path text = link_file("tekst", {{"catalogus", ""}});
    std::ofstream(docs / "tekst.mdb", std::ios::binary) << "Geen database\r\n";
    prompts.answer(ui::button::ok);
    EXPECT_FALSE(readers.imp_rawacad(w, text.string(), false));
    ASSERT_EQ(prompts.questions.size(), 3u);
    EXPECT_EQ(prompts.questions[2].text,
              (docs / "tekst.mdb").string() + "\rDit is geen leesbare tekeningdatabase.");
    EXPECT_EQ(rows(w), before);
    // The private copies of the drawing are gone.
    for (const auto& e : fs::directory_iterator(temp))
        EXPECT_NE(e.path().extension(), ".mdb") << e.path();
}

class write_back : public drawing
{
public:
    // The open window's items (number, link value) and the drawing `stem`.raw/.mdb whose
    // rows the write-back renames.
    void linked(priced_window& w, const std::vector<std::pair<const char*, const char*>>& items,
                const std::string& stem, const std::vector<drawing_values>& drawn)
    {
        opened(w);
        typed_document d(w);
        for (const auto& [n, was] : items) {
            d.own_item(n, "Post", "m2", 1);
            if (*was) d.alternative_number(n, was);
        }
        w.window_locals().invoegbestandautocad = (docs / (stem + ".raw")).string();
        link_file(stem, {});
        write_drawing(docs / (stem + ".mdb"), older_columns, drawn);
    }

    // Items 100100, 100200 and 100300 linked by the drawing's own item numbers; the first
    // two renumbered to the number of the item after them.
    void renumbered(priced_window& w)
    {
        linked(w, {{"100200", "100100"}, {"100300", "100200"}, {"100400", ""}}, "t",
               {{"100100", 1.0, 1.0, "", "", "100100", "h1", "b"},
                {"100100", 1.0, 1.0, "", "", "100100", "h2", "b"},
                {"100200", 1.0, 1.0, "", "", "100200", "h3", "b"},
                {"100400", 1.0, 1.0, "", "", "100400", "h4", null}});
    }
};

TEST_F(write_back, renumbered_items_are_written_from_the_numbers_as_they_stood)
{
    auto w = window();
    renumbered(w);
    ASSERT_TRUE(tarnok::estimates::exp_rawacad(context, w));
    EXPECT_EQ(postnrs(docs / "t.mdb"),
              (std::vector<std::string>{"h1=100200", "h2=100200", "h3=100300", "h4=100400"}));
    EXPECT_TRUE(prompts.questions.empty());
}

// Two items that swapped numbers: each drawing row is renamed once, not back again.
TEST_F(write_back, swapped_numbers_change_each_row_once)
{
    auto w = window();
    linked(w, {{"100100", "100200"}, {"100200", "100100"}}, "s",
           {{"100100", 1.0, 1.0, "", "", "100100", "h1", "b"},
            {"100200", 1.0, 1.0, "", "", "100200", "h2", "b"},
            {"100200", 1.0, 1.0, "", "", "100200", "h3", "b"}});
    ASSERT_TRUE(tarnok::estimates::exp_rawacad(context, w));
    EXPECT_EQ(postnrs(docs / "s.mdb"),
              (std::vector<std::string>{"h1=100200", "h2=100100", "h3=100100"}));
}

TEST_F(write_back, without_links_a_driver_or_a_database_nothing_changes)
{
    auto w = window();
    renumbered(w);
    const std::string before = bytes_of(docs / "t.mdb");
    // No writing driver: said, nothing written.
    tarnok::estimates::drawing_context no_driver = context;
    no_driver.driver.clear();
    prompts.answer(ui::button::ok);
    EXPECT_FALSE(tarnok::estimates::exp_rawacad(no_driver, w));
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text,
              "De tekeningdatabase kan op deze computer niet worden bijgewerkt: er is geen "
              "ODBC-stuurprogramma voor Access-bestanden ingesteld.");
    EXPECT_EQ(prompts.questions[0].title, "Opslaan RAW-Autocad");
    EXPECT_EQ(bytes_of(docs / "t.mdb"), before);

    // No link values: the user emptied the alternative number of both linked items.
    {
        typed_document d(w);
        for (const char* item : {"100200", "100300"})
            d.alternative_number(item, "");
    }
    ASSERT_TRUE(tarnok::estimates::exp_rawacad(context, w));
    EXPECT_EQ(postnrs(docs / "t.mdb"),
              (std::vector<std::string>{"h1=100100", "h2=100100", "h3=100200", "h4=100400"}));

    // The remembered link gone and none chosen; then one chosen without its database.
    w.window_locals().invoegbestandautocad = (docs / "weg.raw").string();
    EXPECT_FALSE(tarnok::estimates::exp_rawacad(context, w));
    link_file("los", {});
    tarnok::estimates::drawing_context chosen = context;
    chosen.choose_link = [this] { return (docs / "los.raw").string(); };
    prompts.answer(ui::button::ok);
    EXPECT_FALSE(tarnok::estimates::exp_rawacad(chosen, w));
    ASSERT_EQ(prompts.questions.size(), 2u);
    EXPECT_EQ(prompts.questions[1].text,
              (docs / "los.mdb").string() + "\rDit bestand bestaat niet.");
    EXPECT_EQ(prompts.questions[1].title, "Opslaan RAW-Autocad");
}

} // namespace
