// Laying out, drawing, erasing and refreshing the screen lines, and the current line.
#include "grid/schermmanager.h"

#include "document/locals.h"
#include "grid/rtfedit.h"
#include "grid/rtfedit_record.h"
#include "grid/scrollbar.h"
#include "grid/sheet.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <algorithm>

namespace tarnok {

namespace {

constexpr long grey_separator = 192 + 192 * 256 + 192 * 65536;

// While the window holds an off-screen copy, drawing goes into the copy.
class into_copy
{
public:
    into_copy(document_window& w, gdi::device_context* mask) : w_(w), own_(w.hdc)
    {
        active_ = w.schermkopie && mask;
        if (active_) w.hdc = mask;
    }
    ~into_copy()
    {
        if (active_) w_.hdc = own_;
    }
    bool active() const { return active_; }

private:
    document_window& w_;
    gdi::device_context* own_;
    bool active_ = false;
};

} // namespace

schermmanager::schermmanager(document_window& window, sheet& grid, rtfedit& formatter,
                             double marge_links, double marge_rechts, double pagewidth_twips)
    : window_(window), sheet_(grid), rtf_(formatter)
{
    sheet_.scm = this;
    rtf_.regels0en1 = [this] { regels0en1(); };
    rtf_.regeltarief = [this] { regeltarief(); };
    paginabreedte = pagewidth_twips / 566.9291338582677 - marge_links - marge_rechts;
    rtf_.paginabreedte = paginabreedte;
    if (window_.has_locals())
        window_.getlocals().breedtetekstkolom = paginabreedte * 10000 / 20832;
    standaardhoogte = sheet_.ypixeltorow;
}

schermmanager::~schermmanager()
{
    if (sheet_.scm == this) sheet_.scm = nullptr;
    rtf_.regels0en1 = nullptr;
    rtf_.regeltarief = nullptr;
}

bool schermmanager::rich_row(const std::string& part, long regelnr)
{
    static const char* const parts[] = {"05", "10", "11", "21", "22", "23", "27",
                                        "29", "30", "32", "38", "39", "40", "42",
                                        "44", "46", "48", "50", "60", "80"};
    if (regelnr < 1) return false;
    return std::find(std::begin(parts), std::end(parts), part) != std::end(parts);
}

int schermmanager::row_lines()
{
    xbase::table& t = window_.document_table();
    const record_view r(t);
    if (!rich_row(r.part(), r.regelnr())) return 1;
    rtf_.opmaak(field_memo(t, "tekstrtf"), t.recno());
    return std::max(1, rtf_.aantalregels());
}

void schermmanager::set_regelaantal(int n)
{
    regelaantal_ = n;
    regels.resize(std::size_t(std::max(1, n) + 1));
}

void schermmanager::zetregelnummer(int n)
{
    regelnummer_ = n;
    index = n;
}

int schermmanager::vbar_left() const
{
    return window_.width - (window_.vscroll.visible ? window_.vscroll.width : 0);
}

void schermmanager::erase(double x1, double y1, double x2, double y2)
{
    sheet_.printex(3, std::string(), x1, y1, x2, y2);
}

int schermmanager::regellezen(int regelnr, int aantalregels, int top, int n)
{
    if (n > regelaantal_) set_regelaantal(n);
    const xbase::table& t = window_.document_table();
    regels[std::size_t(n)] = {t.recno(), top,          standaardhoogte,
                              regelnr,   aantalregels, identity_of(t)};
    return top + standaardhoogte;
}

void schermmanager::regelkopieren(int from, int to)
{
    regels[std::size_t(to)] = regels[std::size_t(from)];
}

// Goes to the first row of part "05" or later (eof when there is none).
void goto_first_05(xbase::table& t)
{
    t.go_top();
    while (!t.eof() && record_view(t).part() < "05")
        t.skip(1);
}

void schermmanager::lay_out_from(int first_display_line)
{
    xbase::table& t = window_.document_table();
    set_regelaantal(0);
    int top = window_.bestektop;
    eof = false;
    rtf_.recno = 0;
    int s = first_display_line;
    while (!t.eof()) {
        const int n = row_lines();
        for (int k = std::min(s, n - 1); k < n; ++k) {
            top = regellezen(k, n, top, regelaantal_ + 1);
            if (top + standaardhoogte > window_.bestekbottom) {
                start = false;
                return;
            }
        }
        s = 0;
        t.skip(1);
        if (t.eof()) eof = true;
    }
    start = false;
}

row_identity identity_of(const xbase::table& t)
{
    return {t.get("bestekdeel").as_string(), t.get("indicatief").as_string(),
            t.get("regelnr").as_number()};
}

long schermmanager::top_record(xbase::table& t)
{
    const schermregel& top = regels[1];
    if (top.recno < 1 || top.recno > t.reccount()) return 0;
    t.go(top.recno);
    if (identity_of(t) == top.row) return top.recno;
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (!t.deleted() && identity_of(t) == top.row) return n;
    }
    // A row renumbered in place keeps its record.
    return top.recno;
}

