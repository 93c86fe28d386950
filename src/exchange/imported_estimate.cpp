#include "exchange/imported_estimate.h"

#include "exchange/kpd_read.h"

#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "app/settings/recent_files.h"
#include "document/calc_interface.h"
#include "document/document_host.h"
#include "document/locals.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <fstream>
#include <iterator>

namespace tarnok::estimates {

using kpd::put_number;
using kpd::put_text;

void refuse_estimate(const std::string& file)
{
    xakkoord(padnaaminkorten(file, 30) + "\rDit bestand is geen leesbare begroting.", "Openen", 48);
}

std::string fit(const std::string& text, long width)
{
    return text::padr(text::left(text, width), width);
}

std::string head_text(const std::string& text, double amount)
{
    return fit(text, 50) + text::str(amount, 10, 2);
}

std::string element_text(const std::string& text, double price)
{
    return fit(text, 35) + text::str(text::round(price * 100, 0), 8, 0);
}

std::string currency_unit(const std::string& unit)
{
    const std::string u = text::lower(text::alltrim(unit));
    return u == "fl" || u == "gld" || u == "eur" || u == "euro" ? "EUR" : unit;
}

namespace {

std::string shown_of(const std::string& tekst, long width)
{
    return text::rtrim(text::strtran(text::left(tekst, width), "\r", ""));
}

} // namespace

void put_line_text(xbase::table& t, const std::string& tekst)
{
    put_text(t, "tekst", tekst);
    if (!t.has_field("tekstrtf")) return;
    const bool package = t.has_field("aard_regel") &&
                         text::alltrim(t.get("aard_regel").as_string()) == "W";
    put_text(t, "tekstrtf", shown_of(tekst, package ? 50 : 35));
}

double number_of(const std::string& text)
{
    return text::val(text::strtran(text::alltrim(text), ",", "."));
}

int foreign_rows::index(std::string_view field) const
{
    const std::string want = text::lower_ascii(field);
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i] == want) return static_cast<int>(i);
    return -1;
}

std::string foreign_rows::text(const std::vector<xbase::value>& row, std::string_view field) const
{
    const int i = index(field);
    if (i < 0 || static_cast<std::size_t>(i) >= row.size()) return {};
    const xbase::value& v = row[static_cast<std::size_t>(i)];
    return v.kind() == xbase::value_kind::character ? v.as_string() : std::string();
}

double foreign_rows::number(const std::vector<xbase::value>& row, std::string_view field) const
{
    const int i = index(field);
    if (i < 0 || static_cast<std::size_t>(i) >= row.size()) return 0;
    const xbase::value& v = row[static_cast<std::size_t>(i)];
    if (v.kind() == xbase::value_kind::number) return v.as_number();
    if (v.kind() == xbase::value_kind::character) return number_of(v.as_string());
    return 0;
}

std::optional<foreign_rows> read_foreign(xbase::session& s, const std::string& file,
                                         std::initializer_list<const char*> needed)
{
    static const char* const alias = "_vreemdetabel";
    const std::string selected = s.has_current() ? s.selected_alias() : std::string();
    foreign_rows out;
    bool ok = true;
    try {
        xbase::open_options ro;
        ro.read_only = true;
        ro.ignore_index = true;
        xbase::table& t = s.open(file, alias, ro);
        for (const xbase::field_def& f : t.fields())
            out.fields.push_back(text::lower_ascii(f.name));
        for (const char* f : needed)
            if (!out.has(f)) ok = false;
        if (ok)
            for (t.go_top(); !t.eof(); t.skip()) {
                if (t.deleted()) continue;
                std::vector<xbase::value> row;
                for (int i = 0; i < t.field_count(); ++i)
                    row.push_back(t.get(i));
                out.rows.push_back(std::move(row));
            }
    } catch (const std::exception&) {
        ok = false;
    }
    if (s.used(alias)) s.close(alias);
    if (!selected.empty() && s.used(selected)) s.select(selected);
    if (!ok) return std::nullopt;
    return out;
}

