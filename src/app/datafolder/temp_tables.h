#pragma once
// The program's four fixed temporary tables in the temp folder: their paths, set once at
// start, and their deletion. Each table is opened under an alias equal to its fixed
// name and has its memo and index files beside it. And the post-calculation's work
// table of each user.

#include "platform/xbase/session.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tarnok {

// Full paths without extension; empty until set_temp_table_paths ran.
inline std::string _rawtemp;      // the print line table
inline std::string _rawcopytemp;  // the clipboard table of copied document rows
inline std::string _rawcopytemp2; // its second
inline std::string _rawreport;    // the report cells of the last print job

// Sets the four paths to `folder` followed by the fixed names.
void set_temp_table_paths(std::string_view folder);

// Each closes its table in `session` (the program's; null: none) when it is open there
// and deletes its .dbf, .cdx and .fpt files. Missing files and a closed table are no
// error; before the paths are set only the table is closed.
void delrawtemp(xbase::session* session);
void delrawcopytemp(xbase::session* session);
void delrawcopytemp2(xbase::session* session);
void delrawreport(xbase::session* session);

// The post-calculation's work table `ukraw`: "ukraw" followed by the user name's letters,
// digits, "-" and "_" (so that any name stays a file of the temp folder), in `folder`.
std::filesystem::path ukraw_file(const std::filesystem::path& folder, std::string_view username);
// Closes what is open as "ukraw", deletes the table's files, creates it empty, opens it
// exclusively as "ukraw" and gives it its tag `nummer` (set 6 wide, tariff, description,
// unit, calculated price 12 wide with 2 decimals), which is its order.
xbase::table& create_ukraw(xbase::session& s, const std::filesystem::path& folder,
                           std::string_view username);

// The layouts of the print dialog's own post-calculation, after `nc_afdruk`: per tariff (1),
// per item (2), per work kind (3).
enum class ukraw_layout_kind { tariffs = 1, items = 2, work_kinds = 3 };
// The key of tag `nummer` in that layout: the work kind 6 wide before the set in the
// work-kind layout; grouping on the number alone leaves the description out of the tariff
// layout's key; the item layout is keyed on the item number.
std::string ukraw_key(ukraw_layout_kind layout, bool group_on_number);
// As above, in the dialog's layouts.
xbase::table& create_ukraw(xbase::session& s, const std::filesystem::path& folder,
                           std::string_view username, ukraw_layout_kind layout,
                           bool group_on_number);

} // namespace tarnok
