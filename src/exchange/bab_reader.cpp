/*
 * Reads the tables of a KPD administration into memory and rebuilds them as a document: settings
 * and items go into the document table, dated quantities into the `admi` table, and diary entries
 * such as hours, costs and remarks into the `wrap` table. `run` fixes the order. The settings
 * stage finds the start date that later stages count weeks from, the items stage adds up the sums
 * stored at the end, and the billing periods are calculated only when the working tables have been
 * filled. Rows are matched through week codes, item numbers and types, and notes about what was
 * left out gather in one text that is handed to `finish_read`.
 */
#include "exchange/bab_reader.h"

#include "exchange/kpd_read.h"

#include "admin/statement.h"
#include "app/datafolder/index_rebuild.h"
#include "app/datafolder/temp_tables.h"
#include "app/procedures/amounts.h"
#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "document/admi.h"
#include "document/document_host.h"
#include "document/locals.h"
#include "platform/rtf/reader.h"
#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace tarnok::kpd {

using accessdb::table_data;
using row_t = std::vector<std::string>;

namespace {

// A table of the file, columns found by name without regard to case.
struct bab_table
{
    table_data data;

    int col(std::string_view name) const { return data.column_of(name); }
    std::string get(const row_t& r, std::string_view name) const
    {
        return table_data::value(r, col(name));
    }
    // The engine's `val` with a decimal comma or point: no number counts as 0.
    double num(const row_t& r, std::string_view name) const { return number_of(get(r, name)); }
    static double number_of(std::string s)
    {
        // Both notations are read alike: "12,5" and "12.5" give 12.5.
        std::replace(s.begin(), s.end(), ',', '.');
        return text::val(s);
    }
    // Keys are compared as text, and the first key that differs decides. The sort is stable, so
    // rows with equal keys, or a table sorted without keys, stay in file order.
    void sort(std::initializer_list<std::string_view> keys)
    {
        std::vector<int> cols;
        for (std::string_view k : keys)
            cols.push_back(col(k));
        std::stable_sort(data.rows.begin(), data.rows.end(), [&](const row_t& a, const row_t& b) {
            for (int c : cols) {
                const std::string& x = table_data::value(a, c);
                const std::string& y = table_data::value(b, c);
                if (x != y) return x < y;
            }
            return false;
        });
    }
};

bool begins(const std::string& s, std::string_view head)
{
    return s.rfind(head, 0) == 0;
}

// Without trailing blanks and without one final carriage return and line feed.
std::string without_final_break(std::string s)
{
    s = text::rtrim(s);
    if (s.size() > 2 && s.compare(s.size() - 2, 2, "\r\n") == 0) s.resize(s.size() - 2);
    return s;
}

// Case and outer blanks are ignored. An empty or unknown text falls through to 1, so only "geen"
// (3) and "laag" (2) have to be spelled as expected.
int vat_code(const std::string& btw)
{
    const std::string b = text::lower(text::alltrim(btw));
    return b == "geen" ? 3 : b == "laag" ? 2 : 1;
}

// Gives 1 for MAANDAG up to 6 for ZATERDAG. Anything else gives 7, an empty text or a lower-case
// name included. Callers subtract 1 to get the offset within the week.
int day_number(const std::string& dag)
{
    static const char* const names[] = {"MAANDAG",   "DINSDAG", "WOENSDAG",
                                        "DONDERDAG", "VRIJDAG", "ZATERDAG"};
    const std::string d = text::alltrim(dag);
    for (int i = 0; i < 6; ++i)
        if (d == names[i]) return i + 1;
    return 7;
}

// The position in this list is the number of days added to the first day of the week, so the order
// must stay as it is: `dinsdag` is 1 and lands one day after the start.
const char* const day_columns[] = {"maandag", "dinsdag",  "woensdag", "donderdag",
                                   "vrijdag", "zaterdag", "zondag"};

// State of a single import. It keeps references to the context, window, locals and database, which
// must outlive it, and its sums and counters are not reset, so an object serves one `run`.
class bab_reader
{
public:
    bab_reader(const kpd_context& c, document_host& w, tarnok::locals& l,
               const bab_administration& a, accessdb::database& db)
        : c_(c), w_(w), l_(l), a_(a), db_(db)
    {
    }

