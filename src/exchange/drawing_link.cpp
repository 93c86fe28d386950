/*
 * Moves item data between a drawing's Access database and the estimate document, in both
 * directions. An import first reads the link file and a copy of the database into plain
 * structures, then applies them to the document table block by block, with a recalculation after a
 * block. Reading and applying are separate steps, so a failed read leaves the document untouched
 * and applying can wait for the calculation. The import stores a link value in `postext` of an
 * item's text row; the export looks that value up in the database and writes back the number the
 * item bears by then.
 */
#include "exchange/drawing_link.h"

#include "app/procedures/questions.h"
#include "document/backup.h"
#include "document/calc_interface.h"
#include "document/container.h"
#include "document/document_table.h"
#include "document/file_formats.h"
#include "document/locals.h"
#include "exchange/estimate_frame.h"
#include "exchange/kpd_context.h"
#include "platform/files/lookup.h"
#include "platform/odbc/connection.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <tuple>

namespace tarnok::estimates {

namespace fs = std::filesystem;

namespace {

const char* const import_title = "Inlezen RAW-Autocad";
const char* const export_title = "Opslaan RAW-Autocad";
const char* const drawing_table = "RawTekening";

// The bytes are decoded from code page 1252. A file that cannot be opened reads as empty text, so
// a missing link file ends up as a list without blocks.
std::string file_text(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return text::from_cp1252(std::string(std::istreambuf_iterator<char>(in), {}));
}

// The value of a "name,value" line: after the first comma up to the second one.
std::string line_value(const std::string& line)
{
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos) return {};
    std::string v = line.substr(comma + 1);
    if (const std::size_t end = v.find(','); end != std::string::npos) v.erase(end);
    // Lines are split at the line feed alone, so a carriage return can still be at the end of the
    // value.
    return text::alltrim(text::chrtran(v, "\r\n", ""));
}

// Shows the message itself and returns true when the caller must stop. The `error_code` form makes
// a path that cannot be examined count as missing instead of throwing.
bool missing_database(const fs::path& db, const char* title)
{
    std::error_code ec;
    if (fs::is_regular_file(db, ec)) return false;
    xakkoord(db.string() + "\rDit bestand bestaat niet.", title, 48);
    return true;
}

// A date as the database gives it ("2026-03-01...", "03/01/26 00:00:00") in the form
// dd-mm-yyyy; "" for none.
std::string dutch_date(const std::string& v)
{
    int y = 0, m = 0, d = 0;
    // The year-first form is tried first; the other one has the month in front, so "03/01/26
    // 00:00:00" becomes "01-03-2026".
    if (std::sscanf(v.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3 &&
        std::sscanf(v.c_str(), "%2d/%2d/%4d", &m, &d, &y) != 3)
        return {};
    // Years of two digits below 50 fall in the 2000s, the others in the 1900s: 26 is 2026 and 75
    // is 1975.
    if (y < 100) y += y < 50 ? 2000 : 1900;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d, m, y);
    return buf;
}

// A database value as a number: a decimal comma or point, "" is 0.
double number_of(const std::string& v)
{
    std::string s = text::alltrim(v);
    std::replace(s.begin(), s.end(), ',', '.');
    return text::val(s);
}

// Brings a numeric id to one spelling without decimals, so that "12,0" and "12" give the same link
// value.
std::string whole_number(const std::string& v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", number_of(v));
    return buf;
}

drawing_rows rows_of(const accessdb::table_data& t)
{
    const int postnr = t.column_of("postnr"), quantity = t.column_beginning("hoeveelhei"),
              factor = t.column_of("factor"), hoofdcode = t.column_of("hoofdcode"),
              tekst = t.column_of("tekst"), vgdatum = t.column_of("vgdatum"),
              vgduur = t.column_of("vgduur"), raw_id = t.column_of("raw_id"),
              orgpost = t.column_beginning("orgpostnum");
    // The link value comes from `raw_id` when that column is numeric, otherwise from the original
    // item number. `exp_rawacad()` makes the same choice, and the two must agree for a link to be
    // found again.
    const bool numeric_id = raw_id >= 0 && t.columns[raw_id].kind == accessdb::column_kind::number;
    drawing_rows out;
    // Remembered per table, so that `write_plan()` leaves the document's planning alone when the
    // drawing has no such column.
    out.has_vgdatum = vgdatum >= 0;
    out.has_vgduur = vgduur >= 0;
    for (const auto& r : t.rows) {
        drawing_rows::row d;
        d.postnr = text::rtrim(t.value(r, postnr));
        // A number written without its second digit.
        if (text::len(d.postnr) == 5) d.postnr = text::stuff(d.postnr, 2, 0, "0");
        d.quantity = number_of(t.value(r, quantity));
        // An empty factor is kept apart from a factor of 0, since 0 is also what `number_of()`
        // makes of an empty value.
        d.has_factor = factor >= 0 && !text::alltrim(t.value(r, factor)).empty();
        d.factor = d.has_factor ? number_of(t.value(r, factor)) : 0;
        d.hoofdcode = text::alltrim(t.value(r, hoofdcode));
        d.tekst = text::rtrim(t.value(r, tekst));
        d.vgdatum = dutch_date(t.value(r, vgdatum));
        d.vgduur = number_of(t.value(r, vgduur));
        // An empty numeric id leaves the link empty; there is no falling back on the original item
        // number.
        if (numeric_id && !text::alltrim(t.value(r, raw_id)).empty())
            d.link = whole_number(t.value(r, raw_id));
        else if (!numeric_id && orgpost >= 0)
            d.link = text::rtrim(t.value(r, orgpost));
        out.rows.push_back(std::move(d));
    }
    return out;
}

// A drawing's item: its rows' quantities summed, the rest from its last row.
struct item_group
{
    std::string number; // six characters
    double quantity = 0;
    drawing_rows::row last;
};

std::vector<item_group> groups_of(const drawing_rows& d)
{
    std::map<std::string, item_group> by_number;
    for (const auto& r : d.rows) {
        if (text::alltrim(r.postnr).empty()) continue;
        // Numbers are cut or padded to six characters, the width that the keys in the document
        // count on. The map also puts the groups in order of number.
        item_group& g = by_number[text::padr(text::left(r.postnr, 6), 6)];
        g.number = text::padr(text::left(r.postnr, 6), 6);
        // Products are rounded one by one before adding: 2.5 times 1.5 and 1 times 2 make 3.75 +
        // 2.00 = 5.75. A row without a factor adds nothing but can still become `last`.
        if (r.has_factor) g.quantity += text::round(r.quantity * r.factor, 2);
        g.last = r;
    }
    std::vector<item_group> out;
    for (auto& [n, g] : by_number)
        out.push_back(std::move(g));
    return out;
}

// A stored document's rows with all their values, read from a private or read-only copy.
struct type_row
{
    std::vector<std::pair<std::string, xbase::value>> values;
    std::string text(std::string_view name) const
    {
        for (const auto& [f, v] : values)
            if (text::same_nocase(f, name, text::trimming::none)) return v.as_string();
        // A field that the stored document lacks reads as empty text, and as 0 in `number()`, so
        // older layouts need no test by the caller.
        return {};
    }
    double number(std::string_view name) const
    {
        for (const auto& [f, v] : values)
            if (text::same_nocase(f, name, text::trimming::none)) return v.as_number();
        return 0;
    }
    std::string indicatief() const { return text::padr(text(std::string_view("indicatief")), 8); }
    bool item_row() const { return text::rtrim(text(std::string_view("bestekdeel"))) == "23"; }
};

// Copies the undeleted rows into memory, so nothing depends on the file afterwards. An empty
// result means the file is missing or could not be opened; the caller gives the message.
std::optional<std::vector<type_row>> read_type_document(const fs::path& file)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    const auto table = openbestand(file);
    if (!table) return std::nullopt;
    std::vector<type_row> rows;
    {
        xbase::open_options ro;
        ro.read_only = true;
        // The inner block closes the table before its files are removed below.
        auto t = xbase::table::open(*table, ro);
        for (long n = 1; n <= t->reccount(); ++n) {
            t->go(n);
            if (t->deleted()) continue;
            type_row r;
            for (const xbase::field_def& f : t->fields())
                r.values.emplace_back(f.name, t->get(f.name));
            rows.push_back(std::move(r));
        }
    }
    // Another path than the one asked for means `openbestand()` worked on a copy. That copy goes,
    // together with the files next to it whose names start with its stem; the stored document
    // itself must stay.
    if (fs::path(*table) != file) {
        const std::string stem = table->stem().string();
        for (const auto& e : fs::directory_iterator(table->parent_path(), ec))
            if (e.path().filename().string().rfind(stem, 0) == 0) fs::remove(e.path(), ec);
    }
    return rows;
}

