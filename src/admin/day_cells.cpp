/*
 * Stores one typed cell of a day row: the field name picks a rule, the rule looks the value up and
 * may fill other columns, and only then is the value itself written. A tariff number is priced by
 * the calculation engine first and by the master tariff when the engine has no price, after which
 * the project's latest price overrules both. Lookups may move record pointers, so the work table
 * is put back on its row before it is written. A lookup table that is null makes its check pass.
 */
#include "admin/day_cells.h"

#include "admin/hours_store.h"
#include "document/calc_interface.h"
#include "document/document_table.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

namespace tarnok {

namespace {

double num(const xbase::table& t, const char* field)
{
    return t.get(field).as_number();
}

std::string str(const xbase::table& t, const char* field)
{
    return text::alltrim(t.get(field).as_string());
}

// Overrules the price the row has just been given. A latest price of 0 counts as none and leaves
// the row's price as it is.
void apply_latest_price(const day_lookups& env, xbase::table& t, const std::string& number)
{
    if (!env.ukrb) return;
    const long at = t.recno();
    const double price = latest_price(*env.ukrb, env.project, number);
    t.go(at);
    if (price != 0) t.set("nc_ehpr", xbase::value(price));
}

// A tariff typed without a master tariff goes into the document's tariffs.
void free_tariff_rule(const day_lookups& env, xbase::table& t, bool updating)
{
    const std::string number = str(t, "nummer");
    // Nothing is stored for a row without a number, or for a number the master tariffs already
    // know.
    if (number.empty() || !env.calc || tariff_in(env.tari, 0, number)) return;
    const double price = num(t, "nc_ehpr");
    env.calc->bewaartariefinbestek2(number, text::rtrim(t.get("omschrijf").as_string()),
                                    str(t, "eenheid"), price, price, 0, 0, "00", updating);
}

// Fills unit, price, description and supplier from a tariff number. If the engine gives 40 and the
// project's latest price is 42.50, the row ends with 42.50, because `apply_latest_price` runs
// last.
void day_tariff_rule(const day_lookups& env, xbase::table& t, const std::string& number)
{
    const long at = t.recno();
    tariff_query q;
    q.calcset = 0;
    q.number = number;
    tariff_results res;
    const double price = env.calc ? env.calc->gettariefbedrag2(&q, &res) : 0;
    // The row is made current again before the engine's result is written into it.
    t.go(at);
    if (price > 0) {
        t.set("eenheid", xbase::value(res.eenheid));
        t.set("nc_ehpr", xbase::value(price));
        t.set("omschrijf", xbase::value(res.tekst));
        // A master tariff brings its supplier also when the engine prices it.
        if (const auto m = tariff_in(env.tari, 0, number); m && !m->leverancr.empty())
            t.set("reken", xbase::value(m->leverancr));
        apply_latest_price(env, t, number);
        return;
    }
    // With no engine price the master tariff decides. Without a master tariff either, unit and
    // description are emptied and the price becomes 0 until a latest price replaces it.
    const auto m = tariff_in(env.tari, 0, number);
    t.set("eenheid", xbase::value(m ? m->eenheid : std::string()));
    t.set("nc_ehpr", xbase::value(m ? m->bedrag : 0.0));
    t.set("omschrijf", xbase::value(m ? m->opmerking : std::string()));
    if (m && !m->leverancr.empty()) t.set("reken", xbase::value(m->leverancr));
    apply_latest_price(env, t, number);
    if (!env.calc) return;
    // The document receives the master's own price. Without a master it receives the price now in
    // the row, which can be the latest price applied just above.
    if (m)
        env.calc->bewaartariefinbestek2(number, m->opmerking, m->eenheid, m->bedrag, m->bedrag, 0,
                                        0, "00", false);
    else
        env.calc->bewaartariefinbestek2(number, {}, {}, num(t, "nc_ehpr"), num(t, "nc_ehpr"), 0, 0,
                                        "00", false);
}

bool employee_rule(const day_lookups& env, xbase::table& t, const std::string& value,
                   std::string* refused)
{
    if (!env.medew) return true;
    if (!find_master(*env.medew, value)) {
        if (refused) *refused = "Medewerker niet gevonden.";
        return false;
    }
    // Relies on `find_master` having left `medew` on the employee's record.
    const std::string tariff = str(*env.medew, "tarief_gr");
    t.set("medewerker", xbase::value(value));
    // An employee whose tariff is not in the master data leaves the row's tariff and price alone.
    if (tariff_in(env.tari, 0, tariff)) {
        t.set("nummer", xbase::value(tariff));
        day_tariff_rule(env, t, tariff);
    }
    return true;
}

bool machine_rule(const day_lookups& env, xbase::table& t, const std::string& value)
{
    if (!env.machine) return true;
    if (!find_number(*env.machine, value)) return false;
    const std::string tariff = str(*env.machine, "tarief_gr");
    t.set("machine", xbase::value(value));
    if (const auto m = tariff_in(env.tari, 0, tariff)) {
        // A machine fills in only what is still open: a tariff number already in the row stays,
        // and so does its price unless that is 0. An employee, by contrast, replaces the tariff.
        if (str(t, "nummer").empty()) {
            t.set("nummer", xbase::value(tariff));
            t.set("eenheid", xbase::value(m->eenheid));
            t.set("nc_ehpr", xbase::value(m->bedrag));
        }
        if (num(t, "nc_ehpr") == 0) t.set("nc_ehpr", xbase::value(m->bedrag));
        if (!m->leverancr.empty() && env.reken) {
            xbase::position_guard keep(*env.reken);
            // The supplier is taken over only if the supplier table knows it; the guard returns
            // that table to its own record.
            if (find_master(*env.reken, m->leverancr)) t.set("reken", xbase::value(m->leverancr));
        }
    }
    return true;
}

} // namespace

std::optional<master_tariff> tariff_in(xbase::table* tari, double set, const std::string& number)
{
    if (!tari || number.empty() || !tari->has_tag("tari_c")) return std::nullopt;
    xbase::position_guard keep(*tari);
    tari->set_order("tari_c");
    // Set 0 with number "A12" seeks five blanks, "0" and "A12". The comparison afterwards demands
    // the whole number, so a search for "A1" does not accept a row with "A12".
    if (!tari->seek(xbase::value(text::str(set, 6, 0) + number)) || str(*tari, "nummer") != number)
        return std::nullopt;
    master_tariff m;
    m.opmerking = text::rtrim(tari->get("opmerking").as_string());
    m.eenheid = str(*tari, "eenheid_c");
    m.bedrag = num(*tari, "bedrag");
    if (tari->has_field("leverancr")) m.leverancr = str(*tari, "leverancr");
    return m;
}

// On success the table stays on the row found, and callers read further columns from there.
bool find_master(xbase::table& m, const std::string& value)
{
    const std::string wanted = text::alltrim(value);
    if (wanted.empty() || !m.has_field("nummer")) return false;
    if (m.reccount() == 0) return false;
    // The first record is visited only to learn the type of `nummer`; the empty table was sent
    // away above because it has no record 1.
    m.go(1);
    if (m.get("nummer").kind() != xbase::value_kind::number) return find_number(m, wanted);
    const double n = text::val(wanted);
    // A numeric `nummer` is searched record by record, without an index, so deleted rows must be
    // passed over here.
    for (long r = 1, count = m.reccount(); r <= count; ++r) {
        m.go(r);
        if (!m.deleted() && m.get("nummer").as_number() == n) return true;
    }
    // Leaves the table past its last row, so a failed search does not leave some arbitrary record
    // current.
    m.go_bottom();
    if (!m.eof()) m.skip();
    return false;
}

bool day_item_rule(const day_lookups& env, xbase::table& t, const std::string& item)
{
    if (!env.document) return true;
    xbase::position_guard keep(*env.document);
    // Items are sought under part "23" with the number padded to six characters. The guard returns
    // the document to its row whatever the outcome.
    if (!document::seek_row(*env.document, "23" + text::padr(item, 6))) return false;
    if (env.document->has_field("werksoort") && env.document->get("werksoort").as_number() != 0) {
        const double kind = env.document->get("werksoort").as_number();
        // The column can be numeric or text in the work table, so work kind 3 is written as the
        // number 3 or as "3".
        if (t.get("werksoort").kind() == xbase::value_kind::number)
            t.set("werksoort", xbase::value(kind));
        else
            t.set("werksoort", xbase::value(text::alltrim(text::str(kind, 6, 0))));
        t.set("ischanged", xbase::value(true));
    }
    return true;
}

void append_day_row(xbase::table& ukraw)
{
    ukraw.append_blank();
    ukraw.flush();
}

bool store_day_cell(const day_lookups& env, xbase::table& ukraw, std::string_view field,
                    const std::string& typed, std::string* refused)
{
    xbase::table& t = ukraw;
    const long row = t.recno();
    const std::string value = text::alltrim(typed);
    bool ok = true;
    // An empty value passes unchecked, so a cell can always be cleared. Fields not named here have
    // no check either.
    if (!value.empty()) {
        if (field == "medewerker")
            ok = employee_rule(env, t, value, refused);
        else if (field == "machine")
            ok = machine_rule(env, t, value);
        else if (field == "reken")
            ok = !env.reken || find_master(*env.reken, value);
        else if (field == "werksoort")
            ok = !env.werksrt || find_master(*env.werksrt, value);
        else if (field == "postnr")
            ok = day_item_rule(env, t, value);
    }
    t.go(row);
    // Each rule does its lookup before its first write, so a refusal leaves the row as it was.
    if (!ok) return false;
    if (t.get(field).kind() == xbase::value_kind::number)
        t.set(field, xbase::value(text::typed_number(value)));
    else
        t.set(field, xbase::value(value));
    // Runs after the number has been stored, because the columns it fills belong to that number.
    if (field == "nummer" && !value.empty()) day_tariff_rule(env, t, value);
    // A new description, unit or price is passed on as an update of the tariff; a new quantity is
    // passed on without that flag.
    if (field == "omschrijf" || field == "eenheid" || field == "nc_ehpr")
        free_tariff_rule(env, t, true);
    if (field == "nc_aantal") free_tariff_rule(env, t, false);
    t.go(row);
    t.set("ischanged", xbase::value(true));
    return true;
}

} // namespace tarnok
