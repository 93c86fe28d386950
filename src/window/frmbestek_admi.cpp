// The administration member of the document window and its day commands.

#include "window/frmbestek_admi_p.h"

#include "grid/lineaal.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "menus/kelm.h"
#include "window/frmbestek_p.h"

#include <QColor>
#include <QLabel>

namespace tarnok {

namespace {

// A Windows colour number (0x00BBGGRR) as a style-sheet colour.
QString css_colour(long bgr)
{
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff)).name();
}

} // namespace

void frmbestek::admi_face::end_edit()
{
    w_.sheet_startedit("xx");
}

void frmbestek::admi_face::redraw_line()
{
    if (w_.scm_ && w_.session().used(w_.name_)) w_.scm_->afdrukken(w_.scm_->regelnummer());
}

void frmbestek::admi_face::redraw_all()
{
    if (w_.scm_ && w_.session().used(w_.name_)) w_.scm_->afdrukken();
}

void frmbestek::admi_face::set_caption(const std::string& caption)
{
    w_.setWindowTitle(QString::fromStdString(caption));
}

void frmbestek::admi_face::set_status(const std::string& text)
{
    QLabel* label = w_.lineaal_ ? w_.lineaal_->lblAdmi : nullptr;
    if (!label) return;
    label->setText(QString::fromStdString(text));
    // The colours of the command bars' theme: their header background and text.
    const long back = goKelm ? goKelm->scheme_colour(1) : 0xffffff;
    const long fore = goKelm ? goKelm->scheme_colour(4) : 0;
    label->setStyleSheet("background: " + css_colour(back) + "; color: " + css_colour(fore));
}

void frmbestek::make_admi()
{
    admi_face_ = std::make_unique<admi_face>(*this);
    admi_ = std::make_unique<admi_days>(session(), *this, *locals_, *admi_face_);
}

tarnok::admi& frmbestek::grid_face::getadmi()
{
    if (w_.admi_) return *w_.admi_;
    return document_window::getadmi();
}

void frmbestek::bind_event_methods()
{
    using commandbar::argument;
    methods_.bind("copydeficode", [this](const std::vector<argument>&) {
        copydeficode();
        return argument(true);
    });
    const auto day = [this](void (admi_days::*op)()) {
        return [this, op](const std::vector<argument>&) {
            if (admi_ && locals_ && session().used(name_)) ((*admi_).*op)();
            return argument(admi_ != nullptr);
        };
    };
    admi_methods_.bind("setgereed", day(&admi_days::setgereed));
    admi_methods_.bind("setnextday", day(&admi_days::setnextday));
    admi_methods_.bind("setprevday", day(&admi_days::setprevday));
    admi_methods_.bind("setwindowcaption", day(&admi_days::setwindowcaption));
}

} // namespace tarnok
