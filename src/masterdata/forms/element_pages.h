#pragma once
// The element window's pages of what hangs on an element besides its build-up: "Gebruikt in"
// (the composites that use it, and a jump to one), "Extra info" (explanation and picture)
// and "Leveranciers" (its supplier prices). Each follows the window's current element and
// writes its changes at once.

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace tarnok {

class frmstamElementen;

// The number and description of the element, shown again on a page.
struct element_heading
{
    QLineEdit* Txt1 = nullptr;
    QLineEdit* omschrijving = nullptr;
};

class gebruik_page : public QWidget
{
    Q_OBJECT
public:
    explicit gebruik_page(frmstamElementen& window);
    void refresh();
    // A double click on a row: its composite, when the window shows it, becomes current on
    // "Details"; true when it did.
    bool open_row(int row);

    element_heading heading;
    QTableWidget* grdGebruik = nullptr;

private:
    frmstamElementen& w_;
    std::vector<long> rows_;
};

class info_page : public QWidget
{
    Q_OBJECT
public:
    explicit info_page(frmstamElementen& window);
    void refresh();
    // "Afbeelding...": the picture chooser; a chosen file's path is stored.
    void choose_picture();
    // "Wissen": the path emptied; the file stays.
    void clear_picture();

    QPlainTextEdit *edtUitleg = nullptr, *edtOpmerking = nullptr;
    QLineEdit* Txt1 = nullptr;
    QLabel* imgFoto = nullptr;
    QPushButton *cmdAfbeelding = nullptr, *cmdWissen = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void show_picture();

    frmstamElementen& w_;
    bool filling_ = false;
};

class leveranciers_page : public QWidget
{
    Q_OBJECT
public:
    explicit leveranciers_page(frmstamElementen& window);
    void refresh();
    // "Nieuw" and "Wissen" while the page is shown.
    void add_row();
    void delete_row();
    bool edit_cell(int row, int column, const std::string& typed);
    long row_record(int row) const;

    enum column { col_nr, col_leverancier, col_extern, col_bedrag, column_count };

    element_heading heading;
    QLineEdit* txtBedrag = nullptr;
    QTableWidget* grdLevprijs = nullptr;

private:
    void select_record(long recno, int column);

    frmstamElementen& w_;
    std::vector<long> rows_;
    bool filling_ = false;
};

} // namespace tarnok
