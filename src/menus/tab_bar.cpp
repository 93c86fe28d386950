#include "menus/tab_bar.h"

#include "platform/text/strings.h"

#include <QApplication>
#include <QFontMetrics>

#include <filesystem>
#include <memory>

namespace tarnok {

namespace {

const std::string env_key = "tabbar";
const char* const bar_name = "ToolbarBestanden";

std::shared_ptr<tab_bar_env> env_of(const kelm& k)
{
    return std::static_pointer_cast<tab_bar_env>(k.part_state(env_key));
}

commandbar::toolbar* bar_of(kelm& k)
{
    return k.bars().find_toolbar(bar_name);
}

void build(kelm& k)
{
    commandbar::toolbar& bar = k.bars().add_toolbar(bar_name, "Bestanden");
    bar.set_visible(false);
    for (int n = 1; n <= tab_slots; ++n)
        k.createbutton(bar, {.name = "mnuTab" + std::to_string(n), .visible = false});
    k.createmenubar(bar, {.name = "mnuTabSluiten",
                          .caption = "Sluiten",
                          .picture = "kelm_sluiten.bmp",
                          .command = "oapp.releasebestek()",
                          .begin_group = true,
                          .picture_only = true});
    commandbar::item& recent = k.createmenubar(bar, {.name = "mnuTabRecent",
                                                     .caption = "Recente bestanden",
                                                     .picture = "kelm_fileopen.bmp",
                                                     .popup = true});
    for (int n = 1; n <= recent_items; ++n)
        k.createmenubar(recent, {.name = "mnuTabRecent" + std::to_string(n), .visible = false});
}

// The stem as the button shows it: cut with an ellipsis to 160 pixels.
std::string tab_caption(const std::string& originalfilename)
{
    const std::string stem = text::upper(originalfilename).starts_with("NIEUW: ")
                                 ? originalfilename
                                 : std::filesystem::path(originalfilename).stem().string();
    const QFontMetrics metrics(QApplication::font());
    const QString cut = metrics.elidedText(QString::fromStdString(stem), Qt::ElideRight, 160);
    // An '&' of the name is shown, not taken for the access key.
    return text::strtran(cut.toStdString(), "&", "&&");
}

void refresh(kelm& k, const tab_bar_env& env)
{
    commandbar::toolbar* bar = bar_of(k);
    if (!bar) return;
    std::vector<window_row> windows =
        env.document_windows ? env.document_windows() : std::vector<window_row>{};
    std::erase_if(windows, [](const window_row& w) { return w.originalfilename.empty(); });
    for (int n = 1; n <= tab_slots; ++n) {
        commandbar::item* slot = bar->find("mnuTab" + std::to_string(n));
        if (!slot) continue;
        const std::size_t i = std::size_t(n - 1);
        slot->set_visible(i < windows.size());
        if (i >= windows.size()) continue;
        slot->set_caption(tab_caption(windows[i].originalfilename));
        slot->set_command("oapp.activatewindow(" + command_literal(windows[i].name) + ")");
    }
    if (commandbar::item* close = bar->find("mnuTabSluiten")) close->set_enabled(!windows.empty());
    const std::vector<recent_row> rows = env.arecent ? env.arecent() : std::vector<recent_row>{};
    if (commandbar::item* recent = bar->find("mnuTabRecent"))
        for (int n = 1; n <= recent_items; ++n) {
            commandbar::item* entry = recent->find("mnuTabRecent" + std::to_string(n));
            if (!entry) continue;
            const std::size_t i = std::size_t(n - 1);
            const bool filled = i < rows.size() && !rows[i].path.empty();
            entry->set_visible(filled);
            if (!filled) continue;
            entry->set_caption(rows[i].display);
            entry->set_command(open_command(rows[i].path));
        }
}

} // namespace

void add_tab_bar(kelm& k, tab_bar_env env)
{
    k.set_part_state(env_key, std::make_shared<tab_bar_env>(std::move(env)));
    k.add_bar_part(kelm::bar_step::toolbars, [](kelm& k) { build(k); });
    k.add_refresh([](kelm& k, bool) { toolbar_bestanden(k, 0); });
}

void toolbar_bestanden(kelm& k, int mode)
{
    const auto env = env_of(k);
    if (!env) return;
    if (mode == 1 && !bar_of(k)) build(k);
    if (mode == 0 || mode == 1) refresh(k, *env);
    if (mode == 2)
        if (commandbar::toolbar* bar = bar_of(k)) {
            refresh(k, *env);
            bar->set_visible(env->tabbalk && env->tabbalk());
        }
}

} // namespace tarnok