    void run()
    {
        zetmessage("Bezig met het importeren van een KPD-Administratie");
        step("verwijderen", [&] { clear_template(doc()); });
        l_.tarieveninbestek = 2;
        l_.s_projekt.clear();
        l_.s_tari_aut = true;
        l_.fold_mode = "ADMI";
        // The `admi` and `wrap` tables have to exist before the stages below, which append their
        // rows to them.
        step("admi.bwk", [&] { a_.createadmitable(); });
        l_.admi_nacalc3 = true;
        step("wrap.bwk", [&] {
            if (a_.admi) a_.admi->createwraptable();
        });
        read_all();
        step("Ini", [&] { settings(); });
        step("Besteksposten", [&] { items(); });
        step("Hoeveelheden", [&] { day_quantities(); });
        step("ExtraDeclaraties", [&] { claims(); });
        step("Werkbaar", [&] { workable(); });
        step("PersoneelUren", [&] { hours(); });
        step("Afspraken", [&] { agreements(); });
        step("KostenWeek", [&] { costs(); });
        step("Opmerkingen", [&] { remarks(); });
        step("KopVoetTekst", [&] { header_lines(); });
        // Both totals take the sum gathered by `items`, so they can be set only after that stage,
        // and they are in place before `periods` runs the statement.
        l_.s_totaal = subtotal_;
        l_.s_totaaladmi = subtotal_;
        l_.prijs_decimals = 2;
        step("Termijn", [&] { periods(); });
        step("admi.bwk", [&] { header_record(); });
        // Earlier stages turned the document's order off, and `periods` may have closed and
        // reopened the table. It is therefore selected and put in order again before the settings
        // are saved.
        c_.session.select(w_.name());
        doc().set_order("zp1");
        step("instellingen", [&] { l_.save(); });
        c_.session.select(w_.name());
    }

    const std::string& skipped() const { return skipped_; }

private:
    template <class F> void step(const std::string& what, F f)
    {
        logged_step(skipped_, what, f);
    }

    bab_table& table(const char* name) { return tables_[name]; }

    void read_all()
    {
        struct order
        {
            const char* name;
            std::initializer_list<std::string_view> keys;
        };
        const order tables[] = {
            {"Ini", {}},
            {"Besteksposten", {"type", "post"}},
            {"Week", {"weekcode"}},
            {"Hoeveelheden", {"weekcode"}},
            {"Termijn", {"termijnnummer"}},
            {"ExtraDeclaraties", {"weekcode", "post"}},
            {"KopVoetTekst", {"staat"}},
            {"Werkbaar", {"weekcode", "dag"}},
            {"Personeel", {"type"}},
            {"PersoneelUren", {"weekcode"}},
            {"Afspraken", {"weekcode", "type"}},
            {"Kosten", {"post"}},
            {"KostenWeek", {"post"}},
            {"Opmerkingen", {"weekcode"}},
        };
        for (const order& o : tables)
            step(o.name, [&] {
                // A table that the file does not have stays empty here without a note, and the
                // stages that loop over it then do nothing. A note is added only when the table
                // exists but cannot be read.
                bab_table& t = tables_[o.name];
                if (auto d = db_.read(o.name))
                    t.data = std::move(*d);
                else if (db_.has_table(o.name))
                    skipped_ += std::string(o.name) + ": de tabel kan niet worden gelezen\r\n";
                t.sort(o.keys);
            });
        // These are the tables whose stages call `advance` once per row. A stage that starts or
        // stops reporting progress needs the same change here, or the count no longer ends at the
        // total.
        for (const char* name : {"Hoeveelheden", "Besteksposten", "Termijn", "ExtraDeclaraties",
                                 "Werkbaar", "PersoneelUren", "Afspraken"})
            total_ += static_cast<double>(tables_[name].data.rows.size());
        const bab_table& week = tables_["Week"];
        // The codes are trimmed here and again on lookup. `emplace` keeps the first date when a
        // week code occurs twice.
        for (const row_t& r : week.data.rows)
            weeks_.emplace(text::alltrim(week.get(r, "weekcode")),
                           text::date::from_dmy(text::alltrim(week.get(r, "weekdatum"))));
    }

    void advance(const char* title)
    {
        progress(++done_, std::max(total_, 1.0),
                 std::string("Importeren KPD-Administratie - ") + title);
    }

