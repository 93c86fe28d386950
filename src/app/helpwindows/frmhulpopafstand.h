#pragma once
// `frmhulpopafstand`: explains remote support and starts the remote-support tool
// Support.exe of the program folder, a program of its own that the program only starts.

#include <QDialog>

#include <filesystem>

class QPushButton;

namespace tarnok {

class frmhulpopafstand : public QDialog
{
public:
    explicit frmhulpopafstand(std::filesystem::path program_folder, QWidget* parent = nullptr);

    // Starts Support.exe (found without regard to case) detached, without a shell, in the
    // program folder, and closes the window; a missing tool or one that does not start is
    // said with its place.
    void starten();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::filesystem::path program_folder_;
    QPushButton* start_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace tarnok
