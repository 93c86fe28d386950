#include "platform/rtf/code_page.h"

#include "platform/text/cp1252.h"
#include "platform/text/strings.h"

#include <iconv.h>

#include <cerrno>

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace rtf::detail {

namespace {

constexpr char32_t none = 0xFFFD;
constexpr char32_t incomplete = 0xFFFFFFFF;

struct known
{
    int code_page;
    const char* iconv_name;
    bool double_byte;
};

// clang-format off
constexpr known known_pages[] = {
    {437, "CP437", false},   {737, "CP737", false},   {775, "CP775", false},
    {850, "CP850", false},   {852, "CP852", false},   {855, "CP855", false},
    {857, "CP857", false},   {860, "CP860", false},   {861, "CP861", false},
    {862, "CP862", false},   {863, "CP863", false},   {864, "CP864", false},
    {865, "CP865", false},   {866, "CP866", false},   {869, "CP869", false},
    {874, "CP874", false},   {932, "CP932", true},    {936, "CP936", true},
    {949, "CP949", true},    {950, "CP950", true},    {1250, "CP1250", false},
    {1251, "CP1251", false}, {1253, "CP1253", false}, {1254, "CP1254", false},
    {1255, "CP1255", false}, {1256, "CP1256", false}, {1257, "CP1257", false},
    {1258, "CP1258", false}, {1361, "JOHAB", true},   {10000, "MACINTOSH", false},
};
// clang-format on

const known* find_known(int code_page)
{
    for (const known& k : known_pages)
        if (k.code_page == code_page) return &k;
    return nullptr;
}

struct table
{
    std::array<char32_t, 256> single{};
    std::array<bool, 256> lead{};
    std::map<int, char32_t> pairs;
    std::unordered_map<char32_t, int> bytes;
};

// One conversion; `none` when the bytes are no character.
char32_t convert(iconv_t cd, const char* in, std::size_t n)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in);
    char32_t out[2] = {};
    char* dst = reinterpret_cast<char*>(out);
    std::size_t left = n, room = sizeof out;
    if (iconv(cd, &src, &left, &dst, &room) == static_cast<std::size_t>(-1))
        return errno == EINVAL ? incomplete : none;
    return room == sizeof out - sizeof(char32_t) && left == 0 ? out[0] : none;
}

std::unique_ptr<table> build_1252()
{
    auto t = std::make_unique<table>();
    for (int b = 0; b < 256; ++b) {
        const std::string u = text::from_cp1252(std::string(1, char(b)));
        std::size_t pos = 0;
        t->single[b] = u.empty() ? char32_t(b) : text::decode_utf8(u, pos);
        t->bytes.emplace(t->single[b], b);
    }
    return t;
}

std::unique_ptr<table> build(const known& k)
{
    const iconv_t cd = iconv_open("UTF-32LE", k.iconv_name);
    if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
    auto t = std::make_unique<table>();
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const char32_t c = b < 0x80 && !k.double_byte ? char32_t(b) : convert(cd, &byte, 1);
        t->lead[b] = c == incomplete;
        t->single[b] = t->lead[b] ? none : c;
        if (!t->lead[b] && c != none) t->bytes.emplace(c, b);
    }
    if (k.double_byte)
        for (int lead = 0x80; lead < 256; ++lead) {
            if (!t->lead[lead]) continue;
            for (int trail = 0x21; trail < 256; ++trail) {
                const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                const char32_t c = convert(cd, in, 2);
                if (c == incomplete || c == none) continue;
                t->pairs.emplace(lead * 256 + trail, c);
                t->bytes.emplace(c, lead * 256 + trail);
            }
        }
    iconv_close(cd);
    return t;
}

const table* get(int code_page)
{
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<table>> tables;
    const std::lock_guard lock(mutex);
    const auto it = tables.find(code_page);
    if (it != tables.end()) return it->second.get();
    std::unique_ptr<table> made;
    if (code_page == 1252)
        made = build_1252();
    else if (const known* k = find_known(code_page))
        made = build(*k);
    return tables.emplace(code_page, std::move(made)).first->second.get();
}

const table& get_or_1252(int code_page)
{
    const table* t = get(code_page);
    return t ? *t : *get(1252);
}

} // namespace

int code_page_of_charset(int charset)
{
    static const std::pair<int, int> map[] = {
        {77, 10000}, {128, 932},  {129, 949},  {130, 1361}, {134, 936},  {136, 950},
        {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257},
        {204, 1251}, {222, 874},  {238, 1250}, {254, 437},  {255, 850},
    };
    for (const auto& [set, page] : map)
        if (set == charset) return has_code_page(page) ? page : 0;
    return 0;
}

bool has_code_page(int code_page)
{
    return get(code_page) != nullptr;
}

int code_page_for(int charset, int document_code_page)
{
    const int own = code_page_of_charset(charset);
    return own != 0 ? own : document_code_page;
}

bool is_lead_byte(int code_page, unsigned char b)
{
    return get_or_1252(code_page).lead[b];
}

char32_t decode_byte(int code_page, unsigned char b)
{
    const table& t = get_or_1252(code_page);
    return t.lead[b] ? none : t.single[b];
}

char32_t decode_pair(int code_page, unsigned char lead, unsigned char trail)
{
    const table& t = get_or_1252(code_page);
    const auto it = t.pairs.find(lead * 256 + trail);
    return it == t.pairs.end() ? none : it->second;
}

int encode(int code_page, char32_t c)
{
    if (c < 0x80) return static_cast<int>(c);
    const table& t = get_or_1252(code_page);
    const auto it = t.bytes.find(c);
    return it == t.bytes.end() ? -1 : it->second;
}

} // namespace rtf::detail
