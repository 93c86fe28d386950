#pragma once
// Internal to the expression evaluator: the compiled tree, and the constructors the
// parser builds it with. Nodes are immutable once built, so compiled expressions
// may be shared.

#include "platform/xbase/expression.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xbase::detail {

struct eval_context
{
    const eval_scope& scope;
    bool exact;
};

class node
{
public:
    explicit node(value_kind kind) : kind_(kind) {}
    virtual ~node() = default;

    virtual value eval(const eval_context& c) const = 0;
    // Appends a character result to `out`; false when it is null (out then unchanged).
    // Throws err_type_mismatch for a result of another kind.
    virtual bool append(const eval_context& c, std::string& out) const;
    // The value of a literal, so that operators need not copy it per record.
    virtual const value* constant() const noexcept { return nullptr; }
    // Evaluating it cannot fail, whatever the fields hold: said only of literals, fields,
    // and the operators and functions below whose operands are such and of known kinds.
    virtual bool total() const noexcept { return false; }

    // Kind of every non-null result; value_kind::null when only the data tells.
    value_kind kind() const noexcept { return kind_; }

private:
    value_kind kind_;
};

using node_ptr = std::unique_ptr<node>;
using node_list = std::vector<node_ptr>;

enum class binary_op {
    add,
    sub,
    mul,
    div,
    mod,
    pow,
    eq,       // =, the partial rule on strings unless exact
    exact_eq, // ==
    ne,
    lt,
    gt,
    le,
    ge,
    contains, // $
    logical_and,
    logical_or,
};
enum class unary_op { negate, plus, logical_not };

node_ptr make_literal(value v);
node_ptr make_field(int handle, value_kind kind);
node_ptr make_unary(unary_op op, node_ptr operand);
// Checks the operand kinds where they are known (err_type_mismatch).
node_ptr make_binary(binary_op op, node_ptr left, node_ptr right);
node_ptr make_iif(node_ptr condition, node_ptr when_true, node_ptr when_false);
// A function by its name or an abbreviation of at least four letters; throws
// err_function_unknown naming it, and the argument errors.
node_ptr make_call(std::string_view name, node_list args);

// Order of two non-null values of comparable kinds by the relational rules
// (strings by compare_text); err_type_mismatch otherwise.
int compare_values(const value& a, const value& b, bool exact);
// `=` of two non-null values: the partial rule on strings unless exact.
bool equal_values(const value& a, const value& b, bool exact);

[[noreturn]] void throw_type_mismatch();
// The source texts between the + signs outside parentheses, trimmed; empty when the
// source does not lex.
std::vector<std::string> split_at_plus(std::string_view source);
// xBase MOD and %: the remainder takes the divisor's sign; `err_division_by_zero` (1307)
// for a zero divisor.
double floored_mod(double a, double b);

} // namespace xbase::detail
