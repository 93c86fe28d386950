/*
 * Turns the priced estimate in the active document into a letter made from a template.
 * `filloutputtable` must run first: it scans the document and leaves `outpword` with item rows
 * named "bestek", followed by one row per placeholder with its value already formatted.
 * `make_offer` then loads the template, puts each placeholder's value in its place, fills the item
 * table from the item rows and saves the result. The open letter is shared through
 * `oworddocument`, which stays empty when loading fails. Problems are reported through the warning
 * callback and a false result rather than by exceptions.
 */
#include "exchange/offer_letter.h"

#include "app/procedures/amounts.h"
#include "calc/calc.h"
#include "document/calc_interface.h"
#include "document/properties_lists.h"
#include "platform/office/document_converter.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <tuple>

namespace tarnok {

namespace {

std::string field_text(const xbase::table& t, const char* name)
{
    return t.has_field(name) ? t.get(name).as_string() : std::string();
}

// A field the table lacks reads as 0, so the scans below also work on documents without the
// optional columns.
double field_number(const xbase::table& t, const char* name)
{
    return t.has_field(name) ? t.get(name).as_number() : 0;
}

std::string comma(std::string s)
{
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// Right-aligned in `width`, two decimals, a decimal comma.
std::string aligned(double v, int width)
{
    return comma(text::str(v, width, 2));
}

// Zero becomes an empty cell in the item table, unlike `maakgetal`, which prints it.
std::string table_number(double v)
{
    return v == 0 ? std::string() : aligned(v, 10);
}

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A line of a work description: braces as blanks, cut before the first "[", empty with a
// "]" and no "[".
std::string description_line(std::string line)
{
    line = text::chrtran(line, "{}", "  ");
    if (const auto open = line.find('['); open != std::string::npos)
        line = line.substr(0, open);
    else if (line.find(']') != std::string::npos)
        line.clear();
    return text::alltrim(line);
}

// Names the scratch table and the conversion folder, so that runs sharing one temp folder do not
// meet each other's files. The generator is static and seeded once per process; later calls
// continue the same sequence.
std::string unique_name(std::size_t length)
{
    static std::mt19937 random{std::random_device{}()};
    const char* letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string s;
    for (std::size_t i = 0; i < length; ++i)
        s += letters[random() % 36];
    return s;
}

} // namespace

cusword::cusword(offer_environment env) : env_(std::move(env)) {}

// The callback is optional; without one the warning is dropped and the caller still returns its
// own result.
void cusword::warn(const std::string& text) const
{
    if (env_.warn) env_.warn(text);
}

void cusword::status(const std::string& text) const
{
    if (env_.status) env_.status(text);
}

std::string cusword::maakgetal(double value)
{
    return text::maakgetal(value, true, 2);
}

// These must be lower case, because `createtable` lowers the names it reads from the template
// before comparing. The order must match the values that `make_offer` puts in each row.
const std::vector<std::string>& cusword::column_names()
{
    static const std::vector<std::string> names{
        "[postnr]", "[inhoud]", "[eenh]", "[hoeveelhd]", "[bedrag]", "[code_hvh]", "[ehprijs]"};
    return names;
}

// Starts from an empty work table on each call, and leaves it empty without a document. Item rows
// come first, then the totals, the cost kinds and the document's properties; `make_offer` applies
// them in that order.
void cusword::filloutputtable(int text_choice, int tail)
{
    outpword.clear();
    if (!env_.document) return;
    status("Offerte genereren");
    xbase::table& doc = *env_.document;
    // Taken before the filter, the order and the record pointer are changed for the scans below.
    xbase::position_guard keep(doc);
    doc.clear_filter();
    doc.set_order(doc.has_tag("zp1") ? "zp1" : "");

    struct item_row
    {
        std::string ind;
        double regelnr;
    };
    const auto part_of = [&] { return text::alltrim(field_text(doc, "bestekdeel")); };
    const auto ind_of = [&] { return text::rtrim(field_text(doc, "indicatief")); };

    // VAT over the item head rows.
    double base[4] = {};
    for (doc.go_top(); !doc.eof(); doc.skip()) {
        const std::string ind = ind_of();
        // Only head rows whose sixth character is 0 count: "10001000" does, "10001100" does not.
        // The length test stands before the substring and index tests, which need eight
        // characters.
        if (part_of() != "23" || field_number(doc, "regelnr") != 0 || ind.size() < 8 ||
            ind.substr(6, 2) != "00" || ind[5] != '0')
            continue;
        const std::string number = ind.substr(0, 6);
        // Numbers starting with 91 stay out of the VAT base, with 919990 as the one exception.
        if (number.starts_with("91") && number != "919990") continue;
        const double code = field_number(doc, "btw");
        // Code 2 goes to the low base and code 3 to a base that no tax is taken from. Any other
        // code, including the 0 of a missing field, falls under the high rate.
        base[code == 2 ? 2 : code == 3 ? 3 : 1] += field_number(doc, "calcbedrag");
    }
    const double btwhoog =
        text::round(base[1] * high_vat_rate(doc.has_field("d831"), env_.today) / 100, 2);
    // Rounded once over the whole base, not per item: a low base of 1000 gives 60.00.
    const double btwlaag = text::round(base[2] * 6 / 100, 2);

    // The item rows.
    std::vector<outpword_row> items;
    for (doc.go_top(); !doc.eof(); doc.skip()) {
        const std::string ind = ind_of();
        if (part_of() != "23" || text::alltrim(ind).empty()) continue;
        outpword_row r;
        r.postnr = text::left(ind, 6);
        // Work descriptions are spread over several rows. The first accepted row of a number opens
        // the item with its unit and figures; the following rows with that number only add their
        // text. This relies on the rows of one item being adjacent in the chosen order.
        if (text_choice == 2) {
            const std::string position = text::substr(ind, 7, 2);
            if (text::alltrim(field_text(doc, "code_aanw")) == "A" || position.size() != 2 ||
                !std::isdigit(static_cast<unsigned char>(position[0])) ||
                !std::isdigit(static_cast<unsigned char>(position[1])) ||
                field_number(doc, "defisel") == 2)
                continue;
            const std::string line = description_line(rtf::rtf2tekst(field_text(doc, "tekstrtf")));
            if (!items.empty() && items.back().postnr == r.postnr) {
                // The line break goes between texts only, so an item whose text is still empty
                // does not start with a blank line.
                if (!line.empty())
                    items.back().inhoud += (items.back().inhoud.empty() ? "" : "\r\n") + line;
                continue;
            }
        } else {
            if (field_number(doc, "regelnr") != 0) continue;
            std::string t = rtf::rtf2tekst(field_text(doc, "tekstrtf"));
            // A blank fourth character marks a short number, such as "10" padded to six places,
            // and its text is put in capitals. "100010" keeps its text as written.
            if (r.postnr.size() >= 4 && r.postnr[3] == ' ') t = text::upper(t);
            r.inhoud = t;
        }
        r.eenheid = text::rtrim(field_text(doc, "eenheid"));
        r.hoeveelhd = field_number(doc, "hoeveelhd");
        r.bedrag = field_number(doc, "calcbedrag");
        r.ehprijs = field_number(doc, "prijs");
        r.code_hvh = text::rtrim(field_text(doc, "code_hvh"));
        items.push_back(std::move(r));
    }
    for (outpword_row& r : items) {
        // Compared as text, so every number beginning with 9 drops out. The VAT amounts were taken
        // from the document above and do not change with this choice.
        if (tail == 1 && r.postnr >= "9") continue;
        // The unit price is derived again from the amount, so an amount of 100 for a quantity of 3
        // shows 33.33. With quantity 0 there is nothing to divide by and the stored price stays.
        if (r.hoeveelhd != 0) r.ehprijs = text::round(r.bedrag / r.hoeveelhd, 2);
        if (lower(text::alltrim(r.eenheid)) == "gld") r.eenheid = "Eur";
        r.item = "bestek";
        r.type = "C";
        r.inhoud = text::rtrim(r.inhoud);
        // Trailing line breaks would add empty lines at the foot of the table cell.
        while (!r.inhoud.empty() && (r.inhoud.back() == '\r' || r.inhoud.back() == '\n'))
            r.inhoud.pop_back();
        outpword.push_back(std::move(r));
    }

    // The name is stored without brackets; `make_offer` adds them when it searches the letter. The
    // value has to arrive fully formatted, since it is inserted as it stands.
    const auto add = [&](std::string name, std::string type, std::string value) {
        outpword_row r;
        r.item = std::move(name);
        r.type = std::move(type);
        r.inhoud = std::move(value);
        outpword.push_back(std::move(r));
    };
    // The total and the tail together, without VAT. The totals come from the environment, not from
    // the item rows, so leaving the tail items out does not lower them.
    const double aanneemsom = env_.s_totaal + env_.s_subtot;
    add("calc.aanneemsom", "N", maakgetal(aanneemsom));
    add("calc.subtotaal", "N", maakgetal(env_.s_totaal));
    add("calc.staart", "N", maakgetal(env_.s_subtot));
    add("calc.aanneemsomtekst", "C", getalnaartekst(aanneemsom, "euro", "cent"));
    add("calc.aanneemsomincl", "N", maakgetal(aanneemsom + btwhoog + btwlaag));
    add("calc.btwhoog", "N", maakgetal(btwhoog));
    add("calc.btwlaag", "N", maakgetal(btwlaag));

    // The build-up lines as the table of tariffs, summed per price-index kind.
    std::map<int, std::pair<double, double>> kinds;
    // Without a calculation, a session or a temp folder this step is skipped, `kinds` stays empty
    // and the other costs come out as zero.
    if (env_.calc && env_.session && !env_.temp_folder.empty()) {
        const std::string name = "_" + unique_name(7);
        if (env_.calc->maaktabeltarievenuitbestek(env_.temp_folder, name) &&
            env_.session->used(name)) {
            xbase::table& tariffs = env_.session->get(name);
            // Equal tariffs are joined before the amount is rounded. Three lines of 0.1 at 0.33
            // give round(0.099) = 0.10, where rounding each line first would give 0.09.
            std::map<std::tuple<int, std::string, std::string, double>, double> lines;
            for (tariffs.go_top(); !tariffs.eof(); tariffs.skip())
                lines[{int(field_number(tariffs, "prijsindex")),
                       text::rtrim(field_text(tariffs, "nummer")),
                       text::rtrim(field_text(tariffs, "omschrijf")),
                       field_number(tariffs, "bedrag")}] += field_number(tariffs, "hoeveelhd");
            for (const auto& [key, quantity] : lines) {
                auto& kind = kinds[std::get<0>(key)];
                kind.first += quantity;
                kind.second += text::round(quantity * std::get<3>(key), 2);
            }
            // The table is closed before its files are deleted, as an open file may refuse
            // removal. The error code keeps a missing index or memo file from throwing.
            env_.session->close(name);
            std::error_code ec;
            for (const char* ext : {".dbf", ".cdx", ".fpt"})
                std::filesystem::remove(env_.temp_folder / (name + ext), ec);
        }
    }
    // Collects the kinds outside 1 to 4. Its row is added even when it is zero, while the named
    // kinds get rows only when they occur in the build-up.
    double other = 0;
    for (const auto& [kind, sums] : kinds) {
        const std::string n = "calc.type" + std::to_string(kind);
        add(n + "-aantal", "N", aligned(sums.first, 12));
        add(n + "-bedrag", "N", aligned(sums.second, 12));
        switch (kind) {
        case 1:
            add("calc.arbeid-uren", "N", aligned(sums.first, 12));
            add("calc.arbeid-kosten", "N", aligned(sums.second, 12));
            break;
        case 2:
            add("calc.machine-uren", "N", aligned(sums.first, 12));
            add("calc.machine-kosten", "N", aligned(sums.second, 12));
            break;
        case 3:
            add("calc.materiaal-kosten", "N", aligned(sums.second, 12));
            break;
        case 4:
            add("calc.diensten-kosten", "N", aligned(sums.second, 12));
            break;
        default:
            other += sums.second;
        }
    }
    add("calc.overige-kosten", "N", aligned(other, 12));

    // The document's named properties, by name.
    std::vector<keyed_entry> properties = read_extra_info(doc);
    std::erase_if(properties, [](const keyed_entry& e) { return text::rtrim(e.kenmerk).empty(); });
    // The stable sort keeps properties of the same name in their stored order, so the earlier one
    // is applied to the letter first.
    std::stable_sort(
        properties.begin(), properties.end(),
        [](const keyed_entry& a, const keyed_entry& b) { return a.kenmerk < b.kenmerk; });
    for (const keyed_entry& e : properties)
        add(text::left(text::rtrim(e.kenmerk), 25), "C",
            text::rtrim(text::chrtran(e.inhoud, "\r\n", "")));
    status("");
}

// Loads the template into `oworddocument`. A .dot file is first converted in a folder of its own,
// which is removed again on success and on failure; other files are loaded directly.
bool cusword::createinstance(const std::filesystem::path& template_file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(template_file, ec)) {
        warn("Bestand " + template_file.string() + " is niet gevonden");
        return false;
    }
    status("Offerte genereren");
    stem_ = template_file.stem().string();
    std::filesystem::path source = template_file;
    if (lower(template_file.extension().string()) == ".dot") {
        if (office::soffice_program().empty()) {
            warn(offer_dot_message);
            status("");
            return false;
        }
        const std::filesystem::path folder = env_.temp_folder / ("_" + unique_name(7));
        std::filesystem::create_directories(folder, ec);
        std::string why;
        const auto converted = office::convert_document(template_file, "docx", folder, &why);
        if (!converted) {
            warn("Er is een fout opgetreden bij het opstarten van Word.\n" + why +
                 "\nDe procedure is afgebroken.");
            std::filesystem::remove_all(folder, ec);
            status("");
            return false;
        }
        source = *converted;
    }
    try {
        oworddocument = office::docx_document::from_template(source);
    } catch (const office::docx_error& e) {
        oworddocument.reset();
        warn(std::string("Er is een fout opgetreden bij het opstarten van Word.\n") + e.what() +
             "\nDe procedure is afgebroken.");
        status("");
    }
    // Only a converted copy differs from the given path. The test keeps the folder of the user's
    // own template from being deleted.
    if (source != template_file) std::filesystem::remove_all(source.parent_path(), ec);
    return oworddocument.has_value();
}

void cusword::findandreplace(std::string_view text, std::string_view replacement)
{
    if (oworddocument) oworddocument->replace_all(text, replacement);
}

std::optional<office::docx_table> cusword::findtable(std::string_view start, std::string_view end)
{
    if (!oworddocument) return std::nullopt;
    return oworddocument->table_between(start, end);
}

// Row 0 of the template's table is the heading and row 1 names a field per column. Data row x
// lands in table row x + 1, so the first one overwrites the field names. A missing table returns
// false without a warning, a table that is too short with one.
bool cusword::createtable(std::string_view start, std::string_view end,
                          const std::vector<std::string>& columns,
                          const std::vector<std::vector<std::string>>& rows)
{
    std::optional<office::docx_table> table = findtable(start, end);
    if (!table) return false;
    if (table->rows() < 2) {
        warn("De doorgeven tabel moet minimaal 2 rijen bevatten.");
        return false;
    }
    std::vector<std::string> names;
    for (int c = 0; c < table->columns(); ++c) {
        const std::string cell = table->cell_text(1, c);
        const auto open = cell.find('[');
        // The closing bracket is searched from the opening one, so "Prijs [EhPrijs]" gives
        // "[ehprijs]". A cell without a pair gets an empty name, which keeps `names` in step with
        // the column numbers and leaves that column unfilled.
        const auto close = open == std::string::npos ? open : cell.find(']', open);
        if (close == std::string::npos) {
            warn("In de " + std::to_string(c + 1) + "e Kolom heeft u geen [veld] opgegeven");
            names.emplace_back();
        } else {
            names.push_back(lower(cell.substr(open, close - open + 1)));
        }
    }
    // One row more than the data for the heading: five items need six rows. Rows are only added,
    // not removed.
    while (table->rows() < int(rows.size()) + 1)
        table->add_row();
    // Matching by name lets the template order its columns freely, leave some out or repeat one.
    for (std::size_t x = 0; x < rows.size(); ++x)
        for (std::size_t k = 0; k < rows[x].size() && k < columns.size(); ++k)
            for (std::size_t c = 0; c < names.size(); ++c)
                if (!names[c].empty() && names[c] == columns[k])
                    table->set_cell_text(int(x) + 1, int(c), rows[x][k]);
    // The markers go last, because `findtable` locates the table by them.
    findandreplace(start, "");
    findandreplace(end, "");
    return true;
}

bool cusword::makevisible()
{
    if (!oworddocument) return false;
    std::error_code ec;
    std::filesystem::path out = env_.temp_folder / ("Offerte " + stem_ + ".docx");
    // Existing offers are kept: when "Offerte x.docx" is there, the next is "Offerte x (2).docx",
    // then "(3)".
    for (int n = 2; std::filesystem::exists(out, ec); ++n)
        out = env_.temp_folder / ("Offerte " + stem_ + " (" + std::to_string(n) + ").docx");
    try {
        oworddocument->save(out);
    } catch (const office::docx_error& e) {
        warn(e.what());
        return false;
    }
    // Set only after a successful save, so a failed one leaves the previous path in place.
    saved = out;
    if (env_.open) env_.open(out);
    return true;
}

bool cusword::make_offer(const std::filesystem::path& template_file)
{
    if (!createinstance(template_file)) return false;
    std::vector<std::vector<std::string>> rows;
    for (const outpword_row& r : outpword) {
        if (lower(text::alltrim(r.item)) != "bestek") {
            findandreplace("[" + text::alltrim(r.item) + "]", r.inhoud);
            continue;
        }
        rows.push_back({r.postnr, r.inhoud, r.eenheid, table_number(r.hoeveelhd),
                        table_number(r.bedrag), r.code_hvh, table_number(r.ehprijs)});
    }
    // With no items, one row of empty values is passed so that the field names in the template's
    // second row are blanked.
    if (rows.empty()) rows.emplace_back(column_names().size());
    // The result is not tested: a template without an item table still yields a letter with its
    // placeholders filled.
    createtable(offer_table_start, offer_table_end, column_names(), rows);
    status("");
    return makevisible();
}

} // namespace tarnok
