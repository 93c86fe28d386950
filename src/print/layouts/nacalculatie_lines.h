#pragma once
// The post-calculation report and its customer variant, the invoice voucher of one
// supplier: one row of the work table `ukraw` (or a work-kind heading), the totals, and
// the voucher's letterhead that takes the place of the page header. The amounts stand
// flush on their stops. The voucher mode (`nc_leverancierselectie` 1 with a supplier)
// goes before the layout `nc_afdruk` (1 per tariff, 2 per item, 3 per tariff by work
// kind). The texts are the system's own Dutch ones, not translated.

#include "print/engine/print_job.h"

#include <filesystem>
#include <functional>
#include <string>

namespace xbase {
class table;
}

namespace tarnok {

// On the current row of `ukraw`; a field the table lacks counts as empty. Action 1 a
// work-kind heading with its text (a voucher line in voucher mode).
void nacalculatieregel(print_job& job, const xbase::table& ukraw, int actie = 0,
                       const std::string& tekst = {});
// Action 1 a work-kind total with its text, 0 the report total; in voucher mode the
// voucher total and the signature box, y then standing at the box's foot.
void nacalculatieregeltotaal(print_job& job, double begroot, double werkelijk, int actie = 0,
                             const std::string& tekst = {});

// What the print dialog leaves for the voucher: the supplier, the project and the period
// or week, and the document's running voucher number.
struct pelgrun_bon
{
    std::string nc_levnaam, nc_levpersoon, nc_levadres, nc_levpostcode, nc_levplaats,
        nc_levfax, nc_levbtw, nc_projectnaam, nc_projectplaats, nc_contactpersoon;
    int termijn = 0;
    std::string nc_bonnummer;
};

// The page-header printers of the post-calculation: the voucher letterhead. The firm's
// lines come from the INI section `klant` (through `ini`, by default `leesrawini`), the
// logo pelgrun.bmp from the program folder (any case); the logo is the job's, never the
// options object's, so the dialog's page layout stays the user's. The preview window
// makes one for its job and sets it as the job's `regelprinters`.
class nacalculatie_printers : public line_printers
{
public:
    nacalculatie_printers(print_job& job, std::filesystem::path program_folder,
                          std::function<std::string(const std::string&, const std::string&)> ini =
                              {});
    void kopnacalculatiepelgrun() override;
    pelgrun_bon bon;

private:
    print_job& job_;
    std::filesystem::path program_folder_;
    std::function<std::string(const std::string&, const std::string&)> ini_;
};

} // namespace tarnok
