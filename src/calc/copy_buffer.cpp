// Copied build-up lines completed against their source document: the source's document
// price of each line's tariff, or the source's document tariffs taken along as rows of
// part "80".
#include "calc/calc.h"

#include "calc/rows_p.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <algorithm>

namespace tarnok {

using namespace calc_rows;
using xbase::table;
using xbase::value;

namespace {

// Left untrimmed, because the value also goes into the seek keys, where padding counts. A field
// the table lacks reads as empty.
std::string raw(const table& t, const char* field)
{
    return t.has_field(field) ? t.get(field).as_string() : std::string();
}

// The source row of the copied line: same line code, tariff and package.
bool find_source_line(table& src, const table& row, bool seek)
{
    const std::string ind = raw(row, "indicatief");
    const std::string number = trimmed_text(row, "hoofdcode");
    const std::string package = trimmed_text(row, "wpakket");
    const auto same = [&] {
        return raw(src, "indicatief") == ind && trimmed_text(src, "hoofdcode") == number &&
               trimmed_text(src, "wpakket") == package;
    };
    // The key holds no tariff code, so the seek only finds the first candidate; the walk then
    // tries the rows with the same indicatief until the tariff matches too.
    if (seek && src.has_tag("zp5")) {
        src.set_order("zp5");
        if (!src.seek(value("23" + ind + "0" + package))) return false;
        for (; !src.eof() && raw(src, "indicatief") == ind; src.skip(1))
            if (same()) return true;
        return false;
    }
    // Without the index the whole table is read in record order.
    src.set_order("");
    for (src.go_top(); !src.eof(); src.skip(1))
        if (same()) return true;
    return false;
}

// On success src stands on the tariff row, which the caller relies on to read its hoeveelhd or its
// record number.
bool find_source_tariff(table& src, const tariff_key& k, double set, bool seek)
{
    const auto same = [&] {
        return part(src) == "80" && raw(src, "indicatief") == k.base &&
               trimmed_text(src, "wpakket") == k.rest;
    };
    if (seek && src.has_tag("zp5")) {
        src.set_order("zp5");
        return src.seek(value("80" + k.base + "0" + k.rest)) && same();
    }
    src.set_order("");
    for (src.go_top(); !src.eof(); src.skip(1))
        if (same() && numeric(src, "calcset") == set) return true;
    return false;
}

} // namespace

// Depending on kopierenmetopslag, a copied line either brings its tariff row into the buffer or
// gets the source's document price in prijs. Does nothing if either table is not open.
void calc::controlekopiebuffer(bool seek, const std::string& source)
{
    table* buffer = s_.find("_rawcopytemp");
    table* found = s_.find(source);
    if (!buffer || !found) return;
    table& src = *found;
    xbase::position_guard keep_source(src);
    const auto source_filter = src.filter();
    // Rows hidden by the source's filter must be found as well; the filter is put back at the end.
    src.clear_filter();
    struct carried
    {
        std::string base, rest;
        double set;
    };
    // The tariffs the buffer already holds, extended with each one taken, so lines sharing a
    // tariff bring it along once.
    std::vector<carried> held;
    for (buffer->go_top(); !buffer->eof(); buffer->skip(1))
        if (part(*buffer) == "80")
            held.push_back({raw(*buffer, "indicatief"), trimmed_text(*buffer, "wpakket"),
                            numeric(*buffer, "calcset")});
    // Only record numbers are kept during the walk. Appending right away would move the buffer off
    // the line being handled and lengthen the table being walked.
    std::vector<long> taken;
    for (buffer->go_top(); !buffer->eof(); buffer->skip(1)) {
        // Only "23" lines with "CC" in their indicatief qualify, and not those of kind "W".
        if (part(*buffer) != "23" || raw(*buffer, "indicatief").find("CC") == std::string::npos ||
            trimmed_text(*buffer, "aard_regel") == "W")
            continue;
        // Leaves src on the source line, so split_tariff() below works with the table at that row.
        // Lines without a match stay as they were copied.
        if (!find_source_line(src, *buffer, seek)) continue;
        const std::string number = trimmed_text(*buffer, "hoofdcode");
        if (number.empty()) continue;
        const tariff_key k = split_tariff(src, number);
        const double set = numeric(*buffer, "calcset");
        if (!find_source_tariff(src, k, set, seek)) continue;
        if (settings_.kopierenmetopslag) {
            const bool present = std::any_of(held.begin(), held.end(), [&](const carried& c) {
                return c.base == k.base && c.rest == k.rest && c.set == set;
            });
            if (!present) {
                held.push_back({k.base, k.rest, set});
                taken.push_back(src.recno());
            }
        } else {
            // The document price of a tariff is stored in the hoeveelhd of its "80" row.
            buffer->set("prijs", numeric(src, "hoeveelhd"));
        }
    }
    for (long r : taken) {
        src.go(r);
        buffer->append_blank();
        // Fields are matched by name, since the two tables may differ in layout; those the buffer
        // lacks are dropped.
        for (int f = 0; f < src.field_count(); ++f)
            if (const int g = buffer->field_index(src.field(f).name); g >= 0)
                buffer->set(g, src.get(f));
    }
    src.set_filter(source_filter);
    // Leaves the buffer as the selected table, at its first row.
    s_.select("_rawcopytemp");
    buffer->go_top();
}

} // namespace tarnok
