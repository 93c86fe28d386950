#pragma once
// A document as the program opens a RAW XML file: the kind's template copied as the working
// copy, kept to its settings records and titles, the file read by the XML reader with our
// schemas; the client's files of agreements, call-off orders and bestekken it reads; one
// opened from a RAW text file; and a new document of a shipped template file of any
// extension.

#include "../rawexchange/raw_text_record.h"
#include "../rawexchange/xml_window.h"
#include "../shipped_template.h"
#include "app/procedures/catalogue_codes.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xml/document.h"
#include "rawexchange/ccb_import.h"
#include "rawexchange/rawxml_reader.h"
#include "rawexchange/reader.h"
#include "rawexchange/rsx_template.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

// The same as "<dir>/<stem>.bst"; answers the path.
inline std::filesystem::path document_from_template(const QTemporaryDir& dir,
                                                    const std::string& name,
                                                    const std::string& stem = "new")
{
    const std::filesystem::path target =
        dir.filePath(QString::fromStdString(stem + ".bst")).toStdString();
    copy_template(name, target);
    return target;
}

// A RAW XML file of another party, the smallest our schema takes: a root of that kind, its
// contract info with the catalogue year and format version (none: the one a package writes
// for that year, 1.71 for 2015, 1.5 before), a heading and the part body.
inline std::string exchange_file(const std::string& root, const std::string& info_element,
                                 const std::string& body, const std::string& year = "2015-01",
                                 std::string version = {})
{
    if (version.empty()) version = year.starts_with("2015") ? "1.71" : "1.5";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root +
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:noNamespaceSchemaLocation=\"RAWSX.xsd\"><" +
           info_element + " tabposities=\"\"><versie.jaarversie>" + year +
           "</versie.jaarversie><raw.xml.versie>" + version +
           "</raw.xml.versie><raw.bestek.nr>B-2026-0042</raw.bestek.nr>"
           "<raw.bestek.omschrijving>Onderhoud kade</raw.bestek.omschrijving></" +
           info_element + "><dlx.koptekst>Kop</dlx.koptekst>" + body + "</" + root + ">";
}

// The client's files of the documents only another party's package makes: a framework
// agreement of the 2015 catalogue and a call-off order of one, with the parts `body` (see
// `agreement_parts`) or none, and an older agreement.
inline std::string framework_agreement_with(const std::string& body)
{
    return exchange_file("raw.raamovereenkomst", "raw.contractinfo", body);
}
inline std::string call_off_order_with(const std::string& body)
{
    return exchange_file("raw.deelopdracht.raamovereenkomst", "raw.contractinfo", body);
}
inline std::string framework_agreement_file()
{
    return framework_agreement_with("<dl2.compleet.ro/>");
}
inline std::string call_off_order_file()
{
    return call_off_order_with("<dl2.compleet.do/>");
}
// An agreement with open items of the 2010 catalogue.
inline std::string open_agreement_2010_file()
{
    return exchange_file("raw.overeenkomst", "raw.contractinfo", "<dl2.compleet.mop/>", "2010-01");
}
// A bestek of the 2010 catalogue, the only way to one now that the new-document dialog offers
// no 2010 template.
inline std::string bestek_2010_file()
{
    return exchange_file("raw.bestek", "raw.contractinfo", "<dl2.compleet/>", "2010-01");
}

// The element `name` around `content`, with `attributes` (each ` name="value"`).
inline std::string xml_element(const std::string& name, const std::string& content,
                               const std::string& attributes = {})
{
    return "<" + name + attributes + ">" + content + "</" + name + ">";
}

// Deel 2.2 (stored as 22) of a 2015 agreement of the kind `kind` (".ro" a framework
// agreement, ".do" a call-off order of one), its element names carrying the kind as the
// client's package names them: the result obligations `items` and the tail items `tail`.
inline std::string agreement_parts(const std::string& kind, const std::string& items,
                                   const std::string& tail)
{
    return xml_element(
        "dl2.compleet" + kind,
        xml_element("dl22.compleet" + kind, xml_element("dl22.vsub.compleet" + kind, items) +
                                                xml_element("dl22.staart.compleet" + kind, tail)));
}

