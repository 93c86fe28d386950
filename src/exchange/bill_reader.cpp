/*
 * Applies the lines of a bill to the rows of the document, with a second bestek as the source for
 * what the document lacks. The mother is read into memory first, and without it nothing is
 * changed; then bill_applier takes the bill line by line and updates, copies or adds rows. New
 * texts are written at once, but quantities of items found or copied are collected as changes,
 * since the engine has to carry them through the item. With an engine on the window that happens
 * at the end of imp_ravendul, otherwise the caller gets the list for carry_quantities. The
 * searches count on the order "zp1" being set on the document table.
 */
#include "exchange/bill_reader.h"

#include "app/procedures/questions.h"
#include "document/backup.h"
#include "document/calc_interface.h"
#include "document/container.h"
#include "document/locals.h"
#include "exchange/estimate_frame.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace tarnok::estimates {

namespace {

namespace fs = std::filesystem;

const char* const title = "Inlezen hoeveelhedenstaat";

// `number` is padded to six characters, so that it compares equal to mother_row::item() and fits
// the seek keys of bill_applier.
struct bill_line
{
    std::string number, unit, text;
    double quantity = 0;
};

std::vector<std::string> split(const std::string& s, char at)
{
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(s);
    while (std::getline(in, field, at))
        out.push_back(field);
    // getline gives no field after a closing separator; this adds it, so "a;b;" yields three
    // fields, the last one empty.
    if (!s.empty() && s.back() == at) out.emplace_back();
    return out;
}

// A line holding ";" is split there only and may write its quantity with a decimal comma;
// another is split at ",".
std::optional<bill_line> parse(const std::string& line)
{
    const bool semicolons = line.find(';') != std::string::npos;
    std::vector<std::string> f = split(line, semicolons ? ';' : ',');
    // A short line gets empty fields up to four, so the indexes below exist; a line with just a
    // number has quantity 0 and no text.
    f.resize(std::max<std::size_t>(f.size(), 4));
    bill_line b;
    const std::string number = text::alltrim(f[0]);
    if (number.empty()) return std::nullopt;
    b.number = text::padr(text::left(number, 6), 6);
    std::string quantity = text::alltrim(f[1]);
    // With ";" as separator "12,5" becomes "12.5" for val. In a line split at "," a comma cannot
    // be part of the quantity.
    if (semicolons) std::replace(quantity.begin(), quantity.end(), ',', '.');
    b.quantity = text::val(quantity);
    b.unit = f[2];
    b.text = text::rtrim(text::left(text::chrtran(f[3], "\r\n", ""), 50));
    return b;
}

std::vector<bill_line> read_bill(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<bill_line> out;
    bool first = true;
    for (std::string raw; std::getline(in, raw);) {
        // The stream is binary, so the carriage return of a CR/LF line end is still there.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::string line = text::left(text::from_cp1252(raw), 200);
        // The first line is passed over unless it starts with a digit. This is asked once; later
        // lines without a leading digit go to parse.
        const bool header = first && (line.empty() || line[0] < '0' || line[0] > '9');
        first = false;
        if (header) continue;
        if (auto b = parse(line)) out.push_back(std::move(*b));
    }
    return out;
}

// One row of the mother bestek, every field by name.
struct mother_row
{
    std::string indicatief;
    double regelnr = 0;
    std::vector<std::pair<std::string, xbase::value>> values;
    std::string item() const { return text::left(text::padr(indicatief, 8), 6); }
};

// Keeps the rows in memory, so that the file is no longer needed once the document is being
// changed. The sort puts the rows of an item, and the items of a group, next to each other; the
// walks that start at head_of stop at the first row that differs and depend on this.
class mother_bestek
{
public:
    // The rows of part 23 in bestek order; nothing when the file cannot be read.
    static std::optional<mother_bestek> read(const fs::path& file)
    {
        const auto table = openbestand(file);
        if (!table) return std::nullopt;
        mother_bestek m;
        {
            // The block lets go of the table before remove_copy deletes the files under it.
            xbase::open_options ro;
            ro.read_only = true;
            auto t = xbase::table::open(*table, ro);
            for (long n = 1; n <= t->reccount(); ++n) {
                t->go(n);
                if (t->deleted() || text::rtrim(t->get("bestekdeel").as_string()) != "23")
                    continue;
                mother_row r;
                r.indicatief = text::padr(t->get("indicatief").as_string(), 8);
                r.regelnr = t->get("regelnr").as_number();
                for (const xbase::field_def& f : t->fields())
                    r.values.emplace_back(f.name, t->get(f.name));
                m.rows_.push_back(std::move(r));
            }
        }
        // openbestand may answer with another path than it was given; just then there is a copy to
        // remove, and the chosen file itself stays.
        if (fs::path(*table) != file) remove_copy(*table);
        std::stable_sort(m.rows_.begin(), m.rows_.end(), [](const auto& a, const auto& b) {
            return std::tie(a.indicatief, a.regelnr) < std::tie(b.indicatief, b.regelnr);
        });
        return m;
    }

