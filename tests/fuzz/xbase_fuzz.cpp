// Fuzz target of the table engine: a table file with its memo and compound index files,
// opened and read whole. Input: two little-endian 16-bit lengths (table, memo), then
// the table bytes, the memo bytes, and the index bytes (the rest).

#include "platform/xbase/cdx_file.h"
#include "platform/xbase/error.h"
#include "platform/xbase/table.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const std::filesystem::path& folder()
{
    static const std::filesystem::path p = [] {
        auto d =
            std::filesystem::temp_directory_path() / ("xbase_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return p;
}

void put(const std::filesystem::path& p, const std::uint8_t* data, std::size_t n)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(n));
}

void read_all(xbase::table& t)
{
    std::string text;
    for (t.go_top(); !t.eof(); t.skip()) {
        for (int f = 0; f < t.field_count(); ++f) {
            t.get(f);
            t.raw(f);
        }
    }
    for (long n = 1; n <= t.reccount() && n <= 64; ++n) {
        t.go(n);
        t.deleted();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4) return 0;
    std::size_t dbf = data[0] | (data[1] << 8);
    std::size_t fpt = data[2] | (data[3] << 8);
    data += 4;
    size -= 4;
    dbf = std::min(dbf, size);
    fpt = std::min(fpt, size - dbf);
    const auto table_path = folder() / "t.dbf";
    put(table_path, data, dbf);
    put(folder() / "t.fpt", data + dbf, fpt);
    put(folder() / "t.cdx", data + dbf + fpt, size - dbf - fpt);
    for (bool ignore_index : {false, true}) {
        try {
            xbase::open_options o;
            o.read_only = true;
            o.ignore_index = ignore_index;
            auto t = xbase::table::open(table_path, o);
            read_all(*t);
            for (const auto& def : t->tags()) {
                t->set_order(def.name);
                read_all(*t);
                try {
                    t->seek(xbase::value(std::string("A")), {});
                } catch (const xbase::error&) {
                }
            }
            break;
        } catch (const xbase::error& e) {
            if (e.number() != xbase::err_index_missing) break;
        }
    }
    // Changes on the damaged files: what opens must take them without harm.
    try {
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        auto t = xbase::table::open(table_path, o);
        if (t->reccount() < 5000) {
            t->append_blank();
            for (int f = 0; f < t->field_count(); ++f) {
                if (t->field(f).type == xbase::field_type::character) {
                    t->set(f, xbase::value(std::string("Z")));
                    break;
                }
            }
            t->go_top();
            if (!t->eof()) t->remove();
            t->flush();
        }
    } catch (const xbase::error&) {
    }
    // The index file alone, with each kind of key, against a generous record count.
    try {
        auto c = xbase::cdx_file::open(folder() / "t.cdx", 1u << 20);
        for (int i = 0; i < static_cast<int>(c->tags().size()); ++i) {
            for (auto kind : {xbase::cdx_key_kind::character, xbase::cdx_key_kind::number,
                              xbase::cdx_key_kind::logical}) {
                try {
                    c->load(i, kind);
                } catch (const xbase::error&) {
                }
            }
        }
    } catch (const xbase::error&) {
    }
    return 0;
}
