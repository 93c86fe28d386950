#include "app/dialogs/frmcommondialog.h"

#include "app/settings/ini_file.h"
#include "app/shell/application.h"

namespace tarnok {

std::string frmcommondialog(application& app, int actie, std::string_view filename,
                            const std::optional<commondialog_document>& document)
{
    commondialog_context c;
    if (rawglobals* g = app.global.get()) {
        c.bestekdirectory = g->bestekdirectory;
        c.moederbestekravendul = g->moederbestekravendul;
        c.iscalc = g->iscalc;
        c.isadmin = g->isadmin;
        c.isbootinlezen = g->isbootinlezen;
        c.issap = g->issap;
        c.isxlsinbestek = g->isxlsinbestek;
        c.isrvld = g->isrvld;
        c.isqem = g->isqem;
        c.v_isbestek = g->v_isbestek;
        c.isnietgeziptopslaan = g->isnietgeziptopslaan;
        c.zip = g->zip;
        c.lastuseddirectory = g->lastuseddirectory;
        c.readonlygeopend = g->readonlygeopend;
    }
    c.debug = leesrawini("diversen", "debug") == "1";
    if (document) c.document = *document;
    if (app.vertaal) c.translate = [&app](std::string_view s) { return app.vertaal->vertalen(s); };

    std::string retval = commondialog(actie, filename, c);
    if (rawglobals* g = app.global.get()) {
        g->lastuseddirectory = c.lastuseddirectory;
        g->readonlygeopend = c.readonlygeopend;
    }
    return retval;
}

} // namespace tarnok
