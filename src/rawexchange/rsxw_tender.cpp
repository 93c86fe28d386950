// Tender documents of a RAW XML file: the tender form (part "40") and the bid-form cover
// (part "39"), from the template files of the data folder or from the document's rows.

#include "rawexchange/rsxw_p.h"

#include "platform/text/strings.h"

#include <optional>

namespace tarnok::raw::rsxw {

namespace {

// Decides for every entry point here between template files and the document's rows. The version
// is compared as a whole string: with v171 "1.5", "1.6" and "1.71" take the template, without it
// just "1.5" does. Anything else, an empty string included, means the rows are used.
bool uses_templates(const writer& w)
{
    const std::string& v = w.loc.biljetversie;
    return w.v171 ? (v == "1.5" || v == "1.6" || v == "1.71") : v == "1.5";
}

// The order of the tests matters when both flags are set: s_overeenkomst wins over s_stmeerminder.
// A request for the cover alone passes both by and gets the sjabloon_bestek file.
std::string template_name(const writer& w, bool cover_only)
{
    if (!cover_only && w.loc.s_overeenkomst)
        return w.v171 ? "sjabloon_raamovereenkomst v2015.xml" : "sjabloon_omop.xml";
    if (!cover_only && w.loc.s_stmeerminder)
        return w.v171 ? "sjabloon_staat_mm v2015.xml" : "sjabloon_staat_mm.xml";
    return w.v171 ? "sjabloon_bestek v2015.xml" : "sjabloon_bestek.xml";
}

// The template's two elements; a problem line when the file or an element is missing.
struct template_parts
{
    // Kept beside the nodes taken from it, so that the parsed tree lives as long as they do.
    std::optional<xml::document> doc;
    std::optional<xml::node> form, cover;
};

template_parts load_template(writer& w, const std::string& name)
{
    template_parts t;
    const auto file = w.ctx.exchange.data_folder / name;
    // A parse error is swallowed on purpose: form and cover then stay empty and the one test below
    // reports it. A cover without its inschrijvingsstaat child is reported too but still returned,
    // so callers test the optionals themselves.
    try {
        t.doc.emplace(xml::document::parse_file(file, {.drop_blank_text = true}));
        t.form = t.doc->root().child("dlx.inschrijvingsbiljet");
        t.cover = t.doc->root().child("dlx.voorblad.inschrijvingsstaat");
    } catch (const xml::parse_error&) {
    }
    if (!t.form || !t.cover || !t.cover->child("inschrijvingsstaat"))
        w.problem("Sjabloon " + name + " ontbreekt of is onvolledig.");
    return t;
}

// Gives the invultype under which fill looks for the row's target element, or an empty string when
// the row fills nothing. Outside part "40" the codes "c" and "w" need a code_aanw of a, b or c as
// suffix: "c" with "b" gives "inschrijverbedrijfb".
std::string field_of(const row& r)
{
    const std::string c = r.code_hvh;
    if (r.bestekdeel == "40") {
        if (c == "b") return "besteknummer";
        if (c == "t") return "toelichting";
        if (c == "o") return "omschrijving";
        if (c == "p") return "omschrijvingperceel";
        if (c == "r") return "reglement";
        return {};
    }
    if (c == "b") return "besteknummer";
    if (c == "t") return "toelichting";
    const std::string who = r.code_aanw;
    if (who != "a" && who != "b" && who != "c") return {};
    if (c == "c") return "inschrijverbedrijf" + who;
    if (c == "w") return "inschrijverplaats" + who;
    return {};
}

// The value of a fill-in row; nothing when its text holds no opening brace.
std::optional<std::string> value_of(const row& r)
{
    const std::string t = plain(r);
    const std::size_t open = t.find('{');
    if (open == std::string::npos) return std::nullopt;
    const std::size_t close = t.find('}', open + 1);
    // A missing closing brace is no error; the rest of the text is then the value. Both "x {abc}
    // y" and "x {abc" give "abc".
    std::string v =
        t.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    // With the carriage returns gone a line feed alone marks a break, which is what put_value
    // splits on.
    std::erase(v, '\r');
    return v;
}

// The value as element content: text, and an empty `br` for every line feed; at the
// front of what the element holds, or after it.
void put_value(xml::node e, const std::string& v, bool in_front)
{
    std::vector<std::string> pieces;
    for (std::size_t from = 0;;) {
        const std::size_t lf = v.find('\n', from);
        pieces.push_back(v.substr(from, lf == std::string::npos ? std::string::npos : lf - from));
        if (lf == std::string::npos) break;
        from = lf + 1;
    }
    if (!in_front) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (i > 0) e.append_element("br");
            e.append_text(pieces[i]);
        }
        return;
    }
    // Each prepend lands before the one made earlier, so the pieces go in from last to first. For
    // "a" and "b" the calls are b, br, a, and the element reads a, br, b.
    for (std::size_t i = pieces.size(); i-- > 0;) {
        e.prepend_text(pieces[i]);
        if (i > 0) e.prepend_element("br");
    }
}

