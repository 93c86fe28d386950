#pragma once
// The element window `frmstamElementen` ("Stamgegevens elementen", form file
// `frmelementen2`): the elements of one calculation set and level, edited on a detail page
// and in a list under the price rules of the element record, selected by criteria, with
// pages for build-up, uses, supplier prices, extra info and the mass operations. Every
// price edit is carried up to the composites at once; the list hides other sets and levels.
// The window edits its tables unbuffered: every change is written at once. Its position and
// size are remembered per user.

#include "masterdata/element_rules.h"
#include "masterdata/element_selection.h"
#include "masterdata/forms/frmstamgegevens.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;

namespace tarnok {

class explorer_drag_source;
class formextensions;
class onderbouwing_page;
class gebruik_page;
class info_page;
class leveranciers_page;
class extra_page;

// What the window hands to the print dialog: "basiselementen", the chosen level's
// description, the element's number (22 wide), the level's code and the criterion in force.
struct element_print_request
{
    std::string kind = "basiselementen";
    std::string level_description, nummer, level_code;
    element_criteria criterion;
    // The five fields joined by "|", the criterion as its set and level key.
    std::string argument() const;
};

struct element_window_env
{
    bool levprijzen = false;   // supplier prices switched on
    bool isbudget = false;     // budget mode: annual charge and lifetime on the build-up page
    bool issap = false;        // ERP mode: the export may leave prices out
    bool isostervlied = false; // the profile-price workbook on the page "Extra"
    // Opens a file through the desktop (the filled profile workbook).
    std::function<void(const std::filesystem::path&)> open_file;
    // The print dialog in preview mode; returns when it has closed. Empty: no dialog.
    std::function<void(const element_print_request&)> print;
    // The memo window with a caption, saving to a text file allowed.
    std::function<void(const std::string& text, const std::string& caption)> memo;
};

class frmstamElementen : public frmstamgegevens
{
    Q_OBJECT
public:
    frmstamElementen(kelm& menus, stam_env env, element_window_env extra,
                     QWidget* parent = nullptr);
    ~frmstamElementen() override;

    // Opens on the first active set at level "00", or with a set on that set (its choice
    // then locked), the element number and the level.
    bool open(std::optional<double> calcset = std::nullopt, const std::string& nummer = {},
              const std::string& level = {});

    double chosen_set() const;
    std::string chosen_level() const;
    // The set-and-level criterion, and the one in force (the active selection else that).
    element_criteria getfilter() const;
    element_criteria criterion() const;
    void setfilter();
    // A top choice changed: propagation, selection cancelled, criterion applied.
    void choice_changed();

    // The typed value of a field, under the number, price and VAT rules; false when refused.
    bool edit_field(const std::string& field, const std::string& typed);
    bool price_editable();
    // The net price typed on the build-up or supplier page: the gross price follows from
    // the surcharge (0 when it is -100) and the element is marked for the propagation.
    void store_page_price(const std::string& typed);
    // Moves the current element to another set or level (the detail page's choices).
    bool move_to(double calcset, const std::string& nivo);
    void set_heading(bool kop);

    // Selection page.
    void activeer_selectie();
    void annuleer_selectie();
    void toon_dubbele();
    // The memo window with a caption, saving allowed.
    void show_memo(const std::string& text, const std::string& caption);
    const element_window_env& environment() const noexcept { return extra_; }
    element_criteria typed_criteria() const;

    // A drop from the explorer (nullptr: another source); true when the element was found.
    bool drop_element(const explorer_drag_source* source);

    void cmdNew() override;
    void cmdDelete() override;
    bool cmdPrint() override;
    void cmdKopie();
    void run(const std::string& command) override;
    void afterrowchange() override;
    void refresh() override;
    // The tab marks: build-up, uses and extra info in blue when they hold something.
    void set_tab_marks();
    int page_index(QWidget* page) const;

    QComboBox *cboCalcset = nullptr, *cboNivo = nullptr;
    onderbouwing_page* onderbouwing = nullptr;
    gebruik_page* gebruik = nullptr;
    info_page* info = nullptr;
    leveranciers_page* leveranciers = nullptr;
    extra_page* extra = nullptr;
    QWidget *pgOnderbouwing = nullptr, *pgGebruik = nullptr, *pgLeveranciers = nullptr,
            *pgInfo = nullptr, *Page5 = nullptr;
    // Details.
    QLineEdit *txtNummer = nullptr, *txtEenheid = nullptr, *txtBruto = nullptr,
              *txtOpslag = nullptr, *txtNetto = nullptr, *txtDatum = nullptr,
              *txtLeverancier = nullptr, *txtArtikelnr = nullptr, *txtGtincode = nullptr,
              *txtBegindatum = nullptr, *txtEinddatum = nullptr, *txtContractnr = nullptr;
    QPlainTextEdit* edtOpmerking = nullptr;
    QComboBox *cboBtw = nullptr, *cboPrijsindex = nullptr, *cboTariefsoort = nullptr,
              *cboKostentype = nullptr, *cboWerksoort = nullptr, *cboTariefCalcset = nullptr,
              *cboTariefNivo = nullptr;
    QCheckBox* chkKop = nullptr;
    // Selection.
    QLineEdit *txtVanNummer = nullptr, *txtTotNummer = nullptr, *txtVanDatum = nullptr,
              *txtTotDatum = nullptr, *txtTrefwoord = nullptr;
    QComboBox *cboSelBtw = nullptr, *cboSelPrijsindex = nullptr;
    QLabel* LabSelectie = nullptr;
    QPushButton *cmdActiveer = nullptr, *cmdOpheffen = nullptr, *cmdDubbel = nullptr,
                *cmdKopieren = nullptr;

    std::string datumstart, datumend;
    element_criteria active_selection;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build_top();
    void place_choices();
    void build_pages();
    void build_details();
    void build_list();
    void build_selection();
    void fill_choice(QComboBox* box, const std::string& alias, bool numeric);
    void page_changed(int index);
    void refresh_details();
    void refresh_list_page();
    void list_cell_changed(int row, int column);
    void list_edited(int row, int column);
    void run_recalc2();
    void set_action_buttons();
    void go_to(long recno);
    void focus_number();

    element_window_env extra_;
    std::vector<long> rows_;
    bool filling_ = false;
    bool set_locked_ = false;
    QWidget* last_page_ = nullptr;
    QWidget* top_ = nullptr;
    // Restores the window's placement when it is made and stores it when it goes.
    std::unique_ptr<formextensions> placement_;
};

} // namespace tarnok
