// The paste of a document window: what the clipboard holds is prepared as rows, taken
// group by group, numbered by the group's kind, checked against the document, appended
// and recalculated, all in one undo step.

#include "app/datafolder/temp_tables.h"
#include "app/procedures/questions.h"
#include "content/paste_p.h"
#include "document/document_table.h"
#include "platform/xbase/guard.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace tarnok {

namespace paste {

namespace {

std::string lower(std::string s)
{
    for (char& ch : s)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

} // namespace

std::string row_set::str(std::size_t r, const std::string& name) const
{
    const auto it = index.find(name);
    return str_at(r, it == index.end() ? -1 : it->second);
}

double row_set::num(std::size_t r, const std::string& name) const
{
    const auto it = index.find(name);
    return num_at(r, it == index.end() ? -1 : it->second);
}

const std::string& row_set::text_at(std::size_t r, int column) const
{
    static const std::string none;
    if (column < 0) return none;
    const xbase::value& v = rows[r][std::size_t(column)];
    return v.kind() == xbase::value_kind::character ? v.as_string() : none;
}

double row_set::num_at(std::size_t r, int column) const
{
    if (column < 0) return 0;
    const xbase::value& v = rows[r][std::size_t(column)];
    return v.kind() == xbase::value_kind::number ? v.as_number() : 0;
}

void row_set::set(std::size_t r, const std::string& name, const xbase::value& v)
{
    const auto it = index.find(name);
    if (it != index.end()) rows[r][std::size_t(it->second)] = v;
}

int row_set::width(const std::string& name) const
{
    const auto it = index.find(name);
    return it == index.end() ? 0 : fields[std::size_t(it->second)].width;
}

row_set read_rows(xbase::table& t)
{
    row_set out;
    out.fields = t.fields();
    for (std::size_t i = 0; i < out.fields.size(); ++i)
        out.index[lower(out.fields[i].name)] = int(i);
    auto column = [&out](const char* name) {
        const auto it = out.index.find(name);
        return it == out.index.end() ? -1 : it->second;
    };
    out.part_column = column("bestekdeel");
    out.key_column = column("indicatief");
    out.line_column = column("regelnr");
    const xbase::position_guard keep(t);
    t.clear_filter();
    t.set_order("");
    std::vector<bool> plain_text(out.fields.size());
    for (std::size_t i = 0; i < out.fields.size(); ++i)
        plain_text[i] =
            out.fields[i].type == xbase::field_type::character && !out.fields[i].nullable;
    std::string trimmed;
    for (t.go_top(); !t.eof(); t.skip()) {
        std::vector<xbase::value> row;
        row.reserve(out.fields.size());
        for (int i = 0; i < int(out.fields.size()); ++i) {
            if (plain_text[std::size_t(i)]) {
                // Trimmed on the way in: one string per value, not two.
                t.get_text(i, trimmed);
                trimmed.erase(trimmed.find_last_not_of(' ') + 1);
                row.emplace_back(trimmed);
                continue;
            }
            xbase::value v = t.get(i);
            if (v.kind() == xbase::value_kind::character) v = text::rtrim(v.as_string());
            row.push_back(std::move(v));
        }
        out.rows.push_back(std::move(row));
    }
    return out;
}

void sort_rows(row_set& g)
{
    const int p = g.index.at("bestekdeel"), k = g.index.at("indicatief"),
              n = g.index.at("regelnr");
    auto text_of = [](const xbase::value& v) {
        return v.kind() == xbase::value_kind::character ? v.as_string() : std::string();
    };
    std::stable_sort(g.rows.begin(), g.rows.end(), [&](const auto& a, const auto& b) {
        const std::string pa = text_of(a[p]), pb = text_of(b[p]);
        if (pa != pb) return pa < pb;
        const std::string ka = text_of(a[k]), kb = text_of(b[k]);
        if (ka != kb) return ka < kb;
        return a[n].as_number() < b[n].as_number();
    });
}

std::string position(const row_set& g, std::size_t r)
{
    const std::string k = text::padr(key(g, r), g.width("indicatief"));
    return text::right(k, 2);
}

bool head(const row_set& g, std::size_t r)
{
    return position(g, r) == "00" && line(g, r) == 0;
}

bool context::notice() const
{
    return doc_key_width() == 9;
}

bool context::calculation_only() const
{
    return doc.has_field("defi_inh") && doc.field(doc.require_field("defi_inh")).width == 3;
}

int context::doc_key_width() const
{
    return doc.field(doc.require_field("indicatief")).width;
}

std::string plus(const std::string& number, int step, int width)
{
    const std::string n = std::to_string(std::atol(text::left(number, width).c_str()) + step);
    return n.size() < std::size_t(width) ? std::string(std::size_t(width) - n.size(), '0') + n : n;
}

bool overwrite_agreed(const std::string& one, const std::string& many, const std::string& number,
                      int count)
{
    if (count == 0) return true;
    const std::string q = count == 1 ? one + number + " overschreven."
                                     : "Bij het kopiëren worden " + std::to_string(count) + " " +
                                           many + " overschreven.";
    return xakkoord(q + "\rWilt u doorgaan?", "Kopiëren", 36) == "J";
}

bool doc_has(context& c, const std::string& part_key, bool head_only)
{
    xbase::table& d = c.doc;
    const xbase::position_guard keep(d);
    d.clear_filter();
    if (!document::seek_row(d, part_key)) return false;
    for (; !d.eof(); d.skip()) {
        const std::string k =
            document::field_text(d, "bestekdeel") + document::field_text(d, "indicatief");
        if (!k.starts_with(part_key)) return false;
        if (k != part_key) continue;
        if (!head_only) return true;
        if (d.get("regelnr").as_number() == 0 && document::field_text(d, "opmaakcode") != "L")
            return true;
    }
    return false;
}

int existing_heads(context& c, const row_set& g, bool provisions)
{
    int n = 0;
    for (std::size_t r = 0; r < g.rows.size(); ++r) {
        if (line(g, r) != 0) continue;
        if (provisions && (position(g, r) != "00" || g.str(r, "opmaakcode") == "L")) continue;
        if (doc_has(c, part(g, r) + key(g, r), provisions)) ++n;
    }
    return n;
}

namespace {

// --- preparation ----------------------------------------------------------------------

bool has_document_rows(const xbase::table& t)
{
    return t.has_field("bestekdeel") && t.has_field("indicatief") && t.has_field("regelnr");
}

// The buffer as it was, for the conversion may rewrite it.
void back_up_buffer(xbase::session& s, xbase::table& buffer)
{
    delrawcopytemp2(&s);
    if (_rawcopytemp2.empty()) return;
    const xbase::position_guard keep(buffer);
    buffer.clear_filter();
    xbase::copy_to(buffer, _rawcopytemp2 + ".dbf");
}

void restore_buffer(xbase::session& s)
{
    if (_rawcopytemp2.empty() || !std::filesystem::exists(_rawcopytemp2 + ".dbf")) return;
    delrawcopytemp(&s);
    {
        xbase::table& backup = s.open(_rawcopytemp2 + ".dbf", "_rawcopytemp2");
        xbase::copy_to(backup, _rawcopytemp + ".dbf");
    }
    delrawcopytemp2(&s);
    xbase::open_options exclusive;
    exclusive.mode = xbase::open_mode::exclusive;
    s.open(_rawcopytemp + ".dbf", "_rawcopytemp", exclusive);
}

// The catalogue years of the buffer and the document agree, or the conversion ran.
bool years_agree(context& c, xbase::table& buffer)
{
    if (!buffer.has_field("catversie") || c.calculation_only()) return true;
    const xbase::position_guard keep(buffer);
    buffer.clear_filter();
    buffer.go_top();
    if (buffer.eof() || document::field_text(buffer, "bestekdeel") != "23" ||
        document::position_code(document::field_text(buffer, "indicatief")) != "00")
        return true;
    const int from = int(buffer.get("catversie").as_number());
    const int to = c.l.s_versie;
    if ((from < 2000 || to < 2000) && from != to) {
        xakkoord("De bestekken zijn met verschillende catalogi gemaakt.\rKopiëren tussen "
                 "verschillende jaarversies mag niet.",
                 "Kopiëren", 64);
        return false;
    }
    if (from >= 2000 && to >= 2000 && (from >= 2005 || to >= 2005)) {
        // The conversion may rewrite the buffer: it is kept as it was, to be put back. No
        // other step of the paste changes it.
        back_up_buffer(c.w.session(), buffer);
        c.buffer_saved = true;
        return c.w.conversion2015(to);
    }
    return true;
}

bool rows_from_buffer(context& c, row_set& rows)
{
    xbase::session& s = c.w.session();
    xbase::table* buffer = s.find("_rawcopytemp");
    if (!buffer || !has_document_rows(*buffer)) return false;
    if (!years_agree(c, *buffer)) return false;
    buffer = s.find("_rawcopytemp");
    if (!buffer) return false;
    s.select(c.w.alias());
    c.from_notice = buffer->field(buffer->require_field("indicatief")).width == 9;
    rows = read_rows(*buffer);
    // Older buffers carry the price of a line only in its text.
    if (!rows.has("prijs")) {
        rows.fields.push_back({"prijs", xbase::field_type::numeric, 16, 6});
        rows.index["prijs"] = int(rows.fields.size()) - 1;
        for (std::size_t r = 0; r < rows.rows.size(); ++r) {
            double price = 0;
            if (part(rows, r) == "23" && position(rows, r) == "CC" &&
                rows.str(r, "aard_regel") != "W")
                price = document::number_at(text::padr(rows.str(r, "tekst"), 43), 36, 43) / 100;
            rows.rows[r].push_back(xbase::value(price));
        }
    }
    return true;
}

// RAW text read into a work table of the document's columns; step 1 keeps the
// provisions, step 2 the items that are not tail items.
row_set rows_from_raw_text(context& c, const std::string& text, int step)
{
    xbase::session& s = c.w.session();
    delrawtemp(&s);
    // The reader writes line rows; without the rich-text columns the conversion joins
    // them into the rich text the window shows, as it does for an opened older document.
    std::vector<xbase::field_def> fields = c.doc.fields();
    std::erase_if(fields, [](const xbase::field_def& f) {
        const std::string name = lower(f.name);
        return name == "tekstrtf" || name == "niet" || name == "maxvrij";
    });
    xbase::table::create(_rawtemp + ".dbf", fields);
    s.open(_rawtemp + ".dbf", "_rawtemp");
    c.w.read_raw_text(text);
    c.w.converteernaarrtf("_rawtemp");
    c.w.zetfont("_rawtemp");
    row_set rows = read_rows(s.get("_rawtemp"));
    delrawtemp(&s);
    s.select(c.w.alias());
    drop_rows(rows, [&](std::size_t r) {
        return step == 1 ? part(rows, r) != "30"
                         : part(rows, r) != "23" || key(rows, r).starts_with("9");
    });
    c.from_raw = true;
    return rows;
}

row_set rows_from_work_table(context& c)
{
    xbase::session& s = c.w.session();
    row_set rows;
    if (xbase::table* work = s.find("_rawtemp")) rows = read_rows(*work);
    s.select(c.w.alias());
    return rows;
}

// --- groups ---------------------------------------------------------------------------

int significant(const std::string& number)
{
    return int(text::len(text::rtrim(text::left(number, 6))));
}

// The next group off the top of the queue.
row_set take_group(row_set& queue)
{
    row_set g;
    g.fields = queue.fields;
    g.index = queue.index;
    g.part_column = queue.part_column;
    g.key_column = queue.key_column;
    g.line_column = queue.line_column;
    const std::string p = part(queue, 0), k = key(queue, 0);
    const std::string pos = position(queue, 0);
    std::function<bool(std::size_t)> member;
    bool consecutive = false;
    if (p == "23" && pos == "00" && significant(k) < 6) {
        const std::string prefix = text::rtrim(text::left(k, 6));
        member = [&, prefix](std::size_t r) {
            return part(queue, r) == "23" && key(queue, r).starts_with(prefix);
        };
    } else if (p == "23" && pos == "00") {
        consecutive = true;
        member = [&](std::size_t r) {
            return part(queue, r) == "23" && significant(key(queue, r)) == 6;
        };
    } else if (p == "30" && pos == "00" &&
               (text::substr(k, 3, 4) == "0000" || text::substr(k, 5, 2) == "00")) {
        const std::string prefix =
            text::substr(k, 3, 4) == "0000" ? text::left(k, 2) : text::left(k, 4);
        member = [&, prefix](std::size_t r) {
            return part(queue, r) == "30" && key(queue, r).starts_with(prefix);
        };
    } else if (p == "30" && pos == "00") {
        consecutive = true;
        member = [&](std::size_t r) {
            return part(queue, r) == "30" && text::substr(key(queue, r), 5, 2) != "00";
        };
    } else {
        member = [](std::size_t) { return true; };
    }
    std::vector<std::vector<xbase::value>> rest;
    bool open = true;
    for (std::size_t r = 0; r < queue.rows.size(); ++r) {
        const bool in = open && (r == 0 || member(r));
        if (in)
            g.rows.push_back(std::move(queue.rows[r]));
        else
            rest.push_back(std::move(queue.rows[r]));
        if (!in && consecutive) open = false;
    }
    queue.rows = std::move(rest);
    return g;
}

// Every live document row at the part and key of a group row removed by the silent
// delete; tariff rows are left to their own rule.
void remove_same_keys(context& c, const row_set& g)
{
    std::set<std::string> keys;
    for (std::size_t r = 0; r < g.rows.size(); ++r)
        if (part(g, r) != "80" && !key(g, r).empty()) keys.insert(part(g, r) + key(g, r));
    xbase::table& d = c.doc;
    for (const std::string& k : keys) {
        for (int guard = 0; guard < 1000 && doc_has(c, k); ++guard) {
            d.clear_filter();
            document::seek_row(d, k);
            while (!d.eof() &&
                   document::field_text(d, "bestekdeel") + document::field_text(d, "indicatief") !=
                       k)
                d.skip();
            if (d.eof() || !c.w.tverw_silent()) break;
        }
    }
}

// Whether `v` goes into field `i` of the document row: a null and a text field's value of
// another kind leave the field blank.
bool takes(const xbase::table& d, int i, const xbase::value& v)
{
    const xbase::field_def& f = d.field(i);
    if (v.is_null()) return false;
    const bool text_field =
        f.type == xbase::field_type::character || f.type == xbase::field_type::memo;
    return !text_field || v.kind() == xbase::value_kind::character;
}

void append_group(context& c, const row_set& g)
{
    xbase::table& d = c.doc;
    std::vector<int> source(std::size_t(d.field_count()), -1);
    for (int i = 0; i < d.field_count(); ++i) {
        const auto it = g.index.find(lower(d.field(i).name));
        if (it != g.index.end()) source[std::size_t(i)] = it->second;
    }
    d.clear_filter();
    // The free rows are found once: a seek after every append would sort the new keys in
    // each time.
    std::vector<long> free_rows;
    {
        const xbase::position_guard keep(d);
        d.set_order(document::tag_zp1);
        for (d.go_top(); !d.eof() && document::is_free_row(d) && free_rows.size() < g.rows.size();
             d.skip())
            free_rows.push_back(d.recno());
    }
    std::size_t next_free = 0;
    const int selected = d.field_index("selected");
    std::vector<std::pair<int, xbase::value>> values;
    for (const auto& row : g.rows) {
        if (next_free < free_rows.size())
            d.go(free_rows[next_free++]);
        else
            d.append_blank();
        d.blank();
        values.clear();
        for (int i = 0; i < d.field_count(); ++i) {
            const int from = source[std::size_t(i)];
            if (from >= 0 && takes(d, i, row[std::size_t(from)]))
                values.emplace_back(i, row[std::size_t(from)]);
        }
        if (selected >= 0) values.emplace_back(selected, xbase::value(false));
        // A value of another kind, or a number too wide for the target: the field stays
        // blank rather than the paste failing halfway.
        d.set_fields(values, true);
    }
}

void record_new_heads(context& c, const row_set& g)
{
    std::set<std::string> done;
    for (std::size_t r = 0; r < g.rows.size(); ++r) {
        if (!head(g, r)) continue;
        const std::string k = part(g, r) + "|" + text::left(key(g, r), 6);
        if (!done.insert(k).second) continue;
        c.w.getundo().nieuweactie("NIEUWPOST", part(g, r), text::left(key(g, r), 6));
    }
}

// The line identifiers each formula of the group names, re-evaluated in the document.
void reevaluate_formulas(context& c, const row_set& g)
{
    if (!g.has("formule")) return;
    for (std::size_t r = 0; r < g.rows.size(); ++r) {
        const std::string f = g.str(r, "formule");
        for (std::size_t at = f.find('{'); at != std::string::npos; at = f.find('{', at + 1)) {
            const std::size_t end = f.find('}', at);
            if (end == std::string::npos) break;
            c.w.getcalc().berekenformule2(f.substr(at + 1, end - at - 1), true);
        }
    }
}

void part80_titles(context& c)
{
    xbase::table& d = c.doc;
    if (c.l.fold_mode == "ADMI") return;
    {
        // The rows of part 80 stand together in the main order.
        const xbase::position_guard keep(d);
        d.clear_filter();
        bool any = false, title = false;
        for (bool at = document::seek_row(d, "80");
             at && !d.eof() && document::field_text(d, "bestekdeel") == "80"; d.skip()) {
            any = true;
            if (document::field_text(d, "indicatief").empty()) title = true;
        }
        if (!any || title) return;
    }
    c.w.getundo().nieuweactie("NIEUW80KOP", "80", "");
    for (double n : {0.0, 1.0}) {
        document::take_free_row(d);
        d.blank();
        d.set("bestekdeel", xbase::value(std::string("80")));
        d.set("regelnr", xbase::value(n));
        if (n == 1) {
            d.set("tekst", xbase::value(std::string("Tarieven in dit bestek")));
            if (d.has_field("tekstrtf"))
                d.set("tekstrtf", xbase::value(std::string("Tarieven in dit bestek")));
        }
    }
}

void settle_group(context& c, row_set& g)
{
    const std::string p = part(g, 0), k = key(g, 0), pos = position(g, 0);
    const bool items = p == "23" && pos == "00";
    const bool lines = p == "23" && pos == "CC";
    // Plan rows join the item's own, as build-up lines do: a duplicated row is numbered
    // beside the one it copies.
    const bool plan_rows = p == "23" && (pos == "KP" || pos == "VG");
    if (c.args.type.empty())
        for (std::size_t r = 0; r < g.rows.size(); ++r)
            g.set(r, "selected", xbase::value(false));
    c.set_package.clear();
    // Numbering by kind.
    const bool tail_item = items && k.starts_with("9") && !k.starts_with("91") &&
                           !k.starts_with("95") && !k.starts_with("99");
    if (lines)
        number_lines(c, g);
    else if (plan_rows)
        number_plan_rows(c, g);
    else if (items && !tail_item)
        number_items(c, g);
    else if (p == "30")
        number_provisions(c, g);
    if (g.rows.empty()) return;
    if (part(g, 0) != "80") c.landing = part(g, 0) + key(g, 0);
    // The rows the group replaces.
    if (items && !key(g, 0).starts_with("9") && !c.renumbered_heading)
        remove_replaced_items(c, g);
    else if (p == "30" && c.from_raw)
        remove_replaced_provisions(c, g);
    else if (p == "39" || p == "40") {
        xbase::table& d = c.doc;
        d.clear_filter();
        for (d.go_top(); !d.eof(); d.skip())
            if (document::field_text(d, "bestekdeel") == p &&
                !document::field_text(d, "indicatief").empty())
                d.remove();
    } else if (!lines && !plan_rows)
        remove_same_keys(c, g);
    if (p == "23" && !lines) adapt_items(c, g);
    if (g.rows.empty()) return;
    if (c.args.type.empty()) record_new_heads(c, g);
    settle_tariffs(c, g);
    if (g.rows.empty()) return;
    append_group(c, g);
    if (items) item_quantities(c, g);
    reevaluate_formulas(c, g);
    if (items && key(g, 0).starts_with("95") && !doc_has(c, "2395    00", true))
        c.w.addtussenhoofd("95");
    if (p == "30") checktitles(c.w, text::substr(c.landing, 3), c.args.source);
    part80_titles(c);
    if (!c.landing.empty()) {
        c.doc.clear_filter();
        document::seek_row(c.doc, c.landing);
    }
}

// --- closing --------------------------------------------------------------------------

void place_cursor(context& c)
{
    xbase::table& d = c.doc;
    d.clear_filter();
    const std::string k = c.set_package.empty() ? c.landing : c.set_package;
    if (k.empty() || !document::seek_row(d, k)) {
        if (d.eof()) d.go_bottom();
        return;
    }
    if (text::right(text::rtrim(k), 2) != "CC" && d.get("regelnr").as_number() == 0) {
        d.skip();
        if (d.eof()) d.go_bottom();
    }
}

void closing_prices(context& c)
{
    calc_interface& calc = c.w.getcalc();
    undo_interface& journal = c.w.getundo();
    journal.disabled = true;
    xbase::table& d = c.doc;
    const std::string part_here = document::field_text(d, "bestekdeel");
    if (part_here == "23" && c.l.iscalcauto == 2) {
        const long here = d.recno();
        if (text::right(document::field_text(d, "indicatief"), 1) != "0")
            calc.prijsovernemen(0, false, true, false);
        calc.prijsovernemenrvp(0, false, true, false);
        for (int zero = 0; zero < 2; ++zero)
            for (const std::string& item : c.pasted_items) {
                if ((text::substr(item, 6, 1) == "0") != (zero == 1)) continue;
                if (document::seek_row(d, "23" + item + "00"))
                    calc.prijsovernemen(0, false, true, false);
            }
        d.go(here);
    }
    if (part_here == "80") calc.inschrijfprijzenrefresh("", "", true, "", false);
    for (const std::string& tariff : c.pasted_tariffs)
        calc.inschrijfprijzenrefresh("", "", true, tariff, false);
    // A tariff that came along at another price than the document's own amount for it.
    if (c.args.type.empty() && part_here == "23" && c.l.tarieveninbestek <= 2 &&
        c.w.kopierenmetopslag())
        for (const context::tariff& t : c.came_tariffs)
            if (calc.gettariefbedrag(t.calcset, t.code, t.level, t.price) != t.price)
                calc.inschrijfprijzenrefresh("", "", true, t.code, false);
    calc.recalcall();
    journal.disabled = false;
}

} // namespace

} // namespace paste

bool structured_text(const std::string& text)
{
    if (text.starts_with("9999999999")) return true;
    if (text.size() < 13) return false;
    return std::all_of(text.begin(), text.begin() + 13, [](char ch) {
        return ch == ' ' || std::isdigit(static_cast<unsigned char>(ch));
    });
}

bool paste_rows(clipboard_window& w, const paste_args& args)
{
    using namespace paste;
    xbase::session& s = w.session();
    if (!s.used(w.alias())) return false;
    locals& l = w.window_locals();
    if (!l.s_tari_aut) {
        xakkoord("Dit bestek is gefixeerd.", "", 64);
        return false;
    }
    const std::string text = w.clipboard_text();
    const bool own = w.ispostenkopieren();
    if (!own && text.starts_with("<?xml")) return pastexml(w);
    if (!own && !structured_text(text) && args.type.empty()) {
        w.selectieplakken();
        return false;
    }
    if (args.type != "U" && w.testforeditobject()) return false;
    if (args.type != "R") {
        std::string refusal;
        if (l.isreadonly) refusal = "Dit bestek is beveiligd. U kunt dit bestek niet wijzigen.";
        if (l.s_admin) refusal = "Administratie is actief. U kunt dit bestek niet wijzigen.";
        if (!refusal.empty()) {
            xakkoord(refusal, "Plakken", 64);
            return false;
        }
        w.finish_edit();
    }
    w.hide_caret();
    xbase::table& doc = s.select(w.alias());
    context c(w, doc, l, args);
    c.target = doc.recno();
    const auto filter = doc.filter();
    const bool from_buffer = args.type.empty() && (text.starts_with("9999") || own);
    const int steps = args.type.empty() && !from_buffer ? 2 : 1;
    bool opened = false, pasted = false;
    for (int step = 1; step <= steps; ++step) {
        row_set rows;
        if (!args.type.empty())
            rows = rows_from_work_table(c);
        else if (from_buffer) {
            if (!rows_from_buffer(c, rows)) break;
        } else
            rows = rows_from_raw_text(c, text, step);
        if (rows.rows.empty() || !rows.has("indicatief")) continue;
        drop_rows(rows, [&](std::size_t r) { return rows.num(r, "defisel") == 2; });
        sort_rows(rows);
        quantity_codes(c, rows);
        if (rows.rows.empty()) continue;
        doc.go(std::min(c.target, doc.reccount()));
        if (!opened) {
            w.getundo().nieuw("Plakken");
            opened = true;
        }
        notice_keys(c, rows);
        sort_rows(rows);
        try {
            while (!rows.rows.empty()) {
                row_set g = take_group(rows);
                c.renumbered_heading = c.kept_numbers = false;
                settle_group(c, g);
                if (!g.rows.empty()) pasted = true;
            }
        } catch (const refused&) {
            if (c.target <= doc.reccount()) doc.go(c.target);
            break;
        }
    }
    if (pasted) {
        // Pasted lines that kept a copied identifier give it up to the first holder.
        w.getcalc().checkformules();
        place_cursor(c);
        if (args.type != "R") closing_prices(c);
        w.set_changed();
    }
    if (opened) pasted ? w.getundo().nieuwafsluiten() : w.getundo().nieuwwissen();
    if (c.buffer_saved) restore_buffer(s);
    doc.set_filter(filter);
    if (doc.eof() && c.target <= doc.reccount()) doc.go(c.target);
    if (args.type != "R") {
        w.selstart().clear();
        w.selend().clear();
        w.redraw();
        w.structure_changed();
    }
    w.show_caret();
    s.select(w.alias());
    return pasted;
}

} // namespace tarnok
