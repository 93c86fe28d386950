#include "app/procedures/print_texts.h"

#include "platform/files/folders.h"
#include "platform/files/lookup.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

namespace tarnok {

namespace {

constexpr std::string_view not_found = "*_*_*";

std::string column_text(const xbase::table& t, const std::string& column)
{
    if (!t.has_field(column)) return {};
    return text::alltrim(t.get(column).as_string());
}

} // namespace

std::string vertaal(xbase::session& s, std::string_view item, int language)
{
    xbase::position_guard keep(s);
    xbase::table* trans = s.find("trans");
    if (!trans) {
        const auto file = files::find_nocase(files::data_folder() / "trans.dbf");
        if (!file) return std::string(not_found);
        trans = &s.open(*file, "trans");
    }
    trans->clear_filter();
    trans->set_order("item");
    if (!trans->seek(xbase::value(text::lower(item)))) return std::string(not_found);

    const std::string number =
        language < 10 ? "0" + std::to_string(language) : std::to_string(language);
    if (std::string own = column_text(*trans, "trans_" + number); !own.empty()) return own;
    return column_text(*trans, "trans_31");
}

} // namespace tarnok
