// The GBB writer on documents in the line layout the GBB reader makes: a shipped sample
// written by the program's own writer into the shipped template and read back by the GBB
// reader, then written again (also through the SQLite driver standing in for an Access
// driver that writes). The rows of the documents the program makes in the window, and the
// failures, in the window's tests (gbb_writer_rows_test).

#include "gbb_jet_fixture.h"
#include "gbb_written_rows.h"

#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "exchange/gbb_reader.h"
#include "exchange/gbb_writer.h"
#include "platform/access/jet4_tables.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/session.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <tuple>

namespace {

using namespace gbb_fixture;
using gbb_written::rows_of;
using gbb_written::setting;
using gbb_written::table;
using tarnok::kpd::vrij_omzetten;

struct doc_line
{
    std::string part, key;
    double regelnr = 0;
    std::string tekst, eenheid, code_hvh, aard_regel, excelname, defi_inh, hoofdcode;
    double hoeveelhd = 0;
    int inspring = 0;
    bool operator==(const doc_line&) const = default;
};

std::ostream& operator<<(std::ostream& o, const doc_line& d)
{
    return o << d.part << "|" << d.key << "|" << d.regelnr << "|"
             << text::strtran(d.tekst, "\r", "\\r") << "|" << d.eenheid << "|" << d.code_hvh << "|"
             << d.aard_regel << "|" << d.excelname << "|" << d.defi_inh << "|" << d.hoofdcode
             << "|" << d.hoeveelhd << "|" << d.inspring;
}

// One document window: its table a copy of a document of the data folder (the bestek
// template, or a sample with its settings read as the window reads them), its settings
// object.
struct document
{
    document(xbase::session& s, const fs::path& root, const std::string& alias,
             const std::string& source = "dbstk.dbf")
        : session(s)
    {
        const fs::path from = fs::path(SAMPLE_DATA_DIR) / source;
        const fs::path file = root / (alias + from.extension().string());
        for (const char* ext : {".fpt", ".cdx"})
            if (fs::exists(fs::path(from).replace_extension(ext)))
                fs::copy_file(fs::path(from).replace_extension(ext),
                              fs::path(file).replace_extension(ext));
        fs::copy_file(from, file);
        s.open(file, alias, {.mode = xbase::open_mode::exclusive});
        host.alias = alias;
        host.temporary = (root / alias).string();
        host.font = "Arial";
        if (source != "dbstk.dbf") locals.Init();
    }

    // The head rows of the items (not the headings) as "key|text|unit|quantity|code|kind";
    // the text also of a row that keeps it only in the rich field.
    std::vector<std::string> items()
    {
        std::vector<std::string> out;
        xbase::table& t = session.get(host.alias);
        t.set_order("");
        auto f = [&t](const char* name) { return text::rtrim(t.get(name).as_string()); };
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string key = f("indicatief");
            if (f("bestekdeel") != "23" || t.get("regelnr").as_number() != 0 || key.size() < 6 ||
                key.substr(0, 6).find(' ') != std::string::npos)
                continue;
            const std::string tekst = f("tekst").empty() ? f("tekstrtf") : f("tekst");
            out.push_back(key + "|" + tekst + "|" + f("eenheid") + "|" +
                          text::str(t.get("hoeveelhd").as_number(), 12, 2) + "|" + f("hoofdcode") +
                          "|" + f("code_hvh"));
        }
        return out;
    }

    // The catalogue year of the type record, which the window takes for the document's.
    std::string catalogue_year()
    {
        xbase::table& t = session.get(host.alias);
        t.set_order("");
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == "00" &&
                text::rtrim(t.get("indicatief").as_string()) == "10")
                return text::rtrim(t.get("eenheid").as_string());
        return {};
    }

    // The rows as the reader writes them, the header lines among them; notes ("OB") and
    // comment lines left out: the file keeps neither.
    std::vector<doc_line> lines()
    {
        std::vector<doc_line> out;
        xbase::table& t = session.get(host.alias);
        t.set_order("");
        auto f = [&t](const char* name) {
            return t.has_field(name) ? text::rtrim(t.get(name).as_string()) : std::string();
        };
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string part = f("bestekdeel"), key = f("indicatief");
            const bool header = part == "00" && key.starts_with("20");
            if ((part < "05" && !header) || key.ends_with("OB") || f("tekst").starts_with("@"))
                continue;
            out.push_back({part, key, t.get("regelnr").as_number(), f("tekst"), f("eenheid"),
                           f("code_hvh"), f("aard_regel"), f("excelname"), f("defi_inh"),
                           f("hoofdcode"), t.get("hoeveelhd").as_number(),
                           static_cast<int>(t.get("inspring").as_number())});
        }
        return out;
    }

    xbase::session& session;
    tarnok::fixed_document_host host;
    tarnok::locals locals{session, host, tarnok::document_settings{}};
};

