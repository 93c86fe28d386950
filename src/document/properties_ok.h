#pragma once
// The document properties as the properties dialog holds them between opening and OK,
// and its OK: every page written back in the dialog's order, the follow-up actions that
// only a change sets going, the repaint when one was asked, and the document marked
// changed on every OK. Cancel writes nothing.

#include "document/calc_interface.h"
#include "document/locals.h"
#include "document/properties_calculation.h"
#include "document/properties_general.h"
#include "document/properties_lists.h"
#include "platform/xbase/session.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnok {

struct document_properties
{
    general_properties general;
    calculation_properties calculation;
    std::optional<std::vector<surcharge_row>> surcharges; // the Kramel mode only
    std::vector<keyed_entry> extra_info, parameters;
    bool wijzigparameters = false;
    long currbestekrecno = 0; // the current row when the dialog opened
};

class master_data;

// The table calcsets of `data` as the calculation page offers it: number and description,
// in its order; none without the table.
std::vector<std::pair<double, std::string>> calcsets_of(master_data& data);

// What OK asks of the document window beyond the calculation page's calls.
class properties_window : public calculation_window
{
public:
    virtual std::string name() const = 0; // the alias of its document table
    virtual std::string originalfilename() const = 0;
    // The window's `testbestek` for a document that is not new, without progress.
    virtual void normalise() = 0;
    virtual void zetpositie() = 0;
    virtual void mypaint() = 0;
    virtual void set_ischanged() = 0;
};

struct properties_modes
{
    bool isvaluta = false, issap = false, isrvld = false;
};

// The values at opening; the document table's current record stays.
document_properties read_document_properties(xbase::session& s, properties_window& w,
                                             const locals& l, const properties_modes& modes,
                                             const std::vector<double>& calcsets);

void apply_document_properties(xbase::session& s, properties_window& w, locals& l,
                               const document_properties& p, const properties_modes& modes,
                               calc_interface& calc);

} // namespace tarnok
