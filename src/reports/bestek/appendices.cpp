// What prints behind the bestek: the tender schedule with its cover, the
// contribution form and the table of contents the line loop collected.

#include "platform/text/strings.h"
#include "print/engine/print_job.h"
#include "print/layouts/bestek_lines.h"
#include "reports/bestek/bestek_builder_p.h"

namespace tarnok {

namespace {

// True only for a match at position 0; rfind limited to 0 never searches further into the string.
bool begins(const std::string& s, std::string_view start)
{
    return s.rfind(start, 0) == 0;
}

bool keyed(const bestek_copy_row& r)
{
    return !text::alltrim(r.p.indicatief).empty();
}

} // namespace

void bestek_builder::load_selection(const std::function<bool(const bestek_copy_row&)>& keep)
{
    rows_.clear();
    for (const bestek_copy_row& r : doc_.rows)
        if (keep(r)) rows_.push_back(r);
    // The order counts: rows_ only carries the selection across to rawtemp and is emptied again at
    // once, del_empty then works on the loaded print rows, and the current row goes back to 0
    // last.
    load_print_rows(job_.rawtemp, rows_, doc_);
    rows_.clear();
    r_.del_empty(job_.rawtemp);
    job_.rawtemp.current = 0;
}

void bestek_builder::form_pages(const std::string& header)
{
    print_rows& t = job_.rawtemp;
    s_.newpage();
    s_.currenty(0);
    r_.kopregels(header);
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        t.current = i;
        // A row with opmaakcode "1" never starts a new page here; it is drawn on the current one
        // even past paginalengte.
        if (s_.currenty() >= r_.paginalengte && t.rows[i].opmaakcode != "1") r_.newpage();
        r_.inschrijfbiljet();
    }
}

void bestek_builder::appendices()
{
    // The order fixes the page ranges: the schedule and the contribution form each write
    // lntotaal3, so the later one wins, and the contents come last because they record their own
    // range in window_.
    if (o_.b_inschrijfstaat == 1 && !notice_) tender_schedule();
    const bool has50 = std::any_of(doc_.rows.begin(), doc_.rows.end(),
                                   [](const bestek_copy_row& r) { return r.p.bestekdeel == "50"; });
    if (o_.b_bijdrageformulier == 1 && !notice_ && o_.afdruk == "bestek" && has50)
        contribution_form();
    if (o_.printinhoudsopgave == 1 && !r_.ainhoud.empty()) contents();
}

void bestek_builder::tender_schedule()
{
    r_.inschrijfstaat = true;
    r_.printbestek = false;
    print_rows& t = job_.rawtemp;
    load_selection([](const bestek_copy_row& r) { return r.p.bestekdeel == "39" && keyed(r); });
    // Without rows of its own the cover is still a page: it carries the header.
    s_.fontsize(fontsize23_);
    form_pages("39");
    r_.reportdeel = "inschrijvingsstaat";
    load_selection([](const bestek_copy_row& r) {
        const print_row& p = r.p;
        const std::string c = sixth(p);
        return p.bestekdeel == "23" && position(p) == "00" && (p.regelnr == 0 || p.regelnr == 1) &&
               p.versie_rb.find('*') == std::string::npos && (c == " " || c == "0");
    });
    // Takes the 99 items out of the schedule and, when issap is set, the 900 items too, before
    // anything is drawn, so no subtotal or blank line depends on them.
    std::erase_if(t.rows, [&](const print_row& p) {
        const std::string n = item_number(p);
        return begins(n, "99") || (v_.issap && begins(n, "900"));
    });
    r_.fold_all = 3;
    r_.settabs();
    // Starting at the bottom makes the page check open a page with the "23" header at the first
    // row drawn, or before the sum when there is none.
    s_.currenty(s_.pageheight());
    r_.eerstelijn = true;
    bool printed = false, subtotal = false;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        t.current = i;
        const print_row& p = t.rows[i];
        if (p.regelnr != 1) continue;
        const std::string n = item_number(p);
        const bool heading = sixth(p) == " ";
        if (!r_.eerstelijn && (o_.inschr_legeregel == 1 || heading || begins(n, "92") ||
                               begins(n, "93") || begins(n, "94")))
            s_.currenty(s_.currenty() + s_.textheight());
        if (s_.currenty() >= r_.paginalengte) {
            r_.newpage("23");
            r_.eerstelijn = true;
        }
        s_.fontsize(fontsize23_);
        // This is a text comparison, so "89..." sorts below the limit and "9     00" or "92..."
        // does not. The subtotal is drawn once, ahead of the first such row, and eerstelijn then
        // holds back the blank line after it.
        if (!subtotal && p.indicatief >= "9     00") {
            if (!printed) s_.currenty(s_.currenty() + 2.5 * s_.textheight());
            inschrijfstaatsubtotaal(job_, 0, 0);
            r_.eerstelijn = true;
            subtotal = true;
        }
        r_.werkbeschrijving();
        r_.eerstelijn = false;
        printed = true;
    }
    // Keeps eight text lines free so the closing sum is not begun at the foot of a page.
    if (s_.currenty() + 8 * s_.textheight() >= r_.paginalengte) r_.newpage("23");
    inschrijfstaataanneemsom(job_, 0, 0);
    totals_.lntotaal3 = s_.pagecount();
    r_.reportdeel.clear();
}

void bestek_builder::contribution_form()
{
    load_selection([](const bestek_copy_row& r) { return r.p.bestekdeel == "50" && keyed(r); });
    form_pages("40");
    totals_.lntotaal3 = s_.pagecount();
}

void bestek_builder::contents()
{
    s_.fontsize(o_.fontgrootte);
    r_.reportdeel = "Inhoud";
    auto contents_page = [&] {
        s_.newpage();
        s_.currenty(0);
        r_.kopregels("00");
    };
    // Double-sided, the contents must begin on an odd page: after 7 pages a page with only the
    // header becomes page 8 and inhoudeerste is 9; after 8 pages nothing is added and it is also
    // 9.
    if (o_.dubbelzijdig == 1 && s_.pagecount() % 2 == 1) contents_page();
    window_.inhoudeerste = s_.pagecount() + 1;
    s_.currenty(s_.pageheight());
    for (const std::string& entry : r_.ainhoud) {
        // The gap is added before the page check, so it can itself push a "Deel" entry to the next
        // page, where it is not repeated.
        if (begins(entry, "Deel")) s_.currenty(s_.currenty() + 2 * s_.textheight());
        if (s_.currenty() >= r_.paginalengte) contents_page();
        inhoud(job_, entry);
        s_.currenty(s_.currenty() + s_.textheight());
    }
    // Makes the number of contents pages even: pages 9 to 11 are three, so a page 12 with only the
    // header is added and falls inside the range.
    if (o_.dubbelzijdig == 1 && (s_.pagecount() - window_.inhoudeerste + 1) % 2 == 1)
        contents_page();
    window_.inhoudlaatste = s_.pagecount();
    r_.reportdeel.clear();
}

} // namespace tarnok
