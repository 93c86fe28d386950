#pragma once
// The hidden rich-text box of the application object (`oapp.rtfbox.rtfbox`): a text
// loaded as RTF or plain text, a selection whose attributes can be changed, and the text
// read back as RTF or plain. `rtf2tekst` takes the plain text of an RTF text through it.

#include "platform/rtf/rich_edit.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarnok {

class rtfbox
{
public:
    rtfbox();

    // The whole text as RTF; a text that is not RTF is taken as plain text.
    std::string textrtf() const { return edit_.rtf(); }
    void set_textrtf(std::string_view rtf) { edit_.set_rtf(rtf); }
    // The whole text as plain text; paragraphs end in CR LF.
    std::string text() const { return edit_.text(); }
    void set_text(std::string_view plain) { edit_.set_text(plain); }

    // Positions count characters from 0. Setting the start empties the selection.
    long selstart() const { return edit_.sel_start(); }
    void set_selstart(long start) { edit_.select(start, 0); }
    long sellength() const { return edit_.sel_length(); }
    void set_sellength(long length) { edit_.select(edit_.sel_start(), length); }
    std::string seltext() const { return edit_.sel_text(); }
    // Replaces the selection.
    void set_seltext(std::string_view plain) { edit_.replace_selection(plain); }

    // Attributes of the selection; empty when its characters differ.
    std::optional<bool> selunderline() const { return edit_.sel_format().underline; }
    void set_selunderline(bool on) { edit_.set_sel_underline(on); }
    std::optional<bool> selprotected() const { return edit_.sel_format().protect; }
    void set_selprotected(bool on) { edit_.set_sel_protect(on); }
    // Windows colour integers (0x00BBGGRR).
    std::optional<long> selcolor() const;
    void set_selcolor(long colour);

    // The box's font: the font of plain text loaded and of an empty text.
    struct font_info
    {
        std::string name;
        double size = 0; // points
    };
    font_info font() const;
    void set_font(std::string_view name, double size) { edit_.set_default_font(name, size); }

    rtf::rich_edit& edit() { return edit_; }

private:
    rtf::rich_edit edit_;
};

// The window that holds the box; it is never shown.
class frmrtf
{
public:
    tarnok::rtfbox rtfbox;
};

// The plain text of an RTF text through `oapp.rtfbox`; without that box the text comes
// back unchanged. With `check`, characters below 32 other than tab, line feed and
// carriage return become blanks.
std::string rtf2tekst(std::string_view text, bool check = false);

} // namespace tarnok
