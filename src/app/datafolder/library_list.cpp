/*
 * Keeps the list of libraries, a number and a location for each, in the table bibnamen.dbf, which
 * is created on first use. Each function opens the table for itself and closes it on return, so no
 * state is held between calls. Separately, it holds one update function for the whole process,
 * which must be installed before an update is run.
 */
#include "app/datafolder/library_list.h"

#include "app/datafolder/master_layouts.h"
#include "platform/files/lookup.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <stdexcept>

namespace tarnok {

namespace fs = std::filesystem;
using xbase::value;

namespace {

fs::path names_file(const fs::path& data)
{
    const fs::path file = files::resolve_nocase(data / "bibnamen.dbf");
    if (!files::exists_nocase(file)) create_master_table(data, "bibnamen");
    return files::resolve_nocase(file);
}

std::unique_ptr<xbase::table> open_names(const fs::path& data)
{
    return xbase::table::open(names_file(data));
}

// A function-local static, so it exists from the first call on, whichever function makes it.
library_update_fn& installed_update()
{
    static library_update_fn update;
    return update;
}

} // namespace

std::vector<library_entry> library_entries(const fs::path& data_folder)
{
    std::vector<library_entry> out;
    auto t = open_names(data_folder);
    for (t->go_top(); !t->eof(); t->skip())
        out.push_back({static_cast<long>(t->get("id").as_number()),
                       text::alltrim(t->get("locatie").as_string())});
    return out;
}

library_entry add_library_entry(const fs::path& data_folder, const std::string& locatie)
{
    long id = 0;
    // The new number is one above the highest in use: 1 and 4 give 5, an empty table gives 1.
    for (const auto& e : library_entries(data_folder))
        id = std::max(id, e.id);
    auto t = open_names(data_folder);
    t->append_blank();
    t->set("id", value(static_cast<double>(id + 1)));
    t->set("locatie", value(locatie));
    return {id + 1, locatie};
}

void set_library_location(const fs::path& data_folder, long id, const std::string& locatie)
{
    auto t = open_names(data_folder);
    // The loop does not stop at a match; an unknown id changes nothing.
    for (t->go_top(); !t->eof(); t->skip())
        if (static_cast<long>(t->get("id").as_number()) == id) t->set("locatie", value(locatie));
}

void remove_library_entry(const fs::path& data_folder, long id)
{
    auto t = open_names(data_folder);
    for (t->go_top(); !t->eof(); t->skip())
        if (static_cast<long>(t->get("id").as_number()) == id) t->remove();
}

void install_library_update(library_update_fn update)
{
    installed_update() = std::move(update);
}

std::vector<std::string> run_library_update(const library_context& context)
{
    // An empty std::function means that nothing was installed.
    if (!installed_update()) throw std::logic_error("no library update installed");
    return installed_update()(context);
}

} // namespace tarnok
