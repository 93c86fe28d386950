#pragma once
// Documents built row by row for the RAW XML writers, written, checked and read back by
// the RAW XML reader into a fresh template copy.

#include "fixture.h"
#include "xml_window.h"

#include "rawexchange/document_rows.h"
#include "rawexchange/rawxml_reader.h"
#include "rawexchange/rsx_writer.h"

#include "platform/xml/document.h"

#include <cstdlib>

namespace rawexchange_test {

class rsx_writer_test : public exchange_test
{
protected:
    void SetUp() override
    {
        exchange_test::SetUp();
        program_ = root_ / "program";
        fs::create_directories(program_);
        fs::copy(RSX_SOURCE_DIR, program_ / "RSX", fs::copy_options::recursive);
        for (const auto& entry : fs::directory_iterator(SAMPLE_DATA_DIR))
            if (entry.path().filename().string().rfind("sjabloon", 0) == 0 ||
                entry.path().stem() == "dinschr2010")
                fs::copy_file(entry.path(), data_ / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
    }

    // An empty document of the template, its window and the locals of a kind.
    xbase::table& document(const std::string& stem = "dbstk2010", const std::string& alias = "doc")
    {
        xbase::table& t = stripped(stem, alias);
        window_ = std::make_unique<xml_window>(session_, alias, data_);
        return t;
    }
    tarnok::locals& loc() { return window_->locals(); }

    // A row with its RTF (here: plain) text in `tekstrtf`.
    void row(xbase::table& t, const std::string& part, const std::string& key, double line,
             const std::string& text, fields extra = {})
    {
        extra["bestekdeel"] = part;
        extra["indicatief"] = key;
        extra["regelnr"] = line;
        extra["tekstrtf"] = text;
        add(t, extra);
    }

    // A paragraph of a paragraph part as the reader leaves it: number row, title, text.
    void paragraph(xbase::table& t, const std::string& part, const std::string& number,
                   const std::string& title, const std::string& text, const std::string& niet = "")
    {
        const std::string key = number + std::string(std::size_t(key_width(t) - 2), '0');
        row(t, part, number, 0, title, {{"niet", value(niet)}});
        row(t, part, key, 0, title, {{"niet", value(niet)}});
        row(t, part, key, 1, text);
    }

    static int key_width(xbase::table& t) { return t.field(t.field_index("indicatief")).width; }

    tarnok::raw::rsx_write_context& writer_context()
    {
        if (!wctx_)
            wctx_ = std::make_unique<tarnok::raw::rsx_write_context>(
                tarnok::raw::rsx_write_context{.exchange = context(),
                                               .program_folder = program_,
                                               .licentiehouder = "4711",
                                               .frmzsx = [this] { return zsx_answer; }});
        return *wctx_;
    }

    bool write(const std::string& file_name, bool v171)
    {
        session_.select(window_->alias());
        return v171 ? tarnok::raw::exp_rsx2015(writer_context(), *window_, path(file_name))
                    : tarnok::raw::exp_rsx(writer_context(), *window_, path(file_name));
    }

    bool xmllint_accepts(const std::string& file_name, const std::string& version)
    {
        const std::string cmd = "xmllint --noout --nonet --schema '" +
                                (program_ / "RSX" / version / "RAWSX.xsd").string() + "' '" +
                                path(file_name).string() + "' >/dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    }

    // The file read back into a fresh copy of the template under `alias`.
    bool read_back(const std::string& file_name, const std::string& stem, const std::string& alias)
    {
        stripped(stem, alias);
        xml_window reader_window(session_, alias, data_);
        const auto r = tarnok::raw::imp_rsx(
            context(), reader_window,
            {.file = path(file_name), .working = root_ / alias, .program_folder = program_});
        return r.result;
    }

    xml::document parsed(const std::string& file_name)
    {
        return xml::document::parse_file(path(file_name), {.drop_blank_text = true});
    }

    fs::path program_;
    std::unique_ptr<xml_window> window_;
    std::unique_ptr<tarnok::raw::rsx_write_context> wctx_;
    int zsx_answer = 1;
};

} // namespace rawexchange_test
