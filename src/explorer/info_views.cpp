/*
 * Turns a catalogue code, an element or a risk into columns and rows of the info pane by walking
 * xBase tables. catalogue_view and element_view take position guards and then hand over to a
 * helper in the unnamed namespace, so the helpers may move record pointers and change index
 * orders. The tags and marks given to rows here are what olelist reads when a row is clicked, so
 * both sides must agree on their layout. Catalogue texts pass through fill_in_marks and wrap_text,
 * and amounts through field_number and nformat.
 */
#include "explorer/info_views.h"

#include "app/settings/rawglobals.h"
#include "document/master_data.h"
#include "document/risk_library.h"
#include "explorer/deficode_list.h"
#include "explorer/olelist.h"
#include "explorer/tree_fields.h"
#include "platform/files/lookup.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

namespace tarnok {

using tree_fields::field;
using treeview::row;

namespace {

// Closes whatever holds the alias before opening, so one alias can stand for different files on
// successive calls. When the file is not found the result is null and the alias stays closed.
xbase::table* reopen(xbase::session& s, const std::filesystem::path& folder,
                     const std::string& stem, const std::string& alias)
{
    if (s.used(alias)) s.close(alias);
    // The stored data was made on a case-blind system: "LEVPRIJS.DBF" is the same table.
    const auto file = files::find_nocase(folder / (stem + ".dbf"));
    if (!file) return nullptr;
    return &s.open(*file, alias);
}

// The stem doubles as the alias, so a table that is already open is handed back as it stands, with
// its current record and order. A caller that moves it must therefore guard the position itself.
xbase::table* open_once(xbase::session& s, const std::filesystem::path& folder,
                        const std::string& stem)
{
    if (auto* t = s.find(stem)) return t;
    // The stored data was made on a case-blind system: "LEVPRIJS.DBF" is the same table.
    const auto file = files::find_nocase(folder / (stem + ".dbf"));
    if (!file) return nullptr;
    return &s.open(*file, stem);
}

// The memo's lines: trailing blanks and one closing line break dropped.
std::vector<std::string> memo_lines(std::string s)
{
    // Blanks go first, so that a line break hidden behind them is seen; only one break is then
    // removed. "a\r\n\r\n" thus gives "a" and an empty line. The loop below pushes before it tests
    // for the end, so an empty memo still yields one empty line.
    s = text::rtrim(s);
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0) s.resize(s.size() - 2);
    std::vector<std::string> out;
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = s.find("\r\n", at);
        out.push_back(s.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 2;
    }
    return out;
}

void digits(row* r, int first_column, const std::string& pos, const std::string& inh,
            bool first_line, const QColor& colour = QColor())
{
    // Position k lands in column first_column + k - 1, so a first column of 1 fills columns 1 to
    // 6, matching the headers of main_code_view.
    for (int k = 1; k <= 6; ++k)
        treeview::report_view::set_sub_item(r, first_column + k - 1,
                                            text::alltrim(deficode_digit(pos, inh, k, first_line)),
                                            colour);
}

void main_code_view(olelist& pane, const info_env& env, xbase::table& cat, const std::string& code)
{
    add_columns(pane, {{"", 17},
                       {"1", 14},
                       {"2", 14},
                       {"3", 14},
                       {"4", 14},
                       {"5", 14},
                       {"6", 14},
                       {"Omschrijving", 300},
                       {"Eenh.", 50}});
    const QColor instruction = windows_colour(env.globals.fcaanwijzing);
    // The index order serves only the seek. The walk that follows runs without an order from the
    // found record and stops at the first other main code, so it relies on the records of one main
    // code standing together in the table.
    cat.set_order("cat_d");
    if (!cat.seek(xbase::value(code))) return;
    cat.set_order("");
    while (!cat.eof() && field(cat, "hoofdcode") == code) {
        const std::string pos = field(cat, "defi_pos");
        const std::string inh = field(cat, "defi_inh");
        const double line = cat.get("regelnr").as_number();
        const QColor colour = field(cat, "code_aanw") == "A" ? instruction : QColor(Qt::black);
        // A '-' in defi_inh keeps the row from being a single choice: it gets no mark, no tag and
        // no digits.
        const bool whole = inh.find('-') == std::string::npos;
        // Only the first line of a deficode can be chosen. Its tag is position plus content, and
        // olelist::mark_deficode takes the first two characters of that tag as the group in which
        // one row may be checked.
        const bool marked = pos != "00" && line == 1 && whole;
        std::string mark;
        if (marked)
            mark = env.globals.iseerstedeficodes && (text::val(inh) == 1 || text::val(inh) == 11)
                       ? "checked"
                       : "unchecked";
        // wrap_text returns at least one piece, even for a short text, so front() below has an
        // element to read.
        const std::vector<std::string> pieces = wrap_text(fill_in_marks(field(cat, "tekst")), 60);
        row* r = pane.add_row("", marked ? pos + inh : std::string(), mark);
        treeview::report_view::set_sub_item(r, 7, pieces.front(), colour);
        treeview::report_view::set_sub_item(r, 8, text::rtrim(field(cat, "eenheid")), colour);
        if (whole) digits(r, 1, pos, inh, line == 1, colour);
        // Continuation pieces get rows of their own without tag or mark, so a click on them
        // selects nothing.
        for (std::size_t i = 1; i < pieces.size(); ++i)
            treeview::report_view::set_sub_item(pane.add_row(""), 7, pieces[i], colour);
        cat.skip();
        // The record has already been skipped, so this looks at the next one, while pos and inh
        // are still the copies of the row just shown. End of table counts as the end of the group
        // too.
        const bool group_ends =
            cat.eof() || field(cat, "hoofdcode") != code || field(cat, "defi_pos") != pos;
        if (pos != "00" && group_ends) {
            // Each closed group except "00" gets an extra unchecked row for a free entry. Position
            // "10" ends in 0 and gives the tag "1009"; position "12" gives "1299".
            const std::string free = text::right(pos, 1) == "0" ? "09" : "99";
            row* f = pane.add_row("", pos + free, "unchecked");
            treeview::report_view::set_sub_item(f, 7, ".....");
            digits(f, 1, pos, free, true);
        }
    }
}

// Expects a code of two or four characters, which catalogue_view ensures. The whole table is
// scanned in record order, keeping one kind of line whose main code starts with the code: "21"
// lists kind "42" lines and shows four characters of each, while "2105" lists kind "43" lines and
// shows six.
void heading_view(olelist& pane, xbase::table& cat, const std::string& code)
{
    const bool section = text::len(code) == 2;
    if (section) {
        pane.add_column("Subw.", 60);
        pane.add_column("Omschrijving", 300);
    } else {
        add_columns(pane, {{"Hoofdcode", 75}, {"Omschrijving", 250}, {"Eenh", 50}});
    }
    cat.set_order("");
    for (cat.go_top(); !cat.eof(); cat.skip()) {
        if (field(cat, "soortregel") != (section ? "42" : "43")) continue;
        const std::string main = field(cat, "hoofdcode");
        if (main.compare(0, code.size(), code) != 0) continue;
        row* r = pane.add_row(text::left(main, section ? 4 : 6));
        treeview::report_view::set_sub_item(r, 1, text::rtrim(field(cat, "tekst")));
        if (!section)
            treeview::report_view::set_sub_item(r, 2, text::alltrim(field(cat, "eenheid")));
    }
}

// Returns false before it touches the pane, so that element_view can still show the build-up
// instead.
bool supplier_view(olelist& pane, const info_env& env, double set, const std::string& level,
                   const std::string& number, double standard)
{
    xbase::table* prices = open_once(env.session, env.data_folder, "levprijs");
    if (!prices) return false;
    xbase::position_guard keep(*prices);
    if (prices->has_tag("nummer")) prices->set_order("nummer");
    // The key must match the index character for character: the set right-aligned in 6, the level,
    // then the number padded to 22. Set 12 starts the key with four blanks and "12".
    const std::string key = text::str(set, 6) + level + text::padr(number, 22);
    if (!prices->seek(xbase::value(key))) return false;
    // Makes olelist::selecteren clear the other marks on a click, so that one price at most is
    // chosen.
    pane.selecteereen = true;
    add_columns(pane, {{"", 17}, {"Leverancier", 145}, {"Prijs", 50, right_aligned}});
    // The standard price starts out checked and carries an empty tag, which sets it apart from the
    // supplier rows, whose tag is the supplier code.
    row* first = pane.add_row("", "", "checked");
    treeview::report_view::set_sub_item(first, 1, "Standaardprijs");
    treeview::report_view::set_sub_item(first, 2, nformat(standard, 8, 2));
    xbase::table* suppliers = open_once(env.session, env.data_folder, "reken");
    // The supplier table is optional, so its guard is created only when the table opened, yet it
    // must live until the function returns.
    std::optional<xbase::position_guard> keep_suppliers;
    if (suppliers) {
        keep_suppliers.emplace(*suppliers);
        if (suppliers->has_tag("nummer")) suppliers->set_order("nummer");
    }
    // Walks the run of records that share the sought key and stops at the first that differs,
    // which is why the index order has to stay in force.
    for (; !prices->eof() && field_number(*prices, "calcset") == set &&
           field(*prices, "nivo") == level && text::rtrim(field(*prices, "nummer")) == number;
         prices->skip()) {
        const std::string lev = field(*prices, "lev");
        // The supplier code stands in for the name when the table or the supplier is not found.
        std::string name = text::rtrim(lev);
        if (suppliers && suppliers->seek(xbase::value(lev)))
            name = text::rtrim(field(*suppliers, "omschrijf"));
        row* r = pane.add_row("", text::rtrim(lev), "unchecked");
        treeview::report_view::set_sub_item(r, 1, name);
        treeview::report_view::set_sub_item(r, 2, nformat(field_number(*prices, "bedrag"), 8, 2));
    }
    return true;
}

// The columns are added before the lookup, so an element without build-up lines still shows its
// headers.
void buildup_view(olelist& pane, const info_env& env, double set, const std::string& level,
                  const std::string& number, double own_quantity)
{
    add_columns(pane, {{"", 17},
                       {"Element", 90},
                       {"Omschrijving", 145},
                       {"Eh", 50},
                       {"Pr.kad.", 50, right_aligned},
                       {"Prod.", 50, right_aligned},
                       {"Prijs", 55, right_aligned},
                       {"Deelpr.", 55, right_aligned}});
    // The loop below has no seek of its own and starts at the current record of pm, so it depends
    // on this lookup for its starting point.
    if (!env.data.zoekkoppeling(set, level, number)) return;
    xbase::table& pm = env.session.get("pm");
    if (pm.has_tag("pmn")) pm.set_order("pmn");
    xbase::table& tari = env.session.get("tari");
    for (; !pm.eof() && text::rtrim(field(pm, "wpakket")) == number &&
           field_number(pm, "calcset") == set && field(pm, "nivo") == level;
         pm.skip()) {
        const double production = field_number(pm, "productie");
        const double quantity = field_number(pm, "hoeveelhd");
        // Looks up the element behind this line; the number, description, unit and price below are
        // then read from tari. A line whose element is not found is left out.
        if (!env.data.zoekelement(field_number(pm, "tcalcset"), field(pm, "tnivo"),
                                  text::rtrim(field(pm, "tarief")), false))
            continue;
        if (production == 0 && quantity == 0) continue;
        std::string n = text::rtrim(field(tari, "nummer"));
        // Drops the first five characters, so "ABCDE123" shows as "123". The row's tag is
        // shortened likewise.
        if (env.globals.extelementnr) n = text::rtrim(text::substr(n, 6));
        const std::string description = text::rtrim(
            tari.has_field("opmerking") ? field(tari, "opmerking") : field(tari, "omschrijf"));
        const double price = field_number(tari, "bedrag");
        // The part price is the line's cost per unit of the element itself: price 12.50, quantity
        // 3 and own quantity 2 give 18.75. An own quantity of 0 skips the division, and a line
        // without production keeps 0.
        double part = 0;
        if (production != 0)
            part = own_quantity == 0 ? text::round(price * quantity, 2)
                                     : text::round(price * quantity / own_quantity, 2);
        row* r = pane.add_row("", n, "checked");
        treeview::report_view::set_sub_item(r, 1, n, {}, n);
        treeview::report_view::set_sub_item(r, 2, description, {}, description);
        treeview::report_view::set_sub_item(r, 3, text::rtrim(field(tari, "eenheid_c")));
        treeview::report_view::set_sub_item(r, 4, nformat(field_number(pm, "prod_kader"), 8, 2));
        treeview::report_view::set_sub_item(r, 5, nformat(production, 8, 2));
        treeview::report_view::set_sub_item(r, 6, nformat(price, 8, 2));
        treeview::report_view::set_sub_item(r, 7, nformat(part, 8, 2));
    }
}

} // namespace

