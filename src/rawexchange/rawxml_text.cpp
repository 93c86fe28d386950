/*
 * Turns the text blocks of an XML document into rows held in memory and writes such rows to an
 * xBase table. For item text, `tekst23` drives an `item_reader` that gathers text until a new
 * paragraph or the end of the block closes the row; the closed row then gets its building material
 * from `catalogue_units`. Line numbers run on in a counter the caller owns. `read_parts` collects
 * the parts into one result, and `store_rsx_rows` deletes old rows, packs, and appends that result
 * in its gathered order.
 */
#include "rawexchange/rawxml_text.h"
#include "rawexchange/rawxml_p.h"

#include "platform/rtf/rich_edit.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <algorithm>

namespace tarnok::raw {

namespace {

using namespace detail;

// Text that does not begin with an RTF header comes back unchanged, so callers may pass plain and
// RTF text alike.
std::string plain_of_rtf(const std::string& s)
{
    if (!starts(s, "{\\rtf")) return s;
    rtf::rich_edit e;
    e.set_rtf(s);
    return e.text();
}

long count_of(const std::string& s, char c)
{
    return static_cast<long>(std::count(s.begin(), s.end(), c));
}

// `controlebouwstof`: the building material of the catalogue for a row with a unit of a
// catalogue item, by the row's text up to its first fill-in.
void controlebouwstof(const catalogue_units* cat, rsx_row& r)
{
    // A row without a unit, without a main code, or with a main code starting "000000" or carrying
    // "99" keeps an empty `bouwstof`.
    if (!cat || text::alltrim(r.eenheid).empty()) return;
    const std::string main = text::alltrim(r.hoofdcode);
    if (main.empty() || starts(main, "000000") || text::substr(main, 5, 2) == "99") return;
    // With the text "Zand{fijn}" the lookup uses "Zand", which fits a catalogue line "Zand voor
    // ophoging". Without a brace `find` gives `npos` and the whole text is used. A text that opens
    // with a brace leaves nothing, and is not looked up because an empty prefix would fit every
    // text.
    const std::string cut = r.tekstrtf.substr(0, r.tekstrtf.find('{'));
    if (cut.empty()) return;
    if (auto b = cat->bouwstof(main, text::right(r.indicatief, 2), r.defi_inh, cut))
        r.bouwstof = std::move(*b);
}

// Item text gathered for one row: text and the attributes of the row being gathered.
struct item_row
{
    std::string text, unit, code, kind;
    double quantity = 0;
};

// Holds references to the arguments, the line counter and the output rows, so all three must
// outlive it. One row is pending at a time in `row_`: its attributes are set when a paragraph
// starts, its text grows while children are visited, and `write` moves it to the output.
class item_reader
{
public:
    item_reader(const item_text_args& a, double& regelnr, rsx_rows& out)
        : a_(a), regelnr_(regelnr), out_(out)
    {
        // These starting values serve text that comes before the first paragraph, or a first
        // paragraph that goes on with the row. A paragraph that starts afresh resets them, even
        // when no text has been gathered yet.
        row_.unit = a.eenheid;
        row_.code = a.code_hvh;
        row_.kind = a.aard_regel;
        row_.quantity = a.hoeveelhd;
    }

    // Level 0 is the block handed in by `tekst23`. Everything nested runs at level 1, where a
    // paragraph no longer closes the pending row.
    void block(const xml::node& n, int level)
    {
        for (const auto& c : n.children())
            child(c, level);
    }

    // Must follow the last block, or the pending row is lost. A row without text is not written
    // and uses up no line number.
    std::string finish()
    {
        if (!row_.text.empty()) write();
        return last_;
    }

private:
    bool free_item() const { return text::substr(a_.hoofdcode, 5, 2) == "99"; }

    void write()
    {
        // Raised before use: a counter that comes in as 0 gives the first row number 1, and the
        // caller finds the last number used in it afterwards.
        regelnr_ += 1;
        rsx_row r;
        r.bestekdeel = "23";
        r.indicatief = a_.key;
        r.defi_inh = a_.defi_inh;
        r.hoofdcode = a_.hoofdcode;
        r.eenheid = row_.unit;
        r.hoeveelhd = row_.quantity;
        r.code_hvh = row_.code;
        r.aard_regel = row_.kind;
        r.regelnr = regelnr_;
        r.tekstrtf = row_.text;
        // Has to come after the fields above are filled, since the lookup reads the unit, main
        // code, key, content and text of the row.
        controlebouwstof(a_.tmpcat, r);
        out_.push_back(std::move(r));
        last_ = row_.text;
        // Only the text is cleared; the unit, code, kind and quantity stay until a paragraph
        // resets them.
        row_.text.clear();
    }

