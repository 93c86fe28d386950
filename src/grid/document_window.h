#pragma once
// What the grid needs of its document window (`frmbestek`, which implements it; tests use
// a recording double): the flags the view-control wrappers read and set, the document
// font and colours the drawing primitive uses, the device context everything is drawn
// into, and the window's handlers the wrappers pass events to.

#include "platform/gdi/device_context.h"

#include <QMimeData>

#include <string>

namespace viewctl {
class zpwindow;
}

namespace tarnok {

class document_window
{
public:
    virtual ~document_window() = default;

    // The last lower-case vowel typed (0 for none), for accent composition.
    int vorigkeycode = 0;
    bool islostfocus = false;   // the view control lost the focus
    bool ignoreonpaint = false; // paint requests are passed over while set
    bool schermkopie = false;   // the window holds an off-screen copy of itself
    // The document font as the window knows it (printex 21, 22).
    std::string fontname = "Arial";
    double fontsize = 10;
    // Where the grid draws: the view control's context, or for the time of a paint
    // into the off-screen copy, that copy.
    gdi::device_context* hdc = nullptr;

    // The view control the window holds; nullptr before it is made.
    virtual viewctl::zpwindow* view() = 0;
    virtual bool has_locals() const = 0; // the settings object exists
    virtual bool has_table() const = 0;  // the document table is open
    virtual void select_table() = 0;

    // `locals.fontsizeoverig`: the document font size of the grid's texts.
    virtual double fontsizeoverig() const = 0;
    // Colours of the settings (Windows colour numbers).
    virtual long fcedittekst() const = 0;
    virtual long fcbackground() const = 0;
    // A colour of the command bars' scheme; 6 is the highlight.
    virtual long scheme_colour(int number) const = 0;

    // The window's own handlers.
    virtual void keypress(short nkeycode, short nshiftaltctrl) = 0;
    virtual void mousedown(short button, short shift, float x, float y) = 0;
    virtual void mousemove(short button, short shift, float x, float y) = 0;
    virtual void mouseup(short button, short shift, float x, float y) = 0;
    virtual void rightclick() = 0;
    virtual void dblclick() = 0;
    virtual void dragover(const QMimeData* data, float x, float y, short state) = 0;
    virtual void dragdrop(const QMimeData* data, float x, float y) = 0;
    // `goKelm.isshortcut`: runs the menu command of a visible, enabled item whose
    // shortcut the key is; true when it ran one.
    virtual bool isshortcut(short nkeycode, short nshiftaltctrl) = 0;

    // Members the wrappers call: `cursor.zetcursor`, `cursor.wiscursor`,
    // `scm.bitmapterugzetten`, `scm.afdrukken`, `sheet.kopafdrukken`.
    virtual void zetcursor() = 0;
    virtual void wiscursor() = 0;
    virtual void bitmapterugzetten() = 0;
    virtual void afdrukken() = 0;
    virtual void kopafdrukken() = 0;
};

} // namespace tarnok
