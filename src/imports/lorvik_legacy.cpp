/*
 * Imports two fixed-column text files, a price list and a list of work packages, each replacing
 * the contents of its own tables. Both importers keep one order: confirm and choose the file,
 * parse it completely in memory, and only then open and empty the tables, append the rows and
 * rebuild the tags. Because parsing comes first, a file without usable rows leaves the existing
 * tables untouched. Column positions count from 1 throughout.
 */
#include "imports/lorvik_legacy.h"

#include "app/datafolder/index_rebuild.h"
#include "app/procedures/questions.h"
#include "imports/master_hold.h"
#include "imports/set_writer.h"
#include "imports/text_import.h"
#include "platform/files/lookup.h"
#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"
#include "platform/xbase/error.h"
#include "platform/xbase/session.h"

#include <optional>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

const char* const wait_text = "Ogenblikje, bezig met importeren...";

bool confirmed(const legacy_env& env, const std::string& what, const std::string& plain)
{
    // Without a folder of its own the set has no name or path worth showing, so the short question
    // is put. Any answer other than "J" counts as a refusal.
    const std::string question =
        env.calc_folder.empty()
            ? plain
            : "Dit bestand wordt geimporteerd in\ncalculatie-set: " + env.calc_name +
                  "\npad: " + env.calc_folder.string() + "\n\n" + what + "\nwordt overschreven!";
    return xakkoord(question, "", 49) == "J";
}

// Asks before overwriting, then for the file; its lines, nothing when the import ends
// there. The wait text shows from then on.
std::optional<std::vector<std::string>>
legacy_source(const legacy_env& env, const std::string& what, const std::string& plain)
{
    // The folder test stands before the question, so nothing is asked when there is no data
    // folder.
    if (env.data_folder.empty() || !confirmed(env, what, plain)) return std::nullopt;
    const auto file = choose_source("", "Alle bestanden (*.*)", "*.*");
    if (!file) return std::nullopt;
    ui::current().notice(wait_text);
    return read_lines(*file, 130);
}

// Ends an import whose file held nothing to read, or whose tables are held elsewhere.
bool ended(bool empty)
{
    // Takes away the wait text that legacy_source put up; every way out after that call has to do
    // so. When tables were refused no message follows here, because legacy_tables has already
    // given one.
    ui::current().notice("");
    if (empty) xakkoord(no_usable_rows_message, "", 48);
    return false;
}

fs::path folder_of(const legacy_env& env)
{
    return env.calc_folder.empty() ? env.data_folder : env.calc_folder;
}

bool blank(const std::string& line, long from, long count = -1)
{
    return text::alltrim(text::substr(line, from, count)).empty();
}

// The tariff numbers of the older layout get the digit 1 as their fourth character.
std::string widened(const std::string& number)
{
    // The digit is inserted, not written over another: "12345" becomes "123145" and "123" becomes
    // "1231". The result is cut to six characters.
    return text::left(text::stuff(number, 4, 0, "1"), 6);
}

