/*
 * Gives the first display line of a heading its look: `heading_look` chooses bold capitals or an
 * underline from the heading number. Where letters must change, it has `in_capitals` rebuild the
 * whole document character by character.
 */
#include "document/heading_look.h"

#include "document/document_table.h"
#include "platform/rtf/rich_edit.h"
#include "platform/text/strings.h"

#include <QChar>

namespace tarnok::document {

namespace {

char32_t capital(char32_t c)
{
    // This form of `toUpper` maps one 16-bit unit to one unit, so the text keeps its length and
    // positions counted before stay valid.
    return c < 0x10000 ? char32_t(QChar::toUpper(char16_t(c))) : c;
}

} // namespace

rtf::document in_capitals(const rtf::document& d, long start, long length)
{
    rtf::document out;
    for (int i = 0; i < d.paragraph_count(); ++i) {
        out.last_paragraph() = d.paragraph(i);
        const long end = d.paragraph_end(i);
        for (long pos = d.paragraph_start(i); pos < end; ++pos) {
            char32_t c = d.chars()[std::size_t(pos)];
            if (pos >= start && pos < start + length) c = capital(c);
            out.append(std::u32string_view(&c, 1), d.format_at(pos));
        }
        // A break is written only between paragraphs; one after the last would add an empty
        // paragraph to the text.
        if (i + 1 < d.paragraph_count()) out.append_break(d.format_at(end), d.paragraph(i + 1));
    }
    return out;
}

void heading_look(rtf::rich_edit& edit, std::string_view indicatief)
{
    const std::string position = position_code(indicatief);
    if (position == "OA" || position == "OB" || position == "OC") return;
    const long start = edit.sel_start();
    const long length = edit.line_index(0) < 0 ? 0 : long(text::len(edit.line_text(0)));
    if (indicatief.size() < 4 || indicatief[3] == ' ') {
        // The limit is read before the content is replaced and put back afterwards, so the
        // replacement cannot change it for later typing.
        const long keep_max = edit.max_length();
        edit.set_content(in_capitals(edit.content(), 0, length));
        edit.set_max_length(keep_max);
        edit.select(0, length);
        edit.set_sel_bold(true);
    } else {
        edit.select(0, length);
        edit.set_sel_underline(true);
    }
    edit.select(start, 0);
}

} // namespace tarnok::document
