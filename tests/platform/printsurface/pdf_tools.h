#pragma once
// The PDF readers of poppler-utils, run on a written file: what a real reader accepts.

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace pdf_tools {

inline std::string run(const std::string& command)
{
    std::string out;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p))
        out.append(buf, n);
    pclose(p);
    return out;
}

inline std::string quoted(const std::string& path)
{
    return "'" + path + "'";
}

// pdfinfo's "Key:   value" lines.
inline std::map<std::string, std::string> info(const std::string& path)
{
    std::map<std::string, std::string> fields;
    std::istringstream in(run("pdfinfo " + quoted(path)));
    for (std::string line; std::getline(in, line);) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        const auto value = line.find_first_not_of(' ', colon + 1);
        fields[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
    }
    return fields;
}

struct font_row
{
    std::string name;
    bool embedded = false;
};

// pdffonts' rows below its header: name and the "emb" column.
inline std::vector<font_row> fonts(const std::string& path)
{
    std::vector<font_row> rows;
    std::istringstream in(run("pdffonts " + quoted(path)));
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            w.push_back(s);
        // name type [subtype words] encoding emb sub uni object ID
        if (w.size() < 7) continue;
        rows.push_back({w[0], w[w.size() - 5] == "yes"});
    }
    return rows;
}

struct word_box
{
    std::string text;
    double x_min = 0, y_min = 0, x_max = 0, y_max = 0; // points from the page's top left
    int page = 0;
};

// pdftotext -bbox: every word with its box and page.
inline std::vector<word_box> words(const std::string& path)
{
    std::vector<word_box> boxes;
    std::istringstream in(run("pdftotext -bbox " + quoted(path) + " -"));
    int page = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find("<page ") != std::string::npos) ++page;
        const auto w = line.find("<word ");
        if (w == std::string::npos) continue;
        word_box b;
        b.page = page;
        auto attr = [&](const char* name) {
            const auto at = line.find(std::string(name) + "=\"");
            return at == std::string::npos
                       ? 0.0
                       : std::stod(line.substr(at + std::string(name).size() + 2));
        };
        b.x_min = attr("xMin");
        b.y_min = attr("yMin");
        b.x_max = attr("xMax");
        b.y_max = attr("yMax");
        const auto open = line.find('>', w), close = line.find("</word>");
        b.text = line.substr(open + 1, close - open - 1);
        boxes.push_back(b);
    }
    return boxes;
}

} // namespace pdf_tools
