/*
 * Turns the engine's positions, counted from the left margin, into the absolute positions of the
 * print control and passes the drawing on. A plain text is first stored as a report cell when the
 * job's conditions allow it, and then drawn. The control calls back when a page ends, which draws
 * the footer, and for the user page, which lets the job set its page number. Footer, recorder and
 * callers share the control's one drawing position and font.
 */
#include "print/engine/vsview.h"

#include "platform/printsurface/pdf_file.h"
#include "platform/printsurface/replay.h"
#include "platform/rtf/rich_edit.h"
#include "platform/text/strings.h"
#include "print/engine/print_job.h"

#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace tarnok {

namespace {

constexpr double nominal_cm_portrait = 21, nominal_cm_landscape = 29.6;
constexpr double twips_per_cm = 566.9291338583;

// An empty name or a failed read gives a null image, which callers test for or hand on to the
// control.
QImage load_picture(const std::string& file)
{
    if (file.empty()) return {};
    QImageReader reader(QString::fromStdString(file));
    return reader.read();
}

// The size at which a picture is drawn: its own dots per inch, 96 when it names none.
double twips_of(int dots, int dots_per_metre)
{
    // Dots per metre times 0.0254 is dots per inch, and an inch has 1440 twips: 192 dots without a
    // stated density become 192 * 1440 / 96 = 2880 twips.
    const double dpi = dots_per_metre > 0 ? dots_per_metre * 0.0254 : 96.0;
    return dots * 1440.0 / dpi;
}

} // namespace

vsview::vsview(print_job* job) : job_(job)
{
    // Both callbacks hold `this`, so the object must stay at its address as long as the control
    // can call them.
    vsprint.on_end_page = [this] { endpage(); };
    vsprint.on_user_page = [this] {
        if (job_) job_->zetpaginanummer();
    };
}

double vsview::currentx() const
{
    return vsprint.current_x - vsprint.margin_left;
}

void vsview::currentx(double x)
{
    vsprint.current_x = x + vsprint.margin_left;
}

void vsview::textrtf(std::string_view rtf)
{
    rtf::rich_edit edit;
    edit.set_rtf(rtf);
    const double x = vsprint.current_x;
    const double width = std::max(1.0, vsprint.page_width() - vsprint.margin_right - x);
    // The rich edit measures in pixels and the page in twips, so widths are divided by 15 on the
    // way in and line heights multiplied by 15 on the way out.
    edit.set_wrap_width(width / twipsperpixelx);
    const double bottom = vsprint.page_height() - vsprint.margin_bottom;
    for (int n = 0; n < edit.line_count(); ++n) {
        const double height = edit.line_height(n);
        const double twips = height * twipsperpixely;
        // A line taller than the whole page stays on the page it begins.
        if (vsprint.current_y + twips > bottom && vsprint.current_y > vsprint.margin_top) {
            newpage();
            vsprint.current_y = vsprint.margin_top;
        }
        printsurface::rich_line line;
        line.x = x;
        line.y = vsprint.current_y;
        line.scale = twipsperpixelx;
        // The line is painted at pixel size into a recorder; `scale` brings the fragments back to
        // twips.
        line.fragments = printsurface::record_fragments([&](QPainter& p) {
            edit.draw_line(p, n, QRectF(0, 0, width / twipsperpixelx, height), 1.0);
        });
        vsprint.draw_rich_line(std::move(line));
        vsprint.current_y += twips;
    }
    vsprint.current_x = x;
}

void vsview::currenty(double y)
{
    // With a top margin of 1000, a written -100 gives 900 and 0 gives 1000, while 100 stays 100
    // from the paper's edge.
    vsprint.current_y = y <= 0 ? y + vsprint.margin_top : y;
}

double vsview::corrected(double margin) const
{
    // Half the width difference comes off the margin. It depends on the orientation and page width
    // at the moment of the call, so these must be set before the margins. The getters return the
    // corrected value; writing that back would correct it a second time.
    const double nominal =
        (vsprint.orientation == 1 ? nominal_cm_landscape : nominal_cm_portrait) * twips_per_cm;
    return margin - (nominal - vsprint.page_width()) / 2;
}

void vsview::fontname(std::string_view name)
{
    if (!name.empty()) vsprint.font.name = std::string(name);
}

void vsview::text(std::string_view s)
{
    // Recording comes first, so that the cell gets the position at which the text starts.
    record(s);
    vsprint.draw_text(s);
}

