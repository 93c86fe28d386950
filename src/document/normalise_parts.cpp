// The normalisation steps that renew parts of the document beside the items: the
// contribution form, fixed paragraphs, tender parts, tariffs, surcharge items, layered
// calculation lines, the tender and new-document texts.
#include "app/procedures/questions.h"
#include "document/document_table.h"
#include "document/normalise_p.h"
#include "platform/files/lookup.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace tarnok::document::detail {

namespace fs = std::filesystem;

namespace {

fs::path data_file(const document_settings& settings, const std::string& name)
{
    if (auto found = files::find_nocase(data_folder_of(settings) / name)) return *found;
    return {};
}

std::string plain(const std::string& text)
{
    return text.rfind("{\\rtf", 0) == 0 ? rtf::read(text).plain_text() : text;
}

// The text with the first fill-in field (from `open` to `close`) holding `name`.
std::string fill_first_field(const std::string& txt, const std::string& open,
                             const std::string& close, const std::string& name)
{
    const long a = text::at(open, txt);
    if (a == 0) return txt;
    std::string out = text::left(txt, a - 1) + open + fill_in_value(name);
    const long b = text::at(close, txt);
    if (b > 0)
        out += close + text::alltrim(text::substr(txt, b + static_cast<long>(close.size())));
    return out;
}

} // namespace

void normaliser::replace_in_texts(const std::string& p, const std::string& from,
                                  const std::string& to)
{
    each(
        [&] {
            for (auto f : {"tekstrtf", "tekst"}) {
                const std::string v = t.get(f).as_string();
                if (v.find(from) != std::string::npos) t.set(f, text::strtran(v, from, to));
            }
        },
        p);
}

void normaliser::append_part_from(const fs::path& file, const std::string& p)
{
    auto src = open_source(file);
    std::vector<long> rows;
    for (src->go_top(); !src->eof(); src->skip())
        if (src->get("bestekdeel").as_string() == p) rows.push_back(src->recno());
    for (long n : rows) {
        src->go(n);
        t.append_blank();
        for (int f = 0; f < t.field_count(); ++f)
            if (src->has_field(t.field(f).name)) t.set(f, src->get(t.field(f).name));
    }
}

void normaliser::contribution_form()
{
    // 5. The contribution form of the data folder, for a bestek or an agreement.
    if ((l.s_isbstk || l.s_overeenkomst) && two_character_defi()) {
        const fs::path form = data_file(settings, "Bijdrageformulier.bst");
        if (form.empty()) return;
        delete_part("50");
        append_part_from(form, "50");
        replace_in_texts("50", "19%", "21%");
    } else
        delete_part("50");
}

void normaliser::refresh_fixed_paragraphs()
{
    // 13. A fixed paragraph whose text is a number takes its text from the general file.
    const fs::path general = existing(context.general_file);
    if (general.empty()) return;
    auto src = open_source(general);
    const bool rtf = src->has_field("tekstrtf");
    auto fixed = [&](const std::string& p, const std::string& paragraph) {
        return (p == "10" && paragraph <= context.last_paragraaf_10) ||
               (p == "11" && paragraph <= "06") || (p == "21" && paragraph <= "02");
    };
    // Only these parts hold fixed paragraphs.
    for (const std::string p : {"10", "11", "21"})
        each(
            [&] {
                const std::string paragraph = text::left(code(), 2);
                if (regelnr() != 0 || text::right(code_trim(), 2) != "00" ||
                    !fixed(p, paragraph) || text::val(text::strtran(str("tekst"), ";", "")) <= 0)
                    return;
                std::string fresh;
                for (src->go_top(); !src->eof(); src->skip())
                    if (src->get("bestekdeel").as_string() == p &&
                        text::left(src->get("indicatief").as_string(), 2) == paragraph &&
                        src->get("regelnr").as_number() == 0 &&
                        !text::alltrim(src->get("tekst").as_string()).empty()) {
                        fresh = rtf ? src->get("tekstrtf").as_string()
                                    : text::rtrim(src->get("tekst").as_string());
                        break;
                    }
                set("tekstrtf", fresh);
            },
            p);
}

