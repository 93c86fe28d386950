// Storing a typed item number: a new item or heading, or another number for an item.
#include "app/procedures/questions.h"
#include "document/admi.h"
#include "document/bestek.h"
#include "document/document_table.h"
#include "document/head_record.h"
#include "document/locals.h"
#include "grid/columns/column_rows.h"
#include "grid/columns/item_columns.h"
#include "grid/document_window.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <array>

namespace tarnok {

using columns::row;

namespace {

constexpr std::array<std::string_view, 5> fixed_tails{"918880", "919990", "929990", "939990",
                                                      "949990"};

bool begins(std::string_view s, std::initializer_list<std::string_view> prefixes)
{
    for (auto p : prefixes)
        if (s.starts_with(p)) return true;
    return false;
}

// A line of part "23" in the table's current order and filter whose key begins so.
bool line_exists(xbase::table& t, std::string_view prefix)
{
    xbase::position_guard keep(t);
    for (t.go_top(); !t.eof(); t.skip()) {
        const record_view r(t);
        if (r.part() == "23" && r.indicatief().starts_with(prefix)) return true;
    }
    return false;
}

bool head_row(const record_view& r, bool variations_only)
{
    return r.part() == "23" && r.regelnr() == 0 && r.position() == "00" &&
           (!variations_only || r.text("versie_rb") == "*");
}

// The first head row (all rows, window filter lifted) whose key begins with the prefix;
// 0 when none. The table stands where it stood.
long find_head(xbase::table& t, std::string_view prefix, bool variations_only)
{
    xbase::position_guard keep(t);
    t.clear_filter();
    for (t.go_top(); !t.eof(); t.skip()) {
        const record_view r(t);
        if (head_row(r, variations_only) && r.indicatief().starts_with(prefix)) return t.recno();
    }
    return 0;
}

// The head row after `recno` in the order, 0 when none.
long next_head(xbase::table& t, long recno, bool variations_only)
{
    xbase::position_guard keep(t);
    t.clear_filter();
    t.go(recno);
    for (t.skip(); !t.eof(); t.skip())
        if (head_row(record_view(t), variations_only)) return t.recno();
    return 0;
}

std::string pad2(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The checks of a typed number before anything is asked or changed: a refusal's text,
// or empty. Numbers the rules complete (929990, 919990) are written back into `entry`.
std::string check_entry(document_window& w, std::string& entry, bool renumbering,
                        const std::string& old, const std::string& typed)
{
    const locals& l = w.getlocals();
    xbase::table& t = w.document_table();
    const std::string trimmed = text::rtrim(entry);
    const bool y2015 = l.jaarversie >= 2015;
    if (text::val(entry) == 0 && !entry.starts_with("0")) return "Bestekspostnummer is ongeldig.";
    if (text::at(".", entry) > 0) return "Er mag geen '.' in het bestekspostnummer voorkomen.";
    if (renumbering && text::len(old) == 6 && text::len(typed) < 6)
        return "Een bestekspost kan niet worden omgenummerd naar een tussenpost.";
    if (renumbering && text::len(old) < 6 && text::len(typed) == 6)
        return "Een tussenpost kan niet worden omgenummerd naar een bestekspost.";
    for (auto tail : fixed_tails)
        if (trimmed == tail && line_exists(t, trimmed))
            return "Dit bestekspostnummer kan niet worden toegevoegd.";
    const bool tail_91_95 = begins(entry, {"91", "95"});
    if (tail_91_95 && (l.s_overeenkomst || l.s_inschr_raamovereenkomst) && y2015)
        return "Dit bestekspostnummer kan niet worden toegevoegd.";
    if (tail_91_95 && l.s_open && l.s_nota && y2015)
        return "Dit bestekspostnummer kan niet worden toegevoegd.";
    if (entry.starts_with("91") && l.s_deelopdracht)
        return "Dit bestekspostnummer kan niet worden toegevoegd.";
    if (entry.starts_with("90")) return "Dit bestekspostnummer is niet toegestaan.";
    if (begins(entry, {"92", "93", "94"})) {
        const std::string two = text::left(entry, 2);
        if (line_exists(t, two)) return "Dit bestekspostnummer is niet toegestaan.";
        entry = two + "9990";
    } else if (entry.starts_with("918")) {
        if (line_exists(t, trimmed)) return "Dit bestekspostnummer kan niet worden toegevoegd.";
    } else if (entry.starts_with("919")) {
        if (line_exists(t, "919")) return "Dit bestekspostnummer is niet toegestaan.";
        entry = "919990";
    }
    const std::string now = text::rtrim(entry);
    if (now == "99") return "Dit bestekspostnummer is niet toegestaan.";
    if (text::len(now) == 5) return "Een bestekspostnummer met 5 tekens is niet toegestaan.";
    if (text::at("-", entry) > 0)
        return "Het min-teken is niet toegestaan in het bestekspostnummer.";
    if (w.getadmi().bestekswijziging && text::len(now) == 6 && !now.ends_with("0"))
        return "Het postnummer voor een bestekswijziging moet eindigen op een 0.";
    const bool is_bestek = record_view(t).field_width("defi_inh") == 2;
    if (renumbering && is_bestek && old.starts_with("9") &&
        text::left(old, 2) != text::left(typed, 2))
        return "Staartposten kunnen niet omgenummerd worden.";
    if (renumbering && is_bestek && !old.starts_with("9") && typed.starts_with("9"))
        return "Een werkbeschrijving kan niet omgezet worden naar een staartpost.";
    return {};
}

// The settlement code an item gets when it stops being a sub-item.
std::string main_item_code(const xbase::table& t, const std::string& entry)
{
    const record_view r(t);
    return text::upper(r.text("eenheid")) == "GLD" && !entry.starts_with("95") ? "N" : "V";
}

void insert_row(xbase::table& t, const std::string& ind, long regelnr,
                const std::vector<std::pair<std::string, xbase::value>>& fields)
{
    document::take_free_row(t);
    t.set("bestekdeel", std::string("23"));
    t.set("indicatief", ind);
    t.set("regelnr", double(regelnr));
    for (const auto& [f, v] : fields)
        if (t.has_field(f)) t.set(f, v);
}

bool has_cost_split(xbase::table& t, const std::string& item)
{
    xbase::position_guard keep(t);
    t.clear_filter();
    for (t.go_top(); !t.eof(); t.skip()) {
        const record_view r(t);
        if (r.part() == "23" && text::rtrim(r.item()) == text::rtrim(item) &&
            r.position() == "FF" && r.text("versie_rb").empty())
            return true;
    }
    return false;
}

} // namespace

bool kolompostnr::store_item()
{
    document_window& w = parent->window();
    const locals& l = w.getlocals();
    xbase::table& t = w.document_table();
    undo_interface& journal = w.getundo();
    bestek* content = w.getbestek();
    const bool renumbering = !nieuw;
    const std::string typed = text::alltrim(afdruk);
    const std::string old = text::alltrim(bewaar);

    std::string entry = text::left(text::padr(afdruk, 6), 6);
    if (const auto blank = entry.find(' '); blank != std::string::npos) entry.resize(blank + 1);

    std::string message;
    bool refused = false;
    if (renumbering && l.s_admin) {
        // The administration keeps its rows under the old number: no renumbering then.
        message = "Administratie is actief. U kunt dit bestek niet wijzigen.";
    } else {
        message = check_entry(w, entry, renumbering, old, typed);
        afdruk = entry;
    }
    journal.disabled = false;
    journal.nieuwwissen();
    journal.nieuw("Bestekspost " + entry + (renumbering ? " omnummeren" : " toevoegen"));

    const bool notice = record_view(t).field_width("indicatief") == 9;
    long edited = t.recno();
    std::string nota_key;
    bool moved = false;
    // The item moved to the entry by the window's renumbering: a sub-item gets the code
    // "I", a main item loses it. False when cancelled (the buffer shows the old number).
    auto renumber = [&](const std::string& key, bool to_sub_item) {
        t.go(edited);
        const int result = w.omnummer(false, afdruky, old, entry, key, false);
        if (result == 1) {
            edited = t.recno();
            moved = true;
            const bool included = record_view(t).text("code_hvh") == "I";
            if (content && to_sub_item && !included) content->setcodehvh(entry, "I");
            if (content && !to_sub_item && included)
                content->setcodehvh(entry, main_item_code(t, entry));
            if (to_sub_item) w.afdrukken_regel();
        } else if (result == 2) {
            refused = true;
        } else {
            journal.nieuwwissen();
            afdruk = bewaar;
            return false;
        }
        return true;
    };
    if (message.empty()) {
        if (renumbering && record_view(t).regelnr() > 0 && go_head_record(t)) edited = t.recno();
        if (notice) nota_key = std::string(1, record_view(t).ind(7));
        if (renumbering) {
            const std::string old6 = text::left(record_view(t).indicatief(), 6);
            const int answer = w.omnummervraag("Bestekspost " + old +
                                               " verplaatsen of kopiëren naar " + entry + "?");
            if (answer == 2) {
                w.oledragdrop(t.alias() + "|23" + old6 + "|" + entry);
                huidigerecordgezet = true;
                return true;
            }
            if (answer != 1) {
                journal.nieuwwissen();
                t.go(edited);
                w.afdrukken_regel();
                afdruk = bewaar;
                return false;
            }
        }
        const bool six = text::len(text::rtrim(entry)) == 6;
        const long found = find_head(t, entry + nota_key, l.s_admin);
        const bool own = found == edited && renumbering;
        if (found && l.s_admin) {
            message = "Dit bestekspostnummer is al gebruikt voor een bestekswijziging.";
        } else if (found && !own && [&] {
                       xbase::position_guard keep(t);
                       t.go(found);
                       return text::rtrim(record_view(t).item()) == text::rtrim(entry);
                   }()) {
            if (six && notice) {
                message =
                    !renumbering &&
                            [&] {
                                const long next = next_head(t, found, false);
                                if (!next) return false;
                                xbase::position_guard keep(t);
                                t.go(next);
                                return text::rtrim(record_view(t).item()) == text::rtrim(entry);
                            }()
                        ? "Bestekspost komt al 2 keer voor."
                        : "Voeg de wijzigingstekst toe met behulp van het menu.";
            } else if (six) {
                bool free = false;
                for (int n = int(text::val(text::substr(entry, 4, 2))) + 1; n <= 99 && !free; ++n)
                    free = !find_head(
                        t, text::left(entry, 3) + pad2(n) + text::substr(entry, 6, 1), false);
                if (!free) {
                    message = "Bestekspost is al gebruikt en er zijn geen vrije nummers meer.";
                } else {
                    t.go(edited);
                    const int result = renumbering
                                           ? w.omnummer(false, afdruky, entry, entry, {}, false)
                                           : w.omnummer(true, afdruky + parent->ypixeltorow, entry,
                                                        entry, {}, true);
                    if (result == 1) {
                        edited = t.recno();
                        moved = true;
                        if (record_view(t).text("code_hvh") == "I" && content)
                            content->setcodehvh(entry, main_item_code(t, entry));
                        w.afdrukken_regel();
                    } else if (result == 2) {
                        message = " Postnummer is al gebruikt";
                    } else {
                        journal.nieuwwissen();
                        t.go(edited);
                        afdruk.clear();
                        return true;
                    }
                }
            } else if (!notice) {
                message = "Tussenpost is al gebruikt. Kies een ander nummer.";
            }
        } else if (six && entry[5] != '0') {
            const std::string main = text::left(entry, 5) + "0";
            const long main_row = find_head(t, main + nota_key, false);
            if (!main_row || (renumbering && main_row == edited)) {
                const int lower = int(text::val(entry)) - (entry[5] == '2' ? 3 : 2);
                std::string number = std::to_string(lower);
                number = std::string(6 - std::min<std::size_t>(6, number.size()), '0') + number;
                if (!find_head(t, number + nota_key, false))
                    message = "U moet eerst een bestekspost eindigend op '0' aanmaken.";
            }
            if (message.empty() && renumbering && text::rtrim(entry) != old) {
                if (!renumber({}, true)) return true;
            }
        } else if (renumbering && text::rtrim(entry) != old) {
            if (!renumber(nota_key, false)) return true;
        }
    }
    t.go(edited);
    if (!message.empty() || refused) {
        journal.nieuwwissen();
        if (!message.empty()) xakkoord(message, "", 48);
        if (nieuw) {
            w.getadmi().bestekswijziging = false;
            w.mypaint();
        } else {
            afdruk = bewaar;
            w.afdrukken_regel();
        }
        return false;
    }
    if (renumbering) {
        // Retyping the number the item has changes nothing and leaves no step.
        if (!moved) journal.nieuwwissen();
        if (l.bestektree) w.bijwerken_structuur();
        return true;
    }

    journal.nieuweactie("NIEUWPOST", "23", entry);
    const std::string key = notice ? "1" : "";
    const std::string number = text::rtrim(entry);
    admi& administration = w.getadmi();
    if (administration.bestekswijziging) {
        if (has_cost_split(t, number)) {
            journal.nieuwwissen();
            xakkoord("Bestekspost " + number +
                         " heeft een kostenverdeling.\n"
                         "Daardoor is het niet mogelijk een bestekswijziging toe te voegen.",
                     "", 48);
            administration.bestekswijziging = false;
            w.mypaint();
            return false;
        }
        const std::string ind = text::padr(number, 6) + key + "00";
        const std::vector<std::pair<std::string, xbase::value>> f{
            {"tekst", std::string("BESTEKSWIJZIGING")},
            {"hoofdcode", std::string("000000")},
            {"versie_rb", std::string("*")}};
        insert_row(t, ind, 0, f);
        insert_row(t, ind, 1, f);
        w.zetpositie();
        administration.bestekswijziging = false;
        w.execute("myChangeView('inschrijfprijzen')");
    } else if (text::len(number) <= 4) {
        if (!content || !content->addtussenhoofd(number)) {
            // Nothing was added: the step goes, and the entry ends as a refusal would.
            journal.nieuwwissen();
            w.mypaint();
            return false;
        }
        w.zetpositie();
    } else {
        const bool calc_only = record_view(t).field_width("defi_inh") == 3;
        const std::string code = calc_only || number.starts_with("99") ? "999999"
                                 : number.starts_with("96")            ? "000000"
                                                                       : "";
        const std::vector<std::pair<std::string, xbase::value>> f{
            {"tekst", std::string()},
            {"hoofdcode", code},
            {"eenheid", std::string(number.starts_with("9") ? "EUR" : "")},
            {"aard_regel", std::string("9")}};
        insert_row(t, number + key + "00", 0, f);
        insert_row(t, number + key + "00", 1, f);
        w.zetpositie();
    }
    if (content) {
        content->legeregelsinvoegen();
        if (w.global.issap) content->setbedrijfsonderdeel();
    }
    administration.bestekswijziging = false;
    if (parent->scm) {
        parent->scm->verversen();
        parent->scm->zoekregel();
    }
    huidigerecordgezet = true;
    if (l.bestektree) w.bijwerken_structuur();
    return true;
}

} // namespace tarnok
