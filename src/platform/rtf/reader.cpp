#include "platform/rtf/reader.h"

#include "platform/rtf/code_page.h"
#include "platform/text/strings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>

namespace rtf {

namespace {

enum class dest : std::uint8_t { text, skip, fonttbl, colortbl, label, numbering };

// Group state: what a '}' restores.
struct state
{
    char_format chr; // font, colour and background are resolved from the numbers below
    int font = -1;   // -1: the default font (\deff)
    int colour = 0;
    int background = 0;
    para_format para;
    int li = 0, fi = 0; // RTF's measures, turned into indent and hanging at a \par
    int uc = 1;
    dest where = dest::text;
    bool in_table = false; // a \par is a line break inside the cell
    tab_stop::kind next_tab = tab_stop::kind::left;
    table_row row;        // the row a \row ends
    cell_look cell;       // the look of the cell the next \cellx ends
    int border_side = -1; // the side a \clbrdr word chose, -1 for none
};

constexpr int max_depth = 256;

// Destinations whose content is never text.
bool is_skipped_destination(std::string_view w)
{
    using namespace std::string_view_literals;
    // clang-format off
    static constexpr std::array unsorted = {
        "stylesheet"sv, "info"sv, "pict"sv, "header"sv, "headerl"sv, "headerr"sv, "headerf"sv,
        "footer"sv, "footerl"sv, "footerr"sv, "footerf"sv, "footnote"sv, "annotation"sv,
        "atnid"sv, "atnauthor"sv, "fldinst"sv, "objdata"sv, "objclass"sv, "objname"sv,
        "themedata"sv, "datastore"sv, "listtable"sv, "rsidtbl"sv, "generator"sv, "xmlnstbl"sv,
        "mmathPr"sv, "pgdsctbl"sv, "revtbl"sv, "filetbl"sv, "userprops"sv, "bkmkstart"sv,
        "bkmkend"sv, "nonshppict"sv, "shp"sv, "template"sv, "docvar"sv, "xe"sv, "tc"sv,
        "txe"sv, "author"sv, "operator"sv, "title"sv, "subject"sv, "keywords"sv, "comment"sv,
        "doccomm"sv, "company"sv, "category"sv, "manager"sv, "buptim"sv, "creatim"sv,
        "printim"sv, "revtim"sv, "pntxta"sv, "pntxtb"sv, "falt"sv, "panose"sv, "fname"sv,
        "fontemb"sv, "fontfile"sv, "latentstyles"sv, "colorschememapping"sv,
        "listoverridetable"sv, "wgrffmtfilter"sv, "passwordhash"sv, "protusertbl"sv,
        "background"sv, "ftnsep"sv, "ftnsepc"sv, "aftnsep"sv,
    };
    // clang-format on
    // Every control word is looked up here.
    static const auto names = [] {
        auto sorted = unsorted;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }();
    return std::binary_search(names.begin(), names.end(), w);
}

class parser
{
public:
    parser(std::string_view in, const char_format& plain) : in_(in)
    {
        base_.chr.font = plain.font;
        base_.chr.half_points = plain.half_points;
        default_font_ = plain.font;
        cur_ = base_;
    }

    document run()
    {
        pos_ = 0;
        while (pos_ < in_.size()) {
            const char c = in_[pos_];
            if (c == '{') {
                ++pos_;
                open_group();
            } else if (c == '}') {
                ++pos_;
                if (close_group()) break;
            } else if (c == '\\') {
                ++pos_;
                control();
            } else if (c == '\r' || c == '\n') {
                ++pos_;
            } else if (!ascii_text()) {
                std::size_t p = pos_;
                const char32_t u = text::decode_utf8(in_, p);
                pos_ = p;
                if (u == U'\t' || u >= 0x20) character(u);
            }
        }
        if (!finished_) finish();
        return std::move(doc_);
    }

private:
    // A stretch of plain ASCII text taken at once, as most of a stored text is; false
    // when what follows must go through character().
    bool ascii_text()
    {
        if (cur_.where != dest::text || skip_ > 0 || high_surrogate_ || lead_ >= 0) return false;
        std::size_t end = pos_;
        while (end < in_.size() && is_plain_ascii(in_[end]))
            ++end;
        if (end == pos_) return false;
        begin_text();
        for (std::size_t i = pos_; i < end; ++i)
            pending_ += static_cast<char32_t>(in_[i]);
        pos_ = end;
        return true;
    }

