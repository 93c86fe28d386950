/*
 * Builds a CUF XML document in memory from the estimate's rows and puts it on disk as the last
 * step, so a refusal halfway writes no file. The builder's constructor writes the project data and
 * opens the `BEGROTING` element, on which the later steps hang theirs. A walk over the rows then
 * turns heads into elements and priced lines into their children, while running totals grow. Those
 * totals become attributes of `BEGROTING` after the walk, so the order is construct, add, finish.
 */
#include "exchange/cuf_writer.h"

#include "app/procedures/questions.h"
#include "document/backup.h"
#include "document/calc_interface.h"
#include "document/locals.h"
#include "document/master_data.h"
#include "platform/files/properties.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"
#include "platform/xml/document.h"

#include <cstdio>
#include <map>
#include <optional>

namespace tarnok::estimates {

namespace {

const char* const refusal_title = "Aanmaken CUF-bestand";

std::string two(int n)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

std::string iso_date(const text::date& d)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return buf;
}

// The fixed date stands in whenever no real one can be had: for a new document, a file whose times
// cannot be read, or times that are not valid.
std::string creation_date(const std::string& document)
{
    if (is_new_document(document)) return "2000-01-01";
    const auto times = files::times_of(document);
    if (!times) return "2000-01-01";
    // Linux file systems need not keep a birth time: the last change stands in.
    const QDateTime t = times->created.isValid() ? times->created : times->modified;
    if (!t.isValid()) return "2000-01-01";
    return t.date().toString("yyyy-MM-dd").toStdString();
}

// Code 3 gives "0" and code 2 gives "6"; other values, 0 included, fall through to "21".
std::string vat(double code)
{
    if (code == 3) return "0";
    if (code == 2) return "6";
    return "21";
}

// The kind is cut to a whole number, and the split in five is the same as in `line()`, so the kind
// named on a line is also the total its amount goes into. Change both together.
std::string cost_kind(double kind)
{
    switch (static_cast<int>(kind)) {
    case 1:
        return "LOON";
    case 2:
        return "MATERIEEL";
    case 3:
        return "MATERIAAL";
    case 4:
        return "ONDERAANNEMING";
    default:
        return "OVERIG";
    }
}

// Step 5: the item's text rows, cleaned and joined with "<br>".
std::string work_description(const std::vector<estimate_row>& rows, std::size_t head)
{
    std::string out;
    // Starts after the head and stops at the first row of another item, so the item's rows must
    // stand together in `rows`.
    for (std::size_t i = head + 1; i < rows.size() && rows[i].item == rows[head].item; ++i) {
        const estimate_row& r = rows[i];
        if (r.regelnr < 1 || r.position == "CC" || r.position < "00" || r.position >= "99")
            continue;
        if (r.defisel == 2 || r.code_aanw == "A") continue;
        std::string s = plain_text(r);
        // The leading brace goes before the others become spaces, so it leaves no blank in front:
        // "{abc} def [x]" ends as "abc  def".
        if (text::left(s, 1) == "{") s = text::substr(s, 2);
        s = text::chrtran(s, "{}", "  ");
        s = text::strtran(s, ".....", "");
        if (const auto at = s.find('['); at != std::string::npos) s.resize(at);
        s = text::rtrim(s);
        if (s.empty()) continue;
        if (!out.empty()) out += "<br>";
        out += s;
    }
    return out;
}

struct tariff_entry
{
    std::string text, unit;
};

// The tariff list (part 80) by code (indicatief padded to 8, rest) and calculation set.
std::map<std::pair<std::string, double>, tariff_entry>
tariff_list(const std::vector<estimate_row>& rows)
{
    std::map<std::pair<std::string, double>, tariff_entry> out;
    for (const estimate_row& r : rows) {
        if (!r.in_part("80") || text::alltrim(r.indicatief).empty()) continue;
        // `line()` builds a key of the same shape from a build-up line's code; padding the first
        // part to 8 is what makes a short code such as "AB12" match there.
        const std::string code = text::padr(r.indicatief, 8) + text::rtrim(r.wpakket);
        // `emplace` keeps the first entry when a code occurs twice in one calculation set.
        out.emplace(std::pair{code, r.calcset},
                    tariff_entry{text::rtrim(plain_text(r)), text::rtrim(r.eenheid)});
    }
    return out;
}

// Holds the XML document under construction and the totals of one export. It keeps references to
// the window, its locals and the settings, so these must outlive it.
class cuf_builder
{
public:
    cuf_builder(backup_host& w, const estimate_settings& s, bool grouped, xbase::table& t)
        : w_(w), s_(s), l_(w.window_locals()), grouped_(grouped),
          doc_(xml::document::create("CUF"))
    {
        cufplus_ = text::val(s.ini_value("calc", "cufplus")) == 1;
        ommerstaal_ = s.ini_value("module", "ommerstaal") == "1";
        quantity_decimals_ = s.ishoeveelhedenonderbouwing3cijfers ? 3 : 2;
        header(t);
    }