class gbb_writer_test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root_ = dir_.path().toStdString();
        fs::create_directories(root_ / "data");
        // The shipped template with settings of the other package's own: one the writer
        // keeps, one it replaces whatever the case of its keyword.
        auto tables = accessdb::read_tables(fs::path(SAMPLE_DATA_DIR) / "export.gbb");
        ASSERT_TRUE(tables);
        for (jet4::table& t : *tables)
            if (t.name == "Ini") t.rows = {{"Extra", "blijft"}, {"eurobestek", "0"}};
        jet4::write(root_ / "data" / "export.gbb", *tables);
    }

    // No ODBC source: files read through libmdb and written by the program's own writer.
    tarnok::kpd::kpd_context context()
    {
        tarnok::kpd::kpd_context c{session_};
        c.temp_folder = root_;
        c.data_folder = root_ / "data";
        return c;
    }

    // The shipped sample `source`, with the catalogue `catalogue` open as the window opens
    // the one of its year, written by the program's own writer and read into `d` by the
    // reader, as the window's open does; the window then reads the document's settings, the
    // catalogue year of its type record among them.
    void read_sample(document& d, const std::string& source, const std::string& catalogue)
    {
        document sample(session_, root_, "BRON", source);
        session_.open(fs::path(SAMPLE_DATA_DIR) / catalogue, "cat", {.read_only = true});
        const fs::path file = root_ / "bron.gbb";
        ASSERT_TRUE(write(sample, file));
        read_file(d, file);
        d.locals.Init();
        // The sample's items, which a fault of the writer that both writes share would
        // otherwise carry through a read-back.
        EXPECT_EQ(d.items(), sample.items());
        EXPECT_GE(sample.items().size(), 2u);
        for (const auto& q : prompts_.questions)
            ADD_FAILURE() << "unexpected message: " << q.text;
    }
    void read_file(document& d, const fs::path& file)
    {
        ASSERT_TRUE(tarnok::kpd::imp_gwwbestek(context(), d.host, d.locals, file.string()));
    }

    bool write(document& d, const fs::path& target)
    {
        return tarnok::kpd::exp_gwwbestek(context(), d.host, d.locals, target.string());
    }

    // Every line of `first` back in `again`: key, number, text, fill-in marks, options,
    // units and quantities, sub-items and header lines.
    void expect_same_lines(document& first, document& again)
    {
        auto before = first.lines();
        auto after = again.lines();
        // An amount unit is written as the document's currency.
        for (doc_line& l : before)
            if (l.eenheid == "GLD") l.eenheid = "EUR";
        // A line's own quantity comes back as the formula the writer gives it.
        for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i)
            if (before[i].excelname.empty() && after[i].excelname.starts_with("<hr> * "))
                after[i].excelname.clear();
        // The file keeps header lines by part, not in the document's order.
        for (auto* v : {&before, &after})
            std::stable_sort(v->begin(), v->end(), [](const doc_line& a, const doc_line& b) {
                return std::tie(a.part, a.key, a.regelnr) < std::tie(b.part, b.key, b.regelnr);
            });
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(after[i], before[i]) << "row " << i;
        EXPECT_GT(before.size(), 20u);
    }

    QTemporaryDir dir_;
    fs::path root_;
    xbase::session session_;
    ui::scripted_prompter prompts_;
    ui::scoped_prompter guard_{prompts_};
};

