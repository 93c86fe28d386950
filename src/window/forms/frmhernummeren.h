#pragma once
// `frmHernummeren`: the list of old and new numbers of a document's items, paragraphs or
// provisions. The user types new numbers in the "Nieuw" column, sorts, numbers items
// consecutively, and "OK" applies the list through `apply` (false keeps the dialog open).
// Nothing reaches the document before "OK".

#include "window/numbering/renumbering_list.h"

#include <QDialog>

#include <functional>
#include <vector>

class QPushButton;
class QTableWidget;

namespace tarnok {

class frmhernummeren : public QDialog
{
public:
    frmhernummeren(renumbering_list& list, std::function<bool()> apply, QWidget* parent = nullptr);

    // The new number typed in row `row` of the grid (in its shown order).
    void typed(int row, const std::string& number);
    void sorteer(bool by_new);
    void opeenvolgend();

    QTableWidget* grdlijst = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdannuleren = nullptr;
    QPushButton* cmdopeenvolgend = nullptr; // part 23 only
    QPushButton* cmdsorteerorigineel = nullptr;
    QPushButton* cmdsorteernieuw = nullptr;

private:
    void fill();

    renumbering_list& list_;
    std::function<bool()> apply_;
    std::vector<std::size_t> order_; // the list's entries as the grid shows them
    bool by_new_ = false;
    bool filling_ = false;
};

} // namespace tarnok
