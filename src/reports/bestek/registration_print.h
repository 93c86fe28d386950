#pragma once
// The registration forms of the preview's action 6 ("registratieformulieren"): the form of
// part "60" the dialog chose, stored first as its current version, printed in its fixed
// layout from the stored version asked for or, without one, from the document.

#include <functional>
#include <string>

namespace tarnok {

class bestek;
class print_job;

// What the print reaches of the document window besides its table.
struct registration_window
{
    // The window's `bestek`, whose `formuliervastleggen` stores the form; none without a
    // window. The document table stands on the row current when the print began.
    std::function<bestek*(const print_job&)> content;
    // The window's working-copy path (`temporyfilename`); empty without a window.
    std::function<std::string(const print_job&)> temporyfilename;
};

void maakrapportregistratieformulieren(print_job& job, const registration_window& window);

} // namespace tarnok