// Read, written, read again: every line of every part the file carries comes back with
// its key, number, text, fill-in marks, options and header lines.
TEST_F(gbb_writer_test, a_bestek_written_reads_back_the_same)
{
    document first(session_, root_, "EERST");
    read_sample(first, "voorbeeld.bst", "cat2015.dbf");
    const fs::path target = root_ / "uit.gbb";
    ASSERT_TRUE(write(first, target));
    for (const auto& q : prompts_.questions)
        ADD_FAILURE() << "unexpected message: " << q.text;

    document again(session_, root_, "TERUG");
    read_file(again, target);
    expect_same_lines(first, again);

    EXPECT_EQ(again.locals.valuta_short, "EUR");
    EXPECT_EQ(again.locals.besteknummer, "2026-014");
    EXPECT_EQ(again.locals.fontsize23, first.locals.fontsize23);
    EXPECT_EQ(again.locals.fontsizeoverig, first.locals.fontsizeoverig);
    EXPECT_EQ(again.host.font, "Arial");
    // Nothing of the scratch work is left beside the target.
    int files = 0;
    for (const auto& e : fs::directory_iterator(root_))
        files += e.path().filename().string().starts_with("~");
    EXPECT_EQ(files, 0);
}

// The indexes of the template go into the file written from it: a primary key on a
// number, with the rows of a table the writer does not fill.
TEST_F(gbb_writer_test, the_templates_index_is_kept_in_the_file)
{
    document first(session_, root_, "EERST");
    read_sample(first, "voorbeeld.bst", "cat2015.dbf");
    auto tables = accessdb::read_tables(root_ / "data" / "export.gbb");
    ASSERT_TRUE(tables);
    jet4::table numbered{
        "Volgnummer", {{"nr", jet4::kind::long_integer}, {"naam", jet4::kind::text, 20}}, {}};
    for (int i = 0; i < 600; ++i)
        numbered.rows.push_back(
            {std::to_string((i * 37) % 600 + 1), "regel " + std::to_string(i)});
    numbered.indexes = {{"PrimaryKey", {{"nr"}}, true, true, false, true}};
    tables->push_back(numbered);
    jet4::write(root_ / "data" / "export.gbb", *tables);

    const fs::path target = root_ / "uit.gbb";
    ASSERT_TRUE(write(first, target));
    for (const auto& q : prompts_.questions)
        ADD_FAILURE() << "unexpected message: " << q.text;
    const auto written = accessdb::read_tables(target);
    ASSERT_TRUE(written);
    const auto kept = std::find_if(written->begin(), written->end(),
                                   [](const jet4::table& t) { return t.name == "Volgnummer"; });
    ASSERT_NE(kept, written->end());
    EXPECT_EQ(kept->indexes, numbered.indexes);
    EXPECT_EQ(kept->rows, numbered.rows);
}

// The 2010 sample, with the sample data's 2010 catalogue open: the file says 2005, as far
// as the format's years go, with the release of that catalogue; read back it is a 2010
// bestek again, which keeps the bestek module, with every item and its text lines.
TEST_F(gbb_writer_test, a_2010_bestek_reads_back_as_one)
{
    document first(session_, root_, "EERST");
    read_sample(first, "Voorbeeldbestek.bst", "cat2010.dbf");
    EXPECT_EQ(first.locals.s_versie, 2010);
    const fs::path target = root_ / "uit.gbb";
    ASSERT_TRUE(write(first, target));
    EXPECT_EQ(setting(target, "Jaarversie"), "200510");
    EXPECT_EQ(setting(target, "Releaseversie"), "201007");

    document again(session_, root_, "TERUG");
    read_file(again, target);
    EXPECT_EQ(again.catalogue_year(), "2010") << "the type record's catalogue year";
    expect_same_lines(first, again);
}

