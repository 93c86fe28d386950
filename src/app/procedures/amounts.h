#pragma once
// Dutch presentation of numbers and amounts (`maakgetal`, `getalnaartekst`), the
// unit and quantity rules of amount lines in the RAW text export, and the
// settlement percentages of the final account.

#include "platform/text/number.h"

#include <string>
#include <string_view>

namespace xbase {
class session;
}

namespace tarnok {

using text::maakgetal;

// "eenduizend tweehonderdvierendertig euro zesenvijftig cent"; negative amounts
// begin with "min ". An empty currency word is left out; no cents, no cent word.
// Amounts past the words of getalnaartekstlong give an empty text.
std::string getalnaartekst(double amount, std::string_view currency_word = "euro",
                           std::string_view cent_word = "cent");
// Words of a whole number from 0 to 999 999 999 999 999 999 (past the milliards
// the groups go on with "biljoen" and "biljard"); an empty text outside that range.
std::string getalnaartekstlong(long long number);
// Words of 0 to 99; an empty text outside that range.
std::string getalnaartekstinteger(long long number);

// Unit text of an amount line, exactly four characters: "GLD", "EUR" or the
// currency code itself become the currency code.
std::string geteenheid(std::string_view unit, std::string_view currency);

// The fields of a document row that the export's amount rules read.
struct amount_row
{
    double regelnr = 0;
    std::string indicatief;
    std::string eenheid;
    double hoeveelhd = 0;
    std::string code_hvh;
    std::string hoofdcode;
};

// Sets unit, quantity and quantity code of `row` for the RAW text export; values
// the rules do not touch keep what the caller passed. `previous` is the row before
// (the head row of a text row with line number 1), nullptr at the start.
void getfixexehc(const amount_row& row, const amount_row* previous, std::string& unit,
                 std::string_view currency, double& quantity, std::string& code);

// Settlement percentages with one decimal, read by the administration reports.
inline double rv_uitv = 0;       // execution costs
inline double rv_ak = 0;         // general costs
inline double rv_winst = 0;      // profit and risk
inline double rv_verrekn = 0;    // general costs plus profit and risk
inline double rv_uawtermijn = 0; // the three together

// Sets the percentages from the document total `s_totaal` and the `calcbedrag` of the
// tail posts 929990 (E), 939990 (G) and 949990 (P) in the print copy `zp` (order zp1); a
// missing post counts 0, a total of 0 gives 0 for each. A print copy at its end is placed
// on the first row of part "05" or later and stays there; the selection comes back.
// Throws `err_alias_not_found` (13) when `zp` is not open.
void ccalcverr(xbase::session& s, double total);

} // namespace tarnok
