#include "rawexchange/rawxml_text.h"
#include "rawexchange/rawxml_p.h"

#include "platform/rtf/rich_edit.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <algorithm>

namespace tarnok::raw {

namespace {

using namespace detail;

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

// Item text gathered for one row: text and the attributes of the row being gathered.
struct item_row
{
    std::string text, unit, code, kind;
    double quantity = 0;
};

class item_reader
{
public:
    item_reader(const item_text_args& a, double& regelnr, rsx_rows& out)
        : a_(a), regelnr_(regelnr), out_(out)
    {
        row_.unit = a.eenheid;
        row_.code = a.code_hvh;
        row_.kind = a.aard_regel;
        row_.quantity = a.hoeveelhd;
    }

    void block(const xml::node& n, int level)
    {
        for (const auto& c : n.children())
            child(c, level);
    }

    std::string finish()
    {
        if (!row_.text.empty()) write();
        return last_;
    }

private:
    bool free_item() const { return text::substr(a_.hoofdcode, 5, 2) == "99"; }

    void write()
    {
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
        out_.push_back(std::move(r));
        last_ = row_.text;
        row_.text.clear();
    }

    void alinea(const xml::node& a, int level)
    {
        const auto first = a.first_child();
        const auto unit_attr = a.attribute("eenheid.bouwstof");
        const bool goes_on = first && first->is_element() &&
                             starts(first->name(), "hoofdcode.vrijetekst") && row_.unit.empty() &&
                             (!unit_attr || unit_attr->empty());
        if (goes_on) {
            if (!row_.text.empty()) row_.text += '\r';
        } else {
            if (level == 0 && !row_.text.empty()) write();
            row_.unit.clear();
            row_.code.clear();
            row_.quantity = 0;
            row_.kind = "1";
        }
        if (unit_attr) row_.unit = *unit_attr;
        if (const auto q = a.attribute("hoev.bouwstof")) row_.quantity = text::val(*q);
        if (const auto k = a.attribute("aard")) row_.code = *k;
        if (a.attribute("eenheidwijzigbaar") == std::optional<std::string>("nee")) row_.kind = "0";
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
            if (!row_.text.empty() && row_.text.back() != '\r') row_.text += '\r';
            row_.text += line;
        }
    }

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
    r.indicatief = text::left(std::string(head_code) + "00000", st.key_width);
    r.regelnr = 1;
    r.tekstrtf = e.rtf();
    out.push_back(std::move(r));
}

rsx_read_out read_parts(const xml::node& root, const rsx_read_state& st)
{
    rsx_read_out out;
    koptekst(root, "2001", st, out.rows);
    if (st.bid_form)
        read_bid_form(root, st, out);
    else
        read_schedule(root, st, out);
    read_text_parts(root, st, out);
    return out;
}

void store_rsx_rows(xbase::table& t, const rsx_read_out& out)
{
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string part = text::rtrim(t.get("bestekdeel").as_string());
        const bool titled = text::alltrim(t.get("indicatief").as_string()).empty();
        if (std::find(out.emptied_parts.begin(), out.emptied_parts.end(), part) !=
                out.emptied_parts.end() ||
            (titled && std::find(out.renewed_titles.begin(), out.renewed_titles.end(), part) !=
                           out.renewed_titles.end()))
            t.remove();
    }
    auto put = [&t](std::string_view f, const std::string& v) {
        if (!v.empty() && t.has_field(f)) t.set(f, xbase::value(v));
    };
    auto put_number = [&t](std::string_view f, double v) {
        if (v != 0 && t.has_field(f)) t.set(f, xbase::value(v));
    };
    for (const auto& r : out.rows) {
        t.append_blank();
        put("bestekdeel", r.bestekdeel);
        put("indicatief", r.indicatief);
        put("tekstrtf", r.tekstrtf);
        put("hoofdcode", r.hoofdcode);
        put("defi_inh", r.defi_inh);
        put("eenheid", r.eenheid);
        put("code_hvh", r.code_hvh);
        put("code_aanw", r.code_aanw);
        put("aard_regel", r.aard_regel);
        put("maxvrij", r.maxvrij);
        put("jaarmaand", r.jaarmaand);
        put("niet", r.niet);
        put("opmaakcode", r.opmaakcode);
        put("vdatum", r.vdatum);
        put("vmutatie", r.vmutatie);
        t.set("regelnr", xbase::value(r.regelnr));
        put_number("hoeveelhd", r.hoeveelhd);
        put_number("inraam", r.inraam);
        put_number("prijs", r.prijs);
        put_number("calcbedrag", r.calcbedrag);
        put_number("calcperc", r.calcperc);
    }
}

} // namespace tarnok::raw
