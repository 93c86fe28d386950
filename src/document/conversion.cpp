/*
 * Reads the catalogue year from a document table and converts a document to the layout with memo
 * fields. The conversion rewrites the table with the added fields, rebuilds its indexes and only
 * then converts the rows, which are walked in the rebuilt zp1 order.
 */
#include "document/conversion.h"

#include "app/datafolder/index_rebuild.h"
#include "document/conversion_steps.h"
#include "document/document_table.h"
#include "document/table_rewrite.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

namespace tarnok::document {

namespace {

using xbase::field_def;
using xbase::field_type;

void add_memo_fields(xbase::session& s, std::string_view alias, xbase::open_mode mode)
{
    xbase::table& t = s.get(alias);
    std::vector<field_def> fields = t.fields();
    fields.push_back({"tekstrtf", field_type::memo, 10});
    fields.push_back({"niet", field_type::character, 2});
    fields.push_back({"maxvrij", field_type::character, 20});
    // When `calcbedrag` already exists its values are left alone; otherwise it is filled from
    // `tekst`, for part "23" rows with position code "00" only.
    const bool add_amount = !t.has_field("calcbedrag");
    if (add_amount) fields.push_back({"calcbedrag", field_type::numeric, 16, 3});
    rewrite_beside(
        s, alias, fields,
        [&](xbase::table& fresh) {
            if (!add_amount || fresh.get("bestekdeel").as_string() != "23") return;
            if (position_code(fresh.get("indicatief").as_string()) != "00") return;
            fresh.set("calcbedrag", number_at(fresh.get("tekst").as_string(), 51, 60));
        },
        mode);
}

} // namespace

int catalogue_year(xbase::table& t)
{
    xbase::position_guard keep(t);
    t.clear_filter();
    if (!t.has_tag(tag_zp1) || !seek_row(t, "0010")) return t.has_field("tekstrtf") ? 2010 : 2005;
    const std::string year = text::alltrim(t.get("eenheid").as_string());
    // These two are tested first because years are compared as text, where "95" is greater than
    // "2015".
    if (year.starts_with("90")) return 90;
    if (year.starts_with("95")) return 95;
    if (year >= "2015") return 2015;
    if (year >= "2010") return 2010;
    // Years fall back to the edition below, so "2012" gives 2010, but "2000" gives 2005. A lower
    // or blank year depends on whether `jaarmaand` exists.
    if (year >= "2005" || year >= "2000" || t.has_field("jaarmaand")) return 2005;
    return 2010;
}

bool converteernaarrtf(xbase::session& s, std::string_view alias,
                       const document_settings& settings, const conversion_options& options)
{
    s.select(alias);
    // The field doubles as the mark of a converted document, so a second call changes nothing.
    if (s.current().has_field("tekstrtf")) return false;
    const std::string name = s.selected_alias();
    const xbase::open_mode mode =
        settings.isdirectaccess ? xbase::open_mode::shared : xbase::open_mode::exclusive;
    add_memo_fields(s, name, mode);
    s.select(name);
    indexbst(s, index_folders{data_folder_of(settings), {}});
    s.select(name);
    // Fetched only now, as the rewriting and indexing before it may have replaced the table.
    xbase::table& t = s.current();
    t.set_order(tag_zp1);
    convert_rows(t, settings, options);
    t.set_order(tag_zp1);
    return true;
}

} // namespace tarnok::document