// Walks the tree below n. An element whose invultype matches is not searched any deeper; the
// others are entered recursively.
void fill(xml::node n, const std::string& field, const std::string& value)
{
    for (auto& c : n.children()) {
        if (!c.is_element()) continue;
        if (c.attribute("invultype") == std::optional<std::string>(field)) {
            const bool in_front = field == "omschrijving" || field == "omschrijvingperceel";
            // The two description fields go in front of content already there. The others are
            // written just into an element without children, so text from the template or from an
            // earlier row stays.
            if (in_front || !c.first_child()) put_value(c, value, in_front);
            continue;
        }
        fill(c, field, value);
    }
}

// Sets every fill-in value on the tree itself, so that no value can add markup.
void fill_in_pass(writer& w, xml::node root, const std::string& part)
{
    for (const row& r : w.rows) {
        if (r.bestekdeel != part) continue;
        const std::string field = field_of(r);
        if (field.empty()) continue;
        const auto v = value_of(r);
        // An empty pair of braces still counts as a value and is passed on; a row without an
        // opening brace leaves the tree alone.
        if (v) fill(root, field, *v);
    }
}

void from_rows(writer& w, xml::node parent, const std::string& part)
{
    for (std::size_t i = 0; i < w.rows.size(); ++i) {
        const row& r = w.rows[i];
        if (r.bestekdeel != part || r.regelnr <= 0 || text::alltrim(r.indicatief).empty())
            continue;
        // Must be set before the call, as tekst40 takes the mark, the lengths and the record
        // number from the writer's current row and not from an argument.
        w.cur = i;
        tekst40(w, parent, r.tekstrtf);
    }
}

} // namespace

void inschrijvingsdocumenten(writer& w, xml::node root)
{
    if (uses_templates(w)) {
        template_parts t = load_template(w, template_name(w, false));
        // Leaves before anything is appended, so root gets neither element when one of them could
        // not be loaded.
        if (!t.form || !t.cover) return;
        root.append_copy(*t.form);
        root.append_copy(*t.cover);
        // Runs after both copies are in place, and over the whole of root, so rows of part "40"
        // also fill matching elements of the cover.
        fill_in_pass(w, root, "40");
        return;
    }
    xml::node form = root.append_element("dlx.inschrijvingsbiljet");
    form.append_element("dlx.deel.naam").append_text("Inschrijvingsbiljet");
    from_rows(w, form.append_element("inschrijvingsbiljet"), "40");
    xml::node cover = root.append_element("dlx.voorblad.inschrijvingsstaat");
    cover.append_element("dlx.deel.naam").append_text("Inschrijvingsstaat");
    from_rows(w, cover.append_element("inschrijvingsstaat"), "39");
}

// First of two steps: puts the cover in place, from the template still under its own element name
// and without values. zsx_cover_fill has to follow once the element is in the tree.
void zsx_cover(writer& w, xml::node voorblad)
{
    if (uses_templates(w)) {
        template_parts t = load_template(w, template_name(w, true));
        if (t.cover)
            if (const auto inner = t.cover->child("inschrijvingsstaat"))
                voorblad.append_copy(*inner);
        return;
    }
    from_rows(w, voorblad.append_element("voorblad.inschrijvingsstaat"), "39");
}

void zsx_cover_fill(writer& w, xml::node root)
{
    // The row path has already written the final element name and its values, so there is nothing
    // left to do.
    if (!uses_templates(w)) return;
    // Gives the copied element the name that the row path uses, so both ways end in the same
    // structure.
    if (const auto copied = root.select("ins.stt.voorblad/inschrijvingsstaat"))
        xml::node(*copied).rename("voorblad.inschrijvingsstaat");
    fill_in_pass(w, root, "39");
}

} // namespace tarnok::raw::rsxw