    static bool is_plain_ascii(char c)
    {
        return c >= 0x20 && c < 0x7F && c != '\\' && c != '{' && c != '}';
    }

    void open_group()
    {
        skip_ = 0;
        if (stack_.size() >= max_depth) {
            ++overflow_;
            return;
        }
        stack_.push_back(cur_);
        ignorable_ = false;
    }

    // True when the outermost group has closed: reading ends there.
    bool close_group()
    {
        skip_ = 0;
        if (overflow_ > 0) {
            --overflow_;
            return false;
        }
        if (stack_.empty()) return false;
        if (stack_.size() == 1) {
            end_destination();
            finish();
            return true;
        }
        end_destination();
        state inner = cur_;
        cur_ = stack_.back();
        stack_.pop_back();
        if (inner.where == dest::numbering && cur_.where != dest::numbering) {
            cur_.para.number = inner.para.number;
            cur_.para.number_start = inner.para.number_start;
            cur_.para.number_tab = inner.para.number_tab;
        }
        dirty_ = true;
        return false;
    }

    // A group's destination ends: store a font entry left without its ';'.
    void end_destination()
    {
        if (cur_.where == dest::fonttbl) store_font();
        if (cur_.where == dest::label && !(stack_.back().where == dest::label)) {
            has_label_ = true;
            label_format_ = resolve(cur_);
        }
    }

    void store_font()
    {
        const std::string name = text::alltrim(font_name_);
        if (!name.empty() && font_number_ != std::numeric_limits<int>::min())
            fonts_[font_number_] = {name, font_charset_};
        font_name_.clear();
    }

    void control()
    {
        if (pos_ >= in_.size()) return;
        const char c = in_[pos_];
        if (!is_letter(c)) {
            ++pos_;
            symbol(c);
            return;
        }
        std::size_t start = pos_;
        while (pos_ < in_.size() && is_letter(in_[pos_]))
            ++pos_;
        const std::string_view word = in_.substr(start, std::min<std::size_t>(pos_ - start, 32));
        bool has_param = false;
        long long value = 0;
        bool negative = false;
        if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() &&
            is_digit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        int digits = 0;
        while (pos_ < in_.size() && is_digit(in_[pos_])) {
            if (digits++ < 12) value = value * 10 + (in_[pos_] - '0');
            has_param = true;
            ++pos_;
        }
        if (negative) value = -value;
        const int param = static_cast<int>(std::clamp<long long>(
            value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        word_(word, has_param, param);
    }

    static bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool is_digit(char c) { return c >= '0' && c <= '9'; }

    void symbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            character(static_cast<unsigned char>(c));
            break;
        case '~':
            character(0xA0);
            break;
        case '_':
            character(0x2011);
            break;
        case '*':
            ignorable_ = true;
            break;
        case '\'': {
            int v = 0, n = 0;
            while (n < 2 && pos_ < in_.size() && hex(in_[pos_]) >= 0) {
                v = v * 16 + hex(in_[pos_++]);
                ++n;
            }
            if (n > 0) byte(static_cast<unsigned char>(v));
            break;
        }
        case '\r':
        case '\n':
            paragraph_break();
            break;
        default: // \- optional hyphen, \| \: and unknown symbols
            if (skip_ > 0) --skip_;
        }
    }

    // A \'hh escape, in the code page of the current font.
    void byte(unsigned char b)
    {
        if (skip_ > 0) { // a \uN's stand-in counts in bytes
            --skip_;
            return;
        }
        const int page = code_page_now();
        if (lead_ >= 0) {
            const auto lead = static_cast<unsigned char>(lead_);
            lead_ = -1;
            return character(detail::decode_pair(page, lead, b), true);
        }
        if (detail::is_lead_byte(page, b)) {
            lead_ = b;
            return;
        }
        character(detail::decode_byte(page, b), true);
    }

    int code_page_now() const
    {
        if (cur_.where == dest::fonttbl) return detail::code_page_for(font_charset_, code_page_);
        const auto it = fonts_.find(cur_.font >= 0 ? cur_.font : default_font_number_);
        return detail::code_page_for(it != fonts_.end() ? it->second.charset : 0, code_page_);
    }

