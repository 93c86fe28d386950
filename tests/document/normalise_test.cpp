/*
 * Runs the document normalisation on small tables written row by row and compares what is left
 * with rows given literally. A case first goes through make or from_template, which lay down the
 * table, build its tags and settings and start the engine. It then calls run, which hands session,
 * locals, engine and context to testbestek, and reads the outcome back with helpers such as rows,
 * rows_of and go_to. A recording engine sits in between, so a case can also see which calculations
 * were asked for. The fixture's methods share one open document, so a case that loops over
 * documents closes the session and makes a new one for each pass. Several cases run the
 * normalisation repeatedly, because a document opened again must not go on changing.
 */
#include "document_fixture.h"
#include "properties_engine.h"
#include "row_values.h"
#include "window_double.h"

#include "app/datafolder/index_rebuild.h"
#include "calc/calc.h"
#include "document/locals.h"
#include "document/normalise.h"
#include "document/row_editor_text.h"
#include "document/save_document.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/dbf_format.h"

#include "../calc/typed_item_figures.h"

#include <algorithm>
#include <array>
#include <functional>

namespace document_test {
namespace {

// An item typed into the item-number column, with its unit, quantity and price typed
// through the engine (none when 0 or empty).
struct typed_item
{
    // The number is typed as six digits and stored as an eight-character line code: "100010" ends
    // up as "10001000".
    std::string number, unit;
    double quantity = 0, price = 0;
};

// A row laid down field by field: the type record, settings and part rows of older
// versions and other packages that the normalisation converts, and damaged rows it mends.
row_t r(const std::string& part, const std::string& code, double regelnr, row_t more = {})
{
    // These three are written last, so they win over the same names in `more`. go_to relies on
    // them being present in a row.
    more["bestekdeel"] = part;
    more["indicatief"] = code;
    more["regelnr"] = regelnr;
    return more;
}

// The row of part 00, line code 10, from which the normalisation learns what kind of document it
// has. The year goes into the unit field and the kind letter into opmaakcode: the cases use B for
// a bestek, O for an agreement, D for a sub-order, N for a notice and Z for a tender form.
row_t type_row(const std::string& year, const std::string& kind, const std::string& open = "N")
{
    return r("00", "10", 0,
             {{"eenheid", year},
              {"opmaakcode", kind},
              {"code_aanw", open},
              {"aard_regel", "0"},
              {"hoofdcode", "1234"}});
}

// The window's calculation engine, noting the calls the normalisation makes before it
// carries them out.
class recording_engine : public tarnok::calc
{
public:
    using tarnok::calc::calc;
    using tarnok::calc::setinschrijfbedrag;
    // Overriding one overload would hide the base class's others, hence the using declaration
    // above. The amount is written six wide with two decimals, so 100 on item 95001000 is noted as
    // "setinschrijfbedrag 95001000 100.00". The price argument is passed on but not noted.
    void setinschrijfbedrag(xbase::table& t, double amount, std::optional<double> price) override
    {
        calls.push_back("setinschrijfbedrag " + text::rtrim(t.get("indicatief").as_string()) +
                        " " + text::str(amount, 6, 2));
        tarnok::calc::setinschrijfbedrag(t, amount, price);
    }
    // The quotes make an empty tariff visible: it is noted as ''.
    void recalcopslagelemententarief(const std::string& tariff) override
    {
        calls.push_back("recalcopslagelemententarief '" + tariff + "'");
        tarnok::calc::recalcopslagelemententarief(tariff);
    }
    // In the order of the calls, so back() is the last calculation that was asked for. start makes
    // a new engine, and with it an empty list.
    std::vector<std::string> calls;
};

// Turns a field into text so that whole rows can be compared as strings. Numbers keep six
// decimals, so a difference beyond the sixth goes unseen. Null gives .NULL. and so stays distinct
// from an empty character field.
std::string shown(const xbase::value& v)
{
    switch (v.kind()) {
    case xbase::value_kind::character:
        return v.as_string();
    case xbase::value_kind::number:
        return text::str(v.as_number(), 20, 6);
    case xbase::value_kind::logical:
        return v.as_logical() ? ".T." : ".F.";
    case xbase::value_kind::date:
        return v.as_date().dmy();
    case xbase::value_kind::datetime:
        return v.as_datetime().dmy();
    default:
        return ".NULL.";
    }
}

// Fixture with one open document at a time. GoogleTest builds a fresh object for each case, so
// changes to settings_ and context do not reach the next case, but within one case they last over
// the passes of a loop until they are set again.
class normalise : public document_folder
{
protected:
    // The document of `rows`, with `typed` then typed into it as the window types them.
    void make(const std::vector<row_t>& rows, const std::vector<typed_item>& typed,
              bool calc_only = false)
    {
        // The bool in second place picks the other overload, which writes and opens the table. It
        // has to come first, because typing needs the locals and the engine that start creates
        // there.
        make(rows, false, calc_only);
        tarnok::typed_item_figures figures(session_, host_.alias, *l, *engine);
        for (const typed_item& i : typed)
            figures.type_new_item(i.number, i.unit, i.quantity, i.price);
        // Typing goes through the same engine, so its calls are dropped here. What a case later
        // finds in `calls` then comes from the normalisation alone.
        engine->calls.clear();
        session_.select(host_.alias);
    }
    void make(const std::vector<row_t>& rows, bool notice = false, bool calc_only = false)
    {
        // The notice layout is for line codes with a ninth, key character, such as "100010000"
        // where other documents have "10001000".
        auto f = tarnok::document::document_fields(notice);
        // A calculation-only document is told by its table layout, not by a row: defi_inh is three
        // wide. Its type record can still say B, as in the budget case.
        if (calc_only)
            for (auto& d : f)
                if (d.name == "defi_inh") d.width = 3;
        make_document(f, values_in_order(f, rows));
        start();
    }
    // The working copy "Nieuw bestek" copies of the data folder's 2015 bestek, with `typed`
    // typed into it.
    void from_template(const std::vector<typed_item>& typed)
    {
        started_document::copied_of_template("2015 bestek.zps", SAMPLE_DATA_DIR, working_copy());
        open_document();
        start();
        tarnok::typed_item_figures figures(session_, host_.alias, *l, *engine);
        for (const typed_item& i : typed)
            figures.type_new_item(i.number, i.unit, i.quantity, i.price);
        engine->calls.clear();
        session_.select(host_.alias);
    }
    // The document opened as the window opens it: its tags, settings and engine.
    void start()
    {
        // The tags come first, since the readers below and the normalisation's own steps walk the
        // rows in zp1.
        tarnok::indexbst(session_, tarnok::index_folders{data_, {}});
        session_.select(host_.alias);
        // The engine was built on *l, so it has to go before l is replaced. From here until the
        // end of start, `engine` points at nothing usable.
        window_engine_.reset();
        l = std::make_unique<tarnok::locals>(session_, host_, settings_);
        // The settings rows have to be in the table before this: the administration case finds
        // fold_mode "ADMI" straight after make, without a run. Rows added later would not be seen
        // in l.
        l->Init();
        window_engine_ = std::make_unique<properties_engine<recording_engine>>(
            session_, host_.alias, *l, settings_);
        engine = &window_engine_->engine();
    }

