/*
 * Gathers the file dialog's facts from the window's settings and from two field widths of its
 * table.
 */
#include "document/dialog_document.h"

#include "document/locals.h"
#include "platform/xbase/table.h"

namespace tarnok {

namespace {

// An absent field gives 0, which matches neither width tested below.
int field_width(const xbase::table& t, const char* name)
{
    if (!t.has_field(name)) return 0;
    return t.field(t.field_index(name)).width;
}

} // namespace

commondialog_document commondialog_document_of(const locals* l, const xbase::table* t,
                                               bool uitversie7)
{
    commondialog_document d;
    if (l) {
        d.fold_mode = l->fold_mode;
        d.s_versie = l->s_versie;
        d.isreadonly = l->isreadonly;
        d.s_deelopdracht = l->s_deelopdracht;
        d.s_inschr = l->s_inschr;
    }
    if (t) {
        // `document_fields` makes `indicatief` 9 wide for a notice and 8 otherwise.
        d.notice = field_width(*t, "indicatief") == 9;
        d.raw = field_width(*t, "defi_inh") == 2;
    }
    d.uitversie7 = uitversie7;
    return d;
}

} // namespace tarnok
