// Cost data from outside: the building-cost site, the cost-data library and its cost
// build-ups, and material lists.
#include "calc/calc.h"

#include "calc/outside_readers.h"
#include "calc/rows_p.h"
#include "document/locals.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include "platform/xml/document.h"
#include <algorithm>
#include <cmath>

namespace tarnok {

using namespace calc_rows;

namespace {

// Dutch notation: the points are thousands, the comma the decimal point; no number is 0.
double dutch_number(std::string s)
{
    // The points go first; once the comma has become a point the two could not be told apart.
    // "1.234,50" becomes "1234,50", then "1234.50", and reads as 1234.5.
    s = text::strtran(s, ".", "");
    s = text::strtran(s, ",", ".");
    return text::val(text::alltrim(s));
}

std::string child_text(const xml::node& n, std::string_view name)
{
    // A missing child reads as empty text, which dutch_number in turn reads as 0.
    const auto c = n.child(name);
    return c ? c->text() : std::string();
}

// 1 / quantity x factor in ten characters, with as many decimals as fit.
std::string production_norm_of(double quantity, double factor)
{
    // A zero quantity has no reciprocal, so the norm stays empty.
    if (quantity == 0) return {};
    const double v = 1 / quantity * factor;
    // The digits before the point, the point itself and a minus sign take their share of the ten
    // characters. With factor 1, quantity 0.08 gives 12.5: two digits and a point leave seven
    // decimals, "12.5000000". Quantity -4 gives "-0.2500000".
    const std::string whole = text::alltrim(text::str(std::trunc(std::fabs(v)), 20, 0));
    const int decimals =
        std::clamp(10 - static_cast<int>(whole.size()) - 1 - (v < 0 ? 1 : 0), 0, 10);
    return text::alltrim(text::str(v, 10, decimals));
}

// The quantity on the item's first row (its head row).
double item_quantity(xbase::table& t, const std::string& item)
{
    // The guard puts order and record back, so a caller keeps its row. An item that is not found
    // gives 0.
    const xbase::position_guard keep(t);
    if (t.has_tag("zp1")) t.set_order("zp1");
    if (!t.seek(xbase::value("23" + item + "00"))) return 0;
    return t.get("hoeveelhd").as_number();
}

} // namespace

void calc::bol()
{
    const char* title = "Bouwkosten-online";
    auto [name, password] = window_->bol_account();
    if (name.empty() || password.empty()) {
        // An empty answer leaves name and password as they were, so the check further down ends
        // the login.
        const std::string answer = window_->log_in(name, password, "Bouwkosten-online inloggen");
        if (!answer.empty()) {
            // The answer is "name|password". Without a bar the whole answer is the name and the
            // password is empty.
            const auto bar = answer.find('|');
            name = text::rtrim(answer.substr(0, bar));
            password =
                bar == std::string::npos ? std::string() : text::rtrim(answer.substr(bar + 1));
            window_->store_bol_account(name, password);
        }
    }
    if (name.empty() || password.empty()) {
        window_->inform("Inloggegevens zijn niet ingevoerd.", title, 48);
        return;
    }
    // The site's token maker is an outside component that this installation never has.
    window_->inform("De installatie van het programma is niet volledig.\r\nHet is niet mogelijk "
                    "om in te loggen op de Bouwkosten-online-site.",
                    title, 48);
}

void calc::reed()
{
    window_->open_form("frmreed");
}

// Returns an empty string when the lines were handed to the window, otherwise the message to show.
// Nothing is pasted before the last check has passed.
std::string calc::reedovernemen(const std::string& text)
{
    std::optional<xml::document> doc;
    try {
        doc = xml::document::parse_text(text, {.drop_blank_text = true});
    } catch (const xml::parse_error&) {
        return "Het XML is niet correct.";
    }
    const xml::node root = doc->root();
    if (!root.first_child()) return "Het XML is leeg.";
    xbase::table& t = s_.select(alias_);
    const std::string ind = indicatief(t);
    // Only a row whose `indicatief` has a sixth character belongs to an item that can take lines.
    // Padding to six makes a shorter one read as a blank there.
    if (t.eof() || part(t) != "23" || text::substr(text::padr(ind, 6), 6, 1) == " ")
        return "Het is niet mogelijk om elementen aan tussenposten toe te voegen.";
    const std::string item = text::left(ind, 6);
    const auto package = root.select("kigofragment/Specificatie");
    if (!package) return "Er zitten geen elementen in XML.";

    const std::string code = package->attribute("Code").value_or("");
    double factor = dutch_number(package->attribute("DeelFactor").value_or(""));
    // A missing or zero factor counts as 1, because a factor of 0 would turn each norm into 0.
    if (factor == 0) factor = 1;
    std::vector<cost_line> lines;
    cost_line head;
    // The "W" line heads the package and comes first; the lines after it carry the same package
    // code.
    head.aard_regel = "W";
    head.wpakket = code;
    head.tekst = child_text(*package, "Omschrijving");
    head.eenheid = child_text(*package, "Eenheid");
    lines.push_back(head);
    // Lines come out in this order of groups, whatever the order in the XML; within a group they
    // are taken as select_all returns them.
    for (const char* group :
         {"MateriaalGroep", "ArbeidGroep", "MaterieelGroep", "OnderaannemerGroep", "OverigGroep"})
        for (const xml::node& r : package->select_all(std::string(group) + "/Regel")) {
            cost_line l;
            l.wpakket = code;
            l.hoofdcode = child_text(r, "Code");
            l.tekst = text::left(child_text(r, "Omschrijving"), 50);
            l.eenheid = child_text(r, "Eenheid");
            l.prijs = dutch_number(child_text(r, "Prijs"));
            l.hoeveelhd = dutch_number(child_text(r, "Hoeveelheid"));
            // The norm is the reciprocal of the quantity: 0.5 with factor 1 gives "2.00000000".
            l.prod_norm = production_norm_of(*l.hoeveelhd, factor);
            lines.push_back(l);
        }
    window_->paste_cost_lines(item, lines);
    return {};
}

bool calc::invoegenmateriaallijst()
{
    const char* title = "Inlezen materiaallijst";
    if (l_.s_admin) {
        window_->inform("Administratie is actief. U kunt dit bestek niet wijzigen.", title, 64);
        return false;
    }
    xbase::table& t = s_.select(alias_);
    if (t.eof() || part(t) != "23" || text::substr(text::padr(indicatief(t), 6), 6, 1) == " ") {
        window_->inform("Een materiaallijst kan alleen in een bestekspost ingelezen worden.",
                        title, 64);
        return false;
    }
    // Action 19: "Kies een materiaallijst", "Materiaallijst (*.xml)".
    const std::string file = window_->choose_file(19);
    // Cancelling, or choosing the open document itself in upper or lower case, ends without a
    // message.
    if (file.empty() || text::lower(file) == text::lower(window_->document_file())) return false;
    outside_readers* readers = window_->readers();
    if (!readers) {
        window_->inform("Een materiaallijst kan in deze versie nog niet ingelezen worden.", title,
                        64);
        return false;
    }
    // Item, row and quantity are read before the reader and the paste run, while the table still
    // stands on the chosen row.
    const std::string item = text::left(indicatief(t), 6);
    const long row = t.recno();
    const double quantity = item_quantity(t, item);
    const auto list = readers->imp_materiaallijst(file, quantity, l_.calcset, data_);
    // No result means an unreadable file. A readable list without lines goes on, so that its log
    // is still shown, but returns false.
    if (!list) {
        window_->inform("Dit is geen leesbare materiaallijst.", title, 48);
        return false;
    }
    window_->status(title);
    window_->set_busy(true);
    const bool pasted = !list->lines.empty() && window_->paste_cost_lines(item, list->lines);
    if (!list->log.empty()) window_->show_log(list->log, title);
    xbase::table& back = s_.select(alias_);
    // The row number is checked against the record count first, so that the move never goes
    // outside the table.
    if (row > 0 && row <= back.reccount()) back.go(row);
    window_->status({});
    window_->set_busy(false);
    window_->repaint();
    return pasted;
}

} // namespace tarnok