// One block's work on the window's document.
class drawing_import
{
public:
    // Keeps references to the context, table, calculation and drawing rows, so it must not outlive
    // them. The rows are grouped once here and used by whichever of the three entry points is
    // called.
    drawing_import(const drawing_context& c, xbase::table& t, calc_interface& calc,
                   const drawing_rows& d)
        : c_(c), t_(t), calc_(calc), d_(d), groups_(groups_of(d))
    {
    }

    // For a block of kind "bestek". In a new document the type document's rows replace everything
    // first, so `place()` then finds its items already there.
    void complete(const std::vector<type_row>& type, bool new_document)
    {
        if (new_document) replace_document(type);
        for (const item_group& g : groups_)
            place(g, type);
    }

    // For a block of kind "moederbestek". In a new document only the items make way and the other
    // parts stay. The tail items come last, because they are compared with what `place()` has put
    // in.
    void mother(const std::vector<type_row>& type, bool new_document)
    {
        if (new_document) remove_items();
        for (const item_group& g : groups_)
            place(g, type);
        tail_items(type);
    }

    void catalogue(xbase::table* cat)
    {
        for (const item_group& g : groups_) {
            if (head_row(g.number)) {
                set_quantity(g, false);
            } else if (const bool known = cat && main_code(*cat, g.last.hoofdcode);
                       known || free_main_code(g.last.hoofdcode)) {
                if (!c_.addfromcatalogus) continue;
                // The main line is added first with the drawing's text, then the deficodes under
                // the same item number without text.
                c_.addfromcatalogus(g.last.hoofdcode, "00", "00", g.number, g.last.tekst);
                if (known)
                    for (const auto& [pos, inh] : deficodes(*cat, g.last.hoofdcode))
                        c_.addfromcatalogus(g.last.hoofdcode, pos, inh, g.number, {});
                // A code that the catalogue does not know gets its unit and text from
                // `set_quantity()`, as there is no catalogue row to supply them.
                set_quantity(g, !known);
            } else {
                continue;
            }
            write_link(g);
        }
    }

private:
    // The item's row of position "00" and that line (0 the head, 1 the text row); 0 when
    // the document lacks it.
    long item_row(const std::string& number, double line)
    {
        // Part, number and position make a key of ten characters: item "123456" gives
        // "2312345600". The walk from the first hit relies on the table being in `tag_zp1` order,
        // where rows with this key stand together.
        const std::string key = "23" + number + "00";
        if (!document::seek_row(t_, key)) return 0;
        for (; !t_.eof() && text::left(field("bestekdeel") + field("indicatief"), 10) == key;
             t_.skip())
            if (t_.get("regelnr").as_number() == line) return t_.recno();
        return 0;
    }
    long head_row(const std::string& number) { return item_row(number, 0); }
    long text_row(const std::string& number) { return item_row(number, 1); }
    std::string field(const char* name) const { return t_.get(name).as_string(); }

