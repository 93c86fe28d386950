// Quantity formulas on the document: the informative-quantity tie, the variable formulas
// carried from line to line, and identifiers kept unique.

#include "calc/calc.h"
#include "calc/formula.h"
#include "calc/rows_p.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "document/properties_lists.h"
#include "platform/files/properties.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace tarnok {

using namespace calc_rows;
using xbase::table;

namespace {

// The rows of part "23" in the document's main order.
template <class F> void each_line(table& t, F&& f)
{
    t.set_order(document::tag_zp1);
    if (!document::seek_row(t, "23")) return;
    for (; !t.eof() && part(t) == "23"; t.skip())
        f();
}

std::string new_identifier()
{
    return text::left(text::upper(files::new_guid()), 32);
}

// The rows' bytes before a propagation, so that one stopped by the table puts back what it
// had written already. A propagation writes quantities and prices, never a memo, so memo
// fields are left out.
class stored_rows
{
public:
    explicit stored_rows(table& t) : t_(t)
    {
        for (int f = 0; f < t.field_count(); ++f)
            if (const auto type = t.field(f).type;
                type != xbase::field_type::memo && type != xbase::field_type::general)
                fields_.push_back(f);
        rows_.reserve(static_cast<std::size_t>(t.reccount()));
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            std::vector<std::string>& row = rows_.emplace_back();
            row.reserve(fields_.size());
            for (int f : fields_)
                row.emplace_back(t.raw(f));
        }
    }
    // Only the fields that differ are written: a row nobody changed is not locked again.
    void put_back()
    {
        for (long n = 1; n <= static_cast<long>(rows_.size()); ++n) {
            t_.go(n);
            const std::vector<std::string>& row = rows_[static_cast<std::size_t>(n - 1)];
            for (std::size_t i = 0; i < fields_.size(); ++i)
                if (t_.raw(fields_[i]) != row[i]) t_.set_raw(fields_[i], row[i]);
        }
    }

private:
    table& t_;
    std::vector<int> fields_;
    std::vector<std::vector<std::string>> rows_;
};

} // namespace

double calc::berekenformule(const std::string& excelname, const std::string& formule, double old,
                            double new_quantity, double quantity)
{
    return formula::informative_quantity(excelname, formule, old, new_quantity, quantity);
}

void calc::berekenformule2(const std::string& text_, bool no_repaint)
{
    table& t = document();
    std::string id = text::rtrim(text_);
    if (id.empty() && !t.eof() && t.has_field("hiddenid")) {
        id = trimmed_text(t, "hiddenid");
        if (id.empty() && position(t) == "00" && regelnr(t) == 1) {
            const xbase::position_guard keep(t);
            const std::string item = item_of(t);
            t.skip(-1);
            if (!t.bof() && item_of(t) == item && regelnr(t) == 0)
                id = trimmed_text(t, "hiddenid");
        }
    }
    if (id.empty() || !t.has_field("formule")) return;
    {
        xbase::position_guard keep(s_, {alias_});
        s_.select(alias_);
        t.clear_filter();
        std::map<std::string, std::string> parameters;
        for (const keyed_entry& e : read_parameters(t))
            parameters.emplace(text::rtrim(e.kenmerk), e.inhoud);
        std::map<std::string, long> lines;
        std::vector<long> targets;
        each_line(t, [&] {
            if (t.has_field("hiddenid"))
                if (const std::string own = trimmed_text(t, "hiddenid"); !own.empty())
                    lines.emplace(own, t.recno());
            if (t.get("formule").as_string().find(id) != std::string::npos)
                targets.push_back(t.recno());
        });
        const formula::sources sources{[&](const std::string& name) -> std::optional<std::string> {
                                           const auto p = parameters.find(name);
                                           if (p == parameters.end()) return std::nullopt;
                                           return p->second;
                                       },
                                       [&](const std::string& line) -> std::optional<double> {
                                           const auto l = lines.find(line);
                                           if (l == lines.end()) return std::nullopt;
                                           const xbase::position_guard at(t);
                                           t.go(l->second);
                                           return numeric(t, "hoeveelhd");
                                       }};
        // A formula fault gives 0 and never throws; what throws is the table, and then the
        // whole propagation stops: told once, by its outermost pass, and no quantity is
        // written as if its formula were invalid.
        const bool outermost = evaluating_.empty();
        std::optional<stored_rows> before;
        if (outermost && !targets.empty()) before.emplace(t);
        try {
            for (long rec : targets) {
                // A line still being evaluated further up this propagation is not entered
                // again: a cycle of formulas ends there.
                if (std::find(evaluating_.begin(), evaluating_.end(), rec) != evaluating_.end())
                    continue;
                evaluating_.push_back(rec);
                const struct done_with
                {
                    std::vector<long>& rows;
                    ~done_with() { rows.pop_back(); }
                } done{evaluating_};
                t.go(rec);
                const double v = formula::variable_quantity(t.get("formule").as_string(),
                                                            trimmed_text(t, "formulea"), sources);
                t.go(rec);
                const bool line = position(t) == "CC";
                sethoeveelheid(t, numeric(t, "hoeveelhd"), v, {}, true);
                if (line && (l_.iscalcauto == 2 || l_.level)) {
                    t.go(rec);
                    prijsovernemen(0, false, true, true);
                }
            }
        } catch (const xbase::error& e) {
            if (!outermost) throw;
            // Rows written already are ours under the write's lock only for that write, so
            // another user may hold one by now: then the message must not say "niet".
            bool restored = true;
            try {
                if (before) before->put_back();
            } catch (const xbase::error&) {
                restored = false;
            }
            window_->message(std::string("De hoeveelheden volgens de formules zijn ") +
                             (restored ? "niet" : "maar ten dele") +
                             " bijgewerkt: het bestek kon niet worden gewijzigd (fout " +
                             std::to_string(e.number()) + ").");
        }
    }
    if (!no_repaint) window_->repaint();
}

void calc::checkformules()
{
    table& t = document();
    if (!t.has_field("hiddenid") || !t.has_field("formule")) return;
    xbase::position_guard keep(s_, {alias_});
    s_.select(alias_);
    t.clear_filter();
    std::map<std::string, std::vector<long>> holders;
    each_line(t, [&] {
        if (const std::string id = trimmed_text(t, "hiddenid"); !id.empty())
            holders[id].push_back(t.recno());
    });
    for (const auto& [id, rows] : holders) {
        for (std::size_t i = 1; i < rows.size(); ++i) {
            t.go(rows[i]);
            const std::string item = item_of(t);
            // The formulas of the row's own item that name the identifier.
            std::vector<long> naming;
            {
                const xbase::position_guard at(t);
                const std::string& name = id; // clang before 16 takes no binding into a lambda
                each_line(t, [&] {
                    if (item_of(t) == item &&
                        t.get("formule").as_string().find(name) != std::string::npos)
                        naming.push_back(t.recno());
                });
            }
            std::string fresh;
            if (!naming.empty()) {
                fresh = new_identifier();
                for (long r : naming) {
                    t.go(r);
                    std::string f = t.get("formule").as_string();
                    for (std::size_t at = f.find(id); at != std::string::npos;
                         at = f.find(id, at + fresh.size()))
                        f.replace(at, id.size(), fresh);
                    t.set("formule", f);
                }
            }
            t.go(rows[i]);
            t.set("hiddenid", fresh);
        }
    }
}

} // namespace tarnok