    // A general bestek file with a type record and the standard tail items, laid down
    // field by field: the data folder's general files, cut down to what the case reads.
    void general_file()
    {
        const auto f = tarnok::document::document_fields();
        std::vector<row_t> rows;
        auto add = [&](row_t row) { rows.push_back(std::move(row)); };
        add(r("00", "10", 0, {{"eenheid", "2010"}, {"opmaakcode", "B"}, {"hoofdcode", "****"}}));
        for (auto code : {"9     00", "91    00"}) {
            add(r("23", code, 0));
            // A text that must not turn up in a document: the normalisation puts its own title on
            // both heading rows, such as STAARTPOSTEN on "9     00".
            add(r("23", code, 1, {{"tekstrtf", "kop uit het algemene bestand"}}));
        }
        for (auto code : {"91888000", "91999000", "92999000", "93999000", "94999000"}) {
            // Again a text that gives itself away. On 91888000, for example, both rows must end up
            // with "Overige eenmalige kosten" and not with "bron".
            add(r("23", code, 0, {{"tekstrtf", "bron"}}));
            add(r("23", code, 1, {{"tekstrtf", "bron"}}));
        }
        // An ordinary item, to show that only tail items are taken over. Copied along, it would
        // appear as an extra 10001000 row with this text in the first case, which expects exactly
        // one head row with an empty text.
        add(r("23", "10001000", 0, {{"tekstrtf", "geen staartpost"}}));
        // The run finds the general file through this path alone, so call general_file before run.
        // A case that leaves it out gets no type record from elsewhere.
        context.general_file = data_ / "abb-2010-test.bst";
        fill_table(context.general_file, f, values_in_order(f, rows));
    }

    // With `nieuw` the document counts as just made: the cases then expect its settings rows to be
    // reset, its code page to be marked and group 96 of a calculation to be dropped. The result
    // names the content that was taken out.
    tarnok::normalise_result run(bool nieuw = false)
    {
        return tarnok::testbestek(session_, host_, *l, settings_, *engine, context, nieuw, true);
    }

    // Live rows in zp1: part|line code|line|text|unit|quantity code|quantity|price|aard.
    std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        xbase::table& t = session_.get(host_.alias);
        // The expected lists are written in this order. It stays set afterwards, so a go_to that
        // follows walks in zp1 as well.
        t.set_order("zp1");
        // Part and text are not trimmed: a blank part reads as two blanks before the bar, and a
        // closing return or blank left in a text makes the comparison fail. The price is four wide
        // with two decimals, which holds amounts up to 9.99 in full.
        for (t.go_top(); !t.eof(); t.skip())
            out.push_back(t.get("bestekdeel").as_string() + "|" +
                          text::rtrim(t.get("indicatief").as_string()) + "|" +
                          text::str(t.get("regelnr").as_number(), 1) + "|" +
                          t.get("tekstrtf").as_string() + "|" +
                          text::rtrim(t.get("eenheid").as_string()) + "|" +
                          text::rtrim(t.get("code_hvh").as_string()) + "|" +
                          text::alltrim(text::str(t.get("hoeveelhd").as_number(), 12, 0)) + "|" +
                          text::str(t.get("prijs").as_number(), 4, 2) + "|" +
                          text::rtrim(t.get("aard_regel").as_string()));
        return out;
    }
    // A plain prefix match on the joined row, so the bars matter. "23|9" takes the line codes in
    // part 23 that begin with 9, headings included, while "11|" takes the whole of part 11.
    std::vector<std::string> rows_of(const std::string& prefix)
    {
        std::vector<std::string> out;
        for (auto& s : rows())
            if (s.rfind(prefix, 0) == 0) out.push_back(s);
        return out;
    }
    bool has(const std::string& prefix) { return !rows_of(prefix).empty(); }
    // Positions on the live row with the part, line code and line number of `row`.
    bool go_to(const row_t& row)
    {
        // Stops at the first match and leaves the table there, ready for expect_field or a set.
        // Without a match the table is at its end. The row must hold its part, code and line,
        // since `at` throws on a name that is absent.
        xbase::table& t = session_.get(host_.alias);
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("bestekdeel").as_string() == row.at("bestekdeel").as_string() &&
                text::rtrim(t.get("indicatief").as_string()) ==
                    text::rtrim(row.at("indicatief").as_string()) &&
                t.get("regelnr").as_number() == row.at("regelnr").as_number())
                return true;
        return false;
    }
    // A field of the current row: a text without trailing blanks, or a number.
    void expect_field(const char* field, const xbase::value& expected, const char* why)
    {
        const xbase::table& t = session_.get(host_.alias);
        // Only the table's side is trimmed, so the expected text must be given without trailing
        // blanks. A null expected value would fall through to the number comparison; a case that
        // uses null for a removed row has to handle it before calling.
        if (expected.kind() == xbase::value_kind::character) {
            EXPECT_EQ(text::rtrim(t.get(field).as_string()), expected.as_string()) << why;
        } else
            EXPECT_EQ(t.get(field).as_number(), expected.as_number()) << why;
    }

    // A template because document_kind is declared only after this class: its members are looked
    // up when a case calls this, not here.
    template <class Kind> void make_kind(const Kind& k)
    {
        session_.close_all();
        fs::remove(working_copy());
        // Set before make, because start hands settings_ to the locals and the engine it creates.
        settings_.issap = k.erp;
        general_file();
        // A notice is made from its rows alone: its items are written out with their key
        // character, and `typed` is not used for it.
        if (k.notice)
            make(k.rows, k.notice, k.calc_only);
        else
            make(k.rows, k.typed, k.calc_only);
        // Has to follow make, because start replaces l and the list with it. The unit has a code,
        // a name and three rates; the rest of its texts stay empty.
        if (k.erp) l->opslagen = {{"A1", "Wegen", "10.00", "5.00", "2.50"}};
    }

    // Every field of every live row in zp1, with its record number.
    std::vector<std::string> every_field()
    {
        std::vector<std::string> out;
        xbase::table& t = session_.get(host_.alias);
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip()) {
            // With the record number in front, a row that was deleted and written anew differs
            // from one left in place, even when their fields are equal.
            std::string row = std::to_string(t.recno());
            for (int f = 0; f < t.field_count(); ++f)
                row += "|" + shown(t.get(f));
            out.push_back(row);
        }
        return out;
    }
    long deleted_rows()
    {
        xbase::table& t = session_.get(host_.alias);
        long n = 0;
        // Goes by record number, because the walks in zp1 see only live rows. It leaves the table
        // on its last record.
        for (long rec = 1; rec <= t.reccount(); ++rec) {
            t.go(rec);
            n += t.deleted() ? 1 : 0;
        }
        return n;
    }
    // "regelnr|text" when every other field but part and line code is blank, else what
    // is not.
    static std::string blank_but_text(const xbase::table& t)
    {
        // Collects the names of the fields that should have been blank, so that a failing
        // comparison says which they are. A title row that also has a unit gives "1|Deel 3.
        // Bepalingen eenheid".
        std::string others;
        for (int f = 0; f < t.field_count(); ++f) {
            const std::string name = t.field(f).name;
            if (name == "bestekdeel" || name == "indicatief" || name == "regelnr" ||
                name == "tekstrtf")
                continue;
            const xbase::value v = t.get(f);
            // What counts as blank depends on the kind: only spaces, zero, false or an empty date.
            // The kinds that are left, datetime among them, are blank only when null.
            const bool blank = v.kind() == xbase::value_kind::character
                                   ? text::alltrim(v.as_string()).empty()
                               : v.kind() == xbase::value_kind::number  ? v.as_number() == 0
                               : v.kind() == xbase::value_kind::logical ? !v.as_logical()
                               : v.kind() == xbase::value_kind::date    ? v.as_date().empty()
                                                                        : v.is_null();
            if (!blank) others += " " + name;
        }
        return text::str(t.get("regelnr").as_number(), 1) + "|" + t.get("tekstrtf").as_string() +
               others;
    }

    void TearDown() override
    {
        // Members are destroyed in reverse order of declaration, so without this l would go before
        // the engine that was built on it. It also ends the engine before the base class takes
        // down the rest.
        window_engine_.reset();
        document_folder::TearDown();
    }

    std::unique_ptr<properties_engine<recording_engine>> window_engine_;
    std::unique_ptr<tarnok::locals> l;
    // Points into window_engine_ and does not own it. Each start sets it again, so do not keep a
    // copy across a make.
    recording_engine* engine = nullptr;
    // As it starts out it names no general file; general_file fills in the path.
    tarnok::normalise_context context;
};

