#pragma once
// What the administration's day commands call of the document window.

#include "content/admi_days.h"
#include "window/frmbestek.h"

namespace tarnok {

class frmbestek::admi_face : public admi_view
{
public:
    explicit admi_face(frmbestek& w) : w_(w) {}
    bool testforeditobject() override { return w_.testforeditobject(); }
    void end_edit() override;
    void redraw_line() override;
    void redraw_all() override;
    void set_caption(const std::string& caption) override;
    void set_status(const std::string& text) override;

private:
    frmbestek& w_;
};

} // namespace tarnok
