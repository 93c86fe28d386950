// The general check of a repair: main codes and units, stray and damaged rows, head
// rows, the tariff list's texts, underlining and paragraph spacing.
#include "app/datafolder/index_rebuild.h"
#include "app/procedures/questions.h"
#include "document/repair_p.h"
#include "platform/rtf/reader.h"
#include "platform/rtf/writer.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

namespace tarnok::repair {

namespace {

std::string trimmed(const xbase::table& t, const char* field)
{
    return text::alltrim(t.get(field).as_string());
}

// The significant characters of a line code.
long significant(std::string_view indicatief)
{
    return static_cast<long>(text::len(text::alltrim(indicatief)));
}

// The comparison is exact, blanks included: "9 " in a list matches a 9 followed by a blank, not
// "95".
bool is_one_of(std::string_view s, std::initializer_list<std::string_view> list)
{
    for (std::string_view x : list)
        if (s == x) return true;
    return false;
}

void empty_units_and_main_codes(run& r)
{
    xbase::table& t = r.t;
    r.section("Lege hoofdcodes, lege eenheden:");
    xbase::table* cat = r.catalogue ? r.sv.s.find("cat") : nullptr;
    if (cat) cat->set_order("cat_h");
    std::string previous_group, previous_main, previous_content, previous_indicatief;
    for (t.go_top(); !t.eof(); t.skip()) {
        const bool item = r.item_row();
        const std::string group = r.group();
        if (item) {
            if (r.regelnr() == 0) zetmessage("Lege hoofdcodes: bezig met post " + r.item());
            if ((r.regelnr() == 0 || r.regelnr() == 1) && r.position() == "00" &&
                trimmed(t, "eenheid").empty() && cat) {
                if (cat->seek(trimmed(t, "hoofdcode"))) {
                    t.set("eenheid", cat->get("eenheid"));
                    r.line("post " + r.indicatief() + " " + line_number(r.regelnr()) +
                           "eenheid ingevuld");
                }
            }
            if (trimmed(t, "hoofdcode").empty()) {
                std::string main, content = "00";
                // The row before in the same group passes on its main code. Its content code goes
                // along too, unless the main code starts with "99", which keeps "00". If that
                // content is empty, the end of the previous line code decides: a final "0" gives
                // "09", another character "99".
                if (group == previous_group && !previous_main.empty()) {
                    main = previous_main;
                    if (!text::left(main, 2).starts_with("99")) {
                        content = previous_content;
                        if (content.empty())
                            content = text::right(text::rtrim(previous_indicatief), 1) == "0"
                                          ? "09"
                                          : "99";
                    }
                } else if (r.group_width() == 7 && text::substr(r.indicatief(), 7, 1) == "0") {
                    main = "000099";
                } else {
                    // With nothing to take over, the length of the item number decides: six
                    // significant characters give "999999", fewer give "000000".
                    main = significant(r.item()) == 6 ? "999999" : "000000";
                }
                t.set("hoofdcode", main);
                t.set("defi_inh", content);
            }
        }
        previous_group = group;
        // Read back after the filling above, so a code given to one row carries on to the next
        // empty rows of its group. Rows that are no item rows are remembered as well and can pass
        // on their code.
        previous_main = trimmed(t, "hoofdcode");
        previous_content = trimmed(t, "defi_inh");
        previous_indicatief = r.indicatief();
    }
}

// The first item row of a group sets the main code for the others. A code that is a leading part
// of it stays: under "123456" a row with "1234" is left alone, one with "1244" is overwritten.
void differing_main_codes(run& r)
{
    xbase::table& t = r.t;
    std::string group, main;
    for (t.go_top(); !t.eof(); t.skip()) {
        if (!r.item_row()) continue;
        if (r.regelnr() == 0)
            zetmessage("Afwijkende hoofdcodes binnen een post: bezig met post " + r.item());
        if (r.group() != group) {
            group = r.group();
            main = trimmed(t, "hoofdcode");
            continue;
        }
        const std::string own = trimmed(t, "hoofdcode");
        if (!main.starts_with(own)) t.set("hoofdcode", main);
    }
}

// Part + item number of the neighbour `step` rows away in the walk's order; empty past an
// end. The table returns to the row it was on.
std::string neighbour_item(run& r, long step)
{
    xbase::table& t = r.t;
    const long here = t.recno();
    t.skip(step);
    std::string key;
    // Stepping back from the first row sets bof but leaves that row current; without the test the
    // row would count as its own neighbour.
    if (!t.eof() && !t.bof()) key = r.part() + r.item();
    t.go(here);
    return key;
}

std::string neighbour_key(run& r)
{
    xbase::table& t = r.t;
    const long here = t.recno();
    t.skip();
    // The end of the table gives a key that no row has, so the last row counts as having no
    // companion.
    std::string key = t.eof() ? std::string("\x01") : r.part() + r.indicatief();
    t.go(here);
    return key;
}

// Which of the kind cases fits first; 0 none.
int kind_case(run& r)
{
    // The order of the tests decides. A code of six characters or fewer reaches 4 or 5, which
    // remove the row, only when the tests on kind "0" did not fit first.
    const xbase::table& t = r.t;
    const std::string ind = r.indicatief();
    const std::string two = text::left(ind, 2), three = text::left(ind, 3);
    const bool kind0 = t.get("aard_regel").as_string() == "0";
    const double aanw = text::val(t.get("code_aanw").as_string());
    if (kind0 &&
        (aanw > 0 || (sixth_blank(ind) && !is_one_of(two, {"9 ", "91", "92", "93", "94"}))))
        return 1;
    if (kind0 && r.regelnr() == 0 && !is_one_of(two, {"9 ", "92", "93", "94"})) return 2;
    // Compared as text: "910" up to "917" fit, "918" and "919" do not. "91 " sorts before "918"
    // and is therefore excluded by name.
    if (kind0 && two == "91" && three != "91 " && three < "918") return 3;
    const long n = significant(ind);
    if (n == 6) return 4;
    if (n >= 1 && n <= 5) return 5;
    if (r.regelnr() == 0) return 6;
    return 0;
}

void head_row_repairs(run& r)
{
    xbase::table& t = r.t;
    const long head = t.recno();
    const std::string item = r.item();
    t.skip();
    const bool has_next = !t.eof();
    const std::string next_plain = has_next ? r.plain() : std::string();
    t.go(head);

    if (text::alltrim(r.plain()).empty()) {
        t.set("tekstrtf", text::left(next_plain, 50));
        r.line("post " + item + " romptekst gevuld");
    }
    const std::string unit = text::upper(trimmed(t, "eenheid"));
    const double quantity = t.get("hoeveelhd").as_number();
    const double amount = t.get("calcbedrag").as_number();
    // Only when no "admi" table of this document is open. For an item starting with "95" a
    // quantity that is not 0 is handed to setinschrijfbedrag, and with quantity 0 an amount of 500
    // becomes the quantity. For other items quantity 1 with amount 500 becomes 0, while quantity 2
    // stays as it is.
    if (!r.sv.s.used(r.cfg.alias + "admi") && (unit == "GLD" || unit == "EUR") &&
        quantity != amount) {
        // The row after the head row takes the quantity only when it belongs to the same
        // item: in a damaged document it may be another item's, whose quantity must stay.
        auto set_both = [&](double q) {
            t.set("hoeveelhd", q);
            t.skip();
            if (!t.eof() && r.part() + r.item() == "23" + item) t.set("hoeveelhd", q);
            t.go(head);
        };
        if (item.starts_with("95")) {
            if (quantity != 0) {
                r.sv.calc.setinschrijfbedrag(t, quantity);
                t.go(head);
                r.line("repareren administratie:" + item + "inschrijfbedrag stelpost aangepast");
            } else {
                set_both(amount);
                r.line("repareren administratie:" + item + "hoeveelheid stelpost aangepast");
            }
        } else if (quantity == 1 && amount != 0) {
            set_both(0);
            r.line("repareren administratie:" + item + "hoeveelheid europost op 0 gezet");
        }
    }
    if (neighbour_key(r) != r.part() + r.indicatief()) {
        r.append_copy();
        t.set("regelnr", 1);
        t.go(head);
    }
}

// At a head row of part "30": a lone head row gets its twin. Returns with the walk on the
// row it stands on afterwards.
void part_30_head(run& r)
{
    xbase::table& t = r.t;
    const long head = t.recno();
    const std::string key = r.part() + r.indicatief();
    t.skip();
    if (t.eof()) {
        t.go(head);
        return;
    }
    // A next row with the same key is a twin already there. The walk then stays on that row and
    // the caller's skip passes it; visited as a head itself, it would get a further twin when
    // another head follows.
    if (r.regelnr() == 0 && r.part() + r.indicatief() != key) {
        t.go(head);
        const std::string former = t.get("opmaakcode").as_string();
        t.set("opmaakcode", "L");
        r.append_copy();
        // append_copy left the table on the twin, so the twin gets the former code back and the
        // original row keeps "L".
        t.set("opmaakcode", former);
        return; // the twin: the walk goes on after it
    }
}

void general_tests(run& r)
{
    xbase::table& t = r.t;
    zetmessage("Algemene testen");
    r.section("Algemene testen:");
    t.go_top();
    while (!t.eof()) {
        if (text::alltrim(r.indicatief()).empty()) {
            t.skip();
            continue;
        }
        if (r.item_row()) {
            const std::string own = r.part() + r.item();
            // A row with no row of the same item before or after it belongs to nothing and goes,
            // whatever its line number. So head_row_repairs only sees heads that have at least one
            // neighbour of their item.
            if (neighbour_item(r, 1) != own && neighbour_item(r, -1) != own) {
                r.line("post " + r.item() + " " + r.position() + " regelnr:" +
                       line_number(r.regelnr()) + " verwijderd, had geen relatie met bestekpost");
                t.remove();
                t.skip();
                continue;
            }
            switch (kind_case(r)) {
            case 1:
            case 2:
            case 3:
                t.set("aard_regel", "9");
                break;
            case 4:
            case 5:
                t.remove();
                break;
            case 6:
                head_row_repairs(r);
                break;
            default:
                break;
            }
        } else if (r.part() == "30" && r.regelnr() == 0) {
            part_30_head(r);
        }
        // "L" is kept on head rows only. Rows removed just above are left untouched; after
        // part_30_head the current row can be the one behind the head, and the test then applies
        // to that row.
        if (!t.deleted() && r.regelnr() > 0 && t.get("opmaakcode").as_string() == "L")
            t.set("opmaakcode", " ");
        t.skip();
    }
}

void administration_markers(run& r)
{
    const std::string alias = r.cfg.alias + "admi";
    if (!r.sv.s.used(alias)) return;
    xbase::position_guard keep(r.sv.s);
    xbase::table& a = r.sv.s.select(alias);
    a.clear_filter();
    // Every marker other than "*" becomes a blank, with the filter off so that hidden rows are
    // included.
    for (a.go_top(); !a.eof(); a.skip())
        if (a.get("wijziging").as_string() != "*") a.set("wijziging", " ");
    indexrebuild(r.sv.s, "admi", false, index_folders{r.cfg.data_folder, {}});
    r.sv.s.select(r.cfg.alias);
}

void tariff_list_texts(run& r)
{
    xbase::table& t = r.t;
    for (long rec : r.rows()) {
        t.go(rec);
        if (r.part() != "80" || text::alltrim(r.indicatief()).empty() ||
            !text::alltrim(r.plain()).empty())
            continue;
        const std::string number = text::alltrim(r.indicatief()) + trimmed(t, "wpakket");
        // A hit in the master data ends the search for this row, even when no text column is there
        // to copy from. Only a number unknown there is looked up among the items.
        if (r.sv.data.zoekelement(t.get("calcset").as_number(), trimmed(t, "nivo"), number)) {
            if (xbase::table* tari = r.sv.s.find("tari"); tari && tari->has_field("opmerking"))
                t.set("tekstrtf", tari->get("opmerking"));
            continue;
        }
        // rows() and this loop move the table away from the tariff row, so the text is read into a
        // value first and written after going back to `rec`. The first item row with exactly this
        // main code supplies it.
        for (long other : r.rows()) {
            t.go(other);
            if (r.part() == "23" && trimmed(t, "hoofdcode") == number) {
                const xbase::value text = t.get("tekstrtf");
                t.go(rec);
                t.set("tekstrtf", text);
                r.line("tarieftekst toegevoegd van:" + number);
                break;
            }
        }
        t.go(rec);
    }
}

void underline_off(run& r)
{
    xbase::table& t = r.t;
    for (long rec : r.rows()) {
        t.go(rec);
        if (r.part() != "23" || sixth_blank(r.indicatief())) continue;
        const std::string stored = t.get("tekstrtf").as_string();
        if (!rtf::is_rtf(stored)) continue; // plain text carries no underline
        rtf::document d = rtf::read(stored);
        bool underlined = false;
        for (long i = 0; i < d.size() && !underlined; ++i)
            underlined = d.format_at(i).underline;
        // Texts without underlining are not written, so their stored RTF stays as it was,
        // character for character.
        if (!underlined) continue;
        d.change_formats(0, d.size(), [](rtf::char_format& f) { f.underline = false; });
        t.set("tekstrtf", rtf::write(d));
    }
}

void paragraph_spacing(run& r)
{
    xbase::table& t = r.t;
    for (long rec : r.rows()) {
        t.go(rec);
        // Compared as text: parts such as "03" and an empty part are passed over, "05" and "23"
        // are handled.
        if (r.part() < "05") continue;
        const std::string stored = t.get("tekstrtf").as_string();
        const std::string bare = text::strtran(text::strtran(stored, "\\sb240", ""), "\\sa60", "");
        if (bare != stored) t.set("tekstrtf", bare);
    }
}

} // namespace

// The first two steps depend on their order. An empty main code is a leading part of any code, so
// differing_main_codes would leave it empty, and an empty first row would give its group nothing
// to compare with.
void general_check(run& r)
{
    empty_units_and_main_codes(r);
    differing_main_codes(r);
    general_tests(r);
    administration_markers(r);
    tariff_list_texts(r);
    underline_off(r);
    paragraph_spacing(r);
}

} // namespace tarnok::repair
