// The delete procedure on part "23": items, headings, deficodes and calculation lines.

#include "app/procedures/questions.h"
#include "content/references.h"
#include "document/document_table.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "window/deletion/tverw_p.h"

namespace tarnok::deletion {

namespace {

// Significant characters of an item number (a heading has fewer than six).
long significant(const std::string& number)
{
    return long(text::len(text::rtrim(number)));
}

// Leading zeros go because the text passes through a number, so "07" shows as "7" in captions and
// questions.
std::string deficode_number(const std::string& defi_inh)
{
    return std::to_string(long(text::val(defi_inh)));
}

} // namespace

// Questions come first, while the filter of entry is still set; only after a yes is the filter
// cleared, so that hidden rows of the element are reached as well. `item_questions` passes on how
// much of the item number has to match (`prefix`) and whether only the main text goes
// (`main_text`).
bool procedure::items()
{
    int prefix = 6;
    bool main_text = false;
    if (!item_questions(prefix, main_text)) return false;
    const std::string ind = field("indicatief");
    const std::string pos = document::position_code(ind);
    t_.clear_filter();
    // With `main_text` set, a "00" row passes by this branch and ends in `delete_group`, which
    // spares the item's opening rows.
    if ((pos == "00" || pos == "QQ" || pos == "ZZ") && !main_text) {
        delete_item(prefix);
        return true;
    }
    if (pos >= "01" && pos <= "99" && t_.get("defisel").as_number() == 1) {
        // The chosen alternative becomes one not chosen; undoable like a deletion.
        if (talk_)
            c_.journal.nieuw("Deficode " + deficode_number(field("defi_inh")) + " positie " +
                             text::left(pos, 1) + " wissen");
        c_.journal.nieuweactie("WISDEFICODE", "23", text::rtrim(ind));
        if (talk_) c_.journal.nieuwafsluiten();
        const long here = t_.recno();
        // Record numbers are gathered before any row is written, so the walk does not depend on
        // rows that are changing under it.
        std::vector<long> rows;
        if (document::seek_row(t_, "23" + ind))
            for (; !t_.eof() && field("indicatief") == ind; t_.skip())
                rows.push_back(t_.recno());
        for (long r : rows) {
            t_.go(r);
            t_.set("defisel", xbase::value(2.0));
        }
        t_.go(here);
        return true;
    }
    if (pos == "CC" && c_.l.level) return true;
    return delete_group(main_text);
}

// Only a true result lets the deletion start. Without `talk_` the confirmations and the refusals
// of protected numbers are skipped, but the silent refusals further down still hold, and `prefix`
// keeps its 6 for an item.
bool procedure::item_questions(int& prefix, bool& main_text)
{
    const std::string ind = field("indicatief");
    const std::string number = text::left(ind, 6);
    const std::string trimmed = text::rtrim(number);
    const std::string pos = document::position_code(ind);
    const bool nota = notice();
    const bool guarded = !nota && !calculation_only();
    const std::string refused = "Bestekspost " + trimmed + " kan niet worden verwijderd.";
    if (pos == "CC") return true;
    if (talk_) {
        // Item 919990 can go only as the last of its kind: any other part "23" row starting with
        // "91" and with a sixth character that is not blank blocks it. So "911010" blocks the
        // deletion, while the heading "9110  " does not.
        if (number == "919990" && !nota) {
            const long here = t_.recno();
            bool other = false;
            for (t_.go_top(); !t_.eof() && !other; t_.skip()) {
                const std::string i = field("indicatief");
                other = text::rtrim(field("bestekdeel")) == "23" && i.starts_with("91") &&
                        text::substr(i, 6, 1) != " " && text::left(i, 6) != "919990";
            }
            t_.go(here);
            if (other) return refuse(refused);
            return ask("Bestekspost " + number + " verwijderen?");
        }
        if (guarded && is_protected_tail_item(number)) return refuse(refused);
        if (guarded && number == "918870" && c_.l.jaarversie >= 2015) return refuse(refused);
        if (c_.issap && number.starts_with("900")) return refuse(refused);
    }
    // The comparison is between characters, so letter codes such as "QQ" also count as greater
    // than "00". A row with `defisel` 2 is refused without a message.
    if (pos > "00" && t_.get("defisel").as_number() == 2) return false;
    if (pos >= "01" && pos <= "99") {
        if (!c_.v_isbestek) {
            xakkoord("U kunt in een RSU-bestek geen deficodes verwijderen.", "", 16);
            return false;
        }
        return !talk_ || ask("Deficode inhoud " + deficode_number(field("defi_inh")) +
                             " positie " + text::left(pos, 1) + " verwijderen?");
    }
    // Below the first line of a notice item only the main text is offered for deletion; the item
    // itself stays.
    if (nota && t_.get("regelnr").as_number() > 1) {
        main_text = true;
        return !talk_ || ask("Hoofdtekst van bestekspost " + number + " verwijderen?");
    }
    if (number.starts_with("99") && number.find(' ') != std::string::npos) return false;
    if (!talk_) return true;

    const bool heading = significant(number) < 6;
    if (nota) {
        // Seven characters take in the one that tells "Wijzigingspost" from "Nieuwe bestekspost",
        // so rows with the same number but another seventh character are left alone.
        prefix = 7;
        return ask((text::substr(ind, 7, 1) == "0" ? "Wijzigingspost " : "Nieuwe bestekspost ") +
                   (heading ? trimmed : number) + " verwijderen?");
    }
    if (heading) {
        if (!ask("Tussenpost " + trimmed + " verwijderen?")) return false;
        const bool tail_heading = trimmed == "91" || trimmed == "95" || trimmed == "96";
        // A yes here narrows the key to the heading's own characters: "12    " gives prefix 2, and
        // every part "23" row starting with "12" is then a candidate. A no keeps prefix 6, so only
        // the heading goes.
        if (!tail_heading && field("versie_rb") != "*" &&
            ask("Wilt u ook de bijbehorende besteksposten verwijderen?"))
            prefix = int(significant(number));
        return true;
    }
    if (text::substr(number, 6, 1) == "0") {
        // To find sub-items the walk goes to the next row with `regelnr` 0 and compares five
        // characters: "123450" followed by "123451" gives prefix 5 and key "12345". The filter is
        // lifted because it could hide that row; filter and position are put back before the
        // question, since a no must leave the table as it was.
        const long here = t_.recno();
        const auto filter = t_.filter();
        t_.clear_filter();
        bool sub_items = false;
        for (t_.skip(); !t_.eof(); t_.skip()) {
            if (t_.get("regelnr").as_number() != 0) continue;
            sub_items = text::rtrim(field("bestekdeel")) == "23" &&
                        text::left(field("indicatief"), 5) == text::left(number, 5);
            break;
        }
        if (filter) t_.set_filter(filter);
        t_.go(here);
        if (sub_items) {
            prefix = 5;
            return ask("Bestekspost " + number + " en onderliggende subposten verwijderen?");
        }
    }
    return ask("Bestekspost " + number + " verwijderen?");
}

// Everything that depends on the rows still being there (key, main item, presence of calculation
// lines) is worked out first; then the rows are listed, taken out of the totals and blanked, and
// the totals are recalculated last.
void procedure::delete_item(int prefix)
{
    const std::string ind = field("indicatief");
    const std::string number = text::left(ind, 6);
    const std::string key = text::left(ind, prefix);
    const bool variation = field("versie_rb") == "*";
    if (talk_) c_.journal.nieuw("Bestekspost " + text::rtrim(number) + " wissen");
    c_.journal.nieuweactie("WISPOST", "23", key);

    // A sub-item's main item takes over its price afterwards.
    long main_item = 0;
    const std::string sixth = text::substr(number, 6, 1);
    const bool sub_item =
        sixth >= "1" && sixth <= "9" && document::position_code(ind) == "00" && prefix == 6;
    const long here = t_.recno();
    if (sub_item) {
        // The main item is the nearest row above with "0" as its sixth character; `main_item`
        // stays 0 when the top is reached without one.
        for (t_.skip(-1); !t_.bof(); t_.skip(-1))
            if (text::substr(field("indicatief"), 6, 1) == "0") {
                main_item = t_.recno();
                break;
            }
        t_.go(here);
    }
    // This must be known before blanking: the deleted rows may include the last "CC" row, and a
    // later search would then skip the recalculation.
    bool calculated = number.starts_with("96");
    if (!calculated) {
        for (t_.go_top(); !t_.eof() && !calculated; t_.skip())
            calculated = document::position_code(field("indicatief")) == "CC";
    }
    const bool hide_tail = talk_ && !notice() && !calculation_only();

    // Without a matching row nothing is blanked, but the undo step opened above still has to be
    // closed.
    if (!document::seek_row(t_, "23" + key)) {
        t_.go(here);
        if (talk_) c_.journal.nieuwafsluiten();
        return;
    }
    std::vector<long> rows;
    for (; !t_.eof() && text::rtrim(field("bestekdeel")) == "23" &&
           text::left(field("indicatief"), prefix) == key;
         t_.skip()) {
        // A deletion started on a "*" row takes only "*" rows, and protected tail items inside a
        // wider prefix stay.
        if (variation && field("versie_rb") != "*") continue;
        if (hide_tail && is_protected_tail_item(text::left(field("indicatief"), 6))) continue;
        rows.push_back(t_.recno());
    }
    for (long r : rows) {
        t_.go(r);
        const std::string row_ind = field("indicatief");
        if (document::position_code(row_ind) == "00" && t_.get("regelnr").as_number() == 0) {
            const double amount = t_.get("calcbedrag").as_number();
            // The amount is brought from its old value to 0, for example `recalc(1250, 0)`, and
            // has to be read before the row is blanked.
            if (amount != 0) c_.calc.recalc(amount, 0);
            if (talk_)
                verwijzingenomnummeren(t_, c_.journal, text::left(row_ind, 6), "******",
                                       c_.verwijzingen);
            // Renumbering works on the same table, so the row is made current again before it is
            // blanked.
            t_.go(r);
        }
        blank_current();
    }
    if (calculated || c_.l.s_overeenkomst || c_.l.s_deelopdracht) {
        if (main_item && (c_.l.iscalcauto == 2 || c_.l.level)) {
            t_.go(main_item);
            // While the journal is disabled, the price the main item takes over is not recorded as
            // an action of its own.
            c_.journal.disabled = true;
            c_.calc.prijsovernemen(0, false, true, true);
            c_.journal.disabled = false;
        }
        c_.calc.recalcall();
    }
    if (talk_) c_.journal.nieuwafsluiten();
}

bool procedure::delete_group(bool main_text)
{
    const std::string ind = field("indicatief");
    const std::string pos = document::position_code(ind);
    const bool cc = pos == "CC";
    // Calculation lines need `wpakket` and `hoofdcode` in the key as well, because several groups
    // can share one `indicatief`.
    const std::string group =
        field("bestekdeel") + ind + (cc ? field("wpakket") + field("hoofdcode") : "");
    auto in_group = [&] {
        return field("bestekdeel") + field("indicatief") +
                   (cc ? field("wpakket") + field("hoofdcode") : "") ==
               group;
    };
    // The group's first row: back while the rows above belong to it.
    long first = t_.recno();
    // For "CC" a row with `regelnr` 1 opens a group, so the walk up stops there even if the row
    // above has the same key.
    while (!(cc && t_.get("regelnr").as_number() == 1)) {
        t_.skip(-1);
        if (t_.bof() || !in_group()) break;
        first = t_.recno();
    }
    t_.go(first);
    t_.skip(-1);
    const long above = t_.bof() ? 0 : t_.recno();
    t_.go(first);
    // The first two rows of the item stay, and deletion starts at the third.
    if (main_text && field("defi_inh") == "00") t_.skip(2);
    if (t_.eof() || t_.get("defisel").as_number() == 2) return false;
    if (cc) {
        c_.journal.nieuweactie("WISPOST", "23", ind);
        bool first = true;
        blank_while([&] {
            const bool take = in_group() && (first || t_.get("regelnr").as_number() != 1);
            first = false;
            return take;
        });
    } else {
        if (talk_)
            c_.journal.nieuw("Deficode " + deficode_number(field("defi_inh")) + " positie " +
                             text::left(pos, 1) + " wissen");
        c_.journal.nieuweactie("WISDEFICODE", "23", text::rtrim(ind));
        if (talk_) c_.journal.nieuwafsluiten();
        blank_while(in_group);
    }
    c_.journal.disabled = true;
    // The row above was noted before blanking; the price is taken over from there, outside the
    // journal.
    if (above) t_.go(above);
    if (cc && (c_.l.iscalcauto == 2 || c_.l.level)) c_.calc.prijsovernemen(0, false, true, true);
    c_.journal.disabled = false;
    return true;
}

} // namespace tarnok::deletion
