#include "app/procedures/questions.h"
#include "content/bestek_content.h"
#include "content/rows_p.h"
#include "document/row_plain_text.h"
#include "platform/text/number.h"
#include "platform/xbase/guard.h"

#include <cstdio>
#include <filesystem>

namespace tarnok {

using content::field;

namespace {

bool paragraph_part(const std::string& part)
{
    for (const char* p : {"05", "10", "11", "21", "32", "38"})
        if (part == p) return true;
    return false;
}

std::string digits(long n, int width)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%0*ld", width, n);
    return buf;
}

void info(const std::string& message)
{
    xakkoord(message, "Toevoegen", 64);
}

} // namespace

// Near the key in main order, then one row back: the last row before it (false at none).
bool bestek_content::seek_near(xbase::table& t, const std::string& key)
{
    t.set_order(document::tag_zp1);
    xbase::seek_options near;
    near.near = true;
    t.seek(xbase::value(key), near);
    if (t.eof())
        t.go_bottom();
    else
        t.skip(-1);
    return !t.bof() && !t.eof();
}

std::string bestek_content::standard_title(const std::string& part, const std::string& number)
{
    const std::string limit = part == "10"   ? (l_.s_versie >= 2005 ? "07" : "11")
                              : part == "11" ? "06"
                              : part == "21" ? "02"
                                             : "";
    if (limit.empty() || number > limit) return {};
    for (const std::string& file : {w_.abb_bestek(), w_.abb_bestek_d()}) {
        std::error_code e;
        if (file.starts_with("****") || !std::filesystem::exists(file, e)) continue;
        const std::string alias = "_abbtitel";
        xbase::table* opened = nullptr;
        try {
            xbase::open_options o;
            o.read_only = true;
            opened = &s_.open(file, alias, o);
        } catch (const std::exception&) {
            // As for the provisions' titles: a file that reads as no table (a container
            // saved by "Opslaan als") counts as absent.
            continue;
        }
        xbase::table& abb = *opened;
        // A publisher's file has its titles in `tekst`; one this program saved has them in
        // the rich text only, as it keeps every typed text.
        std::string title;
        for (abb.go_top(); !abb.eof() && title.empty(); abb.skip(1))
            if (field(abb, "bestekdeel") == part &&
                text::left(field(abb, "indicatief"), 2) == number &&
                abb.get("regelnr").as_number() == 0)
                title = document::row_plain_text(abb);
        s_.close(alias);
        return title;
    }
    return {};
}

void bestek_content::insertparagraaf(const std::string& requested)
{
    if (w_.testforeditobject()) return;
    host_.sheet_startedit("xx");
    xbase::table& t = s_.select(host_.name());
    const long here = t.recno();
    std::string part = requested;
    if (l_.s_versie < 2005) {
        if (part == "10") {
            info("Deel 0 bestaat niet in dit bestek.");
            return;
        }
        if (part == "11") part = "10";
    }
    if (part == "32") {
        xbase::position_guard keep(t);
        t.clear_filter();
        if (!document::seek_row(t, "32")) part = "38";
    }
    const int width = content::item_width(t) + 2;
    std::string number;
    if (paragraph_part(part)) {
        {
            xbase::position_guard keep(t);
            const std::string next = digits(long(text::val(part)) + 1, 2);
            const bool found = seek_near(t, next) && content::in_part(t, part.c_str());
            const std::string last = found ? text::left(field(t, "indicatief"), 2) : "";
            if (text::alltrim(last) == "99") {
                info("Er is geen vrije paragraaf meer met 2 cijfer(s).");
                return;
            }
            number = text::alltrim(last).empty() ? "01" : digits(long(text::val(last)) + 1, 2);
        }
    } else {
        number = text::alltrim(w_.frmpostnummer_deel(field(t, "indicatief"), part));
        if (number.empty()) return;
        xbase::position_guard keep(t);
        t.clear_filter();
        if (document::seek_row(t, part + number)) {
            info("Deze paragraaf bestaat al.");
            return;
        }
    }
    t.go(here);
    undo_interface& undo = w_.getundo();
    undo.nieuw("Paragraaf " + number + " toevoegen");
    undo.nieuweactie("NIEUWPOST", part, number);
    undo.nieuwafsluiten();
    std::string title = standard_title(part, number);
    if ((part == "48" || part == "68") && text::len(number) == 2) title = "NIEUW DOCUMENT";
    const std::string full = text::padr(number, width, U'0');
    long title_row = 0;
    for (int n = 0; n < 3; ++n) {
        t.append_blank();
        t.set("bestekdeel", part);
        t.set("indicatief", n == 0 ? number : full);
        t.set("regelnr", n == 2 ? 1.0 : 0.0);
        if (n == 1) {
            t.set("tekstrtf", title);
            title_row = t.recno();
        }
    }
    t.flush();
    t.go(title_row);
    host_.set_ischanged(true);
    w_.mypaint();
}