void schermmanager::startpagina()
{
    window_.select_table();
    xbase::table& t = window_.document_table();
    if (t.eof() || record_view(t).part() < "05") goto_first_05(t);
    lay_out_from(0);
    if (regelaantal_ >= 1) set_regelnummer(1);
}

void schermmanager::startpagina(bool)
{
    window_.select_table();
    xbase::table& t = window_.document_table();
    int s = 0;
    // A save that packs the table moves the first screen line's row to another record:
    // the refresh starts from where it stands now, and from the current row when the
    // line holds no record any more.
    const long top_row = regelaantal_ >= 1 ? top_record(t) : 0;
    if (top_row > 0) {
        t.go(top_row);
        s = regels[1].regelnr;
        if (record_view(t).part() < "05") {
            goto_first_05(t);
            s = 0;
        }
    } else if (t.eof() || record_view(t).part() < "05") {
        goto_first_05(t);
    }
    lay_out_from(s);
}

void schermmanager::afdrukken()
{
    draw_range(1, int(regels.size()) - 1);
}

void schermmanager::afdrukken(int n)
{
    if (n >= 1 && n < int(regels.size())) draw_range(n, n);
}

void schermmanager::draw_range(int from, int to)
{
    if (start) startpagina();
    const bool copied = draw_lines(from, to);
    sheet_.scherm_regelnr = 0;
    sheet_.scherm_eerste = true;
    if (copied) bitmapterugzetten();
}

bool schermmanager::draw_lines(int from, int to)
{
    const into_copy copy(window_, maskdc_.get());
    window_.wiscursor();
    sheet_.sethfont();
    window_.select_table();
    xbase::table& t = window_.document_table();
    const locals& l = window_.getlocals();
    bool changed = false;
    {
        const xbase::position_guard keep(t);
        int run_first = 0, run_last = 0;
        // Runs closed by a change of part are ruled after the pass, so that the cells of
        // the next part do not erase their bottom line.
        std::vector<std::pair<int, int>> closed;
        for (int i = from; i <= to && i < int(regels.size()); ++i) {
            const schermregel line = regels[std::size_t(i)];
            // A table rewritten under the screen (a plan's columns added, its deleted rows
            // gone) leaves lines past its end until the screen is built again.
            if (line.recno <= 0 || line.recno > t.reccount() || line.y < window_.bestektop ||
                line.y > window_.bestekbottom)
                continue;
            index = i;
            t.go(line.recno);
            if (sheet_.zethuidigeindeling(true)) {
                if (run_first) closed.emplace_back(run_first, run_last);
                run_first = run_last = 0;
                changed = true;
            }
            if (sheet_.indeling == 0) continue;
            const record_view r(t);
            const bool selected = r.logical("selected");
            if (selected) erase(sheet_.kantlijn, line.y, vbar_left(), line.y + line.hoogte);
            // A failing step leaves this line's cells undrawn; the pass goes on.
            try {
                if (r.position() == "CC" || r.part() == "80") sheet_.berekentarief();
                rtf_.opmaak(field_memo(t, "tekstrtf"), t.recno());
                sheet_.scherm_regelnr = line.regelnr;
                sheet_.scherm_eerste = line.regelnr == 0;
                sheet_.afdrukken(line.y, 0, false, false, false);
            } catch (const std::exception&) {
            }
            t.go(line.recno);
            if (sheet_.indelingen[std::size_t(sheet_.indeling)].lijnen &&
                !text::alltrim(r.indicatief()).empty()) {
                if (!run_first) run_first = i;
                run_last = i;
            }
            if (sheet_.kolomaantal == 0) continue;
            const kolom& first = *sheet_.kolom[1];
            const kolom& last = *sheet_.kolom[std::size_t(sheet_.kolomaantal)];
            const double left = sheet_.kantlijn - sheet_.margelinks;
            if (selected) {
                const double x = left + first.x - 6;
                const double w = last.x + last.width - first.x + 6;
                sheet_.printex(6, std::string(), x, line.y, x + w, line.y,
                               window_.scheme_colour(6));
            }
            if (window_.cursor.sellength != 0) afdrukkenselectie(i);
            const std::string code = r.text("opmaakcode");
            const bool folded = (r.part() == "23" || r.part() == "80") && l.fold_all == 3;
            if (!folded && !code.empty() && (static_cast<unsigned char>(code[0]) % 2) == 1 &&
                line.regelnr == 0)
                sheet_.printex(7, (long long)grey_separator, left + first.x - 6, line.y,
                               left + last.x + last.width + 6, line.y);
        }
        for (const auto& [first, last] : closed)
            sheet_.afdrukkenlijnen(first, last);
        if (run_first && !geenlijnen) sheet_.afdrukkenlijnen(run_first, run_last);
    }
    if (changed) sheet_.bestekdeel = "xx";
    return copy.active();
}

void schermmanager::wissen()
{
    const into_copy copy(window_, maskdc_.get());
    erase(sheet_.kantlijn - 100, window_.bestektop, vbar_left(), window_.height);
}

