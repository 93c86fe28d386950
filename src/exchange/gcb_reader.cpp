/*
 * Turns a KPD-GwwCalc database into rows of the document table, in one pass over tables held in
 * memory. `imp_gwwcalc` opens a copy of the file and lets `gcb_reader::run` empty the document,
 * load the source tables, and write the settings, the items with their build-up, the tail costs
 * and the closing total, in that order. Later stages depend on earlier ones through shared totals
 * and the set of item numbers written. Work that needs the calculation engine is not done while
 * reading: it is collected in a `gcb_engine_steps`, which the caller hands to the engine
 * afterwards through `apply`.
 */
#include "exchange/gcb_reader.h"

#include "exchange/kpd_read.h"

#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "document/calc_interface.h"
#include "document/locals.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace tarnok::kpd {

namespace fs = std::filesystem;
using accessdb::table_data;
using row_t = std::vector<std::string>;

namespace {

const char* const progress_title = "KPD-GwwCalc-begroting importeren";

// A table whose columns are known by the first ten characters of their names.
struct gcb_table
{
    table_data data;
    bool present = false;

    // Both names are cut to ten characters and lowered before comparing, so "inschrijfprijspenp"
    // finds a column stored as "inschrijfp". The first match wins; -1 means the column is absent,
    // which `run` uses to tell file layouts apart.
    int col(std::string_view name) const
    {
        const std::string want = text::lower_ascii(text::left(name, 10));
        for (std::size_t i = 0; i < data.columns.size(); ++i)
            if (text::lower_ascii(text::left(data.columns[i].name, 10)) == want)
                return static_cast<int>(i);
        return -1;
    }
    std::string get(const row_t& r, std::string_view name) const
    {
        return table_data::value(r, col(name));
    }
    double num(const row_t& r, std::string_view name) const { return text::val(get(r, name)); }
    // nivo, code, altvolgnr, volgnr of the row (or its lower key with `prefix` "lager").
    std::string key(const row_t& r, const std::string& prefix = {}) const
    {
        // The \x01 between the parts keeps neighbouring fields from running together. The parts
        // are compared as text, so "1" and "01" give different keys, and leading blanks of the
        // code count because only its right side is trimmed. With "lager" the key has the same
        // form, so a link's lower key can be looked up directly among the posts.
        return text::alltrim(get(r, prefix + "nivo")) + "\x01" +
               text::rtrim(get(r, prefix + "code")) + "\x01" +
               text::alltrim(get(r, prefix + "altvolgnr")) + "\x01" +
               text::alltrim(get(r, prefix + "volgnr"));
    }
};

bool begins(const std::string& s, std::string_view head)
{
    // Searching backwards from position 0 can only match at the start, so the rest of the string
    // is not scanned.
    return s.rfind(head, 0) == 0;
}

// One row for the document table.
struct gcb_row
{
    // Goes to `indicatief`: the item number padded to six characters, then "00" for the item's own
    // rows or "CC" for its build-up lines.
    std::string key;
    // 0 is the item's main row, which carries the amount; 1 is its first text line and higher
    // numbers are the further lines. Build-up lines have 1.
    double regelnr = 0;
    std::string text, eenheid, code_hvh, hoofdcode, aard_regel, prod_norm, wpakket;
    double hoeveelhd = 0, prijs = 0, calcbedrag = 0, calcperc = 0, aant_norm = 0;
    int btw = 0;
};

// Meant for a single `run`: totals, maps and recorded steps build up in the members and are not
// reset.
class gcb_reader
{
public:
    gcb_reader(const kpd_context& c, tarnok::locals& l, accessdb::database& db, xbase::table& t,
               const gcb_options& o)
        : c_(c), l_(l), db_(db), t_(t), o_(o)
    {
    }

    gcb_engine_steps run()
    {
        steps_.layered = o_.metlagen;
        l_.tarieveninbestek = 2;
        l_.s_projekt.clear();
        l_.s_tari_aut = true;
        if (o_.metlagen) l_.level = true;
        // Clearing comes before the first row is appended, as it also may widen a field the
        // build-up needs.
        step("verwijderen", [&] { clear_document(); });
        for (const char* name :
             {"Ini", "Info", "Bestekpost", "Koppeling", "Tarief", "Eenheid", "Staartkosten"})
            step(name, [&] { tables_[name] = read(name); });
        step("instellingen", [&] { settings(); });
        step("Bestekpost", [&] { items(); });
        // The tail costs are read only when the links have no "percentage" column, which is also
        // the case when there is no link table. They must follow the items, because percentages
        // are taken of `subtotal_` and an item with the same number is replaced.
        if (tables_["Koppeling"].col("percentage") < 0)
            step("Staartkosten", [&] { tail_items(); });
        // Last of the writing steps, since it needs the finished one-off total and the complete
        // set of written numbers.
        step("919990", [&] { closing_items(); });
        t_.set_order("zp1");
        return steps_;
    }