// The presence test comes first, so tables that lack a column can be read with the same code. A
// value of another kind than number goes through its text.
double field_number(const xbase::table& t, std::string_view name)
{
    if (!t.has_field(name)) return 0;
    const xbase::value v = t.get(name);
    return v.kind() == xbase::value_kind::number ? v.as_number() : text::val(field(t, name));
}

void add_columns(olelist& pane, std::initializer_list<info_column> columns)
{
    for (const info_column& c : columns)
        pane.add_column(c.header, c.width, c.align);
}

// The width limits the size but adds no padding: 1234.5 with width 8 and 2 decimals is first "
// 1234.50" and then "1234,50".
std::string nformat(double value, int width, int decimals)
{
    return text::strtran(text::ltrim(text::str(value, width, decimals)), ".", ",");
}

// Positions count from 1, and the blank or line feed at the cut is dropped. "aaa bbb ccc" at width
// 7 gives "aaa" and "bbb ccc": the last blank within the first seven characters is at 4, and the
// seven left over fit. The width must be at least 1, or the loop would not end.
std::vector<std::string> wrap_text(const std::string& s, long width)
{
    std::vector<std::string> out;
    std::string rest = s;
    while (static_cast<long>(text::len(rest)) > width) {
        const std::string head = text::left(rest, width);
        const long blank = text::rat(" ", head);
        // A word that fills the whole width is cut hard, with no character lost.
        if (blank == 0) {
            out.push_back(head);
            rest = text::substr(rest, width + 1);
            continue;
        }
        const long feed = text::at("\n", head);
        // A line feed before the last blank wins, so a break in the text is kept as a break
        // between pieces.
        const long cut = feed > 0 && feed < blank ? feed : blank;
        out.push_back(text::left(rest, cut - 1));
        rest = text::substr(rest, cut + 1);
    }
    out.push_back(rest);
    return out;
}

