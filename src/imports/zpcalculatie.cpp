/*
 * Parses an XML file and rewrites calculation sets from it in the `tari`, `pm` and `calcsets`
 * tables. `imp_zpcalculatie` settles the file, parses it and checks the root before a
 * `master_hold` is taken, so a refused file changes no table. Inside the hold one `reader` goes
 * from set to level to element, and an accepted element is appended before its build-up rows are
 * stored and priced. Sets, elements, items and suppliers share one skip counter. Suppliers follow
 * the sets, and `finish_or_restore` then decides whether the work stands.
 */
#include "imports/zpcalculatie.h"

#include "app/procedures/questions.h"
#include "document/master_data.h"
#include "imports/master_hold.h"
#include "imports/set_writer.h"
#include "imports/text_import.h"
#include "platform/files/lookup.h"
#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"
#include "platform/xbase/session.h"
#include "platform/xml/document.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

const char* const zpcalculatie_title = "Z&P Tarnok Stamgegevens-bestand importeren";

namespace {

using xbase::field_type;
using xbase::table;
using xbase::value;

// Looks at direct children and keeps document order, which becomes the order in which sets,
// levels, elements and items are stored.
std::vector<xml::node> children(const xml::node& n, std::string_view local)
{
    std::vector<xml::node> out;
    for (const xml::node& c : n.children())
        if (c.is_element() && c.local_name() == local) out.push_back(c);
    return out;
}

// A repeated child has no effect: the first one with the name is taken, even when it is empty.
std::optional<xml::node> first(const xml::node& n, std::string_view local)
{
    for (const xml::node& c : n.children())
        if (c.is_element() && c.local_name() == local) return c;
    return std::nullopt;
}

bool has_element_child(const xml::node& n)
{
    for (const xml::node& c : n.children())
        if (c.is_element()) return true;
    return false;
}

// A decimal number as the writer writes it; nothing for anything else.
std::optional<double> number_in(const std::string& s)
{
    const std::string t = text::alltrim(s);
    double v = 0;
    // The whole trimmed text must be consumed: "12.5" gives 12.5, while "12,5" and "12 m" stop
    // early and give nothing. from_chars also accepts "inf" and "nan", which the isfinite test
    // turns away.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Accepts 0 up to and including `highest`. "7.0" passes as 7; "7.5", "-1" and a missing attribute
// give nothing.
std::optional<double> whole_in(const std::optional<std::string>& s, double highest)
{
    if (!s) return std::nullopt;
    const std::optional<double> v = number_in(*s);
    if (!v || *v != std::floor(*v) || *v < 0 || *v > highest) return std::nullopt;
    return v;
}

// "1" is "01": padded on the left with zeros, the last two characters kept.
std::string level_of(const std::optional<std::string>& id)
{
    // A level without an id becomes "00".
    return text::right(text::padl(text::alltrim(id.value_or("")), 2, U'0'), 2);
}

// The content of an optional child; `absent` when it is not there, nothing when it holds
// no number.
std::optional<double> figure(const xml::node& parent, std::string_view name, double absent,
                             bool& bad)
{
    // The result holds a value on every path, so callers may dereference it: an unreadable figure
    // comes back as 0 with `bad` raised. The flag is not cleared here, so one flag can gather the
    // verdict over several figures.
    const std::optional<xml::node> c = first(parent, name);
    if (!c) return absent;
    const std::optional<double> v = number_in(c->text());
    if (!v) bad = true;
    return v.value_or(0);
}

text::date date_in(const std::string& s)
{
    const std::string t = text::alltrim(s);
    // Positions count from 1. "2024-03-15" has its dash at 5 and is rebuilt from "2024", "03" and
    // "15" into "20240315"; eight characters are taken to be in that form already, and other text
    // is read as day, month, year.
    if (text::len(t) == 10 && text::substr(t, 5, 1) == "-")
        return text::date::from_dtos(text::left(t, 4) + text::substr(t, 6, 2) + text::right(t, 2));
    if (text::len(t) == 8) return text::date::from_dtos(t);
    return text::date::from_dmy(t);
}

// The value for the column from the text of a free field; nothing when it does not
// convert to the column's kind.
std::optional<value> column_value(const table& t, int field, const std::string& text_value,
                                  bool numeric_child, bool text_may_be_number)
{
    // The column decides the conversion, not the XML. A character or memo column takes any text,
    // including that of an `int` or `float` child, but a date or logical column refuses those two.
    const xbase::field_def& f = t.field(field);
    switch (f.type) {
    case field_type::character:
    case field_type::memo:
        return value(text_value);
    case field_type::date: {
        if (numeric_child) return std::nullopt;
        const text::date d = date_in(text_value);
        if (d.empty()) return std::nullopt;
        return value(d);
    }
    case field_type::logical: {
        if (numeric_child) return std::nullopt;
        const std::string u = text::upper(text::alltrim(text_value));
        if (u == "T" || u == ".T." || u == "TRUE" || u == "J" || u == "1") return value(true);
        if (u == "F" || u == ".F." || u == "FALSE" || u == "N" || u == "0") return value(false);
        return std::nullopt;
    }
    default:
        // What is left is treated as a number column. Text from a child not marked numeric is
        // refused unless the caller allows it, as `free_fields` does for the `extraData` block,
        // whose children carry no type.
        if (!numeric_child && !text_may_be_number) return std::nullopt;
        if (const std::optional<double> n = number_in(text_value)) return value(*n);
        return std::nullopt;
    }
}

// Free fields never move the element: its set, level and number come from the file's
// structure alone.
bool key_column(const std::string& name)
{
    // The comparison is with lower-case names, so the caller must lower the name first.
    return name == "calcset" || name == "nivo" || name == "elementsoo" || name == "nummer";
}

class reader
{
public:
    reader(const import_env& env, bool batch) : env_(env), batch_(batch) {}

    // Whether the set was asked for and replaced.
    bool read_set(const xml::node& set);
    void read_suppliers(const xml::node& root);
    // Runs on over all sets and the suppliers; the importer reads it when both are done.
    long skipped = 0;

private:
    void replace_set(double id, const std::string& name);
    void read_element(double set, const std::string& level, const xml::node& element);
    void free_fields(const xml::node& element, row_values& values);
    // The build-up rows; the sum of their components' prices.
    double build_up(double set, const std::string& level, const std::string& number,
                    const xml::node& onderbouwing);
    table& calcsets();

    // Held by reference, so the environment must outlive the reader.
    const import_env& env_;
    bool batch_;
};

table& reader::calcsets()
{
    // A table that is already open is used as it stands. Otherwise it is opened here and stays
    // open, and the alias selected before is selected again so that the caller's work area does
    // not shift.
    if (table* t = env_.s.find("calcsets")) return *t;
    const std::string selected = env_.s.selected_alias();
    table& t = env_.s.open(env_.data_folder / "calcsets.dbf", "calcsets");
    t.set_order("nummer");
    if (!selected.empty()) env_.s.select(selected);
    return t;
}

bool reader::read_set(const xml::node& set)
{
    // The limit keeps the number within the six positions that the `calcsets` key is built with.
    const std::optional<double> id = whole_in(set.attribute("id"), 999999);
    if (!id) {
        ++skipped;
        return false;
    }
    const std::string name = text::rtrim(set.attribute("naam").value_or(""));
    const std::string number = text::alltrim(text::str(*id, 6));
    // The question comes before anything of the set is deleted. Any answer but "J" leaves the set
    // untouched and is not counted as skipped.
    if (!batch_ &&
        xakkoord("Calculatieset " + number + " " + name + "\rDeze calculatieset inlezen?",
                 zpcalculatie_title, 36) != "J")
        return false;
    // Created after the question, and in force until the set has been read.
    const ui::busy_pointer busy;
    replace_set(*id, name);
    for (const xml::node& niveau : children(set, "niveau")) {
        const std::string level = level_of(niveau.attribute("id"));
        for (const xml::node& element : children(niveau, "element"))
            read_element(*id, level, element);
    }
    return true;
}

void reader::replace_set(double id, const std::string& name)
{
    // The old elements and build-up rows go first, so that the appended rows do not end up beside
    // them.
    delete_set_rows(env_.s, "tari", id);
    delete_set_rows(env_.s, "pm", id);
    // The row is rewritten in place rather than deleted and added again, so that a failure
    // later on cannot leave the set without its row.
    table& sets = calcsets();
    // The seek depends on this order, and a table that was already open may have another one
    // active. The key is the number right-aligned in six positions: set 42 is sought as four
    // blanks and "42".
    sets.set_order("nummer");
    if (sets.seek(value(text::str(id, 6)))) {
        sets.blank();
    } else {
        sets.append_blank();
    }
    // The number must be written in both cases, because blanking the found row cleared it as well.
    sets.set("nummer", id);
    sets.set("omschrijf", name);
    sets.set("actief", true);
    sets.flush();
}

void reader::read_element(double set, const std::string& level, const xml::node& element)
{
    // `code` is a fallback for an absent `elementNummer`, not for an empty one: an empty
    // `elementNummer` makes the element count as skipped.
    std::optional<xml::node> number_node = first(element, "elementNummer");
    if (!number_node) number_node = first(element, "code");
    const std::string number = number_node ? text::alltrim(number_node->text()) : std::string();
    if (number.empty()) {
        ++skipped;
        return;
    }
    element_row e;
    e.level = level;
    e.number = number;
    if (const auto d = first(element, "omschrijving")) e.description = d->text();
    row_values extra;
    const std::optional<xml::node> numeriek = first(element, "numeriek");
    table& tari = env_.s.get("tari");
    if (numeriek) {
        // One flag covers all figures of the element, and it is tested once after the last of
        // them.
        bool bad = false;
        double net = *figure(*numeriek, "prijs", 0, bad);
        double gross = *figure(*numeriek, "prijsEx", 0, bad);
        // A net price that is missing or 0 takes over the gross price. With `prijs` absent and
        // `prijsEx` 80, both become 80.
        if (net == 0) net = gross;
        // When present, this price overrules both prices read above, even when it is 0.
        if (first(*numeriek, "brutoKostprijs"))
            net = gross = *figure(*numeriek, "brutoKostprijs", 0, bad);
        if (first(*numeriek, "kostprijsOpslag")) {
            e.opslag = *figure(*numeriek, "kostprijsOpslag", 0, bad);
            // The surcharge is a percentage and raises the net price alone: 80 with 10 gives 88,
            // while the gross price stays 80.
            net = text::round(net * (1 + e.opslag / 100), 6);
        }
        e.bedrag = net;
        e.bedragex = gross;
        if (const auto u = first(*numeriek, "eenheid")) e.unit = text::left(u->text(), 4);
        e.type = static_cast<int>(*figure(*numeriek, "tariefType", 0, bad));
        e.hoeveelhd = *figure(*numeriek, "hoeveelheid", 0, bad);
        extra.emplace_back("prijsindex", *figure(*numeriek, "prijsIndex", 0, bad));
        extra.emplace_back("kostentype", *figure(*numeriek, "kostenType", 0, bad));
        if (const auto l = first(*numeriek, "leverancier"))
            extra.emplace_back("leverancr", text::alltrim(l->text()));
        // One unreadable figure drops the whole element. The return comes before the build-up is
        // read, so no build-up rows are left without their element.
        if (bad) {
            ++skipped;
            return;
        }
    } else {
        // An element without a `numeriek` part gets no figures and keeps the quantity it was
        // constructed with.
        e.kop = 1;
    }
    row_values values = values_of(set, e);
    values.insert(values.end(), extra.begin(), extra.end());
    // Comes after the structured values, so that a free field can replace one of them.
    free_fields(element, values);
    // Tested before the append, so an element that does not fit leaves no partly filled row
    // behind.
    if (!fits(tari, values)) {
        ++skipped;
        return;
    }
    append_row(tari, values);
    // `build_up` moves `tari` while it looks up components; this number leads back to the element.
    const long row = tari.recno();
    double sum = 0;
    if (const auto onderbouwing = first(element, "onderbouwing"))
        sum = build_up(set, level, number, *onderbouwing);
    // Guards the division below. With quantity 0 the price read from the file stays.
    if (e.hoeveelhd == 0) return;
    // The components' total is spread over the element's own quantity: a sum of 75 with quantity 3
    // gives a price of 25.
    const double price = text::round(sum / e.hoeveelhd, 6);
    tari.go(row);
    // The calculated price can be too large for the column. The row then stays with the price it
    // was appended with, and the skip is counted.
    if (!fits(tari, {{"bedrag", price}})) {
        ++skipped;
        return;
    }
    tari.set("bedrag", price);
    tari.set("bedragex", price);
}

void reader::free_fields(const xml::node& element, row_values& values)
{
    const table& tari = env_.s.get("tari");
    auto store = [&](std::string name, const std::string& text_value, bool numeric_child,
                     bool text_may_be_number) {
        name = text::lower(text::alltrim(name));
        if (name == "artikelnummer") name = "artikelnr";
        if (name == "contractnummer") name = "contractnr";
        const int field = tari.field_index(name);
        // An unknown name or a key column is passed over without being counted, unlike a value
        // that does not convert.
        if (field < 0 || key_column(name)) return;
        const std::optional<value> v =
            column_value(tari, field, text_value, numeric_child, text_may_be_number);
        // Testing the one column here means that a bad free field costs that field and not the
        // whole element.
        if (!v || !fits(tari, {{name, *v}})) {
            ++skipped;
            return;
        }
        // A column may occur once in the row, so the newer value replaces the older. If a field is
        // given twice, the last one that converts stands.
        std::erase_if(values, [&](const auto& p) { return text::lower(p.first) == name; });
        values.emplace_back(name, *v);
    };
    // In these two blocks the `naam` attribute names the column, and the child's own name tells
    // whether it is numeric.
    for (const char* block : {"vrijeVelden", "extradata"})
        if (const auto b = first(element, block))
            for (const xml::node& c : b->children()) {
                if (!c.is_element()) continue;
                const bool numeric = c.local_name() == "float" || c.local_name() == "int";
                store(c.attribute("naam").value_or(""), c.text(), numeric, false);
            }
    // Differs from `extradata` above in case and in form: here the child's own name is the column.
    // Blank children are left out, so they cannot wipe a value that was set before.
    if (const auto b = first(element, "extraData"))
        for (const xml::node& c : b->children())
            if (c.is_element() && !text::alltrim(c.text()).empty())
                store(c.local_name(), c.text(), false, true);
}

double reader::build_up(double set, const std::string& level, const std::string& number,
                        const xml::node& onderbouwing)
{
    table& pm = env_.s.get("pm");
    table& tari = env_.s.get("tari");
    double sum = 0;
    for (const xml::node& item : children(onderbouwing, "item")) {
        const std::optional<double> component_set = whole_in(item.attribute("calcset"), 999999);
        std::optional<std::string> component = item.attribute("elementNummer");
        if (!component) component = item.attribute("ident");
        const std::optional<std::string> level_attribute = item.attribute("level");
        bool bad =
            !component_set || !component || text::alltrim(*component).empty() || !level_attribute;
        // Once an item is known to be incomplete its figures are not read; it counts as one skip,
        // whatever number of parts it lacks.
        const double production = bad ? 0 : *figure(item, "productie", 0, bad);
        const double quantity = bad ? 0 : *figure(item, "hoeveelheid", 0, bad);
        if (bad) {
            ++skipped;
            continue;
        }
        const std::string component_level = level_of(level_attribute);
        row_values row{{"calcset", set},
                       {"nivo", level},
                       {"wpakket", number},
                       {"elementsoo", level},
                       {"tcalcset", *component_set},
                       {"tnivo", component_level},
                       {"tarief", text::alltrim(*component)},
                       {"hoeveelhd", quantity},
                       {"productie", production}};
        if (const auto type = first(item, "productieType"))
            row.emplace_back("prodtype", text::upper(text::alltrim(type->text())));
        if (!fits(pm, row)) {
            ++skipped;
            continue;
        }
        append_row(pm, row);
        // The row is stored whether or not its component is found; a found one adds its price. The
        // lookup leaves `tari` on the component, so `bedrag` must be read right after it. Quantity
        // 2 at price 30 adds 60; `productie` has no part in the sum.
        if (env_.lookup.zoekelement(*component_set, component_level,
                                    text::padr(text::alltrim(*component), 22)))
            sum += quantity * tari.get("bedrag").as_number();
    }
    return sum;
}

void reader::read_suppliers(const xml::node& root)
{
    // Collected in full before the table is touched: a file whose definitions all lack a code
    // leaves the existing suppliers alone.
    std::vector<std::pair<std::string, std::string>> suppliers;
    for (const xml::node& block : children(root, "afkortingenEnDefinities"))
        for (const xml::node& d : children(block, "leverancierDefinitie")) {
            const auto code = first(d, "code");
            const std::string c = code ? text::alltrim(code->text()) : std::string();
            if (c.empty()) {
                ++skipped;
                continue;
            }
            const auto name = first(d, "naam");
            // Cut to 8 and 35 characters so that long texts are shortened rather than refused.
            // Equal codes are not merged.
            suppliers.emplace_back(text::left(c, 8),
                                   text::left(name ? text::alltrim(name->text()) : "", 35));
        }
    if (suppliers.empty()) return;
    // Remembers who opened the table, so that one already in use, such as the one the importer
    // opened for the hold, is not closed here.
    const bool opened = !env_.s.used("reken");
    const std::string selected = env_.s.selected_alias();
    table& reken =
        opened ? env_.s.open(env_.data_folder / "reken.dbf", "reken") : env_.s.get("reken");
    // Goes by record number, so neither the active order nor the removals can make the loop miss a
    // row.
    for (long n = 1; n <= reken.reccount(); ++n) {
        reken.go(n);
        if (!reken.deleted()) reken.remove();
    }
    for (const auto& [code, name] : suppliers)
        append_row(reken, {{"nummer", code}, {"omschrijf", name}});
    reken.flush();
    if (opened) env_.s.close("reken");
    if (!selected.empty() && env_.s.used(selected)) env_.s.select(selected);
}

// A definition counts here even without a code. At worst the table is held without being changed.
bool defines_suppliers(const xml::node& root)
{
    for (const xml::node& block : children(root, "afkortingenEnDefinities"))
        if (!children(block, "leverancierDefinitie").empty()) return true;
    return false;
}

// The result text, interactive also shown.
std::string refused(const std::string& result, bool batch)
{
    if (!batch) xakkoord(result, zpcalculatie_title, 48);
    return result;
}

} // namespace

std::string imp_zpcalculatie(const import_env& env, const zpcalculatie_options& options)
{
    fs::path file = options.file;
    if (file.empty()) {
        const auto chosen = choose_source(
            zpcalculatie_title, "Z&P Tarnok Stamgegevens-bestand", "*.xml",
            options.calculatordirectory.empty() ? env.data_folder : options.calculatordirectory,
            "Importeren");
        if (!chosen) return {};
        file = *chosen;
    }
    std::error_code ec;
    // The overload with an error code does not throw; a path that is missing or unreadable ends
    // the import without a message.
    if (!fs::is_regular_file(file, ec)) return {};
    std::optional<xml::document> doc;
    try {
        doc = xml::document::parse_file(file, {.drop_blank_text = true});
    } catch (const xml::parse_error&) {
        return refused("XML-bestand is niet correct.", options.batch);
    }
    const xml::node root = doc->root();
    if (!has_element_child(root)) return refused("Het XML is leeg.", options.batch);

    zetmessage(zpcalculatie_title);
    long imported = 0;
    long skipped = 0;
    {
        // The suppliers the file defines are rewritten with the sets: held with them, so
        // that a failure puts them back too.
        std::vector<master_hold::shared_table> tables = {master_hold::element_table(),
                                                         master_hold::link_table()};
        // Declared before the hold, so it is destroyed after it: `reken` is still open when the
        // hold is wound up. It closes the table just when this import opened it.
        struct opened_here
        {
            xbase::session& s;
            bool opened = false;
            ~opened_here()
            {
                if (opened && s.used("reken")) s.close("reken");
            }
        } reken{env.s};
        if (defines_suppliers(root)) {
            // This `file` is the path of the table and hides the import file within the block.
            // Without an existing table there is nothing to hold.
            if (const auto file = files::find_nocase(env.data_folder / "reken.dbf")) {
                if (!env.s.used("reken")) {
                    const std::string selected = env.s.selected_alias();
                    env.s.open(*file, "reken");
                    reken.opened = true;
                    if (!selected.empty()) env.s.select(selected);
                }
                tables.push_back({"reken", env.s.get("reken").order(), "reken"});
            }
        }
        master_hold hold(env, std::move(tables));
        if (!hold.held()) {
            zetmessage();
            return {};
        }
        reader r(env, options.batch);
        for (const xml::node& set : children(root, "calcset"))
            if (r.read_set(set)) ++imported;
        // If no set was imported, because all were declined or invalid, the suppliers stay as they
        // were.
        if (imported > 0) r.read_suppliers(root);
        // When this fails, the function returns before the import file can be removed, so the file
        // can be read again.
        if (!hold.finish_or_restore()) {
            zetmessage();
            return {};
        }
        // Copied out because the reader ends with this block. The block must close before the
        // import file is deleted below.
        skipped = r.skipped;
    }
    zetmessage();
    // A batch run ends here without reporting its skip count.
    if (options.batch) {
        fs::remove(file, ec);
        return {};
    }
    std::string closing =
        imported > 0 ? "Het inlezen van het Z&P Tarnok Stamgegevens-bestand is gebeurd."
                     : "Het inlezen van het Z&P Tarnok Stamgegevens-bestand is afgebroken.";
    if (skipped > 0) closing += "\nRegels overgeslagen: " + std::to_string(skipped);
    if (xakkoord(closing + "\n\nMoet het importbestand verwijderd worden?",
                 "Z&P Tarnok Stamgegevens", 36) == "J")
        fs::remove(file, ec);
    return {};
}

} // namespace tarnok