    static int hex(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    void destination(dest d)
    {
        cur_.where = d;
        ignorable_ = false;
    }

    void word_(std::string_view w, bool has_param, int p)
    {
        const bool was_ignorable = ignorable_;
        ignorable_ = false;
        if (cur_.where == dest::skip) return;

        // Destinations.
        if (w == "fonttbl") return destination(dest::fonttbl);
        if (w == "colortbl") return destination(dest::colortbl);
        if (w == "pntext" || w == "listtext") return destination(dest::label);
        if (w == "pn") return destination(dest::numbering);
        if (is_skipped_destination(w) || was_ignorable) return destination(dest::skip);

        if (cur_.where == dest::fonttbl) {
            if (w == "f") {
                store_font();
                font_number_ = p;
                font_charset_ = 0;
            } else if (w == "fcharset" && has_param) {
                font_charset_ = std::clamp(p, 0, 255);
            }
            return;
        }
        if (cur_.where == dest::colortbl) {
            const int v = std::clamp(p, 0, 255);
            if (w == "red") colour_.r = std::uint8_t(v), colour_set_ = true;
            if (w == "green") colour_.g = std::uint8_t(v), colour_set_ = true;
            if (w == "blue") colour_.b = std::uint8_t(v), colour_set_ = true;
            return;
        }
        if (cur_.where == dest::numbering) {
            numbering_word(w, has_param, p);
            return;
        }
        if (skip_ > 0) {
            --skip_;
            return;
        }
        if (text_word(w, has_param, p)) return;
        if (char_word(w, has_param, p)) {
            dirty_ = true;
            return;
        }
        para_word(w, has_param, p);
    }

    void numbering_word(std::string_view w, bool has_param, int p)
    {
        numbering& n = cur_.para.number;
        if (w == "pnlvlblt")
            n = numbering::bullet;
        else if (w == "pnlvlbody" || (w == "pnlvl" && has_param)) {
            if (n == numbering::none || n == numbering::bullet) n = numbering::arabic;
        } else if (w == "pnlvlcont")
            n = numbering::none;
        else if (w == "pndec")
            n = numbering::arabic;
        else if (w == "pnlcltr")
            n = numbering::lower_letter;
        else if (w == "pnucltr")
            n = numbering::upper_letter;
        else if (w == "pnlcrm")
            n = numbering::lower_roman;
        else if (w == "pnucrm")
            n = numbering::upper_roman;
        else if (w == "pnstart" && has_param)
            cur_.para.number_start = std::clamp(p, 0, 32767);
        else if (w == "pnindent" && has_param)
            cur_.para.number_tab = std::clamp(p, -31680, 31680);
    }

    bool text_word(std::string_view w, bool has_param, int p)
    {
        if (cur_.in_table && (w == "par" || w == "nestrow")) {
            character(0x0B, true);
        } else if (w == "row") {
            paragraph_break(true);
        } else if (w == "par" || w == "sect" || w == "page" || w == "nestrow") {
            paragraph_break();
        } else if (w == "cell") {
            cur_.in_table = true;
            character(U'\t', true);
        } else if (w == "line") {
            character(0x0B, true);
        } else if (w == "tab" || w == "nestcell") {
            character(U'\t', true);
        } else if (w == "u" && has_param) {
            unicode(p);
        } else if (w == "uc" && has_param) {
            cur_.uc = std::clamp(p, 0, 16);
        } else if (w == "emdash") {
            character(0x2014, true);
        } else if (w == "endash") {
            character(0x2013, true);
        } else if (w == "bullet") {
            character(0x2022, true);
        } else if (w == "lquote") {
            character(0x2018, true);
        } else if (w == "rquote") {
            character(0x2019, true);
        } else if (w == "ldblquote") {
            character(0x201C, true);
        } else if (w == "rdblquote") {
            character(0x201D, true);
        } else if (w == "emspace") {
            character(0x2003, true);
        } else if (w == "enspace") {
            character(0x2002, true);
        } else if (w == "ansicpg" || w == "pc" || w == "pca" || w == "mac") {
            const int page = w == "pc" ? 437 : w == "pca" ? 850 : w == "mac" ? 10000 : p;
            if (detail::has_code_page(page)) code_page_ = page;
            doc_.set_code_page(code_page_);
        } else if (w == "deff" && has_param) {
            default_font_number_ = p;
            dirty_ = true;
        } else {
            return false;
        }
        return true;
    }

    bool char_word(std::string_view w, bool has_param, int p)
    {
        char_format& f = cur_.chr;
        const bool on = !has_param || p != 0;
        if (w == "plain") {
            f = base_.chr;
            cur_.font = -1;
            cur_.colour = cur_.background = 0;
        } else if (w == "b")
            f.bold = on;
        else if (w == "i")
            f.italic = on;
        else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "ulth" ||
                 w == "uldash" || w == "uldashd" || w == "uldashdd" || w == "ulwave" ||
                 w == "ulhwave" || w == "ululdbwave" || w == "ulthd" || w == "ulthdash" ||
                 w == "ulldash" || w == "ulthldash" || w == "ulthdashd" || w == "ulthdashdd")
            f.underline = on;
        else if (w == "ulnone")
            f.underline = false;
        else if (w == "strike" || w == "striked")
            f.strike = on;
        else if (w == "v")
            f.hidden = on;
        else if (w == "shad")
            f.shadow = on;
        else if (w == "protect")
            f.protect = on;
        else if (w == "sub")
            f.vertical = on ? script::subscript : script::normal;
        else if (w == "super")
            f.vertical = on ? script::superscript : script::normal;
        else if (w == "nosupersub")
            f.vertical = script::normal;
        else if (w == "up")
            f.vertical = on ? script::superscript : script::normal;
        else if (w == "dn")
            f.vertical = on ? script::subscript : script::normal;
        else if (w == "f" && has_param)
            cur_.font = p;
        else if (w == "fs" && has_param)
            f.half_points = std::clamp(p, 2, 3276);
        else if (w == "cf" && has_param)
            cur_.colour = p;
        else if ((w == "cb" || w == "highlight" || w == "chcbpat") && has_param)
            cur_.background = p;
        else
            return false;
        return true;
    }

