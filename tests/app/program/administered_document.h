#pragma once
// A document made an administration for the road tests: its settings rows and the
// administration table beside it, with fixed billing periods and cover texts.

#include "platform/text/date.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <filesystem>
#include <string>

// The settings row of part "03" (or "01") with `value` written at `start` of `tekst`,
// added when missing.
inline void put_setting(xbase::table& t, const std::string& part, const std::string& key,
                        long start, const std::string& value)
{
    for (t.go_top(); !t.eof(); t.skip())
        if (text::alltrim(t.get("bestekdeel").as_string()) == part &&
            text::rtrim(t.get("indicatief").as_string()) == key)
            break;
    if (t.eof()) {
        t.append_blank();
        t.set("bestekdeel", xbase::value(part));
        t.set("indicatief", xbase::value(key));
        t.set("regelnr", xbase::value(part == "03" ? 1.0 : 0.0));
    }
    const int width = t.field(t.field_index("tekst")).width;
    std::string tekst = text::padr(t.get("tekst").as_string(), width);
    tekst = text::stuff(tekst, start, long(text::len(value)), value);
    t.set("tekst", xbase::value(text::left(tekst, width)));
}

// The administration table of `document`, made empty beside it with its two tags, and
// open in `s` under "admi".
inline xbase::table& new_admi_table(xbase::session& s, const std::filesystem::path& document)
{
    const std::filesystem::path companion =
        document.parent_path() / (document.stem().string() + "admi.bwk");
    xbase::table::create(
        companion,
        xbase::parse_field_list("datum D; post C(6); wijziging C(1); totaal N(16,3); gereed L; "
                                "afgesloten L; dategereed D; chverr L; hoeveelhd N(16,3); "
                                "verwacht N(16,3); opmerking M; afspraken M; bouwstof M; "
                                "materieel M; toezicht M; weer M; tekening M"),
        xbase::table_variant::older);
    xbase::open_options o;
    o.mode = xbase::open_mode::exclusive;
    xbase::table& a = s.open(companion, "admi", o);
    a.add_tag({"dp", "DTOS(datum)+post+IIF(wijziging=\"*\",\"1\",\"0\")"});
    a.add_tag({"pd", "post+IIF(wijziging=\"*\",\"1\",\"0\")+DTOS(datum)"});
    return a;
}

// The header record of the administration: definitive, or still open to changes of its
// basic data.
inline void add_admi_header(xbase::table& admi, bool definitive)
{
    admi.append_blank();
    admi.set("gereed", xbase::value(definitive));
}

// Billing period `number` fixed: printed on `printed`, running from `start` to `end`, its
// nine amounts zero.
inline void add_fixed_period(xbase::table& admi, int number, text::date printed,
                             text::date start, text::date end)
{
    admi.append_blank();
    admi.set("post", xbase::value(text::padl(std::to_string(number), 4, U'0')));
    admi.set("opmerking", xbase::value(std::string(135, ' ')));
    admi.set("afspraken", xbase::value(printed.dtos() + start.dtos() + end.dtos()));
}

// The cover text of a progress statement of period `number`.
inline void add_period_cover(xbase::table& admi, int number, const std::string& text)
{
    admi.append_blank();
    admi.set("post", xbase::value(std::string("VBTER")));
    admi.set("materieel", xbase::value(std::to_string(number)));
    admi.set("opmerking", xbase::value(text));
}
