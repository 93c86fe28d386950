#pragma once
// Main codes of the standards body's 2010 catalogue that the 2015 conversion moves or drops,
// which the shipped stand-in lacks. Laid by hand: catalogue rows are the standards body's.

#include "platform/xbase/session.h"

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

// 712010, which the conversion splits (with its deficode 01), and 712030, which it no longer
// takes, added to the 2010 catalogue `cat2010`, stamped July 2010.
inline void add_moved_catalogue_codes(const std::filesystem::path& cat2010)
{
    xbase::session s;
    xbase::table& cat = s.open(cat2010, "cat", {.mode = xbase::open_mode::exclusive});
    for (const auto& [code, kind, position, content, line, words] : std::vector<
             std::tuple<std::string, std::string, std::string, std::string, double, std::string>>{
             {"712010", "43", "00", "00", 0, "Ontgraven"},
             {"712010", "44", "00", "00", 1, "Ontgraven {.....}"},
             {"712010", "45", "01", "01", 1, "deficode"},
             {"712030", "43", "00", "00", 0, "Weg"},
             {"712030", "44", "00", "00", 1, "Weg"}}) {
        cat.append_blank();
        cat.set("soortregel", xbase::value(kind));
        cat.set("hoofdcode", xbase::value(code));
        cat.set("defi_pos", xbase::value(position));
        cat.set("defi_inh", xbase::value(content));
        cat.set("regelnr", xbase::value(line));
        cat.set("tekst", xbase::value(words));
        cat.set("muteer", xbase::value("0"));
        cat.set("jaarmaand", xbase::value("201007"));
        cat.set("mutatie", xbase::value("2010-07-01"));
    }
}
