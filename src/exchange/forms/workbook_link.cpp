/*
 * Links quantities of a document to a workbook's defined names and reports the outcome to the
 * user. Choosing a name stores it in the current row and then runs the same update as the link
 * icon, so both paths end in `updategelinktehoeveelheden`. Problems are shown here as messages,
 * and callers only get an empty result or a plain return.
 */
#include "exchange/forms/workbook_link.h"

#include "app/procedures/questions.h"
#include "document/typed_cells.h"
#include "exchange/forms/rangenames.h"
#include "exchange/quantity_link.h"
#include "platform/office/workbook_names.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <memory>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

const char* const caption = "Excel-koppeling";

bool missing(const fs::path& workbook)
{
    // The error code form keeps a failing file check from throwing; such a path then counts as a
    // workbook that does not exist.
    std::error_code ec;
    if (!workbook.empty() && fs::is_regular_file(workbook, ec)) return false;
    xakkoord(workbook.string() + "\nDeze excel-sheet bestaat niet.", caption, 48);
    return true;
}

} // namespace

std::optional<std::vector<std::string>> cusexcel::names(const fs::path& workbook)
{
    if (missing(workbook)) return std::nullopt;
    std::string error;
    const std::optional<office::workbook_names> book = office::read_workbook_names(workbook, &error);
    if (!book) {
        xakkoord(error, caption, 16);
        return std::nullopt;
    }
    std::vector<std::string> out;
    for (const office::workbook_name& n : book->names)
        out.push_back(n.name);
    return out;
}

bool cusexcel::choose_name(xbase::table& t)
{
    const std::string workbook = linked_workbook(t);
    if (workbook.empty()) return false;
    const std::unique_ptr<rangenames> form(rangenames::make(
        *this, workbook, text::alltrim(t.get("excelname").as_string()), env_.parent));
    if (!form) return false;
    form->exec();
    if (form->cexcelname.empty()) return false;
    // Stored before the update, so that the update already finds the new name in the row.
    document::store_link_name(t, form->cexcelname);
    updategelinktehoeveelheden(t, workbook, false);
    return true;
}

void cusexcel::update_link(xbase::table& t)
{
    updategelinktehoeveelheden(t, linked_workbook(t), false);
}

void cusexcel::updategelinktehoeveelheden(xbase::table& t, const fs::path& workbook, bool all)
{
    if (missing(workbook)) return;
    const quantity_link_result r =
        update_linked_quantities(t, env_.calc(), workbook, all);
    if (!r.failure.empty()) {
        xakkoord(r.failure, caption, 16);
        return;
    }
    // Repainted before the log is looked at, so the window is refreshed on an empty log too.
    if (env_.mypaint) env_.mypaint();
    if (r.log.empty()) return;
    if (all) {
        if (env_.memo) env_.memo(r.log);
    } else if (r.log.find("gewijzigd") == std::string::npos) {
        xakkoord(r.log, caption, 64);
    }
}

} // namespace tarnok