    const std::string& skipped() const { return skipped_; }

private:
    template <class F> void step(const std::string& what, F f)
    {
        logged_step(skipped_, what, f);
    }

    gcb_table read(const std::string& name)
    {
        // Three outcomes: a readable table is moved in, one that exists but cannot be read is
        // noted in `skipped_`, and one that does not exist gives an empty result without a note.
        gcb_table out;
        if (auto d = db_.read(name)) {
            out.data = std::move(*d);
            out.present = true;
        } else if (db_.has_table(name)) {
            skipped_ += name + ": de tabel kan niet worden gelezen\r\n";
        }
        return out;
    }

    void set_text(const char* field, const std::string& v) { put_text(t_, field, v); }
    void set_number(const char* field, double v) { put_number(t_, field, v); }

    void insert(const gcb_row& r)
    {
        t_.append_blank();
        set_text("bestekdeel", "23");
        set_text("indicatief", r.key);
        set_number("regelnr", r.regelnr);
        set_text(t_.has_field("tekstrtf") ? "tekstrtf" : "tekst", r.text);
        set_text("eenheid", r.eenheid);
        set_number("hoeveelhd", r.hoeveelhd);
        set_text("code_hvh", r.code_hvh);
        set_text("hoofdcode", r.hoofdcode);
        set_text("aard_regel", r.aard_regel);
        set_text("prod_norm", r.prod_norm);
        set_number("aant_norm", r.aant_norm);
        set_text("wpakket", r.wpakket);
        set_number("prijs", r.prijs);
        set_number("calcbedrag", r.calcbedrag);
        set_number("calcperc", r.calcperc);
        set_number("btw", r.btw);
        // Only "00" rows register their item number. The number is stored without padding, so key
        // "96    00" is remembered as "96".
        if (r.key.size() >= 8 && r.key.substr(6, 2) == "00")
            items_written_.insert(text::rtrim(r.key.substr(0, 6)));
    }

    void clear_document()
    {
        clear_template(t_);
        xbase::field_def hc = t_.field(t_.require_field("hoofdcode"));
        // Build-up lines store a tariff code, a blank and a sequence number here, which needs more
        // room than a six-character item code.
        if (hc.width < 12) {
            hc.width = 12;
            t_.alter_field("hoofdcode", hc);
        }
    }

    void settings()
    {
        const gcb_table& info = tables_["Info"];
        const std::string number =
            info.data.rows.empty() ? "" : text::rtrim(info.get(info.data.rows.front(), "naam"));
        for (const auto& [key, value] :
             {std::pair<const char*, std::string>{"000001", ""}, {"000002", number}}) {
            t_.append_blank();
            set_text("bestekdeel", "03");
            set_text("indicatief", key);
            set_number("regelnr", 1);
            set_text("tekst", value);
        }
        l_.besteknummer = number;
        bool euro;
        // The currency has two sources. A `defaultval` column that is not numeric decides by its
        // text: empty or starting with "EUR" means euro. Otherwise the "Basisvaluta" entry of
        // `Ini` decides.
        const int dv = info.data.column_beginning("defaultval");
        if (dv >= 0 && info.data.columns[static_cast<std::size_t>(dv)].kind !=
                           accessdb::column_kind::number) {
            const std::string v =
                info.data.rows.empty() ? "" : table_data::value(info.data.rows.front(), dv);
            euro = v.empty() || text::upper(text::left(v, 3)) == "EUR";
        } else {
            std::string basis;
            const gcb_table& ini = tables_["Ini"];
            for (const row_t& r : ini.data.rows)
                if (text::same_nocase(ini.get(r, "entry"), "Basisvaluta", text::trimming::both))
                    basis = ini.get(r, "value");
            // Only the value 1 means no euro; a missing or empty entry gives euro. When the entry
            // occurs twice the last one counts.
            euro = text::val(basis) != 1 || text::alltrim(basis).empty();
        }
        set_currency(l_, euro);
    }