    // Looks the week up in the Week table, unlike `week_start`, which calculates it. An unknown
    // code gives an empty date, which callers must test before adding days.
    text::date week_date(const std::string& code) const
    {
        const auto found = weeks_.find(text::alltrim(code));
        return found == weeks_.end() ? text::date() : found->second;
    }
    // The first day of week code w counted from the start of the work.
    text::date week_start(const std::string& code) const
    {
        if (start_.empty()) return {};
        // Code "1" is the start date itself; with a start on 4 January, code "3" gives 4 + 7 * 2,
        // so 18 January.
        return start_ + 7 * (static_cast<long>(text::val(code)) - 1);
    }

    // The loop runs on after a match, so the last row with the keyword wins. A missing keyword
    // gives an empty text, which the numeric settings then read as 0.
    std::string setting(std::string_view keyword)
    {
        const bab_table& ini = tables_["Ini"];
        std::string out;
        for (const row_t& r : ini.data.rows)
            if (text::same_nocase(ini.get(r, "keyword"), keyword, text::trimming::both))
                out = ini.get(r, "setting");
        return out;
    }

    // The settings record of part "03", made with `regelnr` `line` when missing.
    bool find_record(const std::string& key)
    {
        xbase::table& t = doc();
        t.set_order("");
        // On success the table is left standing on the record, and the callers write to that
        // current row. Nothing may move the table between this search and their writes.
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == "03" &&
                text::rtrim(t.get("indicatief").as_string()) == key)
                return true;
        return false;
    }
    // Afterwards the wanted record is current, whether it was found or just added. `line` counts
    // only for a new one; an existing record keeps its `regelnr`.
    void record(const std::string& key, int line = 1)
    {
        xbase::table& t = doc();
        if (find_record(key)) return;
        t.append_blank();
        put_text(t, "bestekdeel", "03");
        put_text(t, "indicatief", key);
        put_number(t, "regelnr", line);
    }
    // `value` into `tekst` from position `at` (1-based), padded or cut to `width`.
    void put_at(long at, long width, const std::string& value)
    {
        // The text is first padded to reach the end of the field, so that a later field can be
        // written into a short text. With an empty text, position 13 and width 10, it grows to 22
        // characters and 13 to 22 are replaced. Trailing blanks go again afterwards.
        std::string tekst = doc().get("tekst").as_string();
        tekst =
            text::padr(tekst, std::max<long>(static_cast<long>(text::len(tekst)), at - 1 + width));
        put_text(doc(), "tekst",
                 text::rtrim(
                     text::stuff(tekst, at, width, text::padr(text::left(value, width), width))));
    }

    void settings()
    {
        const bab_table& week = tables_["Week"];
        // The rows are sorted by week code, so the front row holds the lowest code and its date
        // becomes the start. The "Aanvang" setting serves only when there are no weeks.
        start_ = week.data.rows.empty() ? text::date::from_dmy(text::alltrim(setting("Aanvang")))
                                        : text::date::from_dmy(text::alltrim(
                                              week.get(week.data.rows.front(), "weekdatum")));
        int per_period = static_cast<int>(text::val(setting("Termijnperiode")));
        if (per_period <= 0) per_period = 4;
        // The number of weeks is stored in a single position of record "020007", where 12 would be
        // cut to "1". Higher values are therefore limited to 9 and noted; zero or no value has
        // already become 4.
        if (per_period > 9) {
            skipped_ += "Termijnperiode: " + std::to_string(per_period) +
                        " weken per termijn is opgeslagen als 9\r\n";
            per_period = 9;
        }
        l_.admi_hoevdecimalen = text::val(setting("ProductieDecimalen")) == 3 ? 3 : 2;
        principal_ = setting("Opdrachtgever");
        contractor_ = setting("Aannemer");
        remark_ = setting("Aantekening");
        double withheld = 0;
        for (int i = 1; i <= 8; ++i) {
            const std::string v = text::alltrim(setting("Inhouding" + std::to_string(i)));
            if (v.empty()) continue;
            // Only the part before the bar is the amount: "250,00|text" adds 250. Without a bar
            // the whole value is read.
            withheld += bab_table::number_of(v.substr(0, v.find('|')));
        }
        record("000001");
        put_text(doc(), "tekst", setting("Titel"));
        record("000002");
        put_at(60, 1, "2");
        record("020005");
        put_at(13, 10, setting("Aanbesteding"));
        put_at(23, 10, start_.empty() ? std::string() : start_.dmy());
        put_at(33, 10, setting("Oplevering"));
        record("020007");
        put_at(27, 1, std::to_string(per_period));
        // Without a withheld amount, positions 29 to 39 of the record keep what they had.
        if (withheld != 0) {
            put_at(29, 1, "0");
            put_at(30, 10, text::str(withheld, 10, 2));
        }
        // The settings object writes these records again when the document is saved.
        l_.admi_startdatum = start_;
        l_.admi_wekenpertermijn = per_period;
        l_.admi_inhouding = withheld != 0;
        l_.admi_inhoudingbedrag = withheld;
    }

