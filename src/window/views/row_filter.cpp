/*
 * Builds the row filter from the view's fold settings as expression text, then applies it and
 * finds a row to stand on. The conditions are applied one after another, so their order decides: a
 * later OR lets rows back in that an earlier AND shut out, and a later AND narrows all that came
 * before. `apply_scope` stores the text in `fold_scope` and, when the old row is no longer
 * visible, settles on the nearest match it can find.
 */
#include "window/views/row_filter.h"

#include "document/document_table.h"

namespace tarnok::views {

namespace {

// The filter is built in steps; an empty expression stands for every row, so AND on it
// gives the condition and OR on it leaves it empty.
class expression_builder
{
public:
    void and_(const std::string& c) { f_ = f_.empty() ? c : "(" + f_ + ") AND (" + c + ")"; }
    void or_(const std::string& c)
    {
        if (!f_.empty()) f_ = "(" + f_ + ") OR (" + c + ")";
    }
    // (F or a) and b; an empty F gives b alone.
    void or_then_and(const std::string& a, const std::string& b)
    {
        f_ = f_.empty() ? b : "((" + f_ + ") OR (" + a + ")) AND (" + b + ")";
    }
    void set(std::string c) { f_ = std::move(c); }
    const std::string& text() const { return f_; }

private:
    std::string f_;
};

const std::string position = "RIGHT(RTRIM(indicatief),2)";
std::string position_is(const char* code)
{
    return position + "==\"" + code + "\"";
}
std::string part_is(const char* part)
{
    return "bestekdeel==\"" + std::string(part) + "\"";
}
std::string has(const char* letters)
{
    return "\"" + std::string(letters) + "\"$indicatief";
}
std::string not_(const std::string& c)
{
    return "NOT (" + c + ")";
}

} // namespace

table_traits traits_of(const xbase::table& t)
{
    table_traits out;
    const int v = t.field_index("verborgen");
    // Only a numeric column counts, as the filter compares it with 1.
    out.has_verborgen = v >= 0 && t.field(v).type == xbase::field_type::numeric;
    const int d = t.field_index("defi_inh");
    out.calculation_only = d >= 0 && t.field(d).width == 3;
    return out;
}

std::string scope_filter(const tarnok::locals& l, const table_traits& traits)
{
    const std::string& mode = l.fold_mode;
    const bool admi = mode == "ADMI";
    expression_builder f;

    if (l.fold_all == 3) {
        const std::string head = admi ? "regelnr<=1 AND (RIGHT(RTRIM(indicatief),3)==\"000\" OR "
                                        "RIGHT(RTRIM(indicatief),3)==\" 00\")"
                                      : "regelnr<=1 AND " + position_is("00");
        // Narrows part "23" to its head rows; other parts and rows with a blank code pass
        // unchanged.
        f.set("NOT " + part_is("23") + " OR (" + part_is("23") + " AND " + head +
              ") OR EMPTY(indicatief)");
    }
    if (l.fold_calc == 0) f.and_(not_(has("C")));
    if (l.fold_calc == 1) f.or_(has("C"));

    if (mode == "KEUR")
        f.or_then_and(has("KP"), not_(has("VG")));
    else if (mode != "VGPL")
        f.and_(not_(has("KP")) + " AND " + not_(has("VG")));

    if (admi) {
        f.or_(part_is("27") + " OR " + part_is("29"));
        f.and_(not_(part_is("80")));
    } else {
        f.and_(not_(part_is("27")) + " AND " + not_(part_is("29")));
    }

    if (admi && l.fold_romp == 6)
        f.or_(has("FF"));
    else
        f.and_(not_(has("FF")));

    // These come after the "C" test on purpose of order: with `fold_calc` 0 a code ending in "OC"
    // is shut out above, and CALC mode lets it in again here.
    if (mode == "BSTK") f.or_(position_is("OB"));
    if (mode == "CALC") f.or_(position_is("OC"));
    if (admi) f.or_(position_is("OA"));

    if (l.fold_vgplan == 1 && mode == "VGPL") f.or_then_and(has("VG"), not_(has("KP")));
    if (l.fold_vgplan == 1 && mode == "BSTK") f.or_(has("VG") + " AND ALLTRIM(hoofdcode)==\"1\"");

    if (!admi || l.fold_romp == 7) {
        f.and_("NOT versie_rb==\"*\"");
        if (l.fold_romp == 7) f.and_("NOT defisel==2");
    }
    // Hides folded sub-lines, including those let in above; the ORs further down are not bound by
    // it.
    if (traits.has_verborgen) f.and_("NOT verborgen==1");
    if (mode == "BSTK" && !traits.calculation_only) f.and_(not_(part_is("06")));

    if (l.fold_romp == 5 && l.fold_risico == 0) {
        f.or_(position_is("QQ") + " OR " + position_is("ZZ"));
    } else {
        f.and_(not_(position_is("QQ")));
        f.and_(not_(position_is("ZZ")));
    }
    // As the last step, this shows part "80" outside ADMI whatever the earlier conditions say.
    if (!admi) f.or_(part_is("80"));
    return f.text();
}

namespace {

// The first visible row of `part` whose `indicatief` begins with `prefix`.
bool seek_visible(xbase::table& t, const std::string& part, const std::string& prefix)
{
    if (!document::seek_row(t, part + prefix)) return false;
    return !t.eof();
}

} // namespace

void apply_scope(xbase::table& t, tarnok::locals& l)
{
    l.fold_scope = scope_filter(l, traits_of(t));

    // Part, code and key are taken before the new filter is set, while the table still stands on
    // the old row.
    const bool at_row = !t.eof() && !t.bof();
    const std::string part = at_row ? t.get("bestekdeel").as_string() : std::string();
    const std::string code = at_row ? t.get("indicatief").as_string() : std::string();
    const xbase::value key = at_row ? t.key_value(document::tag_zp1) : xbase::value();

    document::set_view_filter(t, l.fold_scope);

    t.set_order(document::tag_zp1);
    // Succeeds when the old row is still visible, and then keeps it even if its `regelnr` is 0.
    if (at_row && t.seek(key, {.exact = true})) return;

    // Widens step by step: same first six characters, same first two, any row of the part, then
    // part "05". For "123410" that means "123410", "12", then the part alone.
    const bool found =
        (at_row && (seek_visible(t, part, code.substr(0, 6)) ||
                    seek_visible(t, part, code.substr(0, 2)) || seek_visible(t, part, ""))) ||
        seek_visible(t, "05", "");
    if (!found) {
        t.go_top();
        return;
    }
    // A row with line number 0 is stepped over; if no row follows it, the last visible one is
    // taken.
    if (t.get("regelnr").as_number() == 0) {
        t.skip();
        if (t.eof()) t.go_bottom();
    }
}

} // namespace tarnok::views
