/*
 * Moves the page layout between `settings` and the text-based option store. `initopmaak` fills the
 * settings, with a default for each key it reads, and `saveopmaak` writes them back; both derive
 * group and key prefix in the same way, so one finds what the other stored. Numbers and switches
 * pass through `stored_number` on the way out and `read_number` on the way in. Saving also changes
 * the settings it is given: zero font sizes are replaced and the print time gets its printed form.
 */
#include "print/dialog/page_options.h"

#include "platform/text/strings.h"
#include "print/engine/settings.h"

#include <cctype>
#include <charconv>

namespace tarnok {

// 1.3 becomes "1.3000" and a switch of 1 becomes "1.0000"; further decimals are rounded away. The
// buffer has room for a sign, 58 digits, the point and the four decimals.
std::string stored_number(double value)
{
    char buffer[64];
    // to_chars never follows the locale, so the decimal point stays a point.
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    return std::string(buffer, r.ptr);
}

double read_number(const std::string& text, double fallback)
{
    const std::string t = text::alltrim(text);
    if (t.empty()) return fallback;
    double value = 0;
    // `from_chars` does not accept a leading plus sign, so it is stepped over.
    const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
    const auto r = std::from_chars(begin, t.data() + t.size(), value);
    // The whole text has to be a number: "8 pt" and "1,3" give the fallback, not 8 or 1.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return fallback;
    return value;
}

int stored_flag(option_store& store, const std::string& key, int fallback,
                const std::string& group)
{
    // Any number other than zero counts as on, so "-1.0000" gives 1. The fallback is reduced to 0
    // or 1 in the same way.
    return read_number(store.get(key, group), fallback) != 0 ? 1 : 0;
}

int stored_int(option_store& store, const std::string& key, int fallback, const std::string& group)
{
    // The cast drops the decimals: "2.9000" gives 2.
    return int(read_number(store.get(key, group), fallback));
}

void store_number(option_store& store, const std::string& key, double value,
                  const std::string& group)
{
    store.set(key, group, stored_number(value));
}

namespace {

std::string prefix_of(int family)
{
    // Family 1 and any unknown number share the keys without prefix.
    return family == 2 ? "a_" : family == 3 ? "c_" : "";
}

struct reader
{
    // Both members are references, so a reader must not outlive the store or the group string it
    // was made with.
    option_store& store;
    const std::string& group;

    double number(const std::string& key, double fallback) const
    {
        return read_number(store.get(key, group), fallback);
    }
    int flag(const std::string& key, int fallback) const
    {
        return number(key, fallback) != 0 ? 1 : 0;
    }
    std::string text(const std::string& key, const std::string& fallback) const
    {
        const std::string v = store.get(key, group);
        // Blanks count as not stored, so a font name saved empty comes back as the fallback.
        return text::alltrim(v).empty() ? fallback : text::alltrim(v);
    }
};

struct writer
{
    option_store& store;
    const std::string& group;