    void document_row(const std::string& key, int line, const std::string& tekst,
                      const std::string& unit, double quantity, const std::string& code, int vat,
                      const std::string& mark, double amount)
    {
        xbase::table& t = doc();
        t.append_blank();
        put_text(t, "bestekdeel", "23");
        put_text(t, "indicatief", key);
        put_number(t, "regelnr", line);
        // The text goes into one field only: `tekstrtf` where the table has it, otherwise `tekst`.
        put_text(t, t.has_field("tekstrtf") ? "tekstrtf" : "tekst", tekst);
        put_text(t, "eenheid", unit);
        put_number(t, "hoeveelhd", quantity);
        put_text(t, "code_hvh", code);
        put_number(t, "btw", vat);
        put_text(t, "hoofdcode", "999999");
        put_text(t, "versie_rb", mark);
        put_number(t, "admibedrag", amount);
        put_number(t, "calcbedrag", amount);
    }

    // The table is looked up by name on each call, because `periods` closes it and opens it again;
    // a reference held across that stage would no longer be valid.
    xbase::table& doc() { return c_.session.get(w_.name()); }
    xbase::table& admi_table() { return c_.session.get(w_.name() + "admi"); }
    xbase::table& wrap_table() { return c_.session.get(w_.name() + "wrap"); }

    void items()
    {
        const bab_table& items = tables_["Besteksposten"];
        const bab_table& done = tables_["Hoeveelheden"];
        // Processed quantities summed by type and item number. Two rows of 5 and 7 for type A and
        // the same post give 12, which `item` stores as the item's total. The type in the key
        // keeps a contract item and a variation with the same number apart.
        std::map<std::pair<std::string, std::string>, double> processed;
        for (const row_t& r : done.data.rows)
            processed[{text::alltrim(done.get(r, "type")),
                       text::rtrim(text::left(done.get(r, "post"), 6))}] +=
                done.num(r, "hoeveelheid");
        for (const row_t& r : items.data.rows) {
            advance("besteksposten");
            step("Besteksposten " + items.get(r, "post"), [&] { item(items, r, processed); });
        }
    }

