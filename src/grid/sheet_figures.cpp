// The display figures of calculation lines, tariff-list rows and administration items.
#include "document/locals.h"
#include "grid/rtfedit_record.h"
#include "grid/sheet.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

namespace tarnok {

namespace {

// Works out the figures shown beside the current record and leaves them in members of the sheet,
// for the drawing and editing code to read. One method reads the document table: it sums matching
// lines for a row of part "80" and prices a single line otherwise. The other reads the
// administration table and adds up the reported quantities of an item. Both move table cursors
// during the work and hold a position guard meanwhile.
std::string display_text(const record_view& r)
{
    // Line breaks go first so that they don't use up any of the 50 characters. The trim comes last
    // because the cut can end on a blank.
    std::string t = text::strtran(text::strtran(r.raw("tekst"), "\r", ""), "\n", "");
    return text::rtrim(text::left(t, 50));
}

} // namespace

// Fills the tarief members for the record under the cursor. A part "80" row returns early with
// totals, and an "aard_regel" of "W" returns with a price derived from its amount; other rows get
// price times quantity.
void sheet::berekentarief()
{
    xbase::table& t = window_.document_table();
    const locals& l = window_.getlocals();
    calc_interface& c = window_.getcalc();
    const record_view r(t);
    const int decimals = l.prijs_decimals;
    // The two percentages compound: a price of 100 with perc1 10 and perc2 5 gives 100 * 1.10 *
    // 1.05 = 115.50. In a table without perc1 the price comes back unrounded.
    auto surcharged = [&](const record_view& row, double price) {
        if (!t.has_field("perc1")) return price;
        return text::round(
            price * (1 + row.number("perc1") / 100) * (1 + row.number("perc2") / 100), decimals);
    };
    if (r.part() == "80") {
        const xbase::position_guard keep(t);
        t.clear_filter();
        // The name, set and supplier are read before the loop, which moves the cursor away from
        // this row. An indicatief of "12 " with wpakket "A" looks for hoofdcode "12A".
        const std::string name = text::rtrim(r.raw("indicatief")) + text::rtrim(r.raw("wpakket"));
        const double set = r.number("calcset");
        const bool by_supplier = window_.global.levprijzen && t.has_field("levnr");
        const std::string supplier = by_supplier ? r.text("levnr") : std::string();
        tariefafprijzen = false;
        double quantity = 0, amount = 0;
        for (t.go_top(); !t.eof(); t.skip()) {
            const record_view line(t);
            if (line.part() != "23" || line.position() != "CC") continue;
            if (text::rtrim(line.raw("hoofdcode")) != name || line.number("calcset") != set ||
                line.text("aard_regel") == "W")
                continue;
            // The supplier limits only the sums; the sequence test below runs for lines of other
            // suppliers too.
            if (!by_supplier || line.text("levnr") == supplier) {
                const double price = surcharged(line, c.gettariefbedrag2());
                amount += text::round(line.number("hoeveelhd") * price, 2);
                quantity += line.number("hoeveelhd");
            }
            // Looks one record ahead: the end of the table or a volgnr that doesn't rise sets the
            // flag, so 3 followed by 4 does not and 3 followed by 1 does. Going back to the
            // remembered record keeps the outer loop from missing a line.
            if (l.level) {
                const double volgnr = line.number("volgnr");
                const long here = t.recno();
                t.skip();
                if (t.eof() || record_view(t).number("volgnr") <= volgnr) tariefafprijzen = true;
                t.go(here);
            }
        }
        // For part "80" tariefprijs holds the summed quantity, not a price.
        tariefprijs = quantity;
        tariefbedrag = amount;
        if (!l.level) tariefafprijzen = true;
        return;
    }
    const xbase::position_guard keep(t);
    tarieftekst = display_text(r);
    // Only the first display line of a row carries figures. For later lines the unit is cleared
    // and the amounts keep their former values.
    if (r.regelnr() != 1) {
        tariefeenheid.clear();
        return;
    }
    tariefeenheid = r.text("eenheid");
    tariefedittekst = true;
    tariefeditbedrag = true;
    // Here the amount is given and the price follows from it: 100 over a quantity of 8 gives 12.5.
    // If no quantity can be found the price is 0, which avoids the division.
    if (r.text("aard_regel") == "W") {
        const double amount = text::round(r.number("calcbedrag"), 2);
        double quantity = r.number("hoeveelhd");
        if (quantity == 0) {
            // The item's quantity: the row after the item's first row of part "23".
            const std::string item = r.item();
            if (document::seek_row(t, "23" + item)) {
                t.skip();
                if (!t.eof()) quantity = record_view(t).number("hoeveelhd");
            }
        }
        tariefprijs = quantity == 0 ? 0 : text::round(amount / quantity, decimals);
        tariefbedrag = amount;
        return;
    }
    tariefprijs = c.gettariefbedrag2();
    const double price = surcharged(r, tariefprijs);
    const double quantity = r.number("hoeveelhd");
    // The amount is kept unrounded here, while the partial price below starts from the amount
    // rounded to cents: 3 * 2.50 = 7.50 over an item quantity of 2 gives 3.75.
    tariefbedrag = quantity * price;
    const double item_quantity = c.gethoeveelhd("hoeveelhd", false);
    tariefdeelprijs =
        item_quantity == 0
            ? 0
            : text::round(text::round(quantity * price, 2) / item_quantity, decimals);
    if (window_.getdata().zoekelement(r.number("calcset"), r.text("nivo"), r.text("hoofdcode"))) {
        if (window_.global.istariefbedragnietaanpassen) tariefeditbedrag = false;
        if (window_.global.istarieftekstnietaanpassen) tariefedittekst = false;
    }
}

void sheet::berekenverwerkt()
{
    // Everything is cleared before the first return, so a row without reports doesn't show the
    // figures of an earlier one.
    verwerktdag = verwerkttotaal = verwerkttotaaltot = verwerktprijs = 0;
    verwerktgereed.clear();
    xbase::table* admi = window_.admi_table();
    if (!admi) return;
    const locals& l = window_.getlocals();
    const record_view r(window_.document_table());
    if (r.ind(6) == ' ' || r.position() != "00" || r.regelnr() != 1) return;
    if (!admi->has_tag("pd")) return;
    // The last character of the key tells rows marked "*" from the others, and the loop below
    // compares it with the report's own mark.
    const std::string key = r.item() + (r.text("versie_rb") == "*" ? "1" : "0");
    {
        const xbase::position_guard keep(*admi);
        admi->set_order("pd");
        if (admi->seek(xbase::value(key))) {
            const record_view item(*admi);
            if (item.logical("gereed") || item.number("gereed") != 0 ||
                !text::alltrim(item.text("gereed")).empty())
                verwerktgereed = "G";
            const double price = item.number("hoeveelhd");
            const int decimals = l.admi_hoevdecimalen;
            double before = 0, total = 0;
            for (; !admi->eof(); admi->skip()) {
                const record_view report(*admi);
                // Leaving at the first other item or mark relies on the "pd" order keeping the
                // reports of one key together.
                if (report.raw("post").substr(0, 6) != r.item() ||
                    (report.text("wijziging") == "*") != (key.back() == '1'))
                    break;
                const xbase::value d = admi->get("datum");
                if (d.kind() != xbase::value_kind::date || d.as_date().empty()) continue;
                const double q = report.number("hoeveelhd");
                total += q;
                // Without a fold date only the grand total is built. With 10 reported before that
                // date, 5 on it and 2 after it, verwerkttotaaltot becomes 10 and verwerkttotaal
                // 17.
                if (l.fold_datum.empty()) continue;
                if (d.as_date() < l.fold_datum) before += q;
                if (d.as_date() == l.fold_datum) verwerktdag = text::round(q, decimals);
            }
            verwerkttotaaltot = text::round(before, decimals);
            verwerkttotaal = text::round(total, decimals);
            if (price != 0) verwerktprijs = price;
        }
    }
    window_.select_table();
}

} // namespace tarnok
