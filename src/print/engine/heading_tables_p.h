#pragma once
// The column headings as data: per dispatch row of `lijnen` one table of ruling, heading
// lines and cells, read by the one drawing routine `rawprint::draw_heading`.

#include "print/engine/rawprint.h"

#include <functional>
#include <string>
#include <vector>

namespace tarnok {

struct settings;
struct print_document_values;
class print_job;

// What a heading's conditions and texts read.
struct heading_context
{
    const rawprint& r;
    const settings& o;
    const print_document_values& v;
    const print_job& job;
    const std::string& part;
};

using heading_test = std::function<bool(const heading_context&)>;

// A stop: a fixed number, or a named column index (0 when the column is absent), plus an
// offset.
struct stop_ref
{
    int fixed = 0;
    int rawprint::*index = nullptr;
    int offset = 0;

    stop_ref(int n = 0) : fixed(n) {}
    stop_ref(int rawprint::*i, int add = 0) : index(i), offset(add) {}
    // 0 for a named column that is absent.
    int resolve(const rawprint& r) const
    {
        if (!index) return fixed + offset;
        return r.*index == 0 ? 0 : r.*index + offset;
    }
};

// L at the stop, R ending 0.15 cm before the next stop, E ending on the stop, C centred
// between the stop and the stop `span` further.
enum class place { L, R, E, C };

struct heading_cell
{
    heading_cell(int line, stop_ref stop, std::string text, place at = place::L, int span = 1,
                 bool raised = false)
        : line(line), stop(stop), text(std::move(text)), at(at), span(span), raised(raised)
    {
    }

    int line; // 1 the top heading line; 0 a caption line at y0 in bold
    stop_ref stop;
    std::string text;
    place at = place::L;
    int span = 1;
    bool raised = false; // half a line above its line
    // Through the printed-text translation: the key and the entry's text number (0 the
    // whole entry); an empty key prints the text as it stands.
    std::string key;
    int key_line = 0;
    // "IN EURO" at the start reads "IN GULDEN" for a document in another currency.
    bool currency = false;
    heading_test when;
    std::function<std::string(const heading_context&)> text_of;
};

enum class ruling { framed, banded, boxed, underlined, numbering, empty_line, nothing };

// Where a vertical rule starts when not at y0, and whether it is grey or left out.
enum class rule_start { y0, lower, below_first, two_lines, none };
struct rule_rule
{
    rule_rule(stop_ref stop, rule_start start = rule_start::lower, bool grey = false)
        : stop(stop), start(start), grey(grey)
    {
    }

    stop_ref stop;
    rule_start start = rule_start::lower;
    bool grey = false;
    heading_test when; // empty: always
};

struct heading_table
{
    ruling style = ruling::framed;
    int lines = 1;
    double points = 6;
    std::vector<heading_cell> cells;
    std::vector<rule_rule> rules; // verticals that differ from the style's
    stop_ref rule_from = 1;       // left end of the horizontals: x(rule_from) - 30
    stop_ref rule_to{&rawprint::iclose};
    // Offsets in text heights; a negative value keeps the style's own.
    double y0_after_entry = 0; // y0 below the entry y
    double first_line = -1;    // below y0
    double lower_after_last = -1;
    double lower_at = -1; // below y0, instead of after the last line
    double next_after_lower = -1;
    bool bottom_rule = true; // framed only
    bool top_rule = true;
};

struct dispatch_row
{
    int number;
    std::vector<std::string> kinds; // a kind ending in '*' matches a start; empty: any kind
    heading_test when;              // empty: always
    heading_table table;
};

// The dispatch rows in the order they are tested; the first that holds decides.
const std::vector<dispatch_row>& heading_dispatch();

// The rows of each group of headings, merged into the dispatch by number.
std::vector<dispatch_row> report_headings(); // calculation reports, plans, forms, lists
std::vector<dispatch_row> item_headings();   // by the document part alone
std::vector<dispatch_row> admi_headings();   // administration reports

bool matches(const dispatch_row& row, const heading_context& c);

} // namespace tarnok