// The legacy tables, opened exclusively with their tags dropped and each copied to a
// .bak file beside it; empty after the message when another workstation holds one.
class legacy_tables
{
public:
    legacy_tables(const legacy_env& env, std::initializer_list<const char*> stems)
        : data_folder_(env.data_folder)
    {
        try {
            // For each table the .bak copy must come before zap(), which empties the file that the
            // copy is made from.
            for (const char* stem : stems) {
                const auto file =
                    files::find_nocase(folder_of(env) / (std::string(stem) + ".dbf"));
                // A missing file is thrown as an engine error so that the handler below deals with
                // it like a refused open; the error number then chooses between its own text and
                // the standing message.
                if (!file)
                    throw xbase::error(xbase::err_file_not_found,
                                       "Het bestand " + std::string(stem) + ".dbf ontbreekt.");
                xbase::table& t = s_.open(*file, stem, {.mode = xbase::open_mode::exclusive});
                stems_.emplace_back(stem);
                fs::copy_file(*file, fs::path(*file).replace_extension(".bak"),
                              fs::copy_options::overwrite_existing);
                t.drop_all_tags();
                t.zap();
            }
        } catch (const xbase::error& e) {
            // The error goes no further than this. The emptied stem list makes held() false, and
            // callers must test that before they use get().
            s_.close_all();
            stems_.clear();
            xakkoord(e.number() == xbase::err_file_not_found ? e.what() : tables_in_use_message,
                     "", 48);
        }
    }
    bool held() const { return !stems_.empty(); }
    xbase::table& get(const char* stem) { return s_.get(stem); }
    // Tags from the definitions of the data folder, then closed.
    void finish()
    {
        std::vector<index_definition> defs;
        try {
            defs = read_index_definitions(data_folder_);
        } catch (const std::exception&) {
            // Without definitions the tables stay without tags, as the rebuild leaves them.
        }
        // Rows are appended while the tables have no tags, so the tags are built once here, over
        // the final rows. pack() goes first: it drops the rows marked as deleted, such as the
        // group lines of the tariff list.
        for (const std::string& stem : stems_) {
            std::vector<xbase::tag_def> tags;
            // Definitions are matched to the table by file name, regardless of case and outer
            // spaces.
            for (const index_definition& d : defs)
                if (text::same_nocase(d.file, stem, text::trimming::both))
                    tags.emplace_back(d.tag, d.key, d.filter, d.unique);
            xbase::table& t = s_.get(stem);
            t.pack();
            if (!tags.empty()) t.replace_tags(tags);
        }
        s_.close_all();
    }

private:
    fs::path data_folder_;
    xbase::session s_;
    std::vector<std::string> stems_;
};

struct legacy_tariff
{
    std::string number, description, unit;
    double price = 0;
};

std::vector<legacy_tariff> read_tariffs(const std::vector<std::string>& lines)
{
    // The columns are 1-6 number, 7-27 description, 28-31 unit and 32-43 price. Lines without a
    // number are passed over.
    std::vector<legacy_tariff> out;
    for (const std::string& line : lines) {
        std::string number = text::alltrim(text::substr(line, 1, 6));
        if (number.empty()) continue;
        // One- and two-character numbers stay as they are, so the importer can still recognise the
        // one-character group lines by their length.
        if (text::len(number) >= 3) number = widened(number);
        out.push_back({number, text::alltrim(text::substr(line, 7, 21)),
                       text::alltrim(text::substr(line, 28, 4)),
                       comma_number(text::substr(line, 32, 12))});
    }
    return out;
}

} // namespace

bool implorviktarieven(const legacy_env& env)
{
    const auto lines = legacy_source(env, "Het tarieven bestand in deze calculatie-set",
                                     "Het huidige tarieven bestand wordt overschreven!");
    if (!lines) return false;
    const std::vector<legacy_tariff> tariffs = read_tariffs(*lines);
    if (tariffs.empty()) return ended(true);
    legacy_tables tables(env, {"tari"});
    if (!tables.held()) return ended(false);
    xbase::table& tari = tables.get("tari");
    // Taken once, so that all rows of one run carry the same date even when it passes midnight.
    const text::date today = text::date::today();
    for (const legacy_tariff& r : tariffs) {
        // The length is that of the widened number: "12345" was stored as six characters and keeps
        // its capitals, while "1234" became "12314" and gets a lower-case description.
        const std::string description =
            text::len(r.number) < 6 ? text::lower(r.description) : r.description;
        row_values v{{"nummer", r.number},  {"omschrijf", description},
                     {"eenheid_c", r.unit}, {"bedrag", r.price},
                     {"regelnr", 1},        {"pr_intern", r.price},
                     {"datum", today},      {"import", true}};
        // A row that does not fit is left out and the import goes on with the next one.
        if (fits(tari, v)) append_row(tari, v);
    }
    // The one-character numbers are group lines of the list; its last line is its total.
    for (long n = 1; n <= tari.reccount(); ++n) {
        // remove() only marks the row, so record numbers stay put during the loop; the rows really
        // go at the pack() in finish().
        tari.go(n);
        if (text::len(text::alltrim(tari.get("nummer").as_string())) == 1) tari.remove();
    }
    // Runs after the group lines are marked and looks backwards for the last row still standing.
    // If records 9 and 10 were marked as group lines, record 8 is the one removed.
    for (long n = tari.reccount(); n >= 1; --n) {
        tari.go(n);
        if (!tari.deleted()) {
            tari.remove();
            break;
        }
    }
    tables.finish();
    ui::current().notice("");
    xakkoord("Klaar met importeren tarieven...", "", 64);
    return true;
}

