#pragma once
// The client's windows: the value table of the active document, the message editor, the
// document, transaction and project choosers, and the VISI screen.

#include "visi/visi.h"

#include <QPointer>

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
    // Makes and shows the VISI screen; nullptr without one.
    std::function<visischerm*(visi& client)> make_screen;
};

class visi_windows : public visi_parts
{
public:
    explicit visi_windows(visi_windows_env env) : env_(std::move(env)) {}

    void koppeltabel(visi& client, visi_document& window) override;
    void berichtmaken(visi& client, visi_document& window, const visi_message& m) override;
    void openen(visi& client) override;
    void opslaanals(visi& client, const std::string& caption) override;
    void projectkiezen(visi& client) override;
    bool visischermopen() const override;
    void visischermopenen(visi& client) override;

    visischerm* screen() const;

private:
    visi_windows_env env_;
    QPointer<QWidget> screen_;
};

} // namespace tarnok
