#pragma once
// `rtfprint`, the rich-text line renderer: loads one text of a document row into a hidden
// rich-edit object, prepares it for the part the row stands in (instruction text shown in
// italics or cut out, titles in bold capitals, fill-in braces white, the wrap width of its
// column), and draws single display lines on the surface's current y, recording each as a
// report cell. Line breaks are those of the screen's rich-edit object; the wrap width
// `rightmargin` counts units of 15 twips (pixels at 96 per inch) on every machine.

#include "platform/rtf/rich_edit.h"

#include <string>
#include <string_view>

namespace tarnok {

class print_job;
class vsview;

class rtfprint
{
public:
    explicit rtfprint(print_job& job);

    vsview* viewpro = nullptr;
    static constexpr double twipsperpixelx = 15, twipsperpixely = 15;
    double rightmargin = 0; // wrap width in units of 15 twips; 0 breaks at paragraph ends
    rtf::rich_edit control;

    // The current record of the job's print table.
    void zetrtf();
    // A text for a part ("kop" for page-header lines), with the row's position code
    // (`indicatief`) and line number.
    void zetrtf(std::string_view text, std::string_view part, std::string_view indicatief,
                double regelnr);

    int aantalregels() const { return control.line_count(); }
    std::string regel(int n) const;
    long regelindex(int n) const;
    long regellengte(int n) const { return control.line_length(n); }
    // x in pixels of character (line start + offset).
    double regelbreedte(int n, long offset) const;
    bool isopsomming() const;
    std::string text() const { return control.text(); }
    // Draws line n with its left edge at x (twips from the paper's left edge) and its top
    // at the surface's y, which does not move; records it when the report cells are open.
    void afdrukken(int n, double x, bool record_cell = true);
    // Records line n as a report cell at x without drawing it.
    void record(int n, double x, std::string_view text);
    void zetachtergrond(std::uint32_t colour);
    void opmaaktussenhoofd();

private:
    void instruction_text(bool show, std::string_view rtf);
    void load(std::string_view text);
    void per_part(std::string_view part, std::string_view indicatief, double regelnr);
    void item_rules(std::string_view indicatief, double regelnr);
    void braces_white();
    void title_rule(std::string_view indicatief, double regelnr);
    void erase(long start, long length);
    void uppercase(long start, long length);
    double usable_width() const;

    print_job& job_;
    std::string indicatief_;
};

} // namespace tarnok
