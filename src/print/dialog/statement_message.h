#pragma once
// The progress statement as the exchange message of the VISI clipboard (`termijnstaatinvisi`):
// root `raveRovoduda` in the exchange schema's namespace, its meta data, an empty project
// and the statement's 32 figures as attributes, written without declaration, indentation
// or line breaks.

#include "platform/text/date.h"

#include <string>

namespace tarnok {

struct report_context;

// The exchange schema's namespace, version of 1 May 2006.
inline constexpr const char* exchange_namespace = "http://www.rovoduda.nl/schemas/exchange/20060501";

struct statement_message_inputs
{
    std::string besteknummer; // as held: 38 characters, trailing blanks included
    std::string username;     // the settings user name
    std::string user_prefix;  // its fixed prefix, removed from the author
    text::datetime moment;    // the moment of building
};

// An amount with two decimals and a decimal comma ("1234,50", "-12,00", "0,00"); one that
// needs more than 12 characters is written whole.
std::string message_amount(double value);

// The message's text.
std::string termijnstaatinvisi(const report_context& run, const statement_message_inputs& in);

} // namespace tarnok
