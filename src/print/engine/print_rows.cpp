#include "print/engine/print_rows.h"

#include "platform/rtf/reader.h"

namespace tarnok {

std::string plain_of(const print_row& p)
{
    return p.tekstrtf.empty() ? p.tekst : rtf::rtf2tekst(p.tekstrtf);
}

} // namespace tarnok
