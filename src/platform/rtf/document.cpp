#include "platform/rtf/document.h"

#include "platform/text/strings.h"

namespace rtf {

namespace {

std::u32string ascii(std::string_view s)
{
    return std::u32string(s.begin(), s.end());
}

std::u32string letters(int value, char32_t first)
{
    std::u32string out;
    for (; value > 0; value = (value - 1) / 26)
        out.insert(out.begin(), char32_t(first + (value - 1) % 26));
    return out;
}

std::u32string roman(int value, bool upper)
{
    static const struct
    {
        int value;
        const char* digits;
    } table[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                 {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                 {5, "v"},    {4, "iv"},   {1, "i"}};
    std::u32string out;
    for (const auto& t : table)
        for (; value >= t.value; value -= t.value)
            for (const char* d = t.digits; *d; ++d)
                out += char32_t(upper ? text::upper_ascii(*d) : *d);
    return out;
}

} // namespace

std::u32string numbering_label(numbering kind, int value)
{
    if (kind == numbering::none) return {};
    if (kind == numbering::bullet) return U"\u2022";
    const bool small = value >= 1 && value < 4000;
    std::u32string n;
    switch (kind) {
    case numbering::lower_letter:
        n = small ? letters(value, U'a') : ascii(std::to_string(value));
        break;
    case numbering::upper_letter:
        n = small ? letters(value, U'A') : ascii(std::to_string(value));
        break;
    case numbering::lower_roman:
        n = small ? roman(value, false) : ascii(std::to_string(value));
        break;
    case numbering::upper_roman:
        n = small ? roman(value, true) : ascii(std::to_string(value));
        break;
    default:
        n = ascii(std::to_string(value));
    }
    return n + U'.';
}

document::document() : formats_{char_format{}}, paragraphs_{para_format{}} {}

std::string document::plain_text() const
{
    std::string out;
    out.reserve(text_.size());
    for (char32_t c : text_)
        text::append_utf8(out, c);
    return out;
}

int document::paragraph_of(long pos) const
{
    pos = std::clamp(pos, 0L, size());
    int n = 0;
    for (long i = 0; i < pos; ++i)
        if (text_[i] == U'\r') ++n;
    // The LF of a break belongs to the paragraph its CR ends.
    if (pos > 0 && pos < size() && text_[pos] == U'\n') --n;
    return n;
}

long document::paragraph_start(int i) const
{
    long pos = 0;
    for (int n = 0; n < i; ++n) {
        const auto cr = text_.find(U'\r', pos);
        if (cr == std::u32string::npos) return size();
        pos = static_cast<long>(cr) + 2;
    }
    return pos;
}

long document::paragraph_end(int i) const
{
    const auto cr = text_.find(U'\r', paragraph_start(i));
    return cr == std::u32string::npos ? size() : static_cast<long>(cr);
}

std::u32string document::label_of(int i) const
{
    const numbering kind = paragraphs_[i].number;
    if (kind == numbering::none) return {};
    int first = i;
    while (first > 0 && paragraphs_[first - 1].number == kind)
        --first;
    return numbering_label(kind, paragraphs_[first].number_start + (i - first));
}

void document::append(std::u32string_view s, const char_format& format)
{
    const std::uint16_t id = intern(format);
    if (s.find_first_of(U"\r\n") == std::u32string_view::npos) { // the reader's runs
        text_ += s;
        format_ids_.insert(format_ids_.end(), s.size(), id);
        return;
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char32_t c = s[i];
        if (c == U'\r' || c == U'\n') {
            if (c == U'\r' && i + 1 < s.size() && s[i + 1] == U'\n') ++i;
            text_ += U"\r\n";
            format_ids_.push_back(id);
            format_ids_.push_back(id);
            paragraphs_.push_back(paragraphs_.back());
        } else {
            text_ += c;
            format_ids_.push_back(id);
        }
    }
}

void document::append_break(const char_format& format, const para_format& next)
{
    const std::uint16_t id = intern(format);
    text_ += U"\r\n";
    format_ids_.push_back(id);
    format_ids_.push_back(id);
    paragraphs_.push_back(next);
}

void document::widen(long& start, long& end) const
{
    const long n = size();
    start = std::clamp(start, 0L, n);
    end = std::clamp(end, start, n);
    const bool empty = start == end;
    if (start > 0 && start < n && text_[start] == U'\n' && text_[start - 1] == U'\r') --start;
    if (empty) { // a point inside a break stands before it
        end = start;
        return;
    }
    if (end > 0 && end < n && text_[end] == U'\n' && text_[end - 1] == U'\r') ++end;
}

long document::replace(long start, long length, const document& insert)
{
    long end = start + std::max(0L, length);
    widen(start, end);
    if (formats_.size() > 1024) compact_formats();
    const int p = paragraph_of(start);
    int removed_breaks = 0;
    for (long i = start; i < end; ++i)
        if (text_[i] == U'\r') ++removed_breaks;
    // A table row ends at its own mark: pasted where nothing of the old paragraph stays
    // beside it, it stays a row instead of taking the old paragraph's format.
    const bool last_is_row = insert.paragraphs_.back().row.has_value();
    const bool alone = (insert.paragraph_count() > 1 || start == 0 || text_[start - 1] == U'\n') &&
                       (end >= long(text_.size()) || text_[end] == U'\r');

    std::vector<std::uint16_t> ids;
    ids.reserve(insert.format_ids_.size());
    std::vector<int> map(insert.formats_.size(), -1);
    for (std::uint16_t id : insert.format_ids_) {
        if (map[id] < 0) map[id] = intern(insert.formats_[id]);
        ids.push_back(static_cast<std::uint16_t>(map[id]));
    }
    text_.replace(start, end - start, insert.text_);
    format_ids_.erase(format_ids_.begin() + start, format_ids_.begin() + end);
    format_ids_.insert(format_ids_.begin() + start, ids.begin(), ids.end());

    const para_format held = last_is_row && alone ? insert.paragraphs_.back() : paragraphs_[p];
    std::vector<para_format> middle;
    const int inserted_breaks = insert.paragraph_count() - 1;
    if (inserted_breaks == 0) {
        middle.push_back(held);
    } else {
        middle.assign(insert.paragraphs_.begin(), insert.paragraphs_.end() - 1);
        middle.push_back(held);
    }
    paragraphs_.erase(paragraphs_.begin() + p, paragraphs_.begin() + p + removed_breaks + 1);
    paragraphs_.insert(paragraphs_.begin() + p, middle.begin(), middle.end());
    return start + insert.size();
}

document document::slice(long start, long length) const
{
    long end = start + std::max(0L, length);
    widen(start, end);
    document out;
    out.code_page_ = code_page_;
    out.formats_ = formats_;
    out.text_ = text_.substr(start, end - start);
    out.format_ids_.assign(format_ids_.begin() + start, format_ids_.begin() + end);
    int p = paragraph_of(start);
    out.paragraphs_ = {paragraphs_[p]};
    for (long i = start; i < end; ++i)
        if (text_[i] == U'\r') out.paragraphs_.push_back(paragraphs_[++p]);
    out.compact_formats();
    return out;
}

void document::set_all_formats(const char_format& f)
{
    formats_ = {f};
    format_ids_.assign(text_.size(), 0);
}

bool document::operator==(const document& other) const
{
    if (text_ != other.text_ || paragraphs_ != other.paragraphs_ || code_page_ != other.code_page_)
        return false;
    for (std::size_t i = 0; i < text_.size(); ++i)
        if (!(formats_[format_ids_[i]] == other.formats_[other.format_ids_[i]])) return false;
    return true;
}

std::uint16_t document::intern(const char_format& f)
{
    for (std::size_t i = 0; i < formats_.size(); ++i)
        if (formats_[i] == f) return static_cast<std::uint16_t>(i);
    if (formats_.size() >= 0xFFFF) return 0; // callers compact long before
    formats_.push_back(f);
    return static_cast<std::uint16_t>(formats_.size() - 1);
}

void document::compact_formats()
{
    std::vector<char_format> used;
    std::vector<int> map(formats_.size(), -1);
    for (auto& id : format_ids_) {
        if (map[id] < 0) {
            map[id] = static_cast<int>(used.size());
            used.push_back(formats_[id]);
        }
        id = static_cast<std::uint16_t>(map[id]);
    }
    if (used.empty()) used.push_back(formats_.empty() ? char_format{} : formats_[0]);
    formats_ = std::move(used);
}

} // namespace rtf
