// The safety-and-health rows of an item that a library risk brings: five rows per risk
// under the item's "VG" key, numbered apart from the item's other risks.
#include "content/bestek_content.h"
#include "content/rows_p.h"
#include "platform/xbase/guard.h"

#include <vector>

namespace tarnok {

using content::field;

namespace {

// The row phase of a library phase letter.
std::string row_phase(const std::string& letter)
{
    if (letter == "B") return "3";
    if (letter == "U" || letter == "V") return "2";
    return "1";
}

std::string without_line_feeds(std::string text)
{
    std::erase(text, '\n');
    return text;
}

// The risk numbers the item's safety-and-health rows (key `key`) hold now.
std::vector<std::string> risk_numbers(xbase::table& t, const std::string& key)
{
    std::vector<std::string> numbers;
    const xbase::position_guard keep(t);
    t.clear_filter();
    for (bool at = document::seek_row(t, "23" + key); at && !t.eof(); t.skip()) {
        if (!content::in_part(t, "23") || text::rtrim(field(t, "indicatief")) != key) break;
        numbers.push_back(text::rtrim(field(t, "wpakket")));
    }
    return numbers;
}

// The library rows of a number: found through the number tag when the table has it.
std::vector<long> library_rows(xbase::table& library, const std::string& risk)
{
    std::vector<long> rows;
    const std::string number = text::rtrim(risk);
    const xbase::position_guard keep(library);
    library.clear_filter();
    const bool by_tag = library.has_tag("nummer");
    if (by_tag) {
        library.set_order("nummer");
        const long width = library.field(library.require_field("nummer")).width;
        if (!library.seek(xbase::value(text::padr(number, width)))) return rows;
    } else {
        library.go_top();
    }
    for (; !library.eof(); library.skip()) {
        const bool same = text::rtrim(field(library, "nummer")) == number;
        if (by_tag && !same) break;
        if (same) rows.push_back(library.recno());
    }
    return rows;
}

bool any_begins_with(const std::vector<std::string>& numbers, const std::string& start)
{
    for (const std::string& n : numbers)
        if (n.starts_with(start)) return true;
    return false;
}

} // namespace

std::string vg_key(const xbase::table& t, const std::string& item)
{
    std::string key = text::rtrim(item);
    // A caller that knows only the item number (the explorer's drop) gets the key
    // character of a notice from the current row.
    if (text::len(key) == 6 && content::item_width(t) == 7 && !t.eof())
        key += text::substr(field(t, "indicatief"), 7, 1);
    return key + "VG";
}

void bestek_content::addvgplanknelpunt(const std::string& risk, const std::string& item,
                                       const std::string& /*text1*/, const std::string& /*text2*/,
                                       int /*width*/, const std::string& phase)
{
    if (!s_.used("vgplan") || !s_.used(host_.name())) return;
    add_library_risk(s_.get("vgplan"), risk, item, phase);
    s_.select("vgplan");
}

void bestek_content::add_library_risk(xbase::table& library, const std::string& risk,
                                      const std::string& item, const std::string& phase,
                                      std::vector<std::string>* known)
{
    const std::string phases = phase.empty() ? (l_.print_vgfase == 2 ? "U" : "O") : phase;
    xbase::table& t = s_.get(host_.name());
    const std::string key = vg_key(t, item);
    struct taken
    {
        std::string number, phase, texts[5];
    };
    std::vector<taken> risks;
    {
        const xbase::position_guard keep(library);
        for (long row : library_rows(library, risk)) {
            library.go(row);
            const std::string letter = text::alltrim(field(library, "fase"));
            if (letter.empty() || phases.find(letter) == std::string::npos) continue;
            taken r{text::alltrim(field(library, "nummer")), row_phase(letter), {}};
            // In the order the rows are appended: measure, responsible, consult, remark,
            // risk.
            const char* kinds[] = {"maatregel", "verantw", "overleggen", "opmerking", "knelpunt"};
            for (int i = 0; i < 5; ++i)
                r.texts[i] = without_line_feeds(field(library, kinds[i]));
            risks.push_back(std::move(r));
        }
    }
    const char* types[] = {"2", "3", "4", "5", "1"};
    for (taken& r : risks) {
        std::vector<std::string> found;
        if (!known) found = risk_numbers(t, key);
        std::vector<std::string>& numbers = known ? *known : found;
        std::string number = r.number;
        if (any_begins_with(numbers, number))
            for (int suffix = 1;; ++suffix)
                if (!any_begins_with(numbers, r.number + std::to_string(suffix))) {
                    number = r.number + std::to_string(suffix);
                    break;
                }
        numbers.push_back(number);
        for (int i = 0; i < 5; ++i) {
            t.append_blank();
            t.set("bestekdeel", xbase::value(std::string("23")));
            t.set("indicatief", xbase::value(key));
            t.set("regelnr", xbase::value(1.0));
            t.set("hoofdcode", xbase::value(std::string(types[i])));
            t.set("tekstrtf", xbase::value(r.texts[i]));
            t.set("wpakket", xbase::value(number));
            t.set("code_hvh", xbase::value(r.phase));
            if (t.has_field("vgselect")) t.set("vgselect", xbase::value(false));
            t.set("aard_regel", xbase::value(std::string()));
            t.set("code_aanw", xbase::value(std::string()));
        }
    }
    // A caller that keeps the numbers adds many risks and writes them once at its end.
    if (!known) t.flush();
}

} // namespace tarnok