    // An item already in the document keeps its rows, one found in the type document is copied
    // with its rows, and one found in neither is skipped. The old quantity is picked up on the
    // way, because `sethoeveelheid()` takes it next to the new one.
    void place(const item_group& g, const std::vector<type_row>& type)
    {
        double old = 0;
        if (head_row(g.number)) {
            const long row = text_row(g.number);
            if (row) t_.go(row), old = t_.get("hoeveelhd").as_number();
        } else if (const type_row* head = type_head(type, g.number)) {
            old = head->number("hoeveelhd");
            for (const type_row& r : type)
                if (r.item_row() && text::left(r.indicatief(), 6) == g.number) copy_row(r);
        } else {
            return;
        }
        // Looked up again, since copying rows may have added the text row and has moved the table.
        // An item without a text row keeps its quantity.
        if (const long row = text_row(g.number)) {
            t_.go(row);
            calc_.sethoeveelheid(t_, old, g.quantity, {});
        }
        write_plan(g);
        write_link(g);
    }

    // Returns a pointer into `type`, valid as long as that vector is not changed.
    static const type_row* type_head(const std::vector<type_row>& type, const std::string& n)
    {
        for (const type_row& r : type)
            if (r.item_row() && r.indicatief() == n + "00" && r.number("regelnr") == 0) return &r;
        return nullptr;
    }

