#pragma once
// The raw view of a table for support: every field and every record that is not deleted,
// in record order, browsed and edited in place. A changed cell is written to the record
// at once; a text that does not fit the field's kind is refused and the cell keeps its
// value.

#include <QAbstractTableModel>
#include <QDialog>

#include <vector>

namespace xbase {
class table;
}

namespace tarnok {

class table_model : public QAbstractTableModel
{
public:
    // The records are the table's live ones at the time the model is made.
    explicit table_model(xbase::table& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    long recno(int row) const { return records_.at(static_cast<std::size_t>(row)); }

private:
    xbase::table& table_;
    std::vector<long> records_;
};

// The modal window over the table, titled with its alias.
class table_browse : public QDialog
{
public:
    explicit table_browse(xbase::table& table, QWidget* parent = nullptr);
    table_model& model() { return model_; }

private:
    table_model model_;
};

} // namespace tarnok
