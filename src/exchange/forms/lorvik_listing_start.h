#pragma once
// `implorvikcalc` without arguments, on the program's own session and folders.

namespace tarnok::estimates {

// The program initialised first when it has not been (false when that fails or there is
// no program), then the listing read into a new document (lorvik_listing.h).
bool implorvikcalc();

} // namespace tarnok::estimates
