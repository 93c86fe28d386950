#pragma once
// `formextensions`, which reopens a form where the user left it.

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

namespace tarnok {

class settings_access;

// The placement "top,left,height,width" of a form in group "scherm" under its name.
class formextensions
{
public:
    // Restores the placement at once; `keep_outside` leaves a form outside the main
    // window where it was stored (the explorer as a window of its own).
    formextensions(QWidget& form, settings_access& settings, const QWidget& main_window,
                   bool keep_outside = false);
    ~formextensions();
    formextensions(const formextensions&) = delete;
    formextensions& operator=(const formextensions&) = delete;

    void restorewindowposition();
    void savewindowposition();

    // The placement a stored text gives on a main window of `main_size`; none for empty.
    static std::optional<QRect> placement(const std::string& stored, QSize main_size,
                                          bool keep_outside);

private:
    QPointer<QWidget> form_;
    settings_access& settings_;
    QPointer<const QWidget> main_;
    bool keep_outside_;
};

} // namespace tarnok
