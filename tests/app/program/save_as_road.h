#pragma once
// A document opened by the shipped program with an INI of the test's own, and
// "Bestand" › "Opslaan als..." answered as a user types into the dialog.

#include "real_program.h"
#include "screen_judge.h"
#include "x_screen.h"

#include <QThread>

#include <filesystem>

// Where the document's lines show.
inline const QRect document_area(10, 130, 1000, 440);

// The program started on `document` with `ini`; false when the document's lines do not
// show. Waits for the window to settle.
inline bool start_on_document(real_program& p, const std::filesystem::path& document,
                              const std::filesystem::path& ini, const std::filesystem::path& work)
{
    if (!p.start(TARNOK_PROGRAM,
                 {QString::fromStdString(document.string()),
                  QString::fromStdString("INI=" + ini.string())},
                 work))
        return false;
    if (!eventually([&] {
            return screen_judge::text_bands(x_screen::settled(), document_area).size() >= 3;
        }))
        return false;
    return true;
}

// "Opslaan als..." answered with `target` and the type chosen in the type list by its
// first letters (`type`); false when no save-as dialog showed.
inline bool save_as_typed(real_program& p, const std::filesystem::path& target, const char* type)
{
    p.menu_item(0, 4); // "Opslaan als..."
    if (!p.keyboard_in("Bestek opslaan als")) return false;
    const QRect dialog =
        x_screen::geometry_of(x_screen::window_of(p.pid(), "Bestek opslaan als", 0));
    x_screen::type(QString::fromStdString(target.string()));
    // The name's completer list comes when its folder is read, and would take the keys
    // meant for the type box.
    x_screen::settled();
    x_screen::press({"Tab"});
    const QImage named = x_screen::settled();
    x_screen::type(type);
    // A type already chosen does not change the box.
    x_screen::changed_from(named, dialog, 0.0005, 120000);
    return true;
}