void normaliser::new_tender_parts()
{
    // 14. A new tender form takes the standard tender parts; new notices and budgets none.
    if (!nieuw) return;
    if (!context.sjabloongebruikt && l.s_inschr) {
        fs::path standard = data_file(settings, "dbstk2015.dbf");
        if (standard.empty())
            standard = data_folder_of(settings) / "dbstk2015.dbf"; // its open reports the error
        delete_part("39");
        delete_part("40");
        append_part_from(standard, "39");
        append_part_from(standard, "40");
    }
    if (notice() || calculation_only())
        for (auto p : {"39", "22", "40", "50"})
            delete_part(p);
}

void normaliser::renumber_part1_paragraph04()
{
    // 15. Paragraph 04 of part 1 numbered 0, 1, 2, ... when its lines start at 5.
    if (l.s_versie < 2005 || !exists("1104")) return;
    if (regelnr() != 0) return;
    t.skip();
    if (t.eof() || regelnr() != 5) return;
    double n = 0;
    std::vector<long> rows;
    each(
        [&] {
            if (text::left(code(), 2) == "04" && text::len(code_trim()) > 2)
                rows.push_back(t.recno());
        },
        "11");
    for (long rec : rows) {
        t.go(rec);
        set("regelnr", n++);
    }
}

void normaliser::tail_units()
{
    // 18. The tail items from 919990 on carry the currency as unit.
    if (!exists_item("919990") || regelnr() != 0) return;
    if (!text_of("eenheid").empty() && !text_of("code_hvh").empty()) return;
    const bool agreement_open = l.s_overeenkomst && l.s_open;
    for (; !t.eof() && part() == "23"; t.skip()) {
        if (!real_item() || !tail_item() || text::substr(code(), 6, 1) != "0" ||
            position() != "00" || regelnr() > 1)
            continue;
        set("eenheid", l.valuta_short);
        if (agreement_open) continue;
        const std::string hvh = text_of("code_hvh");
        if (l.s_inschr) {
            if (hvh != "N" && hvh != "O") set("code_hvh", "N");
        } else
            set("code_hvh", group() == "95" ? "V" : "N");
    }
}

void normaliser::registration_forms()
{
    // 25. Registration forms: line numbers of form 70, and tabs alone in a fill-in field.
    int count = 0;
    each(
        [&] {
            const std::string c = code();
            if (regelnr() == 1 && text::left(c, 2) == "70" && text_of("postext").empty() &&
                text::substr(c, 3, 1) != " ") {
                char number[12];
                std::snprintf(number, sizeof number, "%03d", ++count);
                set("postext", text::rtrim(text::substr(c, 3)) + text_of("hoofdcode"));
                set("indicatief", std::string("70 ") + number);
            }
            const std::string tekst = str("tekst");
            if (tekst.find("{\t}") != std::string::npos)
                set("tekst", text::strtran(tekst, "{\t}", "{ \t}"));
        },
        "60");
}

void normaliser::tariff_list()
{
    // 27. The tariff list of a document whose prices follow the tariffs.
    if (!l.s_tari_aut || l.s_admin || !exists("80")) return;
    renew_title("80", "Tarieven in dit bestek");
    each(
        [&] {
            if (text::alltrim(code()).empty()) return;
            if (text_of("nivo").empty()) set("nivo", "00");
            set("code_aanw", "1");
        },
        "80");
}

void normaliser::surcharge_items()
{
    // 28. The company-unit surcharge items of the ERP link.
    if (!settings.issap || !calculation_only()) return;
    static const char* const labels[] = {"Toeslag uren vast", "Toeslagen uren",
                                         "Toeslagen materialen", "Toeslagen diensten"};
    const bool sapbo = t.has_field("sapbo");
    std::vector<row_fields> rows;
    auto add = [&](std::vector<row_fields> group, bool in_euro, const std::string& unit) {
        for (auto& row : group) {
            if (in_euro) row.emplace_back("eenheid", "EUR");
            if (sapbo) row.emplace_back("sapbo", unit);
            rows.push_back(std::move(row));
        }
    };
    for (std::size_t i = 0; i < l.opslagen.size(); ++i) {
        const auto& unit = l.opslagen[i];
        if (text::alltrim(unit[0]).empty()) continue;
        const std::string n = std::to_string(9000 + i);
        add(group_rows("23", n + "  00", "Toeslagen " + text::alltrim(unit[1]),
                       {"Toeslagen " + text::alltrim(unit[1])}, " ", "00"),
            false, unit[0]);
        for (int j = 0; j < 4; ++j) {
            std::string head = text::padr(labels[j], 60);
            if (j > 0)
                head += std::to_string(
                    static_cast<long>(text::round(text::val(unit[j + 1]) * 100, 0)));
            add(group_rows("23", n + std::to_string(j) + "000", head, {text::left(head, 50)},
                           "000000", "00"),
                true, unit[0]);
        }
    }
    renew_rows(
        "23", [&] { return text::left(code(), 3) == "900"; }, [] { return false; }, rows, true);
}

