/*
 * Reads an estimate file in which a tag line is followed by a line of values, and rebuilds it as
 * rows of the new document. `imp_lorvikp01` pairs the lines into records, and `p01_reader` makes
 * separate passes over them for items, build-up lines and tariffs. The order matters: lines look
 * up their item through `postext`, and tariffs fill in texts and units on lines already inserted.
 * The passes share the document table and move its record pointer, so each step goes to its own
 * record before reading or writing.
 */
#include "exchange/p01_reader.h"

#include "exchange/kpd_read.h"

#include "document/locals.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

namespace tarnok::estimates {

// The value line `12 "ab c" "" x` gives four fields: 12, ab c, an empty one and x. Callers address
// fields by position, so empty quoted fields have to be kept.
std::vector<std::string> lees_velden(const std::string& line)
{
    std::vector<std::string> out;
    std::string field;
    bool in_field = false, quoted = false;
    std::size_t pos = 0;
    while (pos < line.size() && out.size() < 60) {
        const char ch = line[pos++];
        if (ch == '"') {
            quoted = !quoted;
            // Set on the quote itself, so that a pair with nothing between still counts as a
            // field.
            in_field = true;
        } else if (ch == ' ' && !quoted) {
            // Only a blank that ends a field stores one; further blanks in a row add nothing.
            if (in_field) out.push_back(std::move(field));
            field.clear();
            in_field = false;
        } else {
            field += ch;
            in_field = true;
        }
    }
    if (in_field && out.size() < 60) out.push_back(std::move(field));
    return out;
}

namespace {

struct record
{
    std::string tag;
    std::vector<std::string> fields;
    // Field n, counted from 1; empty past the end.
    std::string operator[](std::size_t n) const
    {
        return n >= 1 && n <= fields.size() ? fields[n - 1] : std::string();
    }
};

// The quotes belong to the tag: it is compared with the first 12 characters of the raw line, which
// are the ten letters and signs plus both quotes.
const char* const item_tag = "\"prj_isspst\"";
const char* const line_tag = "\"prj_calnrm\"";
const char* const tariff_tag = "\"prj_calksr\"";

class p01_reader
{
public:
    p01_reader(imported_estimate& f, std::vector<record> records)
        : f_(f), records_(std::move(records))
    {
    }

    void run()
    {
        xbase::table& t = f_.doc();
        f_.set_options(true, true);
        f_.delete_rows([](const std::string& key) { return !text::rtrim(key).empty(); });
        f_.widen_columns();
        // `postext` links a build-up line to its item by the number used in the file, so the
        // column must exist before the first item is handled.
        if (!t.has_field("postext")) t.add_field({"postext", xbase::field_type::character, 12});
        t.set_order("zp1");
        // One item number longer than six characters switches the whole file to generated numbers,
        // as the document's key has only six places for it. This is settled before the first item,
        // so all items are treated alike.
        for (const record& r : records_)
            if (r.tag == item_tag && text::len(text::alltrim(r[6])) > 6) own_numbering_ = true;
        for (const record& r : records_)
            if (r.tag == item_tag) item(r);
        for (const record& r : records_)
            if (r.tag == line_tag) line(r);
        for (const record& r : records_)
            if (r.tag == tariff_tag) tariff(r);
        f_.to_first_item();
    }

private:
    // Each record counts once, including those that lead to no row, so the count ends at the
    // total.
    void step() { f_.step(static_cast<double>(++done_), static_cast<double>(records_.size())); }

    // The head row of the first item whose `postext` begins with `number`; 0 when none.
    long item_with_postext(const std::string& number)
    {
        if (number.empty()) return 0;
        xbase::table& t = f_.doc();
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (t.deleted() || text::rtrim(t.get("bestekdeel").as_string()) != "23") continue;
            if (t.get("postext").as_string().starts_with(number)) return n;
        }
        return 0;
    }

    // The key is the number padded to six places plus "00": "10" is looked up as "10    00".
    // Returns 0 when there is no such head row; record numbers start at 1.
    long head_of(const std::string& number)
    {
        xbase::table& t = f_.doc();
        const std::string key = text::padr(number, 6) + "00";
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (!t.deleted() && text::rtrim(t.get("bestekdeel").as_string()) == "23" &&
                t.get("indicatief").as_string() == key && t.get("regelnr").as_number() == 0)
                return n;
        }
        return 0;
    }

    // Continues from the number given to the previous item: after "100020" an item gets "100030"
    // and a heading "11". With nothing before it, a heading starts at "10" and an item at
    // "100000".
    std::string next_number(bool heading)
    {
        std::string n;
        if (heading) {
            n = previous_.empty() ? "10"
                                  : std::to_string(static_cast<long>(text::val(
                                                       text::left(previous_, 2))) +
                                                   1);
        } else if (previous_.empty()) {
            n = "100000";
        } else if (text::len(previous_) == 2) {
            n = std::to_string((static_cast<long>(text::val(previous_)) + 1) * 10000);
        } else {
            n = std::to_string(static_cast<long>(text::val(previous_)) + 10);
        }
        return n;
    }

