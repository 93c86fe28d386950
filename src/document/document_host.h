#pragma once
// What the document operations read and call of the document window that owns the table
// (`frmbestek`). The window implements it; tests implement it with a recording double.
// Nothing here includes a window header.

#include <string>
#include <string_view>

namespace tarnok {

class document_host
{
public:
    virtual ~document_host() = default;

    // The window's name: the alias under which its document table is open.
    virtual std::string name() const = 0;
    // The document path, or "NIEUW: " and a number for a new document.
    virtual std::string originalfilename() const = 0;
    // The working copy's path without extension; companions append to it ("admi.bwk").
    virtual std::string temporyfilename() const = 0;

    virtual bool ischanged() const = 0;
    virtual void set_ischanged(bool changed) = 0;

    virtual std::string fontname() const = 0;
    virtual void set_fontname(const std::string& name) = 0;
    virtual double fontsize() const = 0;
    virtual void set_fontsize(double points) = 0;
    // Whether a font of that name can be used on this machine.
    virtual bool font_installed(std::string_view name) const = 0;

    // The document came in the older text layout (no `tekstrtf`) and was not new.
    virtual void set_uitversie7(bool on) = 0;

    // `sheet.startedit`: with "xx" stores and closes the open cell; with a column name
    // opens that column's cell editor on the current row.
    virtual void sheet_startedit(std::string_view column) = 0;
    // `scm.verversen`: the screen lines are built again from the table.
    virtual void scm_verversen() = 0;
    // Whether the window still holds an editor object that does not validate (the change
    // post is then not added); the window removes a valid one.
    virtual bool editor_blocks() { return false; }
};

} // namespace tarnok
