#include "folder.h"

#include "platform/text/strings.h"

#include <algorithm>
#include <map>

namespace mkdata {

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> sorted_files(const fs::path& dir, const std::string& extension)
{
    std::vector<fs::path> out;
    if (!fs::is_directory(dir)) return out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && (extension.empty() || e.path().extension() == extension))
            out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::string text_of(const table_source& t, std::size_t row, const char* field)
{
    const int i = t.field_index(field);
    if (i < 0 || !t.rows[row][i]) return {};
    return text::rtrim(*t.rows[row][i]);
}

} // namespace

std::vector<index_def> index_defs(const table_source& index)
{
    for (const char* required : {"file", "tag", "index"})
        if (index.field_index(required) < 0)
            throw parse_error(index.source_name, index.file_line,
                              std::string("the index table has no field '") + required + "'");
    std::vector<index_def> out;
    for (std::size_t r = 0; r < index.rows.size(); ++r) {
        index_def d;
        d.file = text_of(index, r, "file");
        d.tag = text_of(index, r, "tag");
        d.key = text_of(index, r, "index");
        d.type = text_of(index, r, "type");
        d.unique = text_of(index, r, "unique") == "T";
        d.filter = text_of(index, r, "filter");
        d.condition = text_of(index, r, "condition");
        d.source_name = index.row_files[r];
        d.line = index.row_lines[r];
        if (d.file.empty() || d.tag.empty() || d.key.empty())
            throw parse_error(d.source_name, d.line, "a definition needs file, tag and index");
        out.push_back(std::move(d));
    }
    return out;
}

std::vector<index_def> defs_for(const std::vector<index_def>& all, const std::string& file)
{
    std::vector<index_def> out;
    if (file.empty()) return out;
    const std::string wanted = text::lower(file);
    for (const auto& d : all)
        if (text::lower(d.file) == wanted) out.push_back(d);
    return out;
}

data_folder load_folder(const fs::path& dir)
{
    data_folder folder;
    folder.dir = dir;
    const include_dirs dirs{dir / "layouts", dir / "parts"};
    if (!fs::is_directory(dir / "tables"))
        throw parse_error(dir.string(), 0, "no tables folder: not a data source folder");
    std::map<std::string, const table_source*> by_file;
    const table_source* index = nullptr;
    for (const auto& path : sorted_files(dir / "tables", ".txt"))
        folder.tables.push_back(parse_table_file(path, dirs));
    for (const auto& t : folder.tables) {
        const std::string key = text::lower(t.file_name);
        if (auto [it, fresh] = by_file.emplace(key, &t); !fresh)
            throw parse_error(t.source_name, t.file_line,
                              "table " + t.file_name + " is also made by " +
                                  it->second->source_name);
        if (key == "index.dbf") index = &t;
    }
    if (!index) throw parse_error((dir / "tables").string(), 0, "no source makes index.dbf");
    folder.index = index_defs(*index);
    // Subfolders of files/ (the VISI stand-ins) keep their place in the data folder.
    if (fs::is_directory(dir / "files"))
        for (const auto& e : fs::recursive_directory_iterator(dir / "files"))
            if (e.is_regular_file()) folder.files.push_back(fs::relative(e.path(), dir / "files"));
    std::sort(folder.files.begin(), folder.files.end());
    for (const auto& path : sorted_files(dir / "workbooks", ".txt"))
        folder.workbooks.push_back(parse_workbook_file(path));
    for (const auto& path : sorted_files(dir / "databases", ".txt"))
        folder.databases.push_back(parse_database_file(path));
    return folder;
}

} // namespace mkdata