    bool para_word(std::string_view w, bool has_param, int p)
    {
        if (cell_word(w, has_param, p)) return true;
        para_format& f = cur_.para;
        const int twips = std::clamp(p, -31680, 31680); // 22 inches either way
        if (w == "pard") {
            cur_.para = para_format{};
            cur_.li = cur_.fi = 0;
            cur_.in_table = false;
            cur_.next_tab = tab_stop::kind::left;
        } else if ((w == "li" || w == "lin") && has_param)
            cur_.li = twips;
        else if (w == "fi" && has_param)
            cur_.fi = twips;
        else if ((w == "ri" || w == "rin") && has_param)
            f.right_indent = twips;
        else if (w == "tx" && has_param) {
            const tab_stop stop{twips, cur_.next_tab};
            cur_.next_tab = tab_stop::kind::left;
            if (f.tabs.size() < 64) {
                const auto it =
                    std::lower_bound(f.tabs.begin(), f.tabs.end(), twips,
                                     [](const tab_stop& t, int at) { return t.position < at; });
                if (it == f.tabs.end() || it->position != twips) f.tabs.insert(it, stop);
            }
        } else if (w == "tqr")
            cur_.next_tab = tab_stop::kind::right;
        else if (w == "tqc")
            cur_.next_tab = tab_stop::kind::centre;
        else if (w == "tqdec")
            cur_.next_tab = tab_stop::kind::decimal;
        else if (w == "sb" && has_param)
            f.space_before = std::clamp(p, 0, 31680);
        else if (w == "sa" && has_param)
            f.space_after = std::clamp(p, 0, 31680);
        else if (w == "sl" && has_param)
            f.line_spacing = twips;
        else if (w == "slmult" && has_param)
            f.line_multiple = p != 0;
        else if (w == "intbl")
            cur_.in_table = true;
        else if (w == "trowd") {
            cur_.row = table_row{};
            cur_.cell = cell_look{};
            cur_.border_side = -1;
        } else if (w == "trgaph" && has_param)
            cur_.row.gap = std::clamp(p, 0, 31680);
        else if (w == "trleft" && has_param)
            cur_.row.left = twips;
        else if (w == "cellx" && has_param) {
            // Edges out of order would give a cell no room: they keep the order here.
            std::vector<int>& edges = cur_.row.cell_edges;
            if (edges.size() < 64) {
                edges.push_back(std::max(twips, edges.empty() ? cur_.row.left : edges.back()));
                // A colour without a width draws nothing, and is not kept.
                for (cell_border& b : cur_.cell.sides)
                    if (b.width == 0) b = cell_border{};
                cur_.row.cells.push_back(cur_.cell);
            }
            cur_.cell = cell_look{};
            cur_.border_side = -1;
        } else if (w == "ql")
            f.align = alignment::left;
        else if (w == "qr")
            f.align = alignment::right;
        else if (w == "qc")
            f.align = alignment::centre;
        else if (w == "qj")
            f.align = alignment::justify;
        else
            return false;
        return true;
    }

