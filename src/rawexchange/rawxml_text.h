#pragma once
// The text blocks of a RAW XML file turned into document rows, gathered in memory so that
// the reader writes nothing until the whole file has been read: head texts (`koptekst`)
// and item texts (`tekst23`, one row a line, fill-ins in braces).

#include "platform/xbase/table.h"
#include "platform/xml/document.h"

#include <string>
#include <vector>

namespace tarnok::raw {

struct rsx_row
{
    std::string bestekdeel, indicatief, tekstrtf, hoofdcode, defi_inh, eenheid, code_hvh,
        code_aanw, aard_regel, maxvrij, jaarmaand, vdatum, vmutatie, niet, opmaakcode;
    double regelnr = 0, hoeveelhd = 0, inraam = 0, prijs = 0, calcbedrag = 0, calcperc = 0;
};
using rsx_rows = std::vector<rsx_row>;

struct rsx_read_state
{
    int key_width = 8;
    // "0" in a notice: inserted after the number a key names.
    std::string notice_flag{};
    bool call_off_order = false;
    bool bid_form = false;
    bool notice_open = false;
    bool framework_bid_form = false;
    bool provisions_catalogue = false;
    // The bestek kinds, whose contribution form is read.
    bool bestek = false;
};

// What the reading gathered: the rows, and the parts whose title rows (no key) the table
// loses before the rows are added.
struct rsx_read_out
{
    rsx_rows rows;
    std::vector<std::string> renewed_titles;
    // Parts of which every row goes.
    std::vector<std::string> emptied_parts{};
};

// The parent's `dlx.koptekst` as a head-text row of part "00" with key head code +
// "00000" cut to the key width, line 1, RTF text; nothing when the parent has none.
void koptekst(const xml::node& parent, std::string_view head_code, const rsx_read_state& st,
              rsx_rows& out);

// What an item-text row starts from, and the line number that runs on over an item.
struct item_text_args
{
    std::string key{}, defi_inh{}, hoofdcode{}, eenheid{}, code_hvh{}, aard_regel{};
    double hoeveelhd = 0;
};

// One item-text block written as rows at level 0; `regelnr` is raised by one a row.
// Gives the text gathered for the last row (empty when it gave none).
std::string tekst23(const item_text_args& args, const xml::node& block, double& regelnr,
                    rsx_rows& out);

// The schedule of items and the tail items, part "23" (only its title rows for a bid form).
void read_schedule(const xml::node& root, const rsx_read_state& st, rsx_read_out& out);

// A stand-alone bid form: its cover, schedule and tail items (parts "05" and "23").
void read_bid_form(const xml::node& root, const rsx_read_state& st, rsx_read_out& out);

// Part "30", the free parts "05" to "38" and the contribution form "50".
void read_text_parts(const xml::node& root, const rsx_read_state& st, rsx_read_out& out);

// The parts of the whole file that this reader takes, in the reading's order.
rsx_read_out read_parts(const xml::node& root, const rsx_read_state& st);

// Removes the renewed title rows and appends the rows; fields that the table lacks are
// passed over.
void store_rsx_rows(xbase::table& t, const rsx_read_out& out);

} // namespace tarnok::raw
