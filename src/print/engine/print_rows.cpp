/*
 * Reduces a row's rich and plain text to one readable text.
 */
#include "print/engine/print_rows.h"

#include "document/row_plain_text.h"

namespace tarnok {

std::string plain_of(const print_row& p)
{
    return document::row_plain_text(p.tekstrtf, p.tekst);
}

} // namespace tarnok
