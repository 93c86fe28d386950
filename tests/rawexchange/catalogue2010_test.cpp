/*
 * Runs the conversion of a folder of catalogue XML files into the table tempcat.dbf and compares
 * the rows it leaves with rows written out by hand. A test first puts its XML into raw2010 under
 * the fixture's root folder, then converts, then reads the table back in file order. The folder,
 * the session and the scripted prompter are shared through the fixture, so the conversion has to
 * run before the rows are read. The cases cover a file with many node kinds, files that are
 * refused, and a folder that is absent or empty.
 */
#include "rawexchange/catalogue2010.h"

#include "fixture.h"

namespace {

using namespace rawexchange_test;

// One main code, 711020, put together from category 71, subcategory 10 and sequence number 20. The
// line breaks between "een", "twee" and "drie" are part of the data: they test how line feeds
// inside a text are split, so reformatting this literal changes the expected rows.
const char* catalogue_71 = R"(<?xml version="1.0" encoding="UTF-8"?>
<catalogus>
  <werkcategorie.nr>71</werkcategorie.nr>
  <werkcategorie.naam>Grondwerk</werkcategorie.naam>
  <!-- commentaar -->
  <cat.subwerkcategorie>
    <subwerkcategorie.nr>10</subwerkcategorie.nr>
    <subwerkcategorie.naam>Ontgraven</subwerkcategorie.naam>
    <cat.resultaatsbeschrijving>
      <hoofdcode.volgnr>20</hoofdcode.volgnr>
      <romptekst>Ontgraven van grond</romptekst>
      <eenheid>m3</eenheid>
      <versie.informatie>
        <versie.jaarversie>2010-12</versie.jaarversie>
        <versie.datum>2010-12-01</versie.datum>
        <versie.status>definitief vastgesteld</versie.status>
        <versie.laatste.mutatie>2010-11-15</versie.laatste.mutatie>
      </versie.informatie>
      <hoofdcode.hoofdtekst>Ontgraven van grond in den droge<bestekschrijvers.vrijetekst/><aanwijzings.tekst>Noem de diepte.</aanwijzings.tekst></hoofdcode.hoofdtekst>
      <hoofdcode.tekstblok>Verrekening naar profiel,<br/>grondsoort: <em>klei</em><br/>oppervlak in m<sup>2</sup><br/>volgens <bestekschrijvers.invultekst/><br/><bouwstof><eenheid>m3</eenheid><bouwstof.omschr>zand <bestekschrijvers.invultekst/></bouwstof.omschr></bouwstof><aanwijzings.tekst>(1) Kies het zand.</aanwijzings.tekst><ul.catalogus><li>eerste punt</li><li>tweede <bestekschrijvers.invultekst/></li></ul.catalogus><bouwstof><eenheid>t</eenheid><bouwstof.omschr>grind<!-- x -->, gewassen<br/>fijn</bouwstof.omschr></bouwstof>een
twee
drie</hoofdcode.tekstblok>
      <deficode.positie positienr="3"><deficode.inhoud inhoudnr="1">klei<br/>zwaar</deficode.inhoud><deficode.inhoud inhoudnr="12">zand<aanwijzings.tekst><ul.eenvoudig><li.eenvoudig>optie <em>a</em></li.eenvoudig><li.eenvoudig>optie b</li.eenvoudig></ul.eenvoudig></aanwijzings.tekst></deficode.inhoud></deficode.positie>
    </cat.resultaatsbeschrijving>
  </cat.subwerkcategorie>
</catalogus>
)";