void normaliser::layered_calculation()
{
    // 29. Layered calculation: line kinds, and sequence numbers of the lines of an item.
    if (!l.level) return;
    const bool numbered = t.has_field("volgnr");
    std::map<std::string, bool> unnumbered;
    each(
        [&] {
            if (position() != "CC") return;
            if (text_of("aard_regel") != "O") set("aard_regel", "");
            if (numbered && real_item() && num("volgnr") == 0)
                unnumbered[text::left(code(), 6)] = true;
        },
        "23");
    for (auto& [item, _] : unnumbered) {
        zetmessage("Volgnummer aanpassen post " + item);
        std::vector<long> lines;
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (!t.deleted() && part() == "23" && text::left(code(), 6) == item &&
                position() == "CC" && text_of("aard_regel") != "O")
                lines.push_back(n);
        }
        double counter = 0;
        for (long n : lines) {
            t.go(n);
            if (regelnr() == 1) ++counter;
            set("volgnr", counter);
        }
    }
}

void normaliser::cost_splits_work_packages_and_empty_fill_ins()
{
    // 30 and 31 read different fields than they write, and 32 reads a text neither
    // writes, so one walk finds the rows of all three; 32's rows go after the others wrote.
    // 30. Cost-split rows take the version flag of their item's head row.
    // 31. The work package of a deficode's first line goes to all rows of that content.
    // By line code and content; a later first line wins, as it was written last.
    // 32. Empty fill-in rows are deleted.
    std::vector<long> rows, empty_fill_ins;
    std::map<std::pair<std::string, std::string>, std::string> packages;
    std::string memo;
    each(
        [&] {
            const stored::text pos = stored_position();
            if (pos == "FF") rows.push_back(t.recno());
            if (pos >= "01" && pos <= "98" && regelnr() == 1 && !text_of("wpakket").empty())
                packages[{code(), str("defi_inh")}] = str("wpakket");
            if (pos <= "99") {
                t.get_text(f_tekstrtf, memo);
                if (stored::rtrim(memo) == "{}") empty_fill_ins.push_back(t.recno());
            }
        },
        "23");
    // Where the walk over the part ends: the row after it, or none.
    const long after = t.eof() ? 0 : t.recno();
    t.set_order(tag_zp1);
    for (long rec : rows) {
        t.go(rec);
        const std::string item = text::left(code(), 6);
        std::string flag;
        for (t.skip(-1); !t.bof(); t.skip(-1))
            if (part() != "23" || text::left(code(), 6) != item ||
                (position() == "00" && regelnr() == 0)) {
                flag = str("versie_rb");
                break;
            }
        t.go(rec);
        set("versie_rb", flag);
    }
    if (!packages.empty())
        each(
            [&] {
                const auto found = packages.find({code(), str("defi_inh")});
                if (found != packages.end()) put("wpakket", found->second);
            },
            "23");
    // The work packages are part of the order: the deleted rows are listed as a walk
    // after them meets them.
    std::vector<std::pair<std::string, long>> in_order;
    for (long rec : empty_fill_ins) {
        t.go(rec);
        in_order.emplace_back(t.key_bytes(tag_zp1), rec);
    }
    std::sort(in_order.begin(), in_order.end());
    for (const auto& [key, rec] : in_order) {
        t.go(rec);
        remove_row();
    }
    if (after > 0)
        t.go(after);
    else if (!t.eof()) {
        t.go_bottom();
        t.skip();
    }
}