void vsview::record(std::string_view s)
{
    if (!job_ || !job_->rawreport.open) return;
    const std::string& deel = job_->raw.reportdeel;
    // The part name is looked up as a piece of this list, so "tarieven" matches. An empty name
    // would be found in any text, hence the test before it.
    const bool report_part =
        !deel.empty() &&
        std::string_view("Overzicht betalingen,tarieven,nacalculatie").find(deel) !=
            std::string_view::npos;
    if (!job_->rawtemp.open && !report_part) return;
    job_->raw.report2xmlfilltable(s, double(long(currentx())), vsprint.text_width(s), tabname,
                                  pagecount(), currenty(), vsprint.font.name, vsprint.font.points,
                                  vsprint.font.bold, vsprint.font.underline, vsprint.font.italic);
}

void vsview::currentpage(int n)
{
    if (vsprint.ready_state() != 2) return;
    // A page above the count shows the last one.
    vsprint.set_preview_page(n);
    if (job_) job_->zetpaginanummer();
}

void vsview::newpage()
{
    vsprint.new_page();
    // The marker row goes in after the page change, so the cells of the new page follow it.
    settabname();
}

void vsview::startoverlay(int page)
{
    vsprint.start_overlay(page);
}

void vsview::drawline2(double x1, double y1, double x2, double y2)
{
    vsprint.draw_line(x1 + vsprint.margin_left, y1, x2 + vsprint.margin_left, y2);
}

void vsview::drawrectangle(double x2, double y2)
{
    // The pen stays white afterwards; a caller that goes on to draw lines has to set its colour
    // again.
    vsprint.pen_colour = 0xFFFFFF;
    vsprint.draw_rectangle(vsprint.current_x, vsprint.current_y, x2, y2);
}

void vsview::drawpicture(const std::string& file, double x, double y)
{
    const QImage image = load_picture(file);
    if (image.isNull()) return;
    drawpicture(file, x, y, twips_of(image.width(), image.dotsPerMeterX()),
                twips_of(image.height(), image.dotsPerMeterY()));
}

void vsview::drawpicture(const std::string& file, double x, double y, double width, double height)
{
    vsprint.draw_picture(load_picture(file), x + vsprint.margin_left, y + vsprint.margin_top,
                         width, height);
}

double vsview::picturewidth(const std::string& file) const
{
    const QImage image = load_picture(file);
    return image.isNull() ? 0 : twips_of(image.width(), image.dotsPerMeterX());
}

double vsview::pictureheight(const std::string& file) const
{
    const QImage image = load_picture(file);
    return image.isNull() ? 0 : twips_of(image.height(), image.dotsPerMeterY());
}

void vsview::settabname()
{
    if (!job_ || !job_->rawreport.open || tabname.empty()) return;
    report_cell marker;
    marker.tab_name = tabname;
    job_->rawreport.rows.push_back(std::move(marker));
}

void vsview::endpage()
{
    if (!job_ || !job_->host) return;
    const settings& s = job_->options;
    if (s.printbestandsnaam != 1 && s.voetregel.empty()) return;
    const std::string file = job_->host->originalfilename();
    // A document whose name starts with "NIEUW: " gets no footer at all, not even the fixed footer
    // text.
    if (file.rfind("NIEUW: ", 0) == 0) return;
    printsurface::print_control& c = vsprint;
    const double y = c.current_y, size = c.font.points;
    const bool bold = c.font.bold;
    // Font size, weight and y are borrowed for the footer and put back at the end, because the
    // text that was being drawn may continue on the next page. The control is used directly, which
    // keeps the footer out of the report cells.
    c.font.points = 7;
    c.font.bold = false;
    c.current_x = c.margin_left;
    const double height = c.text_height("W");
    if (!s.voetregel.empty()) {
        // The footer text stands one line above the file name, so both can be printed on the same
        // page.
        c.current_y = c.page_height() - c.margin_top - 2 * height;
        c.draw_text(s.voetregel);
    }
    if (s.printbestandsnaam == 1) {
        c.current_y = c.page_height() - c.margin_top - height;
        c.current_x = c.margin_left;
        // Without a separator the search gives npos, and npos + 1 wraps to 0, so the whole name is
        // printed.
        c.draw_text(s.printbestandsnaamzondermap == 1 ? file.substr(file.find_last_of("/\\") + 1)
                                                      : file);
    }
    c.font.bold = bold;
    c.font.points = size;
    c.current_y = y;
}

std::string vsview::savepdf(const std::string& file, const std::string& title,
                            const std::string& subject)
{
    std::string author = username;
    // The comparison ignores case and the cut is fixed at three characters, so "zptabc" becomes
    // "abc"; a prefix of another length would need both changed.
    if (text::upper(text::left(author, 3)) == text::upper(user_prefix))
        author = text::substr(author, 4);
    return printsurface::save_pdf(vsprint.pages(), file, {author, title, subject});
}

} // namespace tarnok
