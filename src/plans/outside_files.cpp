// A bill of quantities and a drawing's quantities brought into the open document by
// their imports; the file is remembered with the document once an import succeeded.

#include "plans/plans.h"

#include "document/document_table.h"

#include <filesystem>

namespace tarnok {

void plans::after_import(const std::string& file, std::string& remembered)
{
    remembered = file;
    xbase::table& t = s_.select(host_.name());
    if (document::seek_row(t, "23")) t.skip();
    pw_.verversen();
    cw_.mypaint();
}

bool plans::invoegenravendul()
{
    pw_.celbewerking_sluiten();
    const std::string file = pw_.frmcommondialog(11);
    if (file.empty()) return false;
    if (pw_.readers().imp_ravendul(host_, file, false))
        after_import(file, l_.invoegbestandravendul);
    return true;
}

bool plans::invoegenrawautocad()
{
    pw_.celbewerking_sluiten();
    std::error_code e;
    std::string file = l_.invoegbestandautocad;
    // A document stays linked to the one drawing it was read from first.
    if (file.empty() || !std::filesystem::exists(file, e)) file = pw_.frmcommondialog(10);
    if (file.empty()) return false;
    if (pw_.readers().imp_rawacad(host_, file, false)) after_import(file, l_.invoegbestandautocad);
    return true;
}

} // namespace tarnok
