#pragma once
// The estimate of a document as the SSK fill takes it: the item head rows of part "23"
// (line 0, position "00") in the document's order, their texts made plain.

#include "exchange/ssk_workbook.h"

#include <string>

namespace xbase {
class table;
}

namespace tarnok {

// `document` is read in its order "zp1" without its filter; where it stood is put back.
// `besteknummer` and `originalfilename` are the document window's, for C5.
ssk_estimate ssk_estimate_from(xbase::table& document, const std::string& besteknummer,
                               const std::string& originalfilename);

} // namespace tarnok
