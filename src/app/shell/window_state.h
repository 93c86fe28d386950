#pragma once
// The command dispatcher's questions about open windows (`isopenbestek`,
// `isbestekactive`, which also switches the command bars off while a modal window or the
// print dialog is open) and `formextensions`, which reopens a form where the user left it.

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

namespace tarnok {

class application;
class settings_access;

// True when a document window is active.
bool isopenbestek(const application& app);
// True while the print preview, the print dialog or any modal window is open; switches
// the command bars of goKelm to match (the preview leaves them as they are).
bool isbestekactive();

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
