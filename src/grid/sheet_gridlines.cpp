// The ruling of the priced blocks: vertical lines between the columns of a part and
// lines above and below each block.
#include "grid/rtfedit_record.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

namespace tarnok {

namespace {

// Draws the ruling around and between the columns of the priced parts. The caller passes a range
// of display lines or has the range looked up from the lines on screen; the part of the first line
// then selects the columns, stored per part number when a layout was applied. Verticals run over
// the full height of the range, and horizontals follow only where the neighbouring record leaves
// an edge open.
bool ruled_part(const std::string& part)
{
    return part == "23" || part == "27" || part == "29" || part == "80";
}

// Gives the index into the columns per part, so "23" becomes 2 * 10 + 3 = 23. Anything but exactly
// two digits gives -1, on which the caller stops.
int part_number(const std::string& part)
{
    if (part.size() != 2 || !std::isdigit((unsigned char)part[0]) ||
        !std::isdigit((unsigned char)part[1]))
        return -1;
    return (part[0] - '0') * 10 + (part[1] - '0');
}

} // namespace

// With tnalle at 0 the given lines are used; from 1 up they are replaced by the block found on
// screen. Display lines count from 1.
void sheet::afdrukkenlijnen(int tnstart, int tnend, int tnalle, bool tngeenhorizontale)
{
    if (!scm || !dc()) return;
    xbase::table& t = window_.document_table();
    const xbase::position_guard keep(t);
    const auto& regels = scm->regels;
    const int count = scm->regelaantal();
    auto part_of = [&](int line) {
        t.go(regels[std::size_t(line)].recno);
        return record_view(t).part();
    };
    auto counts = [&](int line) {
        t.go(regels[std::size_t(line)].recno);
        const record_view r(t);
        return ruled_part(r.part()) && !text::alltrim(r.indicatief()).empty();
    };
    if (tnalle >= 1) {
        int first = 0, last = 0;
        std::string part;
        // The first line that counts fixes the part, and the last counting line of that part ends
        // the block; lines in between are included whatever they hold.
        for (int i = 1; i <= count; ++i) {
            if (!counts(i)) continue;
            if (first == 0) {
                first = i;
                part = part_of(i);
            }
            if (part_of(i) == part) last = i;
        }
        if (first == 0) return;
        tnstart = tnalle == 1 ? std::max(1, first - 1) : first;
        tnend = last;
    }
    // This check has to precede the lookups below, which use both numbers as indexes.
    if (tnstart < 1 || tnend > count || tnstart > tnend) return;
    const int number = part_number(part_of(tnstart));
    if (number < 0) return;
    const std::string part = part_of(tnstart);
    const schermregel& start = regels[std::size_t(tnstart)];
    const schermregel& end = regels[std::size_t(tnend)];
    const int y1 = start.y;
    int y2 = end.y + end.hoogte;
    // When the range reaches the last display line, the verticals go on to the bottom of the
    // window, less the horizontal scroll bar; part "80" stops at its last line.
    if (tnend == count && part != "80")
        y2 = window_.height - (window_.hscroll.visible ? window_.hscroll.height : 0);

    const auto& columns = bestekdeelkolommen[std::size_t(number)];
    const tarnok::kolom* first = nullptr;
    const tarnok::kolom* last = nullptr;
    const double left = kantlijn - margelinks;
    // Columns start at 1 and the first null ends them.
    for (int i = 1; i <= 100 && columns[std::size_t(i)]; ++i) {
        const tarnok::kolom& k = *columns[std::size_t(i)];
        if (!first) first = &k;
        last = &k;
        printex(4, (long long)kleurlijnen, left + k.x - 3, y1, left + k.x - 3, y2);
        if (text::same_nocase(k.id, "postdeficode", text::trimming::none))
            for (int n = 1; n <= 5; ++n) {
                // Five lines split the column into six equal cells: a width of 60 puts them 10,
                // 20, 30, 40 and 50 further on.
                const double x = left + k.x + n * k.width / 6 - 3;
                printex(4, (long long)kleurlijnen, x, y1, x, y2);
            }
    }
    if (!last) return;
    const double right = left + last->x + last->width - 3;
    printex(4, (long long)kleurlijnen, right, y1, right, y2);
    if (tngeenhorizontale) return;
    const double from = left + first->x - 3;
    // The start and end of the table count as an empty neighbour, so the outermost blocks are
    // closed too.
    auto empty_neighbour = [&](long record, int step) {
        t.go(record);
        t.skip(step);
        if (t.eof() || t.bof()) return true;
        return text::alltrim(record_view(t).indicatief()).empty();
    };
    // The closing lines end on the last pixel, so that the verticals meet them.
    // A block's edge lies at its row's first and last display lines, also when only some
    // of its lines are ruled again.
    const bool previous_is_same_text =
        tnstart > 1 && regels[std::size_t(tnstart - 1)].recno == start.recno &&
        regels[std::size_t(tnstart - 1)].regelnr == start.regelnr - 1;
    if (empty_neighbour(start.recno, -1) && !previous_is_same_text)
        printex(4, (long long)kleurlijnen, from, y1, right + 1, y1);
    const bool next_is_same_text =
        tnend < count && regels[std::size_t(tnend + 1)].regelnr == end.regelnr + 1;
    if (empty_neighbour(end.recno, 1) && !next_is_same_text)
        printex(4, (long long)kleurlijnen, from, y2, right + 1, y2);
}

} // namespace tarnok
