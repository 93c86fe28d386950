/*
 * Prints the item book: per item its number, text and quantity, then the dated quantities from the
 * administration table with their total, and its remarks in italics. `admi_postenboek` builds the
 * print rows and puts the table on order `pd`; `item_book` walks the rows and asks `records_of`
 * for what the table holds of each real item. Both share `rawtemp.current`, which has to point at
 * the row being printed because the row before it is looked up through it.
 */
#include "app/procedures/progress.h"
#include "app/procedures/weeks.h"
#include "document/admi.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/layouts/admi_report_lines.h"
#include "print/layouts/line_helpers.h"
#include "reports/admin/admi_builders.h"
#include "reports/admin/document_items_p.h"

#include <vector>

namespace tarnok {

namespace {

bool begins(std::string_view s, std::string_view start)
{
    return s.substr(0, start.size()) == start;
}

bool variation(const print_row& row)
{
    return row.versie_rb.find('*') != std::string::npos;
}

// What the administration table holds of one item: its first record on order `pd` and its
// dated records in date order.
struct item_records
{
    bool found = false, gereed = false, chverr = false;
    std::string opmerking;
    struct day
    {
        text::date datum;
        double hoeveelhd = 0;
        std::string opmerking;
    };
    std::vector<day> days;
};

// The caller must have set order `pd`, whose key is the number padded to six characters plus the
// variation flag: variation "010203" is sought as "0102031", the plain item as "0102030". A null
// table and an unknown item both come back with `found` false.
item_records records_of(xbase::table* a, const std::string& number, bool is_variation)
{
    item_records out;
    if (!a) return out;
    const std::string post = text::padr(number, 6);
    if (!a->seek(xbase::value(post + (is_variation ? "1" : "0")))) return out;
    out.found = true;
    out.gereed = a->get("gereed").as_logical();
    out.chverr = a->has_field("chverr") && a->get("chverr").as_logical();
    out.opmerking = a->get("opmerking").as_string();
    const std::string flag = is_variation ? "*" : "";
    // Starts on the record just found, so the first record counts as a day too when it has a date.
    // The walk stops at the first record of another item or flag, which relies on the order
    // keeping an item's records together.
    for (; !a->eof(); a->skip()) {
        if (text::rtrim(a->get("post").as_string()) != text::rtrim(post) ||
            text::alltrim(a->get("wijziging").as_string()) != flag)
            break;
        const text::date d = a->get("datum").as_date();
        // Undated records carry no day quantity; such a first record still supplied the flags and
        // the general remark above.
        if (d.empty()) continue;
        out.days.push_back({d, a->get("hoeveelhd").as_number(), a->get("opmerking").as_string()});
    }
    return out;
}

// Prints the rows of the job in sequence. An empty `start` means that no start of work is known,
// and week numbers are then left out.
class item_book
{
public:
    item_book(print_job& job, text::date start) : job_(job), start_(start) {}

    void print(xbase::table* admi)
    {
        print_rows& rows = job_.rawtemp;
        rawprint& r = job_.raw;
        const settings& o = job_.options;
        std::size_t count = 0, done = 0;
        // Counts first text lines alone, since the loop below prints one item for each of those;
        // head rows would make the progress run short.
        for (const print_row& row : rows.rows)
            if (row.regelnr == 1) ++count;
        bool top = true;
        for (rows.current = 0; rows.current < rows.rows.size(); ++rows.current) {
            const print_row& row = rows.rows[rows.current];
            if (row.regelnr != 1) continue;
            progress(double(++done), double(count), "Afdruk voorbereiden");
            const std::string n2 = text::left(row.indicatief, 2);
            // The blank line is never put before the first item, and the page check comes after
            // it, so that the item itself starts on the new page.
            if (!top && (o.a_legeregel == 1 || detail::is_heading(row) || n2 == "92" ||
                         n2 == "93" || n2 == "94"))
                down(1);
            if (full()) r.newpage("23");
            top = false;
            item(row, admi);
        }
    }

private:
    void down(double lines)
    {
        vsview& s = job_.printcontrol;
        s.currenty(s.currenty() + lines * s.textheight());
    }
    bool full() const { return job_.printcontrol.currenty() >= job_.raw.paginalengte; }
    void page_when_full()
    {
        if (full()) job_.raw.newpage("23");
    }
    std::string week_text(text::date d) const
    {
        if (start_.empty()) return d.dmy();
        return d.dmy() + " - " + std::to_string(woyadmi(d, start_));
    }
    void italic(const std::string& cut)
    {
        vsview& s = job_.printcontrol;
        s.fontitalic(true);
        algemeneregel(job_, text::ltrim(cut), 2);
        s.fontitalic(false);
    }