    // False after the refusal of an item without a heading.
    bool add(const std::vector<estimate_row>& rows, writer_frame& frame)
    {
        const auto tariffs = tariff_list(rows);
        // Counted beforehand with the same tests as in the walk, so a full walk ends with `done`
        // equal to `total`.
        double total = 0, done = 0;
        for (const estimate_row& r : rows)
            if (selected(r) && !r.is_heading()) ++total;
        // The element that the following lines are put in. Lines before the first head have none
        // and are passed over; in the grouped variant it can also be a `BUNDELING`.
        std::optional<xml::node> item;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const estimate_row& r = rows[i];
            if (!selected(r)) continue;
            if (!r.is_heading()) frame.progress(++done, total);
            if (r.is_head()) {
                item = head_row(rows, i);
                if (!item) return false;
            } else if (item) {
                line(*item, r, tariffs, frame.table());
            }
        }
        return true;
    }

    // Call it once, after `add()`: the totals are complete by then, and a second call would append
    // another `STAARTGEGEVENS`. `AANNEEMSOM` comes from the window's locals and not from the
    // totals gathered here.
    std::string finish()
    {
        const std::pair<const char*, double> totals[] = {{"LOONKOSTEN", labour_},
                                                         {"MATERIEELKOSTEN", equipment_},
                                                         {"MATERIAALKOSTEN", material_},
                                                         {"ONDERAANNEMING", subcontract_},
                                                         {"OVERIGE_KOSTEN", other_}};
        begroting_->set_attribute("UREN", decimal(hours_, quantity_decimals_));
        for (const auto& [name, amount] : totals)
            begroting_->set_attribute(name, decimal(amount, 2));
        doc_.root()
            .append_element("STAARTGEGEVENS")
            .set_attribute("AANNEEMSOM", decimal(l_.s_totaal + l_.s_subtot, 2));
        return doc_.serialise();
    }

private:
    static bool selected(const estimate_row& r)
    {
        return r.is_head() || (r.is_priced_line() && r.regelnr == 1);
    }

    void header(xbase::table& t)
    {
        xml::node root = doc_.root();
        root.set_attribute("xmlns", "x-schema:CufSchema.xml");
        // A time given in the settings takes the place of the clock.
        const text::datetime now = s_.now.empty() ? text::datetime::now() : s_.now;
        root.set_attribute("AANMAAKDATUMTIJD", iso_date(now.day()) + "T" + two(now.hour()) + ":" +
                                                   two(now.minute()) + ":" + two(now.second()));
        xml::node p = root.append_element("PROJECTGEGEVENS");
        p.set_attribute("CUF_VERSIE", "4.003");
        p.set_attribute("SYSTEEMHUIS", "Zandrel & Pormis");
        p.set_attribute("AANMAAKDATUM", creation_date(w_.originalfilename()));
        // The number as the window holds it: its row is written only when the document
        // is saved.
        p.set_attribute("PROJECTNUMMER", l_.besteknummer);
        p.set_attribute("PROJECTNAAM", settings_tekst(t, "03000001"));
        p.set_attribute("VALUTA", "EUR");
        p.set_attribute("EURO_KOERS", "1.0000");
        begroting_ = root.append_element("BEGROTING");
    }

