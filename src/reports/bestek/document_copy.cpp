/*
 * Copies the open document table into memory and supplies the helpers that classify, order and
 * price those rows. read_document finds the table through the job's host, and read_rows turns its
 * records into bestek_copy_row values; load_print_rows then puts the print part of chosen rows
 * into a print_rows in main order. A row keeps its record number, with which ask_engine can put
 * the table back on that record before a calculation runs. Without a host the result is an empty
 * copy and a neutral engine, not an error.
 */
#include "document/calc_interface.h"
#include "document/settings_rows.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/engine/print_job.h"
#include "reports/bestek/bestek_builder_p.h"

#include <algorithm>

namespace tarnok {

namespace {

// Reads the table's current record by field index, so names are looked up once before a loop and
// not per row. It holds a reference: the table must outlive it, and moving the table changes what
// text and number return.
struct field_map
{
    explicit field_map(const xbase::table& t) : t_(t) {}
    int at(std::string_view name) const { return t_.field_index(name); }
    // An absent field (negative index) and a null both give an empty string, so a table that lacks
    // a column reads as if that column were blank.
    std::string text(int f) const
    {
        if (f < 0 || t_.is_null(f)) return {};
        // Texts and memos straight into the string: every row reads some twenty of them.
        const xbase::field_type type = t_.field(f).type;
        if (type == xbase::field_type::character || type == xbase::field_type::memo) {
            std::string out;
            t_.get_text(f, out);
            return out;
        }
        const xbase::value v = t_.get(f);
        return v.is_null() ? std::string() : v.as_string();
    }
    // Absent and null both read as 0, which a caller cannot tell from a stored zero; the has_
    // flags of document_copy record whether certain columns exist.
    double number(int f) const
    {
        if (f < 0 || t_.is_null(f)) return 0;
        return t_.get(f).as_number();
    }

private:
    const xbase::table& t_;
};

} // namespace

// Trailing blanks stay in; trimmed_number is the form without them.
std::string item_number(const print_row& r)
{
    return text::left(r.indicatief, 6);
}

std::string sixth(const print_row& r)
{
    return text::substr(r.indicatief, 6, 1);
}

std::string position(const print_row& r)
{
    return text::substr(r.indicatief, 7, 2);
}

std::string trimmed_number(const print_row& r)
{
    return text::rtrim(item_number(r));
}

bool first_text_line(const print_row& r)
{
    return r.bestekdeel == "23" && r.regelnr == 1 && position(r) == "00";
}

bool main_item_line(const print_row& r)
{
    return first_text_line(r) && sixth(r) == "0";
}

// Orders by bestekdeel, indicatief, the versie_rb mark, wpakket and hoofdcode joined into one
// string, then by regelnr.
void sort_main_order(std::vector<print_row>& rows)
{
    // Each key made once; the rows of a document read in this order stay where they are.
    std::vector<std::pair<std::string, double>> keys;
    keys.reserve(rows.size());
    for (const print_row& r : rows)
        keys.emplace_back(text::padr(r.bestekdeel, 2) + text::padr(r.indicatief, 9) +
                              (r.versie_rb == "*" ? '1' : '0') + text::padr(r.wpakket, 12) +
                              text::padr(r.hoofdcode, 22),
                          r.regelnr);
    // Holds old row positions, and only these are sorted. If three rows end as 2, 0, 1, the old
    // third row comes first.
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    auto before = [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; };
    if (std::is_sorted(order.begin(), order.end(), before)) return;
    // Stable, so rows with equal keys keep their incoming order.
    std::stable_sort(order.begin(), order.end(), before);
    std::vector<print_row> sorted;
    sorted.reserve(rows.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

// Returns a document_copy with no rows when the host, session or alias is lacking or the table is
// not open.
document_copy read_document(const print_job& job)
{
    document_copy doc;
    xbase::session* s = job.host ? job.host->document_session() : nullptr;
    const std::string alias = job.host ? job.host->document_alias() : std::string();
    if (!s || alias.empty() || !s->used(alias)) return doc;
    // Taken before read_rows, which walks the table to its end and may then move it again to a
    // settings row.
    const xbase::position_guard keep(*s, {alias});
    read_rows(s->select(alias), doc);
    return doc;
}

// Appends to doc.rows and does not clear it, so a doc that already holds rows keeps them in front.
void read_rows(xbase::table& t, document_copy& doc)
{
    // A filter left on the table would hide records from the loop below. Without the zp1 tag the
    // rows come in whatever order the table has.
    t.clear_filter();
    if (t.has_tag("zp1")) t.set_order("zp1");
    const field_map f(t);
    // A missing field leaves the width in doc as it was.
    if (int i = f.at("indicatief"); i >= 0) doc.indicatief_width = t.field(i).width;
    if (int i = f.at("defi_inh"); i >= 0) doc.defi_inh_width = t.field(i).width;
    doc.has_postext = t.has_field("postext");
    doc.has_insbedrag = t.has_field("insbedrag");
    doc.has_d831 = t.has_field("d831");
    doc.has_sapdisp = t.has_field("sapdisp");
    const int bestekdeel = f.at("bestekdeel"), indicatief = f.at("indicatief"),
              tekstrtf = f.at("tekstrtf"), code_aanw = f.at("code_aanw"),
              aard_regel = f.at("aard_regel"), eenheid = f.at("eenheid"),
              hoofdcode = f.at("hoofdcode"), opmaakcode = f.at("opmaakcode"),
              regelnr = f.at("regelnr"), versie_rb = f.at("versie_rb"),
              hoeveelhd = f.at("hoeveelhd"), calcbedrag = f.at("calcbedrag"),
              calcperc = f.at("calcperc"), prijs = f.at("prijs"), admibedrag = f.at("admibedrag"),
              insbedrag = f.at("insbedrag"), code_hvh = f.at("code_hvh"),
              defi_inh = f.at("defi_inh"), postext = f.at("postext"), tekst = f.at("tekst"),
              inraam = f.at("inraam"), btw = f.at("btw"), wpakket = f.at("wpakket"),
              hvrtarief = f.at("hvrtarief"), perc1 = f.at("perc1"), perc2 = f.at("perc2"),
              perc3 = f.at("perc3"), calcset = f.at("calcset"), level = f.at("level"),
              defisel = f.at("defisel"), sapbo = f.at("sapbo"), sapqual = f.at("sapqual"),
              sapdisp = f.at("sapdisp"), prod_kader = f.at("prod_kader");
    const int nivo = f.at("nivo"), levnr = f.at("levnr"), tsoort = f.at("tsoort"),
              kostentype = f.at("kostentype"), prijsindex = f.at("prijsindex"),
              sapactiv = f.at("sapactiv"), werksoort = f.at("werksoort"),
              sapartikel = f.at("sapartikel"), contractnr = f.at("contractnr"),
              begindatum = f.at("begindatum"), einddatum = f.at("einddatum"),
              volgnr = f.at("volgnr");
    doc.rows.reserve(doc.rows.size() + static_cast<std::size_t>(t.reccount()));
    for (t.go_top(); !t.eof(); t.skip()) {
        bestek_copy_row row;
        print_row& p = row.p;
        p.bestekdeel = f.text(bestekdeel);
        p.indicatief = f.text(indicatief);
        p.tekstrtf = f.text(tekstrtf);
        // Codes are trimmed so that tests against short literals hold: a stored "W " would not
        // equal "W". indicatief keeps its blanks, because its parts are cut out by position.
        p.code_aanw = text::rtrim(f.text(code_aanw));
        p.aard_regel = text::rtrim(f.text(aard_regel));
        p.eenheid = f.text(eenheid);
        p.hoofdcode = f.text(hoofdcode);
        p.opmaakcode = text::rtrim(f.text(opmaakcode));
        p.regelnr = f.number(regelnr);
        p.versie_rb = text::rtrim(f.text(versie_rb));
        p.hoeveelhd = f.number(hoeveelhd);
        p.calcbedrag = f.number(calcbedrag);
        p.calcperc = f.number(calcperc);
        p.prijs = f.number(prijs);
        p.admibedrag = f.number(admibedrag);
        p.insbedrag = f.number(insbedrag);
        p.code_hvh = text::rtrim(f.text(code_hvh));
        p.defi_inh = f.text(defi_inh);
        p.postext = f.text(postext);
        p.tekst = f.text(tekst);
        p.inraam = int(f.number(inraam));
        p.btw = int(f.number(btw));
        p.wpakket = f.text(wpakket);
        p.hvrtarief = f.number(hvrtarief);
        p.perc1 = f.number(perc1);
        p.perc2 = f.number(perc2);
        p.perc3 = f.number(perc3);
        p.calcset = f.number(calcset);
        p.level = f.number(level);
        row.volgnr = f.number(volgnr);
        p.prod_kader = f.number(prod_kader);
        // Ties the copy to its record; ask_engine takes this number.
        p.recno = t.recno();
        row.defisel = int(f.number(defisel));
        row.sapbo = text::rtrim(f.text(sapbo));
        row.sapqual = text::rtrim(f.text(sapqual));
        row.sapdisp = f.text(sapdisp);
        row.nivo = text::alltrim(f.text(nivo));
        row.levnr = text::alltrim(f.text(levnr));
        row.tsoort = f.number(tsoort);
        row.kostentype = f.number(kostentype);
        row.prijsindex = f.number(prijsindex);
        row.sapactiv = text::rtrim(f.text(sapactiv));
        row.sapartikel = text::rtrim(f.text(sapartikel));
        row.contractnr = text::rtrim(f.text(contractnr));
        row.begindatum = f.text(begindatum);
        row.einddatum = f.text(einddatum);
        p.werksoort = f.number(werksoort);
        doc.rows.push_back(std::move(row));
    }
    // Done after the loop because f must now read the settings row, not a copied record. Padding
    // gives two characters even for a blank code: an empty opmaakcode with aard_regel "W" gives "
    // W". If the tag or row is missing, besteksoort keeps its value.
    if (t.has_tag("zp1") && document::find_settings_row(t, "0010"))
        doc.besteksoort = text::left(text::padr(f.text(opmaakcode), 1), 1) +
                          text::left(text::padr(f.text(aard_regel), 1), 1);
}

// rows may be a selection from doc, which supplies the widths and flags. Only the print_row part
// is copied, so sapbo, nivo and the other extra fields stay behind. Earlier contents of target are
// replaced.
void load_print_rows(print_rows& target, const std::vector<bestek_copy_row>& rows,
                     const document_copy& doc)
{
    target.open = true;
    target.indicatief_width = doc.indicatief_width;
    target.defi_inh_width = doc.defi_inh_width;
    target.has_postext = doc.has_postext;
    target.has_insbedrag = doc.has_insbedrag;
    target.rows.clear();
    target.rows.reserve(rows.size());
    for (const bestek_copy_row& r : rows)
        target.rows.push_back(r.p);
    sort_main_order(target.rows);
    target.current = 0;
}

// Never null, so callers need no test. The neutral engine is one static object: a flag set on it
// is still there at the next call.
calc_interface& engine_of(const print_job& job)
{
    static no_calc neutral;
    calc_interface* c = job.host ? job.host->calc() : nullptr;
    return c ? *c : neutral;
}

// Surcharges are off for as long as this object lives, also when the scope is left by an
// exception.
without_surcharges::without_surcharges(calc_interface& c) : c_(c)
{
    c_.geentoeslagen = true;
}

without_surcharges::~without_surcharges()
{
    // Sets false, not the earlier value, so the end of an inner scope on the same engine also ends
    // the effect of an outer one.
    c_.geentoeslagen = false;
}

// Runs f with the document table on record recno, for calculations that depend on the current
// record. When that record cannot be reached, f still runs, with the table left where it stands.
double ask_engine(const print_job& job, long recno,
                  const std::function<double(calc_interface&)>& f)
{
    calc_interface& c = engine_of(job);
    xbase::session* s = job.host ? job.host->document_session() : nullptr;
    const std::string alias = job.host ? job.host->document_alias() : std::string();
    if (!s || alias.empty() || recno <= 0 || !s->used(alias)) return f(c);
    const xbase::position_guard keep(*s, {alias});
    xbase::table& t = s->select(alias);
    // With 120 records, recno 121 lands here and f is asked without a move.
    if (recno > t.reccount()) return f(c);
    t.go(recno);
    // f is evaluated before keep is destroyed, so the table is still on recno while it runs.
    return f(c);
}

} // namespace tarnok