// The rows the writer makes of the reader's line layout, as the file holds them: texts
// the reader cut into lines of 65 and 50 joined again into one text, settings.
TEST_F(gbb_writer_test, the_rows_of_the_writers_cases)
{
    document d(session_, root_, "WERK");
    read_sample(d, "voorbeeld.bst", "cat2015.dbf");
    const fs::path target = root_ / "uit.gbb";
    ASSERT_TRUE(write(d, target));

    // Settings replaced one keyword at a time, in any case; others kept.
    gbb_written::expect_sample_settings(target);

    // Title parts: the chapter's title in capitals, the lines of 65 one text again; a line
    // that the reader ended with a line feed closes with a blank.
    EXPECT_EQ(rows_of(target, "Vrij1Titel", {"post", "titel", "tab"}),
              (std::vector<std::string>{"01|INLEIDING|"}));
    EXPECT_EQ(rows_of(target, "Vrij1Paragraaf", {"post", "regelnr", "type", "tekst"}),
              (std::vector<std::string>{
                  "01|010|S|Dit bestek beschrijft de reconstructie van de Dorpsstraat te "
                  "Voorbeeld, met het vervangen van de riolering, de verharding en de openbare "
                  "verlichting. "}));
    EXPECT_EQ(rows_of(target, "1Titel", {"post", "titel", "tab"}),
              (std::vector<std::string>{"01|BEGRIPPEN|"}));
    EXPECT_EQ(rows_of(target, "1Paragraaf", {"post", "regelnr", "type", "tekst"}),
              (std::vector<std::string>{
                  "01|010|S|De dorpskern is het gebied binnen de bebouwde kom van Voorbeeld. "}));
    EXPECT_EQ(rows_of(target, "21Paragraaf", {"post", "tekst"}),
              (std::vector<std::string>{
                  "01|Het werk omvat het vervangen van de riolering en de verharding van de "
                  "Dorpsstraat tussen de Kerkweg en de Molenstraat. "}));
    EXPECT_TRUE(rows_of(target, "0Titel", {"post"}).empty()) << "the sample has no part 0";
    EXPECT_EQ(rows_of(target, "Verklaring", {"par", "titel", "tekst"}),
              (std::vector<std::string>{"01|VERKLARING|De posten van deel 2.2 beschrijven het "
                                        "werk in de volgorde van uitvoering. "}));

    // Items: headings without codes; the unit of an item of a free code flagged, each
    // character 128 up.
    EXPECT_EQ(rows_of(target, "22Inschr",
                      {"post", "hoofdcode", "romptekst", "eenheid", "hoeveelheid", "aard", "type",
                       "status", "tab"}),
              (std::vector<std::string>{"010||GRONDWERK||||||",
                                        "010010|711010|Ontgraven van proefgrond|m3|1250.00|V||D|",
                                        "010020|711099|Aanvullen|í³|300.00|V||D|",
                                        "010030|711099|Proefsleuven|í²|80.00|V||D|",
                                        "9||STAARTPOSTEN||||||"}));
    // Item texts, of the type of text rows; the instruction code the reader made of none.
    EXPECT_EQ(rows_of(target, "22Result", gbb_written::text_columns),
              gbb_written::sample_texts_again);
    EXPECT_EQ(rows_of(target, "22Result", {"type", "aanwijzing", "release"}),
              (std::vector<std::string>{"S|98|", "S|98|", "S||201507", "S|98|", "S||201507",
                                        "S|0|201507", "S|0|201507", "S|0|201507", "S|0|201507",
                                        "S|0|201507", "S|98|", "S|98|", "S|98|"}));
    // Deel 3: chapter, paragraph and article by their numbers; the member's lines one text.
    EXPECT_EQ(rows_of(target, "3Artikel", {"post", "tekst", "tab"}),
              (std::vector<std::string>{"01|ALGEMEEN|", "0101|WERKTERREIN|", "010101|TOEGANG|"}));
    EXPECT_EQ(rows_of(target, "3Leden", {"post", "lid", "regelnr", "type", "tekst"}),
              (std::vector<std::string>{
                  "010101|01|010|S|Het werkterrein is toegankelijk van maandag tot en met "
                  "vrijdag van zeven tot negentien uur; buiten die tijden alleen na toestemming "
                  "van de directie. "}));
    EXPECT_TRUE(rows_of(target, "Inschrijvingsbiljet", {"regelnr"}).empty());
    EXPECT_TRUE(rows_of(target, "Kopregels", {"deel"}).empty());
}

