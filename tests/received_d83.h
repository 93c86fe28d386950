#pragma once
// An estimate opened from a GAEB D83 bill of one section and one item, read into the
// sample's empty estimate as the document open reads one. The bill is another party's
// file: the program writes none, so the bill alone is written here.

#include "exchange/gaeb.h"
#include "tests/document/window_double.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace d83_test {

// The bill `file`: section 01 with item 01010010 of 12,340 m3, its flags (columns 12-23)
// blank. Answers `file`.
inline std::filesystem::path write_bill(const std::filesystem::path& file)
{
    std::ofstream(file, std::ios::binary) << "00 Straat\r\n"
                                             "1101\r\n"
                                             "12Erdarbeiten\r\n"
                                             "2101010010             00000012340m3\r\n"
                                             "25Aushub\r\n"
                                             "99\r\n";
    return file;
}

// A bill of `sections` first-level sections, each with one item of quantity 1; the import
// numbers them 10, 11, … on. Answers `file`.
inline std::filesystem::path write_sections_bill(const std::filesystem::path& file, int sections)
{
    std::ofstream out(file, std::ios::binary);
    out << "00 Straat\r\n";
    for (int n = 1; n <= sections; ++n) {
        const std::string oz = (n < 10 ? "0" : "") + std::to_string(n);
        out << "11" << oz << "\r\n12Abschnitt " << oz << "\r\n21" << oz
            << "  0010             00000001000St\r\n25Position " << oz << "\r\n";
    }
    out << "99\r\n";
    return file;
}

using bill_writer = std::function<std::filesystem::path(const std::filesystem::path&)>;

// The estimate `folder/name` with the table's extension `table` (".dbf", or ".bst" as a
// working copy has it) and its memo and index, read from the bill `bill` writes by the
// import; `data` is the program's data folder. Empty when the import refused the bill.
inline std::filesystem::path received_d83(const std::filesystem::path& folder,
                                          const std::filesystem::path& data,
                                          const std::string& name = "rekening",
                                          const std::string& table = ".dbf",
                                          const bill_writer& bill_of = write_bill)
{
    namespace fs = std::filesystem;
    for (const char* ext : {".dbf", ".fpt", ".cdx"})
        fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string("dcalcraw") + ext),
                      folder / (name + (std::string(ext) == ".dbf" ? table : ext)),
                      fs::copy_options::overwrite_existing);
    const fs::path bill = bill_of(folder / (name + ".d83"));
    doc_test::window_double w(folder, data, folder, "pc1#anna");
    w.alias = "REKENING";
    w.s.open(folder / (name + table), w.alias, {.mode = xbase::open_mode::exclusive});
    const bool read = tarnok::estimates::imp_d83(w, {}, bill);
    w.s.close_all();
    EXPECT_TRUE(read) << bill;
    return read ? folder / (name + table) : fs::path();
}

} // namespace d83_test