void normaliser::new_document_calculation()
{
    // 35. New documents: margin, tariff link, calculation set of the settings row.
    if (!nieuw) return;
    l.kantlijn = 270;
    if (!context.sjabloongebruikt) l.calc_tarievenkoppelen = false;
    if (exists("0200")) set("calcset", 0.0);
}

void normaliser::catalogue_year_in_tender_texts()
{
    // 39. Before catalogue 2010 the tender documents name the document's year.
    if (l.s_versie >= 2010) return;
    for (auto p : {"39", "40"})
        replace_in_texts(p, "2010", std::to_string(l.s_versie));
}

void normaliser::new_document_texts()
{
    // 41. New documents: contribution rate, tender rules, sub-order and budget rules.
    if (!nieuw) return;
    replace_in_texts("50", "19%", "21%");
    if (context.now.day() >= text::date::from_ymd(2013, 4, 1)) {
        if (exists("03000003")) set("tekst", "ARW 2016");
        for (t.go_top(); !t.eof(); t.skip()) {
            if (part() != "40" || text_of("code_hvh") != "r") continue;
            const std::string txt = plain(str("tekstrtf"));
            const long open = text::at("{", txt);
            if (open > 0) {
                const long close = text::at("}", txt);
                set("tekstrtf", text::left(txt, open) + "Aanbestedingsreglement Werken 2016" +
                                    (close > 0 ? text::substr(txt, close) : std::string()));
            }
            break;
        }
    }
    if (l.s_deelopdracht)
        each(
            [&] {
                if (position() == "00" && regelnr() <= 1) set("inraam", 1.0);
            },
            "23");
    if (calculation_only())
        each(
            [&] {
                if (group() == "96") remove_row();
            },
            "23");
}

void normaliser::tenderer_fields()
{
    // 42. The tenderers' names in the first fill-in field of their tender rows.
    std::map<std::string, std::string> names;
    for (auto [letter, key] : {std::pair{"a", "02010001"}, {"b", "02020001"}, {"c", "02030001"}})
        if (exists(key)) {
            const std::string name = text_of("tekst");
            names[letter] = name.empty() ? "....." : name;
        }
    for (auto p : {"39", "40"}) {
        std::vector<long> rows;
        each(
            [&] {
                if (text_of("code_hvh") != "n") return;
                const long here = t.recno();
                t.skip();
                const bool followed = !t.eof() && part() == p && text_of("code_hvh") == "w";
                t.go(here);
                if (followed) rows.push_back(here);
            },
            p);
        for (long rec : rows) {
            t.go(rec);
            set("code_hvh", "c");
            auto it = names.find(text_of("code_aanw"));
            if (it == names.end()) continue;
            const std::string txt = str("tekstrtf");
            if (txt.rfind("{\\rtf", 0) == 0) {
                if (txt.find("\\{") != std::string::npos)
                    set("tekstrtf", fill_first_field(txt, "\\{", "\\}", it->second));
            } else if (txt.find('{') != std::string::npos)
                set("tekstrtf", fill_first_field(txt, "{", "}", it->second));
        }
    }
}

bool normaliser::calculation_line_end_to_drop(std::string& txt) const
{
    const stored::text pos = stored_position();
    if (pos <= "99" || pos > "CC") return false;
    t.get_text(f_tekstrtf, txt);
    if (txt.rfind("{\\rtf", 0) == 0) return false;
    txt = text::rtrim(txt);
    return !txt.empty() && txt.back() == '\r';
}

void normaliser::drop_calculation_line_end()
{
    std::string txt;
    if (calculation_line_end_to_drop(txt)) set("tekstrtf", txt.substr(0, txt.size() - 1));
}

void normaliser::calculation_line_ends(const std::vector<long>* found)
{
    // 44. A plain calculation text loses a closing carriage return.
    if (!found) {
        each([&] { drop_calculation_line_end(); }, "23");
        return;
    }
    // The rows a walk over the part would meet, found before: the steps since changed no
    // order or text of the part, only deleted rows of it.
    for (long rec : *found) {
        t.go(rec);
        if (!t.deleted()) drop_calculation_line_end();
    }
    // Where that walk ends: on the row after the part, or at the end when it has none.
    if (seek_row(t, "23")) {
        xbase::seek_options after;
        after.near = true;
        t.seek(xbase::value(std::string("24")), after);
    }
}

} // namespace tarnok::document::detail
