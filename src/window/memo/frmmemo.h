#pragma once
// `frmmemo`, the text window: a long text (a log, a result list) under a caption, to read,
// append to a text file, print, or, opened without saving to a file, to hand an edited
// text back through its Save button. Modal, on top, not sized or placed from memory.

#include "platform/commandbar/command_bars.h"

#include <QDialog>
#include <QIcon>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QMainWindow;
class QPlainTextEdit;

namespace tarnok {

class kelm;

// What the text window needs of the program around it.
struct memo_env
{
    // The active document window, when there is one: true when its in-place cell editor
    // stays open after being asked to close (the window then does not open), and whether
    // the document is protected (no editing, no saving to a file).
    std::function<bool()> editor_stays_open;
    std::function<bool()> document_protected;
    // The program's start folder, where the save dialog opens.
    std::filesystem::path start_folder;
    // The print preview of a text under a title; empty while the print component is not
    // there, and printing says so.
    std::function<void(const std::string& title, const std::string& text)> preview;
    // Lets the document windows behind repaint from their copies while this one moves.
    std::function<void()> repaint_document_windows;
    std::function<std::string(const std::string&)> vertaal;
    QIcon icon;
};

class frmmemo : public QDialog
{
public:
    // Builds the window for `text` (lines ended by CR LF or CR). The command bar's buttons
    // come from the menu builder `menus`.
    frmmemo(kelm& menus, memo_env env, const std::string& text,
            std::optional<std::string> caption = std::nullopt,
            std::optional<bool> savetofile = std::nullopt, QWidget* parent = nullptr);
    ~frmmemo() override;

    // Opens the window modally and answers `retvalue`: the text given, or the edited text
    // when it was closed through Save without saving to a file. When the active document
    // keeps a cell editor open the window does not open and the answer is empty.
    static std::string open_modal(kelm& menus, const memo_env& env, const std::string& text,
                                  std::optional<std::string> caption = std::nullopt,
                                  std::optional<bool> savetofile = std::nullopt);

    void sluiten();
    void opslaan();
    void afdrukken();
    // Puts the selected text on the clipboard; "X" removes it as well.
    void copy(const std::string& type = {});
    // Replaces the selection with the clipboard's text.
    void paste();

    // The text box's text with CR LF line ends.
    std::string text() const;
    // False when the active document kept its cell editor open: nothing to show.
    bool may_open() const noexcept { return may_open_; }

    std::string retvalue;
    bool savetofile = false;
    commandbar::item* buttonopslaan = nullptr;
    QPlainTextEdit* edtMemo = nullptr;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initcbm(kelm& menus);
    void run(const std::string& command);

    memo_env env_;
    QMainWindow* bar_host_ = nullptr;
    std::unique_ptr<commandbar::manager> cbm_;
    bool may_open_ = true;
};

} // namespace tarnok
