#pragma once
// Private: the state of one normalisation run and the row helpers its steps share.

#include "document/document_table.h"
#include "document/normalise.h"
#include "document/row_fields_p.h"

#include <array>
#include <compare>
#include <filesystem>
#include <memory>

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarnok::document::detail {

// `p` when that file exists, else an empty path.
std::filesystem::path existing(const std::filesystem::path& p);
// A source table opened to be read only.
std::unique_ptr<xbase::table> open_source(const std::filesystem::path& file);
// A row's text: `tekstrtf`, or `tekst` when that is empty.
std::string row_text(const xbase::table& t);

// Views on a character field's stored bytes. The tables hold one byte per character
// (cp1252), so positions and lengths on them are the text's, and a comparison with a
// plain-ASCII text or with another field's bytes gives what it gives on the decoded
// texts: every other character is one byte above the ASCII range in both forms. The
// hot walks test rows this way without making strings of them.
namespace stored {
// A view on stored bytes that compares with a literal byte by byte, inline: the walks
// make millions of such tests.
struct text : std::string_view
{
    constexpr text() = default;
    constexpr text(std::string_view s) : std::string_view(s) {}
    template <std::size_t N> constexpr bool operator==(const char (&lit)[N]) const
    {
        return size() == N - 1 && (*this <=> lit) == 0;
    }
    template <std::size_t N> constexpr std::strong_ordering operator<=>(const char (&lit)[N]) const
    {
        constexpr std::size_t n = N - 1;
        const std::size_t common = size() < n ? size() : n;
        for (std::size_t i = 0; i < common; ++i) {
            const auto a = static_cast<unsigned char>((*this)[i]);
            const auto b = static_cast<unsigned char>(lit[i]);
            if (a != b) return a <=> b;
        }
        return size() <=> n;
    }
    // The same bytes as `other`.
    constexpr bool is(std::string_view other) const
    {
        if (size() != other.size()) return false;
        for (std::size_t i = 0; i < size(); ++i)
            if ((*this)[i] != other[i]) return false;
        return true;
    }
};
inline text rtrim(std::string_view s)
{
    const auto end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}
inline bool blank(std::string_view s)
{
    return s.find_first_not_of(' ') == std::string_view::npos;
}
inline text left(std::string_view s, std::size_t n)
{
    return s.substr(0, n);
}
inline text right(std::string_view s, std::size_t n)
{
    return s.substr(s.size() > n ? s.size() - n : 0);
}
// From 1-based character `from`, at most `n` characters.
inline text substr(std::string_view s, std::size_t from, std::size_t n)
{
    return from > s.size() ? std::string_view() : s.substr(from - 1, n);
}
// Whether the first bytes are `what` in any case of the ASCII letters.
inline bool starts_with_upper(std::string_view s, std::string_view what)
{
    if (s.size() < what.size()) return false;
    for (std::size_t i = 0; i < what.size(); ++i) {
        char c = s[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != what[i]) return false;
    }
    return true;
}
} // namespace stored

class normaliser
{
public:
    normaliser(xbase::session& s, document_host& host, locals& l,
               const document_settings& settings, calc_interface& calc,
               const normalise_context& context, bool nieuw);
    normaliser(const normaliser&) = delete; // its pass fields point at it
    normaliser& operator=(const normaliser&) = delete;

    // Steps in two files: the document as a whole, and the items of part "23".
    void run_document_steps_before_items();
    void run_item_pass();
    void run_2015_contracts();
    void run_document_steps_after_items();
    normalise_result result();

    // Row access on the document table. Fields are looked up once per name: the
    // structure does not change while the run lasts.
    int index(std::string_view field) const;
    xbase::value get(std::string_view field) const { return get(index(field)); }
    xbase::value get(int field) const;
    // A field's text as `get(field).as_string()` gives it, without the value between.
    std::string str(std::string_view field) const { return str(index(field)); }
    std::string str(int field) const;
    void set(std::string_view field, const xbase::value& v) { t.set(index(field), v); }
    std::string part() const;
    // The stored bytes of a field of the current row (see `stored`); valid until the row
    // changes or the pointer moves.
    stored::text bytes(int field) const { return t.raw(field); }
    stored::text stored_part() const { return t.raw(f_part); }
    stored::text stored_code() const { return t.raw(f_code); }
    stored::text stored_position() const { return stored::right(t.raw(f_code), 2); }
    std::string code() const;      // indicatief, blank-padded
    std::string code_trim() const; // without trailing blanks
    std::string text_of(std::string_view field) const { return text_of(index(field)); }
    std::string text_of(int field) const;
    double num(std::string_view field) const { return num(index(field)); }
    double num(int field) const;
    double regelnr() const { return t.get(f_regelnr).as_number(); }
    std::string position() const; // last two characters of the line code
    bool real_item() const;       // part 23, sixth character not blank
    bool tail_item() const;       // item number beginning with "9"
    std::string group() const;    // first two characters of the line code
    // A row of part 23 that a later step writes anew whatever it holds (the part's title
    // rows, the surcharge items of the ERP link), so the item rules leave it alone.
    bool replaced_later() const;
    // An item of group 91 that a 2015 contract drops (all but its discount), so that
    // the open does not first add it.
    bool dropped_by_2015_contract(const std::string& item) const;
    // A part a sub-order drops whole at the end of the run, so it gets no titles first.
    bool dropped_later(const std::string& part) const;

    // Back on `rec` after a skip of `moved` rows from it: by skipping back, which keeps
    // the place in the order, unless that does not reach it.
    void return_to(long rec, long moved);
    // Sets a field of the current row only when its value changes, so that a document
    // normalised before is not written again.
    void put(std::string_view field, const xbase::value& v) { put(index(field), v); }
    void put(int field, const xbase::value& v);
    // Deletes the current row, noting it when it held content.
    void remove_row();
    // Appends rows of one group: a head row with `head` and lines with `lines` from 1.
    void add_rows(const std::string& part, const std::string& code, const std::string& head,
                  const std::vector<std::string>& lines, const std::string& hoofdcode = {},
                  const std::string& defi_inh = {});
    // The fields of the rows add_rows appends.
    static std::vector<row_fields> group_rows(const std::string& part, const std::string& code,
                                              const std::string& head,
                                              const std::vector<std::string>& lines,
                                              const std::string& hoofdcode = {},
                                              const std::string& defi_inh = {});
    // Replaces the live rows of `part` for which `drop` holds by `rows`; when they hold
    // exactly those rows already, they stay as they are, so that a normalised document
    // is opened without deleting and appending.
    // `past` ends the walk early: no row after one for which it holds is dropped.
    // `report`: rows dropped with content are listed in the result.
    template <class F, class G>
    void renew_rows(const std::string& part, F drop, G past, const std::vector<row_fields>& rows,
                    bool report);
    // Deletes the rows of `part` with a blank line code (or blank item number) and adds
    // a head row with an empty text and a title row.
    void renew_title(const std::string& part, const std::string& title, bool head_too = true);
    void delete_part(const std::string& part);
    bool exists(const std::string& key);       // a live row whose part + line code begins so
    bool exists_item(const std::string& item); // part 23 row whose item number is that
    // Visits every live row in zp1 (or only those of `part`); the callback may delete.
    template <class F> void each(F f, const std::string& part = {});

    bool eight_character_codes() const;
    bool two_character_defi() const;
    bool calculation_only() const;
    bool notice() const;
    bool contract_2015() const;

    xbase::session& s;
    document_host& host;
    locals& l;
    const document_settings& settings;
    calc_interface& calc;
    const normalise_context& context;
    bool nieuw;
    xbase::table& t;

    // Steps of the document as a whole (normalise_parts.cpp), by the step they make.
    void contribution_form();                            // 5
    void refresh_fixed_paragraphs();                     // 13, first half
    void new_tender_parts();                             // 14
    void renumber_part1_paragraph04();                   // 15
    void tail_units();                                   // 18
    void registration_forms();                           // 25
    void tariff_list();                                  // 27
    void surcharge_items();                              // 28
    void layered_calculation();                          // 29
    void cost_splits_work_packages_and_empty_fill_ins(); // 30, 31, 32
    void new_document_calculation();                     // 35
    void catalogue_year_in_tender_texts();               // 39
    void new_document_texts();                           // 41
    void tenderer_fields();                              // 42
    // 44; `found`: its rows, when a walk before found them (else the part is walked).
    void calculation_line_ends(const std::vector<long>* found = nullptr);
    // Whether the current row is a plain calculation line whose text, in `txt` without
    // trailing blanks, ends in a carriage return.
    bool calculation_line_end_to_drop(std::string& txt) const;
    void drop_calculation_line_end();
    void replace_in_texts(const std::string& part, const std::string& from, const std::string& to);
    void append_part_from(const std::filesystem::path& file, const std::string& part);

private:
    void decide_first_line(bool agreement_open);

    int f_part, f_code, f_regelnr;
    struct name_hash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept
        {
            return std::hash<std::string_view>{}(s);
        }
    };
    mutable std::unordered_map<std::string, int, name_hash, std::equal_to<>> indexes_;
    struct recent_name
    {
        const char* data = nullptr;
        std::string_view name; // the key in indexes_
        int index = -1;
    };
    mutable std::array<recent_name, 256> recent_;
    // On the head row of an item's first line: its price from the unit or the amounts.
    void fix_head_price();

    // A field the item pass reads on each row: numbered once, when first used (a field
    // the document lacks fails where it is read, as by name).
    struct pass_field
    {
        const normaliser* owner;
        std::string_view name;
        mutable int number = -1;
        operator int() const
        {
            if (number < 0) number = owner->index(name);
            return number;
        }
    };
    pass_field f_eenheid{this, "eenheid"}, f_hoeveelhd{this, "hoeveelhd"},
        f_code_hvh{this, "code_hvh"}, f_aard_regel{this, "aard_regel"},
        f_hoofdcode{this, "hoofdcode"}, f_calcbedrag{this, "calcbedrag"},
        f_tekstrtf{this, "tekstrtf"}, f_btw{this, "btw"}, f_nivo{this, "nivo"},
        f_prijs{this, "prijs"};

    struct noted
    {
        std::string part, code;
        double regelnr;
        std::string text;
        std::string line;
    };
    std::vector<noted> removed_;
};

template <class F> void normaliser::each(F f, const std::string& only)
{
    if (only.empty()) {
        for (t.go_top(); !t.eof(); t.skip())
            f();
        return;
    }
    // zp1 begins with the part: its rows stand together.
    if (!seek_row(t, only)) return;
    for (; !t.eof() && stored_part().is(only); t.skip())
        f();
}

template <class F, class G>
void normaliser::renew_rows(const std::string& only, F drop, G past,
                            const std::vector<row_fields>& rows, bool report)
{
    std::vector<long> present;
    if (seek_row(t, only))
        for (; !t.eof() && stored_part().is(only) && !past(); t.skip())
            if (drop()) present.push_back(t.recno());
    if (hold_exactly(t, present, rows)) return;
    for (long rec : present) {
        t.go(rec);
        if (report)
            remove_row();
        else
            t.remove();
    }
    for (const auto& row : rows)
        append_row(t, row);
}

} // namespace tarnok::document::detail
