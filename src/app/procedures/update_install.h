#pragma once
// The download and start of an installer that the update checks offer: fetched over HTTPS
// only from the service's download server into the temp folder, verified against its
// detached signature (the installer's name plus ".sig") with the maker's public key that
// is installed with the program, and started as a program of its own, without a shell.
// An installer that fails any step is deleted and never started.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace registry {
class store;
}

namespace tarnok {

class tarnokservice;

struct install_context
{
    tarnokservice* service = nullptr;
    std::filesystem::path temp_folder, program_folder, data_folder;
    std::filesystem::path public_key; // the maker's key (PEM)
    registry::store* reg = nullptr;   // the hints of the self-extracting installer
    bool datamap = false;             // the program's installer also gets the data folder
    // Progress of the download (bytes, expected); false cancels.
    std::function<bool(std::uint64_t, std::uint64_t)> progress;
    // Starts the program detached; none: QProcess::startDetached.
    std::function<bool(const std::filesystem::path&)> start;
};

// The error text; empty when the installer was started.
std::string download_and_start(const std::string& installer, const std::string& log,
                               const install_context& context);

} // namespace tarnok
