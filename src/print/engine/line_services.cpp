/*
 * Measures text lines, prints a line in recorded pieces, converts amounts to the printed currency
 * and looks up translated texts. The regelhoogte overloads and tekstafdrukken work on the text
 * held in job_.rtfprint, so that has to be loaded first.
 */
#include "platform/printsurface/measure.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "print/engine/print_job.h"
#include "print/engine/rawprint.h"

#include <algorithm>
#include <optional>

namespace tarnok {

double rawprint::regelhoogte() const
{
    const rtf::rich_edit& edit = job_.rtfprint.control;
    const rtf::document& doc = edit.content();
    auto height_of = [](const rtf::char_format& f) {
        return printsurface::text_height({f.font, f.half_points / 2.0 + 0.5});
    };
    double h = 0;
    const long start = edit.sel_start(), end = start + edit.sel_length();
    // Without a selection the character at the caret decides, or the last one when the caret
    // stands behind it. Sizes are measured half a point up: 18 half-points count as 9.5.
    if (start == end) {
        h = doc.size() > 0 ? height_of(doc.format_at(std::min(start, doc.size() - 1)))
                           : height_of(edit.default_format());
    }
    const rtf::char_format* last = nullptr;
    for (long i = start; i < end; ++i) {
        const rtf::char_format& f = doc.format_at(i);
        if (last && f.font == last->font && f.half_points == last->half_points) continue;
        last = &f;
        h = std::max(h, height_of(f));
    }
    return h > 0 ? h : 15;
}

double rawprint::regelhoogte(int n) const
{
    // The selection, not n, gives the base height; n only adds its line spacing.
    return regelhoogte() + job_.rtfprint.control.line_spacing_gain(n) * rtfprint::twipsperpixely;
}

void rawprint::tekstafdrukken(int n, double x)
{
    rtfprint& r = job_.rtfprint;
    const std::string line = r.regel(n);
    const rtf::rich_edit& edit = r.control;
    const long start = r.regelindex(n);
    const rtf::document& doc = edit.content();
    const bool hanging =
        doc.size() > 0 &&
        doc.paragraph(doc.paragraph_of(std::min(start, doc.size() - 1))).hanging != 0;
    if ((line.find('\t') == std::string::npos && !hanging) || r.isopsomming()) {
        r.afdrukken(n, x);
        return;
    }
    // The layout puts each piece at the control's x of its first character: the line is
    // drawn once and each piece recorded where it stands.
    r.afdrukken(n, x, false);
    const QString q = QString::fromStdString(line);
    long piece_start = 0;
    // Runs one past the end so that the last piece, which has no tab after it, is recorded too.
    // For "a\tbc" the pieces start at 0 and 2.
    for (long i = 0; i <= q.size(); ++i) {
        if (i < q.size() && q[i] != u'\t') continue;
        const QString piece = q.mid(piece_start, i - piece_start);
        if (!piece.trimmed().isEmpty())
            r.record(n, x + r.regelbreedte(n, piece_start) * rtfprint::twipsperpixelx,
                     piece.toStdString());
        piece_start = i + 1;
    }
}

double rawprint::getbedragvaluta(double amount) const
{
    const print_document_values v = job_.document_values();
    const print_row* row = job_.rawtemp.row();
    // The zero test also keeps the division below from failing. At a rate of 2.2 an amount of 110
    // becomes 50 for EUR and 242 with isvaluta.
    if ((row && text::left(row->indicatief, 2) == "95") || v.valuta_koers == 0) return amount;
    if (text::upper(text::alltrim(v.valuta_short)) == "EUR")
        return text::round(amount / v.valuta_koers, v.prijs_decimals);
    if (v.isvaluta) return text::round(amount * v.valuta_koers, v.prijs_decimals);
    return amount;
}

std::string rawprint::gettekst(const std::string& standaard, const std::string& key, int taal,
                               int regel) const
{
    if (taal <= 0 || !job_.vertaal) return standaard;
    std::optional<std::string> entry = job_.vertaal(key, taal);
    if (!entry) return standaard;
    // Only a missing entry gives standaard; an empty one is looked up again under 31 and may stay
    // empty.
    if (entry->empty() && taal != 31) entry = job_.vertaal(key, 31).value_or(std::string());
    if (regel <= 0) return *entry;
    std::size_t from = 0;
    for (int k = 1; k < regel; ++k) {
        from = entry->find('|', from);
        if (from == std::string::npos) return {};
        ++from;
    }
    // For "a|b|c" and regel 2, from is 2 and the next bar is at 3, which gives "b". For the last
    // part find returns npos and substr stops at the end.
    return entry->substr(from, entry->find('|', from) - from);
}

} // namespace tarnok
