#pragma once
// A document's tariffs fixed as "Fixeren" fixes them when the user answers Yes.

#include "calc/calc.h"
#include "document/locals.h"
#include "masterdata/data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The tariffs of the document open as `alias`, whose settings object is `l`, fixed against
// the master data in `folder`.
inline void fix_tariffs(xbase::session& session, const std::string& alias, tarnok::locals& l,
                        const std::filesystem::path& folder)
{
    struct answering_yes : tarnok::calc_window
    {
        bool ask_yes_no(const std::string&, const std::string&) override { return true; }
    } view;
    tarnok::data master{session, folder.string()};
    tarnok::calc engine{session, alias, l, master, tarnok::calc_settings{}, &view};
    ASSERT_TRUE(engine.fixeren());
    ASSERT_FALSE(l.s_tari_aut) << "the tariffs were not fixed";
}
