/*
 * Moves the estimate's print options between the option store, the settings and the dialog page.
 * Options are kept per named set, the set's name serving as the store's group, and two tables of
 * keys and settings members drive both directions. load_estimate fills the settings from the
 * chosen set, then the column list, the dependent options and the layout; store_estimate takes the
 * page's ticks back, stores the set and afterwards adjusts the settings for the print at hand.
 * estimate_rules changes settings as well as reporting control states, so it belongs after a
 * change to the options it reads.
 */
#include "print/dialog/estimate_options.h"

#include "platform/text/strings.h"
#include "print/engine/settings.h"

#include <algorithm>

namespace tarnok {

namespace {

// The store keeps a group under its first 20 characters.
constexpr long group_width = 20;

// Reads and writes numbers in one set's group; a non-empty `in` names another group for a single
// call. It holds references, so the store and the group string must outlive it.
struct set_store
{
    option_store& store;
    const std::string& group;

    int number(const std::string& key, int fallback, const std::string& in = {}) const
    {
        return int(read_number(store.get(key, in.empty() ? group : in), fallback));
    }
    void put(const std::string& key, double value, const std::string& in = {}) const
    {
        store.set(key, in.empty() ? group : in, stored_number(value));
    }
};

// The estimate options with a key of their own name, in the set's group, and their
// defaults.
struct keyed_option
{
    const char* key;
    int settings::*field;
    int fallback;
};

// Both load_estimate and store_estimate run through this table, so an option added here is read
// and written alike. The key is the stored name and can differ from the member, as in
// c_nieuwepaginaBijXcijfers; changing it would lose touch with values already stored.
const std::vector<keyed_option>& keyed_options()
{
    static const std::vector<keyed_option> options = {
        {"c_inschrijfprijzen", &settings::c_inschrijfprijzen, 1},
        {"c_werkbeschrijvingen", &settings::c_werkbeschrijvingen, 0},
        {"c_werkpakketten", &settings::c_werkpakketten, 1},
        {"c_tarieven", &settings::c_tarieven, 1},
        {"c_lagen", &settings::c_lagen, 2},
        {"c_blancostaartblad", &settings::c_blancostaartblad, 0},
        {"c_blancostaartmetasom", &settings::c_blancostaartmetasom, 0},
        {"c_verschil", &settings::c_verschil, 0},
        {"c_btwverdelen", &settings::c_btwverdelen, 0},
        {"c_staartverdelen", &settings::c_staartverdelen, 0},
        {"c_budgetten", &settings::c_budgetten, 0},
        {"c_notities", &settings::c_notities, 0},
        {"c_subpostennietafdrukken", &settings::c_subpostennietafdrukken, 1},
        {"c_bedrag0nietafdrukken", &settings::c_bedrag0nietafdrukken, 0},
        {"c_nieuwepaginaBijXcijfers", &settings::c_nieuwepaginabijxcijfers, 0},
        {"c_legeregel", &settings::c_legeregel, 0},
        {"c_koponderbouwing", &settings::c_koponderbouwing, 0},
        {"c_legeregelwp", &settings::c_legeregelwp, 0},
        {"c_tussenposttotaal", &settings::c_tussenposttotaal, 0},
        {"c_nieuwepaginastaart", &settings::c_nieuwepaginastaart, 1},
        {"c_teksttotaal", &settings::c_teksttotaal, 1},
        {"inschr_legeregel", &settings::inschr_legeregel, 0},
    };
    return options;
}

// "dd-mm-yyyyhhmm" of the printed date and time.
std::string stamp_of(const settings& o)
{
    // Separators are dropped and the first four digits kept: "14:05:30" becomes "1405", giving
    // "05-03-20111405" for 5 March 2011. load_estimate splits it again after the tenth character.
    std::string digits;
    for (char c : o.printtijd)
        if (c >= '0' && c <= '9') digits += c;
    return o.printdatum.dmy() + text::left(digits, 4);
}

} // namespace

// ticked_when is the settings value that shows as a tick. For "Verrekenmethode" it is 0, so a
// stored 0 ticks the box and clearing the box yields 1.
const std::vector<estimate_column>& estimate_columns()
{
    static const std::vector<estimate_column> columns = {
        {"Bestekspostnummer", "c_postnr", &settings::c_postnr, 1, 1},
        {"Alternatief postnummer", "c_postext", &settings::c_postext, 1, 0},
        {"BTW", "c_btw", &settings::c_btw, 1, 0},
        {"Verrekenmethode", "c_kolomverrekenbaarniet", &settings::c_kolomverrekenbaarniet, 0, 0},
        {"Bedrag subpost", "c_bedragensubposten", &settings::c_bedragensubposten, 1, 0},
        {"Werkpakketnummer", "c_wpnummers", &settings::c_wpnummers, 1, 0},
        {"Werkpakketbedrag", "c_wpbedragen", &settings::c_wpbedragen, 1, 1},
        {"Tariefnummer", "c_tvnummers", &settings::c_tvnummers, 1, 0},
        {"Tariefhoeveelheid", "c_tvhoeveelheden", &settings::c_tvhoeveelheden, 1, 1},
        {"Aantal tarief", "c_tvaantaltarief", &settings::c_tvaantaltarief, 1, 0},
        {"Productie", "c_tvproducties", &settings::c_tvproducties, 1, 1},
        {"Tariefbedrag", "c_tvbedragen", &settings::c_tvbedragen, 1, 1},
        {"Hoev. res. verpl. tarief", "c_tvtariefhvr", &settings::c_tvtariefhvr, 1, 0},
        {"Productiekader", "c_tvprodkader", &settings::c_tvprodkader, 1, 0},
        {"Deelprijs", "c_tvdeelprijzen", &settings::c_tvdeelprijzen, 1, 0},
        {"Opslagpercentage", "c_tvopslagpercentage", &settings::c_tvopslagpercentage, 1, 0},
        {"Kostprijs per eenheid", "c_tvkostprijs", &settings::c_tvkostprijs, 1, 0},
        {"Kosten", "c_tvkosten", &settings::c_tvkosten, 1, 0},
    };
    return columns;
}

estimate_controls estimate_rules(settings& o, const estimate_context& c)
{
    estimate_controls s;
    s.werkpakketten_shown = !c.layered;
    s.lagen_shown = c.layered;
    s.lagen_enabled = o.c_tarieven == 1;
    s.tarieven_caption = c.layered ? "Elementen" : "Tarieven";
    s.verschil_enabled = o.c_werkpakketten == 1 || o.c_tarieven == 1;
    // An option whose control is disabled is also set to 0, so a value chosen earlier cannot still
    // affect the print. Ticking the parent option again does not bring the old value back.
    if (!s.verschil_enabled) o.c_verschil = 0;
    s.legeregelwp_enabled = o.c_werkpakketten == 1;
    if (!s.legeregelwp_enabled) o.c_legeregelwp = 0;
    s.metasom_enabled = o.c_blancostaartblad == 1;
    s.gedaante_enabled = o.c_teksttotaal == 0;
    s.taal_shown = c.doc.trans_dbf;
    s.postext_row = c.doc.postext_field;
    s.vorad_hidden = c.vorad;
    return s;
}

void calculatiekolommen(const settings& o, estimate_page& page, const estimate_context& c)
{
    page.rows.clear();
    page.ticks.clear();
    const auto& columns = estimate_columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // page.rows holds indexes into estimate_columns, because leaving this column out shifts
        // the rest: without postext, row 1 is column 2, "BTW". rows and ticks must stay the same
        // length and order.
        if (columns[i].field == &settings::c_postext && !c.doc.postext_field) continue;
        page.rows.push_back(i);
        page.ticks.push_back(o.*columns[i].field == columns[i].ticked_when);
    }
}