// A result obligation of such an agreement: the item `number` of main code 711010 of the
// 2015 catalogue, 1 m3, marked `mark` ("ja" within the framework agreement, "nee" outside
// it, "0" an extra item of a call-off order).
inline std::string agreement_item(const std::string& kind, const std::string& number,
                                  const std::string& mark)
{
    const std::string code = xml_element("werkcategorie.nr", "71") +
                             xml_element("subwerkcategorie.nr", "10") +
                             xml_element("hoofdcode.volgnr", "10");
    return xml_element(
        "dl22.resultaatsverpl" + kind,
        xml_element(
            "dl22.bpost.6cijfer.0" + kind,
            xml_element("dl22.bpost.nr6.0", number) +
                xml_element("romptekst", "Ontgraven van proefgrond") +
                xml_element("dl22.eenheid.res.verpl.ro", "m3", " eenheidwijzigbaar=\"nee\"") +
                xml_element(kind == ".do" ? "dl22.hoev.res.verpl.do" : "dl22.hoev.res.verpl.ro",
                            "1", " kenmerk=\"F\"") +
                xml_element("dl22.hoofdcode", code) +
                xml_element("hoofdcode.hoofdtekst",
                            xml_element("alinea.hoofdcode", "Ontgraven van grond.")) +
                xml_element("behoort.tot.raamovk", mark)));
}

// A percentage of a call-off order's tail (a discount's without its sign): of the discount
// 918870, the execution costs 929990, the general costs 939990 or profit and risk 949990, in
// the element of its own each has. A framework agreement's reader keeps only the discount's,
// as a quantity.
inline std::string agreement_fixed_tail(const std::string& number, double percentage)
{
    struct names
    {
        const char *number, *item, *number_element, *text;
    };
    static const names all[] = {
        {"918870", "dl22.staart.6cijfer.krt.ro", "dl22.staart.nr6.krt", "Korting"},
        {"929990", "dl22.staart.6cijfer.uk.ro", "dl22.staart.nr6.uk", "Uitvoeringskosten"},
        {"939990", "dl22.staart.6cijfer.ak.ro", "dl22.staart.nr6.ak", "Algemene kosten"},
        {"949990", "dl22.staart.6cijfer.wr.ro", "dl22.staart.nr6.wr", "Winst en risico"}};
    for (const names& n : all)
        if (number == n.number)
            return xml_element(n.item, xml_element(n.number_element, number) +
                                           xml_element("romptekst", n.text) +
                                           xml_element("dl22.staart.eenheid.ro", "%") +
                                           xml_element("dl22.staart.hoev.res.verpl.ro",
                                                       text::alltrim(text::str(percentage, 10, 2)),
                                                       " kenmerk=\"\""));
    throw std::invalid_argument("no tail item of its own: " + number);
}

// A six-digit tail item `number` in EUR of such an agreement, with its text `text`, in the
// element every kind reads: how a framework agreement brings the execution and general
// costs, whose own elements its reader passes over.
inline std::string agreement_tail_item(const std::string& kind, const std::string& number,
                                       const std::string& text)
{
    return xml_element(
        "dl22.staart.6cijfer" + kind,
        xml_element("dl22.staart.6cijfer.0" + kind,
                    xml_element("dl22.staart.nr6", number) + xml_element("romptekst", text) +
                        xml_element("dl22.staart.eenheid.ro", "EUR") +
                        xml_element("dl22.staart.hoev.res.verpl.ro", "0", " kenmerk=\"\"")));
}

// A provisional sum of a framework agreement: the item `number` of `amount` euro.
inline std::string agreement_provisional_sum(const std::string& number, double amount)
{
    return xml_element(
        "dl22.staart.6cijfer.stelpost.ro",
        xml_element("dl22.staart.6cijfer.0.stelpost",
                    xml_element("dl22.staart.nr6.0.stelpost", number) +
                        xml_element("romptekst", "Stelpost") +
                        xml_element("dl22.staart.eenheid.ro", "EUR") +
                        xml_element("dl22.staart.hoev.res.verpl.ro",
                                    text::alltrim(text::str(amount, 12, 2)), " kenmerk=\"V\"")));
}

// Notices of information, which only another party's package writes: one with open items
// of a framework agreement (2015 and later) or of an agreement with open items (before), and
// one of a bestek.
inline std::string open_notice_file(const std::string& year = "2015-01")
{
    return year < "2015" ? exchange_file("raw.nvi.mop", "raw.contractinfo.orig",
                                         "<dl2.compleet.nvi.mop/>", year)
                         : exchange_file("raw.nvi.ro", "raw.contractinfo.orig",
                                         "<dl2.compleet.nvi.ro/>", year);
}
inline std::string closed_notice_file()
{
    return exchange_file("raw.nvi", "raw.contractinfo.orig", "<dl2.compleet.nvi/>");
}

