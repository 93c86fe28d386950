// The header-lines editor opened on the document window.

#include "content/bestek_content.h"
#include "content/forms/frmkopregels.h"
#include "window/frmbestek.h"

namespace tarnok {

void frmbestek::koptekst()
{
    if (!locals_ || !bestek_ || !session().used(name_) || locals_->isreadonly) return;
    if (testforeditobject()) return;
    frmkopregels editor(session(), *this, *locals_, *bestek_, this);
    editor.exec();
    session().select(name_);
    mypaint();
}

} // namespace tarnok
