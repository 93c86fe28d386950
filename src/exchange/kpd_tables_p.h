#pragma once
// The two ways the KPD writers reach the tables of the file they fill (kpd_write.h).

#include "exchange/kpd_write.h"
#include "platform/access/database.h"
#include "platform/access/jet4_writer.h"

#include <memory>

namespace tarnok::kpd {

// The tables behind a writing driver's connection; every value bound, only fixed names
// in a statement. The caller begins and commits the transaction on `db.writer()`.
std::unique_ptr<kpd_tables> driver_tables(accessdb::database& db);

// A template's tables held in memory, to be written whole as a Jet 4 file. Values are
// kept as the writer takes them: text, an empty text in a column of another kind a null.
class memory_tables : public kpd_tables
{
public:
    explicit memory_tables(std::vector<jet4::table> tables);
    const std::vector<jet4::table>& tables() const { return tables_; }

    void empty_table(const std::string& name) override;
    void insert(const std::string& name, const std::vector<std::string>& columns,
                const std::vector<std::vector<odbc::value>>& rows) override;
    using kpd_tables::insert;
    std::vector<std::vector<std::string>> rows(const std::string& name,
                                               const std::vector<std::string>& columns) override;
    void remove_where(const std::string& name, const std::string& column,
                      const std::string& value) override;
    void update(const std::string& name, const std::vector<std::string>& columns,
                const std::vector<odbc::value>& values, const std::string& where,
                const std::string& equals) override;

private:
    jet4::table& table(const std::string& name);
    // The columns' places in `t`; throws `table_failure` for one it does not have.
    std::vector<std::size_t> places(const jet4::table& t, const std::vector<std::string>& columns);

    std::vector<jet4::table> tables_;
};

} // namespace tarnok::kpd
