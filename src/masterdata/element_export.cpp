/*
 * Writes the elements of `tari` to two kinds of file. The exchange file is XML for one calculation
 * set, built in memory level by level with each element's build-up, and then put in place through
 * a temporary file. The sheet is a flat list with a header row and one row per element, sorted by
 * number. The exchange file lifts the filter of `tari` while it reads; the sheet keeps it. Both
 * put the current row back and answer an empty text on success, else the message for the user.
 */
#include "masterdata/element_export.h"

#include "app/procedures/questions.h"
#include "masterdata/build_up.h"
#include "masterdata/element_key.h"
#include "masterdata/element_rules.h"
#include "platform/office/xls_writer.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xml/document.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

namespace tarnok {

using xbase::table;
using xbase::value;

const char* const exchange_namespace = "http://www.tarnok.nl/tarnok/impex-v2";
const char* const exchange_schema_location = "http://www.tarnok.nl/tarnok/impex-v2.xsd";

namespace {

namespace fs = std::filesystem;

std::string fixed(double v, int decimals)
{
    // The width of 30 leaves room for large figures and the trim removes the padding: 12.5 with 6
    // decimals gives `12.500000`.
    return text::alltrim(text::str(v, 30, decimals));
}

std::string iso(const text::date& d)
{
    // `dtos` gives year, month and day without separators, so `20240305` becomes `2024-03-05`.
    const std::string s = d.dtos();
    return text::left(s, 4) + "-" + text::substr(s, 5, 2) + "-" + text::right(s, 2);
}

std::string memo(const table& t, const char* field)
{
    // A table without the field and a row with null both give an empty text, so callers need not
    // tell them apart.
    if (!t.has_field(field)) return {};
    const value v = t.get(field);
    return v.is_null() ? std::string() : v.as_string();
}

text::date date_of(const table& t, const char* field)
{
    if (!t.has_field(field)) return {};
    const value v = t.get(field);
    // Null or a value of another kind counts as an empty date, which `write_element` leaves out.
    return v.is_null() || v.kind() != xbase::value_kind::date ? text::date() : v.as_date();
}

void add_text(xml::node parent, const char* name, const std::string& text)
{
    parent.append_element(name).append_text(text);
}

std::string btw_percentage(double code, const text::date& today)
{
    // Codes other than 1 and 2, also 0 for an element without a code, get the high rate. That rate
    // follows the day of the export, not the date of the element: 21 from the boundary day on, 19
    // the day before.
    if (code == 1) return "0";
    if (code == 2) return "6";
    return today >= text::date::from_ymd(2012, 10, 1) ? "21" : "19";
}

// Writes the text to a file beside the target and moves it over the target when complete.
std::string replace_file(const fs::path& file, const std::string& content)
{
    // The suffix is added to the whole name, `uit.xml` becoming `uit.xml.tmp`, so the temporary
    // file lies in the target's folder and the rename need not cross to another volume.
    const fs::path temporary = fs::path(file).concat(".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        // A file that could not be opened is caught here too, since the stream then stays in its
        // failed state.
        if (!out.flush()) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return "Het bestand " + file.string() + " kon niet worden geschreven.";
        }
    }
    std::error_code ec;
    // The block above has closed the stream by now, as Windows may refuse to rename a file that is
    // still open. Until this step succeeds an existing target keeps its old content.
    fs::rename(temporary, file, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return "Het bestand " + file.string() + " kon niet worden geschreven.";
    }
    return {};
}

// Must leave `tari` on its row and in its order, because the loop in `write_exchange_file` skips
// on from there.
void write_element(xml::node niveau, xbase::session& s, table& tari,
                   const exchange_options& options)
{
    xml::node element = niveau.append_element("element");
    add_text(element, "elementNummer", trimmed(tari, "nummer"));
    if (const text::date d = date_of(tari, "datum"); !d.empty())
        add_text(element, "datum", iso(d));
    // Turning each pair into one carriage return first keeps it from becoming two blanks;
    // `chrtran` then replaces the remaining returns and line feeds one by one.
    add_text(element, "omschrijving",
             // A line break is one blank, also a lone line feed.
             text::rtrim(text::chrtran(text::strtran(memo(tari, "opmerking"), "\r\n", "\r"),
                                       "\r\n", "  ")));
    // A heading ends here, with number, date and description only: no figures, build-up or free
    // fields.
    if (number_of(tari, "kop") != 0) return;
    xml::node numeriek = element.append_element("numeriek");
    if (options.prices) {
        add_text(numeriek, "prijs", fixed(number_of(tari, "bedragex"), 6));
        add_text(numeriek, "brutoKostprijs", fixed(number_of(tari, "bedragex"), 6));
        // A surcharge of 0 is left out, as is a quantity of 0 further down, so a reader has to
        // take a missing element as 0.
        if (const double opslag = number_of(tari, "opslag"); opslag != 0)
            add_text(numeriek, "kostprijsOpslag", fixed(opslag, 6));
    }
    if (const std::string unit = trimmed(tari, "eenheid_c"); !unit.empty())
        add_text(numeriek, "eenheid", unit);
    // A negative index is written as 0.
    add_text(numeriek, "prijsIndex", fixed(std::max(0.0, number_of(tari, "prijsindex")), 0));
    add_text(numeriek, "tariefType", fixed(number_of(tari, "type"), 0));
    add_text(numeriek, "btw", btw_percentage(number_of(tari, "btw_code"), options.today));
    if (const double q = number_of(tari, "hoeveelhd"); q != 0)
        add_text(numeriek, "hoeveelheid", fixed(q, 2));
    table& pm = s.get("pm");
    // The rows come as record numbers, so `pm` can be visited with `go` whatever its order; an
    // element without rows gets no `onderbouwing` at all.
    if (const std::vector<long> rows = composite_rows(pm, key_of(tari)); !rows.empty()) {
        xml::node onderbouwing = element.append_element("onderbouwing");
        xbase::position_guard keep(pm);
        for (long n : rows) {
            pm.go(n);
            xml::node item = onderbouwing.append_element("item");
            // An item names its component by set, level and number. The component may belong to
            // another set, and is then not itself written in this file.
            item.set_attribute("calcset", fixed(number_of(pm, "tcalcset"), 0));
            item.set_attribute("level", level_key(trimmed(pm, "tnivo")));
            item.set_attribute("elementNummer", trimmed(pm, "tarief"));
            add_text(item, "productie", fixed(number_of(pm, "productie"), 6));
            if (pm.has_field("prodtype"))
                if (const std::string type = text::upper(trimmed(pm, "prodtype")); !type.empty())
                    add_text(item, "productieType", type);
            add_text(item, "hoeveelheid", fixed(number_of(pm, "hoeveelhd"), 2));
            if (const std::string kind = trimmed(pm, "elementsoo"); !kind.empty())
                add_text(item, "elementsoort", kind);
        }
    }
    if (options.erp) {
        xml::node free = element.append_element("vrijeVelden");
        // The four texts are written for every element that is no heading, empty where the table
        // lacks the field.
        for (const char* name : {"sapqual", "sapactiv", "sapdisp", "saptekst"}) {
            xml::node t = free.append_element("tekst");
            t.set_attribute("naam", name);
            t.append_text(tari.has_field(name) ? trimmed(tari, name) : std::string());
        }
    }
}

} // namespace