    void copy_row(const type_row& r)
    {
        t_.append_blank();
        // Fields are matched by name, and those the document does not have are dropped, so the two
        // layouts may differ.
        for (const auto& [name, v] : r.values)
            if (t_.has_field(name)) t_.set(name, v);
    }

    // The type document's rows in place of the document's; the settings the window
    // keeps are written over its own at the end.
    void replace_document(const std::vector<type_row>& type)
    {
        t_.zap();
        for (const type_row& r : type)
            copy_row(r);
        // Links that came with the type document are cleared, so that the links left afterwards
        // are those `write_link()` takes from this drawing. The export would otherwise follow them
        // too.
        for (t_.go_top(); !t_.eof(); t_.skip())
            if (text::rtrim(field("bestekdeel")) == "23" && t_.has_field("postext"))
                t_.set("postext", xbase::value(std::string()));
    }

    void remove_items()
    {
        // The walk goes in record order while rows are being removed. After the pack the tag is
        // set again, because `item_row()` searches in it.
        t_.set_order("");
        for (t_.go_top(); !t_.eof(); t_.skip())
            if (text::rtrim(field("bestekdeel")) == "23" &&
                !text::alltrim(field("indicatief")).empty())
                t_.remove();
        t_.pack();
        t_.set_order(document::tag_zp1);
    }

    using row_key = std::tuple<std::string, std::string, bool, std::string, std::string, double>;
    // Identifies a row in the same way whether it comes from the table or from a `type_row`, hence
    // the callable. Texts are trimmed so that field widths do not matter, and `versie_rb` counts
    // only as being "*" or not.
    template <class Row> static row_key key_of(const Row& text_of, double regelnr)
    {
        return {text::rtrim(text_of("bestekdeel")), text::rtrim(text_of("indicatief")),
                text_of("versie_rb") == "*",        text::rtrim(text_of("wpakket")),
                text::rtrim(text_of("hoofdcode")),  regelnr};
    }

    // The tail items ("9...") of the mother that the document does not hold row by row.
    void tail_items(const std::vector<type_row>& type)
    {
        std::set<row_key> held;
        const auto doc_text = [this](const char* f) {
            return t_.has_field(f) ? t_.get(f).as_string() : std::string();
        };
        for (t_.go_top(); !t_.eof(); t_.skip())
            held.insert(key_of(doc_text, t_.get("regelnr").as_number()));
        for (const type_row& r : type) {
            if (!r.item_row() || !r.indicatief().starts_with("9")) continue;
            const auto type_text = [&r](const char* f) { return r.text(std::string_view(f)); };
            // `insert` tests and records at once, so a row that occurs twice in the type document
            // is copied one time.
            if (held.insert(key_of(type_text, r.number("regelnr"))).second) copy_row(r);
        }
    }

