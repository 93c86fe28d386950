#pragma once
// The print line table `_rawtemp` as the administration kinds of the dialog handle it:
// read into rows after an `admi` report method made it, keyed for the earlier pass that
// leaves what was earned in a span alone, and handed to the preview.

#include "print/engine/print_job.h"
#include "print/engine/print_rows.h"

#include <map>
#include <string>
#include <vector>

namespace xbase {
class session;
class table;
} // namespace xbase

namespace tarnok {

class admi;
struct statement_totals;

// A field of the current record; empty or 0 when the table has no such field.
std::string row_field(const xbase::table& t, const char* name);
double row_number(const xbase::table& t, const char* name);

// The item number (six characters), the variation mark "*", a tail item (9 with an
// eight-digit code).
std::string item_of(const print_row& r);
bool variation(const print_row& r);
bool tail_item(const print_row& r);
// Part, item, variation flag, work package and line number in three characters.
std::string row_key(const print_row& r);

// The rows of the table the administration left, in its order; none without one.
std::vector<print_row> read_rawtemp(xbase::session& s);
void sort_by_part(std::vector<print_row>& rows);
// The rows handed to the preview, with the fields the table has.
void put_rows(print_rows& rows, std::vector<print_row> r, const xbase::session& s);

// One pass of the administration over its span: the table made and priced for the period
// kind ("termijn", "week"), its rows read; the totals go into `run` when it is given.
std::vector<print_row> priced_pass(admi& a, xbase::session& s, const std::string& period,
                                   bool split, bool check, report_context* run);

// The amounts earned within the span alone: every row of the earlier pass `before` (by
// `row_key`) that this pass lacks is added with amount 0, unless its part is one of
// `never_added`; every row the earlier pass holds loses the earlier amount; an overrun row
// of part "25" is priced afresh. The rows end in key order.
void leave_span_only(std::vector<print_row>& rows, const std::map<std::string, print_row>& before,
                     const std::vector<std::string>& never_added = {});

// The six statement amounts before the span and up to its end.
double six_before(const report_context& r);
double six_upto(const report_context& r);
void take_totals(report_context& r, const statement_totals& t);
// The print-run values of a statement made at zero.
void zero_statement(report_context& r);
// The first character of the client-signature record "03020015" of the print copy `zp`.
int signature_choice(xbase::session& s);
// " (Week 3 2024-12)": the administration week of the date counted from the Monday on or
// before `start`, its year and calendar week; empty for an empty date.
std::string week_text(text::date d, text::date start);
// The period a report offers first: the one after the last fixed, while the period table
// has it, else the last fixed; period 1 when that row has no dates.
int first_open_period(admi& a);
// The date (yyyymmdd) lies from `start` to `end`.
bool in_span(const std::string& dtos, text::date start, text::date end);

} // namespace tarnok
