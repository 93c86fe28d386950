#pragma once
// The text blocks of a RAW XML file turned into document rows, gathered in memory so that
// the reader writes nothing until the whole file has been read: head texts (`koptekst`)
// and item texts (`tekst23`, one row a line, fill-ins in braces).

#include "platform/xbase/table.h"
#include "platform/xml/document.h"

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarnok::raw {

struct rsx_row
{
    std::string bestekdeel, indicatief, tekstrtf, hoofdcode, defi_inh, eenheid, code_hvh,
        code_aanw, aard_regel, maxvrij, jaarmaand, vdatum, vmutatie, niet, opmaakcode, bouwstof;
    double regelnr = 0, hoeveelhd = 0, inraam = 0, prijs = 0, calcbedrag = 0, calcperc = 0,
           btw = 0;
};
// A deque: rows are only added, and tens of thousands of them are never moved.
using rsx_rows = std::deque<rsx_row>;

// A row taken from a standard table with every column it has.
using copied_row = std::vector<std::pair<std::string, xbase::value>>;

// The catalogue's building-material lines (`tmpcat`): kind "45" with a unit, in their
// stored order, looked up by main code, deficode position and content.
class catalogue_units
{
public:
    catalogue_units() = default;
    // The rows of `cat` (the catalogue open under that alias); none without one.
    explicit catalogue_units(xbase::table* cat);
    // The `bouwstof` of the first line of the main code (a prefix), position and content
    // whose text begins with `text`; nothing without such a line or memo.
    std::optional<std::string> bouwstof(const std::string& main_code, const std::string& position,
                                        const std::string& content, const std::string& text) const;

private:
    struct line
    {
        std::string hoofdcode, defi_pos, defi_inh, tekst;
        std::optional<std::string> bouwstof;
    };
    std::vector<line> lines_;
    // Main code, position and content to the lines, in stored order.
    std::unordered_map<std::string, std::vector<std::size_t>> by_code_;
};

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
    // What the tender documents are chosen by: the file's name, the folder of the
    // standard tables, the bid-form version and an agreement's root.
    std::string file_name{};
    std::filesystem::path data_folder{};
    std::string biljetversie{};
    bool agreement = false;
    const catalogue_units* tmpcat = nullptr;
};

// What the reading gathered: the rows, and the parts whose title rows (no key) the table
// loses before the rows are added.
struct rsx_read_out
{
    rsx_rows rows;
    std::vector<std::string> renewed_titles;
    // Parts of which every row goes.
    std::vector<std::string> emptied_parts{};
    // Rows of a standard table, appended with all their columns.
    std::vector<copied_row> copied_rows{};
    // The tender regulation that the tender form names, for record "03000003".
    std::optional<std::string> regulation{};
    // Messages for the user, shown once the file has passed its checks.
    std::vector<std::string> notices{};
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
    // Where `controlebouwstof` finds the building material of a row; none: not looked up.
    const catalogue_units* tmpcat = nullptr;
};

// One item-text block written as rows at level 0; `regelnr` is raised by one a row.
// Gives the text gathered for the last row (empty when it gave none).
std::string tekst23(const item_text_args& args, const xml::node& block, double& regelnr,
                    rsx_rows& out);

// Parts "39" and "40": rebuilt from the file's own text for a "sjabloon_" file, else taken
// from the standard table of the kind and bid-form version and filled from the file.
void read_tender_documents(const xml::node& root, const rsx_read_state& st, rsx_read_out& out);

// The rows of a tender document written from a template file's block (`tekst40`), with
// line numbers from `regelnr` + 1.
void tekst40(std::string_view part, const xml::node& block, double& regelnr, rsx_rows& out);

// The file's fill-in values put into the rows of `part` taken from a standard table
// (`tekst40_2`); a tender regulation also gives `regulation`.
void tekst40_2(std::string_view part, const xml::node& block, std::vector<copied_row>& rows,
               std::optional<std::string>& regulation);

// The schedule of items and the tail items, part "23" (only its title rows for a bid form).
void read_schedule(const xml::node& root, const rsx_read_state& st, rsx_read_out& out);

// A stand-alone bid form: its cover, schedule and tail items (parts "05" and "23").
void read_bid_form(const xml::node& root, const rsx_read_state& st, rsx_read_out& out);

// Part "30", the free parts "05" to "38" and the contribution form "50".
void read_text_parts(const xml::node& root, const rsx_read_state& st, rsx_read_out& out);

// The parts of the whole file that this reader takes, in the reading's order.
rsx_read_out read_parts(const xml::node& root, const rsx_read_state& st);

// Removes the renewed title rows, the emptied parts and the `dropped` parts, packs the
// table (exclusive) and appends the rows but those of the dropped parts; fields that the
// table lacks are passed over.
void store_rsx_rows(xbase::table& t, const rsx_read_out& out,
                    const std::vector<std::string>& dropped = {});

} // namespace tarnok::raw
