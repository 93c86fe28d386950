#include "content/bestek_content.h"
#include "content/rows_p.h"
#include "platform/text/number.h"
#include "platform/xbase/guard.h"

#include <optional>
#include <vector>

namespace tarnok {

using content::field;

namespace {

bool starts_a_text(const xbase::table& t)
{
    const std::string kind = field(t, "aard_regel");
    const std::string position = document::position_code(text::rtrim(field(t, "indicatief")));
    const double line = t.get("regelnr").as_number();
    return kind == "0" || kind == "1" || kind == "4" || kind == "5" ||
           (kind == "9" && !text::alltrim(field(t, "code_aanw")).empty()) || position == "CC" ||
           position == "KP" || field(t, "defi_inh").find('9') != std::string::npos || line == 0 ||
           (line == 1 && position == "00");
}

struct start_row
{
    std::string part, indicatief, defi_inh, hoofdcode;
};

start_row start_of(const xbase::table& t)
{
    return {field(t, "bestekdeel"), field(t, "indicatief"), field(t, "defi_inh"),
            field(t, "hoofdcode")};
}

bool has_rich_text(const xbase::table& t)
{
    return !text::alltrim(t.get("tekstrtf").as_string()).empty();
}

bool continues(const xbase::table& t, const start_row& s)
{
    return field(t, "bestekdeel") == s.part && field(t, "indicatief") == s.indicatief &&
           field(t, "defi_inh") == s.defi_inh && field(t, "aard_regel") == "9" &&
           text::alltrim(field(t, "code_aanw")).empty() && field(t, "hoofdcode") == s.hoofdcode;
}

// A free line of a coded item opens with a fill-in.
bool needs_fill_in_mark(const xbase::table& t, const std::string& text)
{
    const std::string ind = text::rtrim(field(t, "indicatief"));
    const std::string position = document::position_code(ind);
    const std::string main = field(t, "hoofdcode");
    return t.get("regelnr").as_number() > 0 && position >= "00" && position <= "99" &&
           content::is_item(field(t, "indicatief")) && text::substr(main, 5, 2) != "99" &&
           field(t, "defi_inh").find('9') == std::string::npos &&
           !(ind.starts_with("9") && main.starts_with("000000")) &&
           field(t, "aard_regel") == "9" && !text.starts_with("{");
}

// The fill-ins of the text, each closed one's characters turned into dots; the list of
// their lengths, an unclosed one measured to the end of its instruction's lines.
std::string fill_in_lengths(std::string& text, double code_aanw)
{
    std::vector<std::size_t> opens, closes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') opens.push_back(i);
        if (text[i] == '}') closes.push_back(i);
    }
    std::string list;
    for (std::size_t k = 0; k < opens.size(); ++k) {
        long length = 0;
        if (k < closes.size() && closes[k] > opens[k]) {
            const std::size_t from = opens[k] + 1;
            const std::string inside = text.substr(from, closes[k] - from);
            length = text::len(inside);
            text.replace(from, inside.size(), std::string(static_cast<std::size_t>(length), '.'));
            // Dots are one byte; later positions moved with the replacement.
            const long shift = static_cast<long>(inside.size()) - length;
            for (std::size_t j = k + 1; j < opens.size(); ++j)
                opens[j] -= static_cast<std::size_t>(shift);
            for (std::size_t j = k; j < closes.size(); ++j)
                closes[j] -= static_cast<std::size_t>(shift);
        } else {
            const long at = text::len(text.substr(0, opens[k])) + 1;
            length = static_cast<long>((code_aanw + 1) * 50 + 50) - at;
        }
        if (!list.empty()) list += ",";
        list += std::to_string(length);
    }
    return list;
}

std::string with_crlf(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) out += '\n';
    }
    return out;
}

} // namespace

void bestek_content::postnaarrtf(const std::string& part, const std::string& item)
{
    if (part != "23") return;
    xbase::table& t = doc();
    xbase::position_guard keep(t);
    const long here = t.recno();
    // The module's view hides text lines (an item's lines after its first in the
    // calculation), which the print reads all the same.
    t.clear_filter();
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (!t.deleted() && t.get("selected").as_logical()) t.set("selected", false);
    }
    std::vector<long> rows;
    const std::string number = item.empty() ? std::string() : text::padr(item, 6);
    if (document::seek_row(t, "23" + number))
        for (; !t.eof() && content::in_part(t, "23") &&
               (number.empty() || field(t, "indicatief").starts_with(number));
             t.skip(1))
            rows.push_back(t.recno());

    // Lines added under a text that is rich already (a deficode dropped on a free item)
    // have no start left to join: the first of them starts a text of its own, or the grid
    // and the print, which read only the rich text, show them empty.
    std::optional<start_row> rich_text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        t.go(rows[i]);
        if (t.get("selected").as_logical()) continue;
        const bool rich = has_rich_text(t);
        if (starts_a_text(t)) {
            rich_text.reset();
            if (rich && t.get("regelnr").as_number() > 0) rich_text = start_of(t);
            if (rich) continue;
        } else if (!rich_text || !continues(t, *rich_text)) {
            rich_text.reset();
            continue;
        } else if (rich) {
            continue;
        }
        const std::string position = document::position_code(text::rtrim(field(t, "indicatief")));
        std::string line;
        if (position == "CC" || position == "KP") {
            line = text::rtrim(text::left(field(t, "tekst"), 50));
            // A row broken by a line feed goes on in the next one; only a row cut
            // without either ending breaks the text.
            if (!line.ends_with("\r") && !line.ends_with("\n")) line += "\r";
        } else {
            line = text::rtrim(field(t, "tekst"));
        }
        if (t.get("regelnr").as_number() > 0) {
            const start_row s = start_of(t);
            for (std::size_t j = i + 1; j < rows.size(); ++j) {
                t.go(rows[j]);
                if (!continues(t, s)) break;
                line += text::rtrim(field(t, "tekst"));
                t.set("selected", true);
            }
            t.go(rows[i]);
        }
        for (char& c : line)
            if (c == '\n') c = ' ';
        line = text::rtrim(line);
        if (line.ends_with("\r")) line.pop_back();
        if (needs_fill_in_mark(t, line)) line = "{" + line;
        const std::string lengths = fill_in_lengths(line, text::val(field(t, "code_aanw")));
        if (line.ends_with("{")) line += ".....";
        t.set("tekstrtf", with_crlf(line));
        t.set("maxvrij", lengths);
        // A calculation line keeps its text: past the shown 50 characters it holds the
        // link's conversion factor and measure, and an old price, which readers take there.
        if (position != "CC") t.set("tekst", "");
    }
    for (long n : rows) {
        t.go(n);
        if (t.get("selected").as_logical()) {
            t.set("selected", false);
            t.remove();
        }
    }
    t.go(here);
}

} // namespace tarnok