    void item(const print_row& row, xbase::table* admi)
    {
        const settings& o = job_.options;
        const print_rows& rows = job_.rawtemp;
        const std::string six = text::left(row.indicatief, 6);
        std::string number = o.a_postext == 1 ? text::rtrim(row.postext) : six;
        if (variation(row)) number += "*";
        double quantity = row.hoeveelhd;
        // Numbers 91 to 99 take their quantity from the amount of the row before, the head row,
        // instead of their own `hoeveelhd`. Comparing as text works because both bounds have two
        // digits.
        const std::string n2 = text::left(six, 2);
        if (n2 >= "91" && n2 <= "99" && rows.previous())
            quantity = job_.raw.getbedragvaluta(rows.previous()->admibedrag);
        // A shorter number or a heading gets a null table, hence no records, and leaves after its
        // one line.
        const bool is_item = text::len(text::rtrim(six)) == 6 && !detail::is_heading(row);
        const item_records rec = records_of(is_item ? admi : nullptr, six, variation(row));
        postenboekregel(job_, 1, number, row.tekst, row.eenheid, quantity,
                        text::alltrim(row.code_hvh), rec.found && rec.gereed ? "G" : "", "", 0);
        down(1);
        if (!is_item) return;

        std::string remark;
        // Dated remarks are collected only if the first record has a remark or `chverr` set. The
        // parts are joined by carriage returns, as in "general text", then "Week 3: late
        // delivery".
        if (o.a_opmerkingen == 1 && rec.found &&
            (!text::alltrim(rec.opmerking).empty() || rec.chverr)) {
            remark = text::strtran(rec.opmerking, "\n", "");
            for (const item_records::day& d : rec.days) {
                const std::string said = text::rtrim(text::strtran(d.opmerking, "\n", ""));
                if (text::alltrim(said).empty()) continue;
                if (!remark.empty()) remark += "\r";
                const std::string when = start_.empty()
                                             ? d.datum.dmy()
                                             : "Week " + std::to_string(woyadmi(d.datum, start_));
                remark += when + ": " + said;
            }
        }
        double total = 0;
        bool produced = false;
        for (const item_records::day& d : rec.days) {
            if (d.hoeveelhd == 0) continue;
            postenboekregel(job_, 2, "", "", "", 0, "", "", week_text(d.datum), d.hoeveelhd);
            total += d.hoeveelhd;
            produced = true;
            // Each quantity line takes one piece of the remark beside it, and `rest` waits for the
            // next. With two days and a remark of five pieces, two stand beside the days and three
            // are left for the loop below.
            if (!remark.empty()) {
                std::string cut = remark, rest;
                splitsregel(job_, cut, rest, 2);
                italic(cut);
                remark = rest;
            }
            down(1);
            page_when_full();
        }
        while (!remark.empty()) {
            std::string cut = remark, rest;
            splitsregel(job_, cut, rest, 2);
            page_when_full();
            italic(cut);
            down(1);
            remark = rest;
        }
        // `produced` rather than `total` decides, so that quantities 5 and -5 still get their
        // total line of 0.
        if (produced) {
            postenboekregel(job_, 3, "", "", "", 0, "", "", "", total);
            down(2);
        }
    }

    print_job& job_;
    text::date start_;
};

} // namespace

void admi_postenboek(admi_report_run& run)
{
    print_job& job = run.job;
    print_rows& rows = job.rawtemp;
    rawprint& r = job.raw;

    voorblad(run, 1);
    // Stays empty when there is no administration window or when the date is not set there;
    // `daanvangwerk` is cleared first so that an earlier value cannot be taken for the answer.
    text::date start;
    if (run.window_admi) {
        run.window_admi->daanvangwerk = {};
        if (run.window_admi->setdatumaanvangwerk(false)) start = run.window_admi->daanvangwerk;
    }
    detail::fill_item_rows(run, true);
    r.del_empty(rows);
    std::erase_if(rows.rows, [](const print_row& row) {
        return begins(row.indicatief, "99") || begins(row.indicatief, "919990");
    });
    // Runs after the rows are removed and before `converttekst`, since it hands the head rows'
    // numbers and the headings' rich text to their text lines.
    detail::take_heads(rows);
    converttekst(rows);
    detail::currency_units(rows, job.document_values().valuta_short);

    r.fold_all = 3;
    r.settabs();
    r.kopregels("23");
    r.lijnen("23");

    xbase::table* admi = nullptr;
    xbase::session* s = run.session;
    if (s && s->used(run.lcaliasadmi)) {
        admi = &s->get(run.lcaliasadmi);
        admi->clear_filter();
        // Without this order `records_of` could not seek, so the table is dropped and the items
        // print without quantities or remarks.
        if (admi->has_tag("pd"))
            admi->set_order("pd");
        else
            admi = nullptr;
    }
    item_book(job, start.empty() ? start : tdstart(start)).print(admi);
}

} // namespace tarnok
