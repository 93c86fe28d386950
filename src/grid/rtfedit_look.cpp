// The look of the loaded line by the record's kind: colours, styles, greatest length,
// wrap width, fill-in fields and instruction text.
#include "document/heading_look.h"
#include "document/locals.h"
#include "grid/rtfedit.h"
#include "grid/rtfedit_record.h"
#include "grid/sheet.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <cmath>

namespace tarnok {

namespace {

// Colours are numbers with red in the lowest byte, then green times 256 and blue times 65536, the
// order from_colorref reads.
constexpr long grey = 128 + 128 * 256 + 128 * 65536;
constexpr long red = 255;
constexpr long magenta = 255 + 255 * 65536;
constexpr long pink = 255 + 128 * 256 + 200 * 65536;

bool is_note(const std::string& position)
{
    return position == "OA" || position == "OB" || position == "OC";
}

} // namespace

// Leaves the range selected and kleur unchanged, so a caller must select the whole text again and
// set kleur itself.
void rtfedit::colour_range(long start, long length, long c)
{
    if (length <= 0) return;
    control_.select(start, length);
    control_.set_sel_colour(rtf::rgb::from_colorref(std::uint32_t(c)));
}

// Colours what is selected, so callers select the whole text first; kleur then tells the editor
// which colour may be typed over.
void rtfedit::colour(long c)
{
    control_.set_sel_colour(rtf::rgb::from_colorref(std::uint32_t(c)));
    kleur = c;
}

void rtfedit::colour_all(long c)
{
    select_all();
    colour(c);
}

void rtfedit::set_wrap(double px)
{
    // Set only when it differs, which spares the control a needless new wrap.
    if (control_.wrap_width() != px) control_.set_wrap_width(px);
}

// The room between the text column and the next one, less 2: columns at 60 and 460 give 398.
// Without a layout, without a text column or with the text in the last column it is 1000.
double rtfedit::item_wrap(bool layout) const
{
    if (!layout) return 1000;
    for (int i = 1; i <= sheet_.kolomaantal; ++i) {
        if (!sheet_.kolom[std::size_t(i)]->istekst) continue;
        if (i == sheet_.kolomaantal) return 1000;
        return sheet_.kolom[std::size_t(i) + 1]->x - sheet_.kolom[std::size_t(i)]->x - 2;
    }
    return 1000;
}

double rtfedit::page_wrap(bool layout, int column) const
{
    // Without the layout, or with fewer columns than asked for, the wide 2000 is used, which also
    // keeps the column index in range.
    if (!layout || sheet_.kolomaantal < column) return 2000;
    return std::trunc(paginabreedte * sheet_.pixelspercm - sheet_.kolom[std::size_t(column)]->x);
}

double rtfedit::form_wrap() const
{
    const double first = sheet_.kolomaantal ? sheet_.kolom[1]->x : 20;
    return paginabreedte * sheet_.pixelspercm - first;
}

// Pairs the nth "{" with the nth "}" by count, not by nesting. In "Kleur {rood} mat" the braces at
// 6 and 11 vanish into the background, 7 to 10 become free, and 0 to 5 and 12 to 15 fixed. Only
// formats change, so the positions stay good throughout.
void rtfedit::fill_in(long fixed, long free, bool plain_fixed)
{
    const std::u32string& chars = control_.content().chars();
    const long length = long(chars.size());
    const long background = sheet_.window().fcbackground();
    auto fixed_stretch = [&](long from, long to) { // positions from 0, to excluded
        if (to <= from) return;
        colour_range(from, to - from, fixed);
        if (plain_fixed) {
            control_.set_sel_bold(false);
            control_.set_sel_underline(false);
        }
    };
    auto nth = [&](char32_t brace, int n) -> long {
        // Works on its own copy of n and gives -1 when the text has fewer of that brace.
        for (long i = 0; i < length; ++i)
            if (chars[std::size_t(i)] == brace && --n == 0) return i;
        return -1;
    };
    long start = 0;
    bool rest = true;
    for (int n = 1;; ++n) {
        const long p = nth(U'{', n);
        if (p < 0) break;
        fixed_stretch(start, p);
        colour_range(p, 1, background);
        const long q = nth(U'}', n);
        if (q < 0) {
            // Without a closing brace all that follows is free, and rest keeps the last step from
            // colouring it fixed.
            colour_range(p + 1, length - p - 1, free);
            rest = false;
            break;
        }
        if (q < p) {
            // A "}" before its "{": what follows the "{" stays fixed text.
            start = p + 1;
            // In "a}b{c" the first "{" is at 3 and the first "}" at 1: 0 to 2 become fixed, the
            // "{" vanishes, and the "c" is coloured fixed after the loop.
            continue;
        }
        colour_range(p + 1, q - p - 1, free);
        colour_range(q, 1, background);
        start = q + 1;
    }
    if (rest) fixed_stretch(start, length);
    // colour_range leaves kleur alone, so it is set here, also when the text has no fields and is
    // fixed throughout.
    kleur = free;
    select_all();
}

// Shadow is the mark of hidden text that is being shown, which lets the switch work both ways.
// Call it after the line has been coloured, since colouring the whole text afterwards would wipe
// out the instruction colour.
void rtfedit::instruction_text()
{
    const document_window& w = sheet_.window();
    const rtf::document& d = control_.content();
    // The changes are made on a copy, so that the control is touched only when something differs.
    rtf::document doc = d;
    if (w.has_locals() && const_cast<document_window&>(w).getlocals().showaanwijzing) {
        // Hidden text shows, shadowed, in the instruction colour.
        const auto instruction = rtf::rgb::from_colorref(std::uint32_t(sheet_.kleuraanwijzing));
        doc.change_formats(0, doc.size(), [&](rtf::char_format& f) {
            if (!f.hidden) return;
            f.hidden = false;
            f.shadow = true;
            f.colour = instruction;
        });
    } else {
        doc.change_formats(0, doc.size(), [](rtf::char_format& f) {
            // The way back: what was shown with a shadow becomes hidden again.
            if (f.shadow) {
                f.shadow = false;
                f.hidden = true;
            }
        });
        // A blank between a run of four dots and the start of hidden text.
        for (long i = doc.size() - 1; i >= 4; --i) {
            // The first hidden character after visible text is sought from the end backwards, so a
            // blank put in does not shift the positions still to be looked at. Ending at 4 leaves
            // room for the four dots before it.
            if (!doc.format_at(i).hidden || doc.format_at(i - 1).hidden) continue;
            if (doc.chars().substr(std::size_t(i - 4), 4) != U"....") continue;
            rtf::document blank;
            // The blank takes the format of the last dot and so stays visible: in "....abc" with
            // "abc" hidden it goes in at position 4.
            blank.append(U" ", doc.format_at(i - 1));
            doc.replace(i, 0, blank);
        }
    }
    if (doc == d) return;
    // Read before the content is replaced, so that the caller's selection can be set again
    // afterwards.
    const long start = control_.sel_start(), length = control_.sel_length();
    control_.set_content(std::move(doc));
    control_.select(start, length);
}

// Gives the loaded text its look by the current record, so the table must stand on the record that
// is being loaded. The cases set colour, style, length and wrap width; administration_rules comes
// last because it may lock what a case left open.
void rtfedit::look(bool layout, bool kopregels)
{
    select_all();
    // Heading lines get their width and nothing else; the administration rules are passed over
    // too.
    if (kopregels) {
        control_.set_wrap_width(2000);
        return;
    }
    const record_view r(sheet_.window().document_table());
    const std::string part = r.part();
    // Tested before the part, so a record with a blank indicatief is locked and bold whatever part
    // it belongs to.
    if (text::alltrim(r.indicatief()).empty()) {
        colour(sheet_.kleurlocked);
        control_.set_sel_bold(true);
    } else if (part == "23") {
        look_item(layout);
    } else if (part == "30") {
        look_provision(layout);
    } else if (part == "80") {
        // Part 80 holds one line: the breaks go, blanks at the end go, and at most 50 characters
        // stay. Text that already fits is not replaced and keeps its own formatting.
        std::string plain = text::strtran(text::strtran(control_.text(), "\r", ""), "\n", "");
        plain = text::left(text::rtrim(plain), 50);
        if (plain != control_.text()) {
            // Taken before set_text replaces the content. The first character's format then holds
            // for the whole line; an empty text uses the default format.
            const rtf::char_format f =
                control_.length() ? control_.content().format_at(0) : control_.default_format();
            control_.set_text(plain);
            select_all();
            control_.set_sel_font(f.font);
            // Sizes are kept in half points, so 21 stands for 10.5.
            control_.set_sel_points(f.half_points / 2.0);
            control_.set_sel_bold(f.bold);
            control_.set_sel_italic(f.italic);
            control_.set_sel_underline(f.underline);
        }
        select_all();
        colour(sheet_.tariefafprijzen ? sheet_.kleurtariefedit : sheet_.kleurtariefgeenedit);
        control_.set_max_length(50);
    } else if (part == "39" || part == "40" || part == "60") {
        look_form(layout);
    } else if (part == "50") {
        colour(sheet_.kleurlocked);
        set_wrap(form_wrap());
    } else if (part == "27" || part == "29") {
        const std::string i = r.indicatief();
        // The first six characters are year, month and day, counted from 1: "240315" becomes
        // "20240315".
        const std::string date =
            "20" + text::substr(i, 1, 2) + text::substr(i, 3, 2) + text::substr(i, 5, 2);
        const bool closed = sheet_.window().getadmi().istermijnlocked(date, "notalk");
        colour(closed ? sheet_.kleurlocked : sheet_.kleuredit);
        set_wrap(item_wrap(layout));
    } else {
        look_other(layout);
    }
    administration_rules();
}

// The first case that fits decides, so the order matters: notes and lettered positions come first,
// then the heading levels by blank places in the indicatief, then the exceptions by item and code.
// What is left is text with fill-in fields.
void rtfedit::look_item(bool layout)
{
    const record_view r(sheet_.window().document_table());
    const locals& l = sheet_.window().getlocals();
    const std::string position = r.position(), item = r.item(), hoofdcode = r.raw("hoofdcode");
    const std::string defi = r.raw("defi_inh");
    const int defi_width = r.field_width("defi_inh");
    const bool compact = l.fold_all == 3;
    // True when characters 5 and 6 of hoofdcode, counted from 1, are "99".
    const bool own = text::substr(hoofdcode, 5, 2) == "99";
    // A comparison as text: "00" to "99" pass, while lettered positions such as "CC" or "OA" sort
    // after them and fail.
    const bool numbered = position <= "99";
    const std::string plain = control_.text();
    if (r.text("code_aanw") == "A") {
        colour(sheet_.kleuraanwijzing);
    } else if (is_note(position)) {
        control_.set_sel_italic(true);
        colour(sheet_.kleuraanwijzing);
    } else if (position == "CC") {
        if (l.level) {
            // The level field, `nivo` in the stored layout.
            const int level = r.t.has_field("level") ? int(r.number("level"))
                              : text::alltrim(r.raw("nivo")).empty()
                                  ? -1
                                  : std::atoi(text::alltrim(r.raw("nivo")).c_str());
            // Leads from level to an index in by_kind: level 6 gives 1, so kleurtariefedit, and
            // level 8 gives 3, so magenta.
            static const std::array<int, 10> kinds = {0, 1, 2, 3, 0, 0, 1, 2, 3, 4};
            const long by_kind[] = {sheet_.kleurwerkpakket, sheet_.kleurtariefedit, red, magenta,
                                    pink};
            // A blank nivo gives -1. Such a level leaves the text's own colour alone, and kleur
            // takes over that colour so that the line can still be edited.
            if (level >= 0 && level <= 9)
                colour(by_kind[kinds[std::size_t(level)]]);
            else
                kleur = long(control_.sel_format().colour.value_or(rtf::rgb{}).colorref());
        } else if (r.text("aard_regel") == "W") {
            colour(sheet_.kleurwerkpakket);
        } else {
            colour(sheet_.tariefedittekst ? sheet_.kleurtariefedit : sheet_.kleurtariefgeenedit);
            control_.set_max_length(50);
        }
    } else if (position == "VG") {
        colour(r.logical("vgselect") ? grey : sheet_.kleurkeuringsplan);
        if (text::alltrim(hoofdcode) == "1" && l.fold_mode == "VGPL") control_.set_sel_bold(true);
    } else if (position == "FF") {
        colour(sheet_.kleurkeuringsplan);
    } else if (position == "KP") {
        colour(sheet_.kleurkeuringsplan);
        if (text::len(text::alltrim(hoofdcode)) <= 2) control_.set_sel_bold(true);
    } else if (position == "00" && r.regelnr() == 0) {
        // The head row of an item loses bold and underline and holds at most 50 characters. It
        // must come before the tests on ind, which would otherwise catch it.
        colour(sheet_.kleurkeuringsplan);
        control_.set_sel_bold(false);
        control_.set_sel_underline(false);
        control_.set_max_length(50);
    } else if (r.ind(4) == ' ') {
        long c = sheet_.kleuredit;
        // With a defi_inh of two characters, items starting with "9" are locked, except "91" and
        // "95" when ind(3) is filled: a "93" item is locked, a "91" item with ind(3) filled is
        // not.
        if (defi_width == 2 && item.starts_with("9") &&
            !((item.starts_with("91") || item.starts_with("95")) && r.ind(3) != ' '))
            c = sheet_.kleurlocked;
        colour(c);
        if (compact) control_.set_max_length(50);
    } else if (r.ind(6) == ' ') {
        colour(sheet_.kleuredit);
    } else if (own && numbered) {
        if (plain.starts_with("{")) {
            // A single opening brace at the start is taken out of the text itself. The whole text
            // is selected again because the colour goes to the selection.
            control_.select(0, 1);
            control_.replace_selection("");
            select_all();
        }
        colour(sheet_.kleuredit);
        if (position == "00" && compact) control_.set_max_length(50);
    } else if (numbered && defi.find('9') != std::string::npos && !plain.starts_with("{")) {
        // A text that starts with "{" passes this case by and can still reach fill_in further
        // down.
        colour(sheet_.kleuredit);
    } else if (numbered && defi_width == 3) {
        colour(sheet_.kleuredit);
        // In the compact view an item starting with "91" gets 35 characters, any other starting
        // with "9" gets 50, and the rest get no limit here.
        if (compact && item.starts_with("9"))
            control_.set_max_length(item.starts_with("91") ? 35 : 50);
    } else if (item == "918870" || item == "918880" || item == "919990" || item == "929990" ||
               item == "939990" || item == "949990") {
        colour(defi_width == 2 ? sheet_.kleurlocked : sheet_.kleuredit);
    } else if (item.starts_with("96")) {
        colour(sheet_.kleuredit);
    } else if (position == "00" && compact) {
        colour(sheet_.kleuredit);
        if (!own) {
            control_.set_sel_bold(false);
            control_.set_sel_underline(false);
        }
        control_.set_max_length(50);
    } else if (l.s_inschr && hoofdcode.starts_with("000000")) {
        colour(sheet_.kleuredit);
        control_.set_max_length(50);
    } else {
        // With defisel 2 both colours are grey, so the fields do not stand out from the text
        // around them. Bold and underline leave the fixed text unless hoofdcode has "99" in places
        // 5 and 6.
        const bool not_taken = r.number("defisel") == 2;
        fill_in(not_taken ? grey : sheet_.kleurlocked, not_taken ? grey : sheet_.kleuredit, !own);
    }
    set_wrap(item_wrap(layout));
    // Comes after the cases, since several of them set bold or underline and would undo the
    // heading's look.
    if (r.ind(6) == ' ') opmaaktussenhoofd();
}

void rtfedit::look_provision(bool layout)
{
    const record_view r(sheet_.window().document_table());
    if (r.regelnr() == 0) {
        const rtf::document& d = control_.content();
        // The capitals go into the control's content itself, not just into its display. The whole
        // text is selected again before bold is applied.
        control_.set_content(document::in_capitals(d, 0, d.size()));
        select_all();
        control_.set_sel_bold(true);
        control_.set_max_length(80);
        set_wrap(2000);
    } else {
        // Text lines wrap from the second column to the page's right edge.
        set_wrap(page_wrap(layout, 2));
    }
    select_all();
    if (r.text("code_aanw") == "A") {
        colour(sheet_.kleuraanwijzing);
    } else if (is_note(r.position())) {
        control_.set_sel_italic(true);
        colour(sheet_.kleuraanwijzing);
    } else {
        colour(sheet_.kleuredit);
    }
    // Last, so that the instruction colour lies over the colour just given.
    instruction_text();
}

void rtfedit::look_form(bool layout)
{
    const record_view r(sheet_.window().document_table());
    const std::string part = r.part();
    const bool form05 = part == "60" && r.indicatief().starts_with("05");
    if (form05) {
        control_.set_sel_tabs({250, 260});
        control_.set_sel_hanging_indent(265);
    }
    // With one of these four codes in part 39 or 40 the text inside the braces gets the locked
    // colour too, so nothing in the line is open to typing.
    long free = sheet_.kleuredit;
    const std::string code = r.text("code_hvh");
    if ((part == "39" || part == "40") &&
        (code == "b" || code == "a" || code == "e" || code == "r"))
        free = sheet_.kleurlocked;
    // The stretch coloured last is what follows the last closing brace, or the whole text.
    fill_in(sheet_.kleurlocked, free, false);
    if (form05 && r.regelnr() == 0) {
        const std::u32string& chars = control_.content().chars();
        const std::size_t last = chars.rfind(U'}');
        // Everything after the last "}" becomes bold and italic: in "{a} b" the brace is at 2 and
        // the stretch starts at 3. Without a brace it is the whole text.
        const long from = last == std::u32string::npos ? 0 : long(last) + 1;
        control_.select(from, control_.length() - from);
        control_.set_sel_bold(true);
        control_.set_sel_italic(true);
        select_all();
    }
    set_wrap(form_wrap());
}

// The colour is gathered in c and applied once at the end. Later tests overrule earlier ones, so a
// lock wins over the instruction colour.
void rtfedit::look_other(bool layout)
{
    const record_view r(sheet_.window().document_table());
    const locals& l = sheet_.window().getlocals();
    const std::string part = r.part();
    long c = sheet_.kleuredit;
    if (r.text("code_aanw") == "A") {
        c = sheet_.kleuraanwijzing;
    } else if (is_note(r.position())) {
        control_.set_sel_italic(true);
        c = sheet_.kleuraanwijzing;
    }
    if (r.regelnr() == 0) {
        const std::string paragraph = text::left(r.indicatief(), 2);
        // Two-digit numbers compare as text just as they do as numbers. Paragraph "09" of part 10
        // is locked when s_versie is below 2005 and not for that reason from 2005 on.
        const std::string last10 = l.s_versie >= 2005 ? "07" : "11";
        const bool protected_number = (part == "10" && paragraph <= last10) ||
                                      (part == "11" && paragraph <= "06") ||
                                      (part == "21" && paragraph <= "02");
        const bool locked_heading =
            l.s_versie >= 2010 && r.raw("niet").find('M') != std::string::npos;
        // Both reasons for locking a heading count in parts 10, 11 and 21 only.
        if ((part == "10" || part == "11" || part == "21") && (protected_number || locked_heading))
            c = sheet_.kleurlocked;
        const rtf::document& d = control_.content();
        // A heading is one paragraph; whatever follows its first break is dropped from the loaded
        // text.
        if (d.paragraph_count() > 1) control_.set_content(d.slice(0, d.paragraph_end(0)));
        select_all();
        control_.set_sel_bold(true);
        const bool plan = part == "42" || part == "44" || part == "46" || part == "48";
        // Headings in parts 42, 44, 46 and 48 may hold 85 characters, others 61.
        control_.set_max_length(plan ? 85 : 61);
        set_wrap(2000);
    } else {
        set_wrap(page_wrap(layout, 2));
    }
    if (part == "22") c = sheet_.kleurlocked;
    static const char* const open_parts[] = {"05", "06", "32", "38", "42", "44", "46", "48", "68"};
    const bool open =
        std::find(std::begin(open_parts), std::end(open_parts), part) != std::end(open_parts);
    // Without v_isbestek only the listed parts keep their colour; the rest are locked, notes and
    // instructions included.
    if (!sheet_.window().global.v_isbestek && !open) c = sheet_.kleurlocked;
    // The content may have been replaced above, so the whole text is selected again before it is
    // coloured.
    select_all();
    colour(c);
    instruction_text();
}

// Runs after the look and can only lock: it returns and leaves the colours as they are, or gives
// the text the locked colour, which then also becomes kleur.
void rtfedit::administration_rules()
{
    document_window& w = sheet_.window();
    const locals& l = w.getlocals();
    const record_view r(w.document_table());
    const std::string part = r.part(), position = r.position();
    if (l.s_admin) {
        // These parts and positions keep their look under s_admin.
        if (part == "27" || part == "29" || part == "60" || position == "FF" || position == "OA")
            return;
        select_all();
        // In ADMI an item row with "*" in versie_rb stays open until the administration table has
        // an amount for it. Without that table, its "pd" tag or a matching row, booked stays false
        // and the row stays open.
        if (l.fold_mode == "ADMI" && part == "23" && r.text("versie_rb") == "*") {
            xbase::table* admi = w.admi_table();
            bool booked = false;
            if (admi && admi->has_tag("pd")) {
                // The table is shared with the rest of the window, so its position is put back
                // after the search.
                const xbase::position_guard keep(*admi);
                admi->set_order("pd");
                // The key is the item followed by "1": item "211010" is sought as "2110101". A
                // total of 0 counts as not booked.
                if (admi->seek(xbase::value(r.item() + "1")) && admi->has_field("totaal"))
                    booked = admi->get("totaal").as_number() != 0;
            }
            if (!booked) return;
        }
        colour(sheet_.kleurlocked);
        return;
    }
    // Outside s_admin the text is locked in BSTK and CALC only, and only when s_tari_aut is off.
    if (!l.s_tari_aut && (l.fold_mode == "BSTK" || l.fold_mode == "CALC"))
        colour(sheet_.kleurlocked);
}

void rtfedit::opmaaktussenhoofd()
{
    // The heading's level is read from the current record, so the table must stand on the loaded
    // line when this is called.
    document::heading_look(control_, record_view(sheet_.window().document_table()).indicatief());
}

} // namespace tarnok
