/*
 * Builds and evaluates the tree behind a compiled expression. The make_ functions check the
 * operand kinds known at compile time, refuse impossible pairs and fix each node's result kind;
 * unknown kinds are left for evaluation to judge. Evaluation walks the tree through eval, or
 * through append, which writes text into a buffer shared along the way. Nodes keep no state
 * between evaluations: the scope and the exact setting travel in eval_context.
 */
#include "platform/xbase/error.h"
#include "platform/xbase/expression_node.h"

#include <algorithm>
#include <cmath>

namespace xbase {

namespace detail {

// Fallback for nodes without a direct way to write text: it evaluates to a value and copies that.
// False means null, with `out` left as it was.
bool node::append(const eval_context& c, std::string& out) const
{
    value v = eval(c);
    if (v.is_null()) return false;
    out += v.as_string();
    return true;
}

namespace {

using vk = value_kind;

// As a node's kind, null means that the kind is settled only by the data, not that the result is
// null. A null literal has this kind too, so the compile-time checks treat it as an unknown.
bool known(vk k)
{
    return k != vk::null;
}

bool is_day(vk k)
{
    return k == vk::date || k == vk::datetime;
}

[[noreturn]] void division_by_zero()
{
    throw error(err_division_by_zero, "Division by zero.");
}

// The operand's value without copying a literal.
class operand_ref
{
public:
    operand_ref(const node& n, const eval_context& c)
    {
        // A literal lends its stored value, which lives as long as its node; anything else is
        // evaluated into own_. As p_ may point at own_, a copied object would still point into its
        // source, so build it in place.
        p_ = n.constant();
        if (!p_) {
            own_ = n.eval(c);
            p_ = &own_;
        }
    }
    const value& operator*() const noexcept { return *p_; }
    const value* operator->() const noexcept { return p_; }

private:
    value own_;
    const value* p_;
};

class literal_node final : public node
{
public:
    explicit literal_node(value v) : node(v.kind()), v_(std::move(v)) {}
    value eval(const eval_context&) const override { return v_; }
    bool append(const eval_context&, std::string& out) const override
    {
        if (v_.is_null()) return false;
        out += v_.as_string();
        return true;
    }
    const value* constant() const noexcept override { return &v_; }
    bool total() const noexcept override { return true; }

private:
    value v_;
};

class field_node final : public node
{
public:
    field_node(int handle, vk kind) : node(kind), handle_(handle) {}
    value eval(const eval_context& c) const override { return c.scope.field_value(handle_); }
    bool append(const eval_context& c, std::string& out) const override
    {
        return c.scope.append_field_text(handle_, out);
    }
    bool total() const noexcept override { return kind() != vk::null; }

private:
    int handle_;
};

// Character `+` chains, joined into one buffer.
class concat_node final : public node
{
public:
    concat_node() : node(vk::character) {}
    void add(node_ptr part) { parts_.push_back(std::move(part)); }
    std::size_t size() const noexcept { return parts_.size(); }