TEST_F(normalise, a_bestek_gets_the_standard_tail_items_once)
{
    general_file();
    make({type_row("2010", "B")}, {{"100010", "m2", 10, 5.5}});
    // The item as older versions stored it: its amount, no price.
    ASSERT_TRUE(go_to(r("23", "10001000", 0)));
    // Ten at 5.50 gave the item a tender amount of 55. With the price set to zero, the run has to
    // work it out again as 55 / 10 = 5.50, which is what the row expected further down shows.
    session_.get(host_.alias).set("prijs", 0.0);
    run();
    EXPECT_EQ(rows_of("23|9"), (std::vector<std::string>{
                                   "23|9     00|0|STAARTPOSTEN|||0|0.00|0",
                                   "23|9     00|1|STAARTPOSTEN|||0|0.00|0",
                                   "23|91    00|0|EENMALIGE KOSTEN|||0|0.00|0",
                                   "23|91    00|1|EENMALIGE KOSTEN|||0|0.00|0",
                                   "23|91888000|0|Overige eenmalige kosten|EUR|N|0|1.00|9",
                                   "23|91888000|1|Overige eenmalige kosten|EUR|N|0|0.00|9",
                                   "23|91999000|0|Totaal eenmalige kosten|EUR|N|0|1.00|9",
                                   "23|91999000|1|Totaal eenmalige kosten|EUR|N|0|0.00|9",
                                   "23|92999000|0|Uitvoeringskosten|EUR|N|0|1.00|9",
                                   "23|92999000|1|Uitvoeringskosten|EUR|N|0|0.00|9",
                                   "23|93999000|0|Algemene kosten|EUR|N|0|1.00|9",
                                   "23|93999000|1|Algemene kosten|EUR|N|0|0.00|9",
                                   "23|94999000|0|Winst en risico|EUR|N|0|1.00|9",
                                   "23|94999000|1|Winst en risico|EUR|N|0|0.00|9",
                               }));
    // The zero price of the item is its tender amount per unit.
    EXPECT_EQ(rows_of("23|10001000|0"), std::vector<std::string>{"23|10001000|0||m2|V|10|5.50|9"});
    const auto once = rows();
    // The second run must recognise the headings and tail items it finds and not add them a second
    // time.
    run();
    EXPECT_EQ(rows(), once);
}

TEST_F(normalise, without_a_general_file_nothing_is_copied_or_made)
{
    // general_file is not called here, so the context names no file to take a type record or tail
    // items from.
    make({}, {{"100010", "m2"}});
    run();
    EXPECT_FALSE(has("00|10"));
    EXPECT_FALSE(has("23|918880"));
    EXPECT_TRUE(has("01|30")); // the program-version row is always there
}

TEST_F(normalise, the_type_record_comes_from_the_general_file)
{
    general_file();
    // The document has an item but no type record, so the 2010 expected below can only have come
    // from the general file.
    make({}, {{"100010", ""}});
    run();
    EXPECT_EQ(rows_of("00|10"), std::vector<std::string>{"00|10|0||2010||0|0.00|0"});
}

TEST_F(normalise, an_agreement_of_2015_keeps_only_its_discount_in_group_91)
{
    general_file();
    // Kind O with year 2015. The 91 item goes although it has an amount and a text, and the
    // general file's 91888000 and 91999000 are not taken over. What group 91 keeps is its heading
    // and the percentage item 91887000, neither of which the document had.
    make({type_row("2015", "O"), r("23", "91001000", 0, {{"calcbedrag", 5.0}}),
          r("23", "91001000", 1, {{"tekstrtf", "Bouwkeet"}, {"eenheid", "EUR"}}),
          r("10", "01      ", 1, {{"tekstrtf", "deel 0"}})});
    run();
    EXPECT_EQ(rows_of("23|91"), (std::vector<std::string>{"23|91    00|0|KORTING|||0|0.00|0",
                                                          "23|91    00|1|KORTING|||0|0.00|0",
                                                          "23|91887000|0|Korting|%||0|0.00|",
                                                          "23|91887000|1|Korting|%||0|0.00|"}));
    EXPECT_FALSE(has("10|"));
    EXPECT_EQ(rows_of("11|"),
              (std::vector<std::string>{"11||0||||0|0.00|", "11||1|Deel 1. Algemeen|||0|0.00|"}));
}

TEST_F(normalise, a_sub_order_loses_its_general_parts)
{
    // Kind D. The units are deliberately not what a sub-order ends up with: gld on the provisional
    // sum must become EUR, and EUR on 92999000 must become a percentage.
    make({type_row("2015", "D"), r("21", "01      ", 1, {{"tekstrtf", "gegevens"}}),
          r("30", "01000000", 0), r("39", "01", 1), r("40", "01", 1),
          r("23", "95001000", 0, {{"hoeveelhd", 100.0}}),
          r("23", "95001000", 1, {{"eenheid", "gld"}, {"hoeveelhd", 100.0}}),
          r("23", "92999000", 0), r("23", "92999000", 1, {{"eenheid", "EUR"}})});
    run();
    // Parts 10, 11 and 38 were not in the document. They are listed too because title rows can be
    // added by the run itself: an agreement gets them in 11 and a tender form in 38, a sub-order
    // in neither.
    for (auto p : {"10|", "11|", "21|", "30|", "38|", "39|", "40|"})
        EXPECT_FALSE(has(p)) << p;
    EXPECT_EQ(rows_of("23|92999000|1"), std::vector<std::string>{"23|92999000|1||%||0|0.00|9"});
    EXPECT_EQ(rows_of("23|95001000|1"),
              std::vector<std::string>{"23|95001000|1||EUR|V|100|0.00|9"});
    // The provisional sum's quantity is its tender amount, through the calculation.
    EXPECT_NE(std::find(engine->calls.begin(), engine->calls.end(),
                        "setinschrijfbedrag 95001000 100.00"),
              engine->calls.end());
    // Nothing more may be asked of the engine after this call, which is made here with an empty
    // tariff.
    EXPECT_EQ(engine->calls.back(), "recalcopslagelemententarief ''");
    ASSERT_TRUE(go_to(r("23", "95001000", 0)));
    expect_field("calcbedrag", 100.0, "the engine stored the amount");
}

TEST_F(normalise, a_notice_keeps_the_codes_of_its_change_posts)
{
    // Two posts with quantity 4 and amount 10, so the head row's price becomes 10 / 4 = 2.50. The
    // first already has quantity code L and must keep it; the second has none and gets V. The line
    // codes must keep all nine characters.
    make({type_row("2015", "N"), r("22", "", 1, {{"tekstrtf", "verklaring"}}),
          r("23", "100010000", 0, {{"hoeveelhd", 4.0}, {"calcbedrag", 10.0}, {"code_hvh", "L"}}),
          r("23", "100010000", 1, {{"eenheid", "m"}, {"hoeveelhd", 4.0}, {"code_hvh", "L"}}),
          r("23", "100010100", 0, {{"hoeveelhd", 4.0}, {"calcbedrag", 10.0}}),
          r("23", "100010100", 1, {{"eenheid", "m"}, {"hoeveelhd", 4.0}})},
         true);
    run();
    EXPECT_FALSE(has("22|"));
    EXPECT_EQ(rows_of("23|100010000"), (std::vector<std::string>{"23|100010000|0|||L|4|2.50|9",
                                                                 "23|100010000|1||m|L|4|0.00|9"}));
    EXPECT_EQ(rows_of("23|100010100|1"), std::vector<std::string>{"23|100010100|1||m|V|4|0.00|9"});
}

TEST_F(normalise, a_tender_form_gets_its_free_part_titles)
{
    // Kind Z. The free parts 05, 32 and 38 get a title although the document has no rows there,
    // while part 21 stays empty.
    make({type_row("2010", "Z")}, {{"100010", ""}});
    run();
    EXPECT_EQ(rows_of("05|"),
              (std::vector<std::string>{"05||1|Vrije gedeelte voor bestek|||0|0.00|"}));
    EXPECT_TRUE(has("32||1|Vrije gedeelte na bestek"));
    EXPECT_TRUE(has("38||1|Vrije gedeelte voor inschrijvingsdocumenten"));
    EXPECT_FALSE(has("21|"));
}

