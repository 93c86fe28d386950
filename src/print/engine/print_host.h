#pragma once
// What a print job reads of the document window it prints (the preview's `oform`): the
// file name, the view control's font, and the document's settings the engine needs. The
// document window implements it once the preview window exists; a job without a document
// window (master-data lists) has none. Tests use a fixed double.

#include <array>
#include <string>
#include <vector>

namespace xbase {
class session;
}

namespace tarnok {

class bestek;
class calc_interface;
class locals;
class master_data;

// The values of the document's `locals` that the engine reads.
struct print_document_values
{
    int s_versie = 2010; // catalogue year, four digits
    double fontsizeoverig = 9;
    std::string kolommenbstkbreedte; // the column widths of the screen, "POSTTEKST=..." among them
    double breedtetekstkolom = 0;    // cm
    double pixelspercm = 96 / 2.54;  // of the grid
    bool s_deelopdracht = false, s_overeenkomst = false, s_open = false;
    bool level = false;             // the estimate has levels
    bool admi_isrisicoraam = false; // the risk settlement belongs to a framework agreement
    double s_totaalbinnen = 0, s_totaalbuiten = 0; // framework totals of a 2015 agreement
    std::string besteknummer;
    std::string valuta_short = "EUR";
    double valuta_koers = 1;
    int prijs_decimals = 2;
    bool isvaluta = false; // the program-wide currency switch
    // The program-wide switches of the estimate: the customer's ERP mode, element numbers
    // with a prefix of five characters, build-up quantities with three decimals.
    bool issap = false, extelementnr = false, ishoeveelhedenonderbouwing3cijfers = false;
    // Supplier prices per element: tariff lines and tariff-list rows told apart by supplier.
    bool levprijzen = false;
    // The materials surcharge of the estimate and the business units of the ERP mode (14
    // texts a row: code, name, percentages, amounts), as the engine last filled them.
    double calc_opslag = 0;
    std::vector<std::array<std::string, 14>> opslagen;
    // The signing parties (1 to 7) of weekly reports, progress statements and final accounts.
    int admi_ondertekeningweekrapport = 0, admi_ondertekeningtermijnstaat = 0,
        admi_ondertekeningafrekenstaat = 0;
    // The signing parties of final accounts.
    int admi_ondertekeningeindafrekening = 0;
    // Decimals of the administration's quantities (2 or 3).
    int admi_hoevdecimalen = 2;
    // The program-wide switches of the estimate print: its own free part "06", and the
    // difference of cost and tender price above which an item is reported.
    bool iscalcvrijdeel = false;
    double calccontrolebedrag = 500;
    std::string valuta_sign = "EUR";
};

class print_host
{
public:
    virtual ~print_host() = default;
    virtual std::string originalfilename() const = 0;
    // The font name of the document window's view control.
    virtual std::string view_font_name() const = 0;
    virtual print_document_values values() const = 0;
    // The session and alias of the document table (the window's `name`); without them a
    // job has no header texts and no footer lines.
    virtual xbase::session* document_session() const { return nullptr; }
    // `bestek.versiehoofdcode` of the document's content object: the catalogue's version
    // letter of a main code; empty without a catalogue.
    virtual std::string versiehoofdcode(const std::string& /*hoofdcode*/) const { return {}; }
    virtual std::string document_alias() const { return {}; }
    // The window's calculation engine, which answers on the current row of the document
    // table; none without a window (the printers then take `no_calc`'s answers).
    virtual calc_interface* calc() const { return nullptr; }

    // What the report builders of the bestek family use of the window besides:
    // its `locals`, where a print writes the framework totals and the business units'
    // last pages (none without a window); the modal memo window `frmmemo` (nothing shown
    // without a window); and today as the engine's clock gives it (yyyymmdd), for the VAT
    // rate.
    virtual locals* print_locals() const { return nullptr; }
    virtual void memo_window(const std::string& /*text*/, const std::string& /*caption*/,
                             bool /*may_save*/) const
    {
    }
    virtual int today_yyyymmdd() const;
    // The window's content object, whose `addaanwijzingen` makes a concept print's
    // instruction rows again from the catalogue on a copy (none without a window).
    virtual bestek* print_bestek() const { return nullptr; }

    // What the calculation reports ask of the window besides: the duplicate-item check of
    // its `bestek` (true when an item occurs twice; the check has shown its message), and
    // the cost master data (none without a window).
    virtual bool checkdubbeleposten() const { return false; }
    virtual master_data* print_master_data() const { return nullptr; }
};

} // namespace tarnok