    std::string unit_of(const std::string& number) const
    {
        const gcb_table& e = tables_.at("Eenheid");
        std::string out;
        for (const row_t& r : e.data.rows)
            if (text::val(e.get(r, "eenheid")) == text::val(number) &&
                !text::alltrim(e.get(r, "eenheid")).empty())
                out = text::lower(text::alltrim(e.get(r, "code")));
        return out;
    }

    static int vat(const std::string& btwsoort)
    {
        const double v = text::val(btwsoort);
        // Empty or 0 becomes 3, 1 becomes 2 and every other value becomes 1.
        return text::alltrim(btwsoort).empty() || v == 0 ? 3 : v == 1 ? 2 : 1;
    }

    // The text of an item cut into lines of at most 50 characters.
    static std::vector<std::string> split_text(std::string rest)
    {
        std::vector<std::string> lines;
        // The body runs at least once, so even an empty text gives one (empty) line and callers
        // may use `lines.front()` without a check.
        do {
            std::string line = text::left(rest, 50);
            long cut = 50;
            if (text::len(rest) > 50) {
                // Looks one character past the limit: a blank at position 51 means the word ends
                // exactly at 50, so the full 50 are kept. Without a blank the text is cut hard at
                // 50.
                const std::string first51 = text::left(rest, 51);
                const long blank = std::max(text::rat(" ", first51), text::rat("\r", first51));
                cut = blank == 0 || blank == 51 ? 50 : blank;
            }
            const long cr = text::at("\r", rest);
            // A carriage return before the cut ends the line earlier. "abc\rdef" has it at 4,
            // giving "abc" and then "def".
            if (cr > 0 && cr < cut) cut = cr;
            line = text::strtran(text::left(rest, cut), "\r", "");
            rest = text::substr(rest, cut + 1);
            // Drops the one blank left at the front when the cut fell just before it.
            if (begins(rest, " ")) rest = text::substr(rest, 2);
            lines.push_back(line);
        } while (text::len(rest) > 50 || text::at("\r", rest) > 0);
        if (!rest.empty()) lines.push_back(rest);
        return lines;
    }

    void items()
    {
        const gcb_table& post = tables_["Bestekpost"];
        const gcb_table& kop = tables_["Koppeling"];
        for (const row_t& r : post.data.rows)
            posts_[post.key(r)] = &r;
        for (const row_t& r : tables_["Tarief"].data.rows)
            tariff_price_[tables_["Tarief"].key(r)] = tables_["Tarief"].num(r, "prijspereenheid");
        std::vector<const row_t*> links;
        for (const row_t& r : kop.data.rows)
            links.push_back(&r);
        // Sorted by upper key and then lower key; the grouping below keeps that order, so the
        // parts of an entry are written in order of their own keys.
        std::stable_sort(links.begin(), links.end(), [&](const row_t* a, const row_t* b) {
            return kop.key(*a) + "\x02" + kop.key(*a, "lager") <
                   kop.key(*b) + "\x02" + kop.key(*b, "lager");
        });
        for (const row_t* r : links)
            links_of_[kop.key(*r)].push_back(r);

        std::vector<const row_t*> items;
        for (const row_t& r : post.data.rows)
            if (text::alltrim(post.get(r, "nivo")) == "01" && post.num(r, "status") == 1 &&
                text::val(post.get(r, "volgnr")) == 0)
                items.push_back(&r);
        std::stable_sort(items.begin(), items.end(), [&](const row_t* a, const row_t* b) {
            return post.key(*a) < post.key(*b);
        });
        std::string heading_counter = "00";
        long running = 990000;
        long done = 0;
        for (const row_t* rp : items) {
            progress(static_cast<double>(++done), static_cast<double>(items.size()),
                     progress_title);
            const row_t& r = *rp;
            std::string number = text::rtrim(text::left(post.get(r, "code"), 6));
            std::string item_text = text::strtran(post.get(r, "omschr"), "\n", "");
            // Numbers under 97 and 98 are renumbered together under 99. For example 97, 9701,
            // 970110, 970111, 970120, 9702 become 99, 9900, 990010, 990011, 990020, 9901. This
            // relies on the sorted order above.
            if (begins(number, "97") || begins(number, "98")) {
                const std::size_t n = text::len(number);
                if (n == 2) {
                    // Once a four-character heading has moved the counter, a further two-character
                    // heading is dropped, so its items continue under the existing 99.
                    if (heading_counter != "00") continue;
                    number = "99";
                    item_text = "Kosten buiten de aannemingssom";
                } else if (n == 3) {
                    continue;
                } else if (n == 4) {
                    number = "99" + heading_counter;
                    running = static_cast<long>(text::val("99" + heading_counter + "00"));
                    heading_counter = text::padl(
                        std::to_string(static_cast<long>(text::val(heading_counter)) + 1), 2,
                        U'0');
                } else {
                    // A number ending in 0 at the sixth place goes to the next ten, others to the
                    // next unit: after 990011 that is 990020 or 990012.
                    long next =
                        text::substr(number, 6, 1) == "0" ? (running + 10) / 10 * 10 : running + 1;
                    number = std::to_string(next);
                    running = next;
                }
            }
            // `closing_items` writes this number itself with the total added up here.
            if (number == "919990") continue;
            step("post " + number, [&] { item(r, number, item_text); });
        }
    }

