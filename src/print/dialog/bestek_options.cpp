/*
 * Carries the print choices for a bestek and its inschrijfstaat between four places: the option
 * store, the print memory, the settings and the dialog page. The open functions fill settings and
 * page from store, memory and document; the save functions write the user's choices back.
 * bestek_rows_of reads the table once, and item_entries and provision_entries turn those rows into
 * the lists from which a printed range is chosen. apply_start can narrow an opened page to one
 * start position, so it has to run after open_bestek and before save_bestek. Choices made in the
 * lists are indexes, while the memory holds codes, so they survive a change in the lists.
 */
#include "print/dialog/bestek_options.h"

#include "document/locals.h"
#include "document/row_plain_text.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"
#include "print/dialog/page_options.h"
#include "print/engine/settings.h"

#include <algorithm>

namespace tarnok {

namespace {

const std::string group = "algemeen";

// The first 50 characters of a row's plain text, without line ends.
std::string entry_text(const bestek_row& r)
{
    // The cut comes before the line ends are removed, so an entry with line ends among its first
    // 50 characters comes out shorter than 50.
    std::string t = text::left(r.plain_text, 50);
    std::erase(t, '\r');
    std::erase(t, '\n');
    return t;
}

bool is_heading_row(const bestek_row& r, const char* part)
{
    return text::alltrim(r.bestekdeel) == part && r.regelnr == 0 &&
           text::right(r.indicatief, 2) == "00";
}

// "01 02" from "0102"; trailing blanks dropped.
std::string grouped_digits(const std::string& digits)
{
    // Gives the spaced form in which provision_entries keeps its codes, so that a start position
    // can be looked up among them.
    std::string shown;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        if (!shown.empty()) shown += ' ';
        shown += digits.substr(i, 2);
    }
    return text::rtrim(shown);
}

int find_code(const std::vector<list_entry>& list, const std::string& code)
{
    const std::string wanted = text::alltrim(code);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (text::alltrim(list[i].code) == wanted) return int(i);
    return -1;
}

// Finds the end of a range that opens at a heading: for "01" in the list 01, 0102, 0103, 02 it
// gives the index of 0103. A blank start matches each code and so gives the last entry.
int last_beginning_with(const std::vector<list_entry>& list, const std::string& start)
{
    const std::string wanted = text::alltrim(start);
    for (std::size_t i = list.size(); i-- > 0;)
        if (text::alltrim(list[i].code).starts_with(wanted)) return int(i);
    return -1;
}

// The remembered code, or the first (or last) entry when none is remembered or the
// remembered one is gone.
int chosen(const std::vector<list_entry>& list, const std::string& remembered, bool last)
{
    if (list.empty()) return -1;
    const int found = text::alltrim(remembered).empty() ? -1 : find_code(list, remembered);
    if (found >= 0) return found;
    return last ? int(list.size()) - 1 : 0;
}

std::string code_at(const std::vector<list_entry>& list, int index)
{
    return index >= 0 && index < int(list.size()) ? list[std::size_t(index)].code : std::string();
}

// The box the part code of a start position ticks.
int box_of_part(const std::string& part, int catalogue_year)
{
    if (part == "05") return box_vrij1;
    // Part 10 has a box of its own from catalogue year 2005 on; for earlier years it shares
    // box_deel1 with part 11.
    if (part == "10") return catalogue_year >= 2005 ? box_deel0 : box_deel1;
    if (part == "11") return box_deel1;
    if (part == "21") return box_deel21;
    if (part == "22") return box_verklaring;
    if (part == "23") return box_deel22;
    if (part == "30") return box_deel3;
    if (part == "32") return box_vrij2;
    if (part == "38") return box_vrij3;
    if (part == "40") return box_biljet;
    return -1;
}

// The eleven part boxes and their print memory.
int* memory_flag(bestek_print_memory& m, int box)
{
    // Callers walk from box_vrij1 to box_inschrijfstaat and use the pointer unchecked, so a box
    // added within that range needs a case here.
    switch (box) {
    case box_vrij1: return &m.print_vrij1;
    case box_deel0: return &m.print_deel0;
    case box_deel1: return &m.print_deel1;
    case box_deel21: return &m.print_deel21;
    case box_verklaring: return &m.print_verklaring;
    case box_deel22: return &m.print_deel22;
    case box_deel3: return &m.print_deel3;
    case box_vrij2: return &m.print_vrij2;
    case box_vrij3: return &m.print_vrij3;
    case box_biljet: return &m.print_biljet;
    case box_inschrijfstaat: return &m.print_inschrijfstaat;
    default: return nullptr;
    }
}

int* option_flag(settings& o, int box)
{
    // save_bestek writes through the result for each box without a test for null, so a new box
    // needs a case here. The last two boxes have an option but no place in the print memory.
    switch (box) {
    case box_vrij1: return &o.b_vrij1;
    case box_deel0: return &o.b_deel0;
    case box_deel1: return &o.b_deel1;
    case box_deel21: return &o.b_deel21;
    case box_verklaring: return &o.b_verklaring;
    case box_deel22: return &o.b_deel22;
    case box_deel3: return &o.b_deel3;
    case box_vrij2: return &o.b_vrij2;
    case box_vrij3: return &o.b_vrij3;
    case box_biljet: return &o.b_biljet;
    case box_inschrijfstaat: return &o.b_inschrijfstaat;
    case box_inhoudsopgave: return &o.printinhoudsopgave;
    case box_bijdrageformulier: return &o.b_bijdrageformulier;
    default: return nullptr;
    }
}

// The date and time of a print date "dd-mm-yyyyhhmm"; today and now when it has none.
void split_print_date(const std::string& stamp, text::date& day, std::string& hhmm,
                      const text::date& today, const std::string& now)
{
    // The time starts at position 11, counted from 1, right after the ten characters of the date.
    // A time without a readable date is replaced along with it.
    day = text::date::from_dmy(text::left(stamp, 10));
    hhmm = text::alltrim(text::substr(stamp, 11));
    if (day.empty()) {
        day = today;
        hhmm = now;
    }
}

std::string print_stamp(const settings& o)
{
    // Keeps only the digits of the time, so "15:30:20" becomes "1530" and the stamp has the form
    // that split_print_date reads.
    std::string digits;
    for (char c : o.printtijd)
        if (c >= '0' && c <= '9') digits += c;
    return o.printdatum.dmy() + text::left(digits, 4);
}

bool in_bstk(const bestek_document& d)
{
    return text::upper_ascii(text::alltrim(d.fold_mode)) == "BSTK";
}

} // namespace

