#pragma once
// `exp_rsx` (format 1.5) and `exp_rsx2015` (format 1.71): the document of one window written
// as a RAW XML exchange file (RSX, NSX, DSX or ZSX by kind and extension). The writer only
// reads the document table and `locals`: the table, its order and record are as they were
// afterwards, and `fold_all` has its former value. The whole file is built in memory,
// checked and validated against our schema; only then is it written, beside the target
// under a temporary name and renamed over it, so that a refused or failed write leaves a
// former file whole. Refusals are shown under "Aanmaken <EXT>-bestand".

#include "rawexchange/exchange_context.h"

#include "platform/rtf/rich_edit.h"

#include <filesystem>
#include <functional>
#include <string>

namespace tarnok::raw {

// What a text is laid out for; each gives the right margin of the row's look.
enum class rsx_layout_use {
    running,    // provision clauses and paragraph texts: 2000 pixels
    heading,    // heading texts of part "23": 1000 pixels
    bid_form,   // rows of parts "39" and "40": the page width less the first column
    first_line, // the first line of an item's main text: 20000 pixels
};

// The window's line formatter `rtfedit`: lays `text` (RTF or plain) out under the look of
// the row `recno` and hands the laid-out text back; it stays valid until the next call.
using rsx_formatter =
    std::function<rtf::rich_edit&(const std::string& text, long recno, rsx_layout_use use)>;

struct rsx_write_context
{
    exchange_context& exchange;
    // The program folder that holds RSX/<version>/RAWSX.xsd.
    std::filesystem::path program_folder{};
    // [diversen] debug of the INI file.
    bool debug = false;
    // Settings: the schema address of format 1.5 and the licence holder's four-digit code.
    std::string schema_address_15 = "RAWSX.xsd";
    std::string licentiehouder = "0000";
    // `oapp.global.v_isbestek`: the bestek module is available.
    bool v_isbestek = true;
    // `frmzsx`: 1 with amounts, 2 without, 0 cancelled (also when closed by its frame).
    std::function<int()> frmzsx{};
    // Empty: a formatter of our own with the margins named above.
    rsx_formatter opmaak{};
};

// True when the file was written; the selected table is the window's document table.
bool exp_rsx(rsx_write_context& ctx, exchange_window& window, const std::filesystem::path& target);
bool exp_rsx2015(rsx_write_context& ctx, exchange_window& window,
                 const std::filesystem::path& target);

// The plain text of a stored text as the writers take it (`rtf2tekst` with its clean-up).
std::string rsx_plain(const std::string& stored);

} // namespace tarnok::raw
