// `bstk_inschrijfdocumenten`: the tender form, the cover of the tender schedule, the
// tender schedule and the contribution form, blank in the bestek module and filled from
// the calculation in the calculation module. Every filled text goes into the print copy.

#include "app/procedures/amounts.h"
#include "app/procedures/progress.h"
#include "calc/calc.h"
#include "document/locals.h"
#include "platform/rtf/reader.h"
#include "platform/rtf/writer.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "print/engine/print_job.h"
#include "print/layouts/bestek_lines.h"
#include "reports/bestek/bestek_builder_p.h"

#include <cmath>

namespace tarnok {

namespace {

bool begins(const std::string& s, std::string_view start)
{
    return s.rfind(start, 0) == 0;
}

bool contains(const std::string& s, std::string_view what)
{
    return s.find(what) != std::string::npos;
}

// The braces of the rich text are its characters, never the groups of its source.
std::string edited(const std::string& stored, const std::function<void(rtf::document&)>& edit)
{
    rtf::document d = rtf::read(stored);
    edit(d);
    return rtf::write(d);
}

// Returns -1 when the character does not occur from that position on; the callers test for a
// negative result before erasing.
long find_char(const rtf::document& d, char32_t c, long from = 0)
{
    const auto at = d.chars().find(c, std::size_t(from));
    return at == std::u32string::npos ? -1 : long(at);
}

void erase(rtf::document& d, long at, long length)
{
    d.replace(at, length, rtf::document{});
}

// The field's own braces: the first opening one and the last closing one, so that a brace
// typed in the name stays with it.
std::string without_field_braces(const std::string& stored)
{
    return edited(stored, [](rtf::document& d) {
        if (long open = find_char(d, U'{'); open >= 0) erase(d, open, 1);
        // The closing brace is searched after the opening one has gone, so its position is right
        // for the shortened text.
        if (const auto close = d.chars().rfind(U'}'); close != std::u32string::npos)
            erase(d, long(close), 1);
    });
}

std::string without_brace_span(const std::string& stored)
{
    // Removes the field with its braces and what is between them: "te {naam} op" keeps "te " and "
    // op". Without a complete pair the text stays as it is.
    return edited(stored, [](rtf::document& d) {
        const long open = find_char(d, U'{');
        const long close = open < 0 ? -1 : find_char(d, U'}', open);
        if (close >= 0) erase(d, open, close - open + 1);
    });
}

std::string without_dots(const std::string& stored)
{
    // Removes runs of five dots as `haalinschrijvers` does, but on the characters of the rich
    // text, so that the layout around them is kept.
    return edited(stored, [](rtf::document& d) {
        for (auto at = d.chars().find(U"....."); at != std::u32string::npos;
             at = d.chars().find(U"....."))
            erase(d, long(at), 5);
    });
}

std::string with_break_before(const std::string& stored)
{
    // Replacing a length of zero at position 0 inserts the line break and removes nothing.
    return edited(stored, [](rtf::document& d) { d.replace(0, 0, rtf::read_plain("\r\n")); });
}

// Every paragraph with the one tab stop of a signature row.
std::string with_tab_stop(const std::string& stored, int twips)
{
    return edited(stored, [&](rtf::document& d) {
        for (int i = 0; i < d.paragraph_count(); ++i)
            d.paragraph(i).tabs = {rtf::tab_stop{twips}};
    });
}

// A filled-in text as the rich text's characters, so that braces and backslashes of a
// name print as typed.
std::string as_text(const std::string& plain)
{
    return rtf::write(rtf::read_plain(plain));
}

std::string figures(double amount)
{
    return maakgetal(amount, true, 2);
}

std::string words(double amount)
{
    return getalnaartekst(amount, "euro", "cent");
}

// Draws the chosen tender documents one after another into a single print. The document is read
// once into `doc_`; each form loads its own rows from it into the job's print copy and changes
// only that. `preparation` and, for a calculation, `calculation_prepass` must come first, since
// the forms use the tenderers and amounts they collect.
class tender_documents
{
public:
    tender_documents(print_job& job, page_totals& totals)
        : job_(job), t_(totals), o_(job.options), r_(job.raw), s_(job.printcontrol),
          v_(job.document_values()), l_(job.host ? job.host->print_locals() : nullptr)
    {
    }
    void run();

private:
    void preparation();
    void calculation_prepass();
    void page_set_up();
    void tender_form();
    std::string filled_text(const print_row& p, std::string& letter);
    void cover();
    void contribution_form();
    void load(const std::function<bool(const print_row&)>& keep);
    void start_document(const std::string& header, bool rules);
    // The totals take the page count reached so far, so this is called when a document has been
    // drawn.
    void count_pages() { t_.lntotaal3 = t_.lntotaal4 = s_.pagecount(); }

