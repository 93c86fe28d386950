#pragma once
// `imp_rsx`: a RAW XML exchange file (RSX, NSX, ZSX, DSX, in the format versions 1.4, 1.5,
// 1.6 and 1.71) read into a document table that the caller has made from an empty
// template and stripped to its settings records and part titles. The file is parsed,
// checked against our schema of its version and read into rows in memory before the
// table is touched: a refused file leaves the table as the caller gave it.

#include "rawexchange/exchange_context.h"

#include <filesystem>
#include <string>

namespace tarnok::raw {

enum class rsx_kind {
    bestek,
    provisions_catalogue,
    agreement,
    extra_less_work,
    notice,
    notice_open,
    bid_form,
    bid_form_framework,
    bid_form_extra_less,
    call_off_order,
};

struct rsx_read_args
{
    std::filesystem::path file;
    // The working copy's path without extension; its stem is the alias.
    std::filesystem::path working;
    // The program folder that holds RSX/<version>/RAWSX.xsd.
    std::filesystem::path program_folder;
    // The general bestek file (`abb_bestek`, else `abb_bestek_d`); record "0010"
    // is made from it. Empty, missing or unreadable: the table stays without that record.
    std::filesystem::path general_bestek{};
    // `oapp.global.v_isbestek`.
    bool v_isbestek = true;
};

struct rsx_read_result
{
    bool result = true;
    bool llsucces = true;
    rsx_kind kind = rsx_kind::bestek;
    std::string format_version; // "1.71" of "1.71 24/05/2013"; empty without one
    std::string biljetversie;   // also given to locals.biljetversie
};

// The window's locals receive `biljetversie`; the window's alias names the table.
rsx_read_result imp_rsx(exchange_context& ctx, exchange_window& window, const rsx_read_args& args);

// The template copy an open made, kept to its settings records, part titles and tender
// parts: what the XML reader starts from.
void keep_settings_and_titles(xbase::table& t);

// Settings record of the contract-info fields that the program does not fill itself,
// carried from the file read to the file written: their elements as XML in `tekstrtf`.
inline constexpr const char* carried_header_part = "03";
inline constexpr const char* carried_header_key = "000009";

} // namespace tarnok::raw
