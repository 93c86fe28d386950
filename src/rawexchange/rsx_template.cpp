#include "rawexchange/rsx_template.h"

#include "platform/xml/document.h"
#include "rawexchange/ccb_import.h"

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
    const std::string name = root.name();
    if (!of_2015) return ccb_template(name);
    if (name == "raw.inschrijvingsstaat") return "dinschr2015";
    if (name == "raw.nvi" || name == "raw.nvi.mop") return "dnota";
    return "dbstk2015";
}

} // namespace tarnok::raw