    void item(const row_t& r, const std::string& number, const std::string& item_text)
    {
        const gcb_table& post = tables_["Bestekpost"];
        const std::vector<std::string> lines = split_text(item_text);
        gcb_row head;
        head.key = text::padr(number, 6) + "00";
        // Fewer than six characters means a heading: it gets no unit, quantity, price or build-up.
        const bool heading = text::len(number) < 6;
        const std::string own_unit = heading ? "" : unit_of(post.get(r, "eenheid"));
        if (heading) {
            head.hoofdcode = "999999";
        } else {
            head.eenheid = own_unit;
            head.hoeveelhd = post.num(r, "aantal");
            head.code_hvh = text::alltrim(post.get(r, "verrekenbaar"));
            head.prijs = post.num(r, "inschrijfprijspenp");
            // Computed before the quantity may be set to 0 below, so an item under 92 with
            // quantity 2 and price 250 keeps its amount of 500 while showing no quantity.
            head.calcbedrag = text::round(head.prijs * head.hoeveelhd, 2);
            const std::string hc = post.get(r, "hoofdcode");
            head.hoofdcode = text::alltrim(hc).empty() ? "999999" : text::padr(hc, 6);
            if (begins(number, "9")) {
                head.eenheid = begins(number, "91") ? "" : "EUR";
                head.code_hvh = begins(number, "95") ? "V" : "N";
                if (!begins(number, "95")) head.hoeveelhd = 0;
            }
            // Only numbers whose sixth character is "0" count in the totals. So 101010 adds to
            // `subtotal_`, while 101011 gets "I" and is left out.
            if (text::substr(number, 6, 1) == "0") {
                if (!begins(number, "9")) subtotal_ += head.calcbedrag;
                if (begins(number, "91")) one_off_ += head.calcbedrag;
            } else {
                head.code_hvh = "I";
            }
            head.btw = vat(post.get(r, "btwsoort"));
        }
        head.text = heading ? lines.front() : text::padr(lines.front(), 66);
        insert(head);
        gcb_row first = head;
        first.regelnr = 1;
        first.text = text::left(lines.front(), 50);
        first.calcbedrag = 0;
        insert(first);
        for (std::size_t i = 1; i < lines.size(); ++i)
            further_line(head, lines[i], i + 1);
        // Tests the unit as read from the file, because `head.eenheid` has already been replaced
        // by "EUR" for these numbers.
        const bool percent_item = (begins(number, "92") || begins(number, "93") ||
                                   begins(number, "94") || begins(number, "96")) &&
                                  own_unit == "%";
        if (!heading && !percent_item) {
            volgnummer_ = 1;
            // An exception during an earlier build-up would skip the erase at its end, so
            // leftovers are cleared before a new item starts.
            chain_.clear();
            onderbouwing(number, head.hoeveelhd, post.key(r), "", 0);
        }
    }

