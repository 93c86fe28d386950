#pragma once
// `frmmeetstaat`, "Meetstaat": the take-off sheet of one line of an item. Measurement
// rows with a description, count, length, area and volume; one of their totals, or a
// formula over them, becomes the line's quantity when the sheet is stored. While it is
// open, measuring lines that an outside tool puts on the clipboard become rows (a poll
// every 200 ms). The sheet is stored with the line and reopens as it was left.

#include "platform/sheetgrid/sheet_grid.h"

#include <QDialog>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QMainWindow;
class QRadioButton;

namespace commandbar {
class item;
class manager;
} // namespace commandbar

namespace xbase {
class session;
class table;
} // namespace xbase

namespace tarnok {

class calc;

// What the sheet needs of its surroundings: the icons folder of its toolbar, and what
// runs while the sheet is moved (the document windows' pictures put back).
struct meetstaat_env
{
    std::string icons_folder;
    std::function<void()> moved;
};

class frmmeetstaat : public QDialog
{
public:
    // Over the current row of the document table `alias`.
    frmmeetstaat(xbase::session& s, std::string alias, calc& engine, meetstaat_env env = {},
                 QWidget* parent = nullptr);
    ~frmmeetstaat() override;
    static void run(xbase::session& s, const std::string& alias, calc& engine, meetstaat_env env,
                    QWidget* parent);

    // The toolbar's buttons.
    void nieuweregel();
    void verwijderen();
    void bewaren();
    void sluiten();
    // One tick of the clipboard poll.
    void tick();

    bool changed() const { return changed_; }
    // The total chosen (1 count … 5 formula) and each total as shown.
    int choice() const;
    std::string total_text(int choice) const;
    // The first measurement row (the one below the header).
    static constexpr int first_row = 2;

    sheetgrid::grid* grdMeetstaat = nullptr;
    std::array<QRadioButton*, 5> optTotaal{};
    std::array<QLabel*, 5> lblTotaal{};
    QLineEdit* txtFormule = nullptr;
    QTimer timer;

    void reject() override;

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    xbase::table& doc() const;
    void build_toolbar();
    void new_sheet();
    void open_stored(const std::string& stored);
    void compute();
    void mark_changed() { changed_ = true; }

    xbase::session& s_;
    std::string alias_;
    calc& engine_;
    meetstaat_env env_;
    QMainWindow* bar_host_ = nullptr;
    std::unique_ptr<commandbar::manager> bars_;
    bool changed_ = false, ignore_ticks_ = false, opening_ = true;
};

} // namespace tarnok
