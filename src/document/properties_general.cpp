/*
 * Reads the general, currency and tenderer settings into `general_properties` and writes them back
 * to three places: settings records found by key, `locals`, and the fill-in fields between braces
 * in rows of parts 39 and 40. `tender_rows` finds those rows by their codes and `fill_field`
 * replaces what stands after the opening brace. The choices as read are kept beside the edited
 * ones, so that `write_tender_form` and `write_currency` can tell a changed choice from an
 * untouched one. Functions that take the table move its current row.
 */
#include "document/properties_general.h"

#include "document/document_table.h"
#include "document/settings_rows_p.h"
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"

namespace tarnok {

namespace {

using document::detail::ensure_row;
using document::detail::find_row;
using document::detail::text_of;

// A missing record and an empty one both read as an empty string.
std::string row_text(xbase::table& t, std::string_view key, const char* field = "tekst")
{
    return find_row(t, key) ? text::rtrim(t.get(field).as_string()) : std::string();
}

// Relies on `ensure_row` leaving the table on the record, since `set` writes to the current row.
void set_row(xbase::table& t, std::string_view key, const char* field, const std::string& value)
{
    ensure_row(t, key);
    t.set(field, value);
}

// Looks at the first 20 characters only, case counting, and the first needle found decides. An
// empty or unknown text falls back to "ARW 2016", so the result is always one of the listed
// choices.
std::string rules_choice(const std::string& stored)
{
    const std::string s = text::left(stored, 20);
    const std::pair<const char*, const char*> tests[] = {
        {"EG", "UAR EG 1991"}, {"2012", "ARW 2012"}, {"2016", "ARW 2016"}, {"2004", "ARW 2004"},
        {"2005", "ARW 2005"},  {"Ander", "Ander"},   {"2001", "UAR 2001"}};
    for (auto [needle, choice] : tests)
        if (s.find(needle) != std::string::npos) return choice;
    return "ARW 2016";
}

// The rows of `parts` in zp1 order for which `take` holds.
template <class F> std::vector<long> tender_rows(xbase::table& t, bool only_40, F take)
{
    // The record numbers are gathered before the caller changes a row, so a write cannot disturb
    // the walk. `take` is called with the table on the row under test and reads its fields from
    // there.
    std::vector<long> out;
    t.set_order(document::tag_zp1);
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string part = text::alltrim(t.get("bestekdeel").as_string());
        if ((part == "40" || (!only_40 && part == "39")) && take()) out.push_back(t.recno());
    }
    return out;
}

std::string code_hvh(const xbase::table& t)
{
    return t.get("code_hvh").as_string();
}

// A blank value becomes dots, so that the field stays visible in the form as one still to be
// filled in.
std::string or_dots(const std::string& value)
{
    const std::string v = text::rtrim(value);
    return v.empty() ? "....." : v;
}

// The plain text up to and including its first `open`, the value, and, when the text has
// a `close` after it, `close` with the rest after it trimmed; unchanged without `open`.
std::string fill_field(const std::string& s, const std::string& value, std::string_view open,
                       std::string_view close, bool keep_tail)
{
    // For "Naam {oud} te" and the value v, `keep_tail` gives "Naam {v}te", as the rest is trimmed;
    // without it the result ends at "Naam {v}" and the rest is dropped. With `keep_tail` and no
    // closing mark in the text, none is added.
    const auto o = s.find(open);
    if (o == std::string::npos) return s;
    std::string out = s.substr(0, o + open.size()) + document::fill_in_value(value);
    const auto c = s.find(close, o + open.size());
    if (keep_tail && c != std::string::npos)
        out += std::string(close) + text::alltrim(s.substr(c + close.size()));
    else if (!keep_tail)
        out += std::string(close);
    return out;
}

} // namespace

