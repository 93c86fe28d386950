#pragma once
// The layouts of the master tables that the schema upgrade creates when missing, and
// the column rules that bring existing master tables to the current layout.

#include "platform/xbase/dbf_format.h"
#include "platform/xbase/table.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

// A planned structure change of one table: rules change this model of the fields, and
// apply() rewrites the table once. Tests are made on the fields as they stand in the
// model; existed() answers for the table as it stood before.
class layout_plan
{
public:
    explicit layout_plan(const xbase::table& t);

    const xbase::field_def* find(std::string_view name) const;
    bool existed(std::string_view name) const;
    // The width a threshold is compared with: a memo counts as 4, a missing field as 0.
    int width(std::string_view name) const;

    // Each returns whether the model changed.
    bool add(const xbase::field_def& def); // appended when missing
    // When the field is there and narrower than `threshold`.
    bool widen(std::string_view name, const xbase::field_def& def, int threshold);
    bool change(std::string_view name, const xbase::field_def& def); // when there
    bool rename(std::string_view from, std::string_view to);         // when `to` is free

    bool changed() const noexcept { return changed_; }
    // Rewrites `t` (exclusive) when the plan changed it. A change that would lose data
    // is left out and told in `notes`: a numeric field narrowed below its values stays
    // as it was, and a memo or text field made narrower than a text it holds too.
    void apply(xbase::table& t, std::vector<std::string>& notes);

private:
    int index_of(std::string_view name) const;

    std::vector<xbase::restructure_field> fields_;
    std::vector<std::string> original_;
    bool nulls_ = true; // the table's variant accepts null-allowed fields
    bool changed_ = false;
};

// What a run of column rules did to a table.
struct rule_outcome
{
    bool changed = false; // the structure or values changed
    bool tags = false;    // a rule asks for a tag rebuild
    std::vector<std::string> notes;
};

// The fields a table is created with; `vgplan31` has an empty and a converted form.
std::vector<xbase::field_def> master_layout(std::string_view table, bool converted = false);
// Creates the table in `folder` (Visual FoxPro variant) with its default rows.
void create_master_table(const std::filesystem::path& folder, std::string_view table,
                         bool converted = false);

// Column rules by table; each opens nothing and needs `t` open exclusively.
rule_outcome rules_ukraw(xbase::table& t);
rule_outcome rules_ukrb(xbase::table& t);
rule_outcome rules_medew(xbase::table& t);
rule_outcome rules_bedrijfson(xbase::table& t);
rule_outcome rules_levprijs(xbase::table& t);
rule_outcome rules_prijsidx(xbase::table& t);
// `tags` also when the key of the first tag lacks "CALCSET".
rule_outcome rules_ptari(xbase::table& t);
// The first plandir step (bron and a memo opmerking) and the second (opmerking C(100)).
rule_outcome rules_plandir_bron(xbase::table& t);
rule_outcome rules_plandir_opmerking(xbase::table& t);
rule_outcome rules_planopz(xbase::table& t);
rule_outcome rules_default(xbase::table& t);
// The number repair first; `tags` as the upgrade decides it for the element table.
rule_outcome rules_element(xbase::table& t, bool isvorda, bool issap);
rule_outcome rules_koppeling(xbase::table& t);
rule_outcome rules_calcsets(xbase::table& t);
rule_outcome rules_imag(xbase::table& t);

// Whether a tag of that name is among the first ten tags of `t`.
bool among_first_tags(const xbase::table& t, std::string_view name);

} // namespace tarnok