    // The parent of a heading or an item in the grouped variant: the heading of the
    // longest prefix met, of at most `longest` characters.
    std::optional<xml::node> parent_of(const std::string& code, long longest)
    {
        // Longest prefix first: item "123456" tries "1234", "123", "12" and "1". With `longest` 0,
        // as for a heading of one character, the loop is skipped and no parent is found.
        for (long n = std::min<long>(longest, 4); n >= 1; --n) {
            const auto found = headings_.find(text::left(code, n));
            if (found != headings_.end()) return found->second;
        }
        return std::nullopt;
    }

    // Makes the element for a heading or an item and returns it as the place for the lines that
    // follow. An empty result means the refusal message was shown, and `add()` then stops.
    std::optional<xml::node> head_row(const std::vector<estimate_row>& rows, std::size_t i)
    {
        const estimate_row& r = rows[i];
        const std::string code = text::rtrim(r.item);
        if (grouped_ && r.is_heading()) {
            // The search starts one character short of the heading's own code, so a heading met
            // twice does not become its own parent. Without a shorter one it goes directly under
            // `BEGROTING`.
            xml::node parent = parent_of(code, text::len(code) - 1).value_or(*begroting_);
            xml::node b = parent.append_element("BUNDELING");
            b.set_attribute("CODE", code);
            const std::string name = plain_text(r);
            b.set_attribute("OMSCHRIJVING", text::len(code) < 4 ? text::upper(name) : name);
            // A later heading with the same code takes over as parent for the items after it.
            headings_.insert_or_assign(code, b);
            return b;
        }
        xml::node parent = *begroting_;
        if (grouped_) {
            const auto found = parent_of(code, 4);
            if (!found) {
                xakkoord("Bestekspost " + text::alltrim(r.item) +
                             " heeft geen tussenhoofd. Het CUF-bestand kan niet aangemaakt "
                             "worden.",
                         refusal_title, 64);
                return std::nullopt;
            }
            parent = *found;
        }
        xml::node e = parent.append_element("BEGROTINGSREGEL");
        e.set_attribute("CODE", code);
        e.set_attribute("OMSCHRIJVING", plain_text(r));
        const std::string unit = text::rtrim(r.eenheid);
        e.set_attribute("HOEVEELHEID_EENHEID", unit);
        const std::string u = text::upper(text::alltrim(unit));
        // For a tail item, or a unit that starts with EUR or GLD in either case, the quantity
        // field carries the calculated amount instead of the quantity.
        const bool amount = text::left(u, 3) == "EUR" || text::left(u, 3) == "GLD" || r.is_tail();
        e.set_attribute("HOEVEELHEID", decimal(amount ? r.calcbedrag : r.hoeveelhd, 3));
        e.set_attribute("BTW", vat(r.btw));
        if (grouped_) e.set_attribute("PRIJS", decimal(r.prijs, 3));
        if (cufplus_) {
            e.set_attribute("WERKBESCHRIJVING", work_description(rows, i));
            e.set_attribute("CODE_HVH", r.code_hvh);
            // The grouped variant has already written its price above.
            if (!grouped_) e.set_attribute("PRIJS", decimal(r.prijs, 3));
        }
        return e;
    }

