#pragma once
// A report builder for tests: `pages` pages (0: it draws nothing), each with a heading "Pagina n"
// and a block of lines, so that pages differ in their ink.

#include "print/dialog/report_builders.h"

#include <string>
#include <vector>

namespace tarnok {

struct page_builder : report_builders
{
    int pages = 3;
    std::vector<int> actions;

    void build(int action, print_job& job, const std::string&, const std::string&) override
    {
        actions.push_back(action);
        if (pages == 0) return;
        vsview& s = job.printcontrol;
        s.marginleft(1134);
        s.margintop(1134);
        s.startdoc();
        for (int n = 1; n <= pages; ++n) {
            if (n > 1) s.newpage();
            s.fontsize(14);
            s.currentx(0);
            s.currenty(0);
            s.text("Pagina " + std::to_string(n));
            s.fontsize(9);
            for (int line = 0; line < 3 + n; ++line) {
                s.currentx(double(line % 3) * 1500);
                s.currenty(1134 + 600 + line * 300.0);
                s.text("Regel " + std::to_string(line + 1) + " van pagina " + std::to_string(n));
            }
        }
        s.enddoc();
    }
};

} // namespace tarnok
