// The administrations of other documents merged into this one: its quantities rebuilt
// as their sum, its administration table refilled with their day and claim records.

#include "admin/admi_object.h"
#include "admin/takeover_p.h"

#include "app/datafolder/index_rebuild.h"
#include "app/procedures/questions.h"
#include "document/admi_check.h"
#include "document/document_table.h"
#include "document/table_rewrite.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <filesystem>

namespace tarnok {

namespace fs = std::filesystem;
using namespace takeover;

namespace {

// Claim records need no matching item in either document: the merge takes them over where it skips
// or adds others.
bool is_claim(const std::string& post)
{
    return text::left(post, 1) == "D";
}

// Rows of part 23 whose sixth character of `indicatief` is "0", such as "123450". Only these have
// their quantity rebuilt by the merge. The rows of one item's text also pass; where only its first
// row is meant, `regelnr` 0 is tested besides.
bool is_main_row(const xbase::table& t)
{
    return text::alltrim(t.get("bestekdeel").as_string()) == "23" &&
           text::substr(t.get("indicatief").as_string(), 6, 1) == "0";
}

} // namespace

// Runs in fixed stages: refusals and the user's consent, the one-time widening of the document
// table, quantities to zero and the administration table emptied, then each chosen administration
// added in turn, and last the amounts in the item texts. Nothing is changed before the consent and
// the exclusive holds are had. Each administration gives its quantities first and its records
// second; differences go into a log shown at the end.
void admi_object::samenvoegenadministratie()
{
    const std::string doc_alias = host_.name();
    if (getlaatstetermijn(admi_alias()) > 0 || !text::alltrim(l_.a_afrekenstaat).empty()) {
        // Emptying the table would open the fixed periods again.
        xakkoord("Administraties kunnen niet worden samengevoegd: er zijn al termijnen "
                 "vastgelegd.",
                 "", 48);
        document();
        return;
    }
    if (xakkoord("LET OP!\r"
                 "De administraties worden samengevoegd in het huidige actieve bestek!\r"
                 "De hoeveelheden in dit bestek worden op 0 gezet en de eventueel\r"
                 "aanwezige administratie in dit actieve bestek wordt leeggemaakt!\r"
                 "Van de gekozen administraties worden alle weken toegevoegd.\r"
                 "Wilt u doorgaan?",
                 "", 51) != "J") {
        document();
        return;
    }
    // The column `oldhvh` is the sign of an earlier merge: once it exists the table is not
    // rewritten again, so the quantities saved from before the first merge are not overwritten by
    // merged ones.
    const bool first_merge = !s_.get(doc_alias).has_field("oldhvh");
    // The document table is needed exclusively only for the rewrite, the administration table at
    // every merge because it is packed below. A missing administration table needs no hold and is
    // created.
    if ((first_merge && !document::hold_exclusively(s_, doc_alias)) ||
        (s_.used(admi_alias()) && !document::hold_exclusively(s_, admi_alias()))) {
        xakkoord("De tabel kan nu niet worden aangepast: het bestek is ook door een ander "
                 "geopend.",
                 "", 48);
        document();
        return;
    }
    if (first_merge) {
        view_.across_rewrite([&] {
            xbase::table& t = s_.get(doc_alias);
            // The rewrite leaves the deleted rows out, so the rows after them move up.
            const long row = t.eof() ? 0 : document::recno_after_rewrite(t, t.recno());
            std::vector<xbase::field_def> fields = t.fields();
            for (const char* f : {"ehprijs N(15,2)", "oldhvh N(15,2)"}) {
                const xbase::field_def def = xbase::parse_field_list(f).front();
                // Only columns that are missing are added, so a table that already has `ehprijs`
                // does not get it twice.
                if (!t.has_field(def.name)) fields.push_back(def);
            }
            document::rewrite_beside(
                s_, doc_alias, fields,
                [](xbase::table& fresh) {
                    // Keeps the quantity from before it is set to zero, and derives the unit price
                    // while it still can: an amount of 1250 over a quantity of 8 gives 156.25. A
                    // zero quantity is left without a derived price, as there is nothing to divide
                    // by.
                    const double q = fresh.get("hoeveelhd").as_number();
                    fresh.set("oldhvh", q);
                    if (is_main_row(fresh) && fresh.get("regelnr").as_number() == 0 && q != 0)
                        fresh.set("ehprijs",
                                  text::round(fresh.get("admibedrag").as_number() / q, 2));
                },
                settings_.isdirectaccess ? xbase::open_mode::shared : xbase::open_mode::exclusive);
            s_.select(doc_alias);
            indexbst(s_, index_folders{data_folder_of(settings_), {}});
            // The table comes back bare: its rows under the window's view again.
            xbase::table& fresh = s_.get(doc_alias);
            document::set_view_filter(fresh, l_.fold_scope);
            fresh.set_order(document::tag_zp1);
            // Zero means the view stood at the end; the upper test keeps the row number within the
            // rewritten table.
            if (row > 0 && row <= fresh.reccount()) fresh.go(row);
        });
    }

    xbase::table& doc = document();
    const kept_place place(doc);
    for (doc.go_top(); !doc.eof(); doc.skip())
        if (is_main_row(doc)) doc.set("hoeveelhd", 0.0);
    doc.set_order(document::tag_zp1);

    if (xbase::table* a = s_.find(admi_alias())) {
        a->set_order("dp");
        a->go_top();
        // The first row in "dp" order is the table's header and the only one kept. The order is
        // switched off before the deletions, so the walk passes the records in their stored order.
        const long header = a->eof() ? 0 : a->recno();
        a->set_order("");
        for (a->go_top(); !a->eof(); a->skip())
            if (a->recno() != header) a->remove();
        a->pack();
        s_.select(admi_alias());
        // The pack moves the remaining row, so the indexes are built anew before "dp" is used
        // again.
        indexrebuild(s_, "admi", false, index_folders{data_folder_of(settings_), {}});
    } else {
        tarnok::createadmitable(s_, host_, settings_, false);
    }
    xbase::table& a = s_.get(admi_alias());
    a.set_order("dp");
    records_.forget();

    const std::string currency = text::lower(text::alltrim(l_.valuta_short));
    const auto is_currency = [&currency](const std::string& unit) {
        return text::lower(text::alltrim(unit)) == currency;
    };
    std::string log;
    int count = 0;
    const auto line = [&log](const std::string& s) { log += s + "\r\n"; };
    private_copy copy(s_, data_folder_of(settings_));
    // One round per administration, until no file is chosen. The copy is closed at the end of a
    // round, before the next one is asked for.
    for (;;) {
        const std::string file =
            next_administration(view_, true, host_.originalfilename(), copy,
                                [&](const std::string& f) { line("\r\nAdministratie: " + f); });
        if (file.empty()) break;
        const std::string N = text::lower(fs::u8path(file).stem().string());
        xbase::table& other = copy.document();

        for (other.go_top(); !other.eof(); other.skip()) {
            if (!is_main_head_row(other)) continue;
            const std::string code = text::left(other.get("indicatief").as_string(), 8);
            const bool variation = version_flag(other.get("versie_rb").as_string()) == "1";
            const std::string L =
                text::left(code, 6) + (variation ? " (bestekswijziging)" : std::string());
            const std::string T = item_text(other);
            const double q = other.get("hoeveelhd").as_number();
            const double amount = text::val(amount_text(other));
            const std::string unit = other.get("eenheid").as_string();
            // Amount 500 and quantity 40 give 12.50. With quantity 0 the amount itself is the
            // price if the unit is the currency, so 500 stays 500; for other units it is 0,
            // meaning unknown.
            const double p = q != 0 ? text::round(amount / q, 2) : is_currency(unit) ? amount : 0;
            // The key is part 23, eight characters of the item code and the variation flag. An
            // item this document lacks is passed over here without a log line; its records are
            // judged in the second loop.
            if (!document::seek_row(doc, "23" + code + (variation ? "1" : "0"))) continue;
            // The same number with another text is another item, so its quantity may not be added.
            if (item_text(doc) != T) {
                ++count;
                line(N + " postnr: " + L + " rompteksten wijken af, niet ingelezen!");
                continue;
            }
            double price = doc.get("ehprijs").as_number();
            // The first administration with a price fills one that is still 0; later ones are
            // compared with it.
            if (price == 0 && p != 0) {
                price = p;
                doc.set("ehprijs", p);
            }
            // Only a warning: the quantity is added all the same. Items in the currency unit are
            // exempt, since their amounts normally differ.
            if (p != price && !is_currency(unit)) {
                ++count;
                line(N + "postnr: " + L + " eenheidsprijzen wijken af (" + text::str(p, 10, 2) +
                     text::str(price, 10, 2) + "), wel ingelezen!");
            }
            // The item's next row gets the same total, not its own quantity plus this one: 10 and
            // then 5 leave 15 on both rows.
            const double total = doc.get("hoeveelhd").as_number() + q;
            doc.set("hoeveelhd", total);
            doc.skip();
            if (!doc.eof()) doc.set("hoeveelhd", total);
        }

        xbase::table& theirs = copy.admi();
        theirs.set_order("dp");
        for (theirs.go_top(); !theirs.eof(); theirs.skip()) {
            const std::string post = theirs.get("post").as_string();
            const text::date d = theirs.get("datum").as_date();
            if (text::alltrim(post).empty() || d.empty()) continue;
            const std::string mark = theirs.get("wijziging").as_string();
            // A mark that is empty or "0" means an ordinary record; claims are never treated as
            // variations.
            const bool variation =
                !text::alltrim(mark).empty() && text::alltrim(mark) != "0" && !is_claim(post);
            const std::string item = text::left(post, 6);
            // Builds the same key as the first loop: item "123450" becomes "123450001", six
            // characters of item, "00" and the variation flag 1. Other records use their post as
            // it stands.
            const std::string key = variation ? item + "001" : post;
            const std::string L = variation ? item + " (bestekswijziging)" : item;
            if (document::seek_row(other, "23" + key)) {
                const std::string T = item_text(other);
                const std::string amount = amount_text(other);
                const double q = other.get("hoeveelhd").as_number();
                const std::string unit = other.get("eenheid").as_string();
                const std::string their_mark = other.get("versie_rb").as_string();
                if (document::seek_row(doc, "23" + key)) {
                    // Records of an item with another text are left out as well, or they would
                    // book on an item whose quantity was not added.
                    if (item_text(doc) != T) continue;
                } else if (!is_claim(post)) {
                    // An ordinary item that this document lacks is skipped and logged; one marked
                    // as a variation in the other document is added below, so that its records
                    // have an item to belong to.
                    if (text::alltrim(their_mark).empty() || text::alltrim(their_mark) == "0") {
                        ++count;
                        line("administratie " + N + " postnr: " + key +
                             " niet gevonden in dit bestek, overgeslagen met inlezen!");
                        continue;
                    }
                    add_variation_item(doc, item, T, amount, q, unit);
                    ++count;
                    line("administratie " + N + " postnr: " + L +
                         " niet gevonden in dit bestek, post is toegevoegd!");
                }
            } else if (!is_claim(post)) {
                ++count;
                line("administratie " + N + " postnr: " + key +
                     " niet gevonden in in te voegen bestek, overgeslagen met inlezen!");
                continue;
            }
            // Reached by claims, by records whose item matches in both documents and by those of a
            // variation just added.
            merge_record(a, theirs);
        }
        copy.close();
        zetmessage("Administratie: " + file +
                   " is ingelezen. Kies een volgende administratie, of annuleer");
    }

    line("Aantal geconstateerde afwijkingen: " + std::to_string(count));
    view_.frmmemo(log, "Samenvoegen administraties");

    // Done after the last administration, because only now are the totals final.
    for (doc.go_top(); !doc.eof(); doc.skip()) {
        if (!is_main_row(doc) || doc.get("regelnr").as_number() != 0) continue;
        const double q = doc.get("hoeveelhd").as_number();
        const std::string head = text::left(doc.get("tekst").as_string(), 50);
        const std::string unit = text::upper(doc.get("eenheid").as_string());
        // The text keeps 50 characters and the amount follows in a field of 10: quantity 15 at
        // 12.50 puts 187.50 there. Without a quantity the old amount is cut off, except for units
        // with GLD or EUR, whose text stays whole because the amount can stand without a quantity.
        if (q != 0)
            doc.set("tekst",
                    text::padr(head, 50) +
                        text::str(text::round(q * doc.get("ehprijs").as_number(), 2), 10, 2));
        else if (unit.find("GLD") == std::string::npos && unit.find("EUR") == std::string::npos)
            doc.set("tekst", head);
    }
    host_.set_ischanged(true);
    place.restore(document());
    view_.redraw_all();
}

} // namespace tarnok
