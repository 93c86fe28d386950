#include "writer.h"

#include "platform/xbase/error.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/table.h"

#include "platform/text/strings.h"

#include <charconv>
#include <fstream>

namespace mkdata {

namespace fs = std::filesystem;

namespace {

xbase::field_def engine_field(const field_def& f)
{
    xbase::field_def d;
    d.name = f.name;
    d.type = static_cast<xbase::field_type>(f.type);
    d.width = f.width;
    d.decimals = f.decimals;
    d.nullable = f.nullable;
    return d;
}

double number_of(const std::string& s)
{
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

int two(const std::string& s, std::size_t at)
{
    return (s[at] - '0') * 10 + (s[at + 1] - '0');
}

// The engine's value of a checked, non-empty cell.
xbase::value engine_value(const field_def& f, const std::string& v)
{
    switch (f.type) {
    case 'C':
    case 'M':
        return xbase::value(v);
    case 'L':
        return xbase::value(v == "T");
    case 'D':
        return xbase::value(text::date::from_dtos(v));
    case 'T':
        return xbase::value(text::datetime(text::date::from_dtos(v.substr(0, 8)),
                                           two(v, 8) * 3600 + two(v, 10) * 60 + two(v, 12)));
    default:
        return xbase::value(number_of(v));
    }
}

std::uint8_t code_page_mark(const table_source& s)
{
    switch (s.codepage) {
    case 437:
        return 0x01;
    case 850:
        return 0x02;
    case 1252:
        return xbase::code_page_1252;
    default:
        throw parse_error(s.source_name, s.file_line,
                          "code page " + std::to_string(s.codepage) + " has no mark mkdata knows");
    }
}

// The engine stamps the day of writing into the header; the build wants the same
// bytes from the same text, so the stamp is replaced by the fixed date.
void stamp_header_date(const fs::path& file, text::date day)
{
    if (day.empty()) return;
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    const char ymd[3] = {static_cast<char>(day.year() - 1900), static_cast<char>(day.month()),
                         static_cast<char>(day.day())};
    f.seekp(1);
    f.write(ymd, 3);
    if (!f) throw std::runtime_error("cannot stamp the header date of " + file.string());
}

void remove_side_files(const fs::path& table)
{
    for (const char* ext : {".fpt", ".FPT", ".cdx", ".CDX"}) {
        fs::path p = table;
        fs::remove(p.replace_extension(ext));
    }
}

bool has_descending(const std::string& type)
{
    return text::at("DESC", text::upper(type)) > 0;
}

} // namespace

void write_table(const table_source& source, const std::vector<index_def>& defs,
                 const fs::path& out_dir, const build_options& options, build_report& report)
{
    const fs::path path = out_dir / source.file_name;
    const std::uint8_t mark = code_page_mark(source);
    std::vector<xbase::field_def> fields;
    for (const auto& f : source.fields)
        fields.push_back(engine_field(f));
    remove_side_files(path);
    try {
        xbase::table::create(path, fields,
                             source.kind == variant::vfp ? xbase::table_variant::visual_foxpro
                                                         : xbase::table_variant::older);
    } catch (const tarnok::runtime_error& e) {
        throw parse_error(source.source_name, source.file_line, e.what());
    }
    {
        xbase::open_options exclusive;
        exclusive.mode = xbase::open_mode::exclusive;
        auto t = xbase::table::open(path, exclusive);
        for (std::size_t r = 0; r < source.rows.size(); ++r) {
            t->append_blank();
            for (std::size_t i = 0; i < source.fields.size(); ++i) {
                const cell& c = source.rows[r][i];
                if (c && c->empty()) continue; // left blank as appended
                try {
                    t->set(static_cast<int>(i),
                           c ? engine_value(source.fields[i], *c) : xbase::value());
                } catch (const tarnok::runtime_error& e) {
                    throw parse_error(source.row_files[r], source.row_lines[r],
                                      "field '" + source.fields[i].name + "': " + e.what());
                }
            }
        }
        t->flush();
        for (const auto& d : defs) {
            try {
                if (!d.condition.empty()) {
                    t->go_top();
                    if (!xbase::expression::compile(d.condition, *t).evaluate_logical(*t))
                        continue;
                }
                t->add_tag(
                    xbase::tag_def(d.tag, d.key, d.filter, d.unique, has_descending(d.type)));
                ++report.tags;
            } catch (const tarnok::runtime_error& e) {
                throw parse_error(d.source_name, d.line,
                                  "tag " + d.tag + " of " + source.file_name + ": " + e.what());
            }
        }
    }
    if (xbase::read_header(path).code_page != mark) xbase::write_code_page(path, mark);
    stamp_header_date(path, options.header_date);
    if (!defs.empty()) {
        fs::path cdx = path;
        if (!fs::exists(cdx.replace_extension(".cdx")) &&
            !fs::exists(cdx.replace_extension(".CDX")))
            ++report.tags_not_stored;
    }
    ++report.tables;
    report.rows += static_cast<int>(source.rows.size());
}

build_report build(const data_folder& folder, const fs::path& out_dir,
                   const build_options& options)
{
    build_report report;
    fs::create_directories(out_dir);
    for (const auto& t : folder.tables)
        write_table(t, defs_for(folder.index, t.tags_from), out_dir, options, report);
    for (const auto& f : folder.files) {
        fs::create_directories((out_dir / f).parent_path());
        fs::copy_file(folder.dir / "files" / f, out_dir / f, fs::copy_options::overwrite_existing);
        ++report.files;
    }
    for (const auto& w : folder.workbooks) {
        write_workbook(w, out_dir);
        ++report.files;
    }
    for (const auto& d : folder.databases) {
        write_database(d, out_dir);
        ++report.files;
    }
    if (report.tags_not_stored > 0)
        report.notes.push_back("the engine writes no index file yet: the tags of " +
                               std::to_string(report.tags_not_stored) +
                               " tables were built and checked, but not stored");
    return report;
}

} // namespace mkdata