// The test for a closing "{" has to come before the braces become blanks. "Dikte {}" is trimmed to
// "Dikte {", gets five dots and ends as "Dikte  .....", with a second blank where the brace stood.
std::string fill_in_marks(const std::string& s)
{
    std::string t = text::rtrim(text::chrtran(text::chrtran(s, "*", "."), "}", " "));
    if (text::right(t, 1) == "{") t += ".....";
    t = text::rtrim(text::chrtran(t, "{", " "));
    return t.empty() ? "....." : t;
}

// Red sits in the low byte, so 255 is pure red and 16711680 pure blue.
QColor windows_colour(long c)
{
    return QColor(static_cast<int>(c & 255), static_cast<int>((c >> 8) & 255),
                  static_cast<int>((c >> 16) & 255));
}

// The length of the code picks the view: six characters for a main code, two or four for a
// heading. Another length, or a cat table that is not open, leaves the pane as it was.
void catalogue_view(olelist& pane, const info_env& env, const std::string& code)
{
    xbase::table* cat = env.session.find("cat");
    if (!cat || code.empty()) return;
    xbase::position_guard keep(*cat);
    const std::size_t n = text::len(code);
    if (n == 6)
        main_code_view(pane, env, *cat, code);
    else if (n == 2 || n == 4)
        heading_view(pane, *cat, code);
}

