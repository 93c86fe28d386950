// Which rows of the document a bestek or an estimate prints, and the print copy
// made ready for the line loop.

#include "calc/calc.h"
#include "document/locals.h"
#include "platform/text/strings.h"
#include "print/engine/print_job.h"
#include "print/layouts/calculatie_line.h"
#include "reports/bestek/bestek_builder_p.h"

#include <algorithm>
#include <map>
#include <set>

namespace tarnok {

namespace {

bool contains(const std::string& s, std::string_view what)
{
    return s.find(what) != std::string::npos;
}

bool contains_any(const std::string& s, std::initializer_list<std::string_view> what)
{
    return std::any_of(what.begin(), what.end(),
                       [&](std::string_view w) { return contains(s, w); });
}

bool begins(const std::string& s, std::string_view start)
{
    return s.rfind(start, 0) == 0;
}

// An item's number of six significant characters.
bool six_characters(const print_row& r)
{
    return text::len(trimmed_number(r)) == 6;
}

bool blank(const std::string& s)
{
    return text::alltrim(s).empty();
}

template <class P> void remove_rows(std::vector<bestek_copy_row>& rows, P pred)
{
    std::erase_if(rows, [&](const bestek_copy_row& r) { return pred(r.p); });
}

// A bound of six characters; a shorter or blank one leaves the part whole.
bool item_bound(const std::string& bound)
{
    return text::len(bound) == 6 && !blank(bound);
}

} // namespace

// The references into the job are taken once here, so the builder must not outlive the job it
// prints. Without a host `locals_` is null, which is why `prepare` tests it before writing the
// framework totals.
bestek_builder::bestek_builder(print_job& job, page_totals& totals, bestek_window_state& window,
                               bool llnewpage, std::string selectie)
    : job_(job), totals_(totals), window_(window), o_(job.options), r_(job.raw),
      s_(job.printcontrol), v_(job.document_values()),
      locals_(job.host ? job.host->print_locals() : nullptr), llnewpage_(llnewpage),
      selectie_(std::move(selectie))
{
}

// The steps build on one another. `set_up` reads the document and sets the flags that choose the
// selection, a selection fills `rows_`, and `prepare` hands those rows to `job_.rawtemp` and
// empties `rows_`. From there on the work is on the print copy, so a step that needs `rows_` has
// to come before `prepare`.
bool bestek_builder::run()
{
    set_up();
    if (estimate_)
        select_estimate();
    else
        select_bestek();
    prepare();
    if (estimate_) estimate_amounts();
    line_loop();
    appendices();
    return result_;
}

void bestek_builder::set_up()
{
    doc_ = read_document(job_);
    // "calculatievorad" begins with "calculatie", so `vorad_` implies `estimate_` and such a print
    // goes through `select_estimate`, where `business_unit_selection` narrows it further.
    estimate_ = text::left(o_.afdruk, 10) == "calculatie";
    vorad_ = text::left(o_.afdruk, 15) == "calculatievorad";
    // The kind of document is read from the width of its stored fields, not from an option the
    // user sets.
    notice_ = doc_.indicatief_width == 9;
    calc_only_ = doc_.defi_inh_width == 3;
    r_.fold_mode = "BSTK";
    r_.fold_all = 1;
    r_.rawlogopagina = -1;
    r_.besteksoort = doc_.besteksoort;
    const int year = v_.s_versie;
    // The year is mapped to one of four editions: 1998 gives "1995", 2000 gives "2000", 2003 gives
    // "2005" and 2012 gives "2010". 2000 is an exact match, so 2001 already falls in the "2005"
    // group.
    r_.jaarversie = year < 2000 ? "1995" : year == 2000 ? "2000" : year < 2010 ? "2005" : "2010";
    r_.ainhoud.clear();
    // The print copy belongs to the job and may still hold the rows of an earlier print, so both
    // the rows and the current position start afresh.
    job_.rawtemp.rows.clear();
    job_.rawtemp.current = 0;
    high_rate_ = high_vat_rate(doc_.has_d831, job_.host ? job_.host->today_yyyymmdd() : 0);
}

// Copies the rows of the document that may appear in a bestek into `rows_`, then narrows them step
// by step: body texts and notes, the options per part, the ranges asked for, and last the tail
// items of part "23". The document copy `doc_` itself stays as read.
void bestek_builder::select_bestek()
{
    const bool draft = o_.isconcept == 1;
    for (const bestek_copy_row& r : doc_.rows) {
        const std::string& part = r.p.bestekdeel;
        // Parts are compared as two-character text, which orders correctly because of the leading
        // zero: "05" < "23" < "40".
        if (part < "05" || part > "40") continue;
        if (contains_any(r.p.indicatief, {"CC", "KP", "VG", "QQ", "ZZ", "OA", "OC"})) continue;
        if (contains(r.p.versie_rb, "*")) continue;
        if (part == "06" || part == "39" || part == "27" || part == "29") continue;
        // Rows coded "A" stay only in a draft that asks for instructions; `fetch_instructions`
        // below runs under the same condition.
        if (r.p.code_aanw == "A" && !(draft && o_.b_aanwijzingen == 1)) continue;
        rows_.push_back(r);
    }
    if (draft && o_.b_aanwijzingen == 1) fetch_instructions(job_, rows_);
    if (draft) {
        if (o_.b_rompteksten == 1) {
            std::vector<bestek_copy_row> out;
            out.reserve(rows_.size());
            for (std::size_t i = 0; i < rows_.size(); ++i) {
                bestek_copy_row row = rows_[i];
                const bool body = first_text_line(row.p) && six_characters(row.p) && i > 0;
                if (!body) {
                    // The item's later lines make room for the body text.
                    out.push_back(row);
                    continue;
                }
                bestek_copy_row own = row;
                own.p.regelnr = 2;
                own.p.eenheid.clear();
                own.p.hoeveelhd = 0;
                row.p.tekstrtf = rows_[i - 1].p.tekstrtf;
                out.push_back(row);
                out.push_back(own);
                std::size_t j = i + 1;
                // The later lines of the same item move up by one to keep line numbers unique
                // after the insertion. Part and number are both compared, since the same number
                // can occur in another part.
                for (; j < rows_.size() && rows_[j].p.bestekdeel == row.p.bestekdeel &&
                       rows_[j].p.indicatief == row.p.indicatief && rows_[j].p.regelnr >= 2;
                     ++j) {
                    bestek_copy_row later = rows_[j];
                    later.p.regelnr += 1;
                    out.push_back(later);
                }
                // The loop's own increment then lands on `j`, the first row that was not
                // renumbered here. Without this step the later lines would be added a second time.
                i = j - 1;
            }
            rows_ = std::move(out);
        }
        if (o_.b_notities == 0)
            remove_rows(rows_, [](const print_row& p) { return position(p) == "OB"; });
    } else {
        // Outside a draft the "OB" rows go whatever `b_notities` says; in a draft that option
        // decides.
        remove_rows(rows_, [](const print_row& p) { return position(p) == "OB"; });
        // A zero quantity stays zero, so the replacement touches only items that have a quantity.
        if (v_.s_open && v_.s_overeenkomst && v_.s_versie < 2015)
            for (bestek_copy_row& r : rows_)
                if (r.p.bestekdeel == "23" && r.p.hoeveelhd != 0) r.p.hoeveelhd = 9999999.99;
    }

    // How a part is narrowed once its option lets it print: by the chapter of `vanpost`, by a
    // range of items, by a range of provisions, or not at all.
    enum class cut { chapter, none, items, provisions };
    const bool since_2005 = v_.s_versie >= 2005;
    // For each part the option that switches it on and the way it is cut. Part "10" follows
    // `b_deel0` from 2005 on and shares `b_deel1` with part "11" before that.
    const std::map<std::string, std::pair<int, cut>> parts = {
        {"05", {o_.b_vrij1, cut::chapter}},
        {"10", {since_2005 ? o_.b_deel0 : o_.b_deel1, cut::chapter}},
        {"11", {o_.b_deel1, cut::chapter}},
        {"21", {o_.b_deel21, cut::chapter}},
        {"22", {o_.b_verklaring, cut::none}},
        {"23", {o_.b_deel22, cut::items}},
        {"30", {o_.b_deel3, cut::provisions}},
        {"32", {o_.b_vrij2, cut::chapter}},
        {"38", {o_.b_vrij3, cut::chapter}},
        {"40", {o_.b_biljet, cut::none}},
    };
    const std::string chapter = text::left(o_.vanpost, 2);
    remove_rows(rows_, [&](const print_row& p) {
        const auto it = parts.find(p.bestekdeel);
        // A part missing from the table has no option of its own and stays whole.
        if (it == parts.end()) return false;
        const auto [option, how] = it->second;
        if (option == 0) return true;
        const bool keyed = !blank(p.indicatief);
        switch (how) {
        case cut::chapter:
            // The chapter counts only for the part named in `vandeel`; other parts are not cut by
            // it. With `vandeel` "21" and `vanpost` "210000" part "21" keeps the rows starting
            // with "21", and its rows without a number go as well.
            return !o_.vanpost.empty() && o_.vandeel == p.bestekdeel &&
                   text::left(p.indicatief, 2) != chapter;
        case cut::items: {
            const std::string n = item_number(p);
            // Both bounds are inclusive and compared as text: with `tmpost` "219990" item "219990"
            // stays and "220010" goes. Rows without a number stay, since no range can place them.
            return keyed && ((item_bound(o_.vanpost) && n < o_.vanpost) ||
                             (item_bound(o_.tmpost) && n > o_.tmpost));
        }
        case cut::provisions: {
            const std::string n = text::left(p.indicatief, 6);
            // Unlike the item bounds, a provision bound needs no full six characters; any bound
            // that is not blank is applied.
            return keyed && ((!blank(o_.vanbepaling) && n < o_.vanbepaling) ||
                             (!blank(o_.tmbepaling) && n > o_.tmbepaling));
        }
        case cut::none:
            break;
        }
        return false;
    });
    std::erase_if(
        rows_, [](const bestek_copy_row& r) { return r.p.bestekdeel == "23" && r.defisel == 2; });

    // Marks the first text line of headings short enough for the option. With a value of 2 chapter
    // "21" gets the mark and item "210010" does not; numbers starting with "9" are left out.
    if (o_.nieuwepaginabijxcijfers > 0)
        for (bestek_copy_row& r : rows_)
            if (first_text_line(r.p) && !begins(item_number(r.p), "9") &&
                int(text::len(trimmed_number(r.p))) <= o_.nieuwepaginabijxcijfers)
                r.p.opmaakcode = "1";

    auto tail = [](const print_row& p, std::string_view start) {
        return p.bestekdeel == "23" && begins(item_number(p), start);
    };
    remove_rows(rows_, [&](const print_row& p) {
        return tail(p, "99") || tail(p, "92") || tail(p, "93") || tail(p, "94");
    });
    // The one-off costs print as a whole, heading and all, once one of their rows has a
    // real main code; the clean-up of empty tail items then drops those without text.
    const bool real91 = std::any_of(rows_.begin(), rows_.end(), [&](const bestek_copy_row& r) {
        return tail(r.p, "91") && text::left(r.p.hoofdcode, 6) != "000000";
    });
    if (!real91) remove_rows(rows_, [&](const print_row& p) { return tail(p, "91"); });
    if (!notice_) remove_rows(rows_, [&](const print_row& p) { return tail(p, "96"); });
    if (v_.issap) remove_rows(rows_, [&](const print_row& p) { return tail(p, "900"); });
    r_.printbestek = true;
}

// Fills `rows_` for an estimate. The range and the exclusions by row kind are tested per row while
// copying. The later steps need the list as a whole, because they replace one part by another or
// drop an item by the amount on one of its lines.
void bestek_builder::select_estimate()
{
    auto in_range = [&](const print_row& p) {
        const std::string key = p.bestekdeel + p.indicatief;
        // Without bounds an estimate takes the parts "05", "06", "23" and "38".
        if (o_.vandeel.empty() && o_.tmdeel.empty())
            return p.bestekdeel == "05" || p.bestekdeel == "06" || p.bestekdeel == "23" ||
                   p.bestekdeel == "38";
        // The key is cut to the length of the bound, so a bound is an inclusive prefix. With
        // `tmdeel` "2322" every row of chapter 22 in part "23" stays, and a key starting with
        // "2323" goes.
        if (!o_.vandeel.empty() && text::left(key, text::len(o_.vandeel)) < o_.vandeel)
            return false;
        if (!o_.tmdeel.empty()) {
            if (text::left(key, text::len(o_.tmdeel)) > o_.tmdeel) return false;
            if (o_.vandeel.empty() && p.bestekdeel < "05") return false;
        }
        return true;
    };
    // Most rows are taken: room for all of them saves moving the copies as the list grows.
    rows_.reserve(rows_.size() + doc_.rows.size());
    for (const bestek_copy_row& r : doc_.rows) {
        const print_row& p = r.p;
        if (!in_range(p)) continue;
        const bool cc = contains(p.indicatief, "CC");
        // With `level` set, `c_tarieven` decides for "CC" rows of every kind. Without it the "W"
        // rows follow `c_werkpakketten` and the others follow `c_tarieven`.
        if (cc && v_.level && o_.c_tarieven == 0) continue;
        if (cc && !v_.level && o_.c_tarieven == 0 && p.aard_regel != "W") continue;
        if (cc && !v_.level && o_.c_werkpakketten == 0 && p.aard_regel == "W") continue;
        if (contains_any(p.indicatief, {"KP", "VG", "QQ", "ZZ", "OA", "OB"})) continue;
        if (p.bestekdeel == "27" || contains(p.versie_rb, "*")) continue;
        rows_.push_back(r);
    }
    auto in23 = [](const print_row& p) { return p.bestekdeel == "23"; };
    if (o_.c_budgetten == 0)
        remove_rows(rows_,
                    [&](const print_row& p) { return in23(p) && begins(item_number(p), "99"); });
    if (o_.c_werkbeschrijvingen == 0)
        remove_rows(rows_, [&](const print_row& p) {
            if (!in23(p)) return false;
            const std::string pos = position(p);
            if (pos == "CC" || pos == "OC") return false;
            return !(pos == "00" && p.regelnr <= 1);
        });
    if (o_.c_subpostennietafdrukken == 1)
        remove_rows(rows_, [&](const print_row& p) {
            // The sixth character tells a sub-item from its main item: "210011" goes, "210010"
            // stays, and a heading, with a space there, stays too.
            const std::string c = sixth(p);
            return in23(p) && c > "0" && c != " ";
        });
    const bool has06 = std::any_of(rows_.begin(), rows_.end(), [](const bestek_copy_row& r) {
        return r.p.bestekdeel == "06";
    });
    // When the document has rows in part "06" and `iscalcvrijdeel` is set, they take the place of
    // part "05". The old "05" rows must go before the renaming, or both sets would end up in one
    // part. In the other cases the line after this block drops part "06".
    if (v_.iscalcvrijdeel && has06) {
        remove_rows(rows_, [](const print_row& p) { return p.bestekdeel == "05"; });
        for (bestek_copy_row& r : rows_)
            if (r.p.bestekdeel == "06") r.p.bestekdeel = "05";
    }
    remove_rows(rows_, [](const print_row& p) { return p.bestekdeel == "06"; });
    // Comes after the renaming above, so that "vrijvoor" also finds the rows that came from part
    // "06".
    if (vorad_) business_unit_selection();

    if (o_.c_bedrag0nietafdrukken == 1) {
        // A main item goes with its sub-items (the same first five characters).
        std::set<std::string> main_items, sub_items;
        for (const bestek_copy_row& r : rows_) {
            const print_row& p = r.p;
            if (in23(p) && p.regelnr == 0 && position(p) == "00" && six_characters(p) &&
                p.calcbedrag == 0) {
                if (sixth(p) == "0")
                    main_items.insert(text::left(item_number(p), 5));
                else
                    sub_items.insert(item_number(p));
            }
        }
        remove_rows(rows_, [&](const print_row& p) {
            if (!in23(p) || blank(p.indicatief)) return false;
            const std::string n = item_number(p);
            return main_items.count(text::left(n, 5)) > 0 || sub_items.count(n) > 0;
        });
    }
    if (o_.c_notities == 0)
        remove_rows(rows_, [](const print_row& p) { return position(p) == "OC"; });
}

// Narrows the estimate to one section of a print split by unit: the free part before, the parts
// from "32" on after, or otherwise the items of part "23" whose unit is `selectie_`.
void bestek_builder::business_unit_selection()
{
    if (selectie_ == "vrijvoor") {
        std::erase_if(rows_, [](const bestek_copy_row& r) { return r.p.bestekdeel != "05"; });
        return;
    }
    if (selectie_ == "vrijna") {
        std::erase_if(rows_, [](const bestek_copy_row& r) { return r.p.bestekdeel < "32"; });
        return;
    }
    std::erase_if(rows_, [](const bestek_copy_row& r) {
        return r.p.bestekdeel != "23" || begins(item_number(r.p), "9");
    });
    std::map<std::string, std::string> unit;
    for (const bestek_copy_row& r : rows_)
        if (r.p.regelnr == 0) unit[item_number(r.p)] = r.sapbo;
    for (bestek_copy_row& r : rows_)
        r.sapbo = unit[item_number(r.p)];
    std::erase_if(rows_, [&](const bestek_copy_row& r) {
        // Rows without a number belong to no unit and stay in each section. Trailing spaces are
        // ignored on both sides.
        return !blank(r.p.indicatief) && text::rtrim(r.sapbo) != text::rtrim(selectie_);
    });
}

// Moves the selection into the print copy and makes it ready for the line loop. The clean-up, the
// filler rows, the marks and the font size follow in this order because each works on the result
// of the one before.
void bestek_builder::prepare()
{
    print_rows& t = job_.rawtemp;
    load_print_rows(t, rows_, doc_);
    rows_.clear();
    if (estimate_ && (v_.s_overeenkomst || v_.s_deelopdracht) && v_.s_versie >= 2015 && locals_) {
        const auto [binnen, buiten] = framework_totals(job_, t);
        locals_->s_totaalbinnen = binnen;
        locals_->s_totaalbuiten = buiten;
        // `v_` was filled in the constructor, before these totals were known, so they are set
        // there as well as in the locals.
        v_.s_totaalbinnen = binnen;
        v_.s_totaalbuiten = buiten;
    }
    // Parts without text of their own go from a bestek; an estimate keeps its
    // items however few.
    if (!estimate_ && !notice_) {
        r_.removeemptystaartposten(t);
        r_.del_empty(t);
    }
    // A free part that holds only its title (as a new document's) would start a page of
    // its own with nothing but the header behind the estimate.
    if (estimate_)
        for (const char* part : {"05", "38"})
            r_.del_emptyhulp(t, part);
    const auto in23 = std::count_if(t.rows.begin(), t.rows.end(),
                                    [](const print_row& p) { return p.bestekdeel == "23"; });
    // With one to three rows in part "23", ten rows without text are added, numbered 1 to 10 and
    // padded on the left to six characters. They come after the clean-up of empty rows and are
    // added at the end, so the copy has to be sorted again to bring them into their part.
    if (in23 > 0 && in23 < 4) {
        for (int n = 1; n <= 10; ++n) {
            print_row filler;
            filler.bestekdeel = "23";
            filler.indicatief = text::padl(std::to_string(n), 6) + "00";
            t.rows.push_back(filler);
        }
        sort_main_order(t.rows);
    }
    if (!(notice_ && o_.nota_achterelkaar == 1) && o_.c_nieuwepaginabijxcijfers > 0)
        for (print_row& p : t.rows)
            if (first_text_line(p) && !begins(item_number(p), "9") &&
                int(text::len(trimmed_number(p))) <= o_.c_nieuwepaginabijxcijfers)
                p.opmaakcode = "1";
    haalinschrijvers(job_, doc_);
    int cleared = 0;
    // The first two numbered rows of part "23" lose their mark, whether it was stored or set just
    // above. This must therefore follow both marking steps.
    for (print_row& p : t.rows)
        if (cleared < 2 && p.bestekdeel == "23" && !blank(p.indicatief)) {
            p.opmaakcode.clear();
            ++cleared;
        }
    r_.settabs();
    s_.fontname(o_.fontname);
    s_.fontsize(o_.fontgrootte);
    fontsize23_ = o_.fontgrootte23;
    // The fitted size replaces the chosen one, and is asked for after the tabs and the font have
    // been set, with the final rows in the print copy.
    if (o_.isfontgrootte23passen == 1) fontsize23_ = r_.bepaalfontgrootte();
    t.current = 0;
}

} // namespace tarnok
