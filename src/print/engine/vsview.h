#pragma once
// `vsview`, the print surface of a job: the one drawing target of the engine, over the
// print control of the platform layer. Positions in twips; x counts from the left margin
// (a written 0 is the left margin), y from the top of the paper (a written 0 or less
// counts from the top margin). Margins are corrected for the difference between the
// nominal A4 width and the control's page width. Plain texts are recorded as report
// cells under the job's conditions; each page gets its footer when it ends.
// Read-only properties are functions; a write to them does not exist.

#include "platform/printsurface/pages.h"
#include "platform/printsurface/print_control.h"

#include <string>
#include <string_view>

namespace tarnok {

class print_job;

class vsview
{
public:
    explicit vsview(print_job* job = nullptr);

    printsurface::print_control vsprint;

    double currentx() const;
    void currentx(double x);
    double currenty() const { return vsprint.current_y; }
    void currenty(double y);
    void text(std::string_view s);
    const std::string& text() const { return vsprint.last_text; }
    // Draws a rich text from the drawing position, wrapped between it and the right margin,
    // a new page begun where a line would pass the bottom margin; y ends below the last
    // line and x stands where it began. Not recorded as report cells.
    void textrtf(std::string_view rtf);
    double pagewidth() const { return vsprint.page_width(); }
    double pageheight() const { return vsprint.page_height() + vsprint.margin_top; }
    double marginleft() const { return vsprint.margin_left; }
    void marginleft(double m) { vsprint.margin_left = corrected(m); }
    double marginright() const { return vsprint.margin_right; }
    void marginright(double m) { vsprint.margin_right = corrected(m); }
    double margintop() const { return vsprint.margin_top; }
    void margintop(double m) { vsprint.margin_top = m; }
    double marginbottom() const { return vsprint.margin_bottom; }
    void marginbottom(double m) { vsprint.margin_bottom = m; }
    const std::string& fontname() const { return vsprint.font.name; }
    // Only a text names a font; an empty one leaves the font unchanged.
    void fontname(std::string_view name);
    void setcustomfontname(std::string_view name) { vsprint.font.name = std::string(name); }
    double fontsize() const { return vsprint.font.points; }
    void fontsize(double points) { vsprint.font.points = points; }
    bool fontbold() const { return vsprint.font.bold; }
    void fontbold(bool on) { vsprint.font.bold = on; }
    bool fontunderline() const { return vsprint.font.underline; }
    void fontunderline(bool on) { vsprint.font.underline = on; }
    bool fontitalic() const { return vsprint.font.italic; }
    void fontitalic(bool on) { vsprint.font.italic = on; }
    double textheight() const { return vsprint.text_height("W"); }
    int totalpages() const { return vsprint.page_count(); }
    int pagecount() const { return vsprint.page_count(); }
    int currentpage() const { return vsprint.current_page(); }
    void currentpage(int n);
    printsurface::colorref forecolor() const { return vsprint.text_colour; }
    void forecolor(printsurface::colorref c) { vsprint.text_colour = vsprint.pen_colour = c; }
    double penwidth() const { return vsprint.pen_width; }
    void penwidth(double w) { vsprint.pen_width = w; }
    int penstyle() const { return vsprint.pen_style; }
    void penstyle(int s) { vsprint.pen_style = s; }
    printsurface::colorref fillcolor() const { return vsprint.brush_colour; }
    void fillcolor(printsurface::colorref c) { vsprint.brush_colour = c; }
    int fillstyle() const { return vsprint.brush_style == 1 ? 0 : 1; }
    void fillstyle(int s) { vsprint.brush_style = s == 1 ? 0 : 1; }
    int orientation() const { return vsprint.orientation; }
    void orientation(int o) { vsprint.orientation = o == 1 ? 1 : 0; }
    int duplex() const { return vsprint.duplex; }
    void duplex(int d) { vsprint.duplex = d; }
    int zoom() const { return vsprint.zoom; }
    void zoom(int percent) { vsprint.zoom = percent; }
    int zoommode() const { return vsprint.zoom_mode; }
    void zoommode(int mode) { vsprint.zoom_mode = mode; }
    printsurface::colorref emptycolor() const { return vsprint.empty_colour; }
    void emptycolor(printsurface::colorref c) { vsprint.empty_colour = c; }
    int borderstyle() const { return vsprint.border_style; }
    void borderstyle(int s) { vsprint.border_style = s; }
    const std::string& device() const { return vsprint.device; }
    void device(std::string_view name) { vsprint.device = std::string(name); }
    bool defaultdevice() const { return vsprint.default_device; }
    void defaultdevice(bool on) { vsprint.default_device = on; }
    // The preview passes its texts and calls it on closing; neither has an effect here.
    void setaborttext(std::string_view, std::string_view, std::string_view) {}
    void killprintjob() {}
    // The renderer and the surface count in screen logic at 96 per inch on every machine.
    static constexpr double twipsperpixelx = 15, twipsperpixely = 15;
    std::string tabname;

    void startdoc() { vsprint.start_doc(); }
    void enddoc() { vsprint.end_doc(); }
    void newpage();
    // A page that does not exist opens nothing; drawing then goes nowhere.
    void startoverlay(int page);
    void endoverlay() { vsprint.end_overlay(); }
    double gettextw(std::string_view s) const { return vsprint.text_width(s); }
    double gettexth(std::string_view s) const { return vsprint.text_height(s); }
    void drawline2(double x1, double y1, double x2, double y2);
    // From the drawing position to (x2, y2), both absolute; the pen turns white first.
    void drawrectangle(double x2, double y2);
    // At (x + left margin, y + top margin); a missing or unreadable picture draws nothing.
    void drawpicture(const std::string& file, double x, double y);
    void drawpicture(const std::string& file, double x, double y, double width, double height);
    double picturewidth(const std::string& file) const;
    double pictureheight(const std::string& file) const;
    // Pages first to last to the front; the builders move only the last pages (a table of
    // contents drawn at the end), and other ranges move nothing.
    void movepages(int first, int last)
    {
        if (last == vsprint.page_count()) vsprint.move_pages(first, 1);
    }
    // Pages first to last on the printer the preview window gave the control (its dialog
    // first).
    printsurface::print_outcome printpages2(int first, int last)
    {
        return vsprint.print(first, last);
    }
    void settabname();
    // Saves the whole document as a PDF file; an empty text on success, else the failure.
    std::string savepdf(const std::string& file, const std::string& title,
                        const std::string& subject);

    // The fixed prefix before every login name in `oapp.global.username`.
    std::string user_prefix = "ZPT";
    std::string username;

private:
    double corrected(double margin) const;
    void endpage();
    void record(std::string_view s);

    print_job* job_;
};

} // namespace tarnok