    void further_line(const gcb_row& head, std::string line, std::size_t n)
    {
        // Blank lines are not written, but their number is still used up, so `regelnr` may have
        // gaps.
        if (text::alltrim(line).empty()) return;
        gcb_row row;
        row.key = head.key;
        row.regelnr = static_cast<double>(n);
        row.hoofdcode = head.hoofdcode;
        // A closing bracket at exactly position 50 marks a quantity at the end of the line. "(12,5
        // m3 V)" gives quantity 12.5, unit "m3" and code "V", and the bracket part leaves the
        // text. With fewer than two blanks inside, the line stays plain text.
        if (text::substr(line, 50, 1) == ")") {
            const long open = text::at("(", line);
            if (open > 0) {
                const std::string inside = text::strtran(text::substr(line, open + 1), ")", "");
                const long b1 = text::at(" ", inside);
                const std::string q = b1 > 0 ? text::left(inside, b1 - 1) : inside;
                const long b2 = b1 > 0 ? text::at(" ", text::substr(inside, b1 + 1)) : 0;
                if (b2 > 0) {
                    row.hoeveelhd = text::val(text::strtran(q, ",", "."));
                    row.eenheid = text::substr(inside, b1 + 1, b2 - 1);
                    row.code_hvh = text::alltrim(text::substr(inside, b1 + b2 + 1));
                    line = text::left(line, open - 1);
                }
                if (row.hoeveelhd == 0) row.eenheid = row.code_hvh = "";
            }
        }
        row.text = text::left(line, 50);
        insert(row);
    }

    // `onderbouwing`: the build-up lines of one entry and, through itself, of its parts.
    void onderbouwing(const std::string& item, double base, const std::string& parent,
                      const std::string& package, int layer)
    {
        const auto found = links_of_.find(parent);
        // An entry without links ends the recursion.
        if (found == links_of_.end()) return;
        // `chain_` holds the entries between the item and this point. The erase at the end lets
        // the same part appear again in another branch.
        chain_.insert(parent);
        const gcb_table& kop = tables_["Koppeling"];
        const gcb_table& post = tables_["Bestekpost"];
        for (const row_t* lp : found->second) {
            const row_t& l = *lp;
            const std::string ckey = kop.key(l, "lager");
            const double aantal = kop.num(l, "aantal");
            const double productie_aantal = kop.num(l, "produktieaantal");
            const std::string type = text::upper(text::alltrim(kop.get(l, "type")));
            const auto tp = tariff_price_.find(ckey);
            double price = tp == tariff_price_.end() ? 0 : tp->second;
            const auto own = posts_.find(ckey);
            const row_t* own_row = own == posts_.end() ? nullptr : own->second;
            const std::string ctext =
                own_row ? text::strtran(post.get(*own_row, "omschr"), "\n", "") : "";
            const std::string cunit = own_row ? unit_of(post.get(*own_row, "eenheid")) : "";
            const double cquantity = own_row ? post.num(*own_row, "aantal") : 0;
            const std::string ccode = text::rtrim(kop.get(l, "lagercode"));
            const bool package_line = text::alltrim(kop.get(l, "lagernivo")) == "01";
            // Stops a loop such as A containing B containing A. The test covers just the lines
            // that are followed further down: packages always, tariff lines only when layers are
            // kept.
            if ((package_line || o_.metlagen) && chain_.count(ckey)) {
                skipped_ += "Koppeling " + text::strtran(ckey, "\x01", " ") +
                            ": staat in zijn eigen opbouw; eenmaal opgebouwd\r\n";
                continue;
            }
            std::string seq = text::alltrim(kop.get(l, "lagervolgnr"));
            gcb_row line;
            line.key = text::padr(item, 6) + "CC";
            line.regelnr = 1;
            line.text = text::padr(text::strtran(ctext, "\r", " "), 66);
            line.eenheid = cunit;
            double production = 1, per_norm = 1;
            std::string own_package = package;
            if (package_line) {
                line.aard_regel = "W";
                // Under these numbers a package is written without quantity or amount, with its
                // unit cost as price. Elsewhere `prijs` is the cost times the quantity.
                const bool no_quantity = begins(item, "91") || begins(item, "92") ||
                                         begins(item, "93") || begins(item, "94") ||
                                         begins(item, "96");
                const double kostprijs = own_row ? post.num(*own_row, "kostprijspeob") : 0;
                line.hoeveelhd = no_quantity ? 0 : aantal;
                price = no_quantity ? kostprijs : kostprijs * line.hoeveelhd;
                production = 0;
                per_norm = 1;
                // Passed down as `package`, so the tariff lines below carry the same mark in
                // `wpakket` as this package line.
                own_package = ccode + " " + seq;
                line.wpakket = own_package;
                // The engine keeps a package's total in its amount; the file gives it here.
                if (!no_quantity) line.calcbedrag = text::round(price, 2);
            } else {
                line.aard_regel = "9";
                double b = base;
                // The number per unit of the parent is the line's number per norm, so that
                // the engine's own count (number times base over production) gives the
                // quantity read here, and keeps it when the item's quantity changes.
                const double per_unit = aantal != 0 ? aantal : 1;
                if (type == "N") {
                    // For "N" the file's figure is the inverse of production, for "R" it is
                    // production itself. With base 100 and number 3, an "N" of 0.5 and an "R" of 2
                    // both give production 2 and quantity 150.
                    production = productie_aantal == 0 ? 0 : 1 / productie_aantal;
                    per_norm = per_unit;
                } else if (type == "R") {
                    production = productie_aantal;
                    per_norm = per_unit;
                } else if (type == "V") {
                    // For "V" the entry's own quantity replaces the item's as the base, and the
                    // norm is written as "T" instead of a number.
                    per_norm = cquantity;
                    b = cquantity;
                }
                // A production of 0 gives quantity 0 instead of a division by zero.
                line.hoeveelhd = production == 0 ? 0 : b * aantal / production;
                line.wpakket = package;
                // A tariff met earlier at the same price takes over that sequence number: with
                // "1234 2" stored at 17.50, code 1234 at 17.50 becomes "1234 2" again. At another
                // price it keeps the number from the link.
                if (!o_.geenvolgnummer)
                    for (const auto& [code, earlier] : codes_)
                        if (begins(code, ccode) && earlier == price) {
                            seq = text::alltrim(
                                text::substr(code, static_cast<long>(text::len(ccode)) + 1));
                            break;
                        }
                line.hoofdcode = o_.geenvolgnummer ? ccode : ccode + " " + seq;
                codes_.emplace_back(line.hoofdcode, price);
            }
            line.prod_norm = type == "V" && !package_line ? "T" : text::str(production, 10, 3);
            line.aant_norm = per_norm;
            line.prijs = price;
            insert(line);
            if (o_.metlagen) {
                const bool has_own = links_of_.count(ckey) > 0;
                // Must directly follow `insert`, while the table still stands on the new row.
                // `volgnummer_` runs on through all depths of one item.
                steps_.layers.push_back({t_.recno(), layer, has_own ? 1 : 0, volgnummer_++});
            }
            if (package_line) {
                // A package does not add a layer; its parts stay on the same one. Below a tariff
                // line the layer goes up by one, and that branch is followed only when layers are
                // kept.
                onderbouwing(item, line.hoeveelhd, ckey, own_package, layer);
            } else {
                steps_.tariffs.push_back(
                    {line.hoofdcode, text::left(line.text, 30), cunit, price});
                if (o_.metlagen) onderbouwing(item, line.hoeveelhd, ckey, package, layer + 1);
            }
        }
        chain_.erase(parent);
    }

