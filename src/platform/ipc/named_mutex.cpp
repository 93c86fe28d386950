#include "platform/ipc/named_mutex.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <cctype>
#include <cstdlib>
#include <string>

#include <pwd.h>
#include <unistd.h>

namespace ipc {

std::string user_scoped_name(const std::string& name)
{
    std::string out;
    for (char c : name) {
        if (c == ' ') continue;
        // '&' and '/' are awkward in file and socket names; keep the rest readable.
        out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    }
    const passwd* pw = ::getpwuid(::geteuid());
    out += '-';
    out += pw ? pw->pw_name : std::to_string(::geteuid());
    // The user's program on another display is another one: it does not take this one's
    // files, nor its windows come forward on a screen the user does not see.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    const char* display = wayland && *wayland ? wayland : x11;
    if (display && *display) {
        out += '-';
        for (const char* c = display; *c; ++c)
            out += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return out;
}

named_mutex::named_mutex(const std::string& name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    path_ =
        (folder + "/" + QString::fromStdString(user_scoped_name(name)) + ".lock").toStdString();
    lock_ = std::make_unique<QLockFile>(QString::fromStdString(path_));
    // A lock older than this whose process is gone is stale; Qt also checks the pid.
    lock_->setStaleLockTime(0);
    held_ = lock_->tryLock(0);
}

named_mutex::~named_mutex()
{
    release();
}

void named_mutex::release()
{
    if (held_) lock_->unlock();
    held_ = false;
}

} // namespace ipc
