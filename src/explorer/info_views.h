#pragma once
// The views of the explorer's info pane (`lvInfo`, an `olelist`): the deficodes, sub-works
// or main codes of a catalogue code, the build-up or supplier prices of an element, the
// texts of a risk, and what lies under a node of a document. Each view adds its columns
// and rows to an emptied pane; texts are counted in characters. The tables read stand
// where they stood afterwards (the risk libraries stay open as `vgplan` and `vgplan32`).

#include <QColor>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {
class session;
class table;
} // namespace xbase

namespace tarnok {

class master_data;
class olelist;
class rawglobals;

struct info_env
{
    xbase::session& session;
    rawglobals& globals;
    master_data& data;
    std::filesystem::path data_folder;
};

// A column of a view: header text, width in pixels, alignment.
struct info_column
{
    const char* header;
    int width;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
};
void add_columns(olelist& pane, std::initializer_list<info_column> columns);
inline constexpr Qt::Alignment right_aligned = Qt::AlignRight | Qt::AlignVCenter;
inline constexpr Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;

// A numeric field (0 when absent or null; a character field read as a number).
double field_number(const xbase::table& t, std::string_view name);
// n(w,d): right-aligned in w with d decimals (fewer, or asterisks, when it does not fit),
// leading blanks removed, decimal comma.
std::string nformat(double value, int width, int decimals);
// The pieces of a text wrapped at `width` characters.
std::vector<std::string> wrap_text(const std::string& s, long width);
// Fill-in fields shown as dots; an empty result is ".....".
std::string fill_in_marks(const std::string& s);
// A Windows colour number (blue, green, red from the high byte down).
QColor windows_colour(long colour);

void catalogue_view(olelist& pane, const info_env& env, const std::string& code);
// False when the element is not found (the pane keeps only what was there).
bool element_view(olelist& pane, const info_env& env, double set, const std::string& level,
                  const std::string& number);
// `key`: plan number and phase letter ("*": the first phase that holds the number).
void risk_view(olelist& pane, const info_env& env, const std::string& source,
               const std::string& key);
// `calc_module`: the explorer's document window is in the calculation module.
void document_view(olelist& pane, const info_env& env, const std::string& alias,
                   const std::string& code, bool calc_module);

} // namespace tarnok