    // Writes the quantity straight into the head and the text row, where `place()` goes through
    // the calculation. The recalculation in `apply_drawing()` follows later.
    void set_quantity(const item_group& g, bool free_code)
    {
        // Both rows are looked up before the loop starts, and the lookups move the table; hence
        // the `go` inside.
        for (const long row : {head_row(g.number), text_row(g.number)}) {
            if (!row) continue;
            t_.go(row);
            t_.set("hoeveelhd", xbase::value(g.quantity));
            if (free_code) {
                t_.set("eenheid", xbase::value(std::string("xxxx")));
                if (t_.has_field("tekst")) t_.set("tekst", xbase::value(g.last.tekst));
            }
        }
        write_plan(g);
    }

    void write_plan(const item_group& g)
    {
        // Written only when drawing and document both have the column. An empty date or a duration
        // of 0 in the item's last drawing row does overwrite the document's value.
        const bool date = d_.has_vgdatum && t_.has_field("vgdatum"),
                   duration = d_.has_vgduur && t_.has_field("vgduur");
        if (!date && !duration) return;
        for (const long row : {head_row(g.number), text_row(g.number)}) {
            if (!row) continue;
            t_.go(row);
            if (date) t_.set("vgdatum", xbase::value(g.last.vgdatum));
            if (duration) t_.set("vgduur", xbase::value(g.last.vgduur));
        }
    }

    // The link goes on the text row. An empty link value is written as well and so removes an
    // earlier link.
    void write_link(const item_group& g)
    {
        if (!t_.has_field("postext")) return;
        if (const long row = text_row(g.number)) {
            t_.go(row);
            t_.set("postext", xbase::value(g.last.link));
        }
    }

    // True when characters five and six are "99", as in "123499".
    static bool free_main_code(const std::string& code)
    {
        return text::substr(code, 5, 2) == "99";
    }

    static bool main_code(xbase::table& cat, const std::string& code)
    {
        if (text::alltrim(code).empty()) return false;
        // The guard puts the catalogue back where it stood, as the search changes both order and
        // row.
        xbase::position_guard keep(cat);
        if (cat.has_tag("cat_h")) {
            cat.set_order("cat_h");
            return cat.seek(xbase::value(code), {.exact = true});
        }
        cat.set_order("");
        for (cat.go_top(); !cat.eof(); cat.skip())
            if (text::rtrim(cat.get("hoofdcode").as_string()) == code &&
                text::rtrim(cat.get("soortregel").as_string()) == "43")
                return true;
        return false;
    }

    // The deficodes of a main code that an item made from the drawing takes: line 1 of a
    // content ending in "01" or "11", in catalogue order.
    static std::vector<std::pair<std::string, std::string>> deficodes(xbase::table& cat,
                                                                      const std::string& code)
    {
        xbase::position_guard keep(cat);
        std::vector<std::pair<std::string, std::string>> out;
        // A main code's rows stand together: from its first one on, when a tag finds it.
        const bool tagged = cat.has_tag("cat_d");
        if (tagged) {
            cat.set_order("cat_d");
            if (!cat.seek(xbase::value(text::padr(code, 6)))) return out;
        } else {
            cat.go_top();
        }
        // The tag serves to find the first row; from there the walk goes on in record order.
        cat.set_order("");
        for (; !cat.eof(); cat.skip()) {
            if (text::rtrim(cat.get("hoofdcode").as_string()) != code) {
                // With a tag the first row of another code ends the block. Without one the walk
                // began at the top, so other codes are passed over up to the end.
                if (tagged) break;
                continue;
            }
            const std::string pos = cat.get("defi_pos").as_string(),
                              inh = cat.get("defi_inh").as_string();
            // Position "00" is left out because `catalogue()` has already added that line itself.
            if (pos != "00" && cat.get("regelnr").as_number() == 1 &&
                (inh.ends_with("01") || inh.ends_with("11")))
                out.emplace_back(pos, inh);
        }
        return out;
    }

