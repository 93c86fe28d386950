#pragma once
// `frmVGPlan` (form file "frmvgplan3"), the master data of the safety-and-health plans: the
// own risk library (vgplan31 with its main-code links vgplan32) kept on four pages, or the
// outside library (vgaboma31, vgaboma32) shown read-only. Page "Risico's" lists the risks,
// "Details" holds the texts and phase of the current risk, "Gekoppelde hoofdcodes" its
// links, "Hoofdcodes" the catalogue tree with the risks linked to the chosen code. Drops
// from the explorer add links. The outside library is opened read-only and never written;
// the own tables are buffered and written before every step, after a phase or number
// change, by "Nieuw", "Wissen" and drops, when a list page is shown and when the screen
// closes.

#include "explorer/tree_host.h"
#include "masterdata/forms/frmstamgegevens.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QPlainTextEdit;
class QRadioButton;

namespace tarnok {

class data;
class explorer_drag_source;
class formextensions;
class oletree2;
class rawglobals;
class treeimageskelm;

struct vgplan_env
{
    // The open catalogue nodes the tree restores; none: a tree of its own settings.
    rawglobals* globals = nullptr;
    std::filesystem::path icons_folder;
    // The marker file was found: the outside library is the one opened.
    bool outside = false;
};

class frmVGPlan : public frmstamgegevens, public tree_host
{
    Q_OBJECT
public:
    // `aboma`: the screen's argument, which sets the caption; the screen is read-only
    // whenever it shows the outside library.
    frmVGPlan(kelm& menus, stam_env env, vgplan_env extra, bool aboma, QWidget* parent = nullptr);
    ~frmVGPlan() override;

    bool Init(const std::string& start_code = {}) override;
    void run(const std::string& command) override;
    void cmdNew() override;
    void cmdDelete() override;
    bool beforerowchange() override;
    bool cmdPrint() override;
    void refresh() override;
    bool takes_drags() const override { return false; }

    // The list of page 1: the row entered becomes the current risk; a phase letter ("O",
    // "U", "B") or a number typed into a row. False when refused (nothing written).
    void enter_risk(int row);
    bool change_phase(int row, const std::string& letter);
    bool change_number(int row, const std::string& number);
    // Page 2's phase choice.
    void choose_phase(const std::string& letter);
    // A main code typed into a link of page 3; false when the risk has it already.
    bool change_link_code(int row, const std::string& code);
    // Page 4: a tree node chosen (nullptr: none), a row of its risk list entered.
    void select_node(const std::string& key);
    void enter_tree_risk(int row);
    // The drops: a catalogue code onto page 3, a risk of the own library onto page 4.
    // False when the drop is not taken or refused.
    bool drop_code(const explorer_drag_source* source);
    bool drop_risk(const explorer_drag_source* source);

    // The print item's report (the preview's `maakrapportbasis` with "basisvgplan"), set
    // by the program; nothing while it is unset.
    std::function<void(const std::string& report)> maakrapportbasis;

    xbase::table& risks();
    xbase::table& links();
    // The current risk's record, 0 for none.
    long current_risk() const { return current_; }
    const std::string& selected_code() const { return code_; }

    bool isaboma = false;
    QWidget *pgRisicos = nullptr, *pgDetails = nullptr, *pgKoppelingen = nullptr,
            *pgHoofdcodes = nullptr;
    QTableWidget *grdRisicos = nullptr, *grdKoppelingen = nullptr, *grdBoom = nullptr;
    QLabel *lblKnelpunt = nullptr, *lblKoppelingKnelpunt = nullptr,
           *lblKoppelingMaatregel = nullptr;
    QTabWidget* pgfDetails = nullptr;
    std::vector<QPlainTextEdit*> edtTeksten;
    QRadioButton *optOntwerp = nullptr, *optUitvoering = nullptr, *optBeheer = nullptr;
    oletree2* oletree = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum page { risks_page, details_page, links_page, tree_page };
    page shown() const;
    void build_risks_page();
    void build_details_page();
    void build_links_page();
    void build_tree_page();
    void page_shown();
    void set_toolbar();
    void enable_pages();
    void fill_risks();
    void show_details();
    void store_details();
    void show_links();
    void fill_links();
    void fill_tree_list();
    void link_edited(QTableWidgetItem* item);
    void step(bool forward);
    bool phase_taken(const std::string& number, const std::string& letter, long except);
    std::string current_number();
    // The record of a row of page 1, positioned there; 0 for none or the outside library.
    long own_risk_at(int row);
    void delete_risk();
    void delete_link();
    // The rows for which `which` holds removed and written, whatever the page's limit.
    static void remove_where(xbase::table& t,
                             const std::function<bool(const xbase::table&)>& which);
    void delete_tree_link();
    void write_all();

    std::unique_ptr<rawglobals> own_globals_;
    std::unique_ptr<tarnok::data> lookup_;
    std::unique_ptr<treeimageskelm> oleimagelist_;
    std::unique_ptr<formextensions> placement_;
    vgplan_env extra_;
    long current_ = 0;
    std::string code_, code_text_;
    std::vector<long> risk_rows_, link_rows_, tree_rows_;
    std::vector<std::string> link_codes_;
    bool filling_ = false;
};

} // namespace tarnok
