#pragma once
// `frmnewbestek` ("Nieuw bestek"): the choice of the template a new document starts from:
// the standard templates of the data folder per catalogue year (pages "RAW 2015" and
// "RAW 2010"), and the own templates (".zpd") of the template folder ("Algemeen") and of
// each of its direct subfolders that holds one.

#include <QDialog>

#include <filesystem>
#include <string>
#include <vector>

class QPushButton;
class QTabBar;
class QTreeWidget;

namespace tarnok {

// Whether a standard template, by its name without extension in lower case, is offered.
bool controleopnemen(const std::string& lcnaam);

class frmnewbestek : public QDialog
{
    Q_OBJECT
public:
    frmnewbestek(std::filesystem::path datadirectory, std::filesystem::path besteksjablonen,
                 QWidget* parent = nullptr);
    ~frmnewbestek() override;

    // Modal, with the folders of oapp.global; "" when cancelled, or at once when a cell
    // of the active document window is being edited. The command bars of the main window
    // are disabled while it is open.
    static std::string ask(bool cell_being_edited, QWidget* parent = nullptr);

    // The chosen template's path without extension (the file's own spelling), or "".
    const std::string& lcnewbestek() const noexcept { return lcnewbestek_; }

    QTabBar* tabs() const noexcept { return tabs_; }
    QTreeWidget* list() const noexcept { return list_; }
    QPushButton* ok_button() const noexcept { return ok_; }
    QPushButton* annuleren_button() const noexcept { return annuleren_; }
    // The folder and the files (without extension) of the page shown.
    std::vector<std::string> items() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fill();
    void choose();
    std::filesystem::path page_folder(int page) const;

    std::filesystem::path data_, templates_;
    QTabBar* tabs_;
    QTreeWidget* list_;
    QPushButton* ok_;
    QPushButton* annuleren_;
    std::vector<std::filesystem::path> shown_; // the files listed, full path without extension
    std::string lcnewbestek_;
};

} // namespace tarnok
