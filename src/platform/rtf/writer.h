#pragma once
// Writing the RTF dialect of the stored texts, which callers also rewrite as strings:
//  - header "{\rtf1\ansi\ansicpgN\deff0{\fonttbl...}" (N the document's code page,
//    1252 unless it was read from another), fonts (with their \fcharset) and colours
//    numbered in the order the text first uses them;
//  - colour table "{\colortbl ;\red r\green g\blue b;...}", text colours as \cfN
//    (\cf0 automatic), backgrounds as \highlightN;
//  - hidden text switched on by "\v " (the switch last before its blank) and off by
//    "\v0", shadow likewise "\shad " and "\shad0";
//  - "\{", "\}" and "\\" for the characters, \'hh in the code page of the character's
//    font (its \fcharset, or the document's), \uN? for what that code page lacks;
//  - numbered paragraphs as {\pntext label\tab}{\*\pn...}; every paragraph ends in \par,
//    a table row in \row: "\trowd\trgaphG\trleftL\cellxE...\pard\intbl a\cell b\cell \row",
//    the tabs of its text being the ends of its cells.

#include "platform/rtf/document.h"

#include <string>

namespace rtf {

// `base` names the font of an empty text.
std::string write(const document& doc, const char_format& base = {});

} // namespace rtf