TEST_F(normalise, a_calculation_only_document_is_a_budget)
{
    // The type record says B, but the narrow defi_inh makes this a calculation. So the free part
    // 06 goes with its text, and part 23 is titled as a budget.
    make({type_row("2015", "B"), r("06", "", 1, {{"tekstrtf", "vrij"}})}, {{"100010", "m2"}},
         true);
    run();
    EXPECT_FALSE(has("06|"));
    EXPECT_TRUE(has("23||1|Begroting"));
}

TEST_F(normalise, a_new_document_starts_its_settings_afresh)
{
    for (bool own_template : {false, true}) {
        session_.close_all();
        context.sjabloongebruikt = own_template;
        // A fresh copy of the template for each pass, since the run rewrites the very settings
        // rows that are checked below.
        from_template({{"960020", "EUR"}});
        // The run takes the time from the context and not from the clock: 9 * 3600 + 30 * 60 =
        // 34200 seconds after midnight has to come back as 09:30:00 in row 03020005.
        context.now = text::datetime(text::date::from_ymd(2024, 3, 5), 9 * 3600 + 30 * 60);
        run(true);
        xbase::table& t = session_.get(host_.alias);
        // A search key is the part followed by the line code: "03000001" is part 03 with code
        // 000001, and "2396002000" below is the item typed as 960020. Row 03000001 keeps the
        // template's name only when the template was the user's own.
        ASSERT_TRUE(tarnok::document::seek_row(t, "03000001"));
        EXPECT_EQ(text::rtrim(t.get("tekst").as_string()),
                  own_template ? "Standaardbestek 2015" : "")
            << own_template;
        ASSERT_TRUE(tarnok::document::seek_row(t, "03000003"));
        // Since April 2013 the tender rules are those of 2016.
        EXPECT_EQ(text::rtrim(t.get("tekst").as_string()), "ARW 2016");
        EXPECT_EQ(t.get("hoeveelhd").as_number(), 2000);
        ASSERT_TRUE(tarnok::document::seek_row(t, "03020005"));
        EXPECT_EQ(text::rtrim(t.get("tekst").as_string()), "05-03-2024 09:30:00");
        ASSERT_TRUE(tarnok::document::seek_row(t, "0010"));
        EXPECT_EQ(text::rtrim(t.get("hoofdcode").as_string()), settings_.crowlicentienr);
        ASSERT_TRUE(tarnok::document::seek_row(t, "2396002000"));
        EXPECT_EQ(t.get("btw").as_number(), 3);
        EXPECT_EQ(l->valuta_short, "EUR");
        EXPECT_EQ(l->valuta_decimals, 2);
    }
}

TEST_F(normalise, a_new_document_is_marked_with_the_code_page_of_the_tables)
{
    for (bool nieuw : {false, true}) {
        session_.close_all();
        from_template({{"100010", "m3"}});
        xbase::table& t = session_.get(host_.alias);
        ASSERT_TRUE(tarnok::document::seek_row(t, "2310001000"));
        tarnok::document::store_row_text(t, t.recno(), "financiële");
        // Set by hand: a template made under the DOS code page comes from elsewhere.
        t.mark_code_page(0x01);
        run(nieuw);
        // An existing document keeps the mark it has; only a new one is given code page 1252.
        const std::uint8_t expected = nieuw ? xbase::code_page_1252 : 0x01;
        EXPECT_EQ(t.code_page(), expected) << nieuw;
        // Read from the file's header as well as from the open table, so a mark that was changed
        // only in memory would not pass.
        EXPECT_EQ(xbase::read_header(t.path()).code_page, expected) << nieuw;
        ASSERT_TRUE(tarnok::document::seek_row(t, "2310001000"));
        EXPECT_EQ(t.get("tekstrtf").as_string(), "financiële") << "data are not converted";
    }
}

TEST_F(normalise, sub_items_and_provision_clauses)
{
    make({type_row("2010", "B"), r("23", "10001100", 0, {{"code_hvh", "I"}}),
          r("23", "10001100", 1, {{"eenheid", "m3"}, {"hoeveelhd", 7.0}}),
          r("30", "01010100", 0, {{"tekstrtf", "titel"}}),
          r("30", "01010100", 1, {{"tekstrtf", "titeltekst"}}),
          r("30", "01010101", 0, {{"tekstrtf", "lege bepaling"}}),
          r("30", "01010102", 0, {{"tekstrtf", "bepaling"}}),
          r("30", "01010102", 1, {{"tekstrtf", "tekst"}})});
    // An entry in `removed` is the part, a blank, the line code, the line number in four places
    // and the text. The list is not in key order: 01010101 is named before 01010100.
    const auto result = run();
    EXPECT_EQ(rows_of("23|10001100"), (std::vector<std::string>{"23|10001100|0|||I|7|0.00|9",
                                                                "23|10001100|1||m3|I|7|0.00|9"}));
    EXPECT_EQ(rows_of("30|0101"), (std::vector<std::string>{"30|01010100|0|titel|||0|0.00|",
                                                            "30|01010102|0|bepaling|||0|0.00|",
                                                            "30|01010102|1|tekst|||0|0.00|"}));
    // Exactly the rows with content that did not come back are named.
    EXPECT_EQ(result.removed, (std::vector<std::string>{"30 01010101   0: lege bepaling",
                                                        "30 01010100   1: titeltekst"}));
    EXPECT_NE(tarnok::removed_content_text(result).find("01010101"), std::string::npos);
}

TEST_F(normalise, the_administration_check_runs_and_the_version_is_stamped)
{
    // The sixteen blanks put ADMI at the seventeenth character of the text, where the locals read
    // the fold mode. Shift it and the mode checked below is no longer found.
    make({type_row("2010", "B"), r("01", "20", 1, {{"tekst", std::string(16, ' ') + "ADMI"}}),
          r("01", "30", 1, {{"tekst", "dbstk"}})},
         {{"100010", "m2"}});
    ASSERT_EQ(l->fold_mode, "ADMI");
    run();
    EXPECT_TRUE(fs::exists(host_.temporary + "admi.bwk"));
    EXPECT_TRUE(has("27||1|Extra declaraties"));
    xbase::table& t = session_.get(host_.alias);
    ASSERT_TRUE(tarnok::document::seek_row(t, "0130"));
    // The version takes eight characters from position 40 and leaves the start of the text, here
    // "dbstk", as it was.
    EXPECT_EQ(text::substr(t.get("tekst").as_string(), 40, 8), "8.0.0000");
    EXPECT_EQ(text::left(t.get("tekst").as_string(), 5), "dbstk");
}

// One document of each kind the normalisation treats apart.
struct document_kind
{
    const char* why;
    std::vector<row_t> rows;
    // `notice` chooses the other table layout, `calc_only` the narrow defi_inh, and `erp` switches
    // the link on and gives it one company unit.
    bool notice = false, calc_only = false, erp = false;
    // Typed into it after `rows`, as the window types items.
    std::vector<typed_item> typed = {};
};

std::vector<document_kind> document_kinds()
{
    // An item, a sub-item, a one-time cost and a provisional sum.
    const std::vector<typed_item> typed = {
        {"100010", "m2", 2, 4.5}, {"100011", "st", 1}, {"910010", ""}, {"950010", "", 50}};
    const std::vector<row_t> items = {r("30", "01010101", 0, {{"tekstrtf", "bepaling"}}),
                                      r("30", "01010101", 1, {{"tekstrtf", "tekst"}})};
    // Puts the type record in front of the same provision clause and text for each kind, so that
    // differences in the outcome come from the kind and not from the content.
    auto with = [&](row_t type) {
        std::vector<row_t> v = {type};
        v.insert(v.end(), items.begin(), items.end());
        return v;
    };
    // A notice's item with its key character, as older versions wrote it.
    std::vector<row_t> notice_rows = {type_row("2015", "N"),
                                      r("23", "100010000", 0, {{"hoeveelhd", 2.0}}),
                                      r("23", "100010000", 1, {{"eenheid", "m"}})};
    // The three flags stand in the order notice, calc_only, erp. The ERP link is tried on a
    // calculation-only document, so its entry sets two of them.
    return {
        {"bestek", with(type_row("2010", "B")), false, false, false, typed},
        {"agreement of 2015", with(type_row("2015", "O", "J")), false, false, false, typed},
        {"sub-order", with(type_row("2015", "D")), false, false, false, typed},
        {"notice", notice_rows, true},
        {"tender form", with(type_row("2010", "Z")), false, false, false, typed},
        {"calculation only", with(type_row("2015", "B")), false, true, false, typed},
        {"ERP link", with(type_row("2015", "B")), false, true, true, typed},
    };
}

