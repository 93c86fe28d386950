#pragma once
// A post-calculation print job in one of its three layouts, a supplier's voucher when
// asked, its words read back from the saved PDF.

#include "tests/print/layouts/layout_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnok {

struct postcalc_job : layout_fixture
{
    explicit postcalc_job(int layout, bool voucher = false)
    {
        options.nc_afdruk = layout;
        if (voucher) {
            options.nc_leverancierselectie = 1;
            options.nc_leverancier = "L001";
        }
        cells.open = true;
        r.reportdeel = "nacalculatie";
        start("nacalculatie", 1, "ADMI");
    }
    // The nth drawing of `text` ends on stop `stop`.
    void flush(const std::string& text, int stop, const std::string& why, int nth = 1)
    {
        const auto* w = word(text, nth);
        ASSERT_NE(w, nullptr) << why << ": " << text << " in " << all_lines(1);
        EXPECT_NEAR(w->x_max, at_stop(stop), 0.6) << why << ": " << text << " flush on its stop";
    }
};

} // namespace tarnok