    void alinea(const xml::node& a, int level)
    {
        const auto first = a.first_child();
        const auto unit_attr = a.attribute("eenheid.bouwstof");
        // A paragraph goes on with the pending row when it opens with a free-text element and
        // neither the row nor the paragraph has a unit. After "Zand" without a unit, such a
        // paragraph "fijn" is put behind a '\r' in the same row; had "Zand" the unit "m3", that
        // row would be closed first.
        const bool goes_on = first && first->is_element() &&
                             starts(first->name(), "hoofdcode.vrijetekst") && row_.unit.empty() &&
                             (!unit_attr || unit_attr->empty());
        if (goes_on) {
            if (!row_.text.empty()) row_.text += '\r';
        } else {
            // The old row must be written before its attributes are reset below. A nested
            // paragraph skips the writing, so its text joins the current row while its attributes
            // replace the earlier ones.
            if (level == 0 && !row_.text.empty()) write();
            row_.unit.clear();
            row_.code.clear();
            row_.quantity = 0;
            row_.kind = "1";
        }
        if (unit_attr) row_.unit = *unit_attr;
        if (const auto q = a.attribute("hoev.bouwstof")) row_.quantity = text::val(*q);
        // The attribute `aard` ends up in `code_hvh`, not in `aard_regel`; the latter comes from
        // `kind`, set by the tests below.
        if (const auto k = a.attribute("aard")) row_.code = *k;
        if (a.attribute("eenheidwijzigbaar") == std::optional<std::string>("nee")) row_.kind = "0";
        // Tested last so that "9" wins over the "0" of a unit that may not be changed.
        if (free_item() || a_.defi_inh.find('9') != std::string::npos) row_.kind = "9";
        block(a, 1);
    }

    void table(const xml::node& t)
    {
        for (const auto& tr : t.children()) {
            if (!tr.is_element() || !starts(tr.name(), "tr")) continue;
            std::string line;
            bool first = true;
            for (const auto& td : tr.children()) {
                if (!td.is_element() || !starts(td.name(), "td")) continue;
                // The tab depends on a flag and not on `line` being empty, so an empty first cell
                // still counts as a column: cells "" and "b" give "\tb".
                if (!first) line += '\t';
                first = false;
                for (const auto& c : td.children()) {
                    if (c.kind() == xml::node_kind::text || c.kind() == xml::node_kind::cdata)
                        line += without_breaks(c.text());
                    else if (c.is_element() && c.name() == "br")
                        line += '\r';
                    else if (c.is_element() && c.name() != "aanwijzings.tekst")
                        line += without_breaks(c.text());
                }
            }
            // Each table row starts on a new line, but no blank line appears when the text is
            // still empty or already ends in '\r'.
            if (!row_.text.empty() && row_.text.back() != '\r') row_.text += '\r';
            row_.text += line;
        }
    }

    // Names are mostly tested by prefix, exact names only for `br`, `table` and
    // `aanwijzings.tekst`. Any other element adds its flat text, so markup nested inside it has no
    // effect on rows or fill-ins.
    void child(const xml::node& c, int level)
    {
        switch (c.kind()) {
        case xml::node_kind::text:
        case xml::node_kind::cdata:
            row_.text += without_breaks(c.text());
            return;
        case xml::node_kind::comment:
        case xml::node_kind::other:
            return;
        case xml::node_kind::element:
            break;
        }
        const std::string name = c.name();
        if (starts(name, "alinea.hoofdcode"))
            alinea(c, level);
        else if (starts(name, "hoofdcode.vrijetekst") ||
                 starts(name, "hoofdcode.titel.vrijetekst")) {
            if (!free_item() && count_of(row_.text, '{') == count_of(row_.text, '}'))
                row_.text = text::rtrim(row_.text) + "{";
            block(c, 1);
        } else if (starts(name, "hoofdcode.invultekst"))
            row_.text = text::rtrim(row_.text) + "{" + c.text() + "}";
        else if (starts(name, "hoofdcode.vastetekst") ||
                 starts(name, "hoofdcode.titel.vastetekst"))
            block(c, 1);
        else if (name == "br")
            row_.text += '\r';
        else if (name == "table")
            table(c);
        else if (name == "aanwijzings.tekst")
            return;
        // A superscript keeps its plain characters: a row holds plain text.
        else
            row_.text += without_breaks(c.text());
    }