std::string write_exchange_file(xbase::session& s, double calcset, const fs::path& file,
                                const exchange_options& options)
{
    table& tari = s.get("tari");
    xbase::position_guard keep(tari);
    // The export has to hold the whole set, not just the rows a window has filtered, so the filter
    // is kept aside here and set again after the last level.
    const std::function<bool()> filter = tari.filter();
    tari.clear_filter();
    xml::document doc = xml::document::create("tarnok-impex-v2.3");
    xml::node root = doc.root();
    // The attribute holds a pair, the namespace and then the place of its schema, with a blank
    // between them.
    root.set_xsi_attribute("schemaLocation",
                           std::string(exchange_namespace) + " " + exchange_schema_location);
    root.set_attribute("xmlns", exchange_namespace);
    root.set_attribute("datum", iso(options.today));
    xml::node set = root.append_element("calcset");
    set.set_attribute("id", fixed(calcset, 0));
    std::string set_name;
    if (table* sets = s.find("calcsets")) {
        xbase::position_guard keep_sets(*sets);
        // The set is sought by reading through the rows, which needs no index tag. When no row has
        // the number, the export goes on with an empty name.
        for (sets->go_top(); !sets->eof(); sets->skip(1))
            if (number_of(*sets, "nummer") == calcset) set_name = trimmed(*sets, "omschrijf");
    }
    set.set_attribute("naam", set_name);
    set.append_element("omschrijving");
    table& nivo = s.get("nivo");
    xbase::position_guard keep_levels(nivo);
    order_scope level_order(nivo, "nummer");
    order_scope element_order(tari, "tari_n");
    for (nivo.go_top(); !nivo.eof(); nivo.skip(1)) {
        const std::string code = level_key(trimmed(nivo, "nummer"));
        zetmessage("Exporteren naar TARNOK-Stamgegevens - " + trimmed(nivo, "omschrijf"));
        xml::node niveau = set.append_element("niveau");
        niveau.set_attribute("id", code);
        niveau.set_attribute("naam", trimmed(nivo, "omschrijf"));
        // A level without elements in this set still keeps its empty `niveau` in the file.
        if (!tari.seek(value(set_key(calcset) + code))) continue;
        // In the order `tari_n` the elements of one set and level lie together, so the walk can
        // stop at the first row of another set or level. Both codes pass through `level_key` so
        // that they compare in the same form.
        for (; !tari.eof() && number_of(tari, "calcset") == calcset &&
               level_key(trimmed(tari, "nivo")) == code;
             tari.skip(1))
            write_element(niveau, s, tari, options);
    }
    if (filter) tari.set_filter(filter);
    zetmessage();
    return replace_file(file, doc.serialise());
}

