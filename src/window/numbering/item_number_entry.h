#pragma once
// What the number dialog makes of the number typed for a new item or heading of part
// "23", a paragraph of parts "42", "44" and "46", or a document or paragraph of parts "48"
// and "68": the number to use, or the message that refuses it.

#include "document/locals.h"
#include "platform/xbase/table.h"

#include <string>

namespace tarnok {

struct item_number_entry
{
    std::string number;  // empty when refused
    std::string message; // the refusal
};

// Part "23": the typed text, cut after its first blank, checked against the reserved tail
// numbers and the document's kind; `bestekswijziging` while a contract variation is added.
item_number_entry check_item_number(xbase::table& doc, const tarnok::locals& l,
                                    bool bestekswijziging, const std::string& typed);
// Parts "42", "44", "46": "2.3.1" gives "020301", "2" gives "020000".
std::string paragraph_number(const std::string& typed);
// Parts "48", "68": a new document after the last of the part, or a paragraph of the
// document of the current row ("2.1" or "2").
std::string document_number(xbase::table& doc, const std::string& part, bool new_document,
                            const std::string& typed);
// What the dialog shows of a proposal in parts "42" to "68".
std::string shown_proposal(const std::string& part, const std::string& proposal);

} // namespace tarnok
