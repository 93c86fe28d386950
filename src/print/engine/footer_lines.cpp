/*
 * Reads the footer texts of a document from its table and decides how many lines the footer takes,
 * which settabs later adds to the bottom margin.
 */
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "print/engine/document_rows_p.h"
#include "print/engine/print_job.h"
#include "print/engine/rawprint.h"

namespace tarnok {

// Everything is reset first, so each early return means no footer.
void rawprint::leesvoetregels()
{
    voet1.clear();
    voet2.clear();
    voet3.clear();
    voetaantal = 0;
    voetparafen = false;
    xbase::session* session = job_.host ? job_.host->document_session() : nullptr;
    const std::string alias = job_.host ? job_.host->document_alias() : std::string();
    if (!session || alias.empty() || !session->used(alias)) return;
    xbase::position_guard guard(*session, {alias});
    xbase::table& t = session->select(alias);
    if (!seek_document_row(t, "032101")) return;
    // A "1" in the first row asks for the initials footer: three lines are reserved and no text is
    // read.
    if (text::alltrim(field_text(t, "eenheid")) == "1") {
        voetparafen = true;
        voetaantal = 3;
        return;
    }
    // Two rows make one line, filled in the order found.
    std::string* lines[] = {&voet1, &voet1, &voet2, &voet2, &voet3, &voet3};
    int taken = 0;
    for (; !t.eof() && taken < 6; t.skip()) {
        if (field_text(t, "bestekdeel") != "03") break;
        const std::string key = text::left(field_text(t, "indicatief"), 4);
        // Rows outside 2101 to 2106 are skipped without using up a place.
        if (key < "2101" || key > "2106") continue;
        // The first text of a line fills its 100 characters, so that a blank at its end
        // stays; the padding of the last is cut.
        const std::string part = text::left(t.get("tekst").as_string(), 100);
        *lines[taken] += taken % 2 == 0 ? text::padr(part, 100) : part;
        ++taken;
    }
    for (std::string* line : {&voet1, &voet2, &voet3})
        *line = text::rtrim(*line);
    // Blank texts reserve nothing; otherwise it is three lines, even if one has text.
    if (!text::alltrim(voet1).empty() || !text::alltrim(voet2).empty() ||
        !text::alltrim(voet3).empty())
        voetaantal = 3;
}

} // namespace tarnok
