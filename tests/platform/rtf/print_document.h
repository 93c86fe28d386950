/*
 * Gives GoogleTest a PrintTo for rtf::document, found by argument-dependent lookup because it
 * stands in the document's own namespace. A failed EXPECT_EQ on two documents then shows their
 * contents instead of raw bytes. It walks the paragraphs first and the characters after them.
 */
#pragma once
// Readable failure messages for documents: text, then each run and paragraph format.

#include "platform/rtf/document.h"

#include <ostream>

namespace rtf {

inline void PrintTo(const document& d, std::ostream* os)
{
    *os << "\"" << d.plain_text() << "\"";
    for (int p = 0; p < d.paragraph_count(); ++p) {
        const para_format& f = d.paragraph(p);
        *os << "\n  para " << p << ": indent " << f.indent << " hanging " << f.hanging << " right "
            << f.right_indent << " align " << int(f.align) << " number " << int(f.number) << "/"
            << f.number_start << "/" << f.number_tab << " space " << f.space_before << "/"
            << f.space_after << " line " << f.line_spacing << (f.line_multiple ? "x" : "")
            << " tabs";
        for (const tab_stop& t : f.tabs)
            *os << " " << t.position << ":" << int(t.align);
        if (f.row) {
            *os << " row " << f.row->left << "/" << f.row->gap << " cells";
            for (int e : f.row->cell_edges)
                *os << " " << e;
            for (const cell_look& c : f.row->cells) {
                *os << " [";
                // An absent colour prints as -1 here and below, which keeps it apart from a colour
                // that is set.
                for (const cell_border& b : c.sides)
                    *os << b.width << ":" << (b.colour ? int(b.colour->colorref()) : -1) << " ";
                *os << "shade " << (c.shading ? int(c.shading->colorref()) : -1) << "]";
            }
        }
    }
    for (long i = 0; i < d.size(); ++i) {
        const char_format& f = d.format_at(i);
        // A format is printed only where it differs from that of the character before, so "aab"
        // with a bold b gives two lines, from 0 and from 2. Position 0 has no predecessor.
        if (i > 0 && f == d.format_at(i - 1)) continue;
        *os << "\n  from " << i << ": " << f.font << "/" << f.charset << " " << f.half_points
            << (f.bold ? " b" : "") << (f.italic ? " i" : "") << (f.underline ? " u" : "")
            << (f.strike ? " s" : "") << (f.hidden ? " v" : "") << (f.shadow ? " shad" : "")
            << (f.protect ? " p" : "") << " script " << int(f.vertical) << " colour "
            << (f.colour ? int(f.colour->colorref()) : -1) << " back "
            << (f.background ? int(f.background->colorref()) : -1);
    }
}

} // namespace rtf