    value eval(const eval_context& c) const override
    {
        std::string s;
        s.reserve(64);
        if (!append(c, s)) return {};
        return s;
    }
    bool append(const eval_context& c, std::string& out) const override
    {
        // Parts already written are cut off again when a later one is null, so the caller's
        // earlier text survives. With "xy" in the buffer, a part "ab" and then a null, it grows to
        // "xyab" and shrinks back to "xy".
        std::size_t mark = out.size();
        for (const auto& p : parts_) {
            if (!p->append(c, out)) {
                out.resize(mark);
                return false;
            }
        }
        return true;
    }
    bool total() const noexcept override
    {
        return std::all_of(parts_.begin(), parts_.end(), [](const node_ptr& p) {
            return p->total() && p->kind() == vk::character;
        });
    }

private:
    node_list parts_;
};

class unary_node final : public node
{
public:
    unary_node(unary_op op, node_ptr operand)
        : node(op == unary_op::logical_not ? vk::logical : vk::number), op_(op),
          operand_(std::move(operand))
    {
    }
    value eval(const eval_context& c) const override
    {
        value v = operand_->eval(c);
        if (v.is_null()) return v;
        switch (op_) {
        case unary_op::negate:
            return -v.as_number();
        case unary_op::plus:
            return v.as_number();
        case unary_op::logical_not:
            return !v.as_logical();
        }
        return {};
    }
    bool total() const noexcept override
    {
        // The operand must be known to have the result's kind: number for the signs, logical for
        // NOT.
        return operand_->total() && operand_->kind() == kind();
    }

private:
    unary_op op_;
    node_ptr operand_;
};

// Whole days or seconds of a number, bounded far past the calendar so that no
// conversion overflows (the date then comes out empty).
std::int64_t whole_units(double n, double bound)
{
    // NaN passes through clamp unchanged and has no integer value, so it becomes 0 before the
    // cast. Fractions are cut towards zero: 1.9 gives 1, -1.9 gives -1.
    if (std::isnan(n)) return 0;
    return static_cast<std::int64_t>(std::trunc(std::clamp(n, -bound, bound)));
}

std::int64_t whole_days(double n)
{
    return whole_units(n, 1e8);
}

// Works on one count of seconds from Julian day 0, so that seconds carry over into days. They are
// rounded first, halves away from zero: 0.5 adds a whole second, whereas a date plus 0.5 stays
// put.
text::datetime add_seconds(text::datetime t, double seconds)
{
    if (t.empty()) return t;
    auto total = static_cast<std::int64_t>(t.day().julian()) * 86400 + t.seconds_of_day() +
                 whole_units(std::round(seconds), 1e13);
    auto days = total / 86400;
    auto rest = total % 86400;
    // Division truncates towards zero, so a total below zero can leave a negative rest: -10 gives
    // day 0 and rest -10, which becomes day -1 and second 86390.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    return text::datetime(text::date::from_julian(days), static_cast<int>(rest));
}

double seconds_between(text::datetime a, text::datetime b)
{
    // The two parts may have opposite signs: from 23:59:50 to 00:00:10 the next day is 86400 + (10
    // - 86390) = 20.
    return static_cast<double>((a.day().julian() - b.day().julian()) * 86400 +
                               (a.seconds_of_day() - b.seconds_of_day()));
}

// xBase `-` on strings: the left's trailing blanks move to the end of the result.
std::string concat_moving_blanks(const std::string& left, const std::string& right)
{
    // "ab  " - "cd" gives "abcd  ", as long as both together. A left of nothing but blanks has no
    // last non-blank, so keep is 0 and all its blanks go behind the right.
    std::size_t keep = left.find_last_not_of(' ');
    keep = keep == std::string::npos ? 0 : keep + 1;
    std::string s;
    s.reserve(left.size() + right.size());
    s.append(left, 0, keep);
    s += right;
    s.append(left.size() - keep, ' ');
    return s;
}

// A number may stand on either side of a date (as days) or a datetime (as seconds). The accepted
// pairs must agree with arithmetic_kind, which announces the result kind before evaluation.
value add(const value& a, const value& b)
{
    vk ka = a.kind();
    vk kb = b.kind();
    if (ka == vk::character && kb == vk::character) return a.as_string() + b.as_string();
    if (ka == vk::number && kb == vk::number) return a.as_number() + b.as_number();
    if (ka == vk::date && kb == vk::number) return a.as_date() + whole_days(b.as_number());
    if (ka == vk::number && kb == vk::date) return b.as_date() + whole_days(a.as_number());
    if (ka == vk::datetime && kb == vk::number) return add_seconds(a.as_datetime(), b.as_number());
    if (ka == vk::number && kb == vk::datetime) return add_seconds(b.as_datetime(), a.as_number());
    throw_type_mismatch();
}

// Unlike in add, the order matters: date minus number is a date, but number minus date is a
// mismatch. Two dates differ by days, two datetimes by seconds.
value subtract(const value& a, const value& b)
{
    vk ka = a.kind();
    vk kb = b.kind();
    if (ka == vk::character && kb == vk::character)
        return concat_moving_blanks(a.as_string(), b.as_string());
    if (ka == vk::number && kb == vk::number) return a.as_number() - b.as_number();
    if (ka == vk::date && kb == vk::number) return a.as_date() - whole_days(b.as_number());
    if (ka == vk::date && kb == vk::date) return static_cast<double>(a.as_date() - b.as_date());
    if (ka == vk::datetime && kb == vk::number)
        return add_seconds(a.as_datetime(), -b.as_number());
    if (ka == vk::datetime && kb == vk::datetime)
        return seconds_between(a.as_datetime(), b.as_datetime());
    throw_type_mismatch();
}

class arithmetic_node final : public node
{
public:
    arithmetic_node(binary_op op, vk kind, node_ptr left, node_ptr right)
        : node(kind), op_(op), left_(std::move(left)), right_(std::move(right))
    {
    }
    value eval(const eval_context& c) const override
    {
        // Both operands are evaluated before the null test, so an error in the right one is raised
        // even when the left is null. The operator runs after that test, so null / 0 is null and
        // not a division by zero.
        operand_ref a(*left_, c);
        operand_ref b(*right_, c);
        if (a->is_null() || b->is_null()) return {};
        switch (op_) {
        case binary_op::add:
            return add(*a, *b);
        case binary_op::sub:
            return subtract(*a, *b);
        case binary_op::mul:
            return a->as_number() * b->as_number();
        case binary_op::div: {
            double d = b->as_number();
            double n = a->as_number();
            if (d == 0) division_by_zero();
            return n / d;
        }
        case binary_op::mod: {
            double n = a->as_number();
            return floored_mod(n, b->as_number());
        }
        case binary_op::pow: {
            double x = a->as_number();
            return std::pow(x, b->as_number());
        }
        default:
            return {};
        }
    }

private:
    binary_op op_;
    node_ptr left_;
    node_ptr right_;
};

class comparison_node final : public node
{
public:
    comparison_node(binary_op op, node_ptr left, node_ptr right)
        : node(vk::logical), op_(op), left_(std::move(left)), right_(std::move(right))
    {
    }
    value eval(const eval_context& c) const override
    {
        operand_ref a(*left_, c);
        operand_ref b(*right_, c);
        if (a->is_null() || b->is_null()) return {};
        switch (op_) {
        case binary_op::eq:
            // With exact off, swapping the operands can change the answer: "abc" = "ab" holds,
            // "ab" = "abc" does not.
            return equal_values(*a, *b, c.exact);
        case binary_op::ne:
            return !equal_values(*a, *b, c.exact);
        case binary_op::exact_eq:
            // Strings must match byte for byte, without the blank padding of an exact `=`: "ab" ==
            // "ab " is false, though `=` with exact on finds them equal.
            if (a->kind() == vk::character && b->kind() == vk::character)
                return a->as_string() == b->as_string();
            return compare_values(*a, *b, true) == 0;
        case binary_op::lt:
            return compare_values(*a, *b, c.exact) < 0;
        case binary_op::gt:
            return compare_values(*a, *b, c.exact) > 0;
        case binary_op::le:
            return compare_values(*a, *b, c.exact) <= 0;
        case binary_op::ge:
            return compare_values(*a, *b, c.exact) >= 0;
        case binary_op::contains: {
            const std::string& needle = a->as_string();
            const std::string& haystack = b->as_string();
            // The left operand is looked for inside the right. find would report an empty needle
            // at position 0, so that case is ruled out first and gives false.
            return !needle.empty() && haystack.find(needle) != std::string::npos;
        }
        default:
            return {};
        }
    }
    bool total() const noexcept override
    {
        const vk a = left_->kind(), b = right_->kind();
        const bool same = a == b && (a == vk::character || a == vk::number || a == vk::date);
        return same && left_->total() && right_->total() &&
               (op_ != binary_op::contains || a == vk::character);
    }

private:
    binary_op op_;
    node_ptr left_;
    node_ptr right_;
};

// Three-valued AND / OR, evaluating the right only when the left does not decide.
class logical_node final : public node
{
public:
    logical_node(bool is_and, node_ptr left, node_ptr right)
        : node(vk::logical), is_and_(is_and), left_(std::move(left)), right_(std::move(right))
    {
    }
    value eval(const eval_context& c) const override
    {
        value a = left_->eval(c);
        // The deciding value is false for AND and true for OR, in both cases the opposite of
        // is_and_. A null left does not decide, so the right is still evaluated: null AND false is
        // false, null AND true is null, null OR true is true.
        if (!a.is_null() && a.as_logical() != is_and_) return !is_and_;
        value b = right_->eval(c);
        if (!b.is_null() && b.as_logical() != is_and_) return !is_and_;
        if (a.is_null() || b.is_null()) return {};
        return is_and_;
    }
    bool total() const noexcept override
    {
        return left_->kind() == vk::logical && right_->kind() == vk::logical && left_->total() &&
               right_->total();
    }

private:
    bool is_and_;
    node_ptr left_;
    node_ptr right_;
};

class iif_node final : public node
{
public:
    iif_node(vk kind, node_ptr condition, node_ptr when_true, node_ptr when_false)
        : node(kind), condition_(std::move(condition)), true_(std::move(when_true)),
          false_(std::move(when_false))
    {
    }
    value eval(const eval_context& c) const override { return pick(c).eval(c); }
    bool append(const eval_context& c, std::string& out) const override
    {
        return pick(c).append(c, out);
    }
    bool total() const noexcept override
    {
        return kind() != vk::null && condition_->kind() == vk::logical && condition_->total() &&
               true_->total() && false_->total();
    }

private:
    // A null condition takes the false branch.
    const node& pick(const eval_context& c) const
    {
        // Only the chosen branch is evaluated afterwards, so an error in the other cannot surface:
        // IIF(n=0, 0, 1/n) does not divide by zero.
        value v = condition_->eval(c);
        return !v.is_null() && v.as_logical() ? *true_ : *false_;
    }

