#pragma once
// The content object of a document window until the content operations land: the
// instruction rows, the framework-agreement status of the items and the check for post
// numbers that occur twice, and the window caption by the document's kind.

#include "document/bestek.h"
#include "document/locals.h"

#include <string>

namespace tarnok {

class bestek_content : public instruction_rows
{
public:
    bestek_content(xbase::session& s, document_host& host, locals& l);

    // From catalogue 2015 on: `inraam` of every unmarked item head of part "23"
    // (position "00", line 0 or 1) becomes the agreement's `statusraam`, or 3 in a
    // sub-order. The current record stays.
    void zetraamovereenkomststatus() override;
    // The first item number that heads two posts of part "23" (changed versions and
    // "TAB" rows left out) is said, and true answered.
    bool checkdubbeleposten() override;

private:
    xbase::session& s_;
    document_host& host_;
    locals& l_;
};

// The caption: the file name of `originalfilename` and, in the bestek module, the kind.
std::string bestek_caption(const std::string& originalfilename, const locals& l);

} // namespace tarnok