    const drawing_context& c_;
    xbase::table& t_;
    calc_interface& calc_;
    const drawing_rows& d_;
    std::vector<item_group> groups_;
};

// Leaves the table on the third row of part "23" in the current order, or on the first row of the
// table when there are fewer than three.
void to_first_item(xbase::table& t)
{
    int n = 0;
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("bestekdeel").as_string()) == "23" && ++n == 3) return;
    t.go_top();
}

// The defaults are for a new document; an existing one keeps its own settings and just gets the
// mark that a drawing was read in.
void drawing_settings(locals& l, bool new_document)
{
    if (new_document) {
        l.tarieveninbestek = 2;
        l.s_projekt.clear();
        l.s_tari_aut = true;
    }
    l.rawacadingelezen = true;
}

} // namespace

std::vector<link_block> read_link_file(const fs::path& link)
{
    std::vector<std::string> lines;
    {
        std::istringstream in(file_text(link));
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
    }
    std::vector<link_block> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The marker line opens a block, and the three lines after it give kind, folder and file
        // stem. A block cut off by the end of the file gets empty values.
        if (lines[i].find("Bestek\\catalogus") == std::string::npos) continue;
        const auto value = [&](std::size_t k) {
            return i + k < lines.size() ? line_value(lines[i + k]) : std::string();
        };
        link_block b;
        // In lower case because `apply_drawing()` compares with "bestek" and "moederbestek";
        // another kind, also an empty one, is handled as a catalogue block.
        b.kind = text::lower(value(1));
        std::string folder = value(2);
        // A folder of this machine's own form keeps its separator.
        const bool posix = folder.find('\\') == std::string::npos && folder.starts_with("/");
        // An empty folder gets no separator, which would turn the bare file name into a path from
        // the root. "C:\Types" with stem "Brug" makes "C:\Types\Brug.bst".
        if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
            folder += posix ? "/" : "\\";
        b.type_document = files::from_windows(folder + value(3) + ".bst", link.parent_path());
        out.push_back(std::move(b));
    }
    return out;
}

// The database stands next to the link file and shares its stem: "brug.lnk" leads to "brug.mdb".
fs::path drawing_database(const fs::path& link)
{
    return fs::path(link).replace_extension(".mdb");
}

std::optional<drawing_read> read_drawing(const drawing_context& c, const fs::path& link,
                                         const char* title)
{
    const fs::path db = drawing_database(link);
    if (missing_database(db, title)) return std::nullopt;
    if (c.point_source) c.point_source(db);
    drawing_read out;
    out.link = link;
    out.blocks = read_link_file(link);
    // The drawing is read from a copy of its own, as every Access exchange reads.
    const fs::path copy = new_working_stem(c.temp_folder).replace_extension(".mdb");
    std::optional<accessdb::table_data> table;
    // A failing copy, a failing open and a failing read end alike with an empty `table`, and so
    // with one message below.
    try {
        fs::copy_file(db, copy, fs::copy_options::overwrite_existing);
        // A copy of a read-only file can be read-only as well, so the owner's write permission is
        // added.
        fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
        xbase::session none;
        kpd::kpd_context k{none};
        k.driver = c.driver;
        k.password = c.password;
        k.any_driver = c.any_driver;
        // `d` lives no longer than this statement, so the copy is closed again before it is
        // removed below.
        if (auto d = kpd::open_for_reading(k, copy)) table = d->read(drawing_table);
    } catch (const std::exception&) {
        table.reset();
    }
    std::error_code ec;
    fs::remove(copy, ec);
    if (!table) {
        xakkoord(db.string() + "\rDit is geen leesbare tekeningdatabase.", title, 48);
        return std::nullopt;
    }
    out.drawing = rows_of(*table);
    return out;
}

