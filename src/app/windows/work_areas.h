#pragma once
// The support view of a data session's work areas: one row per open table in opening
// order with its alias, file, current record of the record count, order, filter and
// whether it is the selected one. A snapshot taken when the window is made; it changes
// nothing.

#include <QDialog>

class QTableWidget;

namespace xbase {
class session;
}

namespace tarnok {

class work_areas : public QDialog
{
public:
    explicit work_areas(const xbase::session& session, QWidget* parent = nullptr);
    QTableWidget& list() { return *list_; }

private:
    QTableWidget* list_;
};

} // namespace tarnok
