#pragma once
// The element window's page "Onderbouwing": the current element's quantity, unit, net price
// and (in budget mode) annual charge and lifetime, and a grid of its build-up rows in `pm`.
// Every row edit is written at once and marks the element for the propagation.

#include "masterdata/build_up.h"

#include <QWidget>

#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace tarnok {

class explorer_drag_source;
class frmstamElementen;

class onderbouwing_page : public QWidget
{
    Q_OBJECT
public:
    onderbouwing_page(frmstamElementen& window, bool budget, bool has_prodtype);

    void refresh();
    // "Nieuw" and "Wissen" while the page is shown.
    void add_row();
    void delete_row();
    // A drop on the grid; true when a row was added.
    bool drop_component(const explorer_drag_source* source);
    // A typed cell of the grid, by row and column; false when refused.
    bool edit_cell(int row, int column, const std::string& typed);
    // The build-up row shown in a grid row.
    long row_record(int row) const;

    QLineEdit *Txt1 = nullptr, *txtEenheid_c = nullptr, *txtHoeveelhd = nullptr,
              *txtBedrag = nullptr, *txtLevensduur = nullptr;
    QPlainTextEdit* Edit1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QTableWidget* Grid1 = nullptr;

    enum column {
        col_calcset,
        col_niveau,
        col_element,
        col_omschrijving,
        col_eenheid,
        col_hvr,
        col_kader,
        col_type,
        col_productie,
        col_hoeveelheid,
        col_nettoprijs,
        col_bedrag,
        col_opmerking,
        column_count
    };

protected:
    // Drops on the grid add a component; elsewhere on the page the window's own drop applies.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_fields(bool budget);
    void build_grid(bool has_prodtype);
    void refresh_fields();
    void refresh_grid();
    void store_price(const std::string& typed);
    void element_figure(const char* field, const std::string& typed);
    void select_record(long recno, int column);
    void row_changed();

    frmstamElementen& w_;
    std::vector<long> rows_;
    bool filling_ = false;
};

} // namespace tarnok
