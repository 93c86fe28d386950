/*
 * Copies a document or an empty template to a new stem in the temp folder and opens the copy
 * exclusively, under an alias equal to the stem's file name. One of the two opens, or a reader
 * working on the stem, has to come before the calls that go through the table. Stem and alias
 * change together when unpacking already gave a copy, and the destructor needs both to close the
 * table and remove its files.
 */
#include "calc/source_table.h"

#include "app/datafolder/index_rebuild.h"
#include "calc/rows_p.h"
#include "document/container.h"
#include "document/conversion.h"
#include "document/open_document.h"
#include "platform/files/folders.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;
using namespace calc_rows;

source_table::source_table(xbase::session& s, fs::path data_folder)
    : s_(s), data_(std::move(data_folder)), stem_(new_working_stem(files::temp_folder())),
      alias_(stem_.filename().string())
{
}

source_table::~source_table()
{
    // After a failed open the alias is not in use, but files already copied still have to go.
    if (s_.used(alias_)) s_.close(alias_);
    remove_working_set(stem_.string());
}

bool source_table::open_document(const fs::path& file)
{
    const auto table_file = openbestand(file);
    if (!table_file) return false;
    std::error_code ec;
    if (*table_file != file) {
        // A fresh unpacked copy: it becomes the working copy.
        stem_ = fs::path(*table_file).replace_extension();
        alias_ = stem_.filename().string();
    } else {
        fs::copy_file(file, stem_.string() + ".bst", ec);
        if (ec) return false;
        const fs::path memo = fs::path(file).replace_extension(".fpt");
        if (fs::exists(memo)) fs::copy_file(memo, stem_.string() + ".fpt", ec);
        if (ec) return false;
    }
    // An index that came along is dropped before indexbst makes its own; ec is not read, since
    // there may be none.
    fs::remove(stem_.string() + ".cdx", ec);
    try {
        xbase::position_guard keep(s_);
        xbase::open_options exclusive;
        exclusive.mode = xbase::open_mode::exclusive;
        s_.open(stem_.string() + ".bst", alias_, exclusive);
        s_.select(alias_);
        indexbst(s_, index_folders{data_, {}});
    } catch (const xbase::error&) {
        return false;
    }
    return true;
}

bool source_table::open_template(const std::string& stem)
{
    std::error_code ec;
    fs::copy_file(data_ / (stem + ".dbf"), stem_.string() + ".bst", ec);
    if (ec) return false;
    // Memo and index are optional, but one that exists must copy or the open is refused.
    for (const char* ext : {".fpt", ".cdx"})
        if (fs::exists(data_ / (stem + ext))) {
            fs::copy_file(data_ / (stem + ext), stem_.string() + ext, ec);
            if (ec) return false;
        }
    try {
        xbase::open_options exclusive;
        exclusive.mode = xbase::open_mode::exclusive;
        xbase::position_guard keep(s_);
        s_.open(stem_.string() + ".bst", alias_, exclusive);
    } catch (const xbase::error&) {
        return false;
    }
    return true;
}

xbase::table& source_table::get()
{
    return s_.get(alias_);
}

bool source_table::is_open() const
{
    return s_.used(alias_);
}

int source_table::key_width()
{
    const xbase::table& t = get();
    const int f = t.field_index("indicatief");
    // 0 when the table has no such field.
    return f < 0 ? 0 : t.field(f).width;
}

void source_table::amounts_from_text()
{
    xbase::table& t = get();
    xbase::position_guard keep(t);
    for (t.go_top(); !t.eof(); t.skip(1))
        if (is_head_row(t))
            t.set("calcbedrag", text::val(text::substr(t.get("tekst").as_string(), 51, 10)));
}

void source_table::to_rtf()
{
    xbase::position_guard keep(s_);
    // The conversion goes by alias; order zp1 is set afterwards for whoever reads the rows next.
    document::converteernaarrtf(s_, alias_, document_settings{});
    get().set_order("zp1");
}

} // namespace tarnok
