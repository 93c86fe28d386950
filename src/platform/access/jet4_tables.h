#pragma once
// A Jet file's user tables read whole through libmdb in the form the Jet 4 writer takes:
// each column with its kind and length, each row's values as text (nulls none). What a
// writer starts from when it fills a copy of a template in memory.

#include "platform/access/jet4_writer.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace accessdb {

// Nothing when libmdb cannot take the file, or a table holds a column kind the writer
// does not write (OLE, binary, replication id, …) or reads short.
std::optional<std::vector<jet4::table>> read_tables(const std::filesystem::path& file);

} // namespace accessdb