namespace {

struct pakk_row
{
    std::string number, description, unit;
    // Stays 0 when the file gives no quantity for the row.
    double quantity = 0;
};

struct pm_row
{
    // The variant is the number of a pakk_row. The tariff is widened in the same way as in the
    // tariff import, so that both use one numbering.
    std::string variant, tariff;
    double persons = 0, production = 0; // production as the line gives it
};

// What the package lines hold, in file order.
struct packages
{
    std::vector<pakk_row> pakk95;
    // The quantity travels beside the row because it is needed only when the row is written, to
    // work out hoeveelhd.
    std::vector<std::pair<pm_row, double>> pm95; // the row and its variant's quantity
};

bool number_at(const std::string& line, long from, long count)
{
    // Zero and negative values count as no number, so a line with 0 in these columns is not taken
    // for one of this kind.
    return comma_number(text::substr(line, from, count)) > 0;
}

// The component lines of a variant from line i on, and a "produktie" line after them;
// the index of the first line after them.
std::size_t read_components(const std::vector<std::string>& lines, std::size_t i,
                            const pakk_row& variant, packages& out)
{
    // Remembers where the rows of this variant start, so that the production line below cannot
    // change those of earlier variants.
    const std::size_t first = out.pm95.size();
    for (; i < lines.size() && number_at(lines[i], 27, 5); ++i) {
        const std::string& l = lines[i];
        out.pm95.push_back(
            {{variant.number, widened(text::alltrim(text::substr(l, 27, 5))),
              comma_number(text::substr(l, 55, 7)), comma_number(text::substr(l, 65, 7))},
             variant.quantity});
    }
    // The production on this line is a default: component lines that had 0 in columns 65-71 take
    // it, those with a figure of their own keep it. The line is consumed even when there were no
    // components.
    if (i < lines.size() && text::ltrim(text::left(lines[i], 64)).rfind("produktie", 0) == 0) {
        const double production = comma_number(text::substr(lines[i], 65, 7));
        for (std::size_t k = first; k < out.pm95.size(); ++k)
            if (out.pm95[k].first.production == 0) out.pm95[k].first.production = production;
        ++i;
    }
    return i;
}

packages read_packages(const std::vector<std::string>& lines)
{
    packages out;
    // A number in columns 1-6 makes a group heading, otherwise one in columns 10-15 opens a
    // package, and other lines are passed over. The step is left out of the loop header because a
    // package consumes a varying number of lines; each branch must move i forward itself or the
    // loop would not end.
    for (std::size_t i = 0; i < lines.size();) {
        const std::string& line = lines[i];
        if (number_at(line, 1, 6)) {
            out.pakk95.push_back({text::alltrim(text::left(line, 6)),
                                  text::lower(text::alltrim(text::substr(line, 8))), "", 0});
            ++i;
            continue;
        }
        if (!number_at(line, 10, 6)) {
            ++i;
            continue;
        }
        const std::string number = text::alltrim(text::substr(line, 10, 6));
        const std::string description = text::alltrim(text::substr(line, 17));
        out.pakk95.push_back({number, description, "", 0});
        ++i;
        // Text directly below the package line means one single variant, which takes the package's
        // description and the suffix 001: package 123456 gives 123456001.
        if (i < lines.size() && !text::alltrim(lines[i]).empty()) {
            pakk_row variant{number + "001", description, "", 0};
            // With the first 100 columns blank this is the quantity line, its unit starting at
            // column 120. Otherwise the line is left in place for read_components and the quantity
            // stays 0.
            if (blank(lines[i], 1, 100)) {
                variant.quantity = comma_number(text::substr(lines[i], 1, 119));
                variant.unit = text::alltrim(text::substr(lines[i], 120));
                ++i;
            }
            out.pakk95.push_back(variant);
            i = read_components(lines, i, variant, out);
            continue;
        }
        if (i < lines.size()) ++i; // the empty line
        // Declared anew for each package, so quantity and unit are never inherited from another
        // package.
        pakk_row previous{"", "", "", 0};
        // After an empty line come numbered variants, recognised by text in columns 34-73 with
        // columns 1-26 and 80-104 blank. The ordinal is padded to three digits: the second variant
        // of 123456 is 123456002.
        for (int ordinal = 1; i < lines.size() && blank(lines[i], 1, 26) &&
                              blank(lines[i], 80, 25) && !blank(lines[i], 34, 40);
             ++ordinal) {
            const std::string& l = lines[i];
            pakk_row variant{number + text::padl(std::to_string(ordinal), 3, U'0'),
                             text::alltrim(text::substr(l, 34, 40)), previous.unit,
                             previous.quantity};
            // A variant without its own quantity keeps the quantity and unit of the one before it.
            // As `previous` is set to the completed variant, one figure can carry on over several
            // variants.
            if (!blank(l, 106, 13)) {
                variant.quantity = comma_number(text::substr(l, 106, 13));
                variant.unit = text::alltrim(text::substr(l, 120));
            }
            out.pakk95.push_back(variant);
            previous = variant;
            // Returns the first line after the components, which the loop condition then tests as
            // the next variant.
            i = read_components(lines, i + 1, variant, out);
        }
    }
    return out;
}

} // namespace