    // A cell's border and shading words, before the \cellx that ends the cell.
    bool cell_word(std::string_view w, bool has_param, int p)
    {
        static constexpr std::pair<std::string_view, int> sides[] = {
            {"clbrdrt", cell_look::top},
            {"clbrdrl", cell_look::left},
            {"clbrdrb", cell_look::bottom},
            {"clbrdrr", cell_look::right}};
        for (const auto& [word, side] : sides)
            if (w == word) {
                cur_.border_side = side;
                return true;
            }
        if (w == "clcbpat" && has_param) {
            cur_.cell.shading = colour_at(p);
            return true;
        }
        if (w.substr(0, 4) != "brdr") return false;
        if (w == "brdrt" || w == "brdrl" || w == "brdrb" || w == "brdrr" || w == "brdrbtw") {
            cur_.border_side = -1; // a paragraph's border, not kept
            return true;
        }
        if (cur_.border_side < 0) return true;
        cell_border& b = cur_.cell.sides[std::size_t(cur_.border_side)];
        if (w == "brdrw" && has_param)
            b.width = std::clamp(p, 1, 255);
        else if (w == "brdrcf" && has_param)
            b.colour = colour_at(p);
        else if (w == "brdrnone")
            b = cell_border{};
        else if (b.width == 0 && w != "brdrw" && w != "brdrcf")
            b.width = 15; // a style without a width: a hairline of one pixel
        return true;
    }

    void unicode(int p)
    {
        long v = p < 0 ? p + 65536L : p;
        char32_t c = (v < 0 || v > 0x10FFFF) ? 0xFFFD : static_cast<char32_t>(v);
        if (c >= 0xD800 && c <= 0xDBFF) {
            high_surrogate_ = c;
            skip_ = cur_.uc;
            return;
        }
        if (c >= 0xDC00 && c <= 0xDFFF) {
            c = high_surrogate_ ? 0x10000 + ((high_surrogate_ - 0xD800) << 10) + (c - 0xDC00)
                                : 0xFFFD;
        }
        high_surrogate_ = 0;
        if (c != 0) character(c, true);
        skip_ = cur_.uc;
    }

    // Text of the current destination; `escaped` characters came from a control word.
    void character(char32_t c, bool escaped = false)
    {
        if (skip_ > 0) {
            --skip_;
            return;
        }
        lead_ = -1; // a first byte without its second is dropped
        if (high_surrogate_) {
            high_surrogate_ = 0;
            emit_text(0xFFFD);
        }
        switch (cur_.where) {
        case dest::text:
            emit_text(c);
            break;
        case dest::label:
            label_ += c;
            break;
        case dest::fonttbl:
            // The writer cannot write these in a name, so they are dropped here too.
            if (c == U';' && !escaped)
                store_font();
            else if (font_name_.size() < 64 && c >= 0x20 && c != U';' && c != U'{' && c != U'}' &&
                     c != U'\\')
                text::append_utf8(font_name_, c);
            break;
        case dest::colortbl:
            if (c == U';') {
                colours_.push_back(colour_set_ ? std::optional<rgb>(colour_) : std::nullopt);
                colour_ = {};
                colour_set_ = false;
            }
            break;
        default:
            break;
        }
    }

    char_format resolve(const state& s) const
    {
        char_format f = s.chr;
        const int number = s.font >= 0 ? s.font : default_font_number_;
        const auto it = fonts_.find(number);
        f.font = it != fonts_.end() ? it->second.name : default_font_;
        f.charset = it != fonts_.end() ? it->second.charset : 0;
        f.colour = colour_at(s.colour);
        f.background = colour_at(s.background);
        return f;
    }

