/*
 * Starts the client and builds its settings page, handing back a function that stores what the
 * page holds.
 */
#include "visi/forms/visi_shell.h"

#include "visi/forms/instelling.h"

#include <QPointer>
#include <QVBoxLayout>

namespace tarnok {

visi_shell::visi_shell(visi_env env) : env_(env), client_(std::move(env))
{
    client_.Init();
}

std::function<void()> visi_shell::instelling(QWidget& page)
{
    if (!env_.session) return nullptr;
    auto* layout = page.layout() ? page.layout() : new QVBoxLayout(&page);
    // Once the page has deleted its panel this pointer is null, and a late store does nothing.
    QPointer<tarnok::instelling> panel =
        new tarnok::instelling(client_, *env_.session, env_.store_setting, &page);
    layout->addWidget(panel);
    return [panel] {
        if (panel) panel->opslaan();
    };
}

} // namespace tarnok