// `VrijOmzetten`: marks to a fill-in code, remarks split off, at most five fields.
TEST(gbb_writer, fill_in_marks_become_a_code)
{
    struct vrij_case
    {
        const char* why;
        std::string line, kept, code, remark;
        bool extra = false;
    };
    const vrij_case cases[] = {
        {"no marks", "gewone tekst", "gewone tekst", "0000", ""},
        {"a field inside the line", "aa{bbb}cc", "aa bbb cc", "0406", ""},
        {"two fields meeting at a #", "a{bb#cc}d", "a bb cc d", "03040607", ""},
        {"two fields on one line", "Dikte {20} mm en {30} mm", "Dikte  20  mm en  30  mm",
         "08091920", ""},
        {"a field from position 1 closed before any opening", "bbb}cc", "bbb cc", "0103", ""},
        {"a field to position 50 has no closing mark", "aa{bbb", "aa bbb", "0450", ""},
        {"a field of stars is blanked", "x{***}y", "x     y", "0305", ""},
        {"a remark after the last field", "a{b}c [let op]", "a b c", "0303", "[let op]"},
        {"a line that is only a remark", "  [alleen opmerking]  ", "", "0000",
         "[alleen opmerking]"},
        {"six fields keep five, the sixth stays text", "{a}{b}{c}{d}{e}{f}", "", "", "", true},
    };
    for (const vrij_case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto v = vrij_omzetten(c.line);
        EXPECT_EQ(v.extra_fields, c.extra);
        if (c.extra) {
            EXPECT_EQ(v.code.size(), 20u) << v.code;
            EXPECT_EQ(v.line.find_first_of("{}"), std::string::npos) << v.line;
            continue;
        }
        EXPECT_EQ(v.line, c.kept);
        EXPECT_EQ(v.code, c.code);
        EXPECT_EQ(v.remark, c.remark);
    }
}

} // namespace

namespace {

class gbb_writer_cases : public gbb_writer_test
{
protected:
    // A bestek of the 1995 catalogue in guilders, in the file the other package writes with
    // the items `inschr` and their text rows `result`, read into `d` as the window's open
    // does: the year, the currency and the licence holder's number are the file's.
    void read_guilder_bestek_1995(document& d, std::vector<std::vector<std::string>> inschr,
                                  std::vector<std::vector<std::string>> result)
    {
        gbb_tables older;
        older["Ini"] = ini({{"Jaarversie", "199510"},
                            {"Besteksvorm", "Bestek"},
                            {"Eurobestek", "0"},
                            {"Besteknummer", "B-95"},
                            {"RAWnummer", "RAW9"}});
        older["Info"] = {{"besteksvorm", "jaarversie"}, {{"", ""}}};
        older["22Inschr"] = {inschr_columns, std::move(inschr)};
        older["22Result"] = {result_columns, std::move(result)};
        const fs::path file = root_ / "gulden.gbb";
        gbb_jet_fixture::write_gbb(file, older);
        read_file(d, file);
        d.locals.Init();
    }

