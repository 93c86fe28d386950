/*
 * Opens the client's dialogs and owns the link to the one VISI screen. Most calls first need the
 * client's helper and give up without it. The dialogs live only for the length of their call,
 * while the screen stays open and is tracked in `screen_`, which decides whether a request makes a
 * screen, shows it again or does nothing.
 */
#include "visi/forms/visi_windows.h"

#include "visi/forms/berichtmaken.h"
#include "visi/forms/visi_choosers.h"
#include "visi/forms/visischerm.h"

#include <QWidget>

namespace tarnok {

visi_windows::~visi_windows()
{
    if (!screen_) return;
    // Empties the screen's callbacks before the delete, so its destructor does not run `closed` or
    // the toolbar calls.
    screen_->forget_program();
    delete screen_;
}

void visi_windows::koppeltabel(visi&, visi_document& window)
{
    if (window.koppeltabel) window.koppeltabel(env_.temp_folder);
}

void visi_windows::berichtmaken(visi& client, visi_document& window, const visi_message& m)
{
    // The choosers below simply return here; this one also marks the client as cancelled.
    if (!client.visihelper()) {
        client.annuleren = true;
        return;
    }
    tarnok::berichtmaken dialog(client, window, m,
                                {env_.session, env_.data_folder, env_.schema, {}}, env_.parent);
    dialog.exec();
}

void visi_windows::openen(visi& client)
{
    if (!client.visihelper()) return;
    tarnok::openen dialog(client, env_.open_other, env_.parent);
    dialog.exec();
}

void visi_windows::opslaanals(visi& client, const std::string& caption)
{
    if (!client.visihelper()) return;
    // Asks for the active document at each store and refuses one without VISI data. The
    // transaction number is taken over only after an uncancelled store.
    const auto store = [this, &client](bool reply, const std::string& transnr) {
        std::optional<visi_document> window =
            env_.active_document ? env_.active_document() : std::nullopt;
        if (!window || !window->visilocals) return false;
        {
            // The block ends the keeper's life before the outcome is tested.
            visi_view_keeper keep(*window);
            client.bewaren(*window, reply, transnr);
        }
        if (client.annuleren) return false;
        window->visilocals->transnr = client.transnr;
        return true;
    };
    transacties dialog(client, "bestand", store, env_.parent);
    dialog.setWindowTitle(QString::fromStdString(caption));
    dialog.exec();
}

void visi_windows::projectkiezen(visi& client)
{
    if (!client.visihelper() || !env_.session) return;
    tarnok::projectkiezen dialog(client, *env_.session, env_.parent);
    dialog.exec();
}

bool visi_windows::visischermopen() const
{
    return screen_ != nullptr;
}

void visi_windows::visischermopenen(visi& client)
{
    if (screen_) {
        if (env_.show_screen) env_.show_screen(*screen_);
        return;
    }
    if (!client.visihelper() || !env_.make_screen) return;
    // The screen deletes itself on closing, so `closed` has to clear the pointer; otherwise the
    // next request would show a deleted window.
    screen_ = env_.make_screen(client, [this] { screen_ = nullptr; });
}

void visi_windows::visischerm_afdrukken(int what)
{
    if (screen_) screen_->afdrukken(what);
}

void visi_windows::visischerm_verversen()
{
    if (screen_) screen_->verversen();
}

void visi_windows::visischerm_nieuw()
{
    if (screen_) screen_->newtransaction();
}

} // namespace tarnok
