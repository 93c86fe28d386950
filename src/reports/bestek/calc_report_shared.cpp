/*
 * Answers small questions for the calculation reports about rows, tariffs and the window, and
 * keeps no state between calls. The row tests build on each other, from head row to main head row,
 * and the text lookup searches the sorted document copy by a padded key. The tariff and window
 * helpers go through the job, the first by way of the calculation engine and the second by the
 * document's table.
 */
#include "document/calc_interface.h"
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/engine/print_job.h"
#include "reports/bestek/bestek_builder_p.h"
#include "reports/bestek/calc_report_p.h"

#include <algorithm>

namespace tarnok {

namespace {

// Both parts are padded to a fixed width, so keys compare position by position: part "23" with
// "1101" gives "231101" and five spaces.
std::string main_key(const print_row& r)
{
    return text::padr(r.bestekdeel, 2) + text::padr(r.indicatief, 9);
}

} // namespace

bool head_row(const print_row& r)
{
    return r.bestekdeel == "23" && r.regelnr == 0 && position(r) == "00";
}

bool main_head_row(const print_row& r)
{
    return head_row(r) && sixth(r) == "0";
}

double counted_amount(const print_row& r)
{
    const std::string number = item_number(r);
    // These items keep their own amount, even when it is 0 and the unit is a currency.
    if (text::left(number, 2) == "91" && number != "919990") return r.calcbedrag;
    const std::string unit = text::upper(text::rtrim(r.eenheid));
    const bool money = unit.empty() || unit == "EUR" || unit == "UR" || unit == "R" ||
                       unit == "GLD" || unit == "LD" || unit == "D";
    return money && r.calcbedrag == 0 && r.hoeveelhd != 0 ? r.hoeveelhd : r.calcbedrag;
}

std::string group_text(const document_copy& doc, const std::string& number)
{
    const std::string key = "23" + number;
    // The binary search needs the rows in the order of `main_key`. The search key is not padded,
    // so "2311" sorts before each longer key that starts with it and the first of those is found.
    const auto at = std::lower_bound(
        doc.rows.begin(), doc.rows.end(), key,
        [](const bestek_copy_row& r, const std::string& k) { return main_key(r.p) < k; });
    if (at == doc.rows.end()) return {};
    return text::left(rtf::rtf2tekst(at->p.tekstrtf), 50);
}

double tariff_price(const print_job& job, long recno, double calcset, const std::string& number,
                    const std::string& nivo, const std::string& levnr, double price)
{
    tariff_query q;
    q.calcset = calcset;
    q.number = text::alltrim(number);
    q.level = nivo;
    q.supplier = levnr;
    q.fallback = price;
    // The query is captured by reference and lives only as long as this call.
    return ask_engine(job, recno,
                      [&q](calc_interface& c) { return c.gettariefbedrag(&q, nullptr); });
}

std::string window_part(const print_job& job)
{
    xbase::session* s = job.host ? job.host->document_session() : nullptr;
    const std::string alias = job.host ? job.host->document_alias() : std::string();
    if (!s || alias.empty() || !s->used(alias)) return {};
    const xbase::table& t = s->get(alias);
    if (t.eof() || t.bof()) return {};
    return t.get("bestekdeel").as_string();
}

} // namespace tarnok
