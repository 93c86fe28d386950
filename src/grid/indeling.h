#pragma once
// `indeling`: one layout of the sheet's catalogue, a plain record.

#include <string>

namespace tarnok {

struct indeling
{
    std::string id;
    bool lijnen = false;    // vertical grid lines between the columns
    int tekstkolom = 0;     // base position of the text column, 0 none
    int aantalkolommen = 0; // number of base columns
};

} // namespace tarnok
