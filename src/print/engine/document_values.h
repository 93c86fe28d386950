#pragma once
// The document's settings a print job reads, taken from the window's `locals`: the one
// mapping the document window hands its print jobs.

#include "print/engine/print_host.h"

namespace tarnok {

class locals;

// `v` with the values of `l` over it; the program-wide switches and the grid's scale stay.
print_document_values document_values_of(const locals& l, print_document_values v = {});

} // namespace tarnok
