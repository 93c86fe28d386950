/*
 * Ties a form's placement to the lifetime of a formextensions object: the constructor applies the
 * stored text and the destructor writes the current geometry back. The setting is found by the
 * form's object name, so that name must be set before construction and stay the same. The form and
 * main window are held by QPointer, which turns null when they are destroyed.
 */
#include "app/shell/window_state.h"

#include "app/settings/settings_access.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

namespace tarnok {

formextensions::formextensions(QWidget& form, settings_access& settings,
                               const QWidget& main_window, bool keep_outside)
    : form_(&form), settings_(settings), main_(&main_window), keep_outside_(keep_outside)
{
    restorewindowposition();
}

formextensions::~formextensions()
{
    savewindowposition();
}

std::optional<QRect> formextensions::placement(const std::string& stored, QSize main_size,
                                               bool keep_outside)
{
    if (text::alltrim(stored).empty()) return std::nullopt;
    int v[4] = {0, 0, 0, 0};
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = stored.find(',', start);
        // "120,40,300,500" gives top 120, left 40, height 300, width 500; missing parts stay 0.
        v[i] = static_cast<int>(text::val(stored.substr(start, comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    int top = v[0], left = v[1];
    if (!keep_outside) {
        // On a main window 800 high, 900 becomes 0 but 800 stays.
        if (top > main_size.height() || top < 0) top = 0;
        if (left > main_size.width() || left < 0) left = 0;
    }
    return QRect(left, top, v[3], v[2]);
}

void formextensions::restorewindowposition()
{
    if (!form_ || !main_) return;
    const std::string name = form_->objectName().toStdString();
    const auto r = placement(settings_.text(name, "scherm"), main_->size(), keep_outside_);
    if (r) form_->setGeometry(*r);
}

void formextensions::savewindowposition()
{
    // A form destroyed earlier can no longer be saved.
    if (!form_) return;
    const QRect g = form_->geometry();
    const std::string value = std::to_string(g.top()) + "," + std::to_string(g.left()) + "," +
                              std::to_string(g.height()) + "," + std::to_string(g.width());
    settings_.setdefaultvalue(form_->objectName().toStdString(), xbase::value(value), "scherm");
}

} // namespace tarnok
