#pragma once
// Internal: the keys of one row for a set of tags at once. A term that the tags' keys
// join ("a+b+c") is evaluated once for all of them and a text field copied as stored;
// every key is byte for byte what table_store::key_for gives its tag alone. A null term
// blanks the key as in the join; for a term beyond plain ASCII or one that fails, the
// key is made whole by key_for.

#include "platform/xbase/expression.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xbase::detail {

class table_store;
class tag;

class row_keys
{
public:
    row_keys() = default;
    // For `tags` of `store` as they are now: made again when the tags or the fields change.
    row_keys(const table_store& store, const std::vector<const tag*>& tags);

    // Starts a row: the keys that follow are those of `rec`, record `recno`, which stays
    // as it is until the next start.
    void start(const std::uint8_t* rec, long recno);
    // key_for(tags[i], rec, recno, out, apply_filter) of the row started. A copy keys
    // rows of its own (on another thread).
    bool key(std::size_t i, std::string& out, bool apply_filter = true);

private:
    // A text field copied as stored, or an expression.
    struct term
    {
        std::string text;
        int offset = 0;
        int width = 0;
        std::optional<expression> evaluated;
    };
    // Per row, whether an expression term was evaluated yet and what it gave.
    enum class state : std::uint8_t { unknown, text, null, not_ascii, failed };
    // A tag's terms in key order; none: the key is made as key_for makes it.
    struct recipe
    {
        const tag* t = nullptr;
        std::vector<std::size_t> terms;
    };
    const state& evaluate(std::size_t i);

    const table_store* store_ = nullptr;
    std::vector<term> terms_;
    std::vector<recipe> recipes_;
    const std::uint8_t* rec_ = nullptr;
    long recno_ = 0;
    std::vector<state> states_;
    std::vector<std::string> values_;
};

} // namespace xbase::detail
