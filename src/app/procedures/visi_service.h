#pragma once
// `oapp.visi` as the shell sees it: the VISI client that the start installs on the
// application object and keeps until exit, and `visilocals`, the per-window VISI state
// that document windows carry. Without an installed client the shell offers no VISI
// entries.

#include <functional>
#include <string>

class QWidget;

namespace tarnok {

// `visilocals` of a document window: the transaction its document was fetched from or
// last stored in, and whether it holds an older file of that transaction. Never stored in
// the document.
struct bestekinstellingen
{
    std::string transnr;
    bool oudeversie = false;
};

class visi_service
{
public:
    virtual ~visi_service() = default;

    // The flags decided at start: the project-store entries, the VISI screen.
    virtual bool tarnokproject() const = 0;
    virtual bool vizodovazo() const = 0;
    virtual bool visischermopen() const = 0;
    // Makes the component once; empty, or the error text (the splash's VISI mark).
    virtual std::string initvisi() = 0;
    // The stored log-in's password, which the error window keeps out of its reports.
    virtual std::string password() const = 0;
    // The commands of the File menu, the toolbar and the VISI pad.
    virtual void openen() = 0;
    virtual bool opslaan() = 0;
    virtual bool opslaanals() = 0;
    virtual void visischermopenen() = 0;
    // The VISI screen's state and its toolbar's commands; nothing without a screen.
    virtual bool visischermactief() const { return false; }
    virtual void visischermafdrukken(int /*what*/) {}
    virtual void visischermverversen() {}
    virtual void visischermnieuw() {}
    // The container `instelling` placed on the settings dialog's page; the call that
    // stores it when the dialog is confirmed.
    virtual std::function<void()> instelling(QWidget& page) = 0;
};

} // namespace tarnok
