/*
 * Lists the entries a message element can be linked to and returns the chosen name as a string.
 * The constructor fills the list and selects the present link; choose, reached by OK and by a
 * double click, copies the current row's stored name into answer_ and closes the dialog. ask wraps
 * one such modal run.
 */
#include "visi/forms/koppelen.h"

#include "platform/text/strings.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnok {

koppelen::koppelen(xbase::session& s, const std::filesystem::path& data_folder,
                   const std::string& element_type, const std::string& element_name,
                   QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QString::fromStdString(element_name + " koppelen"));
    list_ = new QTreeWidget(this);
    list_->setHeaderLabels({"Naam", "Waarde"});
    list_->setRootIsDecorated(false);
    list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    auto* none = new QTreeWidgetItem(list_, {"<geen koppeling>", ""});
    // choose reads this stored value, not the text shown. The row is made current first, so it
    // stays selected when no entry matches, and OK then answers "geen".
    none->setData(0, Qt::UserRole, "geen");
    list_->setCurrentItem(none);
    // Case and trailing blanks of the stored link do not count: "Totaal  " selects the entry
    // "TOTAAL". An empty link selects no entry.
    const std::string linked = text::upper(text::rtrim(linked_item(data_folder, element_type)));
    for (const koppel_entry& e : koppel_entries(s)) {
        auto* item = new QTreeWidgetItem(
            list_, {QString::fromStdString(e.naam), QString::fromStdString(e.waarde)});
        item->setData(0, Qt::UserRole, QString::fromStdString(e.naam));
        if (!linked.empty() && text::upper(e.naam) == linked) list_->setCurrentItem(item);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("OK");
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText("Annuleren");
    connect(buttons, &QDialogButtonBox::accepted, this, &koppelen::choose);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &koppelen::choose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    resize(480, 360);
}

void koppelen::choose()
{
    // answer_ is set nowhere else, so it stays empty after a cancel.
    if (const QTreeWidgetItem* item = list_->currentItem())
        answer_ = item->data(0, Qt::UserRole).toString().toStdString();
    accept();
}

std::string koppelen::ask(xbase::session& s, const std::filesystem::path& data_folder,
                          const std::string& element_type, const std::string& element_name,
                          QWidget* parent)
{
    koppelen dialog(s, data_folder, element_type, element_name, parent);
    // The result of exec is not needed, since an empty answer already marks the cancel.
    dialog.exec();
    return dialog.answer();
}

} // namespace tarnok
