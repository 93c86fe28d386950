#pragma once
// Other packages' estimates opened as a user opens them: the fixture files the tests
// write (xBase tables through the table engine, text files), a checksum of every file of
// their folder to show that reading changed none, and the document rows of the window
// that opened.

#include "window_fixture.h"

#include "platform/text/strings.h"
#include "platform/xbase/dbf_format.h"

#include <QCryptographicHash>
#include <QFile>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace estimate_test {

namespace fs = std::filesystem;

// A table written through the table engine: its fields and rows of values. The tables are
// other packages' (Hesper, IBIS, XCalc): this program only reads them, and its XCalc export
// adds rows to tables that XCalc itself made.
inline void write_table(const fs::path& file, const std::string& fields,
                        const std::vector<std::vector<xbase::value>>& rows,
                        xbase::table_variant variant = xbase::table_variant::older)
{
    xbase::table::create(file, xbase::parse_field_list(fields), variant);
    xbase::session s;
    xbase::table& t = s.open(file, "_fixture", {.mode = xbase::open_mode::exclusive});
    for (const auto& row : rows) {
        t.append_blank();
        for (std::size_t i = 0; i < row.size() && i < t.fields().size(); ++i)
            if (!row[i].is_null()) t.set(static_cast<int>(i), row[i]);
    }
    s.close("_fixture");
}

// A line of fixed columns: texts at their first positions (from 1).
inline std::string fixed_line(const std::map<int, std::string>& at)
{
    std::string line(300, ' ');
    for (const auto& [pos, text] : at)
        line.replace(static_cast<std::size_t>(pos - 1), text.size(), text);
    return text::rtrim(line);
}

// A text file of `lines`, each ended by CR LF (the last one only with `last_line_end`).
inline fs::path write_lines(const fs::path& file, const std::vector<std::string>& lines,
                            bool last_line_end = true)
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    for (std::size_t i = 0; i < lines.size(); ++i)
        out << lines[i] << (i + 1 < lines.size() || last_line_end ? "\r\n" : "");
    return file;
}

// Every file of the folder by name, with its checksum.
inline std::map<std::string, QByteArray> checksums(const fs::path& folder)
{
    std::map<std::string, QByteArray> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        QFile f(QString::fromStdString(e.path().string()));
        if (!f.open(QIODevice::ReadOnly)) continue;
        out[e.path().filename().string()] =
            QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    return out;
}

struct doc_row
{
    std::string key, tekst, eenheid, code_hvh, hoofdcode, aard_regel, wpakket, prod_norm,
        postext;
    double regelnr = 0, hoeveelhd = 0, prijs = 0, calcbedrag = 0, aant_norm = 0;
    std::string shown; // tekstrtf, what the window shows
};

class estimate_open_test : public window_test::window_fixture
{
protected:
    // The part-23 rows of the active window whose key begins with `key`, in table order.
    std::vector<doc_row> rows(const std::string& key = {}, const std::string& part = "23")
    {
        std::vector<doc_row> out;
        xbase::table& t = app_->session().select(active()->name());
        auto field = [&t](const char* f) {
            return t.has_field(f) ? text::rtrim(t.get(f).as_string()) : std::string();
        };
        auto number = [&t](const char* f) {
            return t.has_field(f) ? t.get(f).as_number() : 0.0;
        };
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (t.deleted() || text::rtrim(t.get("bestekdeel").as_string()) != part ||
                t.get("indicatief").as_string().rfind(key, 0) != 0)
                continue;
            out.push_back({text::rtrim(t.get("indicatief").as_string()), field("tekst"),
                           field("eenheid"), field("code_hvh"), field("hoofdcode"),
                           field("aard_regel"), field("wpakket"), field("prod_norm"),
                           field("postext"), number("regelnr"), number("hoeveelhd"),
                           number("prijs"), number("calcbedrag"), number("aant_norm"),
                           field("tekstrtf")});
        }
        return out;
    }
    // The item numbers of part 23 with their head rows, in table order.
    std::vector<std::string> items()
    {
        std::vector<std::string> out;
        for (const doc_row& r : rows())
            if (r.key.size() == 8 && r.key.substr(6) == "00" && r.regelnr == 0)
                out.push_back(text::rtrim(r.key.substr(0, 6)));
        return out;
    }
    // The text of a settings record.
    std::string record(const std::string& part, const std::string& key)
    {
        for (const doc_row& r : rows(key, part))
            if (r.key == key) return r.tekst;
        return "<none>";
    }

    // Opens `file` as a user does; the folder's files are checked unchanged afterwards.
    void open(const fs::path& file)
    {
        const auto before = checksums(file.parent_path());
        app_->doform("bestek1", {file.string()});
        EXPECT_EQ(checksums(file.parent_path()), before) << "reading changed a file";
    }
};

} // namespace estimate_test
