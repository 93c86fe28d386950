#pragma once
// The master data of the inspection plans: `frmkeuringsplandirectie` (plandir with its
// main codes plandirh) and `frmkeuringsplanopzichter` (planopz, planopzh, with the code
// lists planfreq and planvers). Both show the lines on "Details" and "Lijst" and the
// current line's main codes on "Hoofdcodes", which takes catalogue codes dragged from the
// explorer. Line and link tables are buffered; pending changes are written, forced,
// before every step to another line, after "Nieuw", when a number is accepted, when the
// "Hoofdcodes" page is activated, after a main code is deleted and when the window closes.

#include "masterdata/forms/frmstamgegevens.h"
#include "plans/plan_master.h"

#include <functional>
#include <string>

class QComboBox;
class QPlainTextEdit;

namespace tarnok {

class explorer_drag_source;

class frmkeuringsplan : public frmstamgegevens
{
    Q_OBJECT
public:
    // `opzichter`: the site inspector's tables and fields, else the supervising
    // authority's.
    frmkeuringsplan(kelm& menus, stam_env env, bool opzichter, QWidget* parent = nullptr);

    bool Init(const std::string& start_code = {}) override;
    void run(const std::string& command) override;
    void cmdNew() override;
    void cmdDelete() override;
    bool cmdPrint() override;
    bool beforerowchange() override;
    void refresh() override;
    bool store_typed(const std::string& field, const std::string& typed) override;

    // The number rule of "Volgnummer:" and the "Volgnr." column: a number another line
    // has is refused with the message (false); otherwise it is stored and written, and the
    // main codes of the old number move to the new one.
    bool accept_number(const std::string& typed);
    // A catalogue code dragged from the explorer added to the current line; false (and
    // nothing added) for a drag from anywhere else.
    bool drop_code(const explorer_drag_source* source);
    // The current line is a heading: its number has at most two characters.
    bool heading() const;
    // `vulcombos`: the frequency and reporting lists filled from planfreq and planvers.
    void vulcombos();
    // The code-list form with "Frequentie" or "Verslaglegging", the lists refilled after.
    void verklaring(const std::string& list);

    xbase::table& lines();
    xbase::table& links();
    bool on_codes() const;

    // The print item's report (the preview's `maakrapportbasis` with the report code), set
    // by the program; nothing while it is unset.
    std::function<void(const std::string& report)> maakrapportbasis;
    // How the code-list form is shown; by default modally.
    std::function<void(const std::string& list)> show_verklaring;

    QWidget* pgHoofdcodes = nullptr;
    QTableWidget* grdHoofdcodes = nullptr;
    QLabel *lblVolgnummer = nullptr, *lblOmschrijving = nullptr;
    QLineEdit *txtNummer = nullptr, *txtOmschr = nullptr, *txtTijdstip = nullptr,
              *txtBron = nullptr;
    QComboBox *cboActie = nullptr, *cboFrequentie = nullptr, *cboVerslag = nullptr;
    QPlainTextEdit* edtOpmerking = nullptr;
    QPushButton *cmdVerklaringFrequentie = nullptr, *cmdVerklaringVerslag = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_details();
    void build_codes_page();
    void activate_codes();
    void fill_codes();
    void code_edited(QTableWidgetItem* item);
    void store_field(const std::string& field, const std::string& text);
    void show_line();
    void mark_list();
    void step(bool forward);

    plan_master master_;
    bool opzichter_;
    std::string lines_alias_, links_alias_;
    std::string old_number_;
    std::vector<long> code_rows_;
    bool filling_ = false;
};

class frmkeuringsplandirectie : public frmkeuringsplan
{
    Q_OBJECT
public:
    frmkeuringsplandirectie(kelm& menus, stam_env env, QWidget* parent = nullptr)
        : frmkeuringsplan(menus, std::move(env), false, parent)
    {
    }
};

class frmkeuringsplanopzichter : public frmkeuringsplan
{
    Q_OBJECT
public:
    frmkeuringsplanopzichter(kelm& menus, stam_env env, QWidget* parent = nullptr)
        : frmkeuringsplan(menus, std::move(env), true, parent)
    {
    }
};

} // namespace tarnok
