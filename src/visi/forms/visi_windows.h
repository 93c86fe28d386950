#pragma once
// The client's windows: the value table of the active document, the message editor, the
// document, transaction and project choosers, and the VISI screen.

#include "visi/visi.h"

#include <filesystem>
#include <functional>
#include <optional>

class QWidget;

namespace tarnok {

class visischerm;

struct visi_windows_env
{
    xbase::session* session = nullptr;
    std::filesystem::path data_folder, temp_folder;
    // The schema of the store's message types.
    std::filesystem::path schema;
    // The dialogs' parent; the screen's host.
    QWidget* parent = nullptr;
    // The ordinary open of a file (`oapp.doform("bestek1", "open")`): true when it
    // produced a document window.
    std::function<bool()> open_other;
    std::function<std::optional<visi_document>()> active_document;
    // Makes and shows the VISI screen (`closed` runs when it goes); nullptr without one.
    std::function<visischerm*(visi& client, std::function<void()> closed)> make_screen;
    // Restores the open screen when minimised and activates it.
    std::function<void(visischerm& screen)> show_screen;
};

class visi_windows : public visi_parts
{
public:
    explicit visi_windows(visi_windows_env env) : env_(std::move(env)) {}
    // A screen still open goes first: it calls the client.
    ~visi_windows() override;

    void koppeltabel(visi& client, visi_document& window) override;
    void berichtmaken(visi& client, visi_document& window, const visi_message& m) override;
    void openen(visi& client) override;
    void opslaanals(visi& client, const std::string& caption) override;
    void projectkiezen(visi& client) override;
    bool visischermopen() const override;
    void visischermopenen(visi& client) override;
    void visischerm_afdrukken(int what) override;
    void visischerm_verversen() override;
    void visischerm_nieuw() override;

    visischerm* screen() const { return screen_; }

private:
    visi_windows_env env_;
    visischerm* screen_ = nullptr;
};

} // namespace tarnok
