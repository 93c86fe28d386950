#pragma once
// `implorvikcalc4`: a Lorvik Tessun calculation (W01, fixed-column records) read into the
// new estimate of the window that opens it: the work's general data, the tariffs, the
// items, and under them their work packages with the tariff lines inside.
//
// The rows of the older reader of a printed Lorvik calculation listing (`implorvikcalc`,
// lorvik_listing.h).

#include "exchange/imported_estimate.h"

#include <optional>
#include <string>
#include <vector>

namespace tarnok::estimates {

// `getKommaGetal`: a number with a decimal comma; thousands points are not read as such.
double getkommagetal(const std::string& text);

std::optional<estimate_engine_steps> implorvikcalc4(const estimate_context& c,
                                                    document_host& window, tarnok::locals& l,
                                                    const std::string& file);

// The rows of a listing's lines (each taken as 130 characters), for a document whose
// package code is nine characters wide.
std::vector<imported_row> listing_rows(const std::vector<std::string>& lines);

} // namespace tarnok::estimates
