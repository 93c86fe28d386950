/*
 * Supplies the steps around reading a KPD database: opening it through a private copy, filling
 * fields of the document's tables, emptying the template rows that the read replaces, setting the
 * currency and closing off the progress display. A `kpd_copy` must stay alive as long as its
 * database is in use, and its `db()` has to be tested for null first. The field writers work on
 * the table's current row.
 */
#include "exchange/kpd_read.h"

#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "app/settings/recent_files.h"
#include "document/container.h"
#include "document/locals.h"
#include "platform/text/strings.h"

namespace tarnok::kpd {

namespace fs = std::filesystem;

kpd_copy::kpd_copy(const kpd_context& c, const std::string& file)
{
    try {
        path_ = new_working_stem(c.temp_folder);
        fs::copy_file(file, path_, fs::copy_options::overwrite_existing);
        // `copy_file` carries the permissions over, so a copy of a read-only file would be
        // read-only too.
        fs::permissions(path_, fs::perms::owner_write, fs::perm_options::add);
        db_ = open_for_reading(c, path_);
    } catch (const std::exception&) {
        // A failed copy, a failed permission change and a failed opening all end in a null
        // database, so the user gets one message and no standard exception leaves the constructor.
        db_ = nullptr;
    }
    if (!db_) {
        zetmessage();
        xakkoord(padnaaminkorten(file, 30) + "\r" + "Dit bestand is geen leesbare KPD-database.",
                 "Openen", 48);
    }
}

kpd_copy::~kpd_copy()
{
    // The database is closed before its file is deleted. The `error_code` form keeps a failed
    // removal from throwing out of the destructor.
    db_.reset();
    std::error_code ec;
    if (!path_.empty()) fs::remove(path_, ec);
}

void put_text(xbase::table& t, const char* field, const std::string& value)
{
    const int i = t.field_index(field);
    if (i < 0) return;
    const xbase::field_def& f = t.field(i);
    t.set(i, xbase::value(f.type == xbase::field_type::character
                              ? text::left(value, static_cast<long>(f.width))
                              : value));
}

void put_number(xbase::table& t, const char* field, double value)
{
    if (t.has_field(field)) t.set(field, xbase::value(value));
}

void clear_template(xbase::table& t)
{
    t.set_order("");
    for (t.go_top(); !t.eof(); t.skip()) {
        // Both fields are padded to their width, so the trailing blanks go before comparing. Parts
        // compare as text: "10" counts as above "05" because both have two digits. A row of part
        // "07" without a key stays.
        const std::string part = text::rtrim(t.get("bestekdeel").as_string());
        const std::string key = text::rtrim(t.get("indicatief").as_string());
        if ((part >= "05" && !key.empty()) || (part == "00" && key.rfind("20", 0) == 0) ||
            (part == "03" && (key == "000001" || key == "000002")))
            t.remove();
    }
    // `remove` marks the rows during the walk; `pack` takes them out afterwards, so the walk is
    // not disturbed.
    t.pack();
}

void set_currency(tarnok::locals& l, bool euro)
{
    l.valuta_short = euro ? "EUR" : "gld";
    l.valuta_long = euro ? "euro" : "gulden";
    l.valuta_sign = euro ? "EUR" : "f";
    l.valuta_decimals = 2;
    if (!euro) l.valuta_koers = 1.0;
}

void finish_read(const kpd_context& c, const std::string& skipped)
{
    zetmessage();
    progress(1, 1);
    if (!skipped.empty() && c.frmmemo) c.frmmemo("Importeren KPD-bestand", skipped);
}

} // namespace tarnok::kpd
