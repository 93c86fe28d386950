#pragma once
// The streams of a compound file and what an .xls's workbook stream says of its view, read
// by the tests themselves (libgsf for the compound file, the records by hand); compound
// files written with libgsf.

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace office_test {

// Every stream of a compound file by its path, storages walked.
inline void collect(GsfInfile* in, const std::string& prefix,
                    std::map<std::string, std::string>& out)
{
    for (int i = 0; i < gsf_infile_num_children(in); ++i) {
        const std::string name = prefix + gsf_infile_name_by_index(in, i);
        GsfInput* child = gsf_infile_child_by_index(in, i);
        if (GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0) {
            out[name + "/"] = "";
            collect(GSF_INFILE(child), name + "/", out);
        } else {
            std::string data(std::size_t(gsf_input_size(child)), '\0');
            if (!data.empty())
                gsf_input_read(child, data.size(), reinterpret_cast<guint8*>(data.data()));
            out[name] = data;
        }
        g_object_unref(child);
    }
}

inline std::map<std::string, std::string> streams_of(const std::filesystem::path& file)
{
    gsf_init();
    std::map<std::string, std::string> out;
    GsfInput* in = gsf_input_stdio_new(file.c_str(), nullptr);
    GsfInfile* ole = in ? gsf_infile_msole_new(in, nullptr) : nullptr;
    if (ole) {
        collect(ole, "", out);
        g_object_unref(ole);
    }
    if (in) g_object_unref(in);
    return out;
}

// An OLE compound file with the given streams (a workbook stream changed, an encrypted
// workbook's streams), written with libgsf.
inline bool write_compound(const std::filesystem::path& file,
                           const std::vector<std::pair<std::string, std::string>>& streams)
{
    gsf_init();
    GsfOutput* out = gsf_output_stdio_new(file.c_str(), nullptr);
    if (!out) return false;
    GsfOutfile* ole = gsf_outfile_msole_new(out);
    g_object_unref(out);
    bool ok = ole != nullptr;
    for (const auto& [name, data] : streams) {
        if (!ok) break;
        GsfOutput* s = gsf_outfile_new_child(ole, name.c_str(), false);
        ok = s && gsf_output_write(s, data.size(), reinterpret_cast<const guint8*>(data.data()));
        if (s) {
            gsf_output_close(s);
            g_object_unref(s);
        }
    }
    if (ole) {
        gsf_output_close(GSF_OUTPUT(ole));
        g_object_unref(ole);
    }
    return ok;
}

inline std::string workbook_stream_of(const std::filesystem::path& xls)
{
    gsf_init();
    GsfInput* in = gsf_input_stdio_new(xls.c_str(), nullptr);
    GsfInfile* ole = in ? gsf_infile_msole_new(in, nullptr) : nullptr;
    if (in) g_object_unref(in);
    GsfInput* s = ole ? gsf_infile_child_by_name(ole, "Workbook") : nullptr;
    if (ole && !s) s = gsf_infile_child_by_name(ole, "Book"); // Excel 95's
    if (ole) g_object_unref(ole);
    std::string out;
    if (s) {
        out.resize(std::size_t(gsf_input_size(s)));
        gsf_input_read(s, out.size(), reinterpret_cast<guint8*>(out.data()));
        g_object_unref(s);
    }
    return out;
}

inline std::uint16_t le16(const std::string& s, std::size_t at)
{
    return std::uint16_t(std::uint8_t(s.at(at)) | std::uint8_t(s.at(at + 1)) << 8);
}

// The records of the stream in order, as (type, data).
inline std::vector<std::pair<std::uint16_t, std::string>> records(const std::string& stream)
{
    std::vector<std::pair<std::uint16_t, std::string>> out;
    for (std::size_t at = 0; at + 4 <= stream.size(); at += 4 + le16(stream, at + 2))
        out.emplace_back(le16(stream, at), stream.substr(at + 4, le16(stream, at + 2)));
    return out;
}

// What the stream says of the view: the active tab, and for each sheet in order its WINDOW2
// "selected" and "active" flags and its SELECTION's active cell and areas.
struct view_state
{
    int active_tab = -1, selected_tabs = -1;
    struct sheet_view
    {
        bool selected = false, active = false;
        int row = -1, column = -1;
        std::vector<std::string> areas; // as "8:8/2:2"
    };
    std::vector<sheet_view> sheets;
};

inline view_state view_of(const std::string& stream)
{
    view_state v;
    int depth = 0;
    for (const auto& [type, data] : records(stream)) {
        if (type == 0x0809 && ++depth == 1 && data.size() >= 4 && le16(data, 2) == 0x0010)
            v.sheets.emplace_back();
        if (type == 0x000A) --depth;
        if (type == 0x003D) {
            v.active_tab = le16(data, 10);
            v.selected_tabs = le16(data, 14);
        }
        if (v.sheets.empty() || depth != 1) continue;
        auto& s = v.sheets.back();
        if (type == 0x023E) {
            s.selected = le16(data, 0) & 0x0200;
            s.active = le16(data, 0) & 0x0400;
        } else if (type == 0x001D) {
            s.row = le16(data, 1);
            s.column = le16(data, 3);
            for (int a = 0; a < le16(data, 7); ++a) {
                const std::size_t r = 9 + 6 * std::size_t(a);
                s.areas.push_back(std::to_string(le16(data, r)) + ":" +
                                  std::to_string(le16(data, r + 2)) + "/" +
                                  std::to_string(int(std::uint8_t(data.at(r + 4)))) + ":" +
                                  std::to_string(int(std::uint8_t(data.at(r + 5)))));
            }
        }
    }
    return v;
}

} // namespace office_test