void schermmanager::wissen(bool, int part)
{
    const into_copy copy(window_, maskdc_.get());
    // The columns the part was last laid out with: the grid lines standing are theirs.
    std::vector<const kolom*> columns;
    if (part >= 0 && part < 100)
        for (const kolom* k : sheet_.bestekdeelkolommen[std::size_t(part)])
            if (k) columns.push_back(k);
    if (columns.empty())
        for (int i = 1; i <= sheet_.kolomaantal; ++i)
            columns.push_back(sheet_.kolom[std::size_t(i)]);
    if (columns.empty()) return;
    const double left = sheet_.kantlijn - sheet_.margelinks;
    const int top = window_.bestektop, bottom = window_.height;
    erase(left - 100, top, left + columns.front()->x - 3, bottom);
    for (const kolom* k : columns) {
        if (!text::same_nocase(k->id, "postdeficode", text::trimming::none)) {
            erase(left + k->x, top, left + k->x + k->width - 3, bottom);
            continue;
        }
        // Six sub-cells, so that the five inner separators stay.
        for (int j = 1; j <= 6; ++j) {
            const double from = j == 1 ? left + k->x : left + k->x + k->width * (j - 1) / 6 - 3;
            erase(from + 1, top, from + k->width / 6 - 3, bottom);
        }
    }
}

void schermmanager::verversen(bool noerase)
{
    window_.select_table();
    xbase::table& t = window_.document_table();
    // A seek that found nothing leaves the table past its last row: the screen then
    // starts at the top.
    if (t.reccount() > 0 && (t.recno() < 1 || t.recno() > t.reccount())) t.go_top();
    const long r = t.recno();
    startpagina(true);
    int found = 0;
    for (int i = 1; i <= regelaantal_ && !found; ++i)
        if (regels[std::size_t(i)].recno == r) found = i;
    if (!found) {
        t.go(r);
        startpagina();
        found = 1;
        noerase = false;
    }
    window_.wiscursor();
    if (!noerase) wissen();
    afdrukken();
    sheet_.celnietwissen = false;
    sheet_.bestekdeel = "xx";
    t.go(r);
    if (found <= regelaantal_) set_regelnummer(found);
    start = false;
}

int schermmanager::leesregelpositie(int y, bool set)
{
    for (int i = 1; i <= regelaantal_; ++i) {
        const schermregel& line = regels[std::size_t(i)];
        if (y < line.y || y > line.y + line.hoogte - 1) continue;
        window_.select_table();
        window_.document_table().go(line.recno);
        if (set) set_regelnummer(i);
        return i;
    }
    return 0;
}

void schermmanager::set_regelnummer(int n)
{
    window_.wiscursor();
    window_.select_table();
    xbase::table& t = window_.document_table();
    zetregelnummer(n);
    if (n < 1 || n > regelaantal_) return;
    recno = regels[std::size_t(n)].recno;
    t.go(recno);
    if (zetgeenscrollbar) {
        sheet_.zethuidigeindeling(true);
    } else {
        sheet_.zethuidigeindeling();
        window_.cursor.top = regels[std::size_t(n)].y;
        verversknoppen();
        if (scrollbar) scrollbar->zetpositie();
        t.go(recno);
        window_.zettekstcursor(true, n);
    }
    window_.knoppen_kopierenplakken();
    t.go(recno);
}

void schermmanager::zoekregel()
{
    const long r = window_.document_table().recno();
    for (int i = 1; i <= regelaantal_; ++i)
        if (regels[std::size_t(i)].recno == r) {
            set_regelnummer(i);
            return;
        }
}

long schermmanager::regellengte()
{
    if (regelnummer_ < 1 || regelnummer_ > regelaantal_) return 0;
    xbase::table& t = window_.document_table();
    const schermregel& line = regels[std::size_t(regelnummer_)];
    t.go(line.recno);
    rtf_.opmaak(field_memo(t, "tekstrtf"), line.recno);
    t.go(line.recno);
    return rtf_.regellengte(line.regelnr);
}

void schermmanager::verversknoppen()
{
    if (regelnummer_ < 1 || regelnummer_ > regelaantal_) return;
    xbase::table& t = window_.document_table();
    const schermregel& line = regels[std::size_t(regelnummer_)];
    t.go(line.recno);
    rtf_.opmaak(field_memo(t, "tekstrtf"), line.recno);
    t.go(line.recno);
    // xpos 1 stands before the first character.
    rtf_.control().select(rtf_.regelindex(line.regelnr) + std::max(0, window_.cursor.xpos - 1), 0);
    window_.toolbar_opmaak(0, true);
}

long schermmanager::record_eerste()
{
    for (int i = 1; i <= regelaantal_; ++i)
        if (regels[std::size_t(i)].y >= window_.bestektop) return regels[std::size_t(i)].recno;
    return 0;
}

void schermmanager::redraw_record(long record)
{
    for (int i = 1; i <= regelaantal_; ++i)
        if (regels[std::size_t(i)].recno == record) afdrukken(i);
}

} // namespace tarnok
