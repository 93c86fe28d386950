#pragma once
// The administration's properties as `frmInfoAdmi` shows and stores them: the basic
// data of the work, its state and version, the settlement settings, who signs, the risk
// shares per price index and the fixed billing periods with the removal of the last one.
// The dialog is a view over `admin_properties`; everything it writes goes through here.
//
// It works on the window's document table and its administration table, with an
// administration object of its own (`own`) for the state changes and the period table,
// so that the window's object is left alone.

#include "admin/admi_object.h"
#include "document/calc_interface.h"
#include "document/document_host.h"
#include "document/document_settings.h"
#include "document/locals.h"
#include "platform/text/date.h"
#include "platform/xbase/session.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

// One price-index product of the risk page.
struct risk_share
{
    std::string indexcode, lang;
    double percentage = 0, bedrag = 0;
};

// What the dialog's controls hold.
struct admin_info
{
    std::string omschrijving, besteknummer;
    // 1 "voorlopig", 2 "definitief", 3 "afgesloten".
    int state = 1;
    int versie = 0, versie2 = 0;
    std::string reden, opdrachtgever, aannemer, directie, opmerking;
    double aanneemsom = 0;
    text::date aanbesteding, aanvang, oplevering;
    std::string project;

    int weken = 4;
    bool inhouding = false;
    double zekerperc = 0, zekerbedrag = 0;
    bool risico = false, raam = false;
    int prijs_decimalen = 2, hoev_decimalen = 2;
    int ukakwr = 0;  // 0 automatic, 1 manual
    int korting = 1; // 1 automatic, 0 manual
    bool werkadministratie = false, overschrijdingen = false;
    int ophoog = 0; // 0 computed, 1 entered
    double ophoogperc = 0;

    bool client_signs = false;
    // Weekly report, progress statement, final account, final settlement: 1 to 7.
    std::array<int, 4> signers{6, 6, 6, 6};

    std::vector<risk_share> risks;
};

// What the properties need of the program around the document.
struct properties_env
{
    calc_interface* calc = nullptr;
    // `leesrawini(section, key)`.
    std::function<std::string(std::string_view, std::string_view)> ini;
    // The window repainted, its caption and Edit menu refreshed.
    std::function<void()> refresh_window;
};

// The signer list, position 1 to 7.
const std::vector<std::string>& signer_names();
// Whether a number fits a fixed position of `width` characters with `decimals`.
bool number_fits(double value, int width, int decimals);
// A paragraph's RTF without its hidden and shadowed runs.
std::string without_hidden_runs(std::string text);

class admin_properties
{
public:
    admin_properties(xbase::session& s, document_host& host, locals& l,
                     const document_settings& settings, admi_object& own, properties_env env);

    // The opening steps: admi.bwk made when missing (asking about the tender prices),
    // the header record made when the table is empty, the controls' values read. False
    // when a cell editor stays open (the dialog does not open).
    bool open(admi_view& window);

    admin_info info;
    int state_at_opening = 1;

    // The administration totals of the tender schedule (`calc.recalcalladmi`).
    double computed_sum();
    std::string computed_label();
    std::string version_text() const;
    // "2", "3", and "5" when the document's price decimals are 5.
    std::vector<std::string> price_decimal_choices() const;
    bool sub_order() const { return l_.s_deelopdracht; }
    bool has_euro_page() const { return euro_page_; }

    // A choice in the version list; false when refused (the state is 1 again).
    bool choose_state(int state);
    // "Inschrijfprijzen van de calculatie overnemen".
    void take_over_tender_prices();
    // After the currency panel converted the document.
    void after_conversion();
    // The risk percentage of a row left: its amount from the contract sum when not 0.
    void percentage_left(std::size_t row);

    // The period list.
    std::vector<std::string> periods;
    std::string remove_caption = "Laatste termijn verwijderen...";
    bool remove_enabled = false;
    void zettermijnoverzicht();
    // `cmdTermijnVerwijderen`: the final account or the last fixed period, after asking.
    void remove_last();

    // OK: false, with its message and nothing written, when a number does not fit or the
    // tables cannot be rewritten while another user has the document open.
    bool save();
    // Annuleren.
    void cancel();

private:
    void load();
    void make_header_record();
    void load_risk_shares();
    void save_risk_shares();
    bool needs_framework_columns() const;
    bool admi_widening(std::vector<xbase::field_def>& fields) const;
    void add_framework_columns();
    void widen_admi(const std::vector<xbase::field_def>& fields);
    void build_periods();
    xbase::table& document();
    std::string admi_alias() const { return host_.name() + "admi"; }

    xbase::session& s_;
    document_host& host_;
    locals& l_;
    document_settings settings_;
    admi_object& own_;
    properties_env env_;
    admi_view* window_ = nullptr;
    long remembered_ = 0;
    bool euro_page_ = false;
    bool period_table_ = false;
};

} // namespace tarnok