bool bestek_content::add_provision(const std::string& number, const std::string& undo_caption,
                                   const char* action, const std::string& text, bool clause)
{
    xbase::table& t = s_.select(host_.name());
    const std::string notice_number = l_.s_nota && text::len(number) == 8
                                          ? text::left(number, 6) + "0" + text::right(number, 2)
                                          : number;
    {
        xbase::position_guard keep(t);
        t.clear_filter();
        if (document::seek_row(t, "30" + notice_number)) {
            keep.dismiss();
            t.skip(1);
            w_.mypaint();
            return true;
        }
    }
    undo_interface& undo = w_.getundo();
    undo.nieuw(undo_caption);
    undo.nieuweactie(action, "30", number);
    undo.nieuwafsluiten();
    for (int n = 0; n < 2; ++n) {
        t.append_blank();
        t.set("bestekdeel", "30");
        t.set("indicatief", notice_number);
        t.set("regelnr", n == 1 && clause ? 1.0 : 0.0);
        if (n == 0) t.set("opmaakcode", "L");
        t.set("aard_regel", "1");
        t.set("tekst", text);
        // The screen, the print and the writers read a row's text from the rich text.
        if (!text.empty() && t.has_field("tekstrtf")) t.set("tekstrtf", text);
    }
    t.flush();
    host_.set_ischanged(true);
    w_.mypaint();
    return true;
}

bool bestek_content::insertbepaling(const std::string& chapter, const std::string& title)
{
    if (w_.testforeditobject()) return false;
    host_.sheet_startedit("xx");
    return add_provision(chapter + "000000", "Hoofdstuk " + chapter + " toevoegen", "NIEUWPOST",
                         title, false);
}

bool bestek_content::insertbepaling(int level)
{
    if (w_.testforeditobject()) return false;
    host_.sheet_startedit("xx");
    xbase::table& t = s_.select(host_.name());
    const long start = t.recno();
    if (content::in_part(t, "32") && text::alltrim(field(t, "indicatief")).empty() &&
        t.get("regelnr").as_number() == 0)
        t.skip(-1);
    if (t.eof() || t.bof() || !content::in_part(t, "30")) {
        document::seek_row(t, "30");
        t.skip(2);
    }
    if (t.get("regelnr").as_number() == 0 && field(t, "opmaakcode") == "L") t.skip(-1);
    const std::string ind = field(t, "indicatief");
    auto refuse = [&](const std::string& message) {
        info(message);
        t.go(start);
        return false;
    };
    if (level == 4 && text::substr(ind, 5, 2) <= "00")
        return refuse("U moet eerst een artikel invoegen");
    if (level == 3 && text::substr(ind, 4, 1) <= "0")
        return refuse("De 0 op de 4e positie mag alleen worden gebruikt\rvoor tussenkopjes. U "
                      "moet eerst een paragraaf invoegen\reindigend op een cijfer tussen de 1 en "
                      "de 7");
    if (level == 2 && (!content::in_part(t, "30") || text::left(ind, 2) < "01"))
        return refuse("U moet eerst een hoofdstuk invoegen");
    const int width = 2 * level;
    const long block = long(text::val(text::left(ind, width - 2))) + 1;
    std::string last;
    {
        xbase::position_guard keep(t);
        seek_near(t, "30" + digits(block, width - 2));
        last = content::in_part(t, "30") ? text::left(field(t, "indicatief"), width) : "";
    }
    std::string number = digits(long(text::val(last)) + 1, width);
    if (level == 2) {
        const std::string chapter = text::left(number, 2);
        long paragraph = long(text::val(number));
        auto unused = [](long p) {
            return std::string("089").find(digits(p, 4).back()) != std::string::npos;
        };
        while (chapter != "01" && unused(paragraph))
            ++paragraph;
        if (text::left(digits(paragraph, 4), 2) != chapter) {
            info("In hoofstuk " + chapter +
                 " van de bepalingen kunnen\rgeen paragrafen meer "
                 "worden toegevoegd.");
            t.go(start);
            return false;
        }
        number = digits(paragraph, 4);
    }
    number = text::padr(number, 8, U'0');
    if (text::left(number, 2) == "02" && text::substr(number, 3, 2) > "03") {
        info("In hoofstuk 2 van de bepalingen kunnen\rgeen paragrafen meer worden toegevoegd.");
        t.go(start);
        return false;
    }
    const char* kind = level == 2 ? "Paragraaf " : level == 3 ? "Artikel " : "Lid ";
    return add_provision(number, kind + text::left(number, 2 * level) + " toevoegen",
                         level == 4 ? "NIEUWLID" : "NIEUWPOST", "", level == 4);
}

} // namespace tarnok