    void item(const bab_table& items, const row_t& r,
              const std::map<std::pair<std::string, std::string>, double>& processed)
    {
        const std::string number = text::rtrim(text::left(items.get(r, "post"), 6));
        // This number is left out entirely: it gets no document rows and no `admi` row, and its
        // amount is in neither sum.
        if (number == "919990") return;
        std::string tekst = text::strtran(text::rtrim(items.get(r, "omschrijving")), "\n", "");
        const std::string type = text::alltrim(items.get(r, "type"));
        std::string unit, code, mark;
        double quantity = 0, amount = 0;
        int vat = 0;
        // Only a full six-character number carries figures and gets an `admi` row. A shorter one
        // still gets its two document rows, with zero quantity and amount.
        if (text::len(number) == 6) {
            unit = text::left(geteenheid(items.get(r, "eenheid"), "EUR"), 4);
            quantity = text::round(items.num(r, "hoeveelheid"), 2);
            code = text::alltrim(items.get(r, "aard"));
            // The price is rounded before multiplying and the product again: 12,50 times 3,20
            // gives 40.00. This must come before the quantity is cleared for numbers starting with
            // 9, since those items keep their amount.
            amount = text::round(text::round(items.num(r, "prijs"), 2) * quantity, 2);
            tekst = text::padr(text::left(tekst, 66), 66);
            if (type == "B") mark = "*";
            if (number[0] == '9') {
                unit = begins(number, "91") ? "" : "EUR";
                code = begins(number, "95") ? "V" : "N";
                if (!begins(number, "95")) quantity = 0;
            }
            // Only type A items with a sixth digit 0 count in the sums. For type A, 100010 adds to
            // both, 920010 only to the contract sum, and 100011 to neither. A sixth digit other
            // than 0 also replaces any code set above with "I".
            if (number[5] == '0') {
                if (type == "A") {
                    contract_sum_ += amount;
                    if (number[0] < '9') subtotal_ += amount;
                }
            } else {
                code = "I";
            }
            vat = vat_code(items.get(r, "btw"));
            xbase::table& a = admi_table();
            a.append_blank();
            put_text(a, "post", number);
            const auto total = processed.find({type, number});
            put_number(a, "totaal", total == processed.end() ? 0 : total->second);
            put_text(a, "wijziging", mark);
            put_text(a, "opmerking", items.get(r, "info"));
            const std::string gereed = text::alltrim(items.get(r, "weekgereed"));
            // The item is marked finished for any week number above 0; the date is filled in only
            // if that week is in the Week table.
            if (text::val(gereed) > 0) {
                a.set("gereed", xbase::value(true));
                const text::date d = week_date(gereed);
                if (!d.empty()) a.set("dategereed", xbase::value(d));
            }
        }
        // The number is padded to six so that the "00" is always in positions 7 and 8: "100010"
        // gives "10001000", and "12" gives "12", four blanks and "00".
        const std::string key = text::padr(number, 6) + "00";
        // Each item gets a head row and a text row with the same key. The amount stands on the
        // head row alone, so adding up the rows counts it once.
        document_row(key, 0, tekst, unit, quantity, code, vat, mark, amount);
        document_row(key, 1, text::left(text::rtrim(tekst), 50), unit, quantity, code, vat, mark,
                     0);
    }

    void day_quantities()
    {
        const bab_table& q = tables_["Hoeveelheden"];
        xbase::table& a = admi_table();
        for (const row_t& r : q.data.rows) {
            advance("verwerkte hoeveelheden");
            const text::date first = week_date(q.get(r, "weekcode"));
            // Without a known week there is no date to store, so the whole row is passed over.
            if (first.empty()) continue;
            const bool variation = text::alltrim(q.get(r, "type")) == "B";
            for (int d = 0; d < 7; ++d) {
                const double v = q.num(r, day_columns[d]);
                // A day without a quantity gets no row; negative quantities are kept.
                if (v == 0) continue;
                a.append_blank();
                a.set("datum", xbase::value(first + d));
                put_text(a, "post", text::rtrim(text::left(q.get(r, "post"), 6)));
                put_number(a, "hoeveelhd", v);
                put_text(a, "wijziging", variation ? "*" : "");
            }
        }
    }

    void claims()
    {
        xbase::table& t = doc();
        const bab_table& x = tables_["ExtraDeclaraties"];
        bool has27 = false;
        t.set_order("");
        for (t.go_top(); !t.eof() && !has27; t.skip())
            has27 = text::rtrim(t.get("bestekdeel").as_string()) == "27";
        // When part "27" has no row at all, it first gets an empty head row and a title row. A
        // part that is already there is left as it stands and the claims are added behind it.
        if (!has27) {
            for (int line = 0; line < 2; ++line) {
                t.append_blank();
                put_text(t, "bestekdeel", "27");
                put_number(t, "regelnr", line);
                put_text(t, t.has_field("tekstrtf") ? "tekstrtf" : "tekst",
                         line ? "- Extra declaraties" : "");
            }
        }
        int n = 0;
        for (const row_t& r : x.data.rows) {
            advance("extra declaraties");
            const text::date d = week_date(x.get(r, "weekcode"));
            // A week starting on 14 March 2005 gives "050314" and so the key "05031400". An
            // unknown week gives six blanks and "00", so the claim is still kept.
            const std::string key = (d.empty() ? std::string(6, ' ') : d.dtos().substr(2)) + "00";
            // The number runs on over all weeks and is shared by both rows of a claim, which keeps
            // claims of the same week apart.
            const std::string seq = text::padl(std::to_string(++n), 3, U'0');
            const int vat = vat_code(x.get(r, "btw"));
            for (int line = 0; line < 2; ++line) {
                t.append_blank();
                put_text(t, "bestekdeel", "27");
                put_text(t, "indicatief", key);
                put_number(t, "regelnr", line);
                put_text(t, "wpakket", seq);
                put_number(t, "btw", vat);
                if (line == 1) {
                    put_text(t, t.has_field("tekstrtf") ? "tekstrtf" : "tekst",
                             x.get(r, "omschrijving"));
                    put_text(t, "eenheid", x.get(r, "eenheid"));
                    put_number(t, "hoeveelhd", x.num(r, "hoeveelheid"));
                    put_number(t, "prijs", x.num(r, "prijs"));
                }
            }
        }
    }

