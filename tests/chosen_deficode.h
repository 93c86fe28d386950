#pragma once
// A deficode content chosen as the user chooses one in the document window: the item's
// deficodes shown, the offered row of the content clicked, the others hidden again, so that
// the item keeps that content alone at its position.

#include "content/bestek_content.h"
#include "document/document_table.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <string>

// Content `content` at position `position` ("10") of item `item`, on the content object's
// document table `t`; false when the item offers no such content.
inline bool chosen_deficode(tarnok::bestek_content& c, xbase::table& t, const std::string& item,
                            const std::string& position, const std::string& content)
{
    t.set_order(tarnok::document::tag_zp1);
    if (!tarnok::document::seek_row(t, "23" + item + "00")) return false;
    c.adddeficodes(true);
    if (!tarnok::document::seek_row(t, "23" + item + position)) return false;
    while (!t.eof() && text::rtrim(t.get("indicatief").as_string()) == item + position &&
           text::rtrim(t.get("defi_inh").as_string()) != content)
        t.skip(1);
    if (t.eof() || text::rtrim(t.get("indicatief").as_string()) != item + position) return false;
    c.selecteerdeficode();
    if (!tarnok::document::seek_row(t, "23" + item + "00")) return false;
    c.removedeficodes(true);
    return true;
}