// Works through the blocks in file order, selecting the document table anew for each of them. A
// missing type document skips its block with a message, recalculation included, and the next block
// still gets its turn.
void apply_drawing(const drawing_context& c, backup_host& window, calc_interface& calc,
                   const drawing_read& read, bool new_document)
{
    const undo_off undo(c.isundo);
    locals& l = window.window_locals();
    xbase::session& s = window.session();
    for (const link_block& b : read.blocks) {
        drawing_settings(l, new_document);
        xbase::table& t = s.select(window.name());
        t.clear_filter();
        t.set_order(document::tag_zp1);
        drawing_import import(c, t, calc, read.drawing);
        if (b.kind == "bestek" || b.kind == "moederbestek") {
            const auto type = read_type_document(b.type_document);
            if (!type) {
                xakkoord("Het typebestek " + b.type_document.string() + " bestaat niet.",
                         import_title, 48);
                continue;
            }
            if (b.kind == "bestek")
                import.complete(*type, new_document);
            else
                import.mother(*type, new_document);
        } else {
            import.catalogue(s.find("cat"));
        }
        calc.recalcall();
        if (new_document) {
            // The table is selected afresh after the recalculation and again after `save()`,
            // instead of trusting the earlier reference. The record number is checked against the
            // count before the table returns to it.
            xbase::table& doc = s.select(window.name());
            doc.set_order(document::tag_zp1);
            to_first_item(doc);
            const long at = doc.recno();
            l.save();
            xbase::table& again = s.select(window.name());
            if (at > 0 && at <= again.reccount()) again.go(at);
        }
    }
    // Without blocks the loop has not run, so the settings are made here.
    if (read.blocks.empty()) drawing_settings(l, new_document);
}

bool imp_rawacad(const drawing_context& c, backup_host& window, const fs::path& link,
                 bool new_document)
{
    const auto read = read_drawing(c, link, import_title);
    if (!read) return false;
    // Takes the place of the calculation when the window has none, so that `apply_drawing()` can
    // work with a reference. It has to live until that call returns.
    no_calc none;
    calc_interface* calc = window.calc();
    apply_drawing(c, window, calc ? *calc : none, *read, new_document);
    return true;
}

void register_drawing_formats(drawing_formats_setup setup)
{
    const auto s = std::make_shared<drawing_formats_setup>(std::move(setup));
    // Reads at once but leaves applying to `after_calc`, so true means that the drawing was read.
    // The setup and the rows travel with the callback; the window is held by reference and must
    // still exist when it runs.
    register_format("imp_rawacad", [s](backup_host& w, const std::string& file) {
        auto read = read_drawing(s->context(w), file, import_title);
        if (!read) return false;
        s->after_calc(w, [s, &w, r = std::move(*read)](calc_interface& calc) {
            apply_drawing(s->context(w), w, calc, r, true);
            return true;
        });
        return true;
    });
}

namespace {

// The item numbers the linked items bear now, by their link value.
std::vector<std::pair<std::string, std::string>> linked_items(xbase::table& t)
{
    std::vector<std::pair<std::string, std::string>> out;
    if (!t.has_field("postext")) return out;
    xbase::position_guard keep(t);
    // A filter would hide linked items from the walk, and their new numbers would not reach the
    // drawing.
    t.clear_filter();
    t.set_order(document::tag_zp1);
    for (t.go_top(); !t.eof(); t.skip()) {
        if (text::rtrim(t.get("bestekdeel").as_string()) != "23") continue;
        const std::string link = text::rtrim(t.get("postext").as_string());
        if (text::alltrim(link).empty()) continue;
        // Six characters are the item number; the position behind it is cut off.
        out.emplace_back(link, text::left(t.get("indicatief").as_string(), 6));
    }
    return out;
}

} // namespace