    // Field 7 is the item's number, with field 6 standing in when it is blank; fewer than six
    // characters make it a heading. An item already in the document is updated in place, any other
    // is inserted.
    void item(const record& r)
    {
        step();
        const std::string own = text::alltrim(r[7]).empty() ? text::alltrim(r[6]) : text::alltrim(r[7]);
        lorvik_item it;
        it.heading = text::len(own) < 6;
        it.text = r[11];
        it.unit = text::alltrim(r[23]);
        it.quantity = number_of(r[13]);
        it.price = number_of(r[15]);
        // A missing or empty field 21 does not start with 0 and so gives "N".
        it.code = r[21].starts_with("0") ? "V" : "N";
        long existing = 0;
        if (own_numbering_) {
            if (const long row = item_with_postext(own)) {
                f_.doc().go(row);
                it.number = text::rtrim(text::left(f_.doc().get("indicatief").as_string(), 6));
                existing = head_of(it.number);
            } else {
                it.number = next_number(it.heading);
            }
        } else {
            it.number = own;
            existing = head_of(own);
        }
        // Stored for existing numbers too, since `next_number` counts on from whichever item came
        // last.
        previous_ = it.number;
        // Must come before the amount is used below; nothing above sets it.
        settle(it);
        if (!existing) {
            f_.insert_item(it.number, it.text, it.amount, it.unit, it.quantity, it.code, "", own);
            return;
        }
        xbase::table& t = f_.doc();
        t.go(existing);
        kpd::put_text(t, "tekst", head_text(it.text, it.amount));
        kpd::put_number(t, "hoeveelhd", it.quantity);
        kpd::put_text(t, "eenheid", it.unit);
        // The record following the head takes the same figures and the first 50 characters of the
        // text. The test keeps the move within the table when the head is the last record.
        if (existing < t.reccount()) {
            t.go(existing + 1);
            kpd::put_text(t, "tekst", text::left(it.text, 50));
            if (t.has_field("tekstrtf")) kpd::put_text(t, "tekstrtf", text::left(it.text, 50));
            kpd::put_number(t, "hoeveelhd", it.quantity);
            kpd::put_text(t, "eenheid", it.unit);
        }
    }

    void line(const record& r)
    {
        step();
        const long row = item_with_postext(text::alltrim(r[4]));
        // A line whose item is not found is left out of the document.
        if (!row) return;
        f_.doc().go(row);
        const std::string number = text::left(f_.doc().get("indicatief").as_string(), 6);
        imported_row b;
        // The suffix "CC" marks a build-up row; `tariff` finds its rows by it.
        b.key = number + "CC";
        b.regelnr = 1;
        b.hoofdcode = text::alltrim(r[16]);
        b.tekst = element_text("", number_of(r[7]));
        b.prijs = number_of(r[7]);
        b.has_prijs = true;
        b.hoeveelhd = number_of(r[11]);
        b.aant_norm = number_of(r[9]);
        // The norm is kept as text, with a decimal point: "2,5" becomes "2.5".
        b.prod_norm = text::strtran(text::alltrim(r[10]), ",", ".");
        f_.insert(b);
    }

    // Puts a tariff's description and unit on every build-up row whose code begins with the
    // tariff's code, then adds the tariff to the engine's list, whether or not a row used it.
    void tariff(const record& r)
    {
        step();
        const std::string code = text::rtrim(r[17]);
        // An empty code would name every line.
        if (code.empty()) return;
        xbase::table& t = f_.doc();
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (t.deleted() || text::rtrim(t.get("bestekdeel").as_string()) != "23" ||
                !t.get("indicatief").as_string().ends_with("CC") ||
                !text::rtrim(t.get("hoofdcode").as_string()).starts_with(code))
                continue;
            // Only the first 35 positions are replaced. What `line` wrote from position 36 on
            // stays where it is.
            put_line_text(t, fit(r[16], 35) + text::substr(t.get("tekst").as_string(), 36));
            kpd::put_text(t, "eenheid", text::left(r[5], 4));
        }
        f_.engine.tariffs.push_back({code, r[16], text::alltrim(r[5]), number_of(r[6])});
    }

    imported_estimate& f_;
    std::vector<record> records_;
    bool own_numbering_ = false;
    std::string previous_;
    long done_ = 0;
};

} // namespace

std::optional<estimate_engine_steps> imp_lorvikp01(const estimate_context& c,
                                                   document_host& window, tarnok::locals& l,
                                                   const std::string& file)
{
    const auto lines = text_lines(file, 200);
    if (!lines) {
        refuse_estimate(file);
        return std::nullopt;
    }
    std::vector<record> records;
    // Stops one short of the end, so a tag on the last line, which has no values after it, is
    // ignored. Lines with other tags are passed over one at a time.
    for (std::size_t i = 0; i + 1 < lines->size(); ++i) {
        const std::string tag = text::left((*lines)[i], 12);
        if (tag != item_tag && tag != line_tag && tag != tariff_tag) continue;
        records.push_back({tag, lees_velden((*lines)[i + 1])});
        // Steps over the value line, so its content is not tested as a tag.
        ++i;
    }
    imported_estimate f(c, window, l, "Importeren van Lorvik P01-begroting");
    p01_reader(f, std::move(records)).run();
    // The import is finished before the engine, now holding the tariffs, is moved out to the
    // caller.
    f.finish();
    return std::move(f.engine);
}

} // namespace tarnok::estimates
