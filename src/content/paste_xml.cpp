// Tariffs and elements that another program puts on the clipboard as XML, made into
// build-up lines of the current item and pasted as prepared rows.

#include "app/datafolder/temp_tables.h"
#include "content/program_clipboard.h"
#include "document/document_table.h"
#include "platform/text/strings.h"
#include "platform/xml/document.h"

#include <charconv>
#include <map>
#include <optional>

namespace tarnok {

namespace {

// The columns of one entry, told by the value of their first attribute ("o1" … "o8").
using columns = std::map<std::string, std::string>;

// The attribute's name does not matter, only its value. Results are added to `out`, so two calls
// can fill one map; a repeated code keeps the last text. An absent holder adds nothing.
void read_columns(const std::optional<xml::node>& holder, const char* name, columns& out)
{
    if (!holder) return;
    for (const xml::node& c : holder->elements(name)) {
        const auto attributes = c.attributes();
        if (!attributes.empty()) out[attributes.front().second] = c.text();
    }
}

// Number reading below accepts only a point as decimal sign, whatever the locale.
std::string point_decimal(std::string s)
{
    for (char& ch : s)
        if (ch == ',') ch = '.';
    return s;
}

// What the text gives as a number; empty or unreadable is 0.
double price_of(const std::string& s)
{
    // `from_chars` accepts neither leading blanks nor a plus sign, so both are taken off first. It
    // stops at the first character that does not fit: "+12,50 EUR" gives 12.5. On failure it
    // leaves `v` at 0.
    const std::string t = text::alltrim(point_decimal(s));
    double v = 0;
    const char* begin = t.data() + (t.starts_with('+') ? 1 : 0);
    std::from_chars(begin, t.data() + t.size(), v);
    return v;
}

// The description cut into pieces of at most 50 characters, at a blank where the piece
// holds one; a piece shorter than 50 ends in a line feed.
std::vector<std::string> description_pieces(std::string rest)
{
    std::vector<std::string> out;
    auto add = [&out](std::string piece) {
        if (text::len(piece) < 50) piece += '\n';
        out.push_back(std::move(piece));
    };
    // Text of exactly 50 characters is not cut and gets no line feed. An empty description still
    // yields one piece, so an element without one keeps its package line.
    while (text::len(rest) > 50) {
        const std::string head = text::left(rest, 50);
        const std::size_t blank = head.rfind(' ');
        // The blank stays at the end of its piece. If the last blank among the first 50 is
        // character 46, the cut is 45 + 1 = 46 and the rest starts at character 47. At least one
        // character is taken each time, so the loop ends.
        const int cut =
            blank == std::string::npos ? 50 : int(text::len(head.substr(0, blank))) + 1;
        add(text::left(rest, cut));
        rest = text::substr(rest, cut + 1);
    }
    add(rest);
    return out;
}

// One build-up row before it is written. The line number defaults to 1 because each tariff is a
// line of its own; only the pieces of a description count onwards.
struct line_row
{
    double regelnr = 1;
    std::string hoofdcode, tekst, eenheid, wpakket, aard_regel, prod_norm;
    double prijs = 0;
};

// The rows the text gives, and how many entries were left out for a number too long.
struct xml_lines
{
    std::vector<line_row> rows;
    int too_long = 0;
};

// Shared by loose tariffs and those inside elements. A missing column gives an empty text or price
// 0; the callers drop a row without a main code.
line_row tariff_row(const columns& c)
{
    line_row r;
    r.hoofdcode = c.count("o4") ? c.at("o4") : "";
    r.tekst = c.count("o5") ? c.at("o5") : "";
    r.eenheid = c.count("o6") ? c.at("o6") : "";
    r.prijs = c.count("o7") ? price_of(c.at("o7")) : 0;
    return r;
}

// Limits used when the document lacks the column; otherwise its own field widths replace them.
struct widths
{
    int hoofdcode = 22, wpakket = 12;
};

void read_tariffs(const xml::node& root, const widths& w, xml_lines& out)
{
    for (const xml::node& t : root.elements("tarief")) {
        columns c;
        read_columns(t.first_child(), "tariefCol", c);
        line_row r = tariff_row(c);
        if (r.hoofdcode.empty()) continue;
        // A code that does not fit is left out, since a shortened one would be a different code.
        if (int(text::len(r.hoofdcode)) > w.hoofdcode) {
            ++out.too_long;
            continue;
        }
        out.rows.push_back(std::move(r));
    }
}

// Each element becomes a work package: first its description as "W" rows, then its tariffs, all
// carrying the element's number in `wpakket`.
void read_elements(const xml::node& root, const widths& w, xml_lines& out)
{
    for (const xml::node& e : root.elements("element")) {
        columns info;
        read_columns(e.first_child(), "elemCol", info);
        const std::string number = info.count("o1") ? info.at("o1") : "";
        if (number.empty()) continue;
        // An element with too long a number is skipped together with its tariffs, and counts as
        // one entry.
        if (int(text::len(number)) > w.wpakket) {
            ++out.too_long;
            continue;
        }
        double n = 0;
        for (const std::string& piece : description_pieces(info["o2"])) {
            line_row r;
            r.regelnr = ++n;
            r.wpakket = number;
            r.tekst = piece;
            // The unit stands on the first description row only; the others continue its text.
            r.eenheid = n == 1 ? info["o3"] : "";
            r.aard_regel = "W";
            out.rows.push_back(std::move(r));
        }
        const auto tariffs = e.child("tarieven");
        if (!tariffs) continue;
        for (const xml::node& t : tariffs->elements("tariefInfo")) {
            columns c;
            read_columns(t, "tariefCol", c);
            // Read into the same map as the tariff's own columns, so that the link's "o8" can be
            // used beside them.
            read_columns(t.child("koppelInfo"), "koppelCol", c);
            line_row r = tariff_row(c);
            if (r.hoofdcode.empty()) continue;
            if (int(text::len(r.hoofdcode)) > w.hoofdcode) {
                ++out.too_long;
                continue;
            }
            r.wpakket = number;
            r.prod_norm = c.count("o8") ? point_decimal(c.at("o8")) : "";
            out.rows.push_back(std::move(r));
        }
    }
}

// No value means text that is not XML or has an empty root. XML of another kind gives a set
// without rows. The first child alone decides the kind, so tariffs and elements side by side are
// not both read.
std::optional<xml_lines> read_xml(const std::string& text, const widths& w)
{
    std::optional<xml::document> doc;
    try {
        // Blank text is dropped because otherwise the white space before the first tag could be
        // taken for the first child.
        doc = xml::document::parse_text(text, {.drop_blank_text = true});
    } catch (const xml::parse_error&) {
        return std::nullopt;
    }
    const xml::node root = doc->root();
    const auto first = root.first_child();
    if (!first) return std::nullopt;
    xml_lines out;
    const std::string kind = text::lower_ascii(first->name());
    if (kind == "tarief")
        read_tariffs(root, w, out);
    else if (kind == "element")
        read_elements(root, w, out);
    return out;
}

// Skips absent columns, as layouts differ, and leaves the appended row's blank value where there
// is nothing to write.
void put_text(xbase::table& t, const char* name, const std::string& v)
{
    if (t.has_field(name) && !v.empty()) t.set(name, xbase::value(v));
}

// `_rawcopytemp` made anew with the document's layout and filled with the rows.
void fill_buffer(clipboard_window& w, xbase::table& doc, const std::string& item,
                 const std::vector<line_row>& rows)
{
    xbase::session& s = w.session();
    // The previous buffer is removed first, so that no rows of an earlier copy are pasted along.
    delrawcopytemp(&s);
    xbase::copy_structure(doc, _rawcopytemp + ".dbf");
    xbase::open_options exclusive;
    exclusive.mode = xbase::open_mode::exclusive;
    xbase::table& b = s.open(_rawcopytemp + ".dbf", "_rawcopytemp", exclusive);
    for (const line_row& r : rows) {
        b.append_blank();
        b.set("bestekdeel", xbase::value(std::string("23")));
        // "CC" is the position of build-up lines, by which the group rules recognise these rows.
        b.set("indicatief", xbase::value(item + "CC"));
        b.set("regelnr", xbase::value(r.regelnr));
        put_text(b, "hoofdcode", r.hoofdcode);
        put_text(b, "tekst", r.tekst);
        put_text(b, "eenheid", r.eenheid);
        put_text(b, "wpakket", r.wpakket);
        put_text(b, "aard_regel", r.aard_regel);
        put_text(b, "prod_norm", r.prod_norm);
        if (b.has_field("prijs") && r.prijs != 0) b.set("prijs", xbase::value(r.prijs));
    }
    // Opening the buffer must not leave it as the current table, so the document is selected
    // again.
    s.select(w.alias());
}

// The window's switches for the call of the paste, given back whatever ends it.
class prepared_rows_paste
{
public:
    // The old surcharge switch is saved before the body changes it. With it off, the tariff rules
    // do not look for tariff rows that came along, which this buffer never has.
    explicit prepared_rows_paste(clipboard_window& w) : w_(w), surcharge_(w.kopierenmetopslag())
    {
        w_.set_kopierenmetopslag(false);
        w_.set_ispostenkopieren(true);
    }
    // Runs on a normal return and on an exception alike. The surcharge switch gets its old value;
    // the other is simply turned off.
    ~prepared_rows_paste()
    {
        w_.set_kopierenmetopslag(surcharge_);
        w_.set_ispostenkopieren(false);
    }
    prepared_rows_paste(const prepared_rows_paste&) = delete;
    prepared_rows_paste& operator=(const prepared_rows_paste&) = delete;

private:
    clipboard_window& w_;
    bool surcharge_;
};

} // namespace

// False means that nothing was pasted: no temp path, no open document, unusable text, a wrong
// cursor place or no rows. Otherwise the answer is that of the prepared-rows paste. The document
// is not changed before that call.
bool pastexml(clipboard_window& w)
{
    xbase::session& s = w.session();
    if (_rawcopytemp.empty() || !s.used(w.alias())) return false;
    xbase::table& doc = s.select(w.alias());
    widths wd;
    if (doc.has_field("hoofdcode")) wd.hoofdcode = doc.field(doc.require_field("hoofdcode")).width;
    if (doc.has_field("wpakket")) wd.wpakket = doc.field(doc.require_field("wpakket")).width;
    const auto lines = read_xml(w.clipboard_text(), wd);
    if (!lines) return false;
    const std::string key = document::field_text(doc, "indicatief");
    // The cursor must be on part 23 within a full six-digit item. Padding makes a shorter key show
    // a blank at the sixth character, so it is refused too.
    if (doc.eof() || document::field_text(doc, "bestekdeel") != "23" ||
        text::substr(text::padr(key, 6), 6, 1) == " ")
        return false;
    // An entry whose number the field would cut is left out, and said.
    if (lines->too_long > 0)
        w.statusbar("Niet geplakt, nummer te lang: " + std::to_string(lines->too_long));
    if (lines->rows.empty()) return false;
    fill_buffer(w, doc, text::left(key, 6), lines->rows);
    // Must be a named object: it has to live until the paste has returned, or the switches would
    // be reset beforehand.
    const prepared_rows_paste switches(w);
    return paste_rows(w);
}

} // namespace tarnok
