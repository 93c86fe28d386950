// The materials list ("bouwstoffen") and the error report ("foutrapport") through the
// real driver, each over one document that holds every case.

#include "tests/grid/exchange_document.h"
#include "tests/reports/bestek/calc_fixture.h"

namespace tarnok {
namespace {

// On the calculation's engine, which drops the build-up lines; its set-up gives part 23
// its title.
class material_and_error_lists : public calc_fixture
{
public:
    // An item typed as the fixture types it (its unit, and its quantity when not 0), its
    // settlement code then chosen in the code cell of its text row.
    void typed_item(const std::string& number, const std::string& typed, const std::string& unit,
                    double quantity, const std::string& code)
    {
        item(number, typed, quantity, 0, {{"eenheid", unit}});
        const long text_row = record_of("23", number + "00", 1);
        ASSERT_NE(text_row, 0) << number;
        xbase::table& t = ordered();
        t.go(text_row);
        document::store_settlement_code(t, code);
    }
    // A further line added under the item's last line as the line editor adds it, its text
    // typed, its unit and settlement code chosen in their cells, its quantity, when given,
    // typed in the quantity cell.
    void typed_line(const std::string& number, const std::string& typed, const std::string& unit,
                    const std::string& code, std::optional<double> quantity = {})
    {
        double last = 1;
        while (record_of("23", number + "00", last + 1) != 0)
            ++last;
        const long added = line_after(record_of("23", number + "00", last), typed);
        ASSERT_NE(added, 0) << number;
        xbase::table& t = ordered();
        t.go(added);
        document::store_unit(t, unit);
        document::store_settlement_code(t, code);
        if (quantity) {
            t.go(added);
            document::store_row_quantity(t, engine(), t.get("hoeveelhd").as_number(), *quantity);
        }
    }
    // Line 1 of deficode `content` at `position` of item 010010; 0 when there is none.
    long choice_row(const std::string& position, const std::string& content)
    {
        xbase::table& t = ordered();
        const std::string key = "010010" + position;
        for (bool at = document::seek_row(t, "23" + key); at && !t.eof(); t.skip())
            if (::text::rtrim(t.get("indicatief").as_string()) != key)
                break;
            else if (t.get("defi_inh").as_string() == content && t.get("regelnr").as_number() == 1)
                return t.recno();
        ADD_FAILURE() << "no deficode " << position << content;
        return 0;
    }
    // A row's text typed, its unit, quantity and settlement code typed in their cells.
    void typed_cells(long record, const std::string& typed, const std::string& unit,
                     double quantity, const std::string& code)
    {
        ASSERT_NE(record, 0) << typed;
        type_text(record, typed);
        xbase::table& t = ordered();
        t.go(record);
        document::store_unit(t, unit);
        document::store_settlement_code(t, code);
        t.go(record);
        document::store_row_quantity(t, engine(), t.get("hoeveelhd").as_number(), quantity);
    }
    // The y of the first word of a line's text.
    double y_of(const std::string& what) const
    {
        const auto* w = word(what);
        return w ? w->y_min : -1;
    }
};

TEST_F(material_and_error_lists, materials_by_kind)
{
    // Item 010010 dropped from the catalogue with deficodes 1001 and 2001 chosen, the
    // alternatives then shown; its lines, the chosen position and an unchosen alternative
    // typed in their cells, a further line added under the chosen one of position 20.
    s_.open(data_ / "cat2015.dbf", "cat");
    ordered();
    bestek_fixture::content_window_.deficodesgeselecteerd() = "10012001";
    ASSERT_TRUE(content().insertbestekspost("010010", "711010", {}));
    ASSERT_TRUE(document::seek_row(ordered(), "23010010"));
    content().adddeficodes(true);
    typed_cells(record_of("23", "01001000", 1), "Eerstepost eigen regel", "m2", 5, "L");
    typed_cells(record_of("23", "01001000", 2), "Zand vervolgregel", "m3", 3, "T");
    typed_cells(choice_row("10", "01"), "Grind positie", "ton", 2, "L");
    typed_cells(choice_row("20", "02"), "Nietgekozen alternatief", "ton", 4, "L");
    line_after(choice_row("20", "01"), "Restregel alternatief");
    typed_item("010020", "Tweedepost eigen regel", "m2", 1, "N");
    typed_line("010020", "Klei terbeschikking", "m3", "T", 7);
    typed_item("010030", "Derdepost alleen eerste regel", "m2", 9, "L");
    typed_item("010040", "Vierdepost eigen regel", "m2", 1, "N");
    typed_line("010040", "Nulregel leveren", "m3", "L", 0);
    typed_line("010040", "Inlichtingregel", "m3", "I", 6);
    // A build-up line with a quantity, "L" chosen in its code cell: still no material.
    buildup("010040", "T200", 6, std::nullopt);
    ASSERT_TRUE(go_line("010040", "T200"));
    document::store_settlement_code(ordered(), "L");

    struct a_case
    {
        int kind;
        std::vector<std::string> present, absent;
    } cases[] = {
        {1,
         {"Bouwstoffen", "Eerstepost", "Zand", "Grind", "Restregel", "Klei", "Nulregel",
          "Inlichtingregel"},
         {"Nietgekozen", "Derdepost", "Hydraulische"}},
        {2, {"Bouwstoffen (leveren)", "Grind", "Restregel"}, {"Klei", "Tweedepost", "Nulregel"}},
        {3, {"Bouwstoffen (ter beschikking gesteld)", "Zand", "Klei"}, {"Grind", "Vierdepost"}},
        {4, {"Bouwstoffen (ter inlichting)", "Nulregel", "Inlichtingregel"}, {"Zand", "Grind"}},
    };
    for (const a_case& c : cases) {
        options.b_bouwstoffen = c.kind;
        print("bouwstoffen");
        SCOPED_TRACE(std::to_string(c.kind) + ": " + text());
        for (const std::string& p : c.present)
            EXPECT_TRUE(has(p)) << p;
        for (const std::string& a : c.absent)
            EXPECT_FALSE(has(a)) << a;
    }
    // Kind 1: the first item once, then its groups; an empty line only before the next
    // item.
    options.b_bouwstoffen = 1;
    print("bouwstoffen");
    int heads = 0;
    for (const std::string& l : lines())
        if (l.find("010010") != std::string::npos) ++heads;
    EXPECT_EQ(heads, 1) << text();
    const double step = y_of("Grind") - y_of("Zand");
    EXPECT_GT(step, 0);
    EXPECT_LT(step, 1.5 * (y_of("Restregel") - y_of("Grind")) + 0.5);
    EXPECT_GT(y_of("010020") - y_of("Restregel"), 1.7 * step) << text();
}

TEST_F(material_and_error_lists, materials_none_gives_header_alone)
{
    typed_item("010010", "Alleen tekst", "m2", 1, "N");
    print("bouwstoffen");
    EXPECT_EQ(pages(), 1);
    EXPECT_TRUE(has("Bouwstoffen")) << text();
    EXPECT_FALSE(has("Alleen")) << text();
}

TEST_F(material_and_error_lists, error_report_findings_and_remarks)
{
    struct a_case
    {
        std::string number, text, unit;
        double quantity;
        std::string code;
        bool listed;
        std::string remark;
    } cases[] = {
        {"010010", "Blanko {  } stuks", "m2", 5, "N", true, "Invultekst ontbreekt"},
        {"010020", "Gevuld { x } stuks", "m2", 5, "N", false, ""},
        {"010030", "Sterren { ** } stuks", "m2", 5, "N", true, "Invultekst ontbreekt"},
        {"010040", "Leegpaar {} en }", "m2", 5, "N", true, "Invultekst ontbreekt"},
        {"010050", "Zonderblank {} en}", "m2", 5, "N", false, ""},
        {"010060", "Alleensterren * }", "m2", 5, "N", false, ""},
        {"950010", "Stelpostv bedrag", "EUR", 0, "V", true, ""},
        {"950020", "Stelpostn bedrag", "EUR", 0, "N", true, "Code hoeveelheid is niet correct"},
        {"010070", "Europost eerste", "EUR", 0, "N", false, ""},
        {"010080", "Dagpost eerste", "DAG", 0, "N", true, "Hoeveelheid is niet ingevuld"},
        {"010090", "Dpost eerste", "D", 0, "N", false, ""},
        {"010100", "Geeneenheid post", "", 4, "N", true, "Eenheid is niet ingevuld"},
        {"010110", "Geencode post", "m2", 4, "", true, "Code hoeveelheid is niet ingevuld"},
        {"010121", "Subpost leeg", "m2", 0, "N", true, "Hoeveelheid is niet ingevuld"},
    };
    for (const a_case& c : cases)
        typed_item(c.number, c.text, c.unit, c.quantity, c.code);
    typed_item("010130", "Vervolgpost eerste", "m2", 1, "N");
    typed_line("010130", "Vervolgregel euro", "EUR", "N");
    typed_line("010130", "Vervolgregel drie", "", "");
    buildup("010130", "T200", 0, std::nullopt);
    // A money unit "D" on the first line is judged by its code alone, also when a later
    // line lists the group.
    typed_item("010140", "Dagloonpost eerste", "D", 0, "N");
    typed_line("010140", "Dagloonvervolg", "m2", "N");
    print("foutrapport");
    const std::vector<std::string> all = lines();
    SCOPED_TRACE(text());
    EXPECT_TRUE(has("Foutrapport"));
    EXPECT_FALSE(has("Hydraulische")) << "a build-up line is never examined";
    for (const a_case& c : cases) {
        const std::string first = c.text.substr(0, c.text.find(' '));
        EXPECT_EQ(has(first), c.listed) << c.number;
        if (!c.listed) continue;
        // The remark stands on the line right after the row's text.
        const auto at = std::find_if(all.begin(), all.end(), [&](const std::string& l) {
            return l.find(first) != std::string::npos;
        });
        ASSERT_NE(at, all.end());
        const std::string next = at + 1 == all.end() ? std::string() : *(at + 1);
        for (const char* r : {"Invultekst", "Code hoeveelheid", "Hoeveelheid is", "Eenheid is"}) {
            if (c.remark.empty() || c.remark.find(r) == std::string::npos) {
                EXPECT_EQ(next.find(r), std::string::npos) << c.number << ": " << next;
            }
        }
        if (!c.remark.empty()) {
            EXPECT_NE(next.find(c.remark), std::string::npos) << c.number;
        }
    }
    // The continuation line is a finding, its group printed whole, one empty line between
    // groups and none inside one.
    EXPECT_TRUE(has("Vervolgpost eerste"));
    {
        const auto d = std::find_if(all.begin(), all.end(), [](const std::string& l) {
            return l.find("Dagloonpost eerste") != std::string::npos;
        });
        ASSERT_NE(d, all.end());
        ASSERT_NE(d + 1, all.end());
        EXPECT_NE((d + 1)->find("Dagloonvervolg"), std::string::npos) << "no remark: " << *(d + 1);
    }
    EXPECT_TRUE(has("Hoeveelheid is niet ingevuld"));
    const double inside = y_of("Vervolgregel") - y_of("Vervolgpost");
    EXPECT_GT(inside, 0);
    EXPECT_LT(inside, 1.5 * (y_of("Eenheid") - y_of("Geeneenheid")) + 0.5);
    EXPECT_GT(y_of("Geencode") - y_of("Eenheid"), 1.7 * (y_of("Eenheid") - y_of("Geeneenheid")));
}

// A heading's lines keep the unit and settlement code a client's RAW text file gives them (the
// window's cells are locked on a heading, so only such a file brings them in): neither list
// ever takes a heading, while the items beside it are listed.
TEST_F(material_and_error_lists, headings_of_a_client_bestek_are_never_listed)
{
    // On a heading's line the digit 0 is "L"; the reader numbers a heading's lines from 2, and
    // the open joins them into its text row but for a fill-in line (content 09).
    const std::vector<rsu_line> lines = {
        {"01    00", "00", "HOOFDSTUK EEN", "000000", "00", "", 0, ""},
        {"01    00", "01", "Kopleveren zand", "000000", "09", "m3", 3, "0"},
        {"02    00", "00", "Kopeenheid zonder hoeveelheid", "000000", "00", "m2", 0, ""},
        {"01001000", "00", "Ontgraven", "711010", "00", "", 0, "0"},
        {"01001000", "01", "Ontgraven", "711010", "00", "m3", 4, "1"},
        {"01001000", "02", "Grindlevering", "711010", "00", "ton", 2, "0"},
        {"02001000", "00", "Bestraten", "721010", "00", "", 0, "0"},
        {"02001000", "01", "Leegpost bestraten", "721010", "00", "m2", 0, "1"},
    };
    QTemporaryDir read;
    make_from_read_copy(read_raw_text_document(read, bestek_2005_records_of(lines)));

    // What the reading and the start kept, else the lists below prove nothing: the units and
    // the code; the start clears every heading's quantity.
    xbase::table& t = ordered();
    const long fill_in = record_of("23", "01    00", 2), unit = record_of("23", "02    00", 1);
    ASSERT_TRUE(fill_in && unit);
    t.go(fill_in);
    EXPECT_EQ(text::rtrim(t.get("eenheid").as_string()), "m3");
    EXPECT_EQ(text::rtrim(t.get("code_hvh").as_string()), "L");
    EXPECT_EQ(t.get("hoeveelhd").as_number(), 0);
    t.go(unit);
    EXPECT_EQ(text::rtrim(t.get("eenheid").as_string()), "m2");

    struct a_case
    {
        std::string kind;
        int materials;
        std::vector<std::string> present;
    } cases[] = {
        {"bouwstoffen", 1, {"Bouwstoffen", "Grindlevering"}},
        {"bouwstoffen", 2, {"Bouwstoffen (leveren)", "Grindlevering"}},
        {"foutrapport", 1, {"Foutrapport", "Leegpost", "Hoeveelheid is niet ingevuld"}},
    };
    for (const a_case& c : cases) {
        options.b_bouwstoffen = c.materials;
        print(c.kind);
        SCOPED_TRACE(c.kind + " " + std::to_string(c.materials) + ": " + text());
        for (const std::string& p : c.present)
            EXPECT_TRUE(has(p)) << p;
        // Whatever the case a list prints a heading's text in.
        for (const char* heading : {"HOOFDSTUK", "KOPLEVEREN", "KOPEENHEID"})
            EXPECT_EQ(::text::upper(text()).find(heading), std::string::npos) << heading;
    }
}

} // namespace
} // namespace tarnok
