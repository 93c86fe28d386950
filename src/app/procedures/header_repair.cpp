#include "app/procedures/header_repair.h"

#include "app/procedures/bytes.h"

#include <fstream>
#include <string_view>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

constexpr char end_of_file_mark = 0x1A;

bool ends_with_mark(const fs::path& file, std::uintmax_t size)
{
    std::ifstream in(file, std::ios::binary);
    char last = 0;
    return size > 0 && in.seekg(static_cast<std::streamoff>(size - 1)) && in.get(last) &&
           last == end_of_file_mark;
}

} // namespace

std::string repareren(const fs::path& file)
{
    std::error_code ec;
    if (!fs::exists(file, ec)) return "File not found.";
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return "Unable to open file"; // a folder, or no size to be had
    char header[12];
    {
        std::ifstream in(file, std::ios::binary);
        if (!in) return "Unable to open file";
        if (!in.read(header, sizeof header)) return "Error reading file header.";
    }
    const std::string_view h(header, sizeof header);
    const long stored = static_cast<long>(buf2dword(h.substr(4, 4)));
    const std::uintmax_t header_length = buf2word(h.substr(8, 2));
    const std::uintmax_t record_length = buf2word(h.substr(10, 2));
    if (record_length == 0) return "Error in file header: record length is 0.";

    std::uintmax_t body = size > header_length ? size - header_length : 0;
    if (body > 0 && ends_with_mark(file, size)) --body;
    const long count = static_cast<long>(body / record_length);
    if (count == stored) return "Record count correct : " + std::to_string(count);

    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) return "Unable to open file";
    const std::string bytes = num2dword(count);
    out.seekp(4);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return "Unable to open file";
    return {};
}

} // namespace tarnok