    print_job& job_;
    page_totals& t_;
    settings& o_;
    rawprint& r_;
    vsview& s_;
    print_document_values v_;
    locals* l_;
    document_copy doc_;
    std::string module_;
    // `filled_` tells whether names and amounts are put in or the form stays blank. `none_yet_` is
    // true until a document has been drawn: the first one uses the page that `startdoc` opened,
    // later ones begin a new page.
    bool calc_ = false, filled_ = false, none_yet_ = true;
    double sum_ = 0, vat_ = 0, fontsize23_ = 9;
};

// The order of the calls is the order of the documents in the print. The tender form and the cover
// are skipped in the German layout, while the schedule is drawn in both.
void tender_documents::run()
{
    preparation();
    if (calc_) calculation_prepass();
    page_set_up();
    if (o_.printinschrijfbiljet == 1 && o_.c_duitselayout == 0) tender_form();
    if (o_.printvoorbladinschrijfstaat == 1 && o_.c_duitselayout == 0) cover();
    if (o_.printinschrijfstaat == 1) {
        s_.tabname = "Inschrijvingsstaat";
        s_.settabname();
        // `!none_yet_` tells the schedule whether something was drawn before it, since it starts
        // its own page and does not go through `start_document`.
        inschrijfstaat_print(job_, doc_, !none_yet_, fontsize23_);
        none_yet_ = false;
        count_pages();
    }
    const bool has50 =
        std::any_of(doc_.rows.begin(), doc_.rows.end(),
                    [](const bestek_copy_row& r) { return r.p.bestekdeel == "50"; });
    // The contribution form needs more than its option: the right field width, a version from 2010
    // on and rows in part "50".
    if (o_.b_bijdrageformulier == 1 && doc_.indicatief_width == 8 && v_.s_versie >= 2010 && has50)
        contribution_form();
    t_.lntotaal1 = 0;
}

void tender_documents::preparation()
{
    doc_ = read_document(job_);
    // Without locals the print behaves as in the bestek module, so nothing is calculated or filled
    // in.
    module_ = l_ ? l_->fold_mode : std::string("BSTK");
    calc_ = module_ == "CALC";
    // In the calculation module the forms are filled unless a blank one is asked for, and
    // `c_blancostaartmetasom` overrules that request.
    filled_ = calc_ && (o_.c_blancostaartblad == 0 || o_.c_blancostaartmetasom == 1);
    r_.fold_mode = module_;
    r_.fold_all = 1;
    r_.rawlogopagina = -1;
    r_.besteksoort = doc_.besteksoort;
    const int year = v_.s_versie;
    r_.jaarversie = year < 2000 ? "1995" : year == 2000 ? "2000" : "2005";
    r_.inschrijfstaat = true;
    // Must follow the setting of `r_.fold_mode`, which `haalinschrijvers` reads to decide whether
    // the tenderers are wanted.
    haalinschrijvers(job_, doc_);
}

// Works out the tender sum and its VAT before anything is drawn, because the tender form that
// shows them can come before the schedule. The rows are loaded twice: first complete, as the cost
// check needs the calculation lines, then reduced to headings and main items.
void tender_documents::calculation_prepass()
{
    // The check runs over every row, before any page is drawn.
    load_print_rows(job_.rawtemp, doc_.rows, doc_);
    calccontrole(job_, doc_, false);
    load([](const print_row& p) {
        const std::string c = sixth(p);
        return p.bestekdeel == "23" && (p.regelnr == 0 || p.regelnr == 1) && position(p) == "00" &&
               !contains(p.versie_rb, "*") && (c == " " || c == "0");
    });
    print_rows& t = job_.rawtemp;
    r_.del_empty(t);
    std::erase_if(t.rows, [](const print_row& p) { return begins(item_number(p), "99"); });
    const bool framework = (v_.s_overeenkomst || v_.s_deelopdracht) && v_.s_versie >= 2015;
    const char kind = r_.besteksoort.empty() ? ' ' : r_.besteksoort.back();
    const bool variation = kind == '2' || kind == '3' || kind == '5';
    double high = 0, low = 0;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        const print_row& p = t.rows[i];
        if (p.regelnr != 0) continue;
        t.current = i;
        const std::string n = item_number(p);
        double amount = r_.getbedragvaluta(text::round(p.calcbedrag, 2));
        // Items starting with "95" carry their amount in the quantity. Those starting with "91"
        // count as zero, except "919990" and except in a framework agreement, where they keep
        // their amount.
        if (begins(n, "95"))
            amount = p.hoeveelhd;
        else if (begins(n, "91") && n != "919990" && !framework)
            amount = 0;
        // Less work stays out of a variation's sum, and so out of the VAT on it.
        if (variation && amount < 0) continue;
        sum_ += amount;
        // Value 2 goes to the low rate, 3 is left out of the VAT, and any other value goes to the
        // high rate. All three are already in `sum_`.
        if (p.btw == 2)
            low += amount;
        else if (p.btw != 3)
            high += amount;
    }
    const int rate = high_vat_rate(doc_.has_d831, job_.host ? job_.host->today_yyyymmdd() : 0);
    // The two rates are rounded separately and then added. A low-rate total of 50.05 gives 3.003
    // and so 3.00, whatever the high-rate part comes to.
    vat_ = text::round(high * rate / 100, 2) + text::round(low * 6 / 100, 2);
    t.current = 0;
}

// `startdoc` opens the first page, so the orientation is set before it. The fitted font size is
// determined after the tabs and the font are known.
void tender_documents::page_set_up()
{
    s_.orientation(o_.landscape == 1 ? 1 : 0);
    s_.startdoc();
    r_.settabs();
    s_.fontname(o_.fontname);
    fontsize23_ = o_.fontgrootte23;
    if (o_.isfontgrootte23passen == 1) fontsize23_ = r_.bepaalfontgrootte();
    s_.fontsize(fontsize23_);
}

// Starts from `doc_` each time, so texts filled in for one form do not show up in the next.
// Whatever the print copy held before is replaced.
void tender_documents::load(const std::function<bool(const print_row&)>& keep)
{
    std::vector<bestek_copy_row> rows;
    for (const bestek_copy_row& r : doc_.rows)
        if (keep(r.p)) rows.push_back(r);
    load_print_rows(job_.rawtemp, rows, doc_);
}

void tender_documents::start_document(const std::string& header, bool rules)
{
    if (!none_yet_) s_.newpage();
    s_.currenty(0);
    s_.fontsize(fontsize23_);
    r_.kopregels(header);
    if (rules) r_.lijnen(header);
}

// Rows without a number never belong to a form, whatever their part.
bool keyed_in(const print_row& p, std::initializer_list<std::string_view> parts)
{
    if (text::alltrim(p.indicatief).empty()) return false;
    return std::any_of(parts.begin(), parts.end(),
                       [&](std::string_view part) { return p.bestekdeel == part; });
}

// Returns the text to print for one row, filled or blank. The codes of the newer form are tested
// first, then the unit marks "1)" to "7)" and the fixed phrases of the older one; a row that
// matches nothing keeps its text. `letter` carries the tenderer from one row to the next, so rows
// must be passed in print order.
std::string tender_documents::filled_text(const print_row& p, std::string& letter)
{
    const std::string& rtf = p.tekstrtf;
    const std::string unit = text::alltrim(p.eenheid);
    const std::string& hvh = p.code_hvh;
    const std::string& aanw = p.code_aanw;
    if (hvh == "c") return filled_ ? without_field_braces(rtf) : as_text(text::upper(aanw) + ")");
    if (hvh == "w") return filled_ ? rtf : as_text("\tgevestigde te:");
    if (hvh == "k") return filled_ ? rtf : as_text("\tKVK-nummer:");
    if (hvh == "n" || hvh == "i") return filled_ ? rtf : without_brace_span(rtf);
    if (unit == "1)") {
        // The first letter found names the tenderer. The row with "2)" has no letter of its own
        // and takes the one kept here, so "B)" in one row leads to the place of tenderer B in the
        // next.
        for (const char* l : {"A", "B", "C"})
            if (contains(rtf, std::string(l) + ")")) {
                letter = l;
                break;
            }
        if (!letter.empty()) {
            const std::string& name = letter == "A"   ? o_.inschr_a
                                      : letter == "B" ? o_.inschr_b
                                                      : o_.inschr_c;
            return as_text(letter + ") " + name);
        }
    }
    if (unit == "2)" && !letter.empty()) {
        const std::string& place = letter == "A"   ? o_.inschr_ate
                                   : letter == "B" ? o_.inschr_bte
                                                   : o_.inschr_cte;
        return as_text("gevestigd te " + place);
    }
    if (hvh == "a" || hvh == "e") {
        // Code "a" stands for the tender sum and "e" for the VAT; the second code chooses figures
        // ("c") or words ("l"). The older marks below work in pairs: "4)" and "5)" for the sum,
        // "6)" and "7)" for the VAT.
        const double amount = hvh == "a" ? sum_ : vat_;
        if (aanw == "c") return filled_ ? as_text(figures(amount) + " euro") : without_dots(rtf);
        if (aanw == "l") return filled_ ? as_text(words(amount)) : without_dots(rtf);
    }
    if (unit == "4)" || unit == "6)") {
        const double amount = unit == "4)" ? sum_ : vat_;
        return filled_ ? as_text("EUR " + figures(amount)) : rtf;
    }
    if (unit == "5)" || unit == "7)") {
        const double amount = unit == "5)" ? sum_ : vat_;
        return filled_ ? as_text("(" + words(amount) + ")") : rtf;
    }
    if (hvh == "g")
        return as_text(filled_ ? "\r\nGedaan op " + o_.inschr_de + "\t\t(datum), te " +
                                     o_.inschr_gedaante
                               : "Gedaan op \t\t(datum), te ");
    if (contains(rtf, "Gedaan te"))
        return filled_ ? as_text("\r\nGedaan te " + o_.inschr_gedaante + "\t\tde " + o_.inschr_de)
                       : with_break_before(rtf);
    if (contains(rtf, "(handtekening)")) {
        if (l_ && text::rtrim(l_->biljetversie) == "1.5") return rtf;
        if (!calc_) return rtf;
        const int stop = int(std::lround(r_.calcx(9)));
        // A row that starts with A, B or C gets that tenderer's name before the signature; another
        // row keeps its text. Both get the same tab stop, so that the signatures line up.
        const std::string first = text::left(text::alltrim(rtf::rtf2tekst(rtf)), 1);
        if (first == "A" || first == "B" || first == "C") {
            const std::string& name = first == "A"   ? o_.inschr_a
                                      : first == "B" ? o_.inschr_b
                                                     : o_.inschr_c;
            return with_tab_stop(as_text(first + " " + name + "\t(handtekening)"), stop);
        }
        return with_tab_stop(rtf, stop);
    }
    return rtf;
}

void tender_documents::tender_form()
{
    s_.tabname = "Inschrijvingsbiljet";
    s_.settabname();
    load([](const print_row& p) { return keyed_in(p, {"40"}); });
    print_rows& t = job_.rawtemp;
    // Without rows the form leaves before opening a page, and `none_yet_` stays as it was for the
    // next document.
    if (t.rows.empty()) return;
    start_document("40", true);
    std::string letter;
    bool skipping = false;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        t.current = i;
        print_row& p = t.rows[i];
        if (s_.currenty() >= r_.paginalengte) r_.newpage("40");
        p.tekstrtf = filled_text(p, letter);
        const std::string unit = text::alltrim(p.eenheid);
        // After a filled amount in "4)" or "6)" the rows without a unit are skipped until a row
        // with a unit follows. The flag is set after drawing, so the amount row itself still
        // prints.
        if (!unit.empty()) skipping = false;
        if (!skipping) {
            s_.fontsize(fontsize23_);
            r_.inschrijfbiljet();
        }
        if (filled_ && (unit == "4)" || unit == "6)")) skipping = true;
        t_.lntotaal2 = t_.lntotaal3 = t_.lntotaal4 = s_.pagecount();
    }
    none_yet_ = false;
}