const std::vector<std::string>& element_sheet_columns(bool with_sapartike2)
{
    static const std::vector<std::string> plain = {
        "calcset",    "kop",      "nummer",     "omschrijf",  "eenheid",    "brutoprijs", "opslag",
        "nettoprijs", "btw_code", "tariefsrt",  "prijsindex", "kostentype", "werksoort",  "datum",
        "artikelnr",  "gtincode", "begindatum", "einddatum",  "contractnr", "leverancr"};
    // The extra column goes before the last one, so `leverancr` closes the sheet in both lists:
    // column 20 without it, column 21 with it.
    static const std::vector<std::string> erp = [] {
        std::vector<std::string> c = plain;
        c.insert(c.end() - 1, "sapartike2");
        return c;
    }();
    return with_sapartike2 ? erp : plain;
}

std::string write_element_sheet(xbase::session& s, const fs::path& file)
{
    table& tari = s.get("tari");
    const bool sap = tari.has_field("sapartike2");
    const std::vector<std::string>& columns = element_sheet_columns(sap);
    // The sheet's columns from the element's fields.
    const auto field_of = [](const std::string& column) -> std::string {
        // These sheet names differ from the field names; a column not listed here is read from the
        // field of the same name.
        if (column == "omschrijf") return "opmerking";
        if (column == "eenheid") return "eenheid_c";
        if (column == "brutoprijs") return "bedragex";
        if (column == "nettoprijs") return "bedrag";
        if (column == "tariefsrt") return "type";
        return column;
    };
    office::xls_writer sheet;
    for (int c = 0; c < static_cast<int>(columns.size()); ++c)
        sheet.text(0, c, columns[c]);
    // Number and record number are gathered first and the rows visited afterwards, so the sheet's
    // order does not depend on the active order of `tari`.
    std::vector<std::pair<std::string, long>> rows;
    {
        xbase::position_guard keep(tari);
        for (tari.go_top(); !tari.eof(); tari.skip(1))
            rows.emplace_back(trimmed(tari, "nummer"), tari.recno());
    }
    // Pairs compare by number and then by record number, so equal numbers from different sets
    // follow the table. Numbers compare as text: `10` comes before `9`.
    std::stable_sort(rows.begin(), rows.end());
    xbase::position_guard keep(tari);
    // Row 0 holds the column names.
    int r = 1;
    for (const auto& [number, recno] : rows) {
        tari.go(recno);
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
            const std::string field = field_of(columns[c]);
            // A missing field or a null leaves the cell empty while the column keeps its place, so
            // the columns stay the same for every row.
            if (!tari.has_field(field)) continue;
            const value v = tari.get(field);
            if (v.is_null()) continue;
            switch (v.kind()) {
            case xbase::value_kind::number:
                sheet.number(r, c, v.as_number());
                break;
            case xbase::value_kind::date:
                // Dates go in as day-month-year text, and an empty date leaves the cell empty.
                if (!v.as_date().empty()) sheet.text(r, c, v.as_date().dmy());
                break;
            case xbase::value_kind::logical:
                sheet.text(r, c, v.as_logical() ? "T" : "F");
                break;
            default:
                // Only the description is cut, to 100 characters after its trailing blanks are
                // gone; other texts keep their full length.
                sheet.text(r, c,
                           field == "opmerking" ? text::left(text::rtrim(v.as_string()), 100)
                                                : text::rtrim(v.as_string()));
            }
        }
        ++r;
    }
    // The writer replaces the file only with a complete one.
    if (!sheet.save(file)) return "Het bestand " + file.string() + " kon niet worden geschreven.";
    return {};
}

} // namespace tarnok