// The file `xml` (its extension `ext`: "rsx", "nsx", ...; its name `stem`) opened as the
// program opens it: a copy of the template the open chooses for it, its rows but the
// settings and titles removed, the file read into it, record "0010" from the general
// bestek file the program finds on its search path.
// Answers the document's path.
inline std::filesystem::path read_exchange_document(const QTemporaryDir& dir,
                                                    const std::string& xml, const std::string& ext,
                                                    const std::string& stem = "aangeleverd")
{
    namespace fs = std::filesystem;
    const fs::path file = dir.filePath(QString::fromStdString(stem + "." + ext)).toStdString();
    std::ofstream(file, std::ios::binary) << xml;
    // The template the program's open reads such a file into: a CCB's RAW part by its root,
    // any other by its root and version; one it cannot choose by, its extension's.
    std::string templ = ext == "nsx" ? "dnota" : ext == "zsx" ? "dinschr2010" : "dbstk2010";
    if (ext == "ccb")
        templ = tarnok::raw::ccb_template(::xml::document::parse_text(xml).root().name());
    else if (const auto chosen = tarnok::raw::rsx_template(file))
        templ = *chosen;
    const fs::path document = document_from_template(dir, templ + ".dbf", "gelezen");
    const fs::path program = dir.filePath("programma").toStdString();
    fs::create_directories(program);
    fs::copy(RSX_SOURCE_DIR, program / "RSX", fs::copy_options::recursive);
    xbase::session s;
    {
        xbase::table& t = s.open(document, "gelezen", {.mode = xbase::open_mode::exclusive});
        tarnok::raw::keep_settings_and_titles(t);
        rawexchange_test::xml_window window(s, "gelezen", SAMPLE_DATA_DIR);
        tarnok::raw::exchange_context c{s};
        c.data_folder = SAMPLE_DATA_DIR;
        const tarnok::raw::rsx_read_result r = tarnok::raw::imp_rsx(
            c, window,
            {.file = file,
             .working = fs::path(document).replace_extension(),
             .program_folder = program,
             .general_bestek = tarnok::general_bestek_file(
                 {.data = SAMPLE_DATA_DIR, .bestek = {}, .program = program})});
        if (!r.result || !r.llsucces) throw std::runtime_error("the exchange file was refused");
    }
    s.close_all();
    fs::remove_all(program);
    return document;
}

// The document `from` (its table, memo and index) copied over `to`.
inline void copy_document(const std::filesystem::path& from, const std::filesystem::path& to)
{
    namespace fs = std::filesystem;
    for (const char* e : {".bst", ".fpt", ".cdx"}) {
        fs::path f = from, t = to;
        if (fs::exists(f.replace_extension(e)))
            fs::copy_file(f, t.replace_extension(e), fs::copy_options::overwrite_existing);
    }
}

// The file `xml` read as above, the document's table, memo and index files copied over
// `file` and its own.
inline void read_exchange_document_as(const std::filesystem::path& file, const std::string& xml,
                                      const std::string& ext)
{
    QTemporaryDir dir;
    copy_document(read_exchange_document(dir, xml, ext), file);
}

// The client's RAW text file of `records` (its extension `ext`) opened as the program opens
// one: the kind's template copied as the working copy, the file read into it, its printed
// lines joined into rich text (with `printed_lines`, kept a line a row in `tekst`, as the
// reader writes them). Answers the document's path.
inline std::filesystem::path
read_raw_text_document(const QTemporaryDir& dir, const std::vector<std::string>& records,
                       const std::string& ext = "rsu",
                       tarnok::raw::rsu_layout layout = tarnok::raw::rsu_layout::rich_text)
{
    namespace fs = std::filesystem;
    const fs::path file = dir.filePath(QString::fromStdString("aangeleverd." + ext)).toStdString();
    std::ofstream(file, std::ios::binary) << raw_text_file(records);
    const fs::path working = dir.filePath("gelezen").toStdString();
    xbase::session s;
    tarnok::raw::exchange_context c{s};
    c.data_folder = SAMPLE_DATA_DIR;
    if (!tarnok::raw::open_rsu(c, file, working, layout).result)
        throw std::runtime_error("the RAW text file was refused");
    s.close_all();
    return fs::path(working.string() + ".bst");
}

