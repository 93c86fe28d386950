#include "platform/office/xlsx_stream_p.h"

#include "platform/text/number.h"

#include <libxml/parser.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace office::detail {

namespace {

// What a member's XML says, element by element, as libxml2's parser reads it (no tree is
// made). `fail` stops the parse: the member is then unreadable.
class sax_reader
{
public:
    virtual ~sax_reader() = default;
    virtual void start(const char* name, int attributes, const xmlChar** values) = 0;
    virtual void end(const char* name) = 0;
    virtual void text(std::string_view) = 0;
    void fail()
    {
        failed_ = true;
        if (parser_) xmlStopParser(parser_);
    }

    // Reads the member `name` through; false when it cannot be read, is no XML or the
    // reading failed.
    bool read(const zip_package& package, const std::string& name)
    {
        const auto stream = package.stream(name);
        if (!stream) return false;
        xmlSAXHandler sax{};
        sax.initialized = XML_SAX2_MAGIC;
        sax.startElementNs = [](void* self, const xmlChar* name, const xmlChar*, const xmlChar*,
                                int, const xmlChar**, int attributes, int,
                                const xmlChar** values) {
            static_cast<sax_reader*>(self)->start(reinterpret_cast<const char*>(name), attributes,
                                                  values);
        };
        sax.endElementNs = [](void* self, const xmlChar* name, const xmlChar*, const xmlChar*) {
            static_cast<sax_reader*>(self)->end(reinterpret_cast<const char*>(name));
        };
        sax.characters = [](void* self, const xmlChar* text, int length) {
            static_cast<sax_reader*>(self)->text(
                std::string_view(reinterpret_cast<const char*>(text), std::size_t(length)));
        };
        sax.cdataBlock = sax.characters;
        sax.ignorableWhitespace = sax.characters;
        sax.serror = [](void*, xmlErrorPtr) {};
        parser_ = xmlCreatePushParserCtxt(&sax, this, nullptr, 0, nullptr);
        if (!parser_) return false;
        // Deliberately absent, as in the document parser: XML_PARSE_NOENT, XML_PARSE_DTDLOAD,
        // XML_PARSE_HUGE.
        xmlCtxtUseOptions(parser_, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        char piece[1 << 16];
        int got = 0;
        while (!failed_ && (got = stream->read(piece, sizeof piece)) > 0)
            if (xmlParseChunk(parser_, piece, got, 0) != 0) failed_ = true;
        if (!failed_ && (got != 0 || xmlParseChunk(parser_, nullptr, 0, 1) != 0)) failed_ = true;
        const bool whole = !failed_ && parser_->wellFormed;
        xmlFreeParserCtxt(parser_);
        parser_ = nullptr;
        return whole;
    }

    // The value of attribute `name` among those start() was given (valid until it
    // returns); none when absent.
    static std::optional<std::string_view> attribute(const char* name, int attributes,
                                                     const xmlChar** values)
    {
        for (int i = 0; i < attributes; ++i, values += 5)
            if (std::strcmp(reinterpret_cast<const char*>(values[0]), name) == 0)
                return std::string_view(reinterpret_cast<const char*>(values[3]),
                                        std::size_t(values[4] - values[3]));
        return std::nullopt;
    }

private:
    xmlParserCtxtPtr parser_ = nullptr;
    bool failed_ = false;
};

bool is(const char* name, const char* wanted)
{
    return std::strcmp(name, wanted) == 0;
}

// A worksheet's rows gathered as they come: each as wide as its own last cell, the cells
// of the row at hand in a line of their own, so that neither a far reference nor the same
// place written again costs more than the cells it places.
class sheet_builder
{
public:
    explicit sheet_builder(const shared_strings& strings) : strings_(strings) {}

    // `reference`: the row's "r", none when it has none. False past the last row.
    bool start_row(std::optional<std::string_view> reference)
    {
        skipped_ = false;
        next_column_ = 0;
        line_.clear();
        if (reference) {
            const double number = text::val(*reference);
            if (number > max_rows) return false;
            // A row numbered below the first is no row: its cells are passed over.
            skipped_ = !(number >= 1);
            if (skipped_) return true;
            row_ = static_cast<std::size_t>(number) - 1;
        } else {
            row_ = next_row_;
            if (row_ >= std::size_t(max_rows)) return false;
        }
        next_row_ = row_ + 1;
        in_row_ = true;
        return true;
    }

    bool end_row()
    {
        if (!in_row_) return true;
        in_row_ = false;
        height_ = std::max(height_, row_ + 1);
        if (line_.empty()) return true;
        if (rows_.size() <= row_) rows_.resize(row_ + 1);
        std::vector<sheet_cell>& target = rows_[row_];
        if (target.size() < line_.size()) {
            cells_made_ += line_.size() - target.size();
            if (cells_made_ > max_cells) return false;
        }
        if (target.empty()) {
            target.assign(std::make_move_iterator(line_.begin()),
                          std::make_move_iterator(line_.end()));
        } else {
            // The same row again: its later cells go over the earlier ones.
            if (target.size() < line_.size()) target.resize(line_.size());
            for (std::size_t i = 0; i < line_.size(); ++i)
                if (!line_[i].empty || !line_[i].formula.empty()) target[i] = std::move(line_[i]);
        }
        width_ = std::max(width_, target.size());
        line_.clear();
        return true;
    }

