#pragma once
// Private: the state of one normalisation run and the row helpers its steps share.

#include "document/normalise.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok::document::detail {

class normaliser
{
public:
    normaliser(xbase::session& s, document_host& host, locals& l,
               const document_settings& settings, calc_interface& calc,
               const normalise_context& context, bool nieuw);

    // Steps in two files: the document as a whole, and the items of part "23".
    void run_document_steps_before_items();
    void run_item_pass();
    void run_2015_contracts();
    void run_document_steps_after_items();
    normalise_result result();

    // Row access on the document table.
    std::string part() const;
    std::string code() const;      // indicatief, blank-padded
    std::string code_trim() const; // without trailing blanks
    std::string text_of(std::string_view field) const;
    double num(std::string_view field) const;
    double regelnr() const { return num("regelnr"); }
    std::string position() const; // last two characters of the line code
    bool real_item() const;       // part 23, sixth character not blank
    bool tail_item() const;       // item number beginning with "9"
    std::string group() const;    // first two characters of the line code

    // Deletes the current row, noting it when it held content.
    void remove_row();
    // Appends rows of one group: a head row with `head` and lines with `lines` from 1.
    void add_rows(const std::string& part, const std::string& code, const std::string& head,
                  const std::vector<std::string>& lines, const std::string& hoofdcode = {},
                  const std::string& defi_inh = {});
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

private:
    void decide_first_line(bool agreement_open);
    void fix_head_price(long first);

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
    for (t.go_top(); !t.eof(); t.skip()) {
        if (!only.empty() && part() != only) continue;
        f();
    }
}

} // namespace tarnok::document::detail
