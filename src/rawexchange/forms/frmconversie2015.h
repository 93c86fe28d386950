#pragma once
// `frmconversie2015`: the items of a paste into a 2015 document with their old and new main
// codes; a row whose code was split offers the new codes to choose from. OK applies the
// conversion (and stays open while a choice is missing); Annuleren, Escape and the window
// frame leave the clipboard as it was.

#include <QDialog>

class QComboBox;
class QTableWidget;

namespace tarnok::raw {
class conversie2015;
}

namespace tarnok {

class frmconversie2015 : public QDialog
{
    Q_OBJECT
public:
    explicit frmconversie2015(raw::conversie2015& conversion, QWidget* parent = nullptr);
    // Shows the dialog modally; true when the conversion was applied.
    bool ask();

    QTableWidget* grdposten() const { return grid_; }
    // The drop-down list of a row to choose, nullptr for other rows.
    QComboBox* choice(int row) const;
    void ok();

    // The seam `raw::frmconversie2015` calls: the dialog shown on the classified rows,
    // through the prompter's `form`.
    static bool show(raw::conversie2015& conversion);

private:
    void fill();

    raw::conversie2015& conversion_;
    QTableWidget* grid_;
};

} // namespace tarnok
