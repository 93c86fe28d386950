#pragma once
// Test helpers for the compound index suites: a scratch folder and tags of made-up
// entries of each key kind.

#include "platform/xbase/cdx_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace xbase::testing {

class cdx_folder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch_.isValid());
        dir_ = scratch_.path().toStdString();
    }
    std::filesystem::path file(const char* name) const { return dir_ / name; }

    QTemporaryDir scratch_; // removed with the fixture
    std::filesystem::path dir_;
};

using entry = std::pair<std::string, std::uint32_t>;

// A key of `kind` made from `v`: character keys share a long prefix and end in blanks.
inline std::string make_key(cdx_key_kind kind, int key_length, long v)
{
    switch (kind) {
    case cdx_key_kind::character: {
        char buf[48];
        std::snprintf(buf, sizeof buf, "2300919990BESTEK%07ld", v);
        std::string k(buf);
        if (key_length > 64) {
            // Keys that differ early and hardly compress: a page holds two of them.
            k = k.substr(k.size() - 7);
            while (static_cast<int>(k.size()) < key_length)
                k += "ABCDEFGHIJ";
            return cdx_character_key(k, key_length);
        }
        if (static_cast<int>(k.size()) > key_length - 2) k = k.substr(k.size() - (key_length - 2));
        return cdx_character_key(k, key_length);
    }
    case cdx_key_kind::number:
        return cdx_number_key((v - 3000) * 0.25);
    case cdx_key_kind::date:
        return cdx_date_key(v % 97 == 0 ? text::date()
                                        : text::date::from_julian(2440000 + v % 20000));
    case cdx_key_kind::logical:
        return cdx_logical_key(v % 3 == 0);
    }
    return {};
}

// Sorted by (key bytes, recno); for a unique tag the lowest record of each key.
inline cdx_entries to_entries(std::vector<entry> v, int key_length, bool unique)
{
    std::sort(v.begin(), v.end());
    cdx_entries out(key_length);
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (unique && i > 0 && v[i].first == v[i - 1].first) continue;
        out.add(v[i].first, v[i].second);
    }
    return out;
}

// `n` records whose keys repeat about every `distinct` records.
inline cdx_tag make_tag(std::string name, cdx_key_kind kind, int key_length, std::size_t n,
                        long distinct, bool unique = false, bool descending = false,
                        std::string filter = {})
{
    std::mt19937 rng(static_cast<unsigned>(n * 31 + key_length));
    std::vector<entry> v;
    v.reserve(n);
    for (std::size_t r = 1; r <= n; ++r)
        v.emplace_back(make_key(kind, key_length, static_cast<long>(rng() % distinct)),
                       static_cast<std::uint32_t>(r));
    cdx_tag t;
    t.def = {std::move(name),   "expr_" + std::to_string(key_length),
             std::move(filter), unique,
             descending,        key_length};
    t.kind = kind;
    t.entries = to_entries(std::move(v), key_length, unique);
    return t;
}

inline void expect_same_entries(const cdx_entries& a, const cdx_entries& b)
{
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(a.keys() == b.keys());
    EXPECT_TRUE(a.recnos() == b.recnos());
}

} // namespace xbase::testing