TEST_F(normalise, every_kind_of_document_is_stable_once_normalised)
{
    for (const auto& k : document_kinds()) {
        make_kind(k);
        run();
        // Rows that the first open adds after the item pass get its rules at the next
        // open, as the order of the steps has it; from then on nothing changes.
        run();
        // The second and third run are compared, not the first and second. Surcharge items of the
        // ERP link, for instance, are made after the item pass and only get their item rules at
        // the next open.
        const auto second = rows();
        run();
        EXPECT_EQ(rows(), second) << k.why;
    }
}

TEST_F(normalise, a_normalised_document_opens_without_deleting_or_adding_rows)
{
    for (const auto& k : document_kinds()) {
        make_kind(k);
        // The first open names only rows the document held, not rows it added itself.
        for (const auto& line : run().removed) {
            // A reported line begins with part and line code, so a prefix tells whose row it was.
            // A document row is matched up to the blank after its code; a typed item only by its
            // six digits, since "23 100010" is the beginning of the stored "23 10001000".
            const bool own = std::any_of(k.rows.begin(), k.rows.end(),
                                         [&](const row_t& row) {
                                             const std::string prefix =
                                                 row.at("bestekdeel").as_string() + " " +
                                                 text::rtrim(row.at("indicatief").as_string()) +
                                                 " ";
                                             return line.rfind(prefix, 0) == 0;
                                         }) ||
                             std::any_of(k.typed.begin(), k.typed.end(), [&](const typed_item& i) {
                                 return line.rfind("23 " + i.number, 0) == 0;
                             });
            EXPECT_TRUE(own) << k.why << ": " << line;
        }
        run();
        // As the save leaves it: deleted rows purged.
        session_.get(host_.alias).pack();
        const auto before = every_field();
        const long count = session_.get(host_.alias).reccount();
        EXPECT_TRUE(run().removed.empty()) << k.why;
        // reccount includes deleted rows, so an unchanged count means that nothing was appended,
        // and the next line that nothing was deleted. The comparison after that catches a field
        // changed in place.
        EXPECT_EQ(session_.get(host_.alias).reccount(), count) << k.why;
        EXPECT_EQ(deleted_rows(), 0) << k.why;
        EXPECT_EQ(every_field(), before) << k.why;
    }
}

// A part's title rows are a head row with an empty text and a title row, every other
// field blank; rows already so stay where they are, anything else is written anew.
TEST_F(normalise, title_rows_stay_only_when_they_are_already_right)
{
    const std::string title = "Deel 3. Bepalingen";
    struct title_case
    {
        const char* why;
        std::vector<row_t> titles;
        // True when the two rows must stay in their own records, false when the run must write
        // both anew.
        bool kept;
    };
    // Only the first case is right. The others each differ from it in one respect: a different
    // title, a filled unit or text, no head row, a stray third row, or a second title row.
    const std::vector<title_case> cases = {
        {"right",
         {r("30", "", 0, {{"tekstrtf", ""}}), r("30", "", 1, {{"tekstrtf", title}})},
         true},
        {"another title",
         {r("30", "", 0, {{"tekstrtf", ""}}), r("30", "", 1, {{"tekstrtf", "Deel 3"}})},
         false},
        {"a field beside the title",
         {r("30", "", 0, {{"tekstrtf", ""}}),
          r("30", "", 1, {{"tekstrtf", title}, {"eenheid", "m2"}})},
         false},
        {"a text beside the title",
         {r("30", "", 0, {{"tekstrtf", ""}}),
          r("30", "", 1, {{"tekstrtf", title}, {"tekst", "oud"}})},
         false},
        {"no head row", {r("30", "", 1, {{"tekstrtf", title}})}, false},
        {"a third row",
         {r("30", "", 0, {{"tekstrtf", ""}}), r("30", "", 1, {{"tekstrtf", title}}),
          r("30", "      01", 1, {{"tekstrtf", "los"}})},
         false},
        {"twice the title",
         {r("30", "", 0, {{"tekstrtf", ""}}), r("30", "", 1, {{"tekstrtf", title}}),
          r("30", "", 1, {{"tekstrtf", title}})},
         false},
    };
    for (const auto& c : cases) {
        session_.close_all();
        fs::remove(working_copy());
        std::vector<row_t> doc = {type_row("2010", "B"),
                                  r("30", "01010101", 0, {{"tekstrtf", "bepaling"}}),
                                  r("30", "01010101", 1, {{"tekstrtf", "tekst"}})};
        // The type record and the clause take records 1 to 3, so the titles start at record 4.
        const long first_title = static_cast<long>(doc.size()) + 1;
        doc.insert(doc.end(), c.titles.begin(), c.titles.end());
        make(doc);
        run();
        xbase::table& t = session_.get(host_.alias);
        std::vector<std::string> titles;
        std::vector<long> where;
        t.set_order("zp1");
        // A title row is known by six leading blanks in its line code. The stray row with code "
        // 01" is therefore picked up as well, and the case fails if it is still there.
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == "30" &&
                text::alltrim(text::left(t.get("indicatief").as_string(), 6)).empty()) {
                titles.push_back(blank_but_text(t));
                where.push_back(t.recno());
            }
        EXPECT_EQ(titles, (std::vector<std::string>{"0|", "1|" + title})) << c.why;
        // The titles end up the same in each case, so only the record numbers tell kept from
        // rewritten: 4 and 5 when the rows were left alone.
        EXPECT_EQ(where == (std::vector<long>{first_title, first_title + 1}), c.kept) << c.why;
    }
}

TEST_F(normalise, before_april_2013_a_new_document_keeps_the_rules_of_2005)
{
    // A template whose rules row is empty; the sample's templates name their rules.
    make({type_row("2010", "B"), r("03", "000003", 1)}, {{"100010", ""}});
    // The last day before the change of rules. The new document of March 2024 above checks the
    // other side of the limit.
    context.now = text::datetime(text::date::from_ymd(2013, 3, 31), 0);
    run(true);
    xbase::table& t = session_.get(host_.alias);
    ASSERT_TRUE(tarnok::document::seek_row(t, "03000003"));
    EXPECT_EQ(text::rtrim(t.get("tekst").as_string()), "ARW 2005");
}

// One rule of the parts beside the items per case: its rows, what is set first, and what
// the rows of a part are afterwards.
struct part_case
{
    const char* why;
    std::vector<row_t> rows;
    // May be empty. The loop tests it before the call, because calling an empty std::function
    // throws.
    std::function<void(tarnok::normalise_context&, tarnok::document_settings&)> setup;
    bool nieuw;
    std::string prefix;
    // The complete list of rows beginning with `prefix`, in zp1: a row too many fails just as a
    // row too few does.
    std::vector<std::string> expected;
};

