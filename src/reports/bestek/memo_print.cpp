/*
 * Breaks a plain text into lines of limited width and prints them under a bold, underlined title.
 * `maakrapportmemo` gets its lines from `memo_lines` before it prints, then places each one itself
 * by moving the vertical position one text height at a time. The orientation is landscape while
 * the document is built and is set back to 0 after it has ended.
 */
#include "reports/bestek/memo_print.h"

#include "app/procedures/questions.h"
#include "platform/text/strings.h"
#include "print/engine/print_job.h"

namespace tarnok {

std::vector<std::string> memo_lines(const std::string& text, std::size_t width)
{
    std::vector<std::string> out;
    const long w = long(width);
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", from);
        std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
        // Characters, not bytes: a letter with a diaeresis is one.
        while (long(text::len(line)) > w) {
            // One character more than the width is searched, so a blank just after a full line
            // still counts: at width 5, "abcde fgh" gives "abcde" and "fgh". The blank itself is
            // dropped.
            const long blank = text::rat(" ", text::left(line, w + 1));
            if (blank > 0) {
                out.push_back(text::left(line, blank - 1));
                line = text::substr(line, blank + 1);
            } else {
                out.push_back(text::left(line, w));
                line = text::substr(line, w + 1);
            }
        }
        out.push_back(line);
        if (end == std::string::npos) break;
        // A carriage return with line feed is one break, not two. A text that ends in a break
        // yields a last empty line.
        from = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    if (text.empty()) out.clear();
    return out;
}

void maakrapportmemo(print_job& job, const std::string& text, const std::string& title)
{
    settings& o = job.options;
    vsview& s = job.printcontrol;
    job.raw.settings_ = &o;
    s.orientation(1);
    s.startdoc();
    s.setcustomfontname("Courier New");
    s.fontsize(10);
    const std::vector<std::string> lines = memo_lines(text);
    const double cm = job.raw.twipspercm;
    s.marginleft(cm);
    s.marginright(cm);
    s.margintop(cm);
    s.marginbottom(cm);
    s.currentx(0);
    s.currenty(s.margintop());
    s.fontbold(true);
    s.fontunderline(true);
    s.text(title);
    s.currenty(s.currenty() + s.textheight());
    s.fontbold(false);
    s.fontunderline(false);
    s.fontsize(9);
    for (const std::string& line : lines) {
        // The test comes before the line is printed and keeps the height of a top margin free
        // above the bottom one.
        if (s.currenty() > s.pageheight() - s.marginbottom() - s.margintop()) {
            s.newpage();
            s.currenty(s.margintop());
        }
        s.currentx(0);
        if (!line.empty()) s.text(line);
        s.currenty(s.currenty() + s.textheight());
    }
    s.enddoc();
    s.duplex(1);
    zetmessage();
    o.preview = true;
    s.orientation(0);
}

} // namespace tarnok
