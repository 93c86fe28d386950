#pragma once
// Saving a document of pages as a PDF file: Qt's PDF writer at 1440 dots per inch on A4
// (fonts embedded), then the author and subject added to the file's Info dictionary: as an
// update appended to the file, or by libqpdf rewriting a file laid out otherwise. A long
// document is drawn in parts side by side, joined by libqpdf (pdf_parts_p.h); a part that
// fails fails the whole. The intermediate file has a unique name beside the target and is
// removed on every path; an existing target is replaced only once the new file is complete.

#include "platform/printsurface/pages.h"

#include <filesystem>
#include <string>

namespace printsurface {

struct pdf_info
{
    std::string author, title, subject;
};

// Empty on success, else what went wrong (Dutch, for the user).
std::string save_pdf(const document& doc, const std::filesystem::path& target,
                     const pdf_info& info);

} // namespace printsurface
