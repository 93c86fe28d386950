/*
 * Makes a translator for Qt's base texts, fills it with the Dutch catalogue and installs it. The
 * application is its parent, so it is deleted here just when loading fails.
 */
#include "app/startup/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tarnok {

bool install_qt_translations(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    // The program speaks Dutch whatever the machine's language.
    if (!translator->load(QLocale(QLocale::Dutch, QLocale::Netherlands), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace tarnok
