#pragma once
// A document host without a window: it answers from its fields and keeps what it is
// told, and has no sheet or screen to reach. For work on a document table outside a
// window (benchmarks, tests, batch conversions).

#include "document/document_host.h"

#include <string>
#include <string_view>

namespace tarnok {

class fixed_document_host : public document_host
{
public:
    std::string alias;     // the alias the document table is open under
    std::string original;  // originalfilename
    std::string temporary; // working copy without extension
    bool changed = false;
    std::string font = "Arial";
    double size = 9;
    bool uitversie7 = false;

    std::string name() const override { return alias; }
    std::string originalfilename() const override { return original; }
    std::string temporyfilename() const override { return temporary; }
    bool ischanged() const override { return changed; }
    void set_ischanged(bool c) override { changed = c; }
    std::string fontname() const override { return font; }
    void set_fontname(const std::string& n) override { font = n; }
    double fontsize() const override { return size; }
    void set_fontsize(double s) override { size = s; }
    bool font_installed(std::string_view) const override { return true; }
    void set_uitversie7(bool on) override { uitversie7 = on; }
    void sheet_startedit(std::string_view) override {}
    void scm_verversen() override {}
};

} // namespace tarnok