    // `reference`: the cell's "r", none when it has none; `type` its "t". False past the
    // last column or past the cells a sheet may hold.
    bool start_cell(std::optional<std::string_view> reference, std::string_view type)
    {
        if (++cells_read_ > max_cells) return false;
        column_ = -1;
        if (!in_row_ || skipped_) return true;
        const int column = reference ? column_of(std::string(*reference)) : next_column_;
        if (column == -2 || column >= max_columns) return false;
        column_ = column;
        if (column >= 0) next_column_ = column + 1;
        type_ = type == "inlineStr" ? kind::inline_text
                : type == "s"       ? kind::shared
                : type == "str"     ? kind::text
                : type == "e"       ? kind::error
                                    : kind::number;
        v_.clear();
        f_.clear();
        is_.clear();
        has_v_ = has_f_ = has_is_ = false;
        return true;
    }

    // Where the text of the cell's value, formula or inline string goes; null elsewhere.
    std::string* open(const char* part)
    {
        if (column_ < 0) return nullptr;
        if (std::strcmp(part, "v") == 0) return has_v_ = true, &v_;
        if (std::strcmp(part, "f") == 0) return has_f_ = true, &f_;
        if (std::strcmp(part, "is") == 0) return has_is_ = true, &is_;
        return nullptr;
    }

    bool end_cell()
    {
        if (column_ < 0) return true;
        if (line_.size() <= std::size_t(column_)) line_.resize(std::size_t(column_) + 1);
        sheet_cell& cell = line_[std::size_t(column_)];
        cell = {};
        const auto as_text = [&](std::string_view text) {
            cell.is_text = true;
            cell.empty = false;
            cell.text.assign(text);
        };
        if (type_ == kind::inline_text) {
            if (has_is_) as_text(is_);
        } else if (type_ == kind::shared && has_v_) {
            const double i = text::val(v_);
            if (i >= 0 && i < double(strings_.size())) as_text(strings_.at(std::size_t(i)));
        } else if ((type_ == kind::text || type_ == kind::error) && has_v_) {
            as_text(v_);
            cell.is_error = type_ == kind::error;
        } else if (type_ == kind::number && has_v_) {
            // Numbers, logicals and formulas: the value the file stores.
            cell.empty = false;
            cell.number = text::val(v_);
        }
        if (has_f_) cell.formula = f_;
        text_bytes_ += cell.text.size() + cell.formula.size();
        column_ = -1;
        return text_bytes_ <= max_text_bytes;
    }

    // The rows made as wide as the widest; false when the extent passes the bound.
    bool finish(sheet& out)
    {
        if (height_ * width_ > max_cells) return false;
        rows_.resize(height_);
        for (auto& row : rows_)
            row.resize(width_);
        out.rows = std::move(rows_);
        return true;
    }

private:
    const shared_strings& strings_;
    std::vector<std::vector<sheet_cell>> rows_;
    std::vector<sheet_cell> line_;
    std::size_t row_ = 0, next_row_ = 0, height_ = 0, width_ = 0;
    std::size_t cells_read_ = 0, cells_made_ = 0, text_bytes_ = 0;
    bool in_row_ = false, skipped_ = false;
    int column_ = -1, next_column_ = 0;
    enum class kind { number, shared, inline_text, text, error } type_ = kind::number;
    std::string v_, f_, is_;
    bool has_v_ = false, has_f_ = false, has_is_ = false;
};

} // namespace

bool shared_strings::read(const zip_package& package)
{
    const std::string name = "xl/sharedStrings.xml";
    if (!package.has(name)) return true;
    struct strings_reader : sax_reader
    {
        shared_strings& out;
        bool in_string = false;
        explicit strings_reader(shared_strings& s) : out(s) {}
        void start(const char* name, int, const xmlChar**) override
        {
            if (is(name, "si")) in_string = true;
        }
        void end(const char* name) override
        {
            if (!is(name, "si")) return;
            in_string = false;
            if (out.ends_.size() >= max_shared_strings) return fail();
            out.ends_.push_back(static_cast<std::uint32_t>(out.pool_.size()));
        }
        void text(std::string_view v) override
        {
            if (!in_string) return;
            if (out.pool_.size() + v.size() > max_shared_bytes) return fail();
            out.pool_.append(v);
        }
    } r(*this);
    return r.read(package, name);
}

bool read_worksheet(const zip_package& package, const std::string& part,
                    const shared_strings& strings, sheet& out)
{
    struct worksheet_reader : sax_reader
    {
        sheet_builder b;
        bool in_data = false;
        std::string* text_of = nullptr; // the cell's part whose text comes
        explicit worksheet_reader(const shared_strings& s) : b(s) {}
        void start(const char* name, int attributes, const xmlChar** values) override
        {
            if (!in_data) {
                in_data = is(name, "sheetData");
            } else if (is(name, "row")) {
                if (!b.start_row(attribute("r", attributes, values))) fail();
            } else if (is(name, "c")) {
                if (!b.start_cell(attribute("r", attributes, values),
                                  attribute("t", attributes, values).value_or("n")))
                    fail();
            } else if (!text_of) {
                text_of = b.open(name);
            }
        }
        void end(const char* name) override
        {
            if (!in_data) return;
            if (is(name, "sheetData")) {
                in_data = false;
            } else if (is(name, "row")) {
                if (!b.end_row()) fail();
            } else if (is(name, "c")) {
                text_of = nullptr;
                if (!b.end_cell()) fail();
            } else if (is(name, "v") || is(name, "f") || is(name, "is")) {
                text_of = nullptr;
            }
        }
        void text(std::string_view v) override
        {
            if (text_of) text_of->append(v);
        }
    } r(strings);
    return r.read(package, part) && r.b.finish(out);
}

} // namespace office::detail