std::optional<std::vector<std::string>> text_lines(const std::string& file, long width,
                                                   bool keep_last)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            if (keep_last) out.push_back(text::left(text::from_cp1252(bytes.substr(start)), width));
            break;
        }
        out.push_back(text::left(text::from_cp1252(bytes.substr(start, end - start)), width));
        start = end + 1;
        if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
    }
    return out;
}

std::string columns(const std::string& line, long from, long to)
{
    return text::padr(text::substr(line, from, to - from + 1), to - from + 1);
}

void settle(lorvik_item& item)
{
    if (item.heading) {
        item.quantity = item.price = item.amount = 0;
        item.unit.clear();
        item.code.clear();
        return;
    }
    item.amount = text::round(item.quantity * item.price, 2);
    if (item.number.starts_with("9")) {
        item.quantity = 1;
        item.unit.clear();
    }
    if (text::upper(text::left(item.unit, 3)) == "EUR") {
        item.unit = "EUR";
        item.quantity = 1;
    }
}

bool estimate_engine_steps::apply(xbase::session& s, const std::string& alias,
                                  calc_interface& calc) const
{
    s.select(alias);
    for (const tariff& t : tariffs)
        calc.bewaartariefinbestek(t.code, t.text, t.unit, t.price);
    xbase::table& doc = s.select(alias);
    for (const auto& [recno, norm] : productions) {
        if (recno < 1 || recno > doc.reccount()) continue;
        doc.go(recno);
        calc.setproductie(norm);
    }
    if (before_refresh) before_refresh(s.select(alias), calc);
    s.select(alias);
    if (refresh_prices) calc.inschrijfprijzenrefresh("", "Z", true, "", false);
    s.select(alias);
    return true;
}

void append_row(xbase::table& t, const imported_row& r)
{
    t.append_blank();
    put_text(t, "bestekdeel", r.part);
    put_text(t, "indicatief", r.key);
    put_number(t, "regelnr", r.regelnr);
    put_text(t, "tekst", r.tekst);
    // The text of a head or text row, as the window shows it.
    if (!t.has_field("tekstrtf")) {
    } else if (!r.shown.empty() || r.part != "23") {
        put_text(t, "tekstrtf", r.shown.empty() ? r.tekst : r.shown);
    } else if (r.key.ends_with("CC")) {
        put_text(t, "tekstrtf", shown_of(r.tekst, r.aard_regel == "W" ? 50 : 35));
    } else {
        put_text(t, "tekstrtf", shown_of(r.tekst, 50));
    }
    put_text(t, "eenheid", r.eenheid);
    put_number(t, "hoeveelhd", r.hoeveelhd);
    put_text(t, "code_hvh", r.code_hvh);
    put_text(t, "hoofdcode", r.hoofdcode);
    put_text(t, "aard_regel", r.aard_regel);
    put_text(t, "wpakket", r.wpakket);
    put_text(t, "prod_norm", r.prod_norm);
    put_number(t, "aant_norm", r.aant_norm);
    if (!r.postext.empty()) put_text(t, "postext", r.postext);
    // The template has the numeric columns that an upgrade would fill from the text.
    if (r.has_prijs) put_number(t, "prijs", r.prijs);
    if (r.has_calcbedrag) put_number(t, "calcbedrag", r.calcbedrag);
    for (const auto& [field, v] : r.numbers)
        put_number(t, field.c_str(), v);
}

imported_estimate::imported_estimate(const estimate_context& c, document_host& window,
                                     tarnok::locals& l, std::string caption)
    : c_(c), w_(window), l_(l), t_(c.session.select(window.name())), caption_(std::move(caption))
{
    if (c_.isundo) {
        undo_was_ = *c_.isundo;
        *c_.isundo = false;
    }
    if (t_.has_tag("zp1")) t_.set_order("zp1");
    l_.Init();
}

imported_estimate::~imported_estimate()
{
    if (c_.isundo) *c_.isundo = undo_was_;
    zetmessage("");
    progress(1, 1, "");
}

void imported_estimate::delete_rows(const std::function<bool(const std::string& key)>& drop)
{
    const std::string order = t_.order();
    t_.set_order("");
    for (t_.go_top(); !t_.eof(); t_.skip())
        if (text::rtrim(t_.get("bestekdeel").as_string()) == "23" &&
            drop(t_.get("indicatief").as_string()))
            t_.remove();
    t_.pack();
    t_.set_order(order);
}