    // The catalogue of the document's year under the alias `cat`, laid as the publisher's
    // 1995 catalogue holds such cases: it comes as this table, the program converts only the
    // 2010 catalogue's XML, and the shipped stand-in has none of these cases.
    void catalogue(const std::vector<std::vector<std::string>>& rows)
    {
        const fs::path file = root_ / "cat.dbf";
        xbase::table::create(
            file, xbase::parse_field_list("hoofdcode C(6); defi_pos C(2); defi_inh C(2); regelnr "
                                          "N(3); tekst C(60); code_aanw C(1); eenheid C(6); "
                                          "jaarmaand C(6)"));
        xbase::table& cat = session_.open(file, "cat");
        for (const auto& r : rows) {
            cat.append_blank();
            for (int i = 0; i < 8; ++i)
                cat.set(i, i == 3 ? xbase::value(text::val(r[3])) : xbase::value(r[i]));
        }
    }
};

// The writer's cases as a table of rows in the file: a remark after a fill-in field,
// catalogue alternatives with the chosen one replacing its own, the information items,
// lines past 99, more than five fields, an older catalogue in guilders.
TEST_F(gbb_writer_cases, the_rows_of_the_documents_cases)
{
    document d(session_, root_, "WERK");
    // Items and text rows as the other package writes them: a heading, an older version's
    // item, an information and a skipped item, a provisional sum, an item of 99 the writer
    // leaves out, a fill-in field with a remark behind it, the content chosen of a catalogue
    // position, a line after a gap, three rows of line 99 that the reader numbers on past it,
    // six fields in a text the fill-in code does not mark.
    read_guilder_bestek_1995(
        d,
        {{"22", "1", "", "GRONDWERK", "", "", "", "", "", "", "", ""},
         {"220010", "1", "220101", "Ontgraven", "m3", "40.00", "V", "199811", "D", "", "", ""},
         {"230010", "1", "230101", "Lang", "", "", "", "199811", "D", "", "", ""},
         {"240010", "1", "240101", "Velden", "", "", "", "199811", "D", "", "", ""},
         {"250010", "1", "250101", "Oude versie", "", "", "", "199811", "*", "", "", ""},
         {"918880", "1", "910000", "Informatie", "st", "3.00", "", "199811", "", "", "", ""},
         {"919990", "1", "000000", "Overgeslagen", "", "", "", "", "", "", "", ""},
         {"950010", "1", "950101", "Stelpost", "EUR", "500.00", "", "199811", "D", "", "", ""},
         {"990010", "1", "990101", "Nooit", "", "", "", "199811", "D", "", "", ""}},
        {{"220010", "1", "0000", "010", "Ontgraven  xx  m3 [let op]", "", "S", "98", "199811",
          "1213", ""},
         {"220010", "1", "0000", "040", "Buiten de tekst", "", "S", "98", "199811", "0000", ""},
         {"220010", "1", "0102", "010",
          "Gekozen tekst die langer is dan de vijftig tekens van een regel", "T", "S", "98",
          "199811", "0000", ""},
         {"230010", "1", "0501", "990", "r99", "T", "S", "98", "199811", "0000", ""},
         {"230010", "1", "0501", "990", "r100", "T", "S", "98", "199811", "0000", ""},
         {"230010", "1", "0501", "990", "r101", "T", "S", "98", "199811", "0000", ""},
         {"240010", "1", "0000", "010", "{a}{b}{c}{d}{e}{f}", "", "S", "98", "199811", "0000",
          ""}});
    ASSERT_EQ(d.locals.s_versie, 95);
    ASSERT_EQ(d.locals.valuta_short, "gld");
    ASSERT_EQ(d.locals.crownrvanbestek, "RAW9");
    catalogue({{"000000", "00", "00", "0", "1995 catalogus", "", "", "199811"},
               {"220101", "00", "00", "1", "Ontgraven", "", "m3", "199811"},
               {"220101", "01", "01", "1", "Alternatief een", "", "", "199811"},
               {"220101", "01", "02", "1", "Catalogustekst twee", "", "", "199811"},
               {"220101", "01", "02", "0", "Aanwijzing", "A", "", "199811"},
               {"220101", "01", "0-", "1", "Nooit", "", "", "199811"},
               {"220101", "02", "01", "1", "Met {eenheid}", "", "m2", "199811"}});
    const fs::path target = root_ / "uit.gbb";
    prompts_.answer(ui::button::ok);
    ASSERT_TRUE(write(d, target));
    // The closing message names what the format could not hold.
    ASSERT_EQ(prompts_.questions.size(), 1u);
    const std::string closing = prompts_.questions[0].text;
    EXPECT_NE(closing.find("vijf invulvelden"), std::string::npos) << closing;
    EXPECT_NE(closing.find("240010"), std::string::npos) << closing;
    EXPECT_NE(closing.find("regel 99"), std::string::npos) << closing;
    EXPECT_NE(closing.find("230010"), std::string::npos) << closing;

    // The information item without the unit the window's open takes from a tail item.
    EXPECT_EQ(rows_of(target, "22Inschr",
                      {"post", "hoofdcode", "eenheid", "hoeveelheid", "type", "status"}),
              (std::vector<std::string>{"22|||||", "220010|220101|m3|40.00||D",
                                        "230010|230101||0.00||D", "240010|240101||0.00||D",
                                        "918880|910000|||I|", "950010|950101|gld|500.00||D"}));
    EXPECT_EQ(rows_of(target, "22Result",
                      {"post", "deficode", "regelnr", "tekst", "selekt", "type", "aanwijzing",
                       "vrij", "bouwstof"}),
              (std::vector<std::string>{
                  "22|0000|010|||S|98|0150|",
                  // The catalogue's alternatives, each position behind its free-text one; the
                  // document's chosen content replaces the catalogue's rows of it, its
                  // instruction comment too.
                  "220010|0199|010|.....||S|98|0150|",
                  "220010|0101|010|Alternatief een||S||0000|",
                  "220010|0299|010|.....||S|98|0150|",
                  "220010|0201|010|Met  eenheid ||S||0612|[|r=1|e=m2|h=|a=|]",
                  // A fill-in field and the remark after it as a comment row.
                  "220010|0000|010|Ontgraven  xx  m3||S||1213|",
                  "220010|0000|015|  [let op]||C|||",
                  "220010|0000|040|Buiten de tekst ||S||0000|",
                  "220010|0102|010|Gekozen tekst die langer is dan de vijftig tekens van een "
                  "regel |T|S||0000|",
                  // Lines past 99 join line 99; past five fields the marks go and the text stays.
                  "230010|0501|990|r99 r100 r101 |T|S||0000|",
                  "240010|0000|010|a   b  c  d  e  f  ||S||01020505080811111414|",
                  // The information item's own line is not a heading's: its text stays.
                  "918880|0000|010|Informatie||S||0150|",
              }));
    EXPECT_EQ(setting(target, "EuroBestek"), "0");
    EXPECT_EQ(setting(target, "Jaarversie"), "199510");
    EXPECT_EQ(setting(target, "Releaseversie"), "199811");
    EXPECT_EQ(setting(target, "RAWnummer"), "RAW9");
}

} // namespace

