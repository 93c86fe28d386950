#pragma once
// Writing the RTF dialect of the stored texts, which callers also rewrite as strings:
//  - header "{\rtf1\ansi\ansicpg1252\deff0{\fonttbl...}", fonts and colours numbered in
//    the order the text first uses them;
//  - colour table "{\colortbl ;\red r\green g\blue b;...}", text colours as \cfN
//    (\cf0 automatic), backgrounds as \highlightN;
//  - hidden text switched on by "\v " (the switch last before its blank) and off by
//    "\v0", shadow likewise "\shad " and "\shad0";
//  - "\{", "\}" and "\\" for the characters, \'hh for code page 1252, \uN? otherwise;
//  - numbered paragraphs as {\pntext label\tab}{\*\pn...}; every paragraph ends in \par.

#include "platform/rtf/document.h"

#include <string>

namespace rtf {

// `base` names the font of an empty text.
std::string write(const document& doc, const char_format& base = {});

} // namespace rtf