    // The position of the item's head row, or rows().size().
    std::size_t head_of(const std::string& number) const
    {
        // A head row has position "00" and `regelnr` 0. `number` must be six characters wide, as
        // item() is.
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].item() == number && text::substr(rows_[i].indicatief, 7, 2) == "00" &&
                rows_[i].regelnr == 0)
                return i;
        return rows_.size();
    }
    const std::vector<mother_row>& rows() const { return rows_; }

private:
    static void remove_copy(const fs::path& table)
    {
        // Goes by the start of the file name, so companions of the copy with another extension are
        // deleted too.
        const std::string stem = table.stem().string();
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(table.parent_path(), ec))
            if (e.path().filename().string().rfind(stem, 0) == 0) fs::remove(e.path(), ec);
    }
    std::vector<mother_row> rows_;
};

// Brings one bill line at a time into the document, in this order of preference: update the item
// the document holds, copy it from the mother and then update it, or add it as a free item. The
// methods move the record pointer of the shared table, so a row is kept by its record number and
// gone to again before use.
class bill_applier
{
public:
    bill_applier(const bill_context& c, xbase::table& t, const mother_bestek& m)
        : c_(c), t_(t), m_(m)
    {
    }

    void apply(const bill_line& b)
    {
        if (const long head = head_row(b.number)) {
            update(head, b, text_row_quantity(head));
        } else if (const std::size_t at = m_.head_of(b.number); at < m_.rows().size()) {
            // The copied rows still hold the mother's quantity, so that is the old value of the
            // change. With 100 in the mother and 120 in the bill, the text row keeps 100 and the
            // change reads 100 to 120.
            const double mother_quantity = mother_text_quantity(at);
            copy_group(at);
            if (const long copied = head_row(b.number)) update(copied, b, mother_quantity);
            headings(b.number);
        } else {
            free_item(b);
            headings(b.number);
        }
    }

    std::vector<quantity_change> changes;

private:
    // The head row of an item of the document; 0 when it has none.
    long head_row(const std::string& number)
    {
        // The key is ten characters, for item "123410" it is "2312341000". The seek finds the
        // first row of the position, and the walk goes on within that key to the row with
        // `regelnr` 0.
        const std::string key = "23" + number + "00";
        if (!t_.seek(xbase::value(key))) return 0;
        for (; !t_.eof() &&
               text::left(t_.get("bestekdeel").as_string() + t_.get("indicatief").as_string(),
                          10) == key;
             t_.skip())
            if (t_.get("regelnr").as_number() == 0) return t_.recno();
        return 0;
    }

    // The item's text row (`regelnr` 1 of position "00") after its head row; 0 when none.
    long text_row(long head)
    {
        t_.go(head);
        const std::string key = t_.get("indicatief").as_string();
        // Looks forward from the head row, so it needs an order in which the text row comes after
        // it.
        for (t_.skip(); !t_.eof() && t_.get("indicatief").as_string() == key; t_.skip())
            if (t_.get("regelnr").as_number() == 1) return t_.recno();
        return 0;
    }

    double text_row_quantity(long head)
    {
        const long row = text_row(head);
        if (!row) return 0;
        t_.go(row);
        return t_.get("hoeveelhd").as_number();
    }

    double mother_text_quantity(std::size_t head) const
    {
        const auto& rows = m_.rows();
        for (std::size_t i = head; i < rows.size() && rows[i].indicatief == rows[head].indicatief;
             ++i)
            if (rows[i].regelnr == 1) return value_of(rows[i], "hoeveelhd");
        // Without a text row the quantity of the head row counts.
        return value_of(rows[head], "hoeveelhd");
    }

    static double value_of(const mother_row& r, std::string_view name)
    {
        for (const auto& [field, v] : r.values)
            if (text::same_nocase(field, name, text::trimming::none)) return v.as_number();
        return 0;
    }

    // Writes the text on the head row and leaves the quantity field alone: the new quantity goes
    // into `changes`, with the text row's record number. An item without a text row gets its text
    // but no change.
    void update(long head, const bill_line& b, double old_quantity)
    {
        t_.go(head);
        t_.set("tekstrtf", xbase::value(b.text));
        if (const long row = text_row(head)) changes.push_back({row, old_quantity, b.quantity});
    }

    void copy_row(const mother_row& r)
    {
        t_.append_blank();
        // The mother may have fields that the document table lacks; those are left out.
        for (const auto& [field, v] : r.values)
            if (t_.has_field(field)) t_.set(field, v);
    }

