#pragma once
// A new 2010 document with items inserted from the sample catalogue as the window's
// content object inserts them, its rows found by code and line number. The executable
// links the content library and tests/app/program/catalogue_items.cpp.

#include "views_fixture.h"

#include "../../app/program/catalogue_items.h"
#include "content/bestek_content.h"
#include "document/document_table.h"

#include <functional>

namespace views_test {

class written_rows : public document_rows
{
protected:
    // The document with `items` inserted, open in main order; `more` writes further rows
    // on the open table.
    xbase::table& written(const std::vector<catalogue_item>& items,
                          const std::function<void(xbase::table&)>& more = {})
    {
        return written(
            [&](tarnok::bestek_content& content) {
                for (const catalogue_item& i : items)
                    ASSERT_TRUE(content.insertbestekspost(i.number, i.code, {})) << i.number;
            },
            more);
    }
    // The document with rows made through the content object (paragraphs, items).
    xbase::table& written(const std::function<void(tarnok::bestek_content&)>& write,
                          const std::function<void(xbase::table&)>& more = {})
    {
        session_.close_all();
        labels_.clear();
        const std::filesystem::path data = SAMPLE_DATA_DIR;
        const auto folder = std::filesystem::path(dir_.path().toStdString());
        const std::string stem = "doc" + std::to_string(++made_);
        for (const char* ext : {".dbf", ".fpt", ".cdx"})
            std::filesystem::copy_file(data / (std::string("dbstk2010") + ext),
                                       folder / (stem + ext));
        write_through_content(
            folder / (stem + ".dbf"), data,
            [&](tarnok::bestek_content& content, xbase::table&) { write(content); });
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        xbase::table& t = session_.open(folder / (stem + ".dbf"), "_BESTEK1", o);
        t.set_order(tarnok::document::tag_zp1);
        if (more) more(t);
        return t;
    }
    // "code.line" of the current row.
    static std::string code_line(const xbase::table& t)
    {
        return text::rtrim(t.get("indicatief").as_string()) + "." +
               std::to_string(int(t.get("regelnr").as_number()));
    }
    // Positions on line `regelnr` of code `code` in part `part`, whatever the filter.
    static void go_to_line(xbase::table& t, const std::string& code, double regelnr,
                           const std::string& part = "23")
    {
        for (long r = 1; r <= t.reccount(); ++r) {
            t.go(r);
            if (text::rtrim(t.get("bestekdeel").as_string()) == part &&
                text::rtrim(t.get("indicatief").as_string()) == code &&
                t.get("regelnr").as_number() == regelnr)
                return;
        }
        FAIL() << "no line " << regelnr << " of " << code;
    }
    // The rows of code `code` named by the line number they have now.
    void name_lines(xbase::table& t, const std::string& code)
    {
        for (long r = 1; r <= t.reccount(); ++r) {
            t.go(r);
            if (text::rtrim(t.get("indicatief").as_string()) == code)
                labels_[r] = "r" + std::to_string(int(t.get("regelnr").as_number()));
        }
        t.go_top();
    }
    std::string label(const xbase::table& t) const
    {
        const auto at = labels_.find(t.recno());
        return at == labels_.end() ? std::string() : at->second;
    }

    std::map<long, std::string> labels_;

private:
    int made_ = 0;
};

} // namespace views_test
