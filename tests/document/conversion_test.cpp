/*
 * Converts documents of the older layout, which hold one row per printed line, and checks the
 * joined texts and the rows that must be gone. convert() writes the given rows to a table that
 * lacks the three newest fields, runs converteernaarrtf on it and hands back the session's current
 * table. find() and field_of() then read that table by record number and move its record pointer
 * as they go. Further tests cover the cases in which the conversion joins less, takes another
 * template or leaves the table alone.
 */
#include "document_fixture.h"

#include "document/conversion.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <optional>

namespace document_test {
namespace {

using row_t = std::map<std::string, value>;

// Builds one row as a map from field name to value. The four named fields are written last and win
// over entries of the same name in `more`.
row_t r(const std::string& part, const std::string& ind, double line, const std::string& tekst,
        row_t more = {})
{
    more["bestekdeel"] = part;
    more["indicatief"] = ind;
    more["regelnr"] = line;
    more["tekst"] = tekst;
    return more;
}

// An older-layout document: one row per printed line, no memo text.
std::vector<row_t> old_document(const std::string& kind = "B", const std::string& open = "N")
{
    return {
        r("00", "10", 0, "", {{"eenheid", "2010"}, {"opmaakcode", kind}, {"code_aanw", open}}),
        r("00", "2001", 1, "Kop regel een"),
        r("00", "2002", 1, "Kop regel twee"),
        r("00", "2003", 1, ""),
        r("00", "2011", 1, "Enkele kopregel"),
        r("03", "000003", 1, "ARW 2016"),
        r("05", "01", 1, "Paragraaftitel"),
        r("05", "0101", 0, "kop van alinea"),
        r("05", "0101", 1, "Het ontgra-"),
        r("05", "0101", 2, "   ven van grond\r"),
        r("05", "0101", 3, "Nieuwe alinea"),
        r("05", "0101", 4, "  @ alleen voor de schrijver"),
        r("10", "0201", 1, "Vaste tekst"),
        r("10", "0901", 1, "Vrije tekst"),
        r("22", "0101", 0, "verklaring"),
        r("22", "0101", 1, "Regel\r\n een"),
        r("23", "9", 0, "STAARTPOSTEN", {{"aard_regel", "0"}}),
        r("23", "91", 0, "EENMALIGE KOSTEN", {{"aard_regel", "0"}}),
        r("23", "711010OA", 10, "Notitie een"),
        r("23", "711010OA", 11, "en twee"),
        r("23", "71101000", 0, "Ontgraven\r", {{"aard_regel", "0"}}),
        r("23", "71101000", 1, "Ontgraven van grond volgens", {{"aard_regel", "0"}}),
        r("23", "71101000", 2, " tekening {nr}", {{"aard_regel", "9"}}),
        r("23", "71101010", 1, "grondsoort", {{"aard_regel", "9"}, {"defi_inh", "9"}}),
        r("23", "71102000", 1, "123456789{", {{"aard_regel", "0"}, {"code_aanw", "1"}}),
        r("23", "71103000", 1, "Diepte {abc} m", {{"aard_regel", "0"}}),
        r("23", "71103000", 2, "oppervlak",
          {{"aard_regel", "9"}, {"eenheid", "m2"}, {"hoofdcode", "711099"}}),
        r("23", "711010CC", 1, std::string(45, 'g'), {{"hoofdcode", "1001"}}),
        r("23", "711010CC", 2, "abcdefghij", {{"hoofdcode", "1001"}}),
        r("23", "711010CC", 1, std::string(45, 'w'), {{"hoofdcode", "1002"}, {"aard_regel", "W"}}),
        r("23", "711010CC", 2, "abcdefghij", {{"hoofdcode", "1002"}, {"aard_regel", "W"}}),
        r("27", "24010100", 1, "Extra"),
        r("27", "24010100", 2, "declaratie"),
        r("30", "01000000", 0, "", {{"opmaakcode", "L"}}),
        r("30", "01010000", 1, "titel artikel"),
        r("30", "01010101", 1, "Bepaling tekst"),
        r("30", "01010101", 2, "vervolg"),
        r("40", "0101", 1, "Behoort bij: bestek 2024-01", {{"aard_regel", "0"}}),
        r("40", "0102", 1, " deel B", {{"aard_regel", "9"}}),
        r("40", "0103", 1, "uitvoering van het werk", {{"aard_regel", "0"}}),
        r("40", "0104", 1, " in Utrecht", {{"aard_regel", "9"}}),
        r("60", "0101", 1, "Naam        :"),
        r("60", "0601", 1, "Later formulier"),
        r("80", "0010", 1, "Tarief\r"),
    };
}

class conversion : public document_folder
{
protected:
    // The template needs both files, since the text of its memo fields is kept in the .fpt. data_
    // is read after the base class has run.
    void SetUp() override
    {
        document_folder::SetUp();
        for (const char* f : {"dbstk2010.dbf", "dbstk2010.fpt"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / f, data_ / f);
    }
    // Cuts the last three fields by position. Adding a field at the end of document_fields() would
    // make this drop the wrong ones, and a table that still has tekstrtf is not converted.
    static std::vector<xbase::field_def> old_fields()
    {
        auto f = tarnok::document::document_fields();
        f.resize(f.size() - 3); // no tekstrtf, niet, maxvrij
        return f;
    }
    // Writes the rows, converts them and returns the table that is current afterwards. A
    // conversion that reports false fails the test here, but the function goes on, as ASSERT
    // cannot be used where a value is returned.
    xbase::table& convert(const std::vector<row_t>& rows,
                          tarnok::document::conversion_options o = {})
    {
        const auto f = old_fields();
        std::vector<std::vector<value>> values;
        for (const auto& row : rows)
            values.push_back(row_values(f, row));
        make_document(f, values);
        EXPECT_TRUE(tarnok::document::converteernaarrtf(session_, host_.alias, settings_, o));
        return session_.current();
    }
    // The live row of that part, line code and line number (and main code when given).
    std::optional<long> find(const std::string& part, const std::string& ind, double line,
                             const std::string& main = {})
    {
        // Walks the records by number, so neither an index order nor a sort affects the result,
        // and skips deleted rows, which is how a row joined into another counts as gone. On
        // success the table stays on the record found, and callers read further fields from there.
        // Without a main code the first match is taken.
        xbase::table& t = session_.current();
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (t.deleted() || t.get("bestekdeel").as_string() != part ||
                text::rtrim(t.get("indicatief").as_string()) != ind ||
                t.get("regelnr").as_number() != line)
                continue;
            if (!main.empty() && text::rtrim(t.get("hoofdcode").as_string()) != main) continue;
            return n;
        }
        return std::nullopt;
    }
    // Trims blanks on the right, so it cannot show a text that wrongly ends in them; where that
    // matters the field is read directly.
    std::string field_of(long n, const char* field)
    {
        xbase::table& t = session_.current();
        t.go(n);
        return text::rtrim(t.get(field).as_string());
    }
};

struct converted_case
{
    const char* reason;
    const char* part;
    const char* ind;
    double line;
    std::string tekstrtf;
    // Left empty, maxvrij and niet are still compared and must be empty in the row; an empty main
    // code just leaves the search wider.
    std::string maxvrij = {};
    std::string niet = {};
    std::string main = {};
};

TEST_F(conversion, joins_the_lines_of_an_old_layout_document)
{
    convert(old_document());
    // Some expected values worked out. A closed field counts its content: {nr} gives 2 and {abc}
    // gives 3. The calculation line has 45 characters, a blank and four more, which makes 50; the
    // work-package line runs on to 56. "Het ontgra-" and "   ven van grond" lose the hyphen and
    // the leading blanks and become one word, while the CR after "grond" stays as a CR LF before
    // the next line.
    const std::vector<converted_case> cases{
        {"header lines joined, the empty third one leaves no break", "00", "2001", 1,
         "Kop regel een\rKop regel twee"},
        {"a header group of one line", "00", "2011", 1, "Enkele kopregel"},
        {"a paragraph head in capitals", "05", "0101", 0, "KOP VAN ALINEA"},
        {"hyphen joined without blank, CR kept as a break, @ rows left out", "05", "0101", 1,
         "Het ontgraven van grond\r\nNieuwe alinea"},
        {"a fixed paragraph of part 0", "10", "0201", 1, "Vaste tekst", "", "MV"},
        {"a paragraph after the fixed ones", "10", "0901", 1, "Vrije tekst"},
        {"the declaration head in capitals", "22", "0101", 0, "VERKLARING"},
        {"the declaration without line breaks", "22", "0101", 1, "Regel een"},
        {"a note takes the lines after it", "23", "711010OA", 10, "Notitie een en twee"},
        {"an item head keeps one line", "23", "71101000", 0, "Ontgraven"},
        {"free rows joined without separator", "23", "71101000", 1,
         "Ontgraven van grond volgens tekening {nr}", "2"},
        {"a free deficode content becomes a field", "23", "71101010", 1, "{grondsoort", "99"},
        {"an open field at the end", "23", "71102000", 1, "123456789{.....", "140"},
        {"a closed field", "23", "71103000", 1, "Diepte {abc} m", "3"},
        {"a fill-in row of a free main code", "23", "71103000", 2, "{oppervlak", "99"},
        {"a calculation line keeps 50 characters", "23", "711010CC", 1,
         std::string(45, 'g') + " abcd", "", "", "1001"},
        {"a work-package line keeps its whole text", "23", "711010CC", 1,
         std::string(45, 'w') + " abcdefghij", "", "", "1002"},
        {"an extra claim joined", "27", "24010100", 1, "Extra declaratie"},
        {"a clause title in capitals", "30", "01010000", 1, "TITEL ARTIKEL"},
        {"a clause joined", "30", "01010101", 1, "Bepaling tekst vervolg"},
        {"a registration form with its tab", "60", "0101", 1, "Naam\t:"},
        {"a tariff", "80", "0010", 1, "Tarief"},
        {"the work text in the standard form", "40", "03", 1,
         "voor het werk { het werk in Utrecht", "60"},
        {"the tender rules in the standard form", "40", "05", 1,
         "onder toepassing van {Aanbestedingsreglement Werken 2016", "20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // Leaves the table on the row found, which the next read of tekstrtf relies on. That read
        // is not trimmed, so a stray blank or CR at the end fails the case.
        const auto n = find(c.part, c.ind, c.line, c.main);
        ASSERT_TRUE(n.has_value());
        EXPECT_EQ(session_.current().get("tekstrtf").as_string(), c.tekstrtf);
        EXPECT_EQ(field_of(*n, "maxvrij"), c.maxvrij);
        EXPECT_EQ(field_of(*n, "niet"), c.niet);
    }
    // A row that must no longer exist as a live record.
    struct gone_case
    {
        const char* part;
        const char* ind;
        double line;
    };
    // Two kinds of rows: lines whose text went into the line before, such as 2002 into 2001, and
    // rows dropped altogether, such as paragraph title 05 01, tail item 91 and form 0601. Row 40
    // 0101 gives way to the standard form, which took over its text.
    for (const auto& g : std::vector<gone_case>{{"00", "2002", 1},
                                                {"00", "2003", 1},
                                                {"05", "01", 1},
                                                {"05", "0101", 2},
                                                {"23", "91", 0},
                                                {"23", "711010OA", 11},
                                                {"23", "71101000", 2},
                                                {"23", "711010CC", 2},
                                                {"27", "24010100", 2},
                                                {"30", "01010101", 2},
                                                {"60", "0601", 1},
                                                {"40", "0101", 1}})
        EXPECT_FALSE(find(g.part, g.ind, g.line)) << g.part << g.ind << " " << g.line;

    // The heading of the tail items stays, although item 91 below it is removed.
    EXPECT_TRUE(find("23", "9", 0));
    const auto fill_row = find("23", "71103000", 2);
    // The row went in with aard_regel 9; turning its text into a fill-in field also changes that
    // to 1.
    EXPECT_EQ(field_of(*fill_row, "aard_regel"), "1");
    // Text rows lose `tekst`; the settings rows keep it.
    EXPECT_EQ(field_of(*find("23", "71101000", 1), "tekst"), "");
    EXPECT_EQ(field_of(*find("03", "000003", 1), "tekst"), "ARW 2016");
    for (const char* f : {"tekstrtf", "niet", "maxvrij"})
        EXPECT_TRUE(session_.current().has_field(f)) << f;
    EXPECT_TRUE(session_.current().has_tag("zp1"));
}

TEST_F(conversion, each_header_group_joins_up_to_three_lines)
{
    const char* const groups[] = {"002001", "002011", "002021", "002026", "002031",
                                  "002041", "002051", "002061", "002071", "002081",
                                  "002087", "002093", "032001"};
    std::vector<row_t> rows{r("00", "10", 0, "", {{"eenheid", "2010"}})};
    for (const char* g : groups) {
        std::string code = g;
        for (const char* line : {"een", "twee", "drie"}) {
            rows.push_back(r(code.substr(0, 2), code.substr(2), 1, std::string(g) + " " + line));
            // Steps to the next line code by raising the last digit. This needs no carry because
            // the codes listed end in 7 at most, which puts the third line at 9; the value after
            // that is not used.
            code.back() = static_cast<char>(code.back() + 1);
        }
    }
    convert(rows);
    for (const char* g : groups) {
        SCOPED_TRACE(g);
        const std::string code = g;
        const auto n = find(code.substr(0, 2), code.substr(2), 1);
        ASSERT_TRUE(n);
        // Each line starts with the code of its group, so a line joined into the wrong group would
        // show.
        EXPECT_EQ(field_of(*n, "tekstrtf"), code + " een\r" + code + " twee\r" + code + " drie");
        std::string second = code;
        second.back() = static_cast<char>(second.back() + 1);
        // The second line stands for the joined ones: its text is in the first row now, and its
        // own row must be gone.
        EXPECT_FALSE(find(second.substr(0, 2), second.substr(2), 1));
    }
}

TEST_F(conversion, a_multi_layer_build_up_keeps_whole_calculation_lines)
{
    auto rows = old_document();
    // This one row makes the difference: with btw at 1 in part 02 the calculation line keeps all
    // 45 + 1 + 10 = 56 characters, where it is otherwise cut at 50.
    rows.push_back(r("02", "00", 0, "", {{"btw", 1.0}}));
    convert(rows);
    const auto n = find("23", "711010CC", 1, "1001");
    ASSERT_TRUE(n);
    EXPECT_EQ(field_of(*n, "tekstrtf"), std::string(45, 'g') + " abcdefghij");
}

TEST_F(conversion, pasted_rows_keep_their_tender_form_and_header_lines)
{
    tarnok::document::conversion_options paste;
    // Pasted rows are a piece of a document, so the header lines stay separate with their text in
    // tekst, and the old tender rows stay in place of the standard form.
    paste.paste = true;
    convert(old_document(), paste);
    EXPECT_TRUE(find("00", "2002", 1));
    EXPECT_EQ(field_of(*find("00", "2001", 1), "tekst"), "Kop regel een");
    EXPECT_TRUE(find("40", "0101", 1));
    EXPECT_FALSE(find("40", "03", 1));
}

TEST_F(conversion, an_agreement_with_open_items_takes_its_own_template)
{
    // Laid by hand: the maker's template of an agreement with open items, which the sample
    // folder does not ship; two rows of its tender form.
    const auto f = tarnok::document::document_fields();
    auto template_row = [&](const row_t& row) { return row_values(f, row); };
    // The table has the newer layout, so its texts are in tekstrtf. The dots between the braces
    // mark the place where the old document's text goes.
    fill_table(
        data_ / "Raw Overeenkomst met open posten.zpd", f,
        {template_row(r("40", "01", 1, "", {{"tekstrtf", "Behoort bij{.....}"}})),
         template_row(r("40", "02", 1, "", {{"tekstrtf", "voor {.....}"}, {"code_hvh", "o"}}))});
    // Type O together with open items J selects the template laid above. The lines "Behoort bij:
    // bestek 2024-01" and " deel B" are joined, and what follows the colon fills the first field,
    // leading blank included.
    convert(old_document("O", "J"));
    EXPECT_EQ(field_of(*find("40", "01", 1), "tekstrtf"), "Behoort bij{ bestek 2024-01 deel B}");
    EXPECT_EQ(field_of(*find("40", "02", 1), "tekstrtf"), "voor { het werk in Utrecht");
    EXPECT_FALSE(find("39", "01", 1)); // the standard template's cover is not taken
}

TEST_F(conversion, a_table_with_tekstrtf_is_left_alone)
{
    xbase::table& t = new_document();
    // Writes everything to disk before the bytes are taken; otherwise the later flush could change
    // the file by itself and the comparison would fail without a conversion.
    t.flush();
    const std::string before = bytes_from(working_copy(), 0);
    // False tells the caller that nothing was converted: having tekstrtf marks a table as being of
    // the newer layout already.
    EXPECT_FALSE(tarnok::document::converteernaarrtf(session_, host_.alias, settings_));
    session_.current().flush();
    EXPECT_EQ(bytes_from(working_copy(), 0), before);
}

} // namespace
} // namespace document_test
