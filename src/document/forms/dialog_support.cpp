/*
 * Supplies document dialogs with an owner window, an icon and the widgets of a picking dialog. The
 * first two fall back on the main window of oapp and cope with oapp being null. The picking
 * widgets become children of the dialog, which deletes them.
 */
#include "document/forms/dialog_support.h"

#include "app/shell/application.h"
#include "platform/files/folders.h"

#include <QIcon>
#include <QMainWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

#include <filesystem>

namespace tarnok {

QWidget* dialog_owner(QWidget* parent)
{
    if (parent) return parent;
    return oapp ? &oapp->mainwindow() : nullptr;
}

void set_document_icon(QWidget& dialog)
{
    const auto file = files::program_folder() / "icons" / "Z&P_Tarnok_Document16.ico";
    // With the error code, a folder that cannot be read counts as a missing icon instead of
    // throwing.
    std::error_code ec;
    if (std::filesystem::exists(file, ec))
        dialog.setWindowIcon(QIcon(QString::fromStdString(file.string())));
    else if (oapp)
        dialog.setWindowIcon(oapp->mainwindow().windowIcon());
}

pick_controls make_pick_controls(QWidget& dialog, const QString& header, QObject* filter)
{
    pick_controls c;
    c.list = new QTreeWidget(&dialog);
    c.list->setObjectName("lstbestekken");
    c.list->setColumnCount(1);
    c.list->setHeaderLabels({header});
    c.list->setRootIsDecorated(false);
    c.list->installEventFilter(filter);
    c.ok = new QPushButton(QString::fromUtf8("OK"), &dialog);
    c.ok->setObjectName("cmdok");
    c.ok->setDefault(true);
    c.annuleren = new QPushButton(QString::fromUtf8("Annuleren"), &dialog);
    c.annuleren->setObjectName("cmdannuleren");
    // Only the size is set: placing the widgets and connecting the buttons is left to the caller.
    for (QPushButton* b : {c.ok, c.annuleren})
        b->resize(75, 23);
    return c;
}

} // namespace tarnok
