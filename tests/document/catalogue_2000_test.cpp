/*
 * Runs conv2000 on a hand-laid document of catalogue 1995 and checks the report, the rows, the
 * files and the window calls it leaves behind. The fixture lays the template, the catalogue and
 * the general file before each test; a test then builds the document, fills in cfg_ and calls
 * conv2000. What came of it is read from the session by alias, because the conversion reopens the
 * table and a reference taken before the call can be stale. Questions go to a scripted prompter,
 * so a refusal can be checked without a window.
 */
#include "document_fixture.h"

#include "app/datafolder/index_rebuild.h"
#include "document/catalogue_2000.h"
#include "document/document_table.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"

namespace document_test {
namespace {

using row_t = std::map<std::string, value>;

// Builds one row as a map from field name to value. The four named fields are written last, so an
// entry in `more` under one of those names is overwritten; use `more` for other fields.
row_t line(const std::string& part, const std::string& ind, double regelnr,
           const std::string& tekst, row_t more = {})
{
    more["bestekdeel"] = part;
    more["indicatief"] = ind;
    more["regelnr"] = regelnr;
    more["tekst"] = tekst;
    return more;
}

// Stands in for the window and notes each call in one shared list, so that a test checks the order
// between the three kinds of call as well as their number.
class recording_window : public tarnok::conv2000_host
{
public:
    void checktitles(const std::string& indicatief) override
    {
        calls.push_back("checktitles " + indicatief);
    }
    void zetpositie_afdrukken() override { calls.push_back("afdrukken"); }
    // The text of the memo is dropped here; the tests check the report through the return value of
    // conv2000 instead.
    void frmmemo(const std::string& caption, const std::string&) override
    {
        calls.push_back("frmmemo " + caption);
    }
    std::vector<std::string> calls;
};

// The document fields less jaarmaand. The conversion has to add that field itself, and its absence
// afterwards shows that a refused document kept its structure.
std::vector<xbase::field_def> without_version()
{
    std::vector<xbase::field_def> f;
    for (const auto& d : tarnok::document::document_fields())
        if (d.name != "jaarmaand") f.push_back(d);
    return f;
}

// Laid by hand: a document of catalogue 1995 (no jaarmaand), the 2000 template, catalogue
// and general file it moves to. No writer of this program makes a 1995 document without
// jaarmaand (the RAW text reader reads one into a template that has it), and the sample
// folder holds no catalogue or template of 2000.
class conv2000_test : public document_folder
{
protected:
    // The base class goes first, before host_.alias, data_ and root_ are read. cfg_.abb_bestek is
    // left unset on purpose: a test that wants the general file sets it.
    void SetUp() override
    {
        document_folder::SetUp();
        cfg_.alias = host_.alias;
        cfg_.data_folder = data_;
        const auto f = tarnok::document::document_fields();
        auto rows = [&f](const std::vector<row_t>& in) {
            std::vector<std::vector<value>> out;
            for (const auto& r : in)
                out.push_back(row_values(f, r));
            return out;
        };
        // The rows with text "nooit" are traps: paragraph 5 of part 1 and clause 09000000 stand in
        // the template but must not reach the document. Paragraphs 4 and 7, the declaration, the
        // two clauses and the form must.
        fill_table(
            data_ / "dbstk.dbf", f,
            rows({line("10", "04000000", 1, "nieuw 4"), line("10", "05000000", 1, "nooit"),
                  line("10", "07000000", 1, "nieuw 7"),
                  line("22", "00000000", 1, "nieuwe verklaring"),
                  line("30", "01010101", 0, "lid 1"), line("30", "01010102", 0, "lid 2"),
                  line("30", "09000000", 0, "nooit"), line("40", "00000001", 1, "nieuw biljet")}));
        // The date decides what happens to an item. Main code 711030 carries 199905 and its item
        // stays; 712020 carries 200101 and its item counts as changed. 711099 has no row, since a
        // code ending in 99 is judged by that ending.
        const auto c = xbase::parse_field_list("hoofdcode C(22); jaarmaand C(6)");
        fill_table(data_ / "cat2000.dbf", c,
                   {row_values(c, {{"hoofdcode", "711030"}, {"jaarmaand", "199905"}}),
                    row_values(c, {{"hoofdcode", "712020"}, {"jaarmaand", "200101"}})});
        // The general file covers three outcomes for the document's other clauses: 02010100
        // differs in the year alone and is kept, 02010200 has another text and is removed, and
        // 03010100 is absent here and is removed.
        abb_ = root_ / "abb-2002-12.bst";
        fill_table(abb_, f,
                   rows({line("30", "01010101", 0, "lid 1", {{"jaarmaand", "200012"}}),
                         line("30", "01010102", 0, "lid 2", {{"jaarmaand", "200012"}}),
                         line("30", "02010100", 0, "Bepaling 2000", {{"jaarmaand", "200012"}}),
                         line("30", "02010200", 0, "nieuw", {{"jaarmaand", "200012"}})}));
    }
    // Lays the rows as the indexed working copy. The returned reference is meant for use before
    // the conversion.
    xbase::table& document(const std::vector<row_t>& rows)
    {
        return indexed_document(without_version(), rows);
    }
    std::vector<std::string> rows()
    {
        xbase::table& t = session_.get(host_.alias);
        t.set_order("zp1");
        std::vector<std::string> out;
        for (t.go_top(); !t.eof(); t.skip())
            out.push_back(text::alltrim(t.get("bestekdeel").as_string()) + "|" +
                          text::alltrim(t.get("indicatief").as_string()) + "|" +
                          text::alltrim(t.get("hoofdcode").as_string()) + "|" +
                          text::alltrim(t.get("aard_regel").as_string()) + "|" +
                          text::alltrim(t.get("jaarmaand").as_string()) + "|" +
                          text::alltrim(t.get("tekst").as_string()));
        return out;
    }
    static std::string bytes(const fs::path& p) { return bytes_from(p, 0); }

