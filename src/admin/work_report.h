#pragma once
// The weekly work report of the work administration outside its grid: the table
// wrap.bwk beside the working copy (alias: the window's name followed by "wrap", open
// exclusively, order `wrap`), a week of it as the cell texts of the grid's data rows
// (`getwrap`), and the cells stored back as that week's rows (`setwrap`). Numbers in
// cells are text with a decimal comma; a cell reads back as its leading number.

#include "platform/text/date.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

// The cells of one grid row, columns 0 to 12.
using wrap_cells = std::array<std::string, 13>;

// One section of the grid: its kind (`type`), title and data rows. The day sections (WD
// and the five remark kinds) always have seven rows, Monday to Sunday, with the day name
// in column 2.
struct wrap_section
{
    std::string type, title;
    std::vector<wrap_cells> rows;
};

// The eleven kinds in the grid's order, with their titles.
struct wrap_kind
{
    const char* type;
    const char* title;
};
const std::vector<wrap_kind>& wrap_kinds();
bool wrap_is_person(std::string_view type); // PE, MA
bool wrap_is_cost(std::string_view type);   // ST, LE, DI
bool wrap_is_remark(std::string_view type); // AA, AF, ME, OP, VG
extern const char* const wrap_day_names[7]; // "Maandag" ... "Zondag"
// 0 for "maandag" ... 6 for "zondag" (trimmed, any case); -1 for another text.
int wrap_day_of(std::string_view name);

// A number as a cell shows it: a decimal comma, no thousands separator; with
// `zero_empty` a zero is an empty cell.
std::string wrap_number(double x, int decimals, bool zero_empty = false);
// A cell read back: the comma a point, the leading number; empty or no number is 0.
double wrap_value(std::string_view cell);
// Whether a data row holds an entry (the section title is drawn blue for it).
bool wrap_has_entry(std::string_view type, const wrap_cells& row);

// The work report table of the window `alias` (`admi.createwraptable`): with the work
// administration on, `working` + "wrap.bwk" open exclusively under `alias` + "wrap",
// made with its tag from the definitions in `data_folder` when missing, selected in order
// `wrap`; true then. Off: nothing happens and the selection stays (false).
bool createwraptable(xbase::session& s, const std::string& alias, const std::string& working,
                     bool on, const std::filesystem::path& data_folder);

// The week that begins on `monday` as the grid's sections. A person, machine or cost line
// shows only when the week holds rows of it; "Tot week" sums its rows before the Monday.
std::vector<wrap_section> getwrap(xbase::table& wrap, text::date monday);

// Stores the sections as the week that begins on `monday`. Rows of the days `locked`
// holds (a fixed billing period; cost rows count as of their Monday) are neither removed
// nor written. The new rows are appended before the old ones go, so a failure leaves the
// stored week.
void setwrap(xbase::table& wrap, text::date monday, const std::vector<wrap_section>& sections,
             const std::function<bool(text::date)>& locked = {});

// What a name picked or typed in a PE, MA or cost row takes over (`wraptotalen` outside
// the build): the total before `monday` ("Tot week") and the unit price (PE, MA) or the
// description (costs) of its latest stored row of any week; `known` false without rows.
struct wrap_totals
{
    double tot = 0;
    std::string last; // as the cell shows it
    bool known = false;
};
wrap_totals wraptotalen(xbase::table& wrap, std::string_view type, std::string_view name,
                        text::date monday);

// The drop-down list of a row of the kind: WD "0", "0,5", "1"; PE, MA and costs every
// distinct stored name, in name order, trailing blanks removed.
std::vector<std::string> wrap_choices(xbase::table& wrap, std::string_view type);

} // namespace tarnok
