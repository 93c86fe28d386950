// Element names of the items and headings of part "23": the first-match lists of format
// 1.71 and the composition of format 1.5, for the row under the cursor.

#include "rawexchange/rsxw_p.h"

#include "platform/text/strings.h"

namespace tarnok::raw::rsxw {

namespace {

// Chooses the XML element names for the row under the cursor from its post number and the kind of
// document being written. The number is padded to six characters and classified, then tested from
// specific to general, so an early return shadows what stands below it. Format 1.71 has one ladder
// per element, and a second set for the bid form; format 1.5 gets its four names in one go, mostly
// a stem plus a suffix held in the writer. Nothing here changes the writer, but w.cur must point
// at an existing row.
struct row_facts
{
    // Six characters wide, blanks included, so "91" is held as "91    " and a test for "91 " can
    // tell the two-digit heading from "911".
    std::string number;
    // heading and zero both look at the sixth character and exclude each other; a body row with
    // neither is a follow-up item. sub_heading goes by length and can be true together with
    // heading.
    bool tail, heading, zero, sub_heading;
    bool begins(std::string_view p) const { return number.substr(0, p.size()) == p; }
    bool first3(std::string_view p) const { return text::padr(number, 3).substr(0, 3) == p; }
};

row_facts facts(const writer& w)
{
    row_facts f;
    f.number = text::padr(post_of(w.r()), 6);
    // The length without trailing blanks gives the depth of a heading: "95" gives 2, "951" gives 3
    // and counts as a sub-heading, "950010" gives 6 and does not.
    const std::size_t significant = text::len(text::rtrim(f.number));
    f.tail = f.begins("9");
    // text::substr counts from 1, unlike std::string::substr, so this is the last of the six
    // characters. "101010" is a zero item, "101011" a follow-up and "1010" a heading.
    f.heading = text::substr(f.number, 6, 1) == " ";
    f.zero = text::substr(f.number, 6, 1) == "0";
    f.sub_heading = significant >= 3 && significant <= 5;
    return f;
}

// call_off() holds in format 1.71 only, so in format 1.5 this comes down to the agreement flag.
bool ro(const writer& w)
{
    return w.agreement() || w.call_off();
}

} // namespace

// The first match wins, so the order of the tests is part of the rule. Short headings and reserved
// numbers come before the prefix tests that would accept them too: "918870" tested after
// begins("91") would be named as an ordinary item.
std::string el_post(const writer& w)
{
    const row_facts f = facts(w);
    const bool n = w.notice();
    if (f.number.substr(0, 2) == "9 ") return "dl22.staart.1cijfer";
    if (f.first3("91 "))
        return n       ? "dl22.staart.2cijfer.ek.nvi"
               : ro(w) ? "dl22.staart.2cijfer.krt.ro"
                       : "dl22.staart.2cijfer.ek";
    if (f.first3("95 "))
        return n ? "dl22.staart.2cijfer.stelpost.nvi" : "dl22.staart.2cijfer.stelpost";
    if (f.first3("96 "))
        return n ? "dl22.staart.2cijfer.bijdrage.nvi" : "dl22.staart.2cijfer.bijdrage";
    if (f.number == "918870")
        return ro(w) ? "dl22.staart.6cijfer.krt.ro" : "dl22.staart.6cijfer.krt";
    if (f.number == "918880") return "dl22.staart.6cijfer.ek.ovr";
    if (f.number == "919990") return "dl22.staart.6cijfer.ek.tot";
    // These three totals have an .ro form, which must be tried before the plain names for the same
    // numbers below.
    if (ro(w)) {
        if (f.number == "929990") return "dl22.staart.6cijfer.uk.ro";
        if (f.number == "939990") return "dl22.staart.6cijfer.ak.ro";
        if (f.number == "949990") return "dl22.staart.6cijfer.wr.ro";
    }
    if (f.number == "929990") return "dl22.staart.6cijfer.uk";
    if (f.number == "939990") return "dl22.staart.6cijfer.ak";
    if (f.number == "949990") return "dl22.staart.6cijfer.wr";
    // What arrives here are 91 numbers without a name of their own. "911" gives the tussenhfd name
    // and "910010" the item name; a notice has one name for both.
    if (f.begins("91")) {
        if (n) return "dl22.staart.6cijfer.0.ek.nvi";
        return f.sub_heading ? "dl22.staart.tussenhfd.ek" : "dl22.staart.6cijfer.0.ek";
    }
    if (f.begins("95")) {
        if (n) return "dl22.staart.6cijfer.0.stelpost.nvi";
        return f.sub_heading ? "dl22.staart.tussenhfd.stelpost" : "dl22.staart.6cijfer.0.stelpost";
    }
    if (f.begins("96")) {
        if (ro(w)) return "dl22.staart.6cijfer.0.bijdrage.ro";
        // notice() is also true for an open notice, so the narrower test has to come first. The
        // zero items at the end of this function keep the same order.
        if (w.notice_open()) return "dl22.staart.6cijfer.0.bijdrage.nvi.ro";
        if (n) return "dl22.staart.6cijfer.0.bijdrage.nvi";
        return "dl22.staart.6cijfer.0.bijdrage";
    }
    // Takes the tail numbers that no test above has claimed, for example "920010", and keeps them
    // out of the body tests that follow.
    if (f.tail) return "dl22.staart.6cijfer.0";
    if (f.heading) return n ? "dl22.bpost.tussenhoofd.nvi" : "dl22.bpost.tussenhoofd";
    // Follow-up items differ only between a notice and the rest. The kinds tested below this line
    // matter for zero items alone.
    if (!f.zero) return n ? "dl22.bpost.6cijfer.volg.nvi" : "dl22.bpost.6cijfer.volg";
    if (w.statement()) return "dl22.bpost.6cijfer.0.meer.minder";
    if (w.call_off()) return "dl22.bpost.6cijfer.0.do";
    if (w.agreement()) return "dl22.bpost.6cijfer.0.ro";
    if (w.notice_open()) return "dl22.bpost.6cijfer.0.nvi.ro";
    if (n) return "dl22.bpost.6cijfer.0.nvi";
    return "dl22.bpost.6cijfer.0";
}

// Follows the order of el_post, so that the number element belongs to the same class as the item
// element around it. Only the "91 " heading looks at the document kind here; "918870" has the same
// number name in an agreement as elsewhere.
std::string el_postnr(const writer& w)
{
    const row_facts f = facts(w);
    if (f.number.substr(0, 2) == "9 ") return "dl22.staart.nr1";
    if (f.first3("91 ")) return ro(w) ? "dl22.staart.nr2.krt.ro" : "dl22.staart.nr2.ek";
    if (f.first3("95 ")) return "dl22.staart.nr2.stelpost";
    if (f.first3("96 ")) return "dl22.staart.nr2.bijdrage";
    if (f.number == "918870") return "dl22.staart.nr6.krt";
    if (f.number == "918880") return "dl22.staart.nr6.ek.ovr";
    if (f.number == "919990") return "dl22.staart.nr6.ek.tot";
    if (f.number == "929990") return "dl22.staart.nr6.uk";
    if (f.number == "939990") return "dl22.staart.nr6.ak";
    if (f.number == "949990") return "dl22.staart.nr6.wr";
    if (f.begins("91"))
        return f.sub_heading ? "dl22.staart.tussenhoofdnr.ek" : "dl22.staart.nr6.0.ek";
    if (f.begins("95"))
        return f.sub_heading ? "dl22.staart.tussenhoofdnr.stelpost" : "dl22.staart.nr6.0.stelpost";
    if (f.begins("96")) return "dl22.staart.nr6.0.bijdrage";
    if (f.tail) return "dl22.staart.nr6.0";
    if (f.heading) return "dl22.bpost.tussenhoofdnr";
    if (!f.zero) return "dl22.bpost.nr6.volg";
    return "dl22.bpost.nr6.0";
}

std::string el_eenheid(const writer& w)
{
    const row_facts f = facts(w);
    // Comes before the general test because a 95 row in a call-off order keeps the plain tail
    // name, while its other tail rows get .ro.
    if (f.begins("95") && w.call_off()) return "dl22.staart.eenheid";
    if (w.agreement() || w.notice_open() || w.call_off()) {
        // Follow-up items in the body keep the plain name even in these kinds: in an agreement
        // "101010" gives dl22.eenheid.res.verpl.ro, but "101011" gives dl22.eenheid.res.verpl.
        if (!f.tail && !f.zero && !f.heading) return "dl22.eenheid.res.verpl";
        return f.tail ? "dl22.staart.eenheid.ro" : "dl22.eenheid.res.verpl.ro";
    }
    return f.tail ? "dl22.staart.eenheid" : "dl22.eenheid.res.verpl";
}

std::string el_hoeveelheid(const writer& w)
{
    const row_facts f = facts(w);
    // Also true for a tail number such as "910011", which is why each branch below asks for the
    // tail before it uses this.
    const bool follow_up = !f.zero && !f.heading;
    if (f.begins("95") && w.call_off()) return "dl22.staart.hoev.res.verpl.stelpost";
    if (w.call_off()) {
        if (f.tail) return "dl22.staart.hoev.res.verpl.ro";
        return follow_up ? "dl22.hoev.ter.inl" : "dl22.hoev.res.verpl.do";
    }
    // An agreement or open notice is settled completely in this branch, so its 95 rows take the
    // general .ro tail name and do not reach the stelpost test below.
    if (w.agreement() || w.notice_open()) {
        if (f.tail) return "dl22.staart.hoev.res.verpl.ro";
        return follow_up ? "dl22.hoev.ter.inl" : "dl22.hoev.res.verpl.ro";
    }
    if (f.begins("95")) return "dl22.staart.hoev.res.verpl.stelpost";
    if (f.tail) return "dl22.staart.hoev.res.verpl";
    if (follow_up) return "dl22.hoev.ter.inl";
    if (w.statement()) return "dl22.hoev.res.verpl.meer.minder";
    return "dl22.hoev.res.verpl";
}

namespace {

// Sorts the document into the three name sets of the bid form: A for a framework bid form or an
// agreement, B for the two meerminder flags, C for the rest. A is tested first and wins when flags
// of both are set. The call-off flag is not consulted, so a call-off order with none of these
// flags falls under C.
char bid_group(const writer& w)
{
    if (w.loc.s_inschr_raamovereenkomst || w.loc.s_overeenkomst) return 'A';
    if (w.loc.s_inschr_staatmeerminder || w.loc.s_stmeerminder) return 'B';
    return 'C';
}

} // namespace

std::string el_ins_post(const writer& w)
{
    const row_facts f = facts(w);
    const char g = bid_group(w);
    // The mark of the group does not sit in one fixed place: group A has
    // "ins.stt.ro.staart.6cijfer.0.ek" but "ins.stt.staart.6cijfer.0.uk.ro". The names can
    // therefore not be put together from a stem and a suffix.
    auto pick = [g](const char* a, const char* b, const char* c) {
        return std::string(g == 'A' ? a : g == 'B' ? b : c);
    };
    if (f.number.substr(0, 2) == "9 ") return "dl22.staart.1cijfer";
    if (f.first3("91 ")) return g == 'A' ? "dl22.staart.2cijfer.krt.ro" : "dl22.staart.2cijfer.ek";
    if (f.first3("95 ")) return "dl22.staart.2cijfer.stelpost";
    if (f.first3("96 ")) return "dl22.staart.2cijfer.bijdrage";
    // Groups B and C share the names of the next three numbers. The tests must stay above the 91
    // prefix, which matches all three.
    if (f.number == "918870")
        return g == 'A' ? "ins.stt.staart.6cijfer.0.krt.ro" : "ins.stt.staart.6cijfer.0.krt";
    if (f.number == "918880")
        return g == 'A' ? "ins.stt.ro.staart.6cijfer.0.ek.ovr" : "ins.stt.staart.6cijfer.0.ek.ovr";
    if (f.number == "919990")
        return g == 'A' ? "ins.stt.ro.staart.6cijfer.0.ek.tot" : "ins.stt.staart.6cijfer.0.ek.tot";
    if (f.begins("91")) {
        if (g == 'C' && f.sub_heading) return "dl22.staart.tussenhfd.ek";
        return pick("ins.stt.ro.staart.6cijfer.0.ek", "ins.stt.meer.minder.staart.6cijfer.0.ek",
                    "ins.stt.staart.6cijfer.0.ek");
    }
    // Unlike el_post, there is no separate case for the total: "929990" and "920010" get the same
    // name. The same goes for 93 and 94.
    if (f.begins("92"))
        return pick("ins.stt.staart.6cijfer.0.uk.ro", "ins.stt.meer.minder.staart.6cijfer.0.uk",
                    "ins.stt.staart.6cijfer.0.uk");
    if (f.begins("93"))
        return pick("ins.stt.staart.6cijfer.0.ak.ro", "ins.stt.meer.minder.staart.6cijfer.0.ak",
                    "ins.stt.staart.6cijfer.0.ak");
    if (f.begins("94"))
        return pick("ins.stt.staart.6cijfer.0.wr.ro", "ins.stt.meer.minder.staart.6cijfer.0.wr",
                    "ins.stt.staart.6cijfer.0.wr");
    if (f.begins("95")) {
        if (g == 'C' && f.sub_heading) return "dl22.staart.tussenhfd.stelpost";
        return pick("ins.stt.ro.staart.6cijfer.0.stelpost",
                    "ins.stt.meer.minder.staart.6cijfer.0.stelpost",
                    "ins.stt.staart.6cijfer.0.stelpost");
    }
    if (f.begins("96"))
        return pick("ins.stt.staart.6cijfer.0.bijdrage.ro",
                    "ins.stt.meer.minder.staart.6cijfer.0.bijdrage",
                    "ins.stt.staart.6cijfer.0.bijdrage");
    // Body rows need no further tests, since inschrijvingsstaat names its headings itself and asks
    // for a name here for zero items only.
    return pick("ins.stt.bpost.6cijfer.0.ro", "ins.stt.meer.minder.bpost.6cijfer.0",
                "ins.stt.bpost.6cijfer.0");
}

// Has to stay in step with el_ins_post, because the result becomes the child of the element named
// there. The bid group matters for the "91 " heading alone.
std::string el_ins_postnr(const writer& w)
{
    const row_facts f = facts(w);
    if (f.number.substr(0, 2) == "9 ") return "dl22.staart.nr1";
    if (f.first3("91 "))
        return bid_group(w) == 'A' ? "dl22.staart.nr2.krt.ro" : "dl22.staart.nr2.ek";
    if (f.first3("95 ")) return "dl22.staart.nr2.stelpost";
    if (f.first3("96 ")) return "dl22.staart.nr2.bijdrage";
    if (f.number == "918870") return "dl22.staart.nr6.krt";
    if (f.number == "918880") return "dl22.staart.nr6.ek.ovr";
    if (f.number == "919990") return "dl22.staart.nr6.ek.tot";
    if (f.begins("91"))
        return f.sub_heading ? "dl22.staart.tussenhoofdnr.ek" : "dl22.staart.nr6.0.ek";
    if (f.begins("92")) return "dl22.staart.nr6.uk";
    if (f.begins("93")) return "dl22.staart.nr6.ak";
    if (f.begins("94")) return "dl22.staart.nr6.wr";
    if (f.begins("95"))
        return f.sub_heading ? "dl22.staart.tussenhoofdnr.stelpost" : "dl22.staart.nr6.0.stelpost";
    if (f.begins("96")) return "dl22.staart.nr6.0.bijdrage";
    return "dl22.bpost.nr6.0";
}

// Depends on tail and group only; the exceptions that el_eenheid makes for 95 rows and follow-up
// items do not exist in the bid form.
std::string el_ins_eenheid(const writer& w)
{
    const bool tail = facts(w).tail;
    if (bid_group(w) == 'A') return tail ? "dl22.staart.eenheid.ro" : "dl22.eenheid.res.verpl.ro";
    return tail ? "dl22.staart.eenheid" : "dl22.eenheid.res.verpl";
}

std::string el_ins_hoeveelheid(const writer& w)
{
    const row_facts f = facts(w);
    switch (bid_group(w)) {
    case 'A':
        return f.tail ? "ins.stt.staart.hoev.res.verpl.ro" : "ins.stt.hoev.res.verpl.ro";
    case 'B':
        // In group B these two numbers take the name without "staart", and 918880 keeps "staart"
        // but drops the meer.minder ending. All three must be caught before the general tail name.
        if (f.number == "918870" || f.number == "919990") return "ins.stt.hoev.res.verpl";
        if (f.number == "918880") return "ins.stt.staart.hoev.res.verpl";
        if (f.begins("95")) return "ins.stt.staart.hoev.res.verpl.stelpost";
        return f.tail ? "ins.stt.staart.hoev.res.verpl.meer.minder"
                      : "ins.stt.hoev.res.verpl.meer.minder";
    default:
        if (f.begins("95")) return "ins.stt.staart.hoev.res.verpl.stelpost";
        return f.tail ? "ins.stt.staart.hoev.res.verpl" : "ins.stt.hoev.res.verpl";
    }
}

// Expects an item row. A body row that is not a zero item is named as a follow-up without a check
// for headings, which belong to heading_names15.
names15 item_names15(const writer& w)
{
    const row_facts f = facts(w);
    // Appended as it stands, so the suffix has to bring its own leading dot; an empty one leaves
    // the plain name.
    const std::string& s = w.item_suffix;
    const bool n = w.notice(), open = w.notice_open(), st = w.statement(), ag = w.agreement();
    if (!f.tail) {
        if (f.zero)
            return {"dl22.bpost.6cijfer.0" + s, "dl22.bpost.nr6.0", "dl22.eenheid.res.verpl",
                    open ? "dl22.hoev.res.verpl.mop"
                    : n  ? "dl22.hoev.res.verpl"
                         : "dl22.hoev.res.verpl" + s};
        return {n ? "dl22.bpost.6cijfer.volg.nvi" : "dl22.bpost.6cijfer.volg",
                "dl22.bpost.nr6.volg", "dl22.eenheid.res.verpl", "dl22.hoev.ter.inl"};
    }
    const std::string unit = "dl22.staart.eenheid";
    // open is tested before n because an open notice is a notice too. It ends in .nvi.mop on the
    // item but in .mop alone on the quantity. A statement gets both names bare, whatever
    // item_suffix holds.
    if (f.begins("91"))
        return {open ? "dl22.staart.6cijfer.0.ek.nvi.mop"
                : n  ? "dl22.staart.6cijfer.0.ek.nvi"
                : st ? "dl22.staart.6cijfer.0.ek"
                     : "dl22.staart.6cijfer.0.ek" + s,
                "dl22.staart.nr6.0.ek", unit,
                open      ? "dl22.staart.hoev.res.verpl.mop"
                : ag      ? "dl22.staart.hoev.res.verpl" + s
                : st || n ? "dl22.staart.hoev.res.verpl"
                          : "dl22.staart.hoev.res.verpl" + s};
    if (f.begins("92") || f.begins("93") || f.begins("94"))
        return {st ? "dl22.staart.6cijfer.0" : "dl22.staart.6cijfer.0" + s, "dl22.staart.nr6",
                unit, st ? "dl22.staart.hoev.res.verpl" : "dl22.staart.hoev.res.verpl" + s};
    // Here the suffix is reserved for a statement, an agreement and an open notice. An ordinary
    // notice has the fixed .nvi on the item, and the remaining kinds get the bare stem.
    if (f.begins("95"))
        return {st || ag || open ? "dl22.staart.6cijfer.0.stelpost" + s
                : n              ? "dl22.staart.6cijfer.0.stelpost.nvi"
                                 : "dl22.staart.6cijfer.0.stelpost",
                "dl22.staart.nr6.0.stelpost", unit,
                open       ? "dl22.staart.hoev.res.verpl.stelpost.mop"
                : st || ag ? "dl22.staart.hoev.res.verpl.stelpost" + s
                           : "dl22.staart.hoev.res.verpl.stelpost"};
    // There is no test for 96: staartposten passes over families 90 and 97 and higher, so 96 is
    // what remains of its items.
    return {st ? "dl22.staart.6cijfer.0.bijdrage" : "dl22.staart.6cijfer.0.bijdrage" + s,
            "dl22.staart.nr6.0.bijdrage", unit,
            open                 ? "dl22.staart.hoev.res.verpl.mop"
            : st || (n && !open) ? "dl22.staart.hoev.res.verpl"
                                 : "dl22.staart.hoev.res.verpl" + s};
}

names15 heading_names15(const writer& w)
{
    const row_facts f = facts(w);
    // The unit and quantity names stay empty, since a heading has neither.
    if (!f.tail)
        return {"dl22.bpost.tussenhoofd" + w.heading_suffix, "dl22.bpost.tussenhoofdnr", "", ""};
    std::string family;
    if (f.begins("91"))
        family = ".ek";
    else if (f.begins("95"))
        family = ".stelpost";
    else if (f.begins("96"))
        family = ".bijdrage";
    // Limited to the three families above: in a notice the heading "95" ends in .stelpost.nvi,
    // while "9" and "92" get no .nvi. The number element does not carry it in either case.
    const std::string notice = w.notice() && !family.empty() ? ".nvi" : "";
    const std::size_t significant = text::len(text::rtrim(f.number));
    if (significant > 2)
        return {"dl22.staart.tussenhfd" + family + notice, "dl22.staart.tussenhoofdnr" + family,
                "", ""};
    // Can only be 1 or 2, because a tail number starts with "9" and the longer ones have returned.
    // "9" gives dl22.staart.1cijfer with dl22.staart.nr1, "95" gives dl22.staart.2cijfer.stelpost
    // with dl22.staart.nr2.stelpost.
    const std::string l = std::to_string(significant);
    return {"dl22.staart." + l + "cijfer" + family + notice, "dl22.staart.nr" + l + family, "",
            ""};
}

} // namespace tarnok::raw::rsxw