void tender_documents::cover()
{
    s_.tabname = "Voorblad";
    s_.settabname();
    load([](const print_row& p) { return keyed_in(p, {"39", "40"}); });
    print_rows& t = job_.rawtemp;
    start_document("39", true);
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        t.current = i;
        print_row& p = t.rows[i];
        // Part "40" is loaded along with the cover but not drawn here; only the rows of part "39"
        // are.
        if (p.bestekdeel != "39") continue;
        if (s_.currenty() >= r_.paginalengte) r_.newpage("39");
        const std::string unit = text::alltrim(p.eenheid);
        if (unit == "1)") p.tekstrtf = as_text("A) " + o_.inschr_a);
        if (unit == "2)") p.tekstrtf = as_text("Gevestigd te " + o_.inschr_ate);
        s_.fontsize(fontsize23_);
        r_.inschrijfbiljet();
    }
    none_yet_ = false;
    count_pages();
}

void tender_documents::contribution_form()
{
    s_.tabname = "Bijdrageformulier";
    s_.settabname();
    load([](const print_row& p) { return keyed_in(p, {"50"}); });
    print_rows& t = job_.rawtemp;
    r_.del_empty(t);
    start_document("40", false);
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        t.current = i;
        if (s_.currenty() >= r_.paginalengte) r_.newpage("50");
        s_.fontsize(fontsize23_);
        r_.inschrijfbiljet();
    }
    none_yet_ = false;
    count_pages();
}

} // namespace