TEST_F(normalise, rules_of_the_parts_beside_the_items)
{
    const std::string fill_in = "Naam: {.....} te Delft";
    // The name from row 02|010001 replaces the dots between the braces, the blank after the
    // closing brace goes, and quantity code n turns into c. In paragraph 04 the lines are numbered
    // on across the line codes, so 5, 6 and 7 become 0, 1 and 2, while the title row keeps its own
    // 0. A heading that the run adds has a blank aard_regel; one that was already in the document
    // gets 0, as the two cases with prefix "23|9" show.
    const std::vector<part_case> cases = {
        {"tariff list renewed, tariffs marked",
         {type_row("2010", "B"), r("80", "", 1, {{"tekstrtf", "oud"}}),
          r("80", "000001", 1, {{"tekstrtf", "Kraan"}, {"code_aanw", "0"}})},
         {},
         false,
         "80|",
         {"80||0||||0|0.00|", "80||1|Tarieven in dit bestek|||0|0.00|",
          "80|000001|1|Kraan|||0|0.00|"}},
        {"tenderer's name in the first fill-in field",
         {type_row("2010", "B"), r("02", "010001", 1, {{"tekst", "Wegenbouw BV"}}),
          r("40", "01", 1, {{"code_hvh", "n"}, {"code_aanw", "a"}, {"tekstrtf", fill_in}}),
          r("40", "02", 1, {{"code_hvh", "w"}})},
         {},
         false,
         "40|01",
         {"40|01|1|Naam: {Wegenbouw BV}te Delft||c|0|0.00|"}},
        {"before 2010 the tender texts name the year",
         {type_row("2005", "B"), r("39", "01", 1, {{"tekstrtf", "RAW 2010 bepalingen"}})},
         {},
         false,
         "39|",
         {"39|01|1|RAW 2005 bepalingen|||0|0.00|"}},
        {"a plain calculation line loses its closing return",
         {type_row("2010", "B"), r("23", "100010CC", 1, {{"tekstrtf", "Graafmachine\r  "}})},
         {},
         false,
         "23|100010CC",
         {"23|100010CC|1|Graafmachine|||0|0.00|"}},
        {"paragraph 04 of part 1 numbered from 0 when it starts at 5",
         {type_row("2010", "B"), r("11", "04", 0, {{"tekstrtf", "Titel"}}),
          r("11", "040100", 5, {{"tekstrtf", "a"}}), r("11", "040100", 6, {{"tekstrtf", "b"}}),
          r("11", "040200", 7, {{"tekstrtf", "c"}})},
         {},
         false,
         "11|04",
         {"11|04|0|Titel|||0|0.00|", "11|040100|0|a|||0|0.00|", "11|040100|1|b|||0|0.00|",
          "11|040200|2|c|||0|0.00|"}},
        {"tail items from 919990 on carry the currency",
         {type_row("2010", "B"), r("23", "91999000", 0), r("23", "91999000", 1),
          r("23", "95001000", 0), r("23", "95001000", 1)},
         {},
         false,
         "23|9",
         {"23|9     00|0|STAARTPOSTEN|||0|0.00|", "23|9     00|1|STAARTPOSTEN|||0|0.00|",
          "23|91999000|0||EUR|N|0|1.00|9", "23|91999000|1||EUR|N|0|0.00|9",
          "23|95001000|0||EUR|V|0|1.00|9", "23|95001000|1||EUR|V|0|0.00|9"}},
        {"headings stored with an empty head row get their titles on both rows",
         {type_row("2010", "B"), r("23", "9     00", 0),
          r("23", "9     00", 1, {{"tekstrtf", "STAARTPOSTEN"}}), r("23", "95    00", 0),
          r("23", "95    00", 1, {{"tekstrtf", "Stelposten"}})},
         {},
         false,
         "23|9",
         {"23|9     00|0|STAARTPOSTEN|||0|0.00|0", "23|9     00|1|STAARTPOSTEN|||0|0.00|0",
          "23|95    00|0|STELPOSTEN|||0|0.00|0", "23|95    00|1|STELPOSTEN|||0|0.00|0"}},
        {"registration form 70 numbered, a tab alone in a field gets a blank",
         {type_row("2010", "B"),
          r("60", "70A1", 1, {{"hoofdcode", "X1"}, {"tekst", "Naam {\t}"}})},
         {},
         false,
         "60|",
         {"60|70 001|1||||0|0.00|"}},
        {"new calculation-only document loses group 96",
         {type_row("2015", "B"), r("23", "96001000", 0), r("23", "96001000", 1)},
         {},
         true,
         "23|96",
         {}},
    };
    for (const auto& c : cases) {
        session_.close_all();
        fs::remove(working_copy());
        // Starts each case with a default context, so nothing that an earlier setup put there
        // carries over.
        context = {};
        if (c.setup) c.setup(context, settings_);
        // The name of a case also decides its layout: one that contains "calculation-only" is made
        // with the narrow defi_inh. Rewording such a name changes the document that is tested.
        make(c.rows, false, std::string(c.why).find("calculation-only") != std::string::npos);
        run(c.nieuw);
        EXPECT_EQ(rows_of(c.prefix), c.expected) << c.why;
    }
}

TEST_F(normalise, a_registration_form_row_gets_its_item_text)
{
    make({type_row("2010", "B"),
          r("60", "70A1", 1, {{"hoofdcode", "X1"}, {"tekst", "Naam {\t}"}})});
    run();
    xbase::table& t = session_.get(host_.alias);
    ASSERT_TRUE(tarnok::document::seek_row(t, "6070 001"));
    // The item text joins what followed 70 in the old line code, A1, with the main code X1. The
    // line code itself has by then been renumbered to "70 001", which is why the search uses the
    // new key.
    EXPECT_EQ(text::rtrim(t.get("postext").as_string()), "A1X1");
    EXPECT_EQ(text::rtrim(t.get("tekst").as_string()), "Naam { \t}");
}

TEST_F(normalise, work_packages_cost_splits_and_contribution_form)
{
    // The contribution form of the data folder replaces part 50, at the rate of 21%.
    fill_table(data_ / "Bijdrageformulier.bst", tarnok::document::document_fields(),
               values_in_order(tarnok::document::document_fields(),
                               {r("50", "01", 1, {{"tekstrtf", "Bijdrage 19%"}})}));
    // One item with three kinds of further rows: a line with code ending in FF, and below position
    // 10001001 two lines that share defi_inh AB and one with CD. Only the first AB line has a work
    // package.
    make({type_row("2010", "B"), r("50", "01", 1, {{"tekstrtf", "oud formulier"}}),
          r("23", "10001000", 0, {{"versie_rb", "1"}}),
          r("23", "10001000", 1, {{"eenheid", "m2"}}), r("23", "100010FF", 1),
          r("23", "10001001", 1, {{"defi_inh", "AB"}, {"wpakket", "WP1"}}),
          r("23", "10001001", 2, {{"defi_inh", "AB"}}),
          r("23", "10001001", 3, {{"defi_inh", "CD"}})});
    const auto result = run();
    EXPECT_EQ(rows_of("50|"), std::vector<std::string>{"50|01|1|Bijdrage 21%|||0|0.00|"});
    xbase::table& t = session_.get(host_.alias);
    ASSERT_TRUE(tarnok::document::seek_row(t, "23100010FF"));
    // The FF row was laid down without versie_rb, so this 1 was taken over from the head row of
    // 10001000.
    EXPECT_EQ(t.get("versie_rb").as_string(), "1");
    std::vector<std::string> packages;
    for (tarnok::document::seek_row(t, "2310001001");
         !t.eof() && t.get("indicatief").as_string() == "10001001"; t.skip())
        packages.push_back(text::rtrim(t.get("wpakket").as_string()));
    // In zp1 the work package sorts before the main code: the other content comes first.
    EXPECT_EQ(packages, (std::vector<std::string>{"", "WP1", "WP1"}));
    // Only the replaced text of part 50 is reported; the 21% text comes from the form's table,
    // where it still says 19%.
    EXPECT_EQ(result.removed, std::vector<std::string>{"50 01   1: oud formulier"});
}