    // Appends one diary row. The quantity and price fields hold whatever the kind needs:
    // `workable` puts its two day figures there, and `costs` uses the price for the amount. An
    // empty date leaves the field unset.
    void wrap_row(text::date d, const std::string& kind, const std::string& name,
                  const std::string& tekst, double quantity, double price)
    {
        xbase::table& w = wrap_table();
        w.append_blank();
        if (!d.empty()) w.set("datum", xbase::value(d));
        put_text(w, "type", kind);
        put_text(w, "naam", name);
        put_text(w, "omschrijf", tekst);
        put_number(w, "hoeveelhd", quantity);
        put_number(w, "prijs", price);
    }

    void workable()
    {
        const bab_table& t = tables_["Werkbaar"];
        for (const row_t& r : t.data.rows) {
            advance("werkadministratie");
            const text::date first = week_start(t.get(r, "weekcode"));
            if (first.empty()) continue;
            // Days count from 1, so day 3 falls two days after the start of the week.
            wrap_row(first + (static_cast<long>(text::val(t.get(r, "dag"))) - 1), "WD", "",
                     t.get(r, "Info"), t.num(r, "werkbaar"), t.num(r, "onwerkbaar"));
        }
    }

    void hours()
    {
        const bab_table& staff = tables_["Personeel"];
        const bab_table& h = tables_["PersoneelUren"];
        const int code_col = h.col("code");
        // Staff are matched on code only if the hours table has such a column and it is a text
        // column; otherwise the description has to match. The type must be equal in both cases.
        const bool by_code =
            code_col >= 0 &&
            h.data.columns[static_cast<std::size_t>(code_col)].kind == accessdb::column_kind::text;
        for (const row_t& r : h.data.rows) {
            advance("werkadministratie");
            const text::date first = week_start(h.get(r, "weekcode"));
            const std::string type = text::alltrim(h.get(r, "type"));
            const row_t* who = nullptr;
            for (const row_t& p : staff.data.rows) {
                if (text::alltrim(staff.get(p, "type")) != type) continue;
                const bool same = by_code ? text::alltrim(staff.get(p, "code")) ==
                                                text::alltrim(h.get(r, "code"))
                                          : text::alltrim(staff.get(p, "omschrijving")) ==
                                                text::alltrim(h.get(r, "omschrijving"));
                if (same) {
                    who = &p;
                    break;
                }
            }
            // Hours without a matching staff row are dropped, because the name and the price come
            // from that row.
            if (!who || first.empty()) continue;
            for (int d = 0; d < 7; ++d) {
                const double v = h.num(r, day_columns[d]);
                if (v == 0) continue;
                wrap_row(first + d, type == "P" ? "PE" : "MA",
                         text::rtrim(staff.get(*who, "omschrijving")), "", v,
                         staff.num(*who, "prijs"));
            }
        }
    }

    void agreements()
    {
        const bab_table& t = tables_["Afspraken"];
        xbase::table& w = wrap_table();
        for (const row_t& r : t.data.rows) {
            advance("werkadministratie");
            const text::date first = week_start(t.get(r, "weekcode"));
            if (first.empty()) continue;
            const text::date day = first + (day_number(t.get(r, "dag")) - 1);
            const std::string type = text::alltrim(t.get(r, "type"));
            const std::string kind = type == "A" ? "AF" : type == "O" ? "AA" : "ME";
            std::string tekst = without_final_break(t.get(r, "omschrijving"));
            w.set_order("");
            // Keeps one row per day and kind. An earlier row is removed and its text put in front
            // of the new one, so "first" and "second" become two lines in one new row. Removed
            // rows can still turn up in this loop, which is why they are tested for.
            for (w.go_top(); !w.eof(); w.skip()) {
                if (w.deleted() || w.get("datum").as_date() != day ||
                    text::rtrim(w.get("type").as_string()) != kind)
                    continue;
                const std::string before = text::rtrim(w.get("omschrijf").as_string());
                if (!before.empty()) tekst = before + "\r\n" + tekst;
                w.remove();
            }
            wrap_row(day, kind, "", tekst, 0, 0);
        }
    }