    void line(xml::node& item, const estimate_row& r,
              const std::map<std::pair<std::string, double>, tariff_entry>& tariffs,
              xbase::table& t)
    {
        const std::string code = text::rtrim(r.hoofdcode);
        std::string name = text::rtrim(plain_text(r));
        std::string unit = text::rtrim(r.eenheid);
        if (ommerstaal_) {
            const std::string key = text::padr(text::left(code, 8), 8) + text::substr(code, 9);
            const auto found = tariffs.find({key, r.calcset});
            if (found != tariffs.end()) {
                name = found->second.text;
                unit = found->second.unit;
            }
        }
        double price = r.prijs, master = 0, production = 0;
        calc_interface* calc = w_.calc();
        // The table must stand on this line's row before the calls to `calc` below, which are
        // given no row number.
        t.go(r.recno);
        if (l_.s_tari_aut) {
            if (calc) price = calc->gettariefbedrag(nullptr, nullptr);
            // `bedragex` is read from the current row of `tari`, hence only after the search has
            // reported a hit.
            if (s_.data && s_.data->zoekelement(r.calcset, r.nivo, code))
                if (xbase::table* tari = s_.data->master_table("tari"))
                    if (tari->has_field("bedragex")) master = tari->get("bedragex").as_number();
        }
        if (calc) production = calc->getproductie();

        xml::node m = item.append_element("MAMO_REGEL");
        m.set_attribute("CODE", code);
        m.set_attribute("OMSCHRIJVING", name);
        m.set_attribute("HOEVEELHEID_EENHEID", unit);
        m.set_attribute("KOSTENSOORT", cost_kind(r.kostentype));
        m.set_attribute("HOEVEELHEID", decimal(r.hoeveelhd, quantity_decimals_));
        m.set_attribute("PRIJS", decimal(price, l_.prijs_decimals));
        m.set_attribute("PRODUCTIE", decimal(production, s_.decimalenproductie));
        m.set_attribute("AANTAL", decimal(r.aant_norm, 3));
        if (grouped_) {
            // The price against the master amount: 12.50 over 10 gives 1.25. A master of 0, which
            // is also its value when nothing was found, gives "1" and avoids the division.
            m.set_attribute("FACTOR", master == 0 ? std::string("1") : decimal(price / master, 5));
            xml::node sort = m.append_element("SORTEERCODE");
            sort.set_attribute("ACTI", decimal(r.werksoort, 0));
            sort.set_attribute("NACA", decimal(r.tsoort, 0));
        }
        // Rounded per line before adding, so the totals are sums of whole cents: 3.333 times 3 is
        // 9.999 and counts as 10.00. The price goes in unrounded, whatever number of decimals
        // `PRIJS` shows.
        const double amount = text::round(price * r.hoeveelhd, 2);
        switch (static_cast<int>(r.kostentype)) {
        case 1:
            labour_ += amount;
            // Hours are the quantities of the lines of kind 1, added without rounding.
            hours_ += r.hoeveelhd;
            break;
        case 2:
            equipment_ += amount;
            break;
        case 3:
            material_ += amount;
            break;
        case 4:
            subcontract_ += amount;
            break;
        default:
            other_ += amount;
        }
    }

    backup_host& w_;
    const estimate_settings& s_;
    locals& l_;
    bool grouped_, cufplus_ = false, ommerstaal_ = false;
    int quantity_decimals_ = 2;
    xml::document doc_;
    // Empty until `header()` has run; `head_row()` and `finish()` dereference it without a test.
    std::optional<xml::node> begroting_;
    // Headings met so far by code, filled in the grouped variant only. `parent_of()` searches it,
    // so a heading has to come before its items.
    std::map<std::string, xml::node> headings_;
    double hours_ = 0, labour_ = 0, equipment_ = 0, material_ = 0, subcontract_ = 0, other_ = 0;
};

} // namespace

bool exp_cuf(backup_host& window, const estimate_settings& settings,
             const std::filesystem::path& chosen, bool grouped)
{
    const std::filesystem::path target = output_name(chosen, ".xml");
    writer_frame frame(window, "Exporteren CUF");
    cuf_builder cuf(window, settings, grouped, frame.table());
    // Part 80 is read along with part 23 because the tariff lookup is built from the same rows.
    const std::vector<estimate_row> rows =
        frame.rows([](const estimate_row& r) { return r.in_part("23") || r.in_part("80"); });
    if (!cuf.add(rows, frame)) return false;
    return write_file(target, cuf.finish(), refusal_title);
}

} // namespace tarnok::estimates