    node_ptr condition_;
    node_ptr true_;
    node_ptr false_;
};

void require(bool ok)
{
    if (!ok) throw_type_mismatch();
}

// Result kind of an arithmetic operator from what is known of its operands; throws
// when the known kinds cannot meet.
vk arithmetic_kind(binary_op op, vk a, vk b)
{
    if (op != binary_op::add && op != binary_op::sub) {
        require((!known(a) || a == vk::number) && (!known(b) || b == vk::number));
        return vk::number;
    }
    if (!known(a) || !known(b)) {
        // With one kind known, only what it forces is announced. Text joins only with text, and a
        // day plus something can only stay that day kind. A day minus an unknown may give a day or
        // a number, and so may a number plus an unknown, so those stay open. With both unknown, k
        // is null and nothing is ruled out.
        vk k = known(a) ? a : b;
        require(k != vk::logical);
        if (k == vk::character) return vk::character;
        if (op == binary_op::add && is_day(k)) return k;
        return vk::null;
    }
    if (a == vk::character || b == vk::character) {
        require(a == b);
        return vk::character;
    }
    if (a == vk::number && b == vk::number) return vk::number;
    if (is_day(a) && b == vk::number) return a;
    if (op == binary_op::add && a == vk::number && is_day(b)) return b;
    if (op == binary_op::sub && is_day(a) && a == b) return vk::number;
    throw_type_mismatch();
}

// An unknown kind passes here, leaving any refusal to compare_values once the data is there.
bool comparable(vk a, vk b)
{
    return !known(a) || !known(b) || a == b || (is_day(a) && is_day(b));
}

} // namespace

double floored_mod(double a, double b)
{
    if (b == 0) division_by_zero();
    double r = std::fmod(a, b);
    // fmod takes the sign of the dividend, and adding b moves the remainder to the divisor's sign:
    // for -7 and 3, -1 becomes 2; for 7 and -3, 1 becomes -2. A remainder of 0 is left alone, or
    // it would turn into b.
    if (r != 0 && ((r < 0) != (b < 0))) r += b;
    return r;
}

node_ptr make_literal(value v)
{
    return std::make_unique<literal_node>(std::move(v));
}

node_ptr make_field(int handle, value_kind kind)
{
    return std::make_unique<field_node>(handle, kind);
}

node_ptr make_unary(unary_op op, node_ptr operand)
{
    vk k = operand->kind();
    require(!known(k) || k == (op == unary_op::logical_not ? vk::logical : vk::number));
    return std::make_unique<unary_node>(op, std::move(operand));
}

node_ptr make_binary(binary_op op, node_ptr left, node_ptr right)
{
    // Read before the operands are moved into a new node, after which left and right are empty.
    vk a = left->kind();
    vk b = right->kind();
    switch (op) {
    case binary_op::logical_and:
    case binary_op::logical_or:
        require((!known(a) || a == vk::logical) && (!known(b) || b == vk::logical));
        return std::make_unique<logical_node>(op == binary_op::logical_and, std::move(left),
                                              std::move(right));
    case binary_op::eq:
    case binary_op::exact_eq:
    case binary_op::ne:
    case binary_op::lt:
    case binary_op::gt:
    case binary_op::le:
    case binary_op::ge:
        require(comparable(a, b));
        return std::make_unique<comparison_node>(op, std::move(left), std::move(right));
    case binary_op::contains:
        require((!known(a) || a == vk::character) && (!known(b) || b == vk::character));
        return std::make_unique<comparison_node>(op, std::move(left), std::move(right));
    default:
        break;
    }
    vk kind = arithmetic_kind(op, a, b);
    if (op == binary_op::add && a == vk::character && b == vk::character) {
        // Joins nested on the left grow one chain: (a+b)+c becomes a node with three parts. No
        // result changes, as a null part makes the whole join null either way. A chain on the
        // right stays a single part, so a+(b+c) has two.
        if (auto* chain = dynamic_cast<concat_node*>(left.get())) {
            chain->add(std::move(right));
            return left;
        }
        auto chain = std::make_unique<concat_node>();
        chain->add(std::move(left));
        chain->add(std::move(right));
        return chain;
    }
    return std::make_unique<arithmetic_node>(op, kind, std::move(left), std::move(right));
}

node_ptr make_iif(node_ptr condition, node_ptr when_true, node_ptr when_false)
{
    vk c = condition->kind();
    require(!known(c) || c == vk::logical);
    // Branches of different kinds leave the result kind open until the condition is evaluated.
    vk kind = when_true->kind() == when_false->kind() ? when_true->kind() : vk::null;
    return std::make_unique<iif_node>(kind, std::move(condition), std::move(when_true),
                                      std::move(when_false));
}

} // namespace detail

expression::expression(std::string source, std::shared_ptr<const detail::node> root)
    : source_(std::move(source)), root_(std::move(root))
{
}

value expression::evaluate(const eval_scope& scope, const eval_options& options) const
{
    return root_->eval(detail::eval_context{scope, options.exact});
}

bool expression::evaluate_logical(const eval_scope& scope, const eval_options& options) const
{
    value v = root_->eval(detail::eval_context{scope, options.exact});
    return !v.is_null() && v.as_logical();
}

bool expression::evaluate_text(const eval_scope& scope, std::string& out,
                               const eval_options& options) const
{
    // append adds to what the buffer holds, so it has to be emptied first for the result to
    // replace it.
    out.clear();
    return root_->append(detail::eval_context{scope, options.exact}, out);
}

value_kind expression::result_kind() const noexcept
{
    return root_->kind();
}

bool expression::total() const noexcept
{
    return root_->total();
}

std::vector<std::string> expression::joined_terms() const
{
    // The root is a concat_node only when its operands were known to be text, so a sum of numbers
    // gives no terms.
    const auto* join = dynamic_cast<const detail::concat_node*>(root_.get());
    if (!join) return {};
    // "(a+b)+c" joins three parts with two texts at the top: not cut.
    std::vector<std::string> terms = detail::split_at_plus(source_);
    // "a+(b+c)" has two texts and two parts, so it is cut into "a" and "(b+c)".
    if (terms.size() != join->size()) return {};
    return terms;
}

} // namespace xbase
