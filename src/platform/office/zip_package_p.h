#pragma once
// An Office Open XML package opened for reading its members, and its cell references
// (the readers' own, not part of the layer's interface).

#include <zip.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace office::detail {

class zip_package
{
public:
    // Far beyond any member of a workbook a user makes; bounds what a hostile one costs.
    static constexpr zip_uint64_t max_member_bytes = 64u << 20;

    explicit zip_package(const std::filesystem::path& file)
    {
        int error = 0;
        za_ = zip_open(file.c_str(), ZIP_RDONLY, &error);
    }
    ~zip_package()
    {
        if (za_) zip_discard(za_);
    }
    zip_package(const zip_package&) = delete;
    zip_package& operator=(const zip_package&) = delete;
    bool open() const { return za_ != nullptr; }
    // A member's bytes; none when it is not there, cannot be read whole or inflates past
    // `max_member_bytes`. The size the header declares is only a hint: a package may lie.
    std::optional<std::string> member(const std::string& name) const
    {
        zip_stat_t st;
        if (zip_stat(za_, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            st.size > max_member_bytes)
            return std::nullopt;
        zip_file_t* f = zip_fopen(za_, name.c_str(), 0);
        if (!f) return std::nullopt;
        std::string data;
        data.reserve(st.size);
        char chunk[1 << 16];
        zip_int64_t read = 0;
        while ((read = zip_fread(f, chunk, sizeof chunk)) > 0 &&
               data.size() + static_cast<std::size_t>(read) <= max_member_bytes)
            data.append(chunk, static_cast<std::size_t>(read));
        zip_fclose(f);
        if (read != 0 || data.size() != st.size) return std::nullopt;
        return data;
    }
    // A member read in pieces, for a parser that takes its input so; none when it is not
    // there or declares more than `max_member_bytes`. A read fails (-1) past that bound and
    // at an end other than the declared size.
    class member_stream
    {
    public:
        ~member_stream()
        {
            if (f_) zip_fclose(f_);
        }
        member_stream(const member_stream&) = delete;
        member_stream& operator=(const member_stream&) = delete;
        int read(char* buffer, int length)
        {
            const zip_int64_t n = zip_fread(f_, buffer, zip_uint64_t(length));
            if (n < 0 || done_ + zip_uint64_t(n) > max_member_bytes ||
                (n == 0 && done_ != declared_))
                return -1;
            done_ += zip_uint64_t(n);
            return int(n);
        }
        zip_uint64_t declared() const { return declared_; }

    private:
        friend class zip_package;
        member_stream(zip_file_t* f, zip_uint64_t declared) : f_(f), declared_(declared) {}
        zip_file_t* f_;
        zip_uint64_t declared_, done_ = 0;
    };
    std::unique_ptr<member_stream> stream(const std::string& name) const
    {
        zip_stat_t st;
        if (zip_stat(za_, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            st.size > max_member_bytes)
            return nullptr;
        zip_file_t* f = zip_fopen(za_, name.c_str(), 0);
        if (!f) return nullptr;
        return std::unique_ptr<member_stream>(new member_stream(f, st.size));
    }
    bool has(const std::string& name) const { return zip_name_locate(za_, name.c_str(), 0) >= 0; }
    // Every member's name in the package's order.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        const zip_int64_t n = zip_get_num_entries(za_, 0);
        for (zip_int64_t i = 0; i < n; ++i)
            if (const char* name = zip_get_name(za_, i, 0)) out.emplace_back(name);
        return out;
    }

private:
    zip_t* za_ = nullptr;
};

// A worksheet as workbook.xml lists it: its name, its "state" ("" when visible, "hidden",
// "veryHidden") and its member in the package (empty when the relationships lack it).
struct listed_sheet
{
    std::string name, state, part;
};
// The sheets in the workbook's order; throws xml::parse_error when workbook.xml is missing
// or no XML.
std::vector<listed_sheet> listed_sheets(const zip_package& package);

// The sheet's last column (XFD) and row; a reference past them is no cell of a workbook.
inline constexpr int max_columns = 16384;
inline constexpr int max_rows = 1048576;

// The column of a cell reference from 0 ("AD12" -> 29); -1 without letters, -2 past XFD.
inline int column_of(const std::string& reference)
{
    int column = 0;
    for (char ch : reference) {
        if (ch < 'A' || ch > 'Z') break;
        column = column * 26 + (ch - 'A' + 1);
        if (column > max_columns) return -2;
    }
    return column - 1;
}

} // namespace office::detail