general_properties read_general_properties(xbase::table& t, const locals& l, bool isvaluta)
{
    general_properties p;
    p.omschrijving = row_text(t, "03000001");
    // The number itself lives in `locals`; the record only decides whether it is shown.
    if (find_row(t, "03000002")) p.besteknummer = l.besteknummer;
    p.netwerk = row_text(t, "03000026");
    p.projectplaats = row_text(t, "03000030");
    p.contactpersoon = row_text(t, "03000031");
    p.aanbesteding = rules_choice(row_text(t, "03000003"));
    if (p.aanbesteding == "Ander") {
        // The free text has no settings record of its own: it is read back from between the braces
        // of the first "r" row of part 40, where `write_tender_form` puts it.
        const auto r = tender_rows(t, true, [&] { return code_hvh(t) == "r"; });
        if (!r.empty()) {
            t.go(r.front());
            const std::string plain = rtf::rtf2tekst(t.get("tekstrtf").as_string());
            const auto o = plain.find('{');
            // Without an opening brace `c` becomes npos as well, so the one test below covers
            // either brace missing; the text then stays empty.
            const auto c = o == std::string::npos ? o : plain.find('}', o + 1);
            if (c != std::string::npos)
                p.aanbestedingtekst = text::rtrim(plain.substr(o + 1, c - o - 1));
        }
    }
    // With the currency switch off, a document in another currency, say USD, is shown as "Euro";
    // with it on, as "Zie tabblad". `write_currency` allows for the first case.
    const std::string currency = text::upper(text::alltrim(l.valuta_short));
    if (currency == "GLD")
        p.munteenheid = "Gulden";
    else if (currency == "EUR" || !isvaluta)
        p.munteenheid = "Euro";
    else
        p.munteenheid = "Zie tabblad";
    p.euro_in_print = l.calcineuro != 0;
    p.valuta_long = l.valuta_long;
    p.valuta_short = l.valuta_short;
    p.valuta_sign = l.valuta_sign;
    p.valuta_koers = l.valuta_koers;
    p.valuta_decimals = l.valuta_decimals;
    for (int n = 1; n <= 3; ++n) {
        tenderer& i = p.inschrijvers[n - 1];
        // The number is part of the key: tenderer 2 has his name in "02020001" and his other
        // details in "02020005".
        const std::string id = std::to_string(n);
        i.naam = row_text(t, "020" + id + "0001");
        // One record holds four values, spread over fields with other names. When it is missing,
        // all four stay empty.
        if (find_row(t, "020" + id + "0005")) {
            i.gevestigd = text::rtrim(t.get("tekst").as_string());
            i.kvk = text::rtrim(t.get("wpakket").as_string());
            i.contactpersoon = t.get("formule").as_string();
            i.functie = t.get("tekstrtf").as_string();
        }
    }
    // Taken last, once the choices are settled, as the baseline for what the user changed.
    p.oldsoortaanbesteding = p.aanbesteding;
    p.oldaanbestedingtekst = p.aanbestedingtekst;
    p.oldmunteenheid = p.munteenheid;
    return p;
}

void write_general(xbase::table& t, locals& l, const general_properties& p, bool network_mode)
{
    set_row(t, "03000001", "tekst", p.omschrijving);
    // The record is made without a value, because `read_general_properties` shows the number only
    // when it exists.
    ensure_row(t, "03000002");
    l.besteknummer = p.besteknummer;
    set_row(t, "03000030", "tekst", p.projectplaats);
    set_row(t, "03000031", "tekst", p.contactpersoon);
    if (network_mode) set_row(t, "03000026", "tekst", p.netwerk);
}

bool write_tender_form(xbase::table& t, const general_properties& p)
{
    // Tested on part 40 alone, though the loop below also fills rows of part 39.
    if (tender_rows(t, true, [] { return true; }).empty()) return false;
    for (const auto& field : {std::pair{"b", &p.besteknummer}, std::pair{"t", &p.omschrijving}})
        for (long rec : tender_rows(t, false, [&] { return code_hvh(t) == field.first; })) {
            const std::string* value = field.second;
            t.go(rec);
            // The row is filled in as plain text and stored that way; what followed the closing
            // brace goes, since the tail is not kept.
            const std::string plain = rtf::rtf2tekst(t.get("tekstrtf").as_string());
            if (plain.find('{') != std::string::npos)
                t.set("tekstrtf", fill_field(plain, or_dots(*value), "{", "}", false));
        }
    ensure_row(t, "03000004");
    // Must be the last of the two `ensure_row` calls: the two `set` calls below write to this
    // record.
    ensure_row(t, "03000003");
    t.set("hoeveelhd", 2000.0);
    t.set("tekst", p.aanbesteding);
    // Untouched rules leave the "r" row as it is, including wording that was edited in the form
    // itself.
    if (p.aanbesteding == p.oldsoortaanbesteding && p.aanbestedingtekst == p.oldaanbestedingtekst)
        return true;
    std::string rules;
    // "ARW 2016" gives "Aanbestedingsreglement Werken 2016"; "UAR 2001" matches none of the tests
    // and gets the last text.
    if (p.aanbesteding.find("ARW") != std::string::npos)
        rules = "Aanbestedingsreglement Werken " + text::right(p.aanbesteding, 4);
    else if (p.aanbesteding.find("EG") != std::string::npos)
        rules = "Uniform Aanbestedingsreglement EG 1991";
    else if (p.aanbesteding == "Ander")
        rules = p.aanbestedingtekst;
    else
        rules = "Uniform Aanbestedingsreglement 2001";
    const auto r = tender_rows(t, true, [&] { return code_hvh(t) == "r"; });
    if (r.empty()) return true;
    t.go(r.front());
    const std::string plain = rtf::rtf2tekst(t.get("tekstrtf").as_string());
    // Here the text after the closing brace is kept, unlike in the "b" and "t" rows.
    if (plain.find('{') != std::string::npos)
        t.set("tekstrtf", fill_field(plain, or_dots(rules), "{", "}", true));
    return true;
}

