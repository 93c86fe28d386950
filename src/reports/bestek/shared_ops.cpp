// The operations several builders share: the check of cost price against tender price and
// the tenderers of the tender form.

#include "app/procedures/questions.h"
#include "document/calc_interface.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/engine/print_job.h"
#include "print/layouts/calculatie_line.h"
#include "reports/bestek/bestek_builder_p.h"

#include <cmath>

namespace tarnok {

namespace {

// The calculation lines lent to the print copy for the check go again on every path.
class lent_lines
{
public:
    lent_lines(print_rows& rows, bool lend, const document_copy& doc) : rows_(rows), lent_(lend)
    {
        if (!lent_) return;
        for (const bestek_copy_row& r : doc.rows)
            if (r.p.bestekdeel == "23" && position(r.p) == "CC" && r.p.aard_regel != "W" &&
                r.p.regelnr == 1)
                rows_.rows.push_back(r.p);
        sort_main_order(rows_.rows);
    }
    ~lent_lines()
    {
        if (!lent_) return;
        // The lines are recognised by their kind and not remembered one by one, so a table they
        // are lent to should hold no such rows of its own.
        std::erase_if(rows_.rows, [](const print_row& p) {
            return p.bestekdeel == "23" && position(p) == "CC" && p.aard_regel != "W";
        });
        rows_.current = 0;
    }
    // A copy would take the lines back a second time, so there is none.
    lent_lines(const lent_lines&) = delete;
    lent_lines& operator=(const lent_lines&) = delete;

private:
    print_rows& rows_;
    bool lent_;
};

// The unit cost price of a calculation line: its tariff with the line's set, number,
// level and supplier, its own price as the fallback.
double unit_cost(const print_job& job, const print_row& line)
{
    xbase::session* s = job.host ? job.host->document_session() : nullptr;
    const std::string alias = job.host ? job.host->document_alias() : std::string();
    tariff_query q;
    q.calcset = line.calcset;
    q.number = text::rtrim(line.hoofdcode);
    q.fallback = line.prijs;
    // Level and supplier are looked up in the document table when there is a session, an open
    // table and a valid record. Otherwise the tariff is asked for without them, and the line's own
    // price still serves as fallback.
    if (s && !alias.empty() && line.recno > 0 && s->used(alias)) {
        // Selecting the table and going to a record moves the session's position; the guard puts
        // it back before the function returns.
        const xbase::position_guard keep(*s, {alias});
        xbase::table& t = s->select(alias);
        if (line.recno <= t.reccount()) {
            t.go(line.recno);
            if (t.has_field("nivo")) q.level = text::rtrim(t.get("nivo").as_string());
            if (t.has_field("levnr")) q.supplier = text::rtrim(t.get("levnr").as_string());
            return engine_of(job).gettariefbedrag(&q, nullptr);
        }
    }
    return engine_of(job).gettariefbedrag(&q, nullptr);
}

} // namespace

// Compares the amount of each main item in part "23" with the cost of the calculation lines below
// it and reports large differences in one message. An item of 100 with a line of 4 units at 20
// leaves 20, which counts if it exceeds `calccontrolebedrag`. With `llzelf` the lines are lent to
// the print copy for the time of the check if the print itself leaves them out.
void calccontrole(print_job& job, const document_copy& doc, bool llzelf)
{
    print_rows& t = job.rawtemp;
    const lent_lines lent(t, llzelf && job.options.c_tarieven == 0, doc);
    const print_document_values v = job.document_values();
    auto visible = [](const print_row& p) {
        if (p.bestekdeel != "23" || sixth(p) == " " || sixth(p).empty() || p.aard_regel == "W")
            return false;
        const std::string pos = position(p);
        return (pos == "00" && p.regelnr == 0) || (pos == "CC" && p.regelnr == 1);
    };
    // The walk holds pointers into the rows of the print copy, so no row may be added, removed or
    // sorted until it is done.
    std::vector<const print_row*> walk;
    for (const print_row& p : t.rows)
        if (visible(p)) walk.push_back(&p);

    bool taking_part = false, open = false;
    double difference = 0;
    std::string current, last_over;
    int over = 0;
    // Finishes the item being added up. Calling it with nothing open does no harm, so it can run
    // before the first item as well as after the last.
    auto close = [&] {
        if (!open) return;
        // The difference counts in both directions, and one exactly equal to the limit is still
        // accepted.
        if (std::abs(difference) > v.calccontrolebedrag) {
            ++over;
            last_over = current;
        }
        open = false;
    };
    for (std::size_t i = 0; i < walk.size(); ++i) {
        const print_row& p = *walk[i];
        if (position(p) == "00" && sixth(p) == "0") {
            bool lines = false;
            // Looks ahead to the next main item. An item without calculation lines takes no part,
            // as its whole amount would otherwise show up as a difference. Lines under a sub-item
            // count for the main item above it.
            for (std::size_t j = i + 1; j < walk.size(); ++j) {
                const print_row& n = *walk[j];
                if (position(n) == "CC") {
                    lines = true;
                    break;
                }
                if (sixth(n) == "0") break;
            }
            taking_part = lines;
            if (taking_part) {
                close();
                current = item_number(p);
                difference = p.calcbedrag;
                open = true;
            }
        } else if (position(p) == "CC" && taking_part) {
            // With `level` set, lines of a level above 0 are not subtracted.
            if (!(v.level && p.level > 0)) difference -= unit_cost(job, p) * p.hoeveelhd;
        }
    }
    close();
    if (over == 1)
        xakkoord(
            "Er is een groot verschil tussen de kostprijs en inschrijfprijs\nvan bestekspost " +
                text::rtrim(last_over) + ".",
            "", 64);
    else if (over > 1)
        xakkoord("Er zijn " + std::to_string(over) +
                     " posten met een groot verschil tussen de\nkostprijs en inschrijfprijs, "
                     "waaronder bestekspost " +
                     text::rtrim(last_over) + ".",
                 "", 64);
}

// Fills the names and places of up to three tenderers in the options. The six fields are cleared
// first, so a blank print or a missing field leaves them empty instead of showing the previous
// document's tenderers.
void haalinschrijvers(print_job& job, const document_copy& doc)
{
    settings& o = job.options;
    o.inschr_a.clear();
    o.inschr_ate.clear();
    o.inschr_b.clear();
    o.inschr_bte.clear();
    o.inschr_c.clear();
    o.inschr_cte.clear();
    if (!(job.raw.fold_mode == "CALC" || text::left(o.afdruk, 10) == "calculatie")) return;
    bool newer = false;
    // The newer form is recognised by "KVK" in the text of part "40". There the fields are found
    // by their codes; otherwise they are found by fixed numbers in part "02".
    if (doc.defi_inh_width == 2)
        for (const bestek_copy_row& r : doc.rows)
            if (r.p.bestekdeel == "40" && r.p.tekstrtf.find("KVK") != std::string::npos) {
                newer = true;
                break;
            }
    if (newer) {
        for (const bestek_copy_row& r : doc.rows) {
            const print_row& p = r.p;
            if (p.bestekdeel != "40" || (p.code_hvh != "c" && p.code_hvh != "w")) continue;
            std::string plain = rtf::rtf2tekst(p.tekstrtf);
            const auto brace = plain.find('{');
            // A row without an opening brace has no field to read and leaves the option empty.
            if (brace == std::string::npos) continue;
            // The field's own braces go; a brace typed in the name stays with it.
            plain = plain.substr(brace + 1);
            if (const auto close = plain.rfind('}'); close != std::string::npos)
                plain.erase(close, 1);
            // Dots go five at a time until no such run is left: of 12 dots 2 remain, so a few dots
            // in a name survive.
            for (auto dots = plain.find("....."); dots != std::string::npos;
                 dots = plain.find("....."))
                plain.erase(dots, 5);
            const bool name = p.code_hvh == "c";
            if (p.code_aanw == "a")
                (name ? o.inschr_a : o.inschr_ate) = plain;
            else if (p.code_aanw == "b")
                (name ? o.inschr_b : o.inschr_bte) = plain;
            else if (p.code_aanw == "c")
                (name ? o.inschr_c : o.inschr_cte) = plain;
        }
        return;
    }
    const std::pair<const char*, std::string*> keys[] = {
        {"02010001", &o.inschr_a},   {"02010005", &o.inschr_ate}, {"02020001", &o.inschr_b},
        {"02020005", &o.inschr_bte}, {"02030001", &o.inschr_c},   {"02030005", &o.inschr_cte}};
    // Part and number together form the key, so "02010001" is number "010001" in part "02". If a
    // key occurs more than once, the last row wins.
    for (const auto& [key, field] : keys)
        for (const bestek_copy_row& r : doc.rows)
            if (text::padr(r.p.bestekdeel, 2) + text::rtrim(r.p.indicatief) == key) {
                std::string value = text::rtrim(r.p.tekst);
                std::erase(value, '\r');
                std::erase(value, '\n');
                *field = value;
            }
}

void voegtussenhoofdentoe(print_rows& rows, int s_versie)
{
    if (s_versie < 2015) return;
    const std::pair<const char*, const char*> headings[] = {
        {"92", "UITVOERINGSKOSTEN"}, {"93", "ALGEMENE KOSTEN"}, {"94", "WINST EN RISICO"}};
    for (const auto& [number, caption] : headings)
        for (double line : {0.0, 1.0}) {
            print_row p;
            p.bestekdeel = "23";
            p.indicatief = std::string(number) + "    00";
            p.regelnr = line;
            p.tekstrtf = caption;
            rows.rows.push_back(p);
        }
    sort_main_order(rows.rows);
}

// Adds up the main items of part "23" in two sums by `inraam`: 2 goes to the second, 3 to neither,
// any other value to the first. Numbers starting with "9" are left out.
std::pair<double, double> framework_totals(print_job& job, print_rows& t)
{
    double binnen = 0, buiten = 0;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        const print_row& p = t.rows[i];
        if (!main_item_line(p) || item_number(p).rfind('9', 0) == 0) continue;
        // `calculatieregel` gets the job and not the row, so the current position has to point at
        // the row first. `t` must therefore be the job's own print copy, as it is for both callers
        // here.
        t.current = i;
        const double amount = calculatieregel(job, true);
        if (p.inraam == 2)
            buiten += amount;
        else if (p.inraam != 3)
            binnen += amount;
    }
    t.current = 0;
    return {binnen, buiten};
}

} // namespace tarnok