    // Must be declared before answering_, which holds on to it: members are built in this order
    // and destroyed in reverse.
    ui::scripted_prompter prompter_;
    ui::scoped_prompter answering_{prompter_};
    tarnok::conv2000_settings cfg_;
    recording_window window_;
    fs::path abb_;
};

// The "00" row must stay first, because the test of other years rewrites its eenheid by index. The
// value 95 there is what marks the document as one of catalogue 1995.
const std::vector<row_t> document_1995 = {
    line("00", "", 0, "", {{"eenheid", "95"}}),
    line("05", "", 1, "Deel 5"),
    line("10", "04000000", 1, "oud 4"),
    line("10", "05000000", 1, "blijft"),
    line("10", "07000000", 1, "oud 7"),
    line("10", "12000000", 1, "par 12"),
    line("10", "13000000", 1, "par 13"),
    line("22", "00000000", 1, "oude verklaring"),
    line("23", "71", 0, "hoofdstuk"),
    line("23", "71101000", 0, "vrij", {{"hoofdcode", "711099"}}),
    line("23", "71101000", 1, "vrij", {{"hoofdcode", "711099"}}),
    line("23", "71101000", 2, "vrij", {{"hoofdcode", "711099"}}),
    line("23", "71102000", 0, "gewijzigd", {{"hoofdcode", "712020"}}),
    line("23", "71102000", 1, "gewijzigd", {{"hoofdcode", "712020"}}),
    line("23", "71102010", 1, "deficode", {{"hoofdcode", "712020"}}),
    line("23", "71103000", 0, "blijft", {{"hoofdcode", "711030"}, {"aard_regel", "1"}}),
    line("23", "71103000", 1, "blijft", {{"hoofdcode", "711030"}, {"aard_regel", "1"}}),
    line("30", "01010101", 0, "oud lid"),
    line("30", "02010100", 0, "Bepaling 1995 en meer 1995"),
    line("30", "02010200", 0, "anders"),
    line("30", "03010100", 0, "weg"),
    line("40", "00000001", 1, "oud biljet"),
};

TEST_F(conv2000_test, a_1995_document_moves_to_the_2000_catalogue)
{
    document(document_1995);
    cfg_.abb_bestek = abb_;
    const std::string abb_before = bytes(abb_);
    int year = 95;
    const std::string report = tarnok::conv2000(session_, window_, cfg_, year);

    // The report and the replaced rows quote the main code at its full field width of 22, so
    // 712020 is followed by 16 blanks inside the quotes.
    const std::string changed_main = text::padr("712020", 22);
    // Lines end in a lone CR, and a double CR closes a block. An item is named by the first six
    // digits of its code: 71101000 appears as 711010.
    EXPECT_EQ(report,
              "Deel 1 paragraaf 4 is vervangen en dient opnieuw te worden ingevuld\r"
              "Deel 1 paragraaf 7 is vervangen en dient opnieuw te worden ingevuld\r"
              "Deel 1 paragrafen 12 en hoger zijn verwijderd en dienen opnieuw te worden "
              "beoordeeld\r\r"
              "Deel 2.2 verklaring is vervangen\r\r"
              "Postnr 711010 hoofdcode eindigde op '99' en is verwijderd\r"
              "Postnr 711020 had hoofdcode '" +
                  changed_main +
                  "' deze hoofdcode is aangepast in catalogus 2000 en is verwijderd\r\r"
                  "Deel 3 bepaling 01.01.01 lid 01 en lid 02 zijn vervangen\r"
                  "Bepaling, Paragraaf, Artikel of Lid 02010200 gevonden in ABB2000 maar tekst "
                  "is veranderd, is verwijderd\r"
                  "Bepaling, Paragraaf, Artikel of Lid 03010100 niet gevonden in ABB2000, is "
                  "verwijderd\r\r"
                  "Inschrijvingsbiljet is vervangen en dient opnieuw te worden ingevuld\r");
    EXPECT_EQ(
        rows(),
        (std::vector<std::string>{
            "00|||||",
            "05|||||Deel 5",
            "10|04000000||||nieuw 4",
            "10|05000000||||blijft",
            "10|07000000||||nieuw 7",
            "22|00000000||||nieuwe verklaring",
            "23|71||||hoofdstuk",
            "23|71101000|711099|9||vrije hoofdcode, verwijderd bij conversie",
            "23|71101000|711099|9||vrije hoofdcode, verwijderd bij conversie",
            "23|71102000|712099|9||hfdc. " + changed_main + " gewijz. in cat2000, verw. bij conv.",
            "23|71102000|712099|9||hfdc. " + changed_main + " gewijz. in cat2000, verw. bij conv.",
            "23|71103000|711030|1||blijft",
            "23|71103000|711030|1||blijft",
            "30|01010101|||200012|lid 1",
            "30|01010102|||200012|lid 2",
            "30|02010100|||200012|Bepaling 2000 en meer 1995",
            "40|00000001||||nieuw biljet",
        }))
        << "the provisions found keep the general file's version";
    EXPECT_EQ(year, 2000);
    xbase::table& t = session_.get(host_.alias);
    ASSERT_TRUE(tarnok::document::seek_row(t, "00"));
    // The year is stored in the document too, so a second run would be refused as not being of
    // 1995.
    EXPECT_EQ(text::alltrim(t.get("eenheid").as_string()), "2000");
    // The general file is a source that other documents share: its bytes must not change and no
    // index may appear beside it.
    EXPECT_EQ(bytes(abb_), abb_before);
    EXPECT_FALSE(fs::exists(root_ / "abb-2002-12.cdx"));
    EXPECT_FALSE(fs::exists(data_ / "cat2000.cdx")) << "the catalogue's order lives in memory";
    // Titles are checked for the three clauses taken over, not for the two removed. The print
    // position and the memo follow once each, after all clauses.
    EXPECT_EQ(window_.calls,
              (std::vector<std::string>{"checktitles 01010101", "checktitles 01010102",
                                        "checktitles 02010100", "afdrukken",
                                        "frmmemo Conversie bestek van cat. 95 naar cat. 2000"}));
    EXPECT_TRUE(session_.get("cat").path().filename() == "cat2000.dbf");
    EXPECT_TRUE(prompter_.questions.empty());
}

TEST_F(conv2000_test, a_shared_document_keeps_its_view_filter_on_the_reopened_table)
{
    document(document_1995);
    const std::string fold = "bestekdeel==\"23\" AND regelnr==0";
    share_with_view_filter(fold);
    cfg_.view_filter = fold;
    cfg_.abb_bestek = abb_;
    int year = 95;
    ASSERT_FALSE(tarnok::conv2000(session_, window_, cfg_, year).empty());
    xbase::table& t = session_.get(host_.alias);
    ASSERT_TRUE(t.has_filter());
    std::vector<std::string> shown;
    for (t.go_top(); !t.eof(); t.skip())
        shown.push_back(text::alltrim(t.get("indicatief").as_string()));
    EXPECT_EQ(shown, (std::vector<std::string>{"71", "71101000", "71102000", "71103000"}));
}

TEST_F(conv2000_test, without_the_general_file_the_rest_of_part_3_goes)
{
    document(document_1995);
    int year = 95;
    const std::string report = tarnok::conv2000(session_, window_, cfg_, year);
    EXPECT_NE(report.find("Algemeen Besteksbestand niet gevonden. Rest van deel 3 verwijderd\r"),
              std::string::npos);
    std::vector<std::string> part_30;
    for (const std::string& r : rows())
        if (r.starts_with("30|")) part_30.push_back(r);
    // Both clauses come from the template and so have no jaarmaand; with the general file present
    // they carry 200012.
    EXPECT_EQ(part_30, (std::vector<std::string>{"30|01010101||||lid 1", "30|01010102||||lid 2"}));
}

TEST_F(conv2000_test, a_document_of_another_year_is_left_alone_after_the_message)
{
    for (const char* year_text : {"2000", "90", ""}) {
        // Each turn lays a new document under the same alias, so the table of the turn before has
        // to be closed first.
        session_.close(host_.alias);
        std::vector<row_t> rows_in = document_1995;
        rows_in[0]["eenheid"] = std::string(year_text);
        xbase::table& t = document(rows_in);
        // Parks the table on a record other than the first, so that a moved record pointer would
        // show afterwards.
        t.go(5);
        const std::string before = bytes(working_copy());
        // The prompter lives through all three turns; without this the count of one question would
        // fail from the second turn on.
        prompter_.questions.clear();
        prompter_.answer(ui::button::ok);
        int year = 2000;
        EXPECT_EQ(tarnok::conv2000(session_, window_, cfg_, year), "") << year_text;
        ASSERT_EQ(prompter_.questions.size(), 1u);
        EXPECT_EQ(prompter_.questions[0].text,
                  "Dit is geen catalogus 1995 bestek.\rBestek wordt niet geconverteerd.");
        EXPECT_EQ(prompter_.questions[0].code, 48);
        // Brings any pending write to disk, so that the comparison of bytes would catch it.
        session_.get(host_.alias).flush();
        EXPECT_EQ(bytes(working_copy()), before) << year_text;
        EXPECT_EQ(session_.get(host_.alias).recno(), 5) << year_text;
        EXPECT_FALSE(session_.get(host_.alias).has_field("jaarmaand"));
    }
}

} // namespace
} // namespace document_test
