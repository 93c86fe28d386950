#pragma once
// The value table `visikop` of a store into the VISI project store: the document's key
// figures as single values (`soort` empty) and groups of rows (`soort` the group's name),
// gathered just before the message editor opens. A free table in the temp folder, made
// anew by each `koppeltabel`.

#include "platform/text/date.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace xbase {
class session;
class table;
} // namespace xbase

namespace tarnok {

class admi;
class calc_interface;
class locals;
class master_data;

// Amounts with two decimals, a decimal comma, no thousands separator: "-1234,50", "0,00".
std::string visi_bedrag(double amount);
// "01-01-2000".
std::string visi_datum(const text::date& d);

inline constexpr const char* visikop_alias = "visikop";

// The value table's file in the temp folder.
std::filesystem::path visikop_file(const std::filesystem::path& temp_folder);
// Closes, deletes and makes `visikop` empty, open in the session under its alias.
xbase::table& make_visikop(xbase::session& s, const std::filesystem::path& temp_folder);
// A row: `waarde` the first of `values`, `waarde2` … `waarde9` the rest.
void add_visikop_row(xbase::table& t, const std::string& naam,
                     const std::vector<std::string>& values, const std::string& soort = {});

// The document window as `koppeltabel` reads it.
struct visikop_document
{
    xbase::session& session;
    // The window's document table (alias the window's name).
    xbase::table& table;
    const locals& l;
    calc_interface& calc;
    master_data& data;
    // Where the kind tables are opened from when the run has not opened them.
    std::filesystem::path data_folder;
    // The window's administration table, nullptr when it is not open; the administration
    // object and the working copy's name that its print copies are named after.
    xbase::table* admi_table = nullptr;
    admi* administration = nullptr;
    std::string temporyfilename;
    // A build-up price that changes is written and the document marked changed here.
    std::function<void()> mark_changed;
    // `oapp.global.iskorvel`.
    bool korvel = false;
    // The print copies `zp` and `admi` of the window's rows and administration, made afresh
    // and indexed; and both closed and their files removed.
    std::function<void()> make_print_copies{}, remove_print_copies{};
};

// `koppeltabel`: recalculates the document, reprices its build-up lines by their tariff and
// work kinds and writes `visikop`. The window table's filter, order and record come back.
void koppeltabel(visikop_document& w, const std::filesystem::path& temp_folder);

// `elementtoevoegen`: a single value added to `visikop2`, made anew when `nieuw`.
void elementtoevoegen(xbase::session& s, const std::filesystem::path& temp_folder,
                      const std::string& naam, const std::string& waarde, bool nieuw = false);

} // namespace tarnok