bool implorvikpakk(const legacy_env& env)
{
    const auto lines = legacy_source(env, "Het werkpakketten bestand in deze calculatie-set",
                                     "Het huidige werkpakketten bestand wordt overschreven!");
    if (!lines) return false;
    const packages read = read_packages(*lines);
    // Testing pakk95 is enough: component rows are read only under a variant, and each variant has
    // its own row in pakk95.
    if (read.pakk95.empty()) return ended(true);
    // Both tables are opened before the first row is written, so a refusal of either ends the
    // import here.
    legacy_tables tables(env, {"pakk95", "pm95"});
    if (!tables.held()) return ended(false);
    xbase::table& pakk95 = tables.get("pakk95");
    for (const pakk_row& r : read.pakk95) {
        row_values v{{"nummer", r.number},
                     {"regelnr", 1},
                     {"opmerking", r.description},
                     {"hoeveelhd", r.quantity},
                     {"eenheid", r.unit}};
        if (fits(pakk95, v)) append_row(pakk95, v);
    }
    xbase::table& pm95 = tables.get("pm95");
    // With a production of 12 and 3 persons the production per person is 4, and a quantity of 100
    // then gives a hoeveelhd of 25. Where persons or production is 0 the results are set to 0
    // instead of dividing by it.
    for (const auto& [r, quantity] : read.pm95) {
        // A component without persons has no production per person.
        const double production = r.persons == 0 ? 0 : text::round(r.production / r.persons, 3);
        row_values v{{"wpakket", r.variant},
                     {"omr_factor", 1},
                     {"aant_pers", r.persons},
                     {"productie", production},
                     {"tarief", r.tariff},
                     {"hoeveelhd", production == 0 ? 0.0 : text::round(quantity / production, 3)}};
        if (fits(pm95, v)) append_row(pm95, v);
    }
    tables.finish();
    ui::current().notice("");
    xakkoord("Klaar met importeren werkpakketten", "", 64);
    return true;
}

} // namespace tarnok
