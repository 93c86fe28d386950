// Tender forms and tender prices from outside: the tender form inserted from its template,
// the tenderers written into a print copy, and the prices of a filled-in tender schedule
// (another document, a ZSU or ZSX file, or a small XML file of item amounts) taken over.
#include "calc/calc.h"

#include "app/datafolder/index_rebuild.h"
#include "calc/rows_p.h"
#include "calc/source_table.h"
#include "document/conversion.h"
#include "document/locals.h"
#include "document/undo_interface.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xml/document.h"

#include <map>
#include <set>

namespace tarnok {

namespace fs = std::filesystem;
using namespace calc_rows;
using xbase::table;
using xbase::value;

namespace {

constexpr const char* schedule_title = "Inlezen inschrijvingsstaat";
constexpr const char* form_title = "Inschrijvingsbiljet";

std::string extension_of(const std::string& file)
{
    return text::upper(fs::path(file).extension().string());
}

bool has_part(table& t, const std::string& p)
{
    t.set_order("zp1");
    // A near seek can stop on a row of a later part, hence the test of the part itself. On success
    // the table stands on the first row of the part in order zp1, and callers rely on that
    // position.
    return t.seek(value(p), {.near = true}) && !t.eof() && part(t) == p;
}

void delete_part(table& t, const std::string& p)
{
    t.set_order("zp1");
    // Each removal is followed by a new seek from the part's key, so the loop does not depend on
    // where a removal leaves the table. For an absent part nothing happens.
    for (t.seek(value(p), {.near = true}); !t.eof() && part(t) == p;) {
        t.remove();
        t.seek(value(p), {.near = true});
    }
}

bool calculation_only(const table& t)
{
    const int f = t.field_index("defi_inh");
    return f >= 0 && t.field(f).width == 3;
}

// One item of the tender-price XML: its amount, else its unit price.
struct xml_price
{
    // tender_prices_from_xml sets exactly one of the two; an amount found in the file takes
    // precedence over a price.
    std::optional<double> amount, price;
};

std::optional<std::string> child_text(const xml::node& n, std::string_view name)
{
    const auto c = n.child(name);
    if (!c) return std::nullopt;
    return c->text();
}

// Where the document stood; the undo step opened and the document unfiltered in its order.
struct schedule_start
{
    long recno;
    std::function<bool()> filter;
};
schedule_start open_schedule(table& t, undo_interface* undo)
{
    if (undo) undo->nieuw("Invoegen inschrijvingsstaat");
    // Record and filter are read before the next lines change them. The step opened here is closed
    // by after_schedule, so a path that calls this has to end there.
    schedule_start start{t.recno(), t.filter()};
    t.clear_filter();
    t.set_order("zp1");
    return start;
}

} // namespace

void calc::invoegeninschrijvingsbiljet()
{
    const fs::path& data = settings_.data_folder;
    if (!fs::exists(data / "dbstk2010.dbf")) return;
    if (l_.s_nota && l_.s_open) {
        window_->inform("In een nota mag geen inschrijvingsbiljet voorkomen.", form_title, 64);
        return;
    }
    table& t = s_.select(alias_);
    // Rows hidden by a filter have to take part in the search for an earlier form and in its
    // removal.
    t.clear_filter();
    if (has_part(t, "40")) {
        if (!window_->ask_yes_no("Inschrijvingsbiljet overschrijven?", form_title)) return;
        delete_part(t, "39");
        delete_part(t, "40");
    }
    const bool calc_only = calculation_only(t);
    const bool agreement = l_.s_overeenkomst && !calc_only;
    std::string templ;
    // 1.71 is the later format of 1.6: the XML reader and writers give both the 2015 forms.
    if (l_.biljetversie == "1.6" || l_.biljetversie == "1.71" || calc_only) {
        templ = agreement ? "insomop2015" : "insbestek2015";
    } else {
        // Other versions are set to 1.5, both for the choice of template and for the value stored
        // in wpakket below.
        l_.biljetversie = "1.5";
        // The 2013 agreement form depends on this companion file; without it the ordinary template
        // is taken. Part 39 is removed here because the removal above runs just when part 40 was
        // found.
        if (agreement && fs::exists(data / "Raw Overeenkomst met open posten.zpd")) {
            delete_part(t, "39");
            templ = "insomop2013";
        } else {
            templ = "insbestek2013";
        }
    }
    xbase::append_from(t, data / (templ + ".dbf"), [](const table& source) {
        const std::string p = part(source);
        return p == "39" || p == "40";
    });
    t.set_order("zp1");
    // Found or newly appended, row 0130 is the current one afterwards, so the version is written
    // to the right place.
    if (!t.seek(value("0130"))) {
        t.append_blank();
        t.set("bestekdeel", "01");
        t.set("indicatief", "30");
    }
    t.set("wpakket", l_.biljetversie);
    // Called for its effect: it puts the table on the first row of the inserted form.
    has_part(t, "40");
    window_->repaint();
    window_->zetpositie();
}

bool calc::plaatsinschrijvers()
{
    table& t = s_.current();
    xbase::position_guard keep(t);
    t.set_order("zp1");
    const auto setting = [&t](const std::string& key) -> std::optional<std::string> {
        if (!t.seek(value("02" + key))) return std::nullopt;
        return trimmed_text(t, "tekst");
    };
    // The test on part 40 has to come second, because setting() moves the table and the next line
    // takes the first row of the form from the position has_part leaves.
    if (!setting("010001") || !has_part(t, "40")) return false;
    long from = t.recno();
    bool missing = false;
    for (int n = 1; n <= 3 && !missing; ++n) {
        // For n = 2 this gives 02000, so the name is read from 020001 and the place from 020005,
        // and the marker is B).
        const std::string who = "0" + std::to_string(n) + "000";
        const std::string marker = std::string(1, char('A' + n - 1)) + ")";
        for (const bool place : {false, true}) {
            // The properties dialog saves all three tenderers; an empty one keeps the
            // form's dotted line.
            const auto value_of = setting(who + (place ? "5" : "1"));
            if (!value_of || value_of->empty()) continue;
            const std::string sought = place ? "gevestigd te" : marker;
            // setting() has moved the table into part 02. The search resumes at the last row
            // filled, so that the place after B) is found and not the one after A).
            t.go(from);
            while (!t.eof() && !t.get("tekst").as_string().starts_with(sought))
                t.skip(1);
            if (t.eof()) {
                missing = true;
                break;
            }
            t.set("tekst", place ? "gevestigd te " + text::padr(*value_of, 49) + " 2)"
                                 : marker + " " + text::padr(*value_of, 59) + " 1)");
            from = t.recno();
        }
    }
    // The position is put back before the message. Rows filled before a search failed stay filled,
    // and the result is true in that case too.
    keep.restore();
    if (missing)
        window_->status("De inschrijfgegevens kunnen niet geplaatst worden in het "
                        "inschrijvingsbiljet");
    return true;
}

bool calc::invoegeninschrijfstaat()
{
    if (l_.s_admin) {
        window_->inform("Administratie is actief. U kunt dit bestek niet wijzigen.",
                        schedule_title, 64);
        return false;
    }
    // Action 4: a tender schedule, a ZSU or ZSX file, or the tender-price XML.
    const std::string file = window_->choose_file(4);
    // The names are compared without regard to case, so that the open document is not taken as its
    // own source.
    if (file.empty() || text::lower(file) == text::lower(window_->document_file())) return false;
    const std::string ext = extension_of(file);
    if (ext == ".XML") return tender_prices_from_xml(file);
    if (ext != ".BST" && ext != ".ZSU" && ext != ".ZSX") return false;

    source_table source(s_, settings_.data_folder);
    if (ext == ".BST") {
        // A file that is no document table is no tender schedule either.
        if (!source.open_document(file) || source.key_width() != 8) {
            window_->inform("Dit is geen geldige inschrijvingsstaat", schedule_title, 64);
            return false;
        }
    } else if (!window_->read_tender_schedule(file, source.stem()) || !source.is_open()) {
        return false;
    } else if (ext == ".ZSU") {
        source.amounts_from_text();
    }
    source.to_rtf();
    take_schedule_prices(source.get());
    return true;
}

bool calc::tender_prices_from_xml(const std::string& file)
{
    std::optional<xml::document> doc;
    try {
        // Blank text is dropped so that a root holding nothing but white space has no first child
        // and is reported as empty below.
        doc = xml::document::parse_file(file, {.drop_blank_text = true});
    } catch (const xml::parse_error&) {
        // The file is read without DTD, entities or network: what does not parse is no
        // file of tender prices.
        window_->inform("Dit is geen XML met inschrijfprijzen.", schedule_title, 64);
        return false;
    }
    const xml::node root = doc->root();
    if (!root.first_child()) {
        window_->inform("Het XML is leeg.", schedule_title, 64);
        return false;
    }
    if (root.name() != "Begroting") {
        window_->inform("Dit is geen XML met inschrijfprijzen.", schedule_title, 64);
        return false;
    }
    // In file order; a later element of the same item wins. An element without a number,
    // or with neither amount nor price, is passed over.
    std::vector<std::pair<std::string, xml_price>> items;
    for (const xml::node& post : root.elements("bestekpost")) {
        const auto number = child_text(post, "nummer");
        if (!number) continue;
        xml_price p;
        if (const auto a = child_text(post, "bedrag"))
            p.amount = text::val(*a);
        else if (const auto u = child_text(post, "prijs"))
            p.price = text::val(*u);
        else
            continue;
        items.emplace_back(*number, p);
    }
    undo_interface* undo = window_->undo();
    table& t = s_.select(alias_);
    // The undo step is opened once the whole file has been read, so a file that is refused leaves
    // the document untouched.
    const schedule_start start = open_schedule(t, undo);
    std::set<std::string> recorded;
    for (const auto& [number, p] : items) {
        if (!seek_head(t, number + "00")) continue;
        // A repeated item is written again but recorded once.
        if (undo && recorded.insert(number).second) undo->nieuweactie("DIVERSE", "23", number);
        const double q = numeric(t, "hoeveelhd");
        double unit = 0, amount = 0;
        if (p.amount) {
            // The quantity comes from the document. An amount of 100 for quantity 3 gives price
            // 33.33 and amount 99.99; with quantity 0 the amount is kept as given and the price is
            // 0.
            unit = q != 0 ? text::round(*p.amount / q, 2) : 0;
            amount = q != 0 ? text::round(unit * q, 2) : *p.amount;
        } else {
            unit = *p.price;
            amount = text::round(unit * q, 2);
        }
        t.set("calcbedrag", amount);
        t.set("prijs", unit);
    }
    after_schedule(start.recno, start.filter);
    return true;
}

void calc::take_schedule_prices(table& src)
{
    undo_interface* undo = window_->undo();
    table& t = s_.select(alias_);
    const schedule_start start = open_schedule(t, undo);
    src.clear_filter();
    src.set_order("zp1");
    const bool agreement2015 = l_.s_overeenkomst && l_.s_versie >= 2015;
    const bool admin_module = l_.fold_mode == "ADMI";
    for (src.seek(value("23"), {.near = true}); !src.eof() && part(src) == "23"; src.skip(1)) {
        const std::string ind = indicatief(src);
        if (!is_head_row(src) || text::substr(ind, 6, 1) != "0") continue;
        const double a = numeric(src, "calcbedrag");
        // An item left blank in the schedule does not erase the price in the document.
        if (a == 0 && numeric(src, "prijs") == 0) continue;
        if (!seek_head(t, src.get("indicatief").as_string())) continue;
        const std::string item = text::left(ind, 6);
        const bool tail = item.starts_with("9");
        const double q_src = numeric(src, "hoeveelhd"), q = numeric(t, "hoeveelhd");
        // The price follows from the source's own amount and quantity, 500 for 10 giving 50. Items
        // beginning with 9 and items without a quantity use the stored price.
        double p = q_src != 0 && !tail ? text::round(a / q_src, 2) : numeric(src, "prijs");
        const std::string unit_src = text::alltrim(src.get("eenheid").as_string());
        if (unit_src == "EUR") p = 1;
        const std::string text_src = text::alltrim(item_text(src, ind));
        const std::string text_doc = text::alltrim(item_text(t, ind));
        // The source text may be longer than the document's but has to begin with it; otherwise
        // equal hoofdcode values suffice. An empty document text matches any source text.
        const bool same_text_or_code =
            text_src.starts_with(text_doc) ||
            trimmed_text(src, "hoofdcode") == trimmed_text(t, "hoofdcode");
        // Items beginning with 9 are not compared on unit. For the others unit and code_hvh must
        // agree, except that agreements from 2015 on may differ in code_hvh.
        const bool same_kind =
            tail ||
            (unit_src == text::alltrim(t.get("eenheid").as_string()) &&
             (trimmed_text(src, "code_hvh") == trimmed_text(t, "code_hvh") || agreement2015));
        if (!same_text_or_code || !same_kind) continue;
        if (undo) undo->nieuweactie("DIVERSE", "23", item);
        double amount = a;
        // When the quantities differ, the amount is worked out again for the document's quantity:
        // 500 for 10 becomes 600 for 12. Equal quantities keep the source amount without a second
        // rounding.
        if (q_src != q && !tail && text::alltrim(t.get("eenheid").as_string()) != "EUR")
            amount = text::round(p * q, 2);
        // The administration receives the amount alone; the estimate's amount and price stay as
        // they were.
        if (admin_module) {
            t.set("admibedrag", amount);
            continue;
        }
        if (agreement2015 && starts_with_any(item, {"91", "92", "93", "94"})) {
            t.set("calcperc", numeric(src, "calcperc"));
            p = 1;
        }
        t.set("calcbedrag", amount);
        t.set("prijs", p);
    }
    after_schedule(start.recno, start.filter);
}

void calc::after_schedule(long start, const std::function<bool()>& filter)
{
    // Closes the step from open_schedule before recalcall runs.
    if (undo_interface* undo = window_->undo()) undo->nieuwafsluiten();
    table& t = s_.select(alias_);
    t.set_filter(filter);
    if (l_.fold_mode != "ADMI") window_->show_calculation();
    recalcall();
    t.set_order("zp1");
    if (start > 0 && start <= t.reccount()) t.go(start);
    if (t.eof() || part(t) != "23") {
        if (t.seek(value("23"), {.near = true})) t.skip(2);
    }
    window_->repaint();
    window_->zetpositie();
    window_->refresh_toolbar();
}

} // namespace tarnok