bool write_currency(locals& l, const general_properties& p)
{
    // The values of the currency page are taken as they are, and `calcineuro` is not touched.
    if (p.munteenheid == "Zie tabblad") {
        l.valuta_short = p.valuta_short;
        l.valuta_long = p.valuta_long;
        l.valuta_sign = p.valuta_sign;
        l.valuta_decimals = p.valuta_decimals;
        l.valuta_koers = p.valuta_koers;
        return false;
    }
    // A currency of its own that the page cannot show stays unless the user chose.
    const std::string current = text::upper(text::alltrim(l.valuta_short));
    // Example: a USD document shown as "Euro" and confirmed without a new choice. Without this
    // test OK would turn it into EUR.
    if (current != "GLD" && current != "EUR" && p.munteenheid == p.oldmunteenheid) return false;
    if (p.munteenheid == "Gulden") {
        l.valuta_short = "gld";
        l.valuta_long = "gulden";
        l.valuta_sign = "f";
        l.valuta_decimals = 2;
        l.valuta_koers = 1.00;
    } else {
        l.valuta_short = "EUR";
        l.valuta_long = "euro";
        l.valuta_sign = "EUR";
        l.valuta_decimals = 2;
        l.calcineuro = p.euro_in_print ? 1 : 0;
        // 2.20371 is the fixed number of guilders to the euro; it applies only with the euro print
        // switch on, otherwise the rate is 1.
        l.valuta_koers = p.euro_in_print ? 2.20371 : 1.00;
    }
    return true;
}

void write_tenderers(xbase::table& t, const locals& l, const general_properties& p)
{
    for (int n = 1; n <= 3; ++n) {
        const tenderer& i = p.inschrijvers[n - 1];
        const std::string id = std::to_string(n);
        set_row(t, "020" + id + "0001", "tekst", i.naam);
        ensure_row(t, "020" + id + "0005");
        t.set("tekst", i.gevestigd);
        // The registration number is cut to 12 characters for this field; the other three values
        // go in whole.
        t.set("wpakket", text::left(i.kvk, 12));
        t.set("formule", i.contactpersoon);
        t.set("tekstrtf", i.functie);
    }
    const bool calculation_only = t.field(t.require_field("defi_inh")).width == 3;
    // The settings records above are written for every document, the form's fields only from this
    // version on or in a calculation-only document. Versions compare as text, so an empty one
    // counts as older.
    if (l.biljetversie < "1.5" && !calculation_only) return;
    for (int n = 1; n <= 3; ++n) {
        const tenderer& i = p.inschrijvers[n - 1];
        const std::pair<const char*, const std::string*> fields[] = {{"c", &i.naam},
                                                                     {"w", &i.gevestigd},
                                                                     {"k", &i.kvk},
                                                                     {"n", &i.contactpersoon},
                                                                     {"i", &i.functie}};
        // Rows belong to a tenderer by letter: 1 is "a", 2 is "b", 3 is "c".
        const std::string letter(1, static_cast<char>('a' + n - 1));
        // Not a structured binding: clang 14 cannot capture one in the lambda.
        for (const auto& field : fields)
            for (long rec : tender_rows(t, false, [&] {
                     return t.get("code_aanw").as_string() == letter && code_hvh(t) == field.first;
                 })) {
                const std::string* value = field.second;
                t.go(rec);
                const std::string s = t.get("tekstrtf").as_string();
                if (rtf::is_rtf(s)) {
                    // In RTF source a bare brace opens a group, and the text itself starts with
                    // one, so the field is sought by its escaped form. Backslashes in the value
                    // are doubled, or a reader would take them for the start of a control word.
                    if (s.find("\\{") != std::string::npos)
                        t.set("tekstrtf",
                              fill_field(s, text::strtran(or_dots(*value), "\\", "\\\\"), "\\{",
                                         "\\}", true));
                } else if (s.find('{') != std::string::npos) {
                    t.set("tekstrtf", fill_field(s, or_dots(*value), "{", "}", true));
                }
            }
    }
}

} // namespace tarnok