// An agreement without open items: the XML reader marks every agreement open, so only
// another party's older RAW text file brings one, its header marking the kind, variation
// and open items. The records of such a file of the 2005 catalogue.
inline std::vector<std::string> closed_agreement_2005_records()
{
    // The header by its columns: 7 format version, 13 catalogue release, 19 kind "O"
    // (agreement), 20 variation "0", 21 open items "N", 23 number, 62 release, 68 date, 76
    // licence, 80 currency; then the end record.
    return {"001001031300200507O0NB" + text::padr("OVK-2005-07", 37) + "  200507202612270012EUR",
            "500000000000B"};
}

// A bestek of the 1995 catalogue, which only another party's older RAW text file brings
// (no template of that year is shipped): items 010001 and 010002 of the fixture documents,
// each a head row and one text line, in the older layout.
inline std::vector<std::string> bestek_1995_records()
{
    std::vector<std::string> records = {
        // 7 format version, 13 catalogue year "95", 15 kind "B" (bestek), variation "0",
        // open items "N".
        raw_text_record({{1, "001001"}, {7, "0309"}, {11, "00"}, {13, "95"}, {15, "B0N"}})};
    for (const auto& [number, main, unit, words] :
         {std::tuple{"010001", "711010", "m3  ", "Ontgraven van proefgrond"},
          std::tuple{"010002", "721010", "m2  ", "Aanbrengen van proefbestrating"}})
        for (const char* line : {"00", "01"})
            records.push_back(raw_text_record({{1, "23"},
                                               {3, std::string(number) + "00"},
                                               {11, line},
                                               {13, "0"},
                                               {14, "0"},
                                               {15, words},
                                               {65, main},
                                               {71, "00"},
                                               {73, unit},
                                               {77, "     1000"},
                                               {86, "1"}}));
    records.push_back("500000000000B");
    return records;
}

// One item line of an RSU of format 3.13: key of eight characters, line, text, main code,
// deficode content, unit, quantity, settlement digit and layout code.
struct rsu_line
{
    const char *key, *line, *text, *main, *content, *unit;
    double quantity;
    const char* digit;
    const char* layout = "0";
};

// The record of such a line of part 23 as the RSU writer lays it; a free item's (main code
// 000000) and a heading's line of kind "9".
inline std::string rsu_item_record(const rsu_line& r)
{
    const std::string quantity =
        r.quantity == 0 ? "" : std::to_string(static_cast<long>(r.quantity * 100));
    return raw_text_record({{1, std::string("23") + r.key + r.line + r.layout +
                                    (r.main == std::string("000000") ? "9" : "0")},
                            {15, r.text},
                            {65, std::string(r.line) == "00" ? "0" : "1"},
                            {66, std::string(r.main) + r.content},
                            {74, r.unit},
                            {78, text::padl(quantity, 9)},
                            {87, r.digit},
                            {89, "D"},
                            {90, "200507"}});
}

// The records of a client's RAW text bestek of catalogue 2005 holding just the lines `lines`
// of deel 23: the header, the lines, the end record.
inline std::vector<std::string> bestek_2005_records_of(const std::vector<rsu_line>& lines)
{
    std::vector<std::string> records = {bestek_2005_header()};
    for (const rsu_line& l : lines)
        records.push_back(rsu_item_record(l));
    records.push_back("500000000000B");
    return records;
}