    void tail_items()
    {
        const gcb_table& s = tables_["Staartkosten"];
        for (const row_t& r : s.data.rows) {
            const std::string number = text::rtrim(s.get(r, "nummer"));
            std::string name = text::rtrim(s.get(r, "parameter"));
            if (begins(number, "96") && !begins(name, "Bijdrage ")) name = "Bijdrage " + name;
            const double value = s.num(r, "waarde");
            // Lines without a number, name or value are passed over, as are names that begin with
            // five dots.
            if (number.empty() || name.empty() || begins(name, ".....") || value == 0) continue;
            step("Staartkosten " + number, [&] {
                // Removing first makes the tail cost replace an item of that number rather than
                // stand beside it.
                remove_item(number);
                const std::string kind = text::lower(text::alltrim(s.get(r, "invoertype")));
                const bool percentage = kind == "1" || kind == "true" || kind == "-1" ||
                                        kind == "waar" || kind == "yes";
                gcb_row head;
                head.key = text::padr(number, 6) + "00";
                head.text = text::padr(name, 66);
                head.eenheid = "gld";
                head.code_hvh = "N";
                head.btw = 1;
                if (percentage) {
                    head.calcperc = value;
                    // A value of 5 on a subtotal of 200000 gives 10000.00; the percentage is kept
                    // in `calcperc` as well.
                    head.calcbedrag = text::round(subtotal_ * value / 100, 2);
                } else {
                    head.calcbedrag = value;
                }
                insert(head);
                gcb_row first = head;
                first.regelnr = 1;
                first.text = text::left(name, 50);
                first.calcbedrag = first.calcperc = 0;
                insert(first);
            });
        }
    }

