#include "platform/access/database.h"

#include "platform/odbc/connection.h"
#include "platform/text/strings.h"

#include <stdexcept>

namespace accessdb {

int table_data::column_of(std::string_view name) const
{
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (text::same_nocase_ascii(columns[i].name, name)) return static_cast<int>(i);
    return -1;
}

int table_data::column_beginning(std::string_view prefix) const
{
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.size() >= prefix.size() &&
            text::same_nocase_ascii(std::string_view(columns[i].name).substr(0, prefix.size()),
                                    prefix))
            return static_cast<int>(i);
    return -1;
}

const std::string& table_data::value(const std::vector<std::string>& row, int column)
{
    static const std::string none;
    if (column < 0 || static_cast<std::size_t>(column) >= row.size()) return none;
    return row[static_cast<std::size_t>(column)];
}

bool database::has_table(std::string_view name) const
{
    for (const std::string& t : tables())
        if (text::same_nocase_ascii(t, name)) return true;
    return false;
}

std::string quoted_name(std::string_view name)
{
    if (name.empty()) throw std::invalid_argument("access: empty name");
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_') ||
            static_cast<unsigned char>(c) > 127)
            throw std::invalid_argument("access: name not taken: " + std::string(name));
    return "\"" + std::string(name) + "\"";
}

} // namespace accessdb
