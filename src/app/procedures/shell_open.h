#pragma once
// `shellexec`: a document, a folder or a web link opened by the desktop's open action.
// A program is never started this way: files that the desktop would run (programs,
// scripts, launchers) and links other than web and mail links are passed over.

#include <QObject>
#include <QString>
#include <QUrl>

#include <filesystem>
#include <string_view>

namespace tarnok {

// The action is always "open" (the default "Open"); the parameters are not passed on, as
// a document opened by the desktop takes none. A relative file is found in `folder` when
// one is given. Files and folders go to the handler of "file" links (the program's is
// desktop_file_handler); other failures are ignored.
void shellexec(std::string_view action, std::string_view file, std::string_view parameters = {},
               std::string_view folder = {});

// A local file or folder handed to the desktop's opener (`xdg-open`), whose exit status is
// written to the file `status` when it ends; false when it could not start.
bool hand_to_desktop(const std::filesystem::path& path, const QString& status);

// The handler of "file" links the program installs (QDesktopServices::setUrlHandler with
// the slot "open"): the desktop's opener, and a message naming the file or folder when the
// desktop has no program for it, told when the opener ends with a failure.
class desktop_file_handler : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
public slots:
    void open(const QUrl& url);
};

} // namespace tarnok
