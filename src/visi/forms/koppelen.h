#pragma once
// `koppelen`: the modal link dialog of an element of a VISI message. Its list holds
// "<geen koppeling>", the value table's single values with their values and its groups;
// the entry the element type is linked to is selected. OK answers the entry's name, or
// "geen"; Annuleren answers nothing.

#include "visi/koppelingen.h"

#include <QDialog>

#include <filesystem>
#include <string>

class QTreeWidget;

namespace tarnok {

class koppelen : public QDialog
{
    Q_OBJECT
public:
    koppelen(xbase::session& s, const std::filesystem::path& data_folder,
             const std::string& element_type, const std::string& element_name,
             QWidget* parent = nullptr);

    // The answer after the dialog closed: a name, "geen", or empty.
    const std::string& answer() const noexcept { return answer_; }
    QTreeWidget* list() const noexcept { return list_; }

    // Shows it modally; its answer.
    static std::string ask(xbase::session& s, const std::filesystem::path& data_folder,
                           const std::string& element_type, const std::string& element_name,
                           QWidget* parent = nullptr);

private:
    void choose();

    QTreeWidget* list_ = nullptr;
    std::string answer_;
};

} // namespace tarnok