// The late clean-up of rows: main code 5173 renamed before tabs leave main codes, stray
// settings rows and head rows of deficode positions deleted, headings without amounts,
// layout codes only on an item's head and first line.
TEST_F(normalise, late_row_rules_each_see_the_row_the_earlier_left)
{
    struct row_case
    {
        const char* why;
        const char* version;
        row_t row;
        const char* field;
        xbase::value expected; // null: the row is gone
    };
    // An expected {} means that the row has to be gone, std::string() that it stays with the field
    // empty. The tab case pins the order of two steps: "51\t73x" does not yet begin with 5173 when
    // the rename looks, so it ends as "5173x". Had the tab gone first, the rename would have made
    // it "5143x".
    const std::vector<row_case> cases = {
        {"5173 renamed", "2010", r("23", "10002000", 1, {{"hoofdcode", "5173123"}}), "hoofdcode",
         std::string("5143123")},
        {"5173 kept before 2005", "95", r("23", "10002000", 1, {{"hoofdcode", "5173123"}}),
         "hoofdcode", std::string("5173123")},
        {"5173 of a calculation line kept", "2010",
         r("23", "100020CC", 1, {{"hoofdcode", "5173123"}}), "hoofdcode", std::string("5173123")},
        {"a tab goes after the rename", "2010", r("23", "10002000", 1, {{"hoofdcode", "51\t73x"}}),
         "hoofdcode", std::string("5173x")},
        {"a tab goes in any part", "2010", r("05", "010100", 0, {{"hoofdcode", "12\t34"}}),
         "hoofdcode", std::string("1234")},
        {"stray settings row", "2010", r("00", "0xyz", 0, {{"tekst", "los"}}), "tekst", {}},
        {"settings row without a code", "2010", r("00", "", 0, {{"tekst", "leeg"}}), "tekst", {}},
        {"head row of a deficode position",
         "2010",
         r("23", "10002001", 0, {{"hoofdcode", "5173"}}),
         "hoofdcode",
         {}},
        {"a heading loses its amount", "2010", r("23", "9     00", 1, {{"prijs", 2.0}}), "prijs",
         0.0},
        {"part 05 head row", "2010", r("05", "", 0, {{"tekstrtf", "kop"}}), "tekstrtf", {}},
        {"layout code of a further line", "2010", r("23", "10002000", 2, {{"opmaakcode", "K"}}),
         "opmaakcode", std::string()},
        {"layout code of the first line stays", "2010",
         r("23", "10002000", 1, {{"opmaakcode", "K"}}), "opmaakcode", std::string("K")},
    };
    for (const auto& c : cases) {
        session_.close_all();
        fs::remove(working_copy());
        // The head row of 10002000 is there so that the lines with that code belong to an item and
        // are not strays themselves.
        make({type_row(c.version, "B"), r("23", "10002000", 0), c.row});
        run();
        // Null has to be dealt with before expect_field, which would read it as a number.
        if (c.expected.kind() == xbase::value_kind::null) {
            EXPECT_FALSE(go_to(c.row)) << c.why;
            continue;
        }
        ASSERT_TRUE(go_to(c.row)) << c.why;
        expect_field(c.field, c.expected, c.why);
    }
}

// The item rules test codes, units and marks as the characters they are: accented and
// other characters outside ASCII are never a code they look for, lower case is for units.
TEST_F(normalise, item_rules_read_characters_outside_ascii_as_themselves)
{
    struct item_case
    {
        const char* why;
        row_t row;
        const char* field;
        xbase::value expected;
    };
    // The first two cases belong together: "gld" is recognised in lower case as an amount unit and
    // clears the quantity, while the euro sign is not and leaves the 4. The level cases do too: a
    // blank level is filled from kind W as "01", but an accented one counts as filled and stays.
    const std::vector<item_case> cases = {
        {"a unit in lower case is an amount",
         r("23", "10003000", 1, {{"eenheid", "gld"}, {"hoeveelhd", 4.0}}), "hoeveelhd", 0.0},
        {"the euro sign is no amount unit",
         r("23", "10003000", 1, {{"eenheid", "€"}, {"hoeveelhd", 4.0}}), "hoeveelhd", 4.0},
        {"an accented quantity code is replaced",
         r("23", "10003001", 1, {{"eenheid", "m3"}, {"hoeveelhd", 4.0}, {"code_hvh", "é"}}),
         "code_hvh", std::string("L")},
        {"an accented layout mark keeps the text row's mark",
         r("23", "10003001", 2, {{"aard_regel", "é"}, {"hoofdcode", "123499"}}), "aard_regel",
         std::string("9")},
        {"an accented level is a level", r("23", "100030CC", 1, {{"nivo", "é"}}), "nivo",
         std::string("é")},
        {"a blank level takes the line's kind", r("23", "100030CC", 1, {{"aard_regel", "W"}}),
         "nivo", std::string("01")},
        {"a main code with an accent is no 5173", r("23", "10003001", 1, {{"hoofdcode", "5é73"}}),
         "hoofdcode", std::string("5é73")},
        {"an accented line code is too short only by its characters",
         r("23", "1000é0CC", 1, {{"tekstrtf", "regel"}}), "tekstrtf", std::string("regel")},
    };
    for (const auto& c : cases) {
        session_.close_all();
        fs::remove(working_copy());
        make({type_row("2010", "B"), r("23", "10003000", 0), c.row});
        run();
        // The search uses the line code as it was laid down, so 1000é0CC must itself have come
        // through unchanged for its case to get past this.
        ASSERT_TRUE(go_to(c.row)) << c.why;
        expect_field(c.field, c.expected, c.why);
    }
}

// Rows that one walk finds for a later step get what that step's own walk would give
// them: in its order, and after the steps between.
TEST_F(normalise, rows_found_ahead_get_what_their_own_step_gives)
{
    struct ahead_case
    {
        const char* why;
        std::vector<row_t> rows;
        // `calc_only` shapes the table and `nieuw` is handed to the run; the budget case needs
        // both, since group 96 is dropped from a new calculation.
        bool calc_only, nieuw;
        const char* prefix;
        std::vector<std::string> expected;
        std::vector<std::string> removed;
    };
    // One return goes per line, so "een\r\r" keeps one, and the text that ends in a brace has no
    // return at its end to lose. In the tab case "1\t2" sorts before "11" and "111", but as "12"
    // it comes after them. The lines therefore end in the order 2, 3, 1, and each must still have
    // lost its return exactly once.
    const std::vector<ahead_case> cases = {
        {"each calculation line loses one closing return",
         {type_row("2010", "B"), r("23", "10004000", 0),
          r("23", "100040CC", 1, {{"tekstrtf", "een\r\r"}}),
          r("23", "100040CC", 2, {{"tekstrtf", "twee\r  "}}),
          r("23", "100040CC", 3, {{"tekstrtf", "{\\rtf drie\r}"}})},
         false,
         false,
         "23|100040CC|",
         {"23|100040CC|1|een\r|||0|0.00|", "23|100040CC|2|twee|||0|0.00|",
          "23|100040CC|3|{\\rtf drie\r}|||0|0.00|"},
         {}},
        {"also when a tab leaving a main code moves a line in the order",
         {type_row("2010", "B"), r("23", "10004000", 0),
          r("23", "100040CC", 1, {{"tekstrtf", "een\r"}, {"hoofdcode", "1\t2"}}),
          r("23", "100040CC", 2, {{"tekstrtf", "twee\r"}, {"hoofdcode", "11"}}),
          r("23", "100040CC", 3, {{"tekstrtf", "drie\r"}, {"hoofdcode", "111"}})},
         false,
         false,
         "23|100040CC|",
         {"23|100040CC|2|twee|||0|0.00|", "23|100040CC|3|drie|||0|0.00|",
          "23|100040CC|1|een|||0|0.00|"},
         {}},
        {"a budget line a new calculation drops keeps its text in the list",
         {type_row("2015", "B"), r("23", "96001000", 0),
          r("23", "960010CC", 1, {{"tekstrtf", "bijdrage\r"}})},
         true,
         true,
         "23|960010CC|",
         {},
         {"23 960010CC   1: bijdrage\r"}},
        {"empty fill-in rows are listed in the order their work package gives",
         {type_row("2010", "B"), r("23", "10005000", 0),
          r("23", "10005001", 1, {{"defi_inh", "AB"}, {"wpakket", "WP1"}}),
          r("23", "10005001", 2, {{"defi_inh", "AB"}, {"wpakket", "WP9"}, {"tekstrtf", "{}"}}),
          r("23", "10005001", 3, {{"defi_inh", "AB"}, {"tekstrtf", "{} "}})},
         false,
         false,
         "23|10005001|",
         {"23|10005001|1||||0|0.00|9"},
         {"23 10005001   2: {}", "23 10005001   3: {} "}},
    };
    for (const auto& c : cases) {
        session_.close_all();
        fs::remove(working_copy());
        make(c.rows, false, c.calc_only);
        const auto result = run(c.nieuw);
        EXPECT_EQ(rows_of(c.prefix), c.expected) << c.why;
        EXPECT_EQ(result.removed, c.removed) << c.why;
    }
}

