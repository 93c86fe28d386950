#pragma once
// What the document dialogs share: their owner, the program's document icon (centring
// over the owner is `centre_on_owner` of the dialog start).

class QObject;
class QPushButton;
class QString;
class QTreeWidget;
class QWidget;

namespace tarnok {

// `parent`, or oapp's main window without one (nullptr before oapp exists).
QWidget* dialog_owner(QWidget* parent);
// Gives `dialog` the document icon "icons/Z&P_Tarnok_Document16.ico" of the program folder
// when that file is there, else the main window's icon.
void set_document_icon(QWidget& dialog);

// The one-column list and the "OK" and "Annuleren" buttons of a picking dialog; the
// list's keys go to `filter` first.
struct pick_controls
{
    QTreeWidget* list;
    QPushButton* ok;
    QPushButton* annuleren;
};
pick_controls make_pick_controls(QWidget& dialog, const QString& header, QObject* filter);

} // namespace tarnok