bool is_notice(const bestek_document& d)
{
    return d.indicatief_width == 9;
}

bestek_document bestek_document_of(const locals& l, const xbase::table* t, bool trans_dbf)
{
    bestek_document d;
    d.catalogue_year = l.s_versie;
    d.fold_mode = l.fold_mode;
    d.layered = l.level;
    d.trans_dbf = trans_dbf;
    if (t) {
        const int f = t->field_index("indicatief");
        if (f >= 0) d.indicatief_width = t->field(f).width;
        d.d831 = t->has_field("d831");
        d.postext_field = t->has_field("postext");
    }
    return d;
}

std::vector<bestek_row> bestek_rows_of(xbase::table& t)
{
    std::vector<bestek_row> rows;
    // The loop below runs the table to its end, so the guard has to be in place before the first
    // move.
    const xbase::position_guard keep(t);
    if (t.has_tag("zp1")) t.set_order("zp1");
    const bool has_postext = t.has_field("postext");
    const bool has_opmaak = t.has_field("opmaakcode");
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string part = text::alltrim(t.get("bestekdeel").as_string());
        // Only the items and the provisions are read, and their text lines for the
        // alternative item numbers.
        if (part != "23" && part != "30") continue;
        bestek_row r;
        r.bestekdeel = part;
        r.indicatief = t.get("indicatief").as_string();
        r.regelnr = int(t.get("regelnr").as_number());
        if (has_opmaak) r.opmaakcode = t.get("opmaakcode").as_string();
        if (has_postext) r.postext = t.get("postext").as_string();
        // The rich text where the document has one, as the structure tree shows it.
        if (r.regelnr == 0) r.plain_text = document::row_plain_text(t);
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<list_entry> item_entries(const std::vector<bestek_row>& rows)
{
    std::vector<list_entry> list;
    for (const bestek_row& r : rows) {
        if (!is_heading_row(r, "23")) continue;
        const std::string code = text::left(r.indicatief, 6);
        const std::string two = text::left(code, 2);
        // These groups and the two codes below stay out of the list, so they cannot be chosen as a
        // bound.
        if (two == "92" || two == "93" || two == "94" || two == "96") continue;
        if (code == "918880" || code == "919990") continue;
        std::string t = entry_text(r);
        // Headings with a code of fewer than four characters, such as "01", are shown in capitals;
        // "0102" keeps its own case.
        if (text::len(text::alltrim(code)) < 4) t = text::upper(t);
        list.push_back({code, t});
    }
    return list;
}

// Codes are kept as shown, cut back to the levels in use: "010000" becomes "01", "010200" becomes
// "01 02" and "010203" becomes "01 02 03". save_bestek turns them back into six digits.
std::vector<list_entry> provision_entries(const std::vector<bestek_row>& rows)
{
    std::vector<list_entry> list;
    for (const bestek_row& r : rows) {
        if (!is_heading_row(r, "30")) continue;
        if (text::upper_ascii(text::alltrim(r.opmaakcode)) == "L") continue;
        const std::string code = text::padr(text::left(r.indicatief, 6), 6);
        const std::string chapter = code.substr(0, 2), paragraph = code.substr(2, 2),
                          article = code.substr(4, 2);
        std::string shown = chapter;
        if (paragraph != "00") {
            shown += " " + paragraph;
            if (article != "00") shown += " " + article;
        }
        list.push_back({shown, entry_text(r)});
    }
    return list;
}

const char* bestek_box_caption(bestek_box b)
{
    static const char* const captions[bestek_box_count] = {
        "Vrije gedeelte voor bestek",
        "Deel 0. Totstandkoming overeenkomst",
        "Deel 1. Algemeen",
        "Deel 2.1. Algemene gegevens",
        "Verklaring deel 2.2",
        "Deel 2.2. Nadere beschrijving",
        "Deel 3. Bepalingen",
        "Vrije gedeelte na bestek",
        "Vrije gedeelte voor inschrijvingsdocumenten",
        "Inschrijvingsbiljet",
        "Inschrijvingsstaat",
        "Inhoudsopgave",
        "Bijdrageformulier",
    };
    return captions[b];
}

void bestek_page::select_all()
{
    for (check_control& b : boxes) b.checked = true;
    // An empty list keeps its bounds as they are, since 0 would point at an entry that does not
    // exist.
    if (!posten.empty()) {
        vanpost = 0;
        tmpost = int(posten.size()) - 1;
    }
    if (!bepalingen.empty()) {
        vanbepaling = 0;
        tmbepaling = int(bepalingen.size()) - 1;
    }
}

void bestek_page::deselect_all()
{
    for (check_control& b : boxes) b.checked = false;
}

// The four pick methods also tick the part whose range they change, so a newly chosen bound does
// not stand beside an unticked part.
void bestek_page::pick_vanpost(int index)
{
    vanpost = index;
    boxes[box_deel22].checked = true;
}

void bestek_page::pick_tmpost(int index)
{
    tmpost = index;
    boxes[box_deel22].checked = true;
}

void bestek_page::pick_vanbepaling(int index)
{
    vanbepaling = index;
    boxes[box_deel3].checked = true;
}

void bestek_page::pick_tmbepaling(int index)
{
    tmbepaling = index;
    boxes[box_deel3].checked = true;
}

void open_bestek(settings& o, bestek_page& page, option_store& store, const bestek_document& doc,
                 const std::vector<bestek_row>& rows, bestek_print_memory& memory,
                 const text::date& today, const std::string& now)
{
    o.printinschrijfstaat = stored_flag(store, "printinschrijfstaat", 1);
    o.inschr_legeregel = stored_flag(store, "inschr_legeregel", 0);
    o.nieuwepaginabijxcijfers =
        std::clamp(stored_int(store, "nieuwepaginaBijXcijfers", 0), 0, 4);
    o.nota_achterelkaar = stored_flag(store, "nota_achterelkaar", 1);
    o.weduwewezen = stored_flag(store, "weduwewezen", 1);
    o.printinhoudsopgave = stored_flag(store, "printinhoudsopgave", 1);
    o.printrawlogo = stored_flag(store, "PrintRAWlogo", 0);
    o.tekstverkleinen = 0;
    o.c_postext = 0;
    o.b_notities = 0;
    o.alternatievedatum_bstk = 0;
    split_print_date(memory.afdrukdatum_bstk, o.printdatum2, o.printtijd2, today, now);

    page = bestek_page{};
    check_control& deel0 = page.boxes[box_deel0];
    // From 2015 on the box is disabled and its memory cleared, which must happen before the loop
    // below copies the memory into the ticks. Years 2005 to 2014 leave the box to the user;
    // earlier years disable it.
    if (doc.catalogue_year >= 2015) {
        deel0.enabled = false;
        memory.print_deel0 = 0;
    } else {
        deel0.enabled = doc.catalogue_year >= 2005;
    }
    for (int b = box_vrij1; b <= box_inschrijfstaat; ++b)
        page.boxes[std::size_t(b)].checked = *memory_flag(memory, b) == 1;
    page.boxes[box_inhoudsopgave].checked = o.printinhoudsopgave == 1;

    page.posten = item_entries(rows);
    page.bepalingen = provision_entries(rows);
    page.vanpost = chosen(page.posten, memory.print_vanpost, false);
    page.tmpost = chosen(page.posten, memory.print_tmpost, true);
    page.vanbepaling = chosen(page.bepalingen, memory.print_vanbepaling, false);
    page.tmbepaling = chosen(page.bepalingen, memory.print_tmbepaling, true);

    // Derived from the catalogue year at each opening and not remembered: ticked from 2010 on.
    o.b_bijdrageformulier = doc.catalogue_year >= 2010 ? 1 : 0;
    page.boxes[box_bijdrageformulier].checked = o.b_bijdrageformulier == 1;

    if (is_notice(doc)) {
        for (bestek_box b : {box_inschrijfstaat, box_biljet, box_vrij3})
            page.boxes[b].visible = false;
        page.nota_shown = true;
    }
}

// A blank start leaves the remembered choice alone. Otherwise only the box of the start's part
// stays ticked, and for a part without a box none does.
void apply_start(bestek_page& page, const std::string& start, const bestek_document& doc)
{
    if (text::alltrim(start).empty()) return;
    page.deselect_all();
    const std::string part = text::left(start, 2);
    const std::string position = text::substr(start, 3);
    const int box = box_of_part(part, doc.catalogue_year);
    if (box < 0) return;
    page.boxes[std::size_t(box)].checked = true;
    if (part == "23") {
        // For start "230102" and the items 0102, 010203 and 0103 the range becomes 0102 to 010203.
        // A code that is not found leaves its bound as it was.
        const int from = find_code(page.posten, position);
        if (from >= 0) page.vanpost = from;
        const int to = last_beginning_with(page.posten, position);
        if (to >= 0) page.tmpost = to;
    } else if (part == "30") {
        const std::string shown = grouped_digits(text::alltrim(position));
        const int from = find_code(page.bepalingen, shown);
        if (from >= 0) page.vanbepaling = from;
        const int to = last_beginning_with(page.bepalingen, shown);
        if (to >= 0) page.tmbepaling = to;
    }
}

// The order of steps matters: the boxes go into the options first, some options are stored before
// a notice overrides them, and the bounds follow because they depend on the final tmdeel.
void save_bestek(settings& o, const bestek_page& page, const std::string& cstart,
                 const std::string& cend, option_store& store, const bestek_document& doc,
                 bestek_print_memory& memory)
{
    for (int b = 0; b < bestek_box_count; ++b)
        *option_flag(o, b) = page.boxes[std::size_t(b)].checked ? 1 : 0;

    const bool from_start = !text::alltrim(cstart).empty();
    // The first two characters are the part, the rest the position. A blank start or end opens the
    // range to 04 or 40.
    o.vandeel = from_start ? text::left(cstart, 2) : "04";
    o.vanpost = from_start ? text::substr(cstart, 3) : std::string();
    const bool to_end = !text::alltrim(cend).empty();
    o.tmdeel = to_end ? text::left(cend, 2) : "40";
    o.tmpost = to_end ? text::substr(cend, 3) : std::string();

    store_number(store, "printinschrijfstaat", o.printinschrijfstaat);
    store_number(store, "nieuwepaginaBijXcijfers", o.nieuwepaginabijxcijfers);
    store_number(store, "nota_achterelkaar", o.nota_achterelkaar);

    // After storing, so the user's own choices come back for the next bestek.
    if (is_notice(doc)) {
        if (o.tmdeel == "40") o.tmdeel = "39";
        o.printinschrijfstaat = 0;
        if (o.nota_achterelkaar == 1) o.nieuwepaginabijxcijfers = 0;
    }

    // Different parts at the two ends mean that the range can span items and provisions, so both
    // lists supply their bounds; with 23 at both ends only the items do.
    const bool whole_range = o.vandeel != o.tmdeel;
    if (o.vandeel == "23" || whole_range) {
        o.vanpost = text::padr(code_at(page.posten, page.vanpost), 6);
        o.tmpost = text::padr(code_at(page.posten, page.tmpost), 6);
        // A start on the first entry, or an end on the last, is remembered as empty. chosen then
        // takes the first or last entry of the list as it is at the next opening, even if entries
        // were added.
        memory.print_vanpost = page.vanpost <= 0 ? std::string() : o.vanpost;
        memory.print_tmpost =
            page.tmpost < 0 || page.tmpost == int(page.posten.size()) - 1 ? std::string()
                                                                           : o.tmpost;
    }
    if (o.vandeel == "30" || whole_range) {
        auto digits = [](const std::string& shown) {
            std::string d = shown;
            std::erase(d, ' ');
            // Fills in the dropped levels again: "01 02" becomes "010200", and an empty choice
            // becomes "000000".
            return text::padr(d, 6, U'0');
        };
        const std::string van = code_at(page.bepalingen, page.vanbepaling);
        const std::string tm = code_at(page.bepalingen, page.tmbepaling);
        o.vanbepaling = digits(van);
        o.tmbepaling = digits(tm);
        // The memory gets the spaced form and not the six digits, because find_code compares it
        // with the codes in the list.
        memory.print_vanbepaling = page.vanbepaling <= 0 ? std::string() : van;
        memory.print_tmbepaling =
            page.tmbepaling < 0 || page.tmbepaling == int(page.bepalingen.size()) - 1
                ? std::string()
                : tm;
    }

    for (int b = box_vrij1; b <= box_inschrijfstaat; ++b)
        *memory_flag(memory, b) = page.boxes[std::size_t(b)].checked ? 1 : 0;
    // Built from printdatum and printtijd, which use_alternative_date sets, so that choice has to
    // be made before saving.
    memory.afdrukdatum_bstk = print_stamp(o);

    memory.b_deel0nietafdrukken = o.b_deel0 == 1 ? 0 : 1;
    store_number(store, "printinhoudsopgave", o.printinhoudsopgave);
    store_number(store, "PrintRAWlogo", o.printrawlogo);
    store_number(store, "weduwewezen", o.weduwewezen);
    store_number(store, "inschr_legeregel", o.inschr_legeregel);
}

// Two of the flags depend on the current options, so the result is out of date once
// c_blancostaartblad or taal changes.
inschrijf_controls inschrijf_visibility(const bestek_document& doc, const settings& o)
{
    inschrijf_controls c;
    const bool bstk = in_bstk(doc);
    c.blanco_shown = !bstk;
    c.metasom_shown = c.blanco_shown && o.c_blancostaartblad == 1;
    c.gedaante_shown = !bstk;
    c.de_shown = !bstk;
    c.taal_shown = !bstk && doc.trans_dbf;
    c.duitse_shown = c.taal_shown && o.taal == 49;
    c.postext_shown = !bstk && doc.postext_field;
    return c;
}

const std::array<language_entry, 3>& print_languages()
{
    // The numbers are the values of taal. 31 and 49 are also written out in open_inschrijfstaat,
    // and 49 in inschrijf_visibility, so they must change together.
    static const std::array<language_entry, 3> languages{
        {{"Nederlands", 31}, {"Duits", 49}, {"Engels", 44}}};
    return languages;
}

std::string date_in_words(const text::date& d)
{
    static const char* const months[12] = {"januari", "februari", "maart",     "april",
                                           "mei",     "juni",     "juli",      "augustus",
                                           "september", "oktober", "november", "december"};
    if (d.empty()) return {};
    return std::to_string(d.day()) + " " + months[d.month() - 1] + " " +
           std::to_string(d.year());
}

void open_inschrijfstaat(settings& o, option_store& store, const bestek_document& doc,
                         const bestek_print_memory& memory, const text::date& today,
                         const std::string& now)
{
    o.printinschrijfstaat = 1;
    o.printinschrijfbiljet = stored_flag(store, "printinschrijfbiljet", 0);
    o.printvoorbladinschrijfstaat = stored_flag(store, "printvoorbladinschrijfstaat", 1);
    o.inschr_legeregel = stored_flag(store, "inschr_legeregel", 0);
    o.inschr_gedaante = text::left(store.get("inschr_gedaante", group), 30);
    // The longest month gives 17 characters, as in "30 september" with a four-digit year, so the
    // cut at 20 loses nothing.
    o.inschr_de = text::left(date_in_words(today), 20);
    o.tekstverkleinen = 0;
    o.printinhoudsopgave = 0;

    // With trans_dbf set the language starts as German (49) if there is a d831 field and as Dutch
    // (31) if not. Without trans_dbf it stays 0, though d831 still switches on c_duitselayout.
    o.taal = 0;
    o.c_duitselayout = 0;
    if (doc.d831) {
        o.c_duitselayout = 1;
        if (doc.trans_dbf) o.taal = 49;
    } else if (doc.trans_dbf) {
        o.taal = 31;
    }
    // A d831 field forces the option on, a postext field alone leaves it to the stored value, and
    // without either it is off.
    if (doc.d831)
        o.c_postext = 1;
    else if (doc.postext_field)
        o.c_postext = stored_flag(store, "c_postext", 0);
    else
        o.c_postext = 0;

    const bool bstk = in_bstk(doc);
    // Comes after the choices above because BSTK overrules them. The two c_blanco options are not
    // loaded in this mode, which is why save_inschrijfstaat skips them too: storing them would
    // replace the user's values with whatever the settings held.
    if (bstk) {
        o.c_postext = 0;
        o.taal = 0;
    } else {
        o.c_blancostaartblad = stored_flag(store, "c_blancostaartblad", 0);
        o.c_blancostaartmetasom = stored_flag(store, "c_blancostaartmetasom", 0);
    }
    o.alternatievedatum_inschr = 0;
    split_print_date(memory.afdrukdatum_inschr, o.printdatum2, o.printtijd2, today, now);
    o.b_bijdrageformulier = bstk && doc.catalogue_year >= 2010 ? 1 : 0;
}

void save_inschrijfstaat(settings& o, option_store& store, const bestek_document& doc,
                         bestek_print_memory& memory)
{
    store_number(store, "printinschrijfbiljet", o.printinschrijfbiljet);
    store_number(store, "printvoorbladinschrijfstaat", o.printvoorbladinschrijfstaat);
    store_number(store, "inschr_legeregel", o.inschr_legeregel);
    store.set("inschr_gedaante", group, o.inschr_gedaante);
    if (!in_bstk(doc)) {
        store_number(store, "c_blancostaartblad", o.c_blancostaartblad);
        store_number(store, "c_blancostaartmetasom", o.c_blancostaartmetasom);
    }
    memory.afdrukdatum_inschr = print_stamp(o);
}

void open_bouwstoffen(settings& o)
{
    o.b_bouwstoffen = 1;
}

// Switching on also sets isdatumafdrukken; switching off brings back the current date and time but
// leaves that option as it is.
void use_alternative_date(settings& o, bool on, const text::date& today, const std::string& now)
{
    if (on) {
        o.isdatumafdrukken = 1;
        o.printdatum = o.printdatum2;
        o.printtijd = o.printtijd2;
    } else {
        o.printdatum = today;
        o.printtijd = now;
    }
}

// One item whose first text line carries an alternative number is enough. bestek_rows_of keeps the
// text lines beside the headings for this test.
int initpostext(const std::vector<bestek_row>& rows)
{
    for (const bestek_row& r : rows)
        if (text::alltrim(r.bestekdeel) == "23" && r.regelnr == 1 &&
            !text::alltrim(r.postext).empty())
            return 1;
    return 0;
}

} // namespace tarnok