namespace {

// The source's driver named as unixODBC knows it, and a target in folders whose names hold
// the characters a connection string braces: written and read back the same. The route
// through a writing driver, so the SQLite stand-in of one behind the tests' switch, and a
// template of its own format.
TEST_F(gbb_writer_test, a_named_driver_and_braced_folders_write_and_read_back)
{
    document first(session_, root_, "EERST");
    read_sample(first, "voorbeeld.bst", "cat2015.dbf");
    // The shipped template's tables in the stand-in's own format.
    auto shipped = accessdb::read_tables(root_ / "data" / "export.gbb");
    ASSERT_TRUE(shipped);
    fs::remove(root_ / "data" / "export.gbb");
    gbb_fixture::write_gbb(root_ / "data" / "export.gbb", gbb_jet_fixture::text_tables(*shipped));
    struct target_case
    {
        std::string why, driver;
        fs::path folder;
    };
    const target_case cases[] = {
        {"the driver by its name", "SQLite3", root_},
        {"a folder with braces", sqlite_driver, root_ / "Project {2024}"},
        {"a closing brace alone", sqlite_driver, root_ / "ab}cd"},
    };
    int n = 0;
    for (const target_case& t : cases) {
        SCOPED_TRACE(t.why);
        fs::create_directories(t.folder);
        const fs::path target = t.folder / "uit.gbb";
        tarnok::kpd::kpd_context c = context();
        c.driver = t.driver;
        c.any_driver = true;
        ASSERT_TRUE(tarnok::kpd::exp_gwwbestek(c, first.host, first.locals, target.string()));
        for (const auto& q : prompts_.questions)
            ADD_FAILURE() << "unexpected message: " << q.text;
        document again(session_, root_, "TERUG" + std::to_string(++n));
        ASSERT_TRUE(tarnok::kpd::imp_gwwbestek(c, again.host, again.locals, target.string()));
        EXPECT_EQ(again.lines().size(), first.lines().size());
        EXPECT_EQ(again.locals.besteknummer, "2026-014");
    }
}

// Values braced with "}" doubled, as the driver manager reads them; the SQLite driver's
// `Database` plain unless a ";" forbids it.
TEST(kpd_connection_string, braces_doubled_and_the_plain_database)
{
    struct row
    {
        const char *why, *driver, *file, *password, *expected;
    };
    const row rows[] = {
        {"plain", "/odbc/drv.so", "/w/uit.gbb", "",
         "Driver={/odbc/drv.so};DBQ={/w/uit.gbb};Database=/w/uit.gbb;UID=admin;PWD={};"},
        {"braces in the folder", "/odbc/drv.so", "/w/Project {2024}/uit.gbb", "ab}cd",
         "Driver={/odbc/drv.so};DBQ={/w/Project {2024}}/uit.gbb};"
         "Database=/w/Project {2024}/uit.gbb;UID=admin;PWD={ab}}cd};"},
        {"a brace in the driver", "/odbc/drv}x/lib.so", "/w/a=b.gbb", "x",
         "Driver={/odbc/drv}}x/lib.so};DBQ={/w/a=b.gbb};Database=/w/a=b.gbb;UID=admin;PWD={x};"},
        {"a semicolon keeps Database out", "SQLite3", "/w/a;b.gbb", "",
         "Driver={SQLite3};DBQ={/w/a;b.gbb};UID=admin;PWD={};"},
    };
    for (const row& r : rows)
        EXPECT_EQ(tarnok::kpd::connection_string(r.driver, r.file, r.password), r.expected)
            << r.why;
}

} // namespace
