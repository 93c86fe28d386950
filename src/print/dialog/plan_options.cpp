/*
 * Prepares and keeps the dialog choices for several kinds of plans, forms and element lists. Each
 * `open_` function fills the settings before the dialog shows, and the matching `save_` function,
 * where there is one, puts the user's choices back. Some choices go to the option store and others
 * to the `bestek_print_memory` the caller passes, so a pair has to agree on the place of each
 * value. The remaining functions check dates and take apart or build the small coded texts these
 * dialogs work with.
 */
#include "print/dialog/plan_options.h"

#include "platform/text/strings.h"
#include "print/dialog/page_options.h"
#include "print/engine/settings.h"

namespace tarnok {

namespace {

std::string two_digits(int n)
{
    // 7 gives "07", which keeps register entries at a fixed width.
    return text::padl(std::to_string(n), 2, U'0');
}

} // namespace

void open_keuringsplan(settings& o, option_store& store)
{
    // These three start switched on at each opening; the fourth choice is the one remembered.
    o.keur_directie = 1;
    o.keur_opzichter = 1;
    o.keur_documenten = 1;
    o.keur_toetsingsplan = stored_int(store, "keur_toetsingsplan", 0) != 0 ? 1 : 0;
}

void save_keuringsplan(settings& o, option_store& store)
{
    store_number(store, "keur_toetsingsplan", o.keur_toetsingsplan);
    // Changes the settings for this print and is not stored, so the next `open_keuringsplan` sets
    // `keur_directie` to 1 again.
    if (o.keur_toetsingsplan == 1) o.keur_directie = 0;
}

void open_vgplan(settings& o, vg_page& page, option_store& store, const bestek_print_memory& m)
{
    o.vg_kennis = m.print_vg1;
    o.vg_plan = m.print_vg2;
    o.vg_dossier = m.print_vg3;
    o.vg_overig = m.print_vg4;
    o.vg_inhoud = stored_int(store, "vg_inhoud", 1) != 0 ? 1 : 0;
    o.vg_fase = m.print_vgfase;
    o.vg_datumselectie = m.print_vgdatum;
    o.vg_datumvan = m.print_vgvan;
    o.vg_datumtm = m.print_vgtm;
    o.vg_sortering = stored_int(store, "vg_sortering", 1);
    o.vg_bundelen = stored_int(store, "vg_bundelen", 3);
    // Anything but 1 in the memory counts as off.
    o.isconcept = m.print_vgconcept == 1 ? 1 : 0;
    page = vg_page{};
    // Comes last because the phase decides `vg_kennis` and `vg_dossier`, over the values taken
    // from the memory above; `vg_plan` and `vg_overig` keep theirs.
    apply_phase(o, page);
}

void apply_phase(settings& o, vg_page& page)
{
    // Phase 2 switches both parts off and any other phase switches both on, whatever was chosen
    // before. Settings and page are set together so that they cannot disagree.
    const bool execution = o.vg_fase == 2;
    o.vg_kennis = execution ? 0 : 1;
    o.vg_dossier = execution ? 0 : 1;
    page.kennis = {o.vg_kennis == 1, !execution, true};
    page.dossier = {o.vg_dossier == 1, !execution, true};
}

void save_vgplan(settings& o, option_store& store, bestek_print_memory& m)
{
    m.print_vg1 = o.vg_kennis;
    m.print_vg2 = o.vg_plan;
    m.print_vg3 = o.vg_dossier;
    m.print_vg4 = o.vg_overig;
    m.print_vgfase = o.vg_fase;
    m.print_vgdatum = o.vg_datumselectie;
    m.print_vgvan = o.vg_datumvan;
    m.print_vgtm = o.vg_datumtm;
    // Sorting, bundling and contents go to the store, where `open_vgplan` reads them with defaults
    // 1, 3 and 1; the other choices go back to the memory.
    store_number(store, "vg_sortering", o.vg_sortering);
    store_number(store, "vg_bundelen", o.vg_bundelen);
    store_number(store, "vg_inhoud", o.vg_inhoud);
    m.print_vgconcept = o.isconcept;
}

bool valid_date_entry(const std::string& entry)
{
    // An empty box holds its separators only.
    if (entry.find_first_of("0123456789") == std::string::npos) return true;
    // The entry must survive reading and writing back unchanged, so a text that `dmy` would write
    // differently is refused.
    return text::date::from_dmy(entry).dmy() == entry;
}

const std::array<registration_form, 15>& registration_forms()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The codes have two characters, the width `updated_register` compares.
    static const std::array<registration_form, 15> forms{{
        {"Option05", "Standaardgegevens", "05"},
        {"Option10", "Registratie meer- en minderwerk", "10"},
        {"Option15", "Prijsvorming meer- en minderwerk", "15"},
        {"Option20", "Opdracht meer- en minderwerk", "20"},
        {"Option25", "Verklaring ingebruikname bouwterrein", "25"},
        {"Option30", "Startmelding uitvoering", "30"},
        {"Option35", "Gereedmelding uitvoering", "35"},
        {"Option40", "Procesverbaal van oplevering", "40"},
        {"Option45", "Procesverbaal van overdracht", "45"},
        {"Option60", "Grondwateronttrekking", "60"},
        {"Option62", "Grondwaterbelasting", "62"},
        {"Option65", "Rolbericht", "65"},
        {"Option70", "Tekeningenlijst", "70"},
        {"Option75", "Schade-aangifte", "75"},
        {"Option79", "Kennisgeving", "79"},
    }};
    return forms;
}

