#pragma once
// The RAW XML writers entered in the table of file formats by the names save-as and mail
// look for ("exp_rsx" for format 1.5, "exp_rsx2015" for 1.71). The window's name is the
// alias of its document table; the settings the writers need come with the call.

#include <filesystem>
#include <functional>
#include <string>

namespace tarnok::raw {

struct rsx_writer_setup
{
    std::filesystem::path program_folder;
    bool debug = false;
    std::string schema_address_15 = "RAWSX.xsd";
    std::string licentiehouder = "0000";
    // `frmzsx` (the forms library's dialog in the program, a script in tests).
    std::function<int()> frmzsx{};
    std::function<void(const std::string&)> set_clipboard{};
};

void register_rsx_writers(const rsx_writer_setup& setup);

} // namespace tarnok::raw
