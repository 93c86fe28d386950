#pragma once
// `FRMINVOERWEEKRAPPORT` ("Dag- en weekrapport"): the daily report of a running contract,
// one date at a time, with its six texts and the administration's extra report pages,
// moving between dates and weeks. It works on the document window's administration table,
// which it holds alone while open (the columns of the extra pages change); dates of fixed
// billing periods show read-only and are never stored.

#include "admin/admi_object.h"
#include "admin/day_report.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace tarnok {

class wrap_page;
class pgUren_page;
class pgProjUren_page;
struct hours_env;

// What the window needs of the document window and the program.
struct weekrapport_env
{
    xbase::session* session = nullptr;
    std::string alias; // the document window's name
    locals* l = nullptr;
    admi_object* admi = nullptr;
    std::filesystem::path data_folder;
    std::function<text::date()> today;
    // The user settings `extraTabsWeekRapport`, `openlaatsteweekpluseen` and
    // `ismeldingtermijnmaken`.
    bool extra_tabs = false, laatste_week_plus_een = false, melding_termijn = false;
    // Section "weekrapport" of the INI file.
    std::function<std::string(std::string_view key)> ini;
    // `frmbestek.testforeditobject`: true while a cell editor stays open.
    std::function<bool()> testforeditobject;
    // `frmbestek.ischanged`.
    std::function<void()> ischanged;
    // For the hours pages: the user name and the temp folder of the work table.
    std::string username = "common";
    std::filesystem::path temp_folder;
    // The document window's calculation engine, which prices and keeps tariffs.
    calc_interface* calc = nullptr;
    // `goKelm.menu_popuptextbox` shown for the fixed text that has the focus.
    std::function<void(bool has_selection)> popuptextbox;
    // F8 on the hours pages: a master-data window opened on a value.
    std::function<void(const std::string& form, const std::string& value)> stamgegevens;
    // `formextensions`: the window's placement restored; the handle keeps it until the
    // window goes, when the placement is saved.
    std::function<std::shared_ptr<void>(QWidget& form)> placement;
    // The tab-name dialog; by default `frmtabname`.
    std::function<std::string(const std::string& name)> tabname;
};

class FRMINVOERWEEKRAPPORT : public QDialog
{
public:
    explicit FRMINVOERWEEKRAPPORT(weekrapport_env env, QWidget* parent = nullptr);
    ~FRMINVOERWEEKRAPPORT() override;

    // The opening up to the first load; false (with its message) when the window does not
    // open. `keuze` "A" opens on today (or after the last reported week).
    bool prepare(const std::string& keuze = "A");
    // Prepared and shown modally: `retval`.
    static bool open(weekrapport_env env, const std::string& keuze, QWidget* parent = nullptr);

    bool getvars();
    void setvars(bool force);
    // Stores the shown date, shows `d`, loads it.
    void move_to(text::date d);

    // The buttons' operations.
    void dag_terug();
    void dag_verder();
    void week_terug();
    void week_verder();
    void datum_ingevoerd();
    void week_ingevoerd();
    void weeknr_gekozen(int index);
    void vorige_rapport();
    void volgende_rapport();
    void kopieer();
    void nieuw_tabblad();
    void hernoem_tabblad();
    void verwijder_tabblad();
    void ok();
    void ismeldingtermijnmaken();
    // The shown day as the day registration stores it.
    struct projuren_day shown_day() const;
    // A page's caption as the user reads it.
    std::string caption_of(int index) const;

    text::date startdatum, datum;
    int weeknr = 0, weeknrbewaar = 0;
    std::string week;
    bool wijzig = false;
    bool retval = false;
    bool readonly = false; // the shown date lies in a fixed period

    QLineEdit* txtDatum = nullptr;
    QToolButton* cmdDagTerug = nullptr;
    QToolButton* cmdDagVerder = nullptr;
    QComboBox* cboWeeknr = nullptr;
    QLineEdit* txtWeek = nullptr;
    QToolButton* cmdWeekTerug = nullptr;
    QToolButton* cmdWeekVerder = nullptr;
    QToolButton* cmdPrev = nullptr;
    QToolButton* cmdNext = nullptr;
    QToolButton* cmdKopie = nullptr;
    QToolButton* cmdDelete = nullptr;
    QTabWidget* pgfRapport = nullptr;
    QCheckBox* chkMorgen = nullptr;
    QCheckBox* chkMiddag = nullptr;
    QPushButton* cmdNieuwTab = nullptr;
    QPushButton* cmdVerwijderTab = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAnnuleren = nullptr;
    wrap_page* pgWrap = nullptr; // with the work administration on
    // With an hours project code.
    pgUren_page* pgUren = nullptr;
    pgProjUren_page* pgProjUren = nullptr;
    QLineEdit* txtUkrsProject = nullptr;

    // A text page: the six fixed ones (field named) and the extra ones (column number).
    struct text_page
    {
        QWidget* page = nullptr;
        QLabel* label = nullptr;
        QPlainTextEdit* edit = nullptr;
        std::string field; // fixed pages
        int tab = 0;       // extra pages
    };
    std::vector<text_page> fixed_pages, extra_pages;
    std::vector<std::string> ini_keys;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    xbase::table& admi();
    bool locked(text::date d) const;
    std::function<bool(text::date)> lock_test() const;
    text::date today() const;
    void make_fixed_pages();
    text_page make_page(const QString& caption, const QString& heading, bool tabs);
    void add_extra_page(int n);
    void refresh();
    void show_date();
    void warn_past_today();
    void step_booking(bool next);
    void prepare_hours();
    void page_changed(int index);

    const text_page* active_text_page() const;
    // OK and Yes at the close question: stored forced, the date left as the report day.
    void confirm();
    // The shown date's texts as typed handed to `texts` to store, then the other pages.
    void store(const std::function<void(const dagrapport&)>& texts);
    void finish(bool result);

    weekrapport_env env_;
    std::unique_ptr<hours_env> hours_;
    QWidget* activepage_ = nullptr;
    std::shared_ptr<void> placement_;
    bool reopened_ = false, loading_ = false, prepared_ = false, own_message_ = false;
};

} // namespace tarnok
