#pragma once
// What the file dialog's codes 2 and 6 read of the active document window: its settings and
// the kind its table's layout gives, as the window hands them over.

#include "app/procedures/commondialog.h"

namespace xbase {
class table;
}

namespace tarnok {

class locals;

// The facts of the document open as `t` with its settings `l`; either may be absent (a
// window before its start), leaving the defaults. `uitversie7`: the document came from the
// previous major version. The KPD writing facts are the installation's and stay unset.
commondialog_document commondialog_document_of(const locals* l, const xbase::table* t,
                                               bool uitversie7);

} // namespace tarnok
