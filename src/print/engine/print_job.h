#pragma once
// One print job as the preview window makes it: the options, the surface, the three
// rich-text renderers and the page-layout object, bound to the document window printed
// (may be absent), the report cells and the print line table. What `viewpro.Init` does
// for the engine is done by the constructor.

#include "print/engine/print_host.h"
#include "print/engine/print_rows.h"
#include "print/engine/rawprint.h"
#include "print/engine/report_cells.h"
#include "print/engine/rtfprint.h"
#include "print/engine/settings.h"
#include "print/engine/vsview.h"

#include "platform/text/date.h"

#include <functional>
#include <optional>
#include <string>

namespace tarnok {

// What the print dialog leaves for the whole run of an administration report.
struct report_context
{
    int ntermijn = 0; // the billing period or week
    text::date startdatum, enddatum;
    std::string startweek, endweek; // " (Week 3 2024-12)"

    // The statement's print-run values: a progress statement's amounts before the period
    // (tot) and up to its end (tm), its VAT bases and VAT, the period's amount and the
    // retention; the final account's figures; the client-signature choice.
    double totsub = 0, totstaart = 0, totmeerwerk = 0, totwijziging = 0, totextradeclaraties = 0,
           totkortingen = 0;
    double tmsub = 0, tmstaart = 0, tmmeerwerk = 0, tmwijziging = 0, tmextradeclaraties = 0,
           tmkortingen = 0;
    double totbtwhoog = 0, totbtwlaag = 0, totbtwnul = 0, tmbtwhoog = 0, tmbtwlaag = 0,
           tmbtwnul = 0;
    double totbtwhoogecht = 0, inbtwhoogecht = 0, tmbtwhoogecht = 0, btwhoogperc = 0;
    double pntotaal = 0, pninhoudingbedrag = 0, percuitvoering = 0;
    int pnsignopdrachtgever = 0;
    double naanneemsom = 0, nwijzigingen = 0, nvmeerwerk = 0, nvminderwerk = 0, nnmeerwerk = 0,
           nnminderwerk = 0, nmmtotaal = 0, nextradeclaraties = 0, nkortingen = 0, nopen = 0,
           noverige = 0, nafrtermijnen = 0, nbtwafrtermijnen = 0, btwhoog = 0, btwlaag = 0,
           btwnul = 0, nrisico = 0;
    // The Monday of the start of work.
    text::date daanvangwerk;
    // The settlement statement's VAT explanation, lines ending in carriage return and line
    // feed.
    std::string lclogtext;

    // The post-calculation: the revenue of its range, and the supplier and project of the
    // supplier voucher (empty at every print of the tariff layouts).
    double afrekenstaat = 0;
    std::string nc_levnaam, nc_levadres, nc_levpostcode, nc_levplaats, nc_levbtw, nc_levfax,
        nc_levpersoon, nc_projectnaam, nc_projectplaats, nc_contactpersoon;
    // The post-calculation's work table file, deleted when its report is drawn.
    std::string ukraw;
};

// The page-header printers of other report families; each draws nothing and leaves y until
// its family lands.
class line_printers
{
public:
    virtual ~line_printers() = default;
    // The letterhead of the customer's post-calculation voucher.
    virtual void kopnacalculatiepelgrun() {}
};

class print_job
{
public:
    print_job(settings& options, const print_host* host, report_cells& cells, print_rows& rawtemp,
              double twipspercm = 566.9291338583);
    print_job(const print_job&) = delete;
    print_job& operator=(const print_job&) = delete;

    settings& options;
    const print_host* host;
    report_cells& rawreport;
    print_rows& rawtemp;
    vsview printcontrol;
    rawprint raw;
    // Body text, the pieces of lines with tabs, the document's own header text.
    tarnok::rtfprint rtfprint, rtfprint2, rtfkop;

    // The preview window's page item and status bar ("3/12", "Pagina 3 van 12").
    std::string toolbarpagina, statusbar;
    // The preview window's closer (`sluiten`); empty without a preview window.
    std::function<void()> sluiten;
    void zetpaginanummer();
    report_context context;
    line_printers* regelprinters = &no_line_printers;
    // The program-wide switch of completion reporting.
    bool gereedmelden = false;
    // The preview window's `exceluitvoer`: the builder of a report that offers no
    // spreadsheet output clears it, and the preview's "Excel" stays hidden.
    bool exceluitvoer = true;
    // The printed texts of trans.dbf: (key, language) to the entry; nothing when the table
    // or the key is missing, an empty text when the language's column is empty.
    std::function<std::optional<std::string>(const std::string&, int)> vertaal;

    static inline line_printers no_line_printers;

    // A logo that a page-header printer sets for this job alone; `logo` takes it before
    // the options' logo, which belong to the print dialog and outlive the job.
    struct job_logo
    {
        int printlogo = 0;
        std::string logobestandnaam;
        double logox = 0; // cm
    };
    std::optional<job_logo> joblogo;

    print_document_values document_values() const
    {
        return host ? host->values() : print_document_values{};
    }
};

} // namespace tarnok
