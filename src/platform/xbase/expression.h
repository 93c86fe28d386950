#pragma once
// Compiled xBase expressions (index keys, filters, for/while conditions that come
// from data), evaluated against an eval_scope. It evaluates and never runs anything else.

#include "platform/xbase/scope.h"
#include "platform/xbase/value.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

struct eval_options
{
    // SET EXACT: off means `=` on strings compares the left only as far as the right reaches.
    bool exact = false;
};

// The machine collation of the tables and their indexes: the order of the texts'
// Windows-1252 bytes (UTF-8 in), a proper prefix before the longer text. Same sign
// as comparing text::to_cp1252(a) and text::to_cp1252(b) byte by byte.
int compare_machine(std::string_view a, std::string_view b) noexcept;

// The relational operators' comparison of two strings in that collation. Exact: the
// shorter is padded with blanks. Not exact: only as many characters of `left` as
// `right` has count, so "abc" equals "ab" and "ab" is below "abc".
int compare_text(std::string_view left, std::string_view right, bool exact) noexcept;

namespace detail {
class node;
}

class expression
{
public:
    // Parses `source` and binds its fields through `scope` once. Throws xbase::error:
    // err_syntax, err_field_not_found or err_function_unknown naming the name,
    // err_type_mismatch when the kinds of the fields already rule the expression out,
    // 11 / 1229 / 1230 for a function argument of the wrong kind, too few or too many.
    static expression compile(std::string_view source, const eval_scope& scope);

    // Evaluates at the current records of `scope` (the scope it was compiled against,
    // or one with the same field handles). Throws err_type_mismatch and the like.
    value evaluate(const eval_scope& scope, const eval_options& options = {}) const;
    // For filters and conditions: a null counts as false; err_type_mismatch when the
    // result is not logical.
    bool evaluate_logical(const eval_scope& scope, const eval_options& options = {}) const;
    // For character keys, into a buffer the caller reuses: `out` is replaced by the
    // result; false (and `out` empty) when it is null; err_type_mismatch when the
    // result is not character.
    bool evaluate_text(const eval_scope& scope, std::string& out,
                       const eval_options& options = {}) const;

    const std::string& source() const noexcept { return source_; }
    // The kind of every non-null result, known at compile time from the fields'
    // kinds and the operators; value_kind::null when it depends on the data.
    value_kind result_kind() const noexcept;
    // Whether evaluating it can never fail, whatever the records hold (known for
    // literals, fields, + on texts, comparisons, AND/OR/NOT, IIF, STR and EMPTY over
    // operands of known kinds); false when that is not known.
    bool total() const noexcept;
    // The texts of the terms a top-level + joins when the expression is such a join of
    // texts ("a+IIF(b,'1','0')+c"); each compiled alone gives what its part of the join
    // gives. Empty for any other expression.
    std::vector<std::string> joined_terms() const;

private:
    expression(std::string source, std::shared_ptr<const detail::node> root);

    std::string source_;
    std::shared_ptr<const detail::node> root_;
};

} // namespace xbase
