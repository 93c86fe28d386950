/*
 * Turns the elements of an XML list into cost lines priced from the master table `tari`.
 * `elements_of` first copies the matching master rows into two maps, so each code in the list is
 * looked up in memory and the table is walked only once. An empty result means that the file is no
 * such list, while codes that are not found only add a line to the log of a list that is still
 * returned.
 */
#include "exchange/material_list.h"

#include "document/master_data.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"
#include "platform/xml/document.h"

#include <map>

namespace tarnok::estimates {

namespace {

struct element
{
    std::string nummer, opmerking, eenheid;
    double bedrag = 0, prijsindex = 0;
};

// The elements of the set at level "00", by their external number (from the sixth
// character) and by their whole number; the external one is looked at first.
struct element_index
{
    std::map<std::string, element> external, whole;

    const element* find(const std::string& code) const
    {
        // If "123" is the external number of one element and the whole number of another, the
        // first of these is returned.
        if (auto e = external.find(code); e != external.end()) return &e->second;
        if (auto e = whole.find(code); e != whole.end()) return &e->second;
        return nullptr;
    }
};

element_index elements_of(master_data& data, double calcset)
{
    element_index out;
    xbase::table* tari = data.master_table("tari");
    // Without the table the index is empty, and each code in the list ends up in the log as not
    // found.
    if (!tari) return out;
    const xbase::position_guard keep(*tari);
    // An active filter would hide rows from the walk below.
    tari->clear_filter();
    for (tari->go_top(); !tari->eof(); tari->skip()) {
        if (tari->get("calcset").as_number() != calcset ||
            text::rtrim(tari->get("nivo").as_string()) != "00")
            continue;
        element e;
        e.nummer = tari->get("nummer").as_string();
        e.opmerking = tari->get("opmerking").as_string();
        e.eenheid = tari->get("eenheid_c").as_string();
        e.bedrag = tari->get("bedrag").as_number();
        e.prijsindex = tari->get("prijsindex").as_number();
        const std::string external = text::alltrim(text::substr(e.nummer, 6));
        // `try_emplace` keeps the first element when a number comes twice. A blank external number
        // is not entered.
        if (!external.empty()) out.external.try_emplace(external, e);
        out.whole.try_emplace(text::alltrim(e.nummer), e);
    }
    return out;
}

std::string child_text(const xml::node& n, std::string_view name)
{
    const auto c = n.child(name);
    return c ? c->text() : std::string();
}

} // namespace

std::optional<material_list> exchange_outside_readers::imp_materiaallijst(const std::string& file,
                                                                          double item_quantity,
                                                                          double calcset,
                                                                          master_data& data)
{
    // Optional because the document is built inside the `try`, while its nodes are used after it.
    std::optional<xml::document> doc;
    try {
        doc = xml::document::parse_file(file);
    } catch (const xml::parse_error&) {
        return std::nullopt;
    }
    const xml::node root = doc->root();
    if (root.name() != "zp-tarnok" || !root.first_child()) return std::nullopt;
    const element_index elements = elements_of(data, calcset);
    material_list out;
    for (const xml::node& n : root.elements("element")) {
        const std::string code = text::alltrim(child_text(n, "code"));
        if (code.empty()) continue;
        const element* e = elements.find(code);
        if (!e) {
            out.log += "Tarief " + code + " is niet gevonden in de stamgegevens\r\n";
            continue;
        }
        // Turns a decimal comma into a point before the conversion.
        const double quantity = text::val(text::chrtran(child_text(n, "hoeveelheid"), ",", "."));
        cost_line l;
        l.hoofdcode = e->nummer;
        l.tekst = text::chrtran(e->opmerking, "\r\n", "");
        l.eenheid = e->eenheid;
        l.prijs = e->bedrag;
        l.hoeveelhd = quantity;
        l.prijsindex = e->prijsindex;
        l.calcset = calcset;
        // A `productie` in the file wins, even an empty one. Otherwise the norm is the item
        // quantity per unit of this line: 100 over 8 gives 12.5, written with 7 decimals. Quantity
        // 0 leaves the norm unset, which avoids a division by zero.
        if (const auto given = n.child("productie"))
            l.prod_norm = given->text();
        else if (quantity != 0)
            l.prod_norm = text::str(text::round(item_quantity / quantity, 7), 12, 7);
        out.lines.push_back(std::move(l));
    }
    return out;
}

} // namespace tarnok::estimates
