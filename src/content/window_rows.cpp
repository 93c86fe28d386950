/*
 * Restyles the text rows of a table, splits a free-text row in two at the caret's line, and
 * switches the framework agreement between provisional and definitive. The first two load a row's
 * text into an off-screen rich edit, change it through selections and store the resulting RTF. The
 * split also renumbers the item's later rows before it appends the new one.
 */
#include "app/procedures/questions.h"
#include "content/bestek_content.h"
#include "content/rows_p.h"
#include "platform/rtf/rich_edit.h"
#include "platform/xbase/guard.h"

namespace tarnok {

using content::field;

void bestek_content::zetfont(const std::string& alias)
{
    xbase::table& t = s_.get(alias);
    rtf::rich_edit edit;
    for (t.go_top(); !t.eof(); t.skip(1)) {
        const std::string text = t.get("tekstrtf").as_string();
        // Plain text loses its trailing blanks; RTF goes in as stored.
        edit.set_rtf(text.starts_with("{\\rtf") ? text : text::rtrim(text));
        edit.select(0, edit.length());
        edit.set_sel_font(host_.fontname());
        edit.set_sel_bold(false);
        edit.set_sel_underline(false);
        edit.set_sel_points(content::in_part(t, "23") ? l_.fontsize23 : l_.fontsizeoverig);
        t.set("tekstrtf", edit.rtf());
    }
}

bool bestek_content::splitsvrijepost()
{
    const long at = w_.caret_line_start();
    // With the caret on the first line there is nothing above it to split off, so the row stays as
    // it is.
    if (at <= 0) return false;
    xbase::table& t = s_.select(host_.name());
    const long here = t.recno();
    const std::string ind = field(t, "indicatief");
    const double line = t.get("regelnr").as_number();
    const std::string text = t.get("tekstrtf").as_string();
    rtf::rich_edit edit;
    edit.set_rtf(text.starts_with("{\\rtf") ? text : text::rtrim(text));
    edit.select(0, at);
    // The upper part must be read before it is cut out; what then remains in the edit is the new
    // row's text.
    const std::string first = edit.sel_rtf();
    const bool fill_in = edit.sel_text().find('{') != std::string::npos;
    edit.replace_selection("");
    // Drops the line break left at the cut, so the new row does not open with an empty line.
    if (edit.text().starts_with("\r\n")) {
        edit.select(0, 2);
        edit.replace_selection("");
    }
    if (fill_in) {
        edit.select(0, 0);
        edit.replace_selection("{");
    }
    {
        xbase::position_guard keep(t);
        t.clear_filter();
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (!t.deleted() && content::in_part(t, "23") && field(t, "indicatief") == ind &&
                t.get("regelnr").as_number() >= line + 1)
                t.set("regelnr", t.get("regelnr").as_number() + 1);
        }
    }
    t.go(here);
    t.set("tekstrtf", first);
    // Read before append_blank, which makes the new, blank record the current one.
    const xbase::value main = t.get("hoofdcode"), content = t.get("defi_inh"),
                       package = t.get("wpakket");
    t.append_blank();
    t.set("bestekdeel", "23");
    t.set("indicatief", ind);
    t.set("hoofdcode", main);
    t.set("defi_inh", content);
    t.set("wpakket", package);
    t.set("regelnr", line + 1);
    t.set("tekstrtf", edit.rtf());
    t.flush();
    return true;
}

bool bestek_content::raamovereenkomststatus()
{
    zetraamovereenkomststatus();
    const bool definitive = l_.statusraam == 2;
    const bool yes =
        xakkoord(definitive ? "Moet deze raamovereemkomst weer op voorlopig gezet worden?"
                            : "Moet deze raamovereemkomst definitief gemaakt worden?",
                 "Raamovereenkomst", 36) == "J";
    // Status 2 goes back to 1; any other value becomes 2.
    if (yes) l_.statusraam = definitive ? 1 : 2;
    w_.setwindowcaption();
    return yes;
}

} // namespace tarnok
