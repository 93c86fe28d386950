#include "document/forms/frmkiesbestek.h"

#include "app/dialogs/dialog_setup.h"
#include "app/procedures/questions.h"
#include "app/shell/application.h"
#include "document/database_store.h"
#include "document/forms/dialog_support.h"
#include "platform/text/strings.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

namespace tarnok {

namespace {

constexpr const char* caption = "Open bestek uit database...";

} // namespace

frmkiesbestek::frmkiesbestek(std::string source, std::string owner, QWidget* parent)
    : QDialog(dialog_owner(parent)), source_(std::move(source)), owner_(std::move(owner))
{
    setObjectName("frmNewBestek");
    setWindowTitle(QString::fromUtf8(caption));
    setModal(true);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    set_document_icon(*this);
    resize(360, 300);

    const pick_controls c = make_pick_controls(*this, QString::fromUtf8("Naam"), this);
    list_ = c.list;
    ok_ = c.ok;
    annuleren_ = c.annuleren;

    setformfont(*this);
    connect(ok_, &QPushButton::clicked, this, [this] { choose(); });
    connect(annuleren_, &QPushButton::clicked, this, [this] {
        lcnewbestek_.clear();
        reject();
    });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { choose(); });
    fill();
}

frmkiesbestek::~frmkiesbestek() = default;

std::string frmkiesbestek::ask(bool cell_being_edited, QWidget* parent)
{
    if (cell_being_edited || !oapp || !oapp->global) return {};
    frmkiesbestek dialog(store_source(std::filesystem::u8path(oapp->global->datadirectory)),
                         oapp->global->username, parent);
    dialog.exec();
    return dialog.lcnewbestek();
}

std::vector<std::string> frmkiesbestek::items() const
{
    std::vector<std::string> v;
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        v.push_back(list_->topLevelItem(i)->text(0).toStdString());
    return v;
}

void frmkiesbestek::fill()
{
    list_->clear();
    std::vector<std::string> names;
    try {
        odbc::connection db(source_);
        make_store_tables(db);
        names = stored_names(db, owner_);
    } catch (const odbc::error& e) {
        xakkoord(std::string("De database is niet bereikbaar:\r") + e.what(), caption, 48);
    }
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const auto& n : names) {
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, QString::fromStdString(n));
        item->setIcon(0, icon);
    }
    if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
}

void frmkiesbestek::choose()
{
    if (QTreeWidgetItem* item = list_->currentItem())
        lcnewbestek_ = text::alltrim(item->text(0).toStdString());
    accept();
}

void frmkiesbestek::remove_selected()
{
    QTreeWidgetItem* item = list_->currentItem();
    if (!item) return;
    const std::string name = item->text(0).toStdString();
    const QString before = windowTitle();
    const char* asking = "Verwijderen bestek uit database...";
    setWindowTitle(QString::fromUtf8(asking));
    if (xakkoord(name + " verwijderen ?", asking, 35) == "J") {
        bool removed = false;
        try {
            odbc::connection db(source_);
            removed = delete_stored(db, owner_, name);
        } catch (const odbc::error&) {
            removed = false;
        }
        if (removed)
            delete item;
        else
            xakkoord("Het bestek is niet verwijderd uit de database\r\nBewaar het bestek onder "
                     "een andere naam of op de harde schijf",
                     asking, 48);
    }
    setWindowTitle(before);
}

bool frmkiesbestek::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete) {
            remove_selected();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
        if (key == Qt::Key_Escape) {
            lcnewbestek_.clear();
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmkiesbestek::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The buttons side by side in the middle, 5 pixels apart and above the bottom edge;
    // the list fills the rest, 5 pixels above them.
    const int top = height() - 5 - ok_->height();
    const int left = (width() - ok_->width() - 5 - annuleren_->width()) / 2;
    ok_->move(left, top);
    annuleren_->move(left + ok_->width() + 5, top);
    list_->setGeometry(0, 0, width(), top - 5);
    list_->header()->resizeSection(0, width());
}

void frmkiesbestek::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centre_on_owner(*this);
}

} // namespace tarnok
