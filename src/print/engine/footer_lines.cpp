#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "print/engine/document_rows_p.h"
#include "print/engine/print_job.h"
#include "print/engine/rawprint.h"

namespace tarnok {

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
    if (text::alltrim(field_text(t, "eenheid")) == "1") {
        voetparafen = true;
        voetaantal = 3;
        return;
    }
    std::string* lines[] = {&voet1, &voet1, &voet2, &voet2, &voet3, &voet3};
    int taken = 0;
    for (; !t.eof() && taken < 6; t.skip()) {
        if (field_text(t, "bestekdeel") != "03") break;
        const std::string key = text::left(field_text(t, "indicatief"), 4);
        if (key < "2101" || key > "2106") continue;
        // The field's padding would push the second text of a line off the page.
        *lines[taken++] += text::rtrim(text::left(t.get("tekst").as_string(), 100));
    }
    if (!text::alltrim(voet1).empty() || !text::alltrim(voet2).empty() ||
        !text::alltrim(voet3).empty())
        voetaantal = 3;
}

} // namespace tarnok