// One record of tempcat reduced to the fields the tests check. The defaulted comparison is exact,
// also for the line number, so 1.01 and 1 are different rows.
struct row
{
    // The values of soortregel, hoofdcode, defi_pos and defi_inh, which together tell which part
    // of the catalogue a row belongs to.
    std::string soort, code, pos, inh;
    double line;
    std::string tekst, bouwstof, aanw, unit, versie, muteer, status;
    bool operator==(const row&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// row type. It makes a failed comparison print its fields, separated by bars, instead of raw
// bytes.
void PrintTo(const row& r, std::ostream* os)
{
    *os << r.soort << "|" << r.code << "|" << r.pos << "|" << r.inh << "|" << r.line << "|"
        << r.tekst << "|" << r.bouwstof << "|" << r.aanw << "|" << r.unit << "|" << r.versie << "|"
        << r.muteer << "|" << r.status;
}

class catalogue2010 : public exchange_test
{
protected:
    // Creates the folder on each call, which does nothing when it is already there, so a test can
    // put several files in a row.
    void put(const std::string& name, const std::string& text)
    {
        fs::create_directories(root_ / "raw2010");
        write_bytes(root_ / "raw2010" / name, text);
    }
    // Expects raw2010 to exist already. The folder question is answered by the callback, and the
    // fixed date keeps a run independent of the clock.
    tarnok::raw::raw2010_result convert()
    {
        tarnok::raw::raw2010_context c{.session = session_, .temp_folder = root_};
        c.choose_folder = [this]() -> std::optional<fs::path> { return root_ / "raw2010"; };
        c.today = text::date::from_ymd(2026, 12, 27);
        return tarnok::raw::imp_raw2010(c);
    }
    // Reads the table under an alias of its own and closes it again, so nothing stays open between
    // the conversion and later steps.
    std::vector<row> rows()
    {
        auto& t = session_.open(root_ / "tempcat.dbf", "check");
        std::vector<row> out;
        for (t.go_top(); !t.eof(); t.skip()) {
            // Strips the padding of fixed-width fields. The two text fields below are read without
            // it, because their trailing blanks count: the line "oppervlak in m2 " is expected
            // with its last space.
            auto str = [&](const char* f) { return text::rtrim(t.get(f).as_string()); };
            out.push_back({str("soortregel"), str("hoofdcode"), str("defi_pos"), str("defi_inh"),
                           t.get("regelnr").as_number(), t.get("tekst").as_string(),
                           t.get("bouwstof").as_string(), str("code_aanw"), str("eenheid"),
                           str("versie"), str("muteer"), str("status")});
        }
        session_.close("check");
        return out;
    }
};

TEST_F(catalogue2010, EveryNodeKindOfTheLineBuilder)
{
    put("cat_71.xml", catalogue_71);
    // A file with another name and another root element beside the catalogue. It is expected to
    // give neither rows nor a problem.
    put("andere.xml", "<niet/>");
    const auto result = convert();
    ASSERT_TRUE(result.converted);
    EXPECT_TRUE(result.problems.empty());
    const std::vector<row> expected = {
        {"40", "000000", "00", "00", 0, "201012", "", "", "", "", "", ""},
        {"41", "710000", "00", "00", 0, "Grondwerk", "", "", "", "", "1", ""},
        {"42", "711000", "00", "00", 0, "Ontgraven", "", "", "", "", "1", ""},
        {"43", "711020", "00", "00", 0, "Ontgraven van grond", "", "", "m3", "D", "0", "DV"},
        {"44", "711020", "00", "00", 1, "Ontgraven van grond in den droge{.....", "", "", "m3",
         "D", "0", "DV"},
        {"44", "711020", "00", "00", 1.01, "Noem de diepte.", "", "A", "", "", "1", ""},
        {"45", "711020", "00", "00", 2, "Verrekening naar profiel,", "", "", "", "", "1", ""},
        {"45", "711020", "00", "00", 3, "grondsoort: klei", "", "", "", "", "1", ""},
        {"45", "711020", "00", "00", 4, "oppervlak in m2 ", "", "", "", "", "1", ""},
        {"45", "711020", "00", "00", 5, "volgens{.....}", "", "", "", "", "1", ""},
        // A material text with a fill-in field is not kept; the line keeps it.
        {"45", "711020", "00", "00", 6, "zand{.....}", "", "", "m3", "", "0", ""},
        {"45", "711020", "00", "00", 6.01, "Kies het zand.", "", "A", "", "", "1", ""},
        {"45", "711020", "00", "00", 7, "eerste punt", "", "", "", "", "1", ""},
        {"45", "711020", "00", "00", 8, "tweede{.....}", "", "", "", "", "1", ""},
        {"45", "711020", "00", "00", 9, "grind, gewassen", "grind, gewassen", "", "t", "", "0",
         ""},
        // The material's last words, and the text after it up to its first line feed.
        {"45", "711020", "00", "00", 10, "fijneen", "fijn", "", "", "", "1", ""},
        // The rest of a text with two line feeds stays together as one line.
        {"45", "711020", "00", "00", 11, "twee\ndrie", "", "", "", "", "1", ""},
        // Deficode contents: one-character numbers widened, a list instruction.
        {"45", "711020", "30", "01", 1, "klei", "", "", "", "", "1", ""},
        {"45", "711020", "30", "01", 2, "zwaar", "", "", "", "", "1", ""},
        {"45", "711020", "30", "12", 1, "zand", "", "", "", "", "1", ""},
        {"45", "711020", "30", "12", 1.01, "\noptie a\noptie b", "", "A", "", "", "1", ""},
    };
    const auto got = rows();
    // Stops here on a different count, because the loop below uses one index for both lists.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], expected[i]) << "row " << i + 1;
}

// Four files fail, each for its own reason, and one good file stands beside them. The good one
// must still be converted, and the problems are expected in the order of the file names.
TEST_F(catalogue2010, FilesThatCannotBeConvertedAreNamedAndLeftOut)
{
    put("cat_71.xml", catalogue_71);
    put("cat_72.xml", "<catalogus><werkcategorie.nr>72</werkcategorie.nr>");
    // The word in this file serves as a marker: it could reach a row's text only if the entity of
    // cat_73.xml were expanded.
    const std::string secret = (root_ / "geheim.txt").string();
    write_bytes(secret, "GEHEIM");
    put("cat_73.xml", "<!DOCTYPE catalogus [<!ENTITY x SYSTEM \"file://" + secret +
                          "\">]><catalogus><werkcategorie.nr>73</werkcategorie.nr>"
                          "<werkcategorie.naam>&x;</werkcategorie.naam></catalogus>");
    put("cat_74.xml", "<catalogus><werkcategorie.nr>74</werkcategorie.nr></catalogus>");
    // The good sample with its category number lengthened from 71 to 715, so the length of that
    // number is the only reason left to refuse it.
    std::string long_code = catalogue_71;
    long_code = text::strtran(long_code, "<werkcategorie.nr>71<", "<werkcategorie.nr>715<");
    put("cat_75.xml", long_code);
    prompter_.answer(ui::button::ok);
    const auto result = convert();
    EXPECT_EQ(result.read, std::vector<std::string>{"cat_71.xml"});
    ASSERT_EQ(result.problems.size(), 4u);
    // A search from position 0 with rfind is a test for a prefix; the wording after the line
    // number is left open.
    EXPECT_EQ(result.problems[0].rfind("cat_72.xml: regel 1", 0), 0u) << result.problems[0];
    EXPECT_EQ(result.problems[1], "cat_73.xml: regel 1, kolom 0: Een DOCTYPE is niet toegestaan");
    EXPECT_EQ(result.problems[2], "cat_74.xml: element werkcategorie.naam ontbreekt");
    EXPECT_EQ(result.problems[3], "cat_75.xml: Werkcategorie \"715\" is langer dan twee tekens");
    // The four problems are reported in one message, which is why a single answer was queued
    // before the conversion.
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_NE(prompter_.questions[0].text.find("cat_74.xml"), std::string::npos);
    for (const auto& r : rows()) {
        EXPECT_EQ(r.tekst.find("GEHEIM"), std::string::npos);
        EXPECT_NE(r.code.substr(0, 2), "75");
    }
}

// No folder chosen means no conversion and no table at all. A folder without files does count as
// converted and yields the row of kind 40 alone.
TEST_F(catalogue2010, NoFolderLeavesTempcatAndEmptyFolderGivesTheVersionRowAlone)
{
    tarnok::raw::raw2010_context c{.session = session_, .temp_folder = root_};
    c.choose_folder = [] { return std::optional<fs::path>(); };
    EXPECT_FALSE(tarnok::raw::imp_raw2010(c).converted);
    EXPECT_FALSE(fs::exists(root_ / "tempcat.dbf"));
    // Made by hand, since no file is put here that would create it.
    fs::create_directories(root_ / "raw2010");
    ASSERT_TRUE(convert().converted);
    const auto got = rows();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].soort, "40");
}

} // namespace
