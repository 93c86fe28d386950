// The header-lines editor opened on the document window.

#include "app/shell/application.h"
#include "content/bestek_content.h"
#include "content/forms/frmkopregels.h"
#include "content/header_lines.h"
#include "window/frmbestek.h"

namespace tarnok {

void frmbestek::koptekst()
{
    if (!locals_ || !bestek_ || !session().used(name_) || locals_->isreadonly) return;
    if (testforeditobject()) return;
    frmkopregels editor(session(), *this, *locals_, *bestek_, this);
    editor.choose_parts = [this, &editor] {
        const std::string codes =
            frmkopregelskopieren::ask(header_parts(session().get(name_), true), &editor);
        // The document windows' screen copies, made while the copier stood over them.
        app_.forms2bitmap(1);
        return codes;
    };
    editor.exec();
    session().select(name_);
    mypaint();
}

} // namespace tarnok
