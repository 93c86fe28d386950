// Erasing and drawing cells of the current record.
#include "document/document_table.h"
#include "grid/sheet.h"
#include "platform/xbase/table.h"

namespace tarnok {

void sheet::wiscel(const tarnok::kolom& k, int y)
{
    if (celnietwissen) return;
    const xbase::table& t = window_.document_table();
    const bool calculation =
        document::field_text(t, "bestekdeel") == "23" &&
        document::position_code(document::field_text(t, "indicatief")) == "CC";
    const double x1 = kantlijn + k.x - margelinks;
    printex(3, std::string(), x1, y, x1 + k.width - 3, y + ypixeltorow + (calculation ? 1 : 0));
}

void sheet::base_afdrukken(tarnok::kolom& k, int y)
{
    if (!celnietwissen && !noprint) wiscel(k, y);
}

} // namespace tarnok
