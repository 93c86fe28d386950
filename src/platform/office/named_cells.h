#pragma once
// The defined names of an .xlsx workbook and texts written into the cells they name, done
// on the file itself: no macro runs, no formula is calculated. A changed workbook is
// stored as a complete new file with every other part of the package as it was.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace office {

// A rectangle of cells on one worksheet; rows and columns count from 0.
struct cell_area
{
    std::string sheet;
    int first_row = 0, first_column = 0, last_row = 0, last_column = 0;
};

struct defined_name
{
    std::string name;      // as the workbook spells it
    std::string reference; // as workbook.xml holds it ("Blad1!$C$5", "Blad1!#REF!")
    // The cells it refers to; empty for a name of a constant, a formula or a lost range.
    std::vector<cell_area> areas;
};

// Every defined name in the order of workbook.xml; nothing (the reason in Dutch in
// `error`) when the file is no readable .xlsx workbook.
std::optional<std::vector<defined_name>> defined_names(const std::filesystem::path& workbook,
                                                       std::string* error = nullptr);

// The cells of a reference as workbook.xml or an .xls's names hold it ("Blad1!$C$5",
// "'Mijn blad'!$B$2:$C$3", areas joined by ","); a lost range or a constant gives none.
std::vector<cell_area> reference_areas(std::string_view reference);

// `source` with each text written into every cell its name refers to (by the name as
// the workbook spells it; names it lacks are passed over), stored at `target`, which
// may be `source` itself. A written cell keeps its style and loses its formula. False
// (the reason in Dutch in `error`) when the source cannot be read or the target not
// written; then the target is as it was.
bool write_named_cells(const std::filesystem::path& source, const std::filesystem::path& target,
                       const std::vector<std::pair<std::string, std::string>>& texts,
                       std::string* error = nullptr);

} // namespace office