    void costs()
    {
        const bab_table& k = tables_["Kosten"];
        const bab_table& t = tables_["KostenWeek"];
        for (const row_t& r : t.data.rows) {
            const text::date first = week_start(t.get(r, "weekcode"));
            if (first.empty()) continue;
            const std::string post = text::alltrim(t.get(r, "post"));
            const std::string type = text::alltrim(t.get(r, "type"));
            std::string what;
            // The last cost row with this post and type supplies the description. Without one the
            // amount is still written, with an empty description.
            for (const row_t& c : k.data.rows)
                if (text::alltrim(k.get(c, "post")) == post &&
                    text::alltrim(k.get(c, "type")) == type)
                    what = k.get(c, "omschrijving");
            wrap_row(first,
                     type == "S"   ? "ST"
                     : type == "L" ? "LE"
                                   : "DI",
                     post, what, 0, t.num(r, "bedrag"));
        }
    }

    void remarks()
    {
        const bab_table& t = tables_["Opmerkingen"];
        for (const row_t& r : t.data.rows) {
            if (text::alltrim(t.get(r, "type")) != "O") continue;
            const text::date first = week_start(t.get(r, "weekcode"));
            const std::string rtf = t.get(r, "tekst2");
            // The formatted text is preferred and converted to plain text; `tekst` is used only
            // when that field is blank.
            std::string tekst = text::alltrim(rtf).empty() ? text::rtrim(t.get(r, "tekst"))
                                                           : text::rtrim(rtf::rtf2tekst(rtf));
            if (!tekst.empty() && !first.empty()) wrap_row(first, "OP", "", tekst, 0, 0);
        }
    }

    void header_lines()
    {
        const bab_table& t = tables_["KopVoetTekst"];
        if (t.data.rows.empty()) return;
        const row_t& r = t.data.rows.front();
        const std::string lines[] = {text::left(t.get(r, "kop1"), 65),
                                     text::left(t.get(r, "kop2"), 65), ""};
        // Writes the records "20010000", "20020000" and "20030000". The third line has no source
        // and is emptied, even if the record already held text.
        for (int i = 0; i < 3; ++i) {
            const std::string key = "20" + text::padl(std::to_string(i + 1), 2, U'0') + "0000";
            record(key, 0);
            put_text(doc(), "tekst", lines[i]);
        }
    }

    // The billing periods, computed by the administration's statement on the working
    // files opened as the print copies `zp` and `admi`, stored as unfixed periods.
    void periods()
    {
        const bab_table& t = tables_["Termijn"];
        if (t.data.rows.empty() || !a_.admi) return;
        xbase::session& s = c_.session;
        const std::string doc_alias = w_.name(), admi_alias = w_.name() + "admi";
        // The paths and the order are read while the tables are still open, since both are needed
        // to reopen them after the close below.
        const std::filesystem::path doc_file = doc().path(), admi_file = admi_table().path();
        const std::string admi_order = admi_table().order();
        xbase::open_options ex;
        ex.mode = xbase::open_mode::exclusive;
        s.close(doc_alias);
        s.close(admi_alias);
        // Back under the window's names on every way out.
        auto reopen = [&] {
            for (const char* alias : {"zp", "admi"})
                if (s.used(alias)) s.close(alias);
            s.open(doc_file, doc_alias, ex);
            xbase::table& a = s.open(admi_file, admi_alias, ex);
            if (!admi_order.empty()) a.set_order(admi_order);
        };
        try {
            s.open(doc_file, "zp", ex);
            s.select("zp");
            indexbst(s);
            xbase::table& a = s.open(admi_file, "admi", ex);
            a.replace_tags(a.tags());
            for (const row_t& r : t.data.rows) {
                advance("termijnen");
                const std::string n = text::alltrim(t.get(r, "termijnnummer"));
                step("Termijn " + n, [&] { period(t, r); });
            }
        } catch (...) {
            reopen();
            throw;
        }
        reopen();
    }

