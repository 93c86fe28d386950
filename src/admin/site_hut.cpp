// The weeks recorded in a site-hut copy of the administration taken over into this one.

#include "admin/admi_object.h"
#include "admin/takeover_p.h"

#include "app/procedures/questions.h"
#include "document/document_table.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <filesystem>

namespace tarnok {

namespace fs = std::filesystem;
using namespace takeover;

namespace {

constexpr const char* title = "Invoegen weekrapport";

// Records whose number starts with "D" need no item in either document, and their change mark does
// not make them a variation.
bool is_claim(const std::string& post)
{
    return text::left(post, 1) == "D";
}

// The first row of the item in order zp1 (the key: item, or item + "00" + flag).
bool find_item(xbase::table& t, const std::string& key)
{
    return document::seek_row(t, "23" + key);
}

// An empty number is not numeric, nor is one with a letter in it, such as a claim's.
bool numeric_post(const std::string& post)
{
    const std::string p = text::alltrim(post);
    return !p.empty() && p.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

// Lets the user choose the copy, compares the item texts, works out which weeks may come over and
// merges the records of those weeks one by one. Deviations go into a log that is shown at the end,
// also when nothing was chosen or merged.
void admi_object::invoegenkeetadministratie()
{
    xbase::table* own_admi = s_.find(admi_alias());
    if (!own_admi) {
        xakkoord("Geen administratie aanwezig.\r\nVul eerst de info administratie in bij "
                 "[Bestand: eigenschappen]",
                 title, 64);
        return;
    }
    xbase::table& doc = document();
    // Remembers the place in the document, because the searches below move it; restore puts it
    // back just before the screen is redrawn.
    const kept_place place(doc);
    doc.set_order(document::tag_zp1);
    std::string log;
    int count = 0;
    const auto line = [&log](const std::string& s) { log += s + "\r\n"; };
    private_copy copy(s_, data_folder_of(settings_));

    bool chosen = false;
    while (!chosen) {
        const std::string file = next_administration(
            view_, false, host_.originalfilename(), copy,
            [&](const std::string& f) { line("\r\n\r\nAdministratie: " + f); });
        // An empty name means no file was chosen; the merge is then skipped, but the log and the
        // clean-up still run.
        if (file.empty()) break;
        const std::string own_name =
            text::lower(fs::u8path(host_.originalfilename()).stem().string());
        const std::string name = text::lower(fs::u8path(file).stem().string());
        // The copy is expected to be named after this document: "werk12_keet" fits "werk12", in
        // upper or lower case. For another name the user must confirm with "J", and the text
        // comparison in the other branch is then not made.
        if (!name.starts_with(own_name)) {
            if (xakkoord("De bestandsnamen zijn niet gelijk. Wilt u doorgaan?", "", 36) != "J") {
                // The refused copy is closed before the next file is asked for.
                copy.close();
                continue;
            }
        } else {
            xbase::table& other = copy.document();
            for (other.go_top(); !other.eof(); other.skip()) {
                if (!is_main_head_row(other)) continue;
                const std::string item = text::left(other.get("indicatief").as_string(), 6);
                const bool variation = version_flag(other.get("versie_rb").as_string()) == "1";
                // The row number is kept because reading the item text may move the table; without
                // the return to it, the loop could pass over items.
                const long at = other.recno();
                const bool here = document::seek_row(
                    doc, "23" + text::left(other.get("indicatief").as_string(), 8) +
                             (variation ? "1" : "0"));
                const std::string theirs = item_text(other);
                other.go(at);
                // This only reports the difference. The records of such an item are held back
                // further down, where the texts are compared again.
                if (here && item_text(doc) != theirs) {
                    ++count;
                    line("postnr: " + item + (variation ? " (bestekswijziging)" : "") +
                         " rompteksten wijken af, niet ingelezen!");
                }
            }
        }
        chosen = true;
    }

    if (chosen) {
        xbase::table& a = *own_admi;
        xbase::table& theirs = copy.admi();
        const text::date latest = latest_date(a);
        // The first week that may come over is the one after the latest week recorded here: latest
        // week 7 gives 8. Without dated records it is 1, and it stays 1 when week 1 holds no dated
        // record with a numeric item number.
        int first = 1;
        if (!latest.empty()) {
            bool numeric = false;
            a.set_order("dp");
            for (a.go_top(); !a.eof() && !numeric; a.skip())
                numeric = !a.get("datum").as_date().empty() && numeric_post(a.get("post").as_string());
            const int week = getweeknr(latest);
            first = week == 1 && !numeric ? 1 : week + 1;
        }
        const text::date their_latest = latest_date(theirs);
        // Without dates in the copy the last week is 0, which is below any first week from 1 up,
        // so the merge is refused.
        const int last = their_latest.empty() ? 0 : getweeknr(their_latest);
        if (last < first) {
            xakkoord("De laatste week van de in te lezen administratie ligt\r\n"
                     "voor de laatste week van de huidige actieve adminstratie.\r\n"
                     "Het invoegen wordt afgebroken!",
                     title, 64);
            line("eindweek huidige administratie: " + std::to_string(first));
            line("eindweek in te voegen administratie: " + std::to_string(last));
            line("invoegen afgebroken!");
            ++count;
        } else if (const int until = view_.frmInvoegenKeet(first, last); until > 0) {
            // Reached with a chosen week above 0. The document is marked as changed before the
            // first record is written.
            host_.set_ischanged(true);
            xbase::table& other = copy.document();
            theirs.set_order("dp");
            for (theirs.go_top(); !theirs.eof(); theirs.skip()) {
                const std::string post = theirs.get("post").as_string();
                const text::date d = theirs.get("datum").as_date();
                // Undated records are not taken over; only the day records of the chosen weeks
                // are.
                if (text::alltrim(post).empty() || d.empty()) continue;
                const int week = getweeknr(d);
                if (week < first || week > until) continue;
                const std::string mark = theirs.get("wijziging").as_string();
                // An empty mark and "0" both mean an ordinary item.
                const bool variation =
                    !text::alltrim(mark).empty() && text::alltrim(mark) != "0" && !is_claim(post);
                const std::string item = text::left(post, 6);
                // A variation is searched under its own key: item "210110" becomes "210110001",
                // that is position "00" and flag "1". Other records use their number as it stands.
                const std::string key = variation ? item + "001" : post;
                const std::string shown = variation ? item + " (bestekswijziging)" : key;
                // A fixed period is not written again from outside.
                if (istermijnlocked(d.dtos(), "notalk")) {
                    ++count;
                    line("administratie postnr: " + key +
                         " ligt in een afgesloten termijn, overgeslagen met inlezen!");
                    continue;
                }
                // A record whose item is missing from the copy's own document is skipped, except
                // for a claim.
                if (!find_item(other, key)) {
                    if (!is_claim(post)) {
                        ++count;
                        line("administratie postnr: " + key +
                             " niet gevonden in in te voegen bestek, overgeslagen met inlezen!");
                        continue;
                    }
                } else {
                    const std::string t = item_text(other);
                    const std::string amount = amount_text(other);
                    const double q = other.get("hoeveelhd").as_number();
                    const std::string unit = other.get("eenheid").as_string();
                    const std::string their_mark = other.get("versie_rb").as_string();
                    if (find_item(doc, key)) {
                        // Equal numbers are not enough: with different texts the quantity would be
                        // booked on other work, so the record is skipped.
                        if (item_text(doc) != t) {
                            ++count;
                            line("administratie postnr: " + shown +
                                 " rompteksten wijken af, niet ingelezen!");
                            continue;
                        }
                    } else if (!is_claim(post)) {
                        // An item unknown here is added when the copy marks it as a variation; an
                        // ordinary item is not created from a copy, and its record is skipped.
                        if (text::alltrim(their_mark).empty() || text::alltrim(their_mark) == "0") {
                            ++count;
                            line("administratie postnr: " + key +
                                 " niet gevonden in dit bestek, overgeslagen met inlezen!");
                            continue;
                        }
                        // The record itself still goes on to the merge; the added item counts as a
                        // deviation so that the user sees it in the log.
                        add_variation_item(doc, item, t, amount, q, unit);
                        ++count;
                        line("administratie postnr: " + shown +
                             " niet gevonden in dit bestek, post is toegevoegd!");
                    }
                }
                merge_record(a, theirs);
            }
        }
    }

    // The count is of log entries, not of items: an item with a different text counts once in the
    // comparison and again for each of its records in the chosen weeks.
    line("Aantal geconstateerde afwijkingen: " + std::to_string(count));
    view_.frmmemo(log, title);
    copy.close();
    // Determined again, because the merge may have brought in later days than the ones recorded
    // before.
    const text::date latest = latest_date(*own_admi);
    if (!latest.empty()) l_.fold_datum = latest;
    setwindowcaption();
    place.restore(document());
    view_.redraw_all();
}

} // namespace tarnok
