// The drop of document lines: the group a drag string names taken from its source table
// into the program's clipboard table, and handed to the paste.

#include "content/drag_drop.h"
#include "app/datafolder/temp_tables.h"
#include "app/procedures/questions.h"
#include "content/rows_p.h"
#include "content/tender_parts_p.h"
#include "document/document_table.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <functional>
#include <optional>
#include <set>

namespace tarnok {

using content::field;

// "BESTEK1|23101010|5" splits into the alias, the group and the new key. A part that is left out
// stays empty, and further bars stay in the new key.
drag_string parse_drag_string(const std::string& text)
{
    drag_string d;
    const auto bar = text.find('|');
    d.alias = text.substr(0, bar);
    if (bar == std::string::npos) return d;
    const std::string rest = text.substr(bar + 1);
    const auto second = rest.find('|');
    d.group = rest.substr(0, second);
    if (second != std::string::npos) d.new_key = rest.substr(second + 1);
    return d;
}

namespace {

// To the first row in part and key order (of `part` only when given; eof when none). The
// explorer's copy of a reference document has no main order, so there it is looked for.
void go_first_row(xbase::table& source, std::string_view part)
{
    const auto in_part = [&] {
        return part.empty() || text::alltrim(source.get("bestekdeel").as_string()) == part;
    };
    if (source.has_tag(document::tag_zp1)) {
        source.set_order(std::string(document::tag_zp1));
        for (source.go_top(); !source.eof() && !in_part(); source.skip()) {
        }
        return;
    }
    // Record order with a search for the lowest part and key together. The strict comparison keeps
    // the earlier record among equal keys, and when no row fits the loop has already left the
    // table at eof.
    source.set_order("");
    long first = 0;
    std::string lowest;
    for (source.go_top(); !source.eof(); source.skip())
        if (const std::string k =
                source.get("bestekdeel").as_string() + source.get("indicatief").as_string();
            in_part() && (first == 0 || k < lowest)) {
            first = source.recno();
            lowest = k;
        }
    if (first > 0) source.go(first);
}

} // namespace

int source_catalogue_year(xbase::table& source)
{
    const xbase::position_guard keep(source);
    // The filter is cleared under the guard, so a row hidden by it can still be found as the first
    // one.
    source.clear_filter();
    go_first_row(source, {});
    const std::string unit =
        source.eof() ? std::string() : text::alltrim(field(source, "eenheid"));
    if (unit.starts_with("90")) return 90;
    if (unit.starts_with("95")) return 95;
    for (const char* year : {"2005", "2010", "2015"})
        if (unit.starts_with(year)) return std::atoi(year);
    // Tested after the named years, so a 2010 table that also has `jaarmaand` still gives 2010. An
    // empty table or unit gives 2000 with that column and 2015 without it.
    if (unit.starts_with("2000") || source.has_field("jaarmaand")) return 2000;
    return 2015;
}

namespace {

const char* const title = "Kopiëren";

// An answer other than "J" counts as a no, and the group functions then return nothing.
bool yes(const std::string& question)
{
    return xakkoord(question, title, 36) == "J";
}

void refuse(const std::string& text)
{
    xakkoord(text, title, 64);
}

std::string part_of(const xbase::table& t)
{
    return text::alltrim(field(t, "bestekdeel"));
}

// Left untrimmed because the tests cut it by character position, and a blank can stand inside a
// key.
std::string key_of(const xbase::table& t)
{
    return field(t, "indicatief");
}

bool has_key(const xbase::table& t)
{
    return !text::alltrim(key_of(t)).empty();
}

// The rows a group takes, or nothing when a question or refusal ended the drop.
using row_test = std::function<bool(const xbase::table&)>;

// The settings and window flags a drop changes, back as they were whatever ends it.
class drop_state
{
public:
    // Copies the two settings by value; the accessors return references that the drop writes
    // through.
    explicit drop_state(drop_window& w)
        : w_(w), vastpost_(w.iscopyvastpostnr()), vastbepaling_(w.iscopyvastbepalingnr())
    {
    }
    ~drop_state()
    {
        // These two flags are switched off whatever they were before, while the two settings below
        // go back to their saved values.
        w_.set_postenkopieren(false);
        w_.set_copybinnenbestek(false);
        w_.iscopyvastpostnr() = vastpost_;
        w_.iscopyvastbepalingnr() = vastbepaling_;
    }
    // A copy would write the saved settings back a second time.
    drop_state(const drop_state&) = delete;
    drop_state& operator=(const drop_state&) = delete;

private:
    drop_window& w_;
    bool vastpost_, vastbepaling_;
};

// The whole trimmed item field must match: the bare "91" is left out, while "910010" is taken.
bool excluded_tail_item(const std::string& key)
{
    static const std::set<std::string> items = {"9",      "91",     "918880", "919990",
                                                "929990", "939990", "949990"};
    return items.count(text::rtrim(text::left(key, 6))) > 0;
}

// Picks the test by the length of the group, which starts with the two characters of the part. The
// lambdas hold copies of their strings because they are used after this function has returned.
std::optional<row_test> item_group(drop_window& w, const std::string& group, int effect)
{
    const std::string rest = text::substr(group, 3);
    if (text::alltrim(rest).empty()) {
        if (!yes("Alle besteksposten kopiëren?")) return std::nullopt;
        // The caller may have cleared this for a drop inside one document, so it is set here for
        // the whole-part copy; `drop_state` puts it back.
        w.iscopyvastpostnr() = true;
        return [](const xbase::table& t) {
            return part_of(t) == "23" && has_key(t) && !excluded_tail_item(key_of(t));
        };
    }
    const std::string trimmed = text::rtrim(group);
    // Shorter than the part plus six characters is a heading. "2310" with a yes takes the keys
    // that begin with "10"; with a no it is padded with blanks to eight and takes the rows whose
    // item field is just "10".
    if (text::len(trimmed) < 8) {
        if (yes("Onderliggende besteksposten ook kopiëren?"))
            return [trimmed](const xbase::table& t) {
                return (part_of(t) + key_of(t)).starts_with(trimmed);
            };
        const std::string own = text::padr(group, 8);
        return
            [own](const xbase::table& t) { return part_of(t) + text::left(key_of(t), 6) == own; };
    }
    const std::string item = text::left(rest, 6);
    if (effect == 2)
        return [item](const xbase::table& t) {
            return part_of(t) == "23" && text::left(key_of(t), 6) == item &&
                   document::position_code(text::rtrim(key_of(t))) == "CC";
        };
    // A sixth character of "0" stands for a family: "101010" also takes "101011" to "101019",
    // while "101011" takes itself alone.
    if (text::substr(item, 6, 1) != "0")
        return [item](const xbase::table& t) {
            return part_of(t) == "23" && text::left(key_of(t), 6) == item;
        };
    const std::string family = text::left(item, 5);
    return [family](const xbase::table& t) {
        return part_of(t) == "23" && text::left(key_of(t), 5) == family;
    };
}

// The number of leading characters of a provision group key that name its level; 0 for
// an article (no question).
std::size_t provision_level(const std::string& g)
{
    // The order of the tests matters, since "30210000" also has "00" at the end: it must give 4
    // before the test for 6 is reached. "30211200" gives 6 and "30211203" gives 0.
    const std::size_t n = text::len(g);
    if (text::substr(g, 5, 4) == "  00" || n == 4) return 4;
    if (text::substr(g, 6, 3) == " 00" || n == 5) return 5;
    if (text::substr(g, 5, 4) == "0000") return 4;
    if (text::substr(g, 7, 2) == "00" || n == 6) return 6;
    return 0;
}

std::optional<row_test> provision_group(drop_window& w, const std::string& group)
{
    if (w.clipboard().window_locals().s_deelopdracht) {
        refuse("Een deelopdracht bevat geen deel 3.");
        return std::nullopt;
    }
    const std::string rest = text::substr(group, 3);
    if (text::alltrim(rest).empty()) {
        if (!yes("Alle bepalingen kopiëren?")) return std::nullopt;
        return [](const xbase::table& t) { return part_of(t) == "30" && has_key(t); };
    }
    // A key of eight characters or more names one clause, so there is no question about what lies
    // below it.
    if (text::len(rest) >= 8) {
        const std::string clause = text::left(rest, 8);
        return [clause](const xbase::table& t) {
            return part_of(t) == "30" && text::left(key_of(t), 8) == clause;
        };
    }
    if (const std::size_t level = provision_level(group)) {
        if (yes("Onderliggende bepalingen ook kopiëren?")) {
            const std::string head = text::left(group, level);
            return [head](const xbase::table& t) {
                return (part_of(t) + key_of(t)).starts_with(head);
            };
        }
        // The level itself without what lies below: "3021" is filled up to "30210000" and compared
        // with part and six key characters.
        const std::string own = text::padr(group, 8, U'0');
        return
            [own](const xbase::table& t) { return part_of(t) + text::left(key_of(t), 6) == own; };
    }
    const std::string article = text::left(group, 8);
    return [article](const xbase::table& t) {
        return part_of(t) + text::left(key_of(t), 6) == article;
    };
}

std::optional<row_test> other_part_group(drop_window& w, const std::string& group,
                                         bool& tender_part)
{
    if (w.clipboard().window_locals().s_deelopdracht) {
        refuse("Dit mag niet in een deelopdracht gekopieerd worden.");
        return std::nullopt;
    }
    const std::string part = text::left(group, 2);
    if (text::alltrim(text::substr(group, 3)).empty()) {
        if (!yes("Alles van dit bestekdeel kopiëren?")) return std::nullopt;
        // Set only for a whole part: the caller then leaves the filling to `tender_parts` and does
        // not use the row test.
        tender_part = part == "39" || part == "40";
        return [part](const xbase::table& t) { return part_of(t) == part && has_key(t); };
    }
    // Part and paragraph together are four characters, so "410203" takes all rows of "41" whose
    // key begins with "02".
    const std::string paragraph = text::left(group, 4);
    return [paragraph](const xbase::table& t) {
        return part_of(t) + text::left(key_of(t), 2) == paragraph;
    };
}

// The build-up lines the explorer's info list left unchecked: each work package or tariff
// of the dropped item whose first row's tag ("W" or "T", record number, "|") is listed.
row_test without_unchecked(xbase::table& source, const std::string& unchecked, row_test take)
{
    if (unchecked.empty()) return take;
    struct line
    {
        std::string item, wpakket, hoofdcode;
        bool package;
    };
    // Found beforehand, as the list names a line by its first row, while the test must also drop
    // that line's other rows.
    std::vector<line> left_out;
    {
        const xbase::position_guard keep(source);
        for (source.go_top(); !source.eof(); source.skip()) {
            if (!take(source) || source.get("regelnr").as_number() != 1) continue;
            if (document::position_code(text::rtrim(key_of(source))) != "CC") continue;
            const bool package = text::alltrim(field(source, "aard_regel")) == "W";
            // The letter in front and the bar behind make the tag exact: "W2|" is not found in
            // "W12|".
            const std::string tag = (package ? "W" : "T") + std::to_string(source.recno()) + "|";
            if (unchecked.find(tag) == std::string::npos) continue;
            left_out.push_back({text::left(key_of(source), 6), field(source, "wpakket"),
                                field(source, "hoofdcode"), package});
        }
    }
    return [take, left_out](const xbase::table& t) {
        if (!take(t)) return false;
        if (document::position_code(text::rtrim(key_of(t))) != "CC") return true;
        for (const line& l : left_out) {
            if (text::left(key_of(t), 6) != l.item || field(t, "wpakket") != l.wpakket) continue;
            const std::string main = text::alltrim(field(t, "hoofdcode"));
            // An unchecked package drops its rows without a main code; rows of the same package
            // that have one stay unless their own tariff is listed.
            if (l.package ? main.empty() : main == text::alltrim(l.hoofdcode)) return false;
        }
        return true;
    };
}

void open_buffer(xbase::session& s)
{
    xbase::open_options exclusive;
    exclusive.mode = xbase::open_mode::exclusive;
    s.open(_rawcopytemp + ".dbf", "_rawcopytemp", exclusive);
}

// The buffer made from the source rows that pass the test, every column, in record order.
void fill_buffer(xbase::session& s, xbase::table& source, const row_test& take)
{
    delrawcopytemp(&s);
    {
        const xbase::position_guard keep(source);
        source.set_order("");
        xbase::copy_options rows;
        rows.condition = [&source, &take] { return take(source); };
        xbase::copy_to(source, _rawcopytemp + ".dbf", rows);
    }
    open_buffer(s);
}

// A tariff of the source's tariff list as a placeholder calculation line and its list row;
// the buffer stays empty when the list lacks it.
void fill_tariff(xbase::session& s, xbase::table& target, xbase::table& source,
                 const std::string& group)
{
    delrawcopytemp(&s);
    {
        xbase::copy_options none;
        // A condition that accepts no row copies the columns alone, so the buffer has the target's
        // structure and not that of the tariff list.
        none.condition = [] { return false; };
        const xbase::position_guard keep(target);
        xbase::copy_to(target, _rawcopytemp + ".dbf", none);
    }
    open_buffer(s);
    xbase::table& buffer = s.get("_rawcopytemp");
    // The group is read by position: "80", six characters for the set, then the number in the
    // width of the source's key column, then the package. `reference_document` pads the set to six
    // for this.
    const double set = text::val(text::substr(group, 3, 6));
    const std::string number = text::substr(group, 9);
    const int width = source.field(source.require_field("indicatief")).width == 9 ? 9 : 8;
    const std::string key = text::alltrim(text::left(number, std::size_t(width)));
    const std::string package = text::alltrim(text::substr(number, std::size_t(width) + 1));
    const xbase::position_guard keep(source);
    source.set_order("");
    for (source.go_top(); !source.eof(); source.skip()) {
        if (part_of(source) != "80" || text::alltrim(key_of(source)) != key) continue;
        if (text::alltrim(field(source, "wpakket")) != package) continue;
        if (source.has_field("calcset") && source.get("calcset").as_number() != set) continue;
        // First the placeholder line under a fixed key, priced from the quantity of the list row,
        // then that list row itself, as far as the buffer has its columns.
        buffer.append_blank();
        buffer.set("bestekdeel", xbase::value(std::string("23")));
        buffer.set("indicatief", xbase::value(std::string("101010CC")));
        buffer.set("regelnr", xbase::value(1.0));
        buffer.set("hoofdcode", xbase::value(text::alltrim(number)));
        if (buffer.has_field("prijs"))
            buffer.set("prijs", xbase::value(source.get("hoeveelhd").as_number()));
        buffer.set("eenheid", source.get("eenheid"));
        buffer.set("tekstrtf", source.get("tekstrtf"));
        buffer.set("aard_regel", xbase::value(std::string("9")));
        buffer.append_blank();
        for (const auto& f : source.fields())
            if (buffer.has_field(f.name)) buffer.set(f.name, source.get(f.name));
        // The first match ends the search, so a duplicate in the list adds nothing.
        return;
    }
}

// The offered deficode rows (hidden as not chosen) left out, `defisel` 0 on the others.
void without_offered_deficodes(xbase::table& buffer)
{
    // A document may be copied while its choices show; without this the offers would be pasted as
    // real rows.
    if (!buffer.has_field("defisel")) return;
    for (buffer.go_top(); !buffer.eof(); buffer.skip()) {
        if (part_of(buffer) == "23" && buffer.get("defisel").as_number() == 2)
            buffer.remove();
        else
            buffer.set("defisel", xbase::value(0.0));
    }
}

// A calculation line on a tail item of a framework agreement of catalogue 2015 or later.
bool tail_item_refused(const locals& l, xbase::table& target, xbase::table& buffer)
{
    if (!(l.s_overeenkomst || l.s_deelopdracht) || l.s_versie < 2015) return false;
    if (!text::left(key_of(target), 1).starts_with("9")) return false;
    // The first row in record order tells the kind of drop: "CC" marks a calculation line, and
    // other rows are let through.
    buffer.set_order("");
    buffer.go_top();
    if (buffer.eof()) return false;
    if (document::position_code(text::rtrim(key_of(buffer))) != "CC") return false;
    xakkoord("In een raamovereenkomst of deelopdracht is het niet mogelijk deze post te "
             "onderbouwen",
             "Tarief invoegen", 64);
    return true;
}

// The buffer's catalogue year: the unit of the source's first row of part "00".
int buffer_year(xbase::table& source)
{
    // Gives 0 without such a row; unlike `source_catalogue_year` it falls back on no other year.
    const xbase::position_guard keep(source);
    go_first_row(source, "00");
    return source.eof() ? 0 : int(text::val(text::alltrim(field(source, "eenheid"))));
}

} // namespace

// Runs in this order: refusals that change nothing, the row test or question, the buffer, the
// paste. A return on the way passes through the guards, which put the source and the copy settings
// back.
bool oledragdrop(drop_window& h, const std::string& text, int effect, int x, int y)
{
    clipboard_window& w = h.clipboard();
    xbase::session& s = w.session();
    if (!s.used(w.alias()) || w.testforeditobject()) return false;
    locals& l = w.window_locals();
    if (l.isreadonly) {
        xakkoord("Dit bestek is beveiligd. U kunt dit bestek niet wijzigen.", "", 64);
        return false;
    }
    const drag_string d = parse_drag_string(text);
    if (d.alias.empty() || !h.drag_source(d.alias) || _rawcopytemp.empty()) return false;
    // Made after the early refusals and before the first change of a flag.
    const drop_state restore(h);
    if (x != 0 || y != 0) h.verplaatsen(y, x);
    xbase::table& target = s.select(w.alias());
    const bool own = text::same_nocase(d.alias, w.alias(), text::trimming::both);
    if (own) {
        // Cleared before the group is chosen, as `item_group` may set the first one again.
        h.iscopyvastpostnr() = false;
        h.iscopyvastbepalingnr() = false;
        h.set_copybinnenbestek(true);
    }
    xbase::table& source = s.get(d.alias);
    const std::string part = text::left(d.group, 2);
    bool pasted = false;
    {
        // An optional, so it can be released early below while still covering the returns in
        // between.
        std::optional<xbase::position_guard> keep_source;
        keep_source.emplace(source);
        source.clear_filter();
        if (!own && part == "23") {
            // Different years pass when both are 2000 or later: 2005 into 2015 is allowed, 95 into
            // 2010 is refused, 95 into 95 is allowed.
            const int year = source_catalogue_year(source);
            if ((year < 2000 || l.s_versie < 2000) && year != l.s_versie) {
                refuse("De bestekken zijn met verschillende catalogi gemaakt.\r"
                       "Kopiëren tussen verschillende jaarversies mag niet.");
                return false;
            }
        }
        std::optional<row_test> take;
        bool tender_part = false;
        // An empty group means the rows flagged `selected`; a table without that column gives an
        // empty buffer.
        if (d.group.empty())
            take = [](const xbase::table& t) {
                return t.has_field("selected") && t.get("selected").as_logical();
            };
        else if (part == "23")
            take = item_group(h, d.group, effect);
        else if (part == "30")
            take = provision_group(h, d.group);
        else if (part != "80")
            take = other_part_group(h, d.group, tender_part);
        // Tested before `take`, which stays empty for part "80" and would otherwise end the drop.
        if (part == "80")
            fill_tariff(s, target, source, d.group);
        else if (!take)
            return false;
        else if (tender_part) {
            if (!tender_parts(w, h.data_folder(), part)) return false;
        } else
            fill_buffer(s, source,
                        part == "23"
                            ? without_unchecked(source, h.tarievennietgeselecteerd(), *take)
                            : *take);
        xbase::table& buffer = s.get("_rawcopytemp");
        if (part == "23") {
            without_offered_deficodes(buffer);
            if (tail_item_refused(l, target, buffer)) {
                s.select(w.alias());
                return false;
            }
        }
        // From here to `busy(false)` there is no return, so the pair stays balanced.
        h.busy(true);
        // Read before the guard is released, while the source's filter is still off and cannot
        // hide the part "00" row.
        const int year = buffer_year(source);
        // The source's filter and row come back before the buffer is priced from it.
        keep_source.reset();
        w.checkkopiebuffer(d.alias, year);
        s.select(w.alias());
        h.set_postenkopieren(true);
        pasted = h.paste(d.alias, d.new_key);
        h.set_postenkopieren(false);
        w.selstart().clear();
        w.selend().clear();
    }
    if (!own) h.activate();
    h.busy(false);
    s.select(w.alias());
    if (l.bestektree) {
        // Standing in a tender part calls for a rebuild from the top level; elsewhere the open
        // nodes are kept.
        const std::string here = part_of(target);
        h.refresh_structure(here == "39" || here == "40" ? 2 : 0);
    }
    return pasted;
}

} // namespace tarnok
