#pragma once
// Qt's own texts in Dutch, as the program's are: the buttons and labels of the file dialog,
// the message boxes and the standard dialog buttons.

class QCoreApplication;

namespace tarnok {

// Loads Qt's Dutch translations from Qt's translations folder and installs them on the
// application, which owns them. False when they are not installed on this machine: Qt
// then shows its English texts.
bool install_qt_translations(QCoreApplication& app);

} // namespace tarnok
