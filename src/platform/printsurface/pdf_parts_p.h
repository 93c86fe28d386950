#pragma once
// A long document's PDF made in parts side by side: the pages split into ranges of about
// equal drawing, each range written by its own Qt PDF writer on a thread of its own, and
// the parts joined into one file by libqpdf. Each part embeds the subsets of the fonts it
// uses; the joined file has the pages in their order, each as its part drew it.

#include "platform/printsurface/pdf_file.h"

#include <QByteArray>

#include <functional>
#include <string>
#include <vector>

class QIODevice;

namespace printsurface {

class resolved_fonts;

// How save_pdf divides its work.
struct pdf_split
{
    int parts = 0; // 0: pdf_part_count
    using part_writer = std::function<bool(const document&, int first, int end, QIODevice& out,
                                           const resolved_fonts& fonts)>;
    // Draws pages [first, end) into `out`, false on failure; empty: write_pdf_pages.
    part_writer write_part;
};

// save_pdf of pdf_file.h, divided as `split` says.
std::string save_pdf(const document& doc, const std::filesystem::path& target,
                     const pdf_info& info, const pdf_split& split);

// Pages [first, end) of the document through Qt's PDF writer at 1440 dots per inch into
// `out`; false when the writer fails. With `fonts`, safe on any thread.
bool write_pdf_pages(const document& doc, int first, int end, QIODevice& out,
                     const std::string& title, const resolved_fonts* fonts);

// How many parts pay for a document of this many pages on this machine: 1 below a length
// that splitting does not shorten, at most min(hardware threads, 8).
int pdf_part_count(const document& doc);

// The start of each of `parts` ranges (the first 0), cut where the operations drawn so far
// reach an equal share; fewer ranges when there are fewer pages.
std::vector<int> part_starts(const document& doc, int parts);

// The parts drawn side by side with `split.write_part`; empty when any of them failed.
std::vector<QByteArray> draw_parts(const document& doc, const std::vector<int>& starts,
                                   const pdf_split& split, const std::string& title);

// The parts, of `page_count` pages together, joined into `file` with `info` in its Info
// dictionary; throws what libqpdf throws on a part it cannot read as written or a file it
// cannot write, and std::runtime_error when pages are missing.
void join_parts(const std::vector<QByteArray>& parts, int page_count, const std::string& file,
                const pdf_info& info);

} // namespace printsurface
