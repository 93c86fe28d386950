#include "document/forms/frmnewbestek.h"

#include "app/dialogs/dialog_setup.h"
#include "app/procedures/questions.h"
#include "app/shell/application.h"
#include "document/forms/dialog_support.h"
#include "menus/kelm.h"
#include "platform/files/lookup.h"
#include "platform/text/strings.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTreeWidget>

#include <algorithm>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

bool has_suffix(const fs::path& p, std::string_view ext)
{
    return text::lower(p.extension().string()) == ext;
}

// The files of `folder` ending in `ext` whose name begins with `prefix` (both compared
// without regard to case), in name order.
std::vector<fs::path> files_like(const fs::path& folder, std::string_view prefix,
                                 std::string_view ext)
{
    std::vector<fs::path> found;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = text::lower(e.path().filename().string());
        if (e.is_regular_file(ec) && has_suffix(e.path(), ext) &&
            name.rfind(text::lower(prefix), 0) == 0)
            found.push_back(e.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string tab_caption(const std::string& folder_name)
{
    return text::left(folder_name, 1) + text::lower(text::substr(folder_name, 2));
}

// Keeps the command bars of the main window disabled while it lives.
struct command_bars_off
{
    command_bars_off()
    {
        if (goKelm) goKelm->bars().set_enabled(false);
    }
    ~command_bars_off()
    {
        if (goKelm) goKelm->bars().set_enabled(true);
    }
};

} // namespace

bool controleopnemen(const std::string& lcnaam)
{
    auto has = [&](const char* s) { return lcnaam.find(s) != std::string::npos; };
    if (has("2008")) return false;
    return !(has("2010") && (has("overeenkomst") || has("bestek") || has("staat van meer")));
}

frmnewbestek::frmnewbestek(fs::path datadirectory, fs::path besteksjablonen, QWidget* parent)
    : QDialog(dialog_owner(parent)), data_(std::move(datadirectory)),
      templates_(std::move(besteksjablonen))
{
    setObjectName("frmNewBestek");
    setWindowTitle(QString::fromUtf8("Nieuw bestek"));
    setModal(true);
    set_document_icon(*this);
    resize(460, 320);

    tabs_ = new QTabBar(this);
    tabs_->setObjectName("tabs");
    tabs_->addTab(QString::fromUtf8("RAW 2015"));
    tabs_->addTab(QString::fromUtf8("RAW 2010"));
    if (!files_like(templates_, "", ".zpd").empty()) tabs_->addTab(QString::fromUtf8("Algemeen"));
    std::vector<fs::path> subfolders;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(templates_, ec))
        if (e.is_directory(ec) && !files_like(e.path(), "", ".zpd").empty())
            subfolders.push_back(e.path());
    std::sort(subfolders.begin(), subfolders.end());
    for (auto& f : subfolders)
        tabs_->addTab(QString::fromStdString(tab_caption(f.filename().string())));

    const pick_controls c =
        make_pick_controls(*this, QString::fromUtf8("Standaardbestekken"), this);
    list_ = c.list;
    ok_ = c.ok;
    annuleren_ = c.annuleren;

    setformfont(*this);
    zetmessage();
    connect(tabs_, &QTabBar::currentChanged, this, [this] { fill(); });
    connect(ok_, &QPushButton::clicked, this, [this] { choose(); });
    connect(annuleren_, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { choose(); });
    fill();
}

frmnewbestek::~frmnewbestek() = default;

std::string frmnewbestek::ask(bool cell_being_edited, QWidget* parent)
{
    if (cell_being_edited || !oapp || !oapp->global) return {};
    command_bars_off off;
    frmnewbestek dialog(fs::u8path(oapp->global->datadirectory),
                        fs::u8path(oapp->global->besteksjablonen), parent);
    dialog.exec();
    return dialog.lcnewbestek();
}

fs::path frmnewbestek::page_folder(int page) const
{
    if (page < 2) return data_;
    const std::string caption = tabs_->tabText(page).toStdString();
    if (auto sub = files::find_nocase(templates_ / caption); sub && fs::is_directory(*sub))
        return *sub;
    return templates_;
}

void frmnewbestek::fill()
{
    list_->clear();
    shown_.clear();
    const int page = tabs_->currentIndex();
    const fs::path folder = page_folder(page);
    std::vector<fs::path> found;
    if (page < 2)
        for (auto& f : files_like(folder, page == 0 ? "2015" : "2010", ".zps")) {
            if (controleopnemen(text::lower(f.stem().string()))) found.push_back(f);
        }
    else
        found = files_like(folder, "", ".zpd");
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (auto& f : found) {
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, QString::fromStdString(text::lower(f.stem().string())));
        item->setIcon(0, icon);
        shown_.push_back(f.parent_path() / f.stem());
    }
    if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
}

std::vector<std::string> frmnewbestek::items() const
{
    std::vector<std::string> v;
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        v.push_back(list_->topLevelItem(i)->text(0).toStdString());
    return v;
}

void frmnewbestek::choose()
{
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    if (row < 0 || row >= static_cast<int>(shown_.size())) return;
    lcnewbestek_ = shown_[row].string();
    accept();
}

bool frmnewbestek::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmnewbestek::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    tabs_->setGeometry(5, 5, width() - 10, 24);
    list_->setGeometry(5, 30, width() - 10, height() - 30 - 23 - 15);
    setbuttons(*this, {annuleren_, ok_});
}

void frmnewbestek::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centre_on_owner(*this);
}

} // namespace tarnok
