#pragma once
// A risk of the own library entered through the stores of its screen: "Nieuw" on the risk
// list, its number typed, its phase chosen and its texts typed on "Details"; then for each
// link "Nieuw" on the links page, its main code and text typed; the tables written as the
// screen writes them when the risk list is shown again.

#include "document/risk_library.h"
#include "platform/text/strings.h"

#include <string>
#include <utility>
#include <vector>

struct risk_entry
{
    std::string number, phase;
    // Field and text as the box hands it over (lines ending in CR LF); empty ones untyped.
    std::vector<std::pair<std::string, std::string>> texts;
    // Main code and text of each link.
    std::vector<std::pair<std::string, std::string>> links;
};

// False when the phase or a link's code was refused; what came before stays entered.
inline bool enter_risk(xbase::table& risks, xbase::table& links, const risk_entry& r)
{
    namespace doc = tarnok::document;
    const long rec = doc::append_new_risk(risks);
    doc::store_risk_number(risks, links, rec, r.number);
    // The links take the number as stored, as the links page shows it.
    const std::string number = text::rtrim(risks.get("nummer").as_string());
    if (!r.phase.empty() && !doc::store_risk_phase(risks, rec, r.phase)) return false;
    for (const auto& [field, typed] : r.texts)
        if (!typed.empty()) doc::store_risk_text(risks, rec, field, typed);
    bool taken = true;
    for (const auto& [code, words] : r.links) {
        const long link = doc::append_risk_link(links, number, "nieuw");
        if (!doc::store_link_code(links, link, code)) {
            taken = false;
            break;
        }
        if (!words.empty()) doc::store_link_text(links, link, words);
    }
    for (xbase::table* t : {&risks, &links})
        t->commit(true);
    return taken;
}
