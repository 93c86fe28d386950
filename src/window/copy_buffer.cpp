// The copy buffer made ready for a paste: the figures of the source document that copied
// build-up lines carry with them, the buffer's running number and catalogue year.
#include "app/datafolder/index_rebuild.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "document/calc_interface.h"
#include "document/document_table.h"
#include "grid/document_window.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "window/frmbestek.h"
#include "window/frmbestek_p.h"

#include <functional>

namespace tarnok {

namespace {

std::string field(const xbase::table& t, const char* name)
{
    return t.has_field(name) ? t.get(name).as_string() : std::string();
}
double number(const xbase::table& t, const char* name)
{
    return t.has_field(name) ? t.get(name).as_number() : 0;
}
std::string position_of(const xbase::table& t)
{
    return document::position_code(text::rtrim(field(t, "indicatief")));
}
bool ends_in_99(const xbase::table& t)
{
    return text::right(text::alltrim(field(t, "hoofdcode")), 2) == "99";
}
void add_missing(xbase::table& t, const xbase::field_def& def)
{
    if (!t.has_field(def.name)) t.add_field(def);
}

// The first row of `source` (filter lifted) that `match` accepts; false leaves it at eof.
bool find_row(xbase::table& source, const std::function<bool()>& match)
{
    source.clear_filter();
    for (source.go_top(); !source.eof(); source.skip())
        if (match()) return true;
    return false;
}

// The quantity of the item head (position "00", line 0) above the current row.
double head_quantity(xbase::table& source)
{
    for (; !source.bof(); source.skip(-1))
        if (position_of(source) == "00" && number(source, "regelnr") == 0)
            return number(source, "hoeveelhd");
    return 0;
}

// The unit price without surcharges of the tariff (`calcset`, `hoofdcode`, `nivo`) that
// `row` names, asked of the engine while the source is selected; the row's own price
// stands when neither the source's tariff list nor the master data knows the tariff.
double bare_price(calc_interface& calc, const xbase::table& row)
{
    calc.geentoeslagen = true;
    const double price = calc.gettariefbedrag(number(row, "calcset"), field(row, "hoofdcode"),
                                              field(row, "nivo"), number(row, "prijs"));
    calc.geentoeslagen = false;
    return price;
}

} // namespace

void frmbestek::checkkopiebuffer(const std::string& source_alias, int year)
{
    xbase::session& s = session();
    if (!s.used("_rawcopytemp") || !s.used(source_alias)) return;
    xbase::table& source = s.select(source_alias);
    const xbase::position_guard keep_source(source);
    // The tags' rebuild opens the buffer again: it is looked up after each.
    xbase::table* buffer = &s.select("_rawcopytemp");
    const index_folders folders{data_folder_of(settings_), {}};
    const auto rebuild_tags = [&] {
        indexbst(s, folders);
        buffer = &s.select("_rawcopytemp");
    };
    calc_interface& calc = grid_->getcalc();
    const bool hvrtariefvast = app_.global && app_.global->hvrtariefvast;
    // A work package of an estimate without levels takes its item's quantity.
    const tarnok::locals* source_settings = locals_.get();
    for (const auto& row : app_.forms)
        if (auto* w = qobject_cast<frmbestek*>(row.form.data()); w && w->name() == source_alias)
            source_settings = w->locals_.get();
    const bool levels = source_settings && source_settings->level;
    // Runs `step` on each buffer row with the source selected, the buffer again after it.
    const auto for_each_row = [&](const std::function<void(xbase::table&)>& step) {
        for (buffer->go_top(); !buffer->eof(); buffer->skip()) {
            const long at = buffer->recno();
            s.select(source_alias);
            step(*buffer);
            s.select("_rawcopytemp");
            buffer->go(at);
        }
    };

    if (!buffer->eof() && position_of(*buffer) == "CC") {
        add_missing(*buffer, {"hvrvp", xbase::field_type::numeric, 12, 3});
        rebuild_tags();
        for_each_row([&](xbase::table& b) {
            if (number(b, "regelnr") != 1) return;
            const std::string code = field(b, "indicatief"), main = field(b, "hoofdcode");
            const std::string package = field(b, "wpakket"), kind = field(b, "aard_regel");
            if (number(b, "hvrtarief") == 0) {
                const bool found = find_row(source, [&] {
                    return text::alltrim(field(source, "bestekdeel")) == "23" &&
                           field(source, "indicatief") == code && number(source, "regelnr") == 1 &&
                           field(source, "hoofdcode") == main &&
                           field(source, "wpakket") == package &&
                           field(source, "aard_regel") == kind;
                });
                double quantity = 0;
                if (found) {
                    if (!ends_in_99(b)) b.set("prijs", xbase::value(bare_price(calc, source)));
                    quantity = text::alltrim(kind) == "W" && !levels ? head_quantity(source)
                                                                     : calc.getpakkhvh(source);
                }
                b.set("hvrvp", xbase::value(quantity));
            } else if (!hvrtariefvast) {
                const bool found = find_row(source, [&] {
                    return field(source, "indicatief") == code &&
                           field(source, "hoofdcode") == main &&
                           field(source, "wpakket") == package;
                });
                if (!found) return;
                b.set("hvrvp", xbase::value(calc.gethoeveelhd("hoeveelhd", false)));
                if (!ends_in_99(b)) b.set("prijs", xbase::value(bare_price(calc, source)));
            }
        });
    } else {
        for_each_row([&](xbase::table& b) {
            if (position_of(b) == "CC" && number(b, "regelnr") == 1 &&
                text::alltrim(field(b, "aard_regel")) != "W" && !ends_in_99(b))
                b.set("prijs", xbase::value(bare_price(calc, b)));
        });
    }

    add_missing(*buffer, {"dummynr", xbase::field_type::numeric, 12, 0});
    double n = 0;
    for (buffer->go_top(); !buffer->eof(); buffer->skip())
        buffer->set("dummynr", xbase::value(++n));
    add_missing(*buffer, {"catversie", xbase::field_type::numeric, 4, 0});
    for (buffer->go_top(); !buffer->eof(); buffer->skip())
        buffer->set("catversie", xbase::value(double(year)));
    rebuild_tags();

    const int defi = buffer->field_index("defi_inh");
    xbase::table* cat = s.find("cat");
    if (defi >= 0 && buffer->field(defi).width == 2 && cat && cat->has_tag("cat_h")) {
        const xbase::position_guard keep_cat(*cat);
        cat->set_order("cat_h");
        for (buffer->go_top(); !buffer->eof(); buffer->skip()) {
            const std::string code = field(*buffer, "indicatief");
            if (position_of(*buffer) != "00" || number(*buffer, "regelnr") != 0 ||
                code.size() < 6 || code[5] == ' ' ||
                !text::alltrim(field(*buffer, "jaarmaand")).empty())
                continue;
            if (cat->seek(xbase::value(text::alltrim(field(*buffer, "hoofdcode")))))
                buffer->set("jaarmaand", xbase::value(field(*cat, "jaarmaand")));
        }
    }
    buffer->go_top();
    calc.controlekopiebuffer(false, source_alias);
    s.select("_rawcopytemp");
}

} // namespace tarnok
