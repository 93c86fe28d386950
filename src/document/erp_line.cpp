/*
 * Derives the qualification, discipline and surcharge flag that a tariff number gives, writes them
 * to the current row, and finds an activity's text in the element table. Deriving touches no
 * table, so it can run before a row is there to write to. Columns the document lacks are skipped
 * on writing.
 */
#include "document/erp_line.h"

#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

namespace tarnok::document {

namespace {

// Fields the ERP import added to an older table are null on its other rows.
std::string text_field(const xbase::table& t, const char* name)
{
    const int i = t.field_index(name);
    return i < 0 || t.is_null(i) ? std::string() : text::rtrim(t.get(i).as_string());
}

} // namespace

erp_tariff_fields erp_fields_of_tariff(const std::string& number, bool found,
                                       const std::string& qualification,
                                       const std::string& discipline)
{
    erp_tariff_fields f;
    if (found) {
        f.qualification = text::alltrim(qualification);
        f.discipline = text::rtrim(discipline);
    }
    const std::string trimmed = text::alltrim(number);
    // A missing "S0199" gives "S", "Diensten" and no surcharge; a missing "A0199" gives "A",
    // "Materiaal" and the surcharge. A found tariff keeps its qualification, even an empty one,
    // and gets only an empty discipline filled in.
    if (text::right(trimmed, 2) == "99") {
        const std::string first = text::left(trimmed, 1);
        if (!found) f.qualification = first;
        if (f.discipline.empty())
            f.discipline = first == "A" ? "Materiaal" : first == "S" ? "Diensten" : "";
    }
    // Tested last, because the free-tariff rule above may just have set "A" or "H".
    f.default_surcharge = f.qualification == "A" || f.qualification == "H";
    return f;
}

void store_erp_tariff_fields(xbase::table& t, const erp_tariff_fields& f, double default_surcharge)
{
    if (t.has_field("sapqual")) t.set("sapqual", xbase::value(f.qualification));
    if (t.has_field("sapdisp")) t.set("sapdisp", xbase::value(f.discipline));
    if (f.default_surcharge && t.has_field("perc2"))
        t.set("perc2", xbase::value(default_surcharge));
}

std::string activity_description(xbase::table& elements, double set, std::string_view code)
{
    const std::string wanted = text::alltrim(std::string(code));
    if (wanted.empty() || !elements.has_field("sapactiv") || !elements.has_field("saptekst"))
        return {};
    // Every element counts, whatever the element window's view left set on the table.
    const xbase::position_guard keep(elements);
    elements.clear_filter();
    // Without an order the scan follows record numbers, so of duplicate codes the lowest record
    // wins.
    elements.set_order("");
    std::string found;
    for (elements.go_top(); !elements.eof(); elements.skip(1))
        if (!elements.is_null(elements.field_index("calcset")) &&
            elements.get("calcset").as_number() == set &&
            text::alltrim(text_field(elements, "sapactiv")) == wanted) {
            found = text_field(elements, "saptekst");
            break;
        }
    return found;
}

} // namespace tarnok::document