    void number(const std::string& key, double value) const
    {
        store.set(key, group, stored_number(value));
    }
    void text(const std::string& key, const std::string& value) const
    {
        store.set(key, group, value);
    }
};

// The printed form of a time of four digits hhmm: " hh:mm", else empty.
std::string printed_time(const std::string& hhmm)
{
    std::string digits;
    for (char c : hhmm)
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    // "1405" and "14:05" both give " 14:05"; "9:05" has three digits and gives nothing. The
    // leading space parts the time from the date printed before it.
    if (digits.size() != 4) return {};
    return " " + digits.substr(0, 2) + ":" + digits.substr(2, 2);
}

} // namespace

layout_controls initopmaak(settings& o, int family, std::string group, option_store& store,
                           const document_fonts& fonts, const std::string& now)
{
    if (text::alltrim(group).empty()) group = "algemeen";
    const reader r{store, group};
    const std::string p = prefix_of(family);
    const bool bestek_family = family == 1;

    o.dubbelzijdig = r.flag("dubbelzijdig", 0);
    o.dubbelhorizontaal = r.flag("dubbelhorizontaal", 0);
    // Kept as plain digits while the dialog is open; `saveopmaak` makes the printed form.
    o.printtijd = now;

    // The prefixed keys hold what differs by family. Logo, file name, margins and double-sided
    // printing have no prefix and are shared by the families within a group.
    o.isdatumafdrukken = r.flag(p + "IsDatumAfdrukken", bestek_family ? 0 : 1);
    o.istijdafdrukken = r.flag(p + "IsTijdAfdrukken", 0);
    o.ispaginanr1van = r.flag(p + "IsPaginanr1Van", bestek_family ? 0 : 1);
    // Family 1 takes its fonts from the document and reads no stored font. The others use a stored
    // font, with the document's name and size 8 as defaults, and leave `fontgrootte23` and its fit
    // switch as they were.
    if (bestek_family) {
        o.fontname = fonts.fontname;
        o.fontgrootte = fonts.fontsizeoverig;
        o.fontgrootte23 = fonts.fontsize23;
        o.isfontgrootte23passen = r.flag("isfontgrootte23passen", 0);
        o.streep = r.flag("streepkopregels", 0);
    } else {
        o.fontname = r.text(p + "afdrukfontnaam", fonts.fontname);
        o.fontgrootte = r.number(p + "afdrukfontgrootte", 8);
        o.streep = 0;
    }
    o.landscape = r.flag(p + "landscape", 0);

    o.logobestandnaam = r.text("LogoBestandnaam", "");
    o.logox = r.number("LogoX", 0);
    o.logobreedte = r.number("LogoBreedte", 0);
    o.logohoogte = r.number("LogoHoogte", 0);
    o.printbestandsnaam = r.flag("PrintBestandsnaam", 0);
    o.printbestandsnaamzondermap = r.flag("PrintBestandsnaamZonderMap", 0);
    o.margelinks = r.number("MargeLinks", 1);
    o.margerechts = r.number("MargeRechts", 1);
    o.margeboven = r.number("MargeBoven", 1.3);
    o.margeonder = r.number("MargeOnder", 1.3);
    // Without a logo file the logo is never printed, whatever was stored.
    o.printlogo = o.logobestandnaam.empty() ? 0 : r.flag("PrintLogo", 1);

    layout_controls c;
    c.font_shown = !bestek_family;
    c.streep_shown = bestek_family;
    c.inschrijving_shown = bestek_family;
    c.manual_last_page = bestek_family ? "Voor bestek:" : "Handmatig ingevoerd:";
    return c;
}

void saveopmaak(settings& o, int family, std::string group, option_store& store)
{
    if (text::alltrim(group).empty()) group = "algemeen";
    const writer w{store, group};
    const std::string p = prefix_of(family);
    // A size of 0 is replaced in the settings themselves, so both the print and the stored value
    // get 9.
    if (o.fontgrootte == 0) o.fontgrootte = 9;
    if (o.fontgrootte23 == 0) o.fontgrootte23 = 9;

    // Every family sets the date and numbering with which the next bestek_family starts.
    w.number("IsDatumAfdrukken", o.isdatumafdrukken);
    w.number("IsPaginanr1Van", o.ispaginanr1van);
    w.number("dubbelzijdig", o.dubbelzijdig);
    w.number("dubbelhorizontaal", o.dubbelhorizontaal);

    // For family 2 this writes "a_IsDatumAfdrukken" beside the plain key above; for family 1 both
    // are the same key with the same value. The time switch has no such shared copy.
    w.number(p + "IsDatumAfdrukken", o.isdatumafdrukken);
    w.number(p + "IsTijdAfdrukken", o.istijdafdrukken);
    w.number(p + "IsPaginanr1Van", o.ispaginanr1van);
    // The counterpart of the branch in `initopmaak`: a key read there for a family has to be
    // written here for the same family.
    if (family == 1) {
        w.number("isfontgrootte23passen", o.isfontgrootte23passen);
        w.number("streepkopregels", o.streep);
    } else {
        w.text(p + "afdrukfontnaam", o.fontname);
        w.number(p + "afdrukfontgrootte", o.fontgrootte);
    }
    w.number(p + "landscape", o.landscape);

    w.number("PrintLogo", o.printlogo);
    w.text("LogoBestandnaam", o.logobestandnaam);
    w.number("LogoX", o.logox);
    w.number("LogoBreedte", o.logobreedte);
    w.number("LogoHoogte", o.logohoogte);
    w.number("PrintBestandsnaam", o.printbestandsnaam);
    w.number("PrintBestandsnaamZonderMap", o.printbestandsnaamzondermap);
    w.number("MargeLinks", o.margelinks);
    w.number("MargeRechts", o.margerechts);
    w.number("MargeBoven", o.margeboven);
    w.number("MargeOnder", o.margeonder);

    // Saving twice does no harm, since " 14:05" still holds four digits. With the switch off the
    // time is lost until `initopmaak` sets it again.
    o.printtijd = o.istijdafdrukken == 1 ? printed_time(o.printtijd) : std::string();
}

} // namespace tarnok