void imported_estimate::widen_columns()
{
    xbase::field_def hc = t_.field(t_.require_field("hoofdcode"));
    if (hc.width < 12) {
        hc.width = 12;
        t_.alter_field("hoofdcode", hc);
    }
    if (!t_.has_field("prod_norm")) {
        t_.add_field({"prod_norm", xbase::field_type::character, 10});
        if (!t_.has_field("aant_norm")) t_.add_field({"aant_norm", xbase::field_type::numeric, 8, 3});
    }
    if (t_.has_tag("zp1")) t_.set_order("zp1");
}

void imported_estimate::set_options(bool calc_columns, bool calc_module)
{
    l_.tarieveninbestek = 2;
    l_.s_projekt.clear();
    l_.s_tari_aut = true;
    if (calc_columns)
        l_.kolommencalc = "postnr;posttekst;posteenheid;postaantaltarief;postproductie;"
                          "posthoeveelheid;postcodehoeveelheid;postprijs;postbedrag;postbtw;";
    if (calc_module) {
        l_.fold_mode = "CALC";
        l_.fold_calc = 1;
        l_.fold_all = 3;
        l_.fold_romp = 1;
    }
}

void imported_estimate::insert(const imported_row& r)
{
    append_row(t_, r);
}

void imported_estimate::insert_item(const std::string& number, const std::string& text,
                                    double amount, const std::string& unit, double quantity,
                                    const std::string& code, const std::string& hoofdcode,
                                    const std::string& postext)
{
    imported_row r;
    r.key = text::padr(number, 6) + "00";
    r.tekst = head_text(text, amount);
    r.eenheid = unit;
    r.hoeveelhd = quantity;
    r.code_hvh = code;
    r.hoofdcode = hoofdcode;
    r.postext = postext;
    r.calcbedrag = amount;
    r.has_calcbedrag = text::len(text::rtrim(number)) >= 6;
    if (r.has_calcbedrag && quantity != 0) {
        r.prijs = text::round(amount / quantity, 5);
        r.has_prijs = true;
    }
    insert(r);
    r.regelnr = 1;
    r.tekst = text::left(text, 50);
    r.has_calcbedrag = r.has_prijs = false;
    insert(r);
}

void imported_estimate::set_record(const std::string& part, const std::string& key,
                                   const std::string& value)
{
    xbase::position_guard keep(t_);
    t_.set_order("");
    bool found = false;
    for (t_.go_top(); !t_.eof(); t_.skip())
        if (text::rtrim(t_.get("bestekdeel").as_string()) == part &&
            text::rtrim(t_.get("indicatief").as_string()) == key) {
            put_text(t_, "tekst", text::rtrim(value));
            found = true;
        }
    if (!found) {
        t_.append_blank();
        put_text(t_, "bestekdeel", part);
        put_text(t_, "indicatief", key);
        put_number(t_, "regelnr", part == "03" ? 1 : 0);
        put_text(t_, "tekst", text::rtrim(value));
    }
}

bool imported_estimate::has_item(const std::string& number)
{
    xbase::position_guard keep(t_);
    const std::string want = text::padr(number, 6) + "00";
    t_.set_order("");
    for (t_.go_top(); !t_.eof(); t_.skip())
        if (text::rtrim(t_.get("bestekdeel").as_string()) == "23" &&
            t_.get("indicatief").as_string() == want)
            return true;
    return false;
}

void imported_estimate::step(double done, double total)
{
    progress(done, total, caption_);
}

void imported_estimate::to_first_item()
{
    t_.set_order("zp1");
    long n = 0;
    for (t_.seek(xbase::value("23"), {.near = true});
         !t_.eof() && text::rtrim(t_.get("bestekdeel").as_string()) == "23"; t_.skip())
        if (++n == 3) return;
    t_.go_top();
}

void imported_estimate::finish()
{
    c_.session.select(w_.name());
    if (t_.has_tag("zp1")) t_.set_order("zp1");
    l_.save();
    c_.session.select(w_.name());
}

} // namespace tarnok::estimates