bool exp_rawacad(const drawing_context& c, backup_host& window)
{
    locals& l = window.window_locals();
    std::error_code ec;
    fs::path link = l.invoegbestandautocad;
    // The link file remembered in the locals is used while it still exists; otherwise the user is
    // asked, and no choice ends the export without a message.
    if (link.empty() || !fs::is_regular_file(link, ec))
        link = c.choose_link ? c.choose_link() : std::string();
    if (link.empty()) return false;
    const fs::path db = drawing_database(link);
    if (missing_database(db, export_title)) return false;
    // Tested before the database is opened, so a computer that cannot write gets its own
    // explanation instead of the general failure message.
    if (!kpd::writing_driver(c.driver, c.any_driver)) {
        xakkoord("De tekeningdatabase kan op deze computer niet worden bijgewerkt: er is geen "
                 "ODBC-stuurprogramma voor Access-bestanden ingesteld.",
                 export_title, 48);
        return false;
    }
    if (c.point_source) c.point_source(db);
    const auto items = linked_items(window.session().select(window.name()));
    try {
        // Unlike the import, this opens the database itself and not a copy, since the updates have
        // to land in it.
        const auto d = accessdb::open_odbc(kpd::connection_string(c.driver, db, c.password));
        const auto read = d ? d->read(drawing_table) : std::nullopt;
        odbc::connection* conn = d ? d->writer() : nullptr;
        // Joins the other failures, so that the handler below gives the message.
        if (!read || !conn) throw std::runtime_error("unreadable");
        const accessdb::table_data& t = *read;
        const int postnr = t.column_of("postnr"), raw_id = t.column_of("raw_id"),
                  org = t.column_of("orgpostnummer"), handle = t.column_of("handle"),
                  bestek = t.column_of("besteknummer");
        if (postnr < 0) return true;
        const bool numeric_id =
            raw_id >= 0 && t.columns[raw_id].kind == accessdb::column_kind::number;
        // Numbers as they stood when the write-back began, so no row is renamed twice.
        std::map<std::string, std::string> renamed;
        for (const auto& [value, number] : items) {
            for (const auto& row : t.rows) {
                const bool found =
                    numeric_id ? !t.value(row, raw_id).empty() &&
                                     number_of(t.value(row, raw_id)) == number_of(value)
                               : org >= 0 && t.value(row, org).starts_with(text::rtrim(value));
                if (!found) continue;
                // One matching row is enough, as the map goes by the old number: if the linked row
                // has "101010" and the item is now "101020", the update loop gives the new number
                // to the other rows with "101010" too.
                renamed[text::rtrim(t.value(row, postnr))] = number;
                break;
            }
        }
        const auto matches = [](const char* col) {
            // In SQL a comparison with NULL does not hold, so the second half lets an empty value
            // match a NULL column. Every use takes the same value twice, which makes seven
            // parameters with the new number.
            return std::string("(") + col + " = ? OR (" + col + " IS NULL AND ? = ''))";
        };
        odbc::statement update = conn->prepare(
            std::string("UPDATE ") + drawing_table + " SET postnr = ? WHERE " + matches("handle") +
            " AND " + matches("orgpostnummer") + " AND " + matches("besteknummer"));
        // The updates form one transaction; an exception on the way skips the commit.
        conn->begin();
        for (const auto& row : t.rows) {
            const auto to = renamed.find(text::rtrim(t.value(row, postnr)));
            // Numbers are compared with the values read at the start, and rows that already bear
            // the right number are not written.
            if (to == renamed.end() || to->second == t.value(row, postnr)) continue;
            const std::string h = t.value(row, handle), o = t.value(row, org),
                              b = t.value(row, bestek);
            update.execute({to->second, h, h, o, o, b, b});
        }
        conn->commit();
    } catch (const std::exception&) {
        xakkoord(db.string() + "\rDe tekeningdatabase kan niet worden bijgewerkt.", export_title,
                 48);
        return false;
    }
    return true;
}

} // namespace tarnok::estimates