    const item_text_args& a_;
    double& regelnr_;
    rsx_rows& out_;
    item_row row_;
    std::string last_;
};

} // namespace

catalogue_units::catalogue_units(xbase::table* cat)
{
    if (!cat) return;
    // The scan moves the current record of a table that the caller has open, hence the guard on
    // its position.
    xbase::position_guard keep(*cat);
    // A negative index means that the catalogue has no such column; lines are then still gathered,
    // without a building material.
    const int memo = cat->field_index("bouwstof");
    for (cat->go_top(); !cat->eof(); cat->skip()) {
        if (text::rtrim(cat->get("soortregel").as_string()) != "45") continue;
        const xbase::value unit = cat->get("eenheid");
        if (unit.is_null() || text::alltrim(unit.as_string()).empty()) continue;
        line l{text::rtrim(cat->get("hoofdcode").as_string()), cat->get("defi_pos").as_string(),
               cat->get("defi_inh").as_string(), cat->get("tekst").as_string(), std::nullopt};
        if (memo >= 0 && !cat->is_null(memo)) l.bouwstof = cat->get(memo).as_string();
        // The key is built before `l` is moved away, and `lines_.size()` is the place the line is
        // about to take, so these two statements must keep their order.
        by_code_[l.hoofdcode + "|" + l.defi_pos + "|" + l.defi_inh].push_back(lines_.size());
        lines_.push_back(std::move(l));
    }
}

// The first fitting line decides: if it has no building material the result is empty, even when a
// later line would fit and have one.
std::optional<std::string> catalogue_units::bouwstof(const std::string& main_code,
                                                     const std::string& position,
                                                     const std::string& content,
                                                     const std::string& text) const
{
    auto fits = [&](const line& l) {
        return starts(l.hoofdcode, main_code) && l.defi_pos == position && l.defi_inh == content &&
               starts(l.tekst, text);
    };
    // A main code of the catalogue's six digits is found by its group; a shorter one is a
    // prefix of many.
    if (text::len(main_code) == 6) {
        const auto it = by_code_.find(main_code + "|" + position + "|" + content);
        if (it == by_code_.end()) return std::nullopt;
        for (const std::size_t i : it->second)
            if (fits(lines_[i])) return lines_[i].bouwstof;
        return std::nullopt;
    }
    // A code such as "3112" fits both "311201" and "311202", which lie under different keys, so
    // all lines are tried in stored order.
    for (const auto& l : lines_)
        if (fits(l)) return l.bouwstof;
    return std::nullopt;
}

std::string tekst23(const item_text_args& args, const xml::node& block, double& regelnr,
                    rsx_rows& out)
{
    item_reader r(args, regelnr, out);
    r.block(block, 0);
    return r.finish();
}

void koptekst(const xml::node& parent, std::string_view head_code, const rsx_read_state& st,
              rsx_rows& out)
{
    const auto head = parent.child("dlx.koptekst");
    if (!head) return;
    std::string plain;
    const std::string whole = head->text();
    // Tested on the joined text first, so that a head that is RTF as a whole is converted in one
    // go and not child by child.
    if (starts(whole, "{\\rtf")) {
        plain = plain_of_rtf(whole);
    } else {
        for (const auto& c : head->children()) {
            if (c.kind() == xml::node_kind::text || c.kind() == xml::node_kind::cdata)
                plain += without_breaks(plain_of_rtf(c.text()));
            else if (!c.is_element() || c.name() == "aanwijzings.tekst")
                continue;
            else if (c.name() == "br")
                plain += "\r\n";
            else
                plain += without_breaks(c.text());
        }
    }
    rtf::rich_edit e;
    e.set_text(plain);
    rsx_row r;
    r.bestekdeel = "00";
    // With head code "2001" and width 8, "200100000" is cut to "20010000".
    r.indicatief = text::left(std::string(head_code) + "00000", st.key_width);
    r.regelnr = 1;
    r.tekstrtf = e.rtf();
    // An element that is present but empty still gives a row.
    out.push_back(std::move(r));
}

rsx_read_out read_parts(const xml::node& root, const rsx_read_state& st)
{
    rsx_read_out out;
    koptekst(root, "2001", st, out.rows);
    if (st.bid_form) {
        read_bid_form(root, st, out);
    } else {
        read_tender_documents(root, st, out);
        read_schedule(root, st, out);
    }
    read_text_parts(root, st, out);
    return out;
}

void store_rsx_rows(xbase::table& t, const rsx_read_out& out,
                    const std::vector<std::string>& dropped)
{
    auto among = [](const std::vector<std::string>& list, const std::string& part) {
        return std::find(list.begin(), list.end(), part) != list.end();
    };
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string part = text::rtrim(t.get("bestekdeel").as_string());
        // A row without a key is a title row; of a renewed part only these go, while an emptied or
        // dropped part loses all its rows.
        const bool titled = text::alltrim(t.get("indicatief").as_string()).empty();
        if (among(out.emptied_parts, part) || among(dropped, part) ||
            (titled && among(out.renewed_titles, part)))
            t.remove();
    }
    // Packed while it is small, so that the index rebuild after the rows finds nothing
    // to pack.
    t.pack();
    // Fields by number: a lookup by name for every field of every row costs more than
    // the writing.
    struct field_of
    {
        int index;
        std::string rsx_row::*member;
    };
    // Pairs each column number with the row member it is filled from; a column the table lacks is
    // left out here, so the writing loop needs no test for it.
    std::vector<field_of> texts;
    for (auto [name, member] :
         std::initializer_list<std::pair<const char*, std::string rsx_row::*>>{
             {"bestekdeel", &rsx_row::bestekdeel},
             {"indicatief", &rsx_row::indicatief},
             {"tekstrtf", &rsx_row::tekstrtf},
             {"hoofdcode", &rsx_row::hoofdcode},
             {"defi_inh", &rsx_row::defi_inh},
             {"eenheid", &rsx_row::eenheid},
             {"code_hvh", &rsx_row::code_hvh},
             {"code_aanw", &rsx_row::code_aanw},
             {"aard_regel", &rsx_row::aard_regel},
             {"maxvrij", &rsx_row::maxvrij},
             {"jaarmaand", &rsx_row::jaarmaand},
             {"niet", &rsx_row::niet},
             {"opmaakcode", &rsx_row::opmaakcode},
             {"vdatum", &rsx_row::vdatum},
             {"vmutatie", &rsx_row::vmutatie},
             {"bouwstof", &rsx_row::bouwstof}})
        if (const int i = t.field_index(name); i >= 0) texts.push_back({i, member});
    struct number_of
    {
        int index;
        double rsx_row::*member;
    };
    std::vector<number_of> numbers;
    for (auto [name, member] : std::initializer_list<std::pair<const char*, double rsx_row::*>>{
             {"hoeveelhd", &rsx_row::hoeveelhd},
             {"inraam", &rsx_row::inraam},
             {"prijs", &rsx_row::prijs},
             {"calcbedrag", &rsx_row::calcbedrag},
             {"calcperc", &rsx_row::calcperc},
             {"btw", &rsx_row::btw}})
        if (const int i = t.field_index(name); i >= 0) numbers.push_back({i, member});
    // Unlike the columns above, the line number is required, and it is written for every row even
    // when it is 0.
    const int line = t.require_field("regelnr");
    for (const auto& r : out.rows) {
        if (among(dropped, r.bestekdeel)) continue;
        t.append_blank();
        // Empty texts, and zeros further down, are not written; those fields stay as
        // `append_blank` left them.
        for (const auto& f : texts)
            if (!(r.*f.member).empty()) t.set(f.index, xbase::value(r.*f.member));
        t.set(line, xbase::value(r.regelnr));
        for (const auto& f : numbers)
            if (r.*f.member != 0) t.set(f.index, xbase::value(r.*f.member));
    }
    // Copied rows bring their own column names, so they are matched by name, and null values are
    // passed over.
    for (const auto& r : out.copied_rows) {
        t.append_blank();
        for (const auto& [name, v] : r)
            if (t.has_field(name) && !v.is_null()) t.set(name, v);
    }
}

} // namespace tarnok::raw
