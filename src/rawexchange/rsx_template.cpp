#include "rawexchange/rsx_template.h"

#include "platform/xml/document.h"

namespace tarnok::raw {

std::optional<std::string> rsx_template(const std::filesystem::path& file)
{
    std::optional<xml::document> doc;
    try {
        doc = xml::document::parse_file(file, {.drop_blank_text = true});
    } catch (const xml::parse_error&) {
        return std::nullopt;
    }
    const xml::node root = doc->root();
    const auto first = root.first_child();
    if (!first) return std::nullopt;
    const std::string head = first->markup();
    const bool of_2015 = head.find("<raw.xml.versie>1.6") != std::string::npos ||
                         head.find("<raw.xml.versie>1.71") != std::string::npos;
    // Every notice and bid-form root keeps to its kind's template: the notice template's key
    // is a digit wider, and a framework notice the program wrote itself would not read back
    // into a bestek template.
    const std::string name = root.name();
    if (name.starts_with("raw.nvi")) return "dnota";
    if (name.starts_with("raw.inschrijvingsstaat")) return of_2015 ? "dinschr2015" : "dinschr2010";
    return of_2015 ? "dbstk2015" : "dbstk2010";
}

} // namespace tarnok::raw
