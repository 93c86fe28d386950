#pragma once
// The program's own icons, in the icons folder beside it.

#include "platform/files/folders.h"

#include <QIcon>
#include <QString>

namespace tarnok {

inline QIcon admin_form_icon(const char* file)
{
    return QIcon(QString::fromStdString((files::program_folder() / "icons" / file).string()));
}

} // namespace tarnok
