#pragma once
// The properties window of one file: name, folder, type, size, times and the
// read-only attribute, which the user may change.

#include <QDialog>

#include <filesystem>

class QCheckBox;

namespace ui {

class file_properties : public QDialog
{
    Q_OBJECT
public:
    file_properties(const std::filesystem::path& file, QWidget* owner = nullptr);

    // The value shown beside a caption ("Naam", "Grootte", ...); empty when none.
    QString value_of(const QString& caption) const;

    void accept() override;

private:
    std::filesystem::path file_;
    QCheckBox* read_only_;
    bool was_read_only_;
};

// Opens the window without waiting, owned by `owner` (the active window when
// nullptr), and returns it; nothing happens for a file that does not exist.
file_properties* show_file_properties(const std::filesystem::path& file, QWidget* owner = nullptr);

} // namespace ui