void bstk_inschrijfdocumenten(print_job& job, page_totals& totals)
{
    tender_documents(job, totals).run();
}

// Draws the tender schedule from part "23" and closes it with the tender sum. It sets up its own
// rows and totals, and expects `fold_mode` to be set and the document to be started. `earlier`
// asks for a new page first. In the bestek module the subtotals and the sum are passed as zero.
void inschrijfstaat_print(print_job& job, const document_copy& doc, bool earlier,
                          double fontsize23)
{
    settings& o = job.options;
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    const print_document_values v = job.document_values();
    locals* l = job.host ? job.host->print_locals() : nullptr;
    const bool calc = r.fold_mode == "CALC";
    const bool german = o.c_duitselayout == 1;
    print_rows& t = job.rawtemp;
    std::vector<bestek_copy_row> rows;
    for (const bestek_copy_row& row : doc.rows) {
        const print_row& p = row.p;
        const std::string c = sixth(p), pos = position(p);
        if (p.bestekdeel == "23" && (p.regelnr == 0 || p.regelnr == 1) &&
            (pos == "00" || pos == "CC") && !contains(p.versie_rb, "*") && (c == " " || c == "0"))
            rows.push_back(row);
    }
    load_print_rows(t, rows, doc);
    r.del_empty(t);
    std::erase_if(t.rows, [&](const print_row& p) {
        const std::string n = item_number(p);
        return begins(n, "99") || position(p) == "CC" ||
               (v.issap && r.fold_mode == "BSTK" && begins(n, "900"));
    });
    // The headings are added after the clean-up of empty rows and before the loop, so that they
    // are drawn in their place in the order.
    voegtussenhoofdentoe(t, v.s_versie);

    if ((v.s_overeenkomst || v.s_deelopdracht) && v.s_versie >= 2015 && calc && l) {
        const auto [binnen, buiten] = framework_totals(job, t);
        l->s_totaalbinnen = binnen;
        l->s_totaalbuiten = buiten;
    }

    r.fold_all = 3;
    r.settabs();
    if (earlier) s.newpage();
    s.currenty(0);
    s.fontsize(fontsize23);
    r.kopregels("23");
    r.lijnen("23");
    // Positive and negative amounts are kept apart: 100, -20 and 50 give `plus` 150 and `minus`
    // -20, while `running` holds 130. `running` serves the German layout, which clears it at each
    // heading.
    double plus = 0, minus = 0, running = 0;
    bool first = true, tail_subtotal = false, before_tail = false;
    long count = 0;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        t.current = i;
        const print_row& p = t.rows[i];
        if (p.regelnr != 1) continue;
        if (++count % 10 == 0)
            progress(double(count), double(t.rows.size()), "Afdruk voorbereiden");
        const std::string n = item_number(p);
        const bool heading = sixth(p) == " ";
        if (!first && (o.inschr_legeregel == 1 || heading || begins(n, "92") || begins(n, "93") ||
                       begins(n, "94")))
            s.currenty(s.currenty() + s.textheight());
        if (s.currenty() >= r.paginalengte) r.newpage("23");
        s.fontsize(fontsize23);
        if (german && heading) {
            // The subtotal belongs to the chapter just finished, so it comes before the new
            // heading is drawn. A chapter that adds up to zero gets none.
            if (running != 0) inschrijfstaatsubtotaal(job, running, 0);
            running = 0;
        }
        if (!german) {
            // As text, "9     00" sorts before each longer number starting with "9", so the first
            // row of the tail brings the subtotal of the work before it. The flag keeps it to one.
            if (p.indicatief >= "9     00" && !tail_subtotal) {
                // When the tail is the first thing on the schedule there is no work above the
                // subtotal, and extra room is left instead.
                if (!before_tail) s.currenty(s.currenty() + 2.5 * s.textheight());
                if (!heading) s.currenty(s.currenty() + s.textheight());
                inschrijfstaatsubtotaal(job, calc ? plus : 0, calc ? minus : 0);
                tail_subtotal = true;
            }
            if (p.indicatief < "9     00") before_tail = true;
        }
        const double amount = r.werkbeschrijving();
        // Headings are drawn but not added up. The subtotal above is printed before this addition,
        // so it does not include the tail row that triggered it.
        if (!heading) {
            (amount < 0 ? minus : plus) += amount;
            running += amount;
        }
        first = false;
    }
    // Keeps eight lines free for the closing sum, so that it starts on a new page if it would run
    // past the bottom.
    if (s.currenty() + 8 * s.textheight() >= r.paginalengte) r.newpage("23");
    inschrijfstaataanneemsom(job, calc ? plus : 0, calc ? minus : 0);
}

} // namespace tarnok
