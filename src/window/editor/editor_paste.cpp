// Pasting text into a line or a cell, and the system clipboard in the formats the line
// editor uses.

#include "window/editor/editor.h"

#include "platform/rtf/reader.h"
#include "platform/text/cp1252.h"
#include "platform/text/strings.h"
#include "platform/ui/clipboard/clipboard.h"

namespace tarnok {

std::string editor::getclipboard()
{
    return ui::clipboard::rich_text();
}

void editor::setclipboard(const std::string& text, bool plain)
{
    ui::clipboard::add(text, plain);
}

void editor::setclipboardempty()
{
    ui::clipboard::empty();
}

// Text comes from the argument, else from the rich clipboard, else from the plain clipboard, and
// last from the host's own copy. The text column takes it in one piece; another column gets plain
// characters through invoer.
void editor::selectieplakken(std::optional<std::string> given, bool replacing)
{
    xbase::table& t = host_.document();
    std::string text;
    bool formatted = true, own_copy = false;
    if (given) {
        text = *given;
    } else {
        text = getclipboard();
        if (text.empty()) {
            formatted = false;
            text = ui::clipboard::plain_text();
            const std::string own = host_.cliptext();
            if (!own.empty()) {
                // If the plain clipboard begins with the plain form of the host's copy, that copy
                // is pasted instead and brings its formatting back. `own_copy` then also skips the
                // question asked by frmtekstplakken.
                const std::string own_plain = text::strtran(rtf::rtf2tekst(own), "\n", "");
                if (!own_plain.empty() &&
                    text::left(text, static_cast<long>(text::len(own_plain))) == own_plain) {
                    text = own;
                    own_copy = true;
                }
                formatted = rtf::is_rtf(text);
            }
            if (text.empty() && !own.empty()) {
                text = own;
                formatted = rtf::is_rtf(text);
            }
        }
    }
    if (text.empty()) return;
    host_.wiscursor();

    if (host_.editing_text_column()) {
        if (plakkeuze && !own_copy) {
            const auto chosen = host_.frmtekstplakken(text, formatted);
            // A cancelled or empty choice ends before undo_action, so no undo action is opened for
            // it.
            if (!chosen || chosen->empty()) {
                host_.zetcursor();
                return;
            }
            text = *chosen;
        }
        host_.busy(true);
        host_.undo_action("PLAKTEKST", text::rtrim(t.get("bestekdeel").as_string()),
                          t.get("indicatief").as_string());
        host_.scm_invoer_text(text);
        host_.rtfedit_flush();
        host_.undo_close();
        host_.undo_menu_refresh();
        host_.busy(false);
        return;
    }

    // A cell takes the text typed key by key, up to the first key it refuses.
    host_.busy(true);
    const std::string plain = given ? rtf::rtf2tekst(text) : ui::clipboard::plain_text();
    const std::string part = text::rtrim(t.get("bestekdeel").as_string());
    const bool braces_blank = part == "23" || part == "40" || part == "60";
    // One byte for each character makes one key of each; the cast to unsigned keeps é at 233 where
    // a signed char would give -23.
    const std::string bytes = text::to_cp1252(plain);
    for (const char c : bytes) {
        int key = static_cast<unsigned char>(c);
        // Other control characters are typed as blanks; byte 11, for example, becomes 32.
        if (key < 32 && key != keys::enter && key != keys::tab) key = ' ';
        if (braces_blank && (key == '{' || key == '}')) key = ' ';
        if (!invoer(key, true, true, true)) break;
    }
    host_.busy(false);
}

} // namespace tarnok