    // The item and the following sub-items of its group, without those the document holds.
    void copy_group(std::size_t at)
    {
        // The group is the first five characters: from "123410" on, "123411" and "123412" come
        // along, and the walk ends at "123420".
        const auto& rows = m_.rows();
        const std::string group = text::left(rows[at].indicatief, 5);
        std::map<std::string, bool> held;
        for (std::size_t i = at; i < rows.size() && text::left(rows[i].indicatief, 5) == group;
             ++i) {
            const std::string item = rows[i].item();
            auto [it, fresh] = held.try_emplace(item, false);
            // Asked once per item, before its first row is copied. Asked again for a later row,
            // head_row would find the row just copied and the rest of the item would be left out.
            if (fresh) it->second = head_row(item) != 0;
            if (!it->second) copy_row(rows[i]);
        }
    }

    void free_item(const bill_line& b)
    {
        // A free item consists of a head row (0) and a text row (1) with the same contents. Its
        // quantity is written directly, so no change is recorded for it.
        for (double regelnr : {0.0, 1.0}) {
            t_.append_blank();
            t_.set("bestekdeel", xbase::value(std::string("23")));
            t_.set("indicatief", xbase::value(b.number + "00"));
            t_.set("regelnr", xbase::value(regelnr));
            t_.set("hoofdcode", xbase::value(std::string("999999")));
            t_.set("tekstrtf", xbase::value(b.text));
            t_.set("eenheid", xbase::value(b.unit));
            t_.set("hoeveelhd", xbase::value(b.quantity));
            t_.set("code_hvh", xbase::value(c_.defaultcode_aanw));
        }
    }

    bool document_holds(const std::string& number)
    {
        const std::string key = "23" + text::padr(number, 6);
        if (!t_.seek(xbase::value(key))) return false;
        // The seek may stop at a longer number that begins the same; comparing the trimmed number
        // tells "12" from "1234".
        return text::rtrim(text::left(t_.get("indicatief").as_string(), 6)) == number;
    }

    // The headings of the item's first one to four characters that the document lacks.
    void headings(const std::string& number)
    {
        // For "123410" the prefixes are "1", "12", "123" and "1234". A number that is itself
        // shorter gives a trimmed prefix under n characters, which is skipped because it was
        // already dealt with.
        for (long n = 1; n <= 4; ++n) {
            const std::string prefix = text::rtrim(text::left(number, n));
            if (text::len(prefix) < static_cast<std::size_t>(n) || document_holds(prefix))
                continue;
            for (const mother_row& r : m_.rows())
                if (text::rtrim(r.item()) == prefix) copy_row(r);
        }
    }

    const bill_context& c_;
    xbase::table& t_;
    const mother_bestek& m_;
};

// Goes to the third row of part 23, or to the top of the table when there are fewer than three.
void to_first_item(xbase::table& t)
{
    int n = 0;
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("bestekdeel").as_string()) == "23" && ++n == 3) return;
    t.go_top();
}

} // namespace

std::optional<std::vector<quantity_change>>
imp_ravendul(const bill_context& c, backup_host& window, const fs::path& bill, bool new_document)
{
    const std::string chosen = c.choose_mother ? c.choose_mother() : std::string();
    std::error_code ec;
    std::optional<mother_bestek> mother;
    if (!chosen.empty() && fs::is_regular_file(chosen, ec)) mother = mother_bestek::read(chosen);
    // Cancelling, a path that is no file and a mother that cannot be read all end here, before any
    // setting or row has changed.
    if (!mother) {
        xakkoord(chosen + "\rHet moederbestek bestaat niet.", title, 48);
        return std::nullopt;
    }
    if (c.remember_mother) c.remember_mother(chosen);
    locals& l = window.window_locals();
    if (new_document) {
        l.tarieveninbestek = 2;
        l.s_projekt.clear();
        l.s_tari_aut = true;
        l.invoegbestandravendul = bill.string();
    }
    const undo_off undo(c.isundo);
    xbase::table& t = window.session().select(window.name());
    t.clear_filter();
    // head_row and document_holds seek on part plus number, and text_row walks on from the head
    // row; all three work in this order.
    t.set_order("zp1");
    bill_applier applier(c, t, *mother);
    for (const bill_line& b : read_bill(bill))
        applier.apply(b);
    std::vector<quantity_change> pending = std::move(applier.changes);
    if (calc_interface* calc = window.calc()) {
        carry_quantities(t, *calc, pending);
        // The changes have been carried through, so an empty list goes back and the caller does
        // not carry them a second time.
        pending.clear();
    }
    if (new_document) {
        to_first_item(t);
        // The row is remembered by number and gone to again after l.save() and the select, so the
        // document opens on it.
        const long at = t.recno();
        l.save();
        window.session().select(window.name());
        if (at > 0 && at <= t.reccount()) t.go(at);
    }
    return pending;
}

void carry_quantities(xbase::table& document, calc_interface& calc,
                      const std::vector<quantity_change>& changes)
{
    for (const quantity_change& q : changes) {
        // The engine is handed the table standing on the text row of the change.
        document.go(q.recno);
        calc.sethoeveelheid(document, q.old_quantity, q.new_quantity, {});
    }
}

} // namespace tarnok::estimates