bool element_view(olelist& pane, const info_env& env, double set, const std::string& level,
                  const std::string& number)
{
    xbase::position_guard keep(env.session, {"tari", "pm"});
    if (!env.data.zoekelement(set, level, number, false)) return false;
    const xbase::table& tari = env.session.get("tari");
    // Both values are copied now because buildup_view moves tari to the element of each line.
    const double own_quantity = field_number(tari, "hoeveelhd");
    const double own_price = field_number(tari, "bedrag");
    // Supplier prices are offered only for an element without build-up lines. If there are none
    // either, the build-up view follows and shows its headers alone.
    const bool composite = env.data.zoekkoppeling(set, level, number);
    if (!composite && env.globals.levprijzen &&
        supplier_view(pane, env, set, level, number, own_price))
        return true;
    buildup_view(pane, env, set, level, number, own_quantity);
    return true;
}

void risk_view(olelist& pane, const info_env& env, const std::string& source,
               const std::string& key)
{
    const bool outside = source == "VGABOMA";
    xbase::table* plan = document::open_risk_library(env.session, env.data_folder, outside);
    pane.add_column("Item", 120);
    pane.add_column("Waarde", 500);
    if (!plan || key.empty()) return;
    // The last character is the phase and the rest the number: "12A" asks for number "12" in phase
    // "A".
    const std::string number = text::rtrim(text::left(key, static_cast<long>(text::len(key)) - 1));
    const std::string phase = text::right(key, 1);
    if (number.empty()) return;
    bool found = false;
    for (plan->go_top(); !plan->eof(); plan->skip())
        if (text::alltrim(field(*plan, "nummer")) == number &&
            (phase == "*" || field(*plan, "fase") == phase)) {
            found = true;
            break;
        }
    if (!found) return;
    // The caption stands only on the first line of a memo, and an empty memo still gets its
    // caption row.
    auto memo = [&](const char* caption, const char* name) {
        const std::vector<std::string> lines = memo_lines(field(*plan, name));
        for (std::size_t i = 0; i < lines.size(); ++i)
            treeview::report_view::set_sub_item(pane.add_row(i == 0 ? caption : ""), 1, lines[i]);
    };
    memo("Risico:", "knelpunt");
    memo("Maatregel:", "maatregel");
    memo("Verantwoordelijke:", "verantw");
    memo("Overleggen:", "overleggen");
    memo("Opmerking:", "opmerking");
    treeview::report_view::set_sub_item(pane.add_row("Fase:"), 1, field(*plan, "fase"));
    // Both libraries use the alias "vgplan32", so the table is reopened on each call; open_once
    // would hand back the codes of the library shown before.
    xbase::table* codes =
        reopen(env.session, env.data_folder, outside ? "vgaboma32" : "vgplan32", "vgplan32");
    if (!codes) return;
    if (codes->has_tag("hoofdcode")) codes->set_order("hoofdcode");
    bool first = true;
    for (codes->go_top(); !codes->eof(); codes->skip()) {
        // The codes are matched on the number alone, so the phase in the key does not narrow this
        // list.
        if (text::rtrim(field(*codes, "nummer")) != number) continue;
        row* r = pane.add_row(first ? "Hoofdcodes" : "");
        treeview::report_view::set_sub_item(r, 1,
                                            text::alltrim(field(*codes, "hoofdcode")) + "  " +
                                                text::alltrim(field(*codes, "tekst")));
        first = false;
    }
}

} // namespace tarnok
