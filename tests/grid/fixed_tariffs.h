#pragma once
// The document's tariffs fixed as "Fixeren" fixes them when the user answers Yes.

#include "calc/calc.h"
#include "masterdata/data.h"
#include "recording_window.h"

#include <gtest/gtest.h>

#include <filesystem>

inline void fix_tariffs(recording_window& w, const std::filesystem::path& folder)
{
    struct answering_yes : tarnok::calc_window
    {
        bool ask_yes_no(const std::string&, const std::string&) override { return true; }
    } view;
    tarnok::data master{w.session(), folder.string()};
    tarnok::calc engine{w.session(), w.host().name(),         w.getlocals(),
                        master,      tarnok::calc_settings{}, &view};
    ASSERT_TRUE(engine.fixeren());
    ASSERT_FALSE(w.getlocals().s_tari_aut) << "the tariffs were not fixed";
}