void open_registration(settings& o, registration_page& page)
{
    // Starts from a fresh page and empty fields, so nothing of an earlier form stays behind.
    page = registration_page{};
    o.rf_kopregels = 0;
    o.rf_volgnummer.clear();
    o.rf_onderdelen.clear();
}

int registratieformuliervolgnummer(settings& o, registration_page& page, const std::string& form,
                                   int latest)
{
    page.form = form;
    page.versions.clear();
    // Newest first: a `latest` of 3 lists "3", "2", "1" and selects "3". With 0 the list and the
    // selected number stay empty.
    for (int v = latest; v >= 1; --v) page.versions.push_back(std::to_string(v));
    o.rf_volgnummer = latest >= 1 ? std::to_string(latest) : std::string();
    return latest;
}

// The register is a row of five-character entries without separators, such as "05=0110=02".
// Setting form "10" to version 3 gives "05=0110=03". `form` must have exactly two characters, or
// the entries no longer line up.
std::optional<std::string> updated_register(const std::string& regtekst, const std::string& form,
                                            int version)
{
    // A version outside 0 to 99 does not fit the two digits of an entry; the empty answer means
    // there is no new register text.
    if (version < 0 || version > 99) return std::nullopt;
    std::string kept;
    // Trailing blanks would otherwise be cut into entries and kept in front of the new one.
    const std::string register_text = text::rtrim(regtekst);
    for (std::size_t i = 0; i < register_text.size(); i += 5) {
        const std::string entry = register_text.substr(i, 5);
        // Drops every entry of this form, duplicates too; the new one goes to the end, whatever
        // its old place was.
        if (entry.substr(0, 2) != form) kept += entry;
    }
    return kept + form + "=" + two_digits(version);
}

element_kind_text split_element_kind(std::string_view kind)
{
    element_kind_text k;
    std::string* fields[] = {&k.level_name, &k.nummer, &k.level_code, &k.rest};
    std::size_t at = kind.find('|');
    for (int f = 0; f < 4 && at != std::string_view::npos; ++f) {
        // Text before the first bar is skipped, and the fourth field takes everything left, bars
        // included. "x|Element|21|E|a|b" gives "Element", "21", "E" and "a|b". When bars run out,
        // the remaining fields stay empty.
        const std::size_t next = f == 3 ? std::string_view::npos : kind.find('|', at + 1);
        *fields[f] = std::string(kind.substr(at + 1, next == std::string_view::npos
                                                         ? std::string_view::npos
                                                         : next - at - 1));
        at = next;
    }
    return k;
}

std::string level_caption(const std::string& level_name)
{
    // The whole name is lowered first, so "ELEMENT" becomes "Element" and capitals further on are
    // lost.
    const std::string lower = text::lower(level_name);
    return text::upper(text::left(lower, 1)) + text::substr(lower, 2);
}

void open_elements(settings& o, option_store& store, const element_kind_text& kind,
                   const std::optional<element_criteria>& criteria)
{
    o.basis_onderbouwing = 1;
    o.basis_selectie = 1;
    // Number and filter come from the parts that `split_element_kind` cut out of the kind.
    o.basis_nummer = kind.nummer;
    o.basis_filter = kind.rest;
    o.basis_criteria = criteria;
    o.basis_extrainfo = stored_int(store, "basis_extrainfo", 0) != 0 ? 1 : 0;
    // Fixed for these lists; the stored margins are not read here, and `save_elements` does not
    // store these.
    o.margelinks = 1.2;
    o.margerechts = 1.2;
}

void save_elements(settings& o, option_store& store)
{
    store_number(store, "basis_extrainfo", o.basis_extrainfo);
    // This dialog has no layout pages to print a time, and the header writes the date and
    // the time text side by side: the four digits it keeps would run into the date.
    o.printtijd.clear();
}

} // namespace tarnok
