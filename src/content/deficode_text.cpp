/*
 * Builds the plain text of one deficode by walking the rows of a key in part "23", converting
 * those with the wanted content through `plain` and cleaning each with one_row.
 */
#include "content/deficode_text.h"

#include "platform/text/strings.h"
#include "platform/xbase/table.h"

namespace tarnok {

namespace {

// "\r\n" is tested first, as removing only "\n" would leave the "\r".
std::string one_row(std::string s)
{
    if (s.starts_with("{")) s.erase(0, 1);
    for (char& c : s)
        if (c == '{' || c == '}') c = ' ';
    if (s.ends_with("\r\n"))
        s.resize(s.size() - 2);
    else if (s.ends_with("\r") || s.ends_with("\n"))
        s.pop_back();
    return s;
}

} // namespace

std::string deficode_text(xbase::table& t, const std::string& key, const std::string& content,
                          const std::function<std::string(const std::string&)>& plain)
{
    t.set_order("zp1");
    std::string out;
    bool first = true;
    if (!t.seek(xbase::value("23" + key))) return out;
    for (; !t.eof(); t.skip()) {
        if (t.get("bestekdeel").as_string() != "23" || t.get("indicatief").as_string() != key)
            break;
        if (t.get("defi_inh").as_string() != content) continue;
        if (!first) out += '\r';
        // A flag, since an empty first row leaves `out` empty yet still needs its separator.
        first = false;
        out += one_row(plain(t.get("tekstrtf").as_string()));
    }
    return out;
}

} // namespace tarnok
