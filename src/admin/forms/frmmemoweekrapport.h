#pragma once
// `frmmemoweekrapport`: the text of one day of a remark section of the work report,
// typed in a window of its own. "Sluiten" keeps what was typed; the window's close
// button gives back the text it was opened with.

#include <QDialog>

#include <string>

class QAction;
class QPlainTextEdit;

namespace tarnok {

class frmmemoweekrapport : public QDialog
{
public:
    // The caret goes to `caret` (characters); a `key` other than 0 and 13 (Enter) is typed
    // there.
    frmmemoweekrapport(const std::string& text, const std::string& caption, int caret, int key,
                       QWidget* parent = nullptr);

    std::string vraag();
    const std::string& result() const { return result_; }

    void sluiten();
    void kopieren();
    void plakken();

    QPlainTextEdit* txtMemo = nullptr;
    QAction* mnuSluiten = nullptr;
    QAction* mnuKopieren = nullptr;
    QAction* mnuPlakken = nullptr;

private:
    std::string result_;
};

} // namespace tarnok