// The records of a client's bestek of catalogue 2005, laid as the RSU writer lays them: a
// main item's head line carries only its settlement digit and its first text line the unit,
// the quantity and "1"; a free item (main code 000000) is numbered one lower, its head
// written as line 00, which the reader gives to its first line too.
inline std::vector<std::string> bestek_2005_records()
{
    // The header by its columns: 7 format version, 13 catalogue release, 19 kind "B"
    // (bestek), 20 variation "0", 21 open items "N", 22 "B", 23 number, 62 release, 68 date,
    // 76 licence, 80 currency.
    std::vector<std::string> records = {raw_text_record({{1, "001001031300200507B0NB"},
                                                         {23, text::padr("BST-2005-07", 37)},
                                                         {62, "200507202601050077EUR"}})};
    // Each paragraph's title and line, left blank.
    for (const char* line : {"000", "001"}) {
        records.push_back(raw_text_record({{1, "0501000000"}, {11, line}, {14, "00"}, {81, "1"}}));
        records.push_back(raw_text_record({{1, "2101000000"}, {11, line}, {14, "0"}, {80, "1"}}));
    }
    const rsu_line lines[] = {
        {"01000100", "00", "Ontgraven van proefgrond", "711010", "00", "", 0, "0"},
        {"01000100", "01", "Ontgraven van proefgrond", "711010", "00", "m3", 0, "1"},
        {"01000200", "00", "Aanbrengen van proefbestrating", "721010", "00", "", 0, "0"},
        {"01000200", "01", "Aanbrengen van proefbestrating", "721010", "00", "m2", 0, "1"},
        {"01000300", "00", "Kop C", "000000", "00", "", 0, ""},
        {"01000300", "01", "Tekst C", "000000", "00", "", 0, ""},
        {"01001000", "00", "Zand", "220101", "00", "", 0, "0"},
        {"01001000", "01", "Zand", "220101", "00", "m3", 4, "1"},
        {"01001010", "01", "klei", "220101", "02", "", 0, ""},
        // Its sixth digit makes it a sub-item of 010010.
        {"01001100", "00", "Zand", "220101", "00", "m3", 4, "0"},
        {"01001100", "01", "Zand", "220101", "00", "m3", 4, "0"},
        {"01002000", "00", "Kade", "220101", "00", "", 0, "0"},
        {"01002000", "01", "Kade", "220101", "00", "m3", 5, "1"},
        {"01002000", "02", "tweede regel", "220101", "00", "", 0, ""},
    };
    for (const rsu_line& r : lines)
        records.push_back(rsu_item_record(r));
    records.push_back("500000000000B");
    return records;
}

// The client's RAW text file of `records` read in as above, copied over the document `file`.
inline void
read_raw_text_document_as(const std::filesystem::path& file,
                          const std::vector<std::string>& records,
                          tarnok::raw::rsu_layout layout = tarnok::raw::rsu_layout::rich_text)
{
    QTemporaryDir dir;
    copy_document(read_raw_text_document(dir, records, "rsu", layout), file);
}

// A test fixture `F` on the document of the client's file that `received` gives, read in as
// above into a copy of the 2010 template (the file's own year counts); with none, on the
// fixture's own document.
template <class F>
std::unique_ptr<F> fixture_on(const QTemporaryDir& dir,
                              const std::function<std::string()>& received)
{
    if (!received) return std::make_unique<F>();
    return std::make_unique<F>(read_exchange_document(dir, received(), "rsx"));
}

// A client's bestek of the 2010 catalogue whose parts are `body`, read in as above; answers
// the document's path.
inline std::filesystem::path read_client_bestek(const QTemporaryDir& dir, const std::string& body)
{
    return read_exchange_document(
        dir, exchange_file("raw.bestek", "raw.contractinfo", body, "2010-01"), "rsx");
}

// The parts of a bestek with only the declaration of part 22, one paragraph.
inline const char* const declaration_only =
    "<dl2.compleet><dl22.compleet><dl22.verkl.compleet><dlx.paragraaf><dlx.paragraafnummer>01"
    "</dlx.paragraafnummer><dlx.paragraafnaam>Verklaring</dlx.paragraafnaam>"
    "<dlx.paragraaftekst>Tekst</dlx.paragraaftekst></dlx.paragraaf></dl22.verkl.compleet>"
    "</dl22.compleet></dl2.compleet>";

// A bestek of the 2015 catalogue whose tender form is `tender_form` (the paragraphs of
// `inschrijvingsbiljet`), in a template file of the standards body (its name begins with
// "sjabloon_"), read in as above; answers the document's path. Only such a file brings
// the tenderers' function rows (kind "i") and the margin note 9).
inline std::filesystem::path read_tender_template(const QTemporaryDir& dir,
                                                  const std::string& tender_form)
{
    return read_exchange_document(
        dir,
        exchange_file("raw.bestek", "raw.contractinfo",
                      "<dlx.inschrijvingsbiljet><inschrijvingsbiljet>" + tender_form +
                          "</inschrijvingsbiljet></dlx.inschrijvingsbiljet>",
                      "2015-01"),
        "rsx", "sjabloon_inschrijvingsbiljet");
}