    void remove_item(const std::string& number)
    {
        // Saves a walk through the whole table when the number was never written.
        if (!items_written_.count(number)) return;
        for (t_.go_top(); !t_.eof(); t_.skip())
            if (text::rtrim(t_.get("bestekdeel").as_string()) == "23" &&
                text::rtrim(text::left(t_.get("indicatief").as_string(), 6)) == number)
                t_.remove();
        items_written_.erase(number);
    }

    void closing_items()
    {
        gcb_row head;
        head.key = "91999000";
        head.text = text::padr("Totaal eenmalige kosten", 66);
        head.eenheid = "gld";
        head.code_hvh = "N";
        head.btw = 1;
        // The row is written even when there are no one-off costs; the amount is then 0.
        head.calcbedrag = one_off_;
        insert(head);
        gcb_row first = head;
        first.regelnr = 1;
        first.text = "Totaal eenmalige kosten";
        first.calcbedrag = 0;
        insert(first);
        bool has_96 = false, heading_96 = false;
        for (const std::string& n : items_written_) {
            if (begins(n, "96")) has_96 = true;
            if (n == "96") heading_96 = true;
        }
        // Items under 96 get a heading if the file had none. The number is padded to six so that
        // "00" falls in its usual place.
        if (has_96 && !heading_96) {
            gcb_row h;
            h.key = "96    00";
            h.text = "BIJDRAGEN";
            insert(h);
            h.regelnr = 1;
            insert(h);
        }
    }

    const kpd_context& c_;
    tarnok::locals& l_;
    accessdb::database& db_;
    xbase::table& t_;
    gcb_options o_;
    // Owns the rows that `posts_` and `links_of_` point into.
    std::map<std::string, gcb_table> tables_;
    std::map<std::string, const row_t*> posts_;
    std::map<std::string, double> tariff_price_;
    std::map<std::string, std::vector<const row_t*>> links_of_;
    std::set<std::string> chain_, items_written_;
    // Codes written so far with their prices, kept across items so that a tariff is recognised
    // throughout the document.
    std::vector<std::pair<std::string, double>> codes_;
    gcb_engine_steps steps_;
    double subtotal_ = 0, one_off_ = 0;
    int volgnummer_ = 1;
    std::string skipped_;
};

} // namespace

void gcb_engine_steps::apply(xbase::session& s, const std::string& alias,
                             calc_interface& calc) const
{
    if (layered) {
        s.select(alias);
        calc.converteernaarlagen(false);
        xbase::table& t = s.select(alias);
        // Checked after the conversion call; without a `level` field the recorded layers are not
        // written.
        if (t.has_field("level"))
            for (const layer& l : layers) {
                // The record numbers were taken while reading, so rows must not be renumbered
                // before `apply`. Numbers outside the table are passed over.
                if (l.recno < 1 || l.recno > t.reccount()) continue;
                t.go(l.recno);
                t.set("level", xbase::value(static_cast<double>(l.level)));
                t.set("status", xbase::value(static_cast<double>(l.status)));
                t.set("volgnr", xbase::value(static_cast<double>(l.volgnr)));
            }
    }
    s.select(alias);
    // Passed on in reading order; a tariff used on several lines is passed once for each line.
    for (const tariff& t : tariffs)
        calc.bewaartariefinbestek(t.code, t.text, t.unit, t.price);
    s.select(alias);
}

std::optional<gcb_engine_steps> imp_gwwcalc(const kpd_context& c, document_host& window,
                                            tarnok::locals& locals, const std::string& file,
                                            const gcb_options& options)
{
    zetmessage("Bezig met het importeren van een KPD-GwwCalc-begroting");
    const kpd_copy copy(c, file);
    // Returns before the document is touched, so a file that cannot be opened leaves it as it was.
    if (!copy.db()) return std::nullopt;
    xbase::table& t = c.session.select(window.name());
    // The reader keeps references to the copy's database and the table, so `copy` has to outlive
    // `run`.
    gcb_reader reader(c, locals, *copy.db(), t, options);
    gcb_engine_steps steps = reader.run();
    c.session.select(window.name());
    locals.save();
    finish_read(c, reader.skipped());
    return steps;
}

} // namespace tarnok::kpd