void read_columns(settings& o, const estimate_page& page)
{
    const auto& columns = estimate_columns();
    for (std::size_t r = 0; r < page.rows.size(); ++r) {
        const estimate_column& col = columns[page.rows[r]];
        // An unticked box gets the opposite of ticked_when. Columns without a row on the page are
        // not touched, so c_postext keeps its value when it is not listed.
        const int other = col.ticked_when == 1 ? 0 : 1;
        o.*col.field = page.ticks[r] ? col.ticked_when : other;
    }
}

std::vector<std::string> stored_sets(option_store& store)
{
    std::string list = store.get("c_instellingen", "algemeen");
    // An empty or blank list counts as having just the general set.
    if (text::alltrim(list).empty()) list = "algemeen";
    std::vector<std::string> sets{"algemeen"};
    std::size_t at = 0;
    bool first = true;
    while (at <= list.size()) {
        const std::size_t comma = list.find(',', at);
        const std::string name =
            text::alltrim(list.substr(at, comma == std::string::npos ? std::string::npos
                                                                     : comma - at));
        // The first name is always "algemeen".
        if (!first && !name.empty()) sets.push_back(name);
        first = false;
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return sets;
}

bool same_set(const std::string& a, const std::string& b)
{
    // Names that differ only in case, in outer blanks or beyond the 20th character address the
    // same set, so they have to compare as equal.
    return text::upper(text::left(text::alltrim(a), group_width)) ==
           text::upper(text::left(text::alltrim(b), group_width));
}

layout_controls load_estimate(settings& o, estimate_page& page, option_store& store,
                              const estimate_context& c, const bestek_print_memory& memory)
{
    const std::string group = page.chosen_set();
    page.current = group;
    const set_store s{store, group};
    o.printinschrijfstaat = 0;
    for (const keyed_option& k : keyed_options()) o.*k.field = s.number(k.key, k.fallback);
    // Stored numbers can lie outside what the options allow, so they are brought into range: a
    // c_lagen of 0 becomes 1 and 30 becomes 26.
    o.c_nieuwepaginabijxcijfers = std::clamp(o.c_nieuwepaginabijxcijfers, 0, 4);
    o.c_lagen = std::clamp(o.c_lagen, 1, 26);
    o.c_teksttotaal = std::clamp(o.c_teksttotaal, 0, 2);
    const auto& columns = estimate_columns();
    // Any stored value other than 0 becomes 1, because the ticks are found by comparing with
    // exactly 0 or 1.
    for (std::size_t i = 0; i < columns.size(); ++i)
        o.*columns[i].field = s.number(columns[i].key, columns[i].fallback) != 0 ? 1 : 0;
    // This option is shared by all sets: it is read from and written to "algemeen", whichever set
    // is chosen.
    o.c_totaalinclbtw = s.number("c_totaalinclbtw", 0, "algemeen") != 0 ? 1 : 0;

    // The document overrules the stored set here. A D83 document gets the column switched on even
    // without a postext field. This has to come before calculatiekolommen, which takes the ticks
    // from these values.
    if (c.doc.d831)
        o.c_postext = 1;
    else if (!c.doc.postext_field)
        o.c_postext = 0;
    o.taal = c.doc.trans_dbf ? 31 : 0;
    o.inschr_gedaante = text::left(store.get("inschr_gedaante", group), 30);
    // The date is made afresh from today at each load and not taken from the set, unlike
    // inschr_gedaante above.
    o.inschr_de = text::left(date_in_words(c.today), 20);

    o.weduwewezen = 0;
    o.printinhoudsopgave = 0;
    o.printrawlogo = 0;
    o.b_deel0 = 1;
    o.b_bijdrageformulier = 0;

    o.alternatievedatum_calc = 0;
    o.printdatum2 = text::date::from_dmy(text::left(memory.afdrukdatum_calc, 10));
    o.printtijd2 = text::alltrim(text::substr(memory.afdrukdatum_calc, 11));
    // Without a remembered print date both date and time fall back to the present, so an old time
    // is never paired with today's date.
    if (o.printdatum2.empty()) {
        o.printdatum2 = c.today;
        o.printtijd2 = c.now;
    }
    calculatiekolommen(o, page, c);
    // Called for its effect on dependent options in the set just loaded; the returned control
    // states are not used here.
    estimate_rules(o, c);
    return initopmaak(o, 1, group, store, c.fonts, c.now);
}

void store_estimate(settings& o, estimate_page& page, option_store& store,
                    const estimate_context& c, bestek_print_memory& memory)
{
    std::string list;
    // The names are joined with commas, so a name containing one would come back as two sets.
    // stored_sets ignores the first name, so "algemeen" has to lead page.sets.
    for (const std::string& name : page.sets) list += (list.empty() ? "" : ",") + name;
    store.set("c_instellingen", "algemeen", list);
    const std::string group = page.chosen_set();
    const set_store s{store, group};

    o.vandeel = page.vanpos;
    o.tmdeel = page.tmpos;
    // The ticks must be back in the settings before the loop below stores the columns; otherwise
    // the values from before the user's changes would be saved.
    read_columns(o, page);
    const auto& columns = estimate_columns();
    for (std::size_t i = 0; i < columns.size(); ++i) s.put(columns[i].key, o.*columns[i].field);
    s.put("c_totaalinclbtw", o.c_totaalinclbtw, "algemeen");
    for (const keyed_option& k : keyed_options()) s.put(k.key, o.*k.field);
    store.set("inschr_gedaante", group, o.inschr_gedaante);
    // The stamp comes from printdatum and printtijd; the next load offers it as printdatum2 and
    // printtijd2.
    memory.afdrukdatum_calc = stamp_of(o);

    // These options go to 0 after the set has been stored, so the zeros apply to this print while
    // the set keeps the user's choices. Moved above the store loop, this would overwrite them.
    if (c.vorad)
        for (int settings::*f :
             {&settings::c_btwverdelen, &settings::c_staartverdelen, &settings::c_blancostaartblad,
              &settings::c_tussenposttotaal, &settings::c_verschil,
              &settings::c_nieuwepaginastaart})
            o.*f = 0;
    if (o.taal == 49) o.c_duitselayout = 1;
    o.b_inschrijfstaat = 0;

    memory.b_deel0nietafdrukken = 0;
    s.put("printinhoudsopgave", o.printinhoudsopgave);
    s.put("PrintRAWlogo", o.printrawlogo);
    s.put("weduwewezen", o.weduwewezen);
    s.put("inschr_legeregel", o.inschr_legeregel);
    // Uses the same kind number 1 and the same group as initopmaak in load_estimate, so that the
    // layout is saved with the set it was loaded from.
    saveopmaak(o, 1, group, store);
}

} // namespace tarnok
