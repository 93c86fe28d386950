#pragma once
// `frmkiesbestek` ("Open bestek uit database..."): the list of the user's documents in
// the database store, to pick one to open or to delete one (the Delete key asks
// first; a failed delete is rolled back, said, and keeps its item).

#include <QDialog>

#include <string>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace tarnok {

class frmkiesbestek : public QDialog
{
    Q_OBJECT
public:
    // `source`: the store's connection (store_source); `owner`: the user name whose
    // documents are listed.
    frmkiesbestek(std::string source, std::string owner, QWidget* parent = nullptr);
    ~frmkiesbestek() override;

    // Modal, with the data folder and user name of oapp.global; "" when cancelled, and
    // at once when a cell of the active document window is being edited.
    static std::string ask(bool cell_being_edited, QWidget* parent = nullptr);

    // The chosen name, trimmed, or "".
    const std::string& lcnewbestek() const noexcept { return lcnewbestek_; }

    QTreeWidget* list() const noexcept { return list_; }
    QPushButton* ok_button() const noexcept { return ok_; }
    QPushButton* annuleren_button() const noexcept { return annuleren_; }
    std::vector<std::string> items() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fill();
    void choose();
    void remove_selected();

    std::string source_, owner_;
    QTreeWidget* list_;
    QPushButton* ok_;
    QPushButton* annuleren_;
    std::string lcnewbestek_;
};

} // namespace tarnok