    std::optional<rgb> colour_at(int i) const
    {
        return (i > 0 && i < static_cast<int>(colours_.size())) ? colours_[i] : std::nullopt;
    }

    void begin_content()
    {
        if (pending_break_) {
            flush_text();
            doc_.append_break(break_format_, cur_para());
            pending_break_ = false;
        }
        if (has_label_) {
            has_label_ = false;
            if (cur_.para.number == numbering::none && !label_.empty()) {
                flush_text();
                doc_.append(label_, label_format_);
            }
            label_.clear();
        }
    }

    void emit_text(char32_t c)
    {
        begin_text();
        pending_ += c;
    }

    // Text follows: a waiting break or label first, and a new run when the format changed.
    void begin_text()
    {
        begin_content();
        if (dirty_) {
            char_format f = resolve(cur_);
            if (!(f == pending_format_)) {
                flush_text();
                pending_format_ = std::move(f);
            }
            dirty_ = false;
        }
    }

    void flush_text()
    {
        if (!pending_.empty()) doc_.append(pending_, pending_format_);
        pending_.clear();
    }

    para_format cur_para() const
    {
        para_format f = cur_.para;
        f.indent = cur_.li + cur_.fi;
        f.hanging = -cur_.fi;
        if (f.number == numbering::none) { // numbering details without numbering mean nothing
            f.number_start = para_format{}.number_start;
            f.number_tab = para_format{}.number_tab;
        }
        if (f.line_spacing == 0) f.line_multiple = false;
        return f;
    }

    // `ends_row`: a \row, whose paragraph is the table row.
    void paragraph_break(bool ends_row = false)
    {
        if (cur_.where != dest::text) return;
        if (skip_ > 0) {
            --skip_;
            return;
        }
        begin_content();
        flush_text();
        para_format f = cur_para();
        if (ends_row && !cur_.row.cell_edges.empty()) {
            f.row = cur_.row;
            std::vector<cell_look>& cells = f.row->cells;
            if (std::all_of(cells.begin(), cells.end(),
                            [](const cell_look& c) { return c == cell_look{}; }))
                cells.clear();
        }
        if (ends_row) cur_.in_table = false;
        doc_.last_paragraph() = std::move(f);
        break_format_ = resolve(cur_);
        pending_break_ = true;
    }

    void finish()
    {
        finished_ = true;
        if (!pending_break_) {
            begin_content();
            doc_.last_paragraph() = cur_para();
        }
        flush_text();
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    document doc_;
    state base_, cur_;
    std::vector<state> stack_;
    int overflow_ = 0;
    bool ignorable_ = false;
    bool finished_ = false;
    int skip_ = 0;
    char32_t high_surrogate_ = 0;

    struct font_entry
    {
        std::string name;
        int charset = 0;
    };
    std::map<int, font_entry> fonts_;
    int font_number_ = std::numeric_limits<int>::min();
    int font_charset_ = 0;
    int code_page_ = 1252;
    int lead_ = -1; // first byte of a double-byte character
    std::string font_name_;
    int default_font_number_ = 0;
    std::string default_font_;
    std::vector<std::optional<rgb>> colours_;
    rgb colour_;
    bool colour_set_ = false;

    std::u32string pending_;
    char_format pending_format_;
    bool dirty_ = true;
    bool pending_break_ = false;
    char_format break_format_;
    std::u32string label_;
    char_format label_format_;
    bool has_label_ = false;
};

} // namespace

bool is_rtf(std::string_view text)
{
    return text.substr(0, 5) == "{\\rtf";
}

document read_plain(std::string_view text, const char_format& format, const para_format& paragraph)
{
    document doc;
    doc.last_paragraph() = paragraph;
    std::u32string chars;
    chars.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();)
        chars += text::decode_utf8(text, pos);
    doc.append(chars, format);
    return doc;
}

document read(std::string_view text, const char_format& plain)
{
    if (!is_rtf(text)) return read_plain(text, plain);
    return parser(text, plain).run();
}

std::string rtf2tekst(std::string_view text, bool check)
{
    std::string out = is_rtf(text) ? read(text).plain_text() : std::string(text);
    if (check)
        for (char& c : out)
            if (static_cast<unsigned char>(c) < 32 && c != '\t' && c != '\n' && c != '\r') c = ' ';
    return out;
}

} // namespace rtf