// Steps that look at one group of rows find it by its place in zp1: free rows, the items
// of group 91 and the tail items of a calculation.
TEST_F(normalise, rows_found_by_their_place_in_the_order)
{
    struct place_case
    {
        const char* why;
        std::vector<row_t> rows;
        std::vector<typed_item> typed;
        bool calc_only;
        const char* prefix;
        bool present;
        std::vector<std::string> removed;
    };
    // A free row has a part of two blanks, hence the prefix "  |" and the three blanks in front of
    // 1234 in the report. The free row without content goes unreported. No general file is set
    // here, so the one-time total is made by the run itself, and it takes a real item such as
    // 91001000: the heading "91    00" lies in the same group but does not count.
    const std::vector<place_case> cases = {
        {"free rows go, their content is reported",
         {type_row("2010", "B"), r("", "1234", 0, {{"tekst", "vrij"}}), r("", "", 2)},
         {},
         false,
         "  |",
         false,
         {"   1234   0: vrij"}},
        {"a 91 item brings the one-time total",
         {type_row("2010", "B")},
         {{"910010", ""}},
         false,
         "23|91999000|1|Totaal eenmalige kosten",
         true,
         {}},
        {"a 91 heading alone does not",
         {type_row("2010", "B"), r("23", "91    00", 1, {{"tekstrtf", "kop"}})},
         {},
         false,
         "23|91999000",
         false,
         {}},
        {"nor do items of other groups",
         {type_row("2010", "B")},
         {{"920010", ""}},
         false,
         "23|91999000",
         false,
         {}},
        {"a calculation with a tail item gets the tail heading",
         {type_row("2015", "B")},
         {{"950010", ""}},
         true,
         "23|9     00|1|STAARTPOSTEN",
         true,
         {}},
        {"a calculation without one does not",
         {type_row("2015", "B")},
         {{"100010", ""}},
         true,
         "23|9     00",
         false,
         {}},
    };
    for (const auto& c : cases) {
        session_.close_all();
        fs::remove(working_copy());
        make(c.rows, c.typed, c.calc_only);
        const auto result = run();
        // A row can be absent for two reasons, never made or removed again; the list compared
        // below shows whether content was taken out on the way.
        EXPECT_EQ(has(c.prefix), c.present) << c.why;
        EXPECT_EQ(result.removed, c.removed) << c.why;
    }
}

// The keys (part|line code|line) of the rows of parts 39 and 40 of `t`, sorted.
std::vector<std::string> tender_keys(xbase::table& t)
{
    std::vector<std::string> out;
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string part = t.get("bestekdeel").as_string();
        if (part == "39" || part == "40")
            out.push_back(part + "|" + text::rtrim(t.get("indicatief").as_string()) + "|" +
                          text::str(t.get("regelnr").as_number(), 1));
    }
    // The standard table and the document are not walked in the same set order, so sorting is what
    // makes their lists comparable.
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(normalise, a_new_tender_form_takes_the_standard_tender_parts)
{
    for (const char* f : {"dbstk2015.dbf", "dbstk2015.fpt"})
        fs::copy_file(fs::path(SAMPLE_DATA_DIR) / f, data_ / f);
    std::vector<std::string> standard;
    {
        // A session of its own, gone at the end of the block, so the table is closed again before
        // the run needs it. The keys are copies and outlive it.
        xbase::session s;
        standard = tender_keys(s.open(data_ / "dbstk2015.dbf"));
    }
    // The sample's empty tender form of 2010, whose tender parts are of an older version
    // than the standard table's, stands in for a template: a standard one where the maker
    // keeps them (the data folder, a name beginning with RAW), or a user's own.
    struct template_case
    {
        const char* why;
        fs::path folder;
        bool takes_standard;
    };
    // Both templates are the same files under the same name beginning with RAW, so the folder is
    // the only thing that can make the outcomes differ.
    const template_case cases[] = {
        {"a standard template", data_, true},
        {"a template of the user's", root_ / "sjablonen", false},
    };
    for (const template_case& c : cases) {
        SCOPED_TRACE(c.why);
        session_.close_all();
        fs::create_directories(c.folder);
        const fs::path chosen = c.folder / "RAW inschrijvingsstaat";
        for (const char* ext : {".dbf", ".fpt"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string("dinschr2010") + ext),
                          chosen.string() + ext, fs::copy_options::overwrite_existing);
        std::vector<std::string> own;
        {
            xbase::session s;
            own = tender_keys(s.open(chosen.string() + ".dbf"));
        }
        // Guards the comparison after the run: if both lists were equal, it could not tell whether
        // the parts had been replaced.
        ASSERT_NE(own, standard) << "the template's own tender parts must differ";
        // "Nieuw bestek" on the template, then the window's start of the new document.
        doc_test::window_double w(root_, data_, work_, "pc1#anna");
        ASSERT_TRUE(tarnok::newbestek(w, chosen.string() + ".dbf"));
        // newbestek leaves in the window where it put the working copy and which sort of template
        // was chosen. Both have to be handed on before the document is opened and normalised.
        host_.temporary = w.working;
        context.sjabloongebruikt = w.sjabloon;
        open_document();
        start();
        ASSERT_TRUE(l->s_inschr);
        run(true);
        // The keys only show which rows there are. The two texts checked next show that the
        // content, too, is that of the 2015 table.
        EXPECT_EQ(tender_keys(session_.get(host_.alias)), c.takes_standard ? standard : own);
        EXPECT_EQ(has("39|01|1|Voorblad van de inschrijvingsstaat (2015)|"), c.takes_standard);
        EXPECT_EQ(has("40|01|1|Inschrijvingsbiljet (2015)|"), c.takes_standard);
    }
}

TEST_F(normalise, the_erp_link_adds_surcharge_items_per_company_unit)
{
    settings_.issap = true;
    make({type_row("2015", "B"), r("23", "90000000", 0, {{"tekstrtf", "oude toeslag"}})},
         {{"100010", "m2"}}, true);
    // A company unit is fourteen texts: here its code, its name and the rates for hours, materials
    // and services. The second unit is wholly empty and must add no rows.
    std::array<std::string, 14> unit{}, empty{};
    unit[0] = "A1";
    unit[1] = "Wegen";
    unit[2] = "10.00";
    unit[3] = " 5.00";
    unit[4] = " 2.50";
    l->opslagen = {unit, empty};
    const auto result = run();
    // Made after the item pass: its rules reach these rows at the next open.
    auto label = [&](const std::string& t, const std::string& value) {
        // The name is padded to 60 characters, so a value begins at position 61.
        return text::padr(t, 60) + value;
    };
    const auto items = rows_of("23|900");
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items[0], "23|9000  00|0|Toeslagen Wegen|||0|0.00|");
    EXPECT_EQ(items[2], "23|90000000|0|" + label("Toeslag uren vast", "") + "|EUR||0|0.00|");
    // The rates come out multiplied by a hundred: 10.00 for hours reads 1000, 5.00 for materials
    // 500 and 2.50 for services 250. The fixed surcharge above has no value.
    EXPECT_EQ(items[4], "23|90001000|0|" + label("Toeslagen uren", "1000") + "|EUR||0|0.00|");
    EXPECT_EQ(items[7], "23|90002000|1|" + text::left(label("Toeslagen materialen", "500"), 50) +
                            "|EUR||0|0.00|");
    EXPECT_EQ(items[8], "23|90003000|0|" + label("Toeslagen diensten", "250") + "|EUR||0|0.00|");
    EXPECT_EQ(result.removed, std::vector<std::string>{"23 90000000   0: oude toeslag"});
}

} // namespace
} // namespace document_test
