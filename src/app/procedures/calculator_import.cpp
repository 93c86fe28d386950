/*
 * Finds the newest export in a folder and asks the user what to do with it. Each XML file is
 * parsed for its date, the highest date wins, and one question offers the import; only a refusal
 * leads to the second question, about deletion. Nothing is asked when the folder or a usable dated
 * file is lacking.
 */
#include "app/procedures/calculator_import.h"

#include "app/procedures/questions.h"
#include "platform/text/strings.h"
#include "platform/xml/document.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

const char* const title = "Z&P Calculator";

// The export's date; nothing when it does not parse or its root has no child element.
std::optional<std::string> export_date(const fs::path& file)
{
    try {
        const xml::document doc = xml::document::parse_file(file);
        const xml::node root = doc.root();
        const auto children = root.children();
        if (std::none_of(children.begin(), children.end(),
                         [](const xml::node& n) { return n.is_element(); }))
            return std::nullopt;
        // A missing attribute gives an empty text, which is below the starting value of the
        // search, so such a file is not offered.
        return root.attribute("datum").value_or("");
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// "2026-11-03" as "03-11-2026".
std::string day_month_year(const std::string& datum)
{
    // Text shorter than a full date is shown as it is.
    if (text::len(datum) < 10) return datum;
    return text::substr(datum, 9, 2) + "-" + text::substr(datum, 6, 2) + "-" +
           text::left(datum, 4);
}

} // namespace

void calculatorimport(const calculator_import_context& c)
{
    std::error_code ec;
    if (c.calculatordirectory.empty() || !fs::is_directory(c.calculatordirectory, ec)) return;
    std::vector<fs::path> exports;
    // The error code forms keep a folder that becomes unreadable from throwing; files found until
    // then still count.
    for (fs::directory_iterator it(c.calculatordirectory, ec), end; !ec && it != end;
         it.increment(ec))
        if (text::upper(it->path().extension().string()) == ".XML") exports.push_back(it->path());
    std::sort(exports.begin(), exports.end());

    std::string highest = "0000-00-00";
    std::optional<fs::path> candidate;
    for (const fs::path& file : exports) {
        const std::optional<std::string> datum = export_date(file);
        // Year-month-day text sorts as dates do. Strictly greater keeps the first file on equal
        // dates, which is why the list was sorted by name.
        if (datum && *datum > highest) {
            highest = *datum;
            candidate = file;
        }
    }
    if (!candidate) return;

    const std::string name = candidate->filename().string();
    const std::string offer =
        "Er zijn nieuwe Elementen-stamgegevens, afkomstig van de Z&P Calculator, "
        "beschikbaar.\nDatum: " +
        day_month_year(highest) + "\nBestand: " + name +
        "\n\nMoeten deze stamgegevens ingelezen worden?";
    if (xakkoord(offer, title, 36) == "J") {
        if (c.imp_zpcalculatie) c.imp_zpcalculatie(*candidate);
        return;
    }
    if (xakkoord(name + "\nMoet dit importbestand verwijderd worden?", title, 36) == "J")
        fs::remove(*candidate, ec);
}

} // namespace tarnok
