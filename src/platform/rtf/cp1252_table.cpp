#include "platform/rtf/cp1252_table.h"

#include "platform/text/cp1252.h"
#include "platform/text/strings.h"

#include <array>
#include <unordered_map>

namespace rtf::detail {

namespace {

struct tables
{
    std::array<char32_t, 256> to_unicode{};
    std::unordered_map<char32_t, int> to_byte;

    tables()
    {
        for (int b = 0; b < 256; ++b) {
            const std::string u = text::from_cp1252(std::string(1, char(b)));
            std::size_t pos = 0;
            to_unicode[b] = u.empty() ? char32_t(b) : text::decode_utf8(u, pos);
            if (b >= 0x80) to_byte.emplace(to_unicode[b], b);
        }
    }
};

const tables& get()
{
    static const tables t;
    return t;
}

} // namespace

char32_t from_cp1252_byte(unsigned char b)
{
    return get().to_unicode[b];
}

int to_cp1252_byte(char32_t c)
{
    if (c < 0x80) return static_cast<int>(c);
    const auto& m = get().to_byte;
    const auto it = m.find(c);
    return it == m.end() ? -1 : it->second;
}

} // namespace rtf::detail