    void period(const bab_table& t, const row_t& r)
    {
        admi& a = *a_.admi;
        const text::date start = week_date(t.get(r, "vanweekcode"));
        const text::date last = week_date(t.get(r, "tmweekcode"));
        // Tested before any field of the statement object is changed, so a period with unknown
        // weeks leaves it as it was.
        if (start.empty() || last.empty())
            throw std::runtime_error("de weken van de termijn staan niet in Week");
        a.ntermijn = static_cast<int>(text::val(t.get(r, "termijnnummer")));
        a.startdatum = start;
        // The date found is the first day of the last week, so six days are added: a last week
        // starting on 24 January ends the period on the 30th.
        a.enddatum = last + 6;
        delrawtemp(&c_.session);
        c_.session.select("zp");
        a.initreporttermijn();
        statement_totals v = statement_totals::with_vat();
        a.initreporttermijn2("termijn", v, false, true);
        const double laag = v.tmbtwlaag.value_or(0), nul = v.tmbtwnul.value_or(0);
        // The high-rate base is what remains of the whole after the low and zero bases: of 1000
        // with 200 low and 100 zero, 700 is left. A missing low or zero base counts as 0.
        const double hoog = v.tmsub + v.tmstaart + v.tmmeerwerk + v.tmwijziging +
                            v.tmextradeclaraties - laag - nul;
        a.tprintdatum = {};
        a.talias = "zp";
        a.talias_admi = "admi";
        a.timport = true;
        // What is stored is the difference between two totals, so 5000 against 3000 gives 2000 for
        // this period. Storing the first figure alone would count earlier periods again.
        a.tsubtotaal = v.tmsub - v.totsub;
        a.tstaart = v.tmstaart - v.totstaart;
        a.tmeerwerk = v.tmmeerwerk - v.totmeerwerk;
        a.twijzigingen = v.tmwijziging - v.totwijziging;
        a.tdeclaraties = v.tmextradeclaraties - v.totextradeclaraties;
        a.tkortingen = 0;
        a.tbtwhoog = hoog - v.totbtwhoog.value_or(0);
        a.tbtwlaag = laag - v.totbtwlaag.value_or(0);
        a.tbtwnul = nul - v.totbtwnul.value_or(0);
        // `savetermijn` takes no arguments, so the fields above must be set first. The result is
        // tested only after `delrawtemp`, so that call is made for a failed period as well.
        const int stored = a.savetermijn();
        delrawtemp(&c_.session);
        if (stored != 1) throw std::runtime_error("de termijn kan niet worden opgeslagen");
    }

    // Adds one `admi` row without item number or date, holding the parties, the remark and the
    // contract sum. It can be written only after `settings` and `items` have filled those members.
    void header_record()
    {
        xbase::table& a = admi_table();
        a.append_blank();
        put_text(a, "afspraken", principal_);
        put_text(a, "bouwstof", contractor_);
        put_text(a, "opmerking", remark_);
        put_number(a, "totaal", contract_sum_);
        a.set("gereed", xbase::value(true));
    }

    const kpd_context& c_;
    document_host& w_;
    tarnok::locals& l_;
    const bab_administration& a_;
    accessdb::database& db_;
    std::map<std::string, bab_table> tables_;
    std::map<std::string, text::date> weeks_;
    text::date start_;
    std::string principal_, contractor_, remark_, skipped_;
    // The first two are amounts of money, the last two count rows for the progress display.
    double contract_sum_ = 0, subtotal_ = 0, total_ = 0, done_ = 0;
};

} // namespace

bool imp_gwwbesteksadministratie(const kpd_context& c, document_host& window,
                                 tarnok::locals& locals, const bab_administration& admi,
                                 const std::string& file)
{
    // The copy owns the database that the reader refers to, so it has to stay alive until the
    // import is done. False means that no database could be opened; skipped parts are reported by
    // `finish_read` and still give true.
    kpd_copy copy(c, file);
    if (!copy.db()) return false;
    bab_reader reader(c, window, locals, admi, *copy.db());
    reader.run();
    finish_read(c, reader.skipped());
    return true;
}

} // namespace tarnok::kpd
