/*
 * Keeps numbered versions of a form as rows of a companion table, each holding the form's document
 * rows packed into one memo text. store_form_version packs the rows with form_content_row and
 * replaces the version of that number; read_form_versions loads the versions, stored_form_content
 * picks one, and form_content_rows unpacks it into maps of field name to text. Writer and reader
 * must agree on the separators: a zero byte before each field and byte 1 after each row.
 */
#include "document/form_versions.h"

#include "document/document_table.h"

#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace tarnok::document {

namespace {

std::string field_text(const xbase::table& t, int f)
{
    if (f < 0 || t.is_null(f)) return {};
    const xbase::value v = t.get(f);
    return v.is_null() ? std::string() : v.as_string();
}

// Changes the filter, order and position of the table despite the const parameter, so a caller
// passing a shared table must guard it, as read_form_versions does.
void read_rows(const xbase::table& source, std::vector<stored_form_version>& out)
{
    xbase::table& t = const_cast<xbase::table&>(source);
    const int deel = t.field_index("bestekdeel"), ind = t.field_index("indicatief"),
              versie = t.field_index("versie"), datum = t.field_index("datum"),
              inhoud = t.field_index("inhoud");
    // Only `datum` may be missing; without any of the other four columns no versions are read.
    if (deel < 0 || ind < 0 || versie < 0 || inhoud < 0) return;
    t.clear_filter();
    t.set_order({});
    for (t.go_top(); !t.eof(); t.skip()) {
        stored_form_version v;
        v.bestekdeel = text::alltrim(field_text(t, deel));
        v.indicatief = text::alltrim(field_text(t, ind));
        v.versie = t.is_null(versie) ? 0 : int(t.get(versie).as_number());
        if (datum >= 0 && !t.is_null(datum)) v.datum = t.get(datum).as_date();
        v.inhoud = field_text(t, inhoud);
        out.push_back(std::move(v));
    }
}

} // namespace

// Codes that share their versions map to one group code: "17" gives "10", "47" gives "45" and "72"
// gives "70". Any other code is its own group.
std::string form_version_group(const std::string& code)
{
    static const char* const ten[] = {"10", "12", "15", "17", "20", "22"};
    for (const char* c : ten)
        if (code == c) return "10";
    if (code == "45" || code == "47" || code == "49") return "45";
    if (code == "70" || code == "72") return "70";
    return code;
}

std::vector<stored_form_version> read_form_versions(const std::filesystem::path& file,
                                                    xbase::session* session,
                                                    std::string_view alias)
{
    std::vector<stored_form_version> out;
    try {
        // A table already open in the session is read in place, under a guard; otherwise the file
        // is opened read-only just for this call. A missing file gives an empty list, and an error
        // halfway also drops the rows read so far.
        if (session && !alias.empty() && session->used(alias)) {
            const xbase::position_guard keep(*session, {alias});
            read_rows(session->get(alias), out);
        } else {
            std::error_code ec;
            if (!std::filesystem::exists(file, ec)) return out;
            xbase::open_options o;
            o.read_only = true;
            // The rows are read in record order and sorted below, so no index is needed.
            o.ignore_index = true;
            const std::unique_ptr<xbase::table> t = xbase::table::open(file, o);
            read_rows(*t, out);
        }
    } catch (const xbase::error&) {
        // A damaged companion file has no versions to offer; the form prints as it is.
        out.clear();
    }
    // Stable, so that rows with the same part, code and number stay in record order;
    // stored_form_content relies on this to return the latest of them.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return std::tie(a.bestekdeel, a.indicatief, a.versie) <
               std::tie(b.bestekdeel, b.indicatief, b.versie);
    });
    return out;
}

std::optional<std::string> stored_form_content(const std::vector<stored_form_version>& versions,
                                               const std::string& group, int number)
{
    std::optional<std::string> found;
    // No early exit: the last match wins.
    for (const stored_form_version& v : versions)
        if (v.bestekdeel == "60" && v.indicatief == group && v.versie == number) found = v.inhoud;
    return found;
}

// Splits the text at byte 1 into rows and each row at zero bytes into NAME=value entries. Names
// are trimmed and put in upper case, so look them up that way; values stay text. Of a repeated
// name the first value is kept, and a last row without its closing byte still counts.
std::vector<std::map<std::string, std::string>> form_content_rows(std::string_view inhoud)
{
    std::vector<std::map<std::string, std::string>> rows;
    std::size_t from = 0;
    while (from < inhoud.size()) {
        std::size_t end = inhoud.find('\x01', from);
        if (end == std::string_view::npos) end = inhoud.size();
        const std::string_view row = inhoud.substr(from, end - from);
        from = end + 1;
        // A piece without a zero byte holds no fields and gives no row, not an empty one.
        if (row.find('\0') == std::string_view::npos) continue;
        std::map<std::string, std::string> fields;
        std::size_t at = row.find('\0');
        while (at != std::string_view::npos) {
            std::size_t next = row.find('\0', at + 1);
            const std::string_view field =
                row.substr(at + 1, (next == std::string_view::npos ? row.size() : next) - at - 1);
            const std::size_t eq = field.find('=');
            // Splits at the first equals sign only, so a value may contain more of them. Entries
            // without a sign or with nothing before it are dropped.
            if (eq != std::string_view::npos && eq > 0)
                fields.emplace(text::upper_ascii(text::alltrim(field.substr(0, eq))),
                               std::string(field.substr(eq + 1)));
            at = next;
        }
        rows.push_back(std::move(fields));
    }
    return rows;
}

std::string form_content_row(const xbase::table& t)
{
    std::string row;
    for (int f = 0; f < t.field_count(); ++f) {
        const xbase::field_def& d = t.field(f);
        std::string v;
        switch (d.type) {
        case xbase::field_type::character:
            v = text::rtrim(field_text(t, f));
            // Separator bytes inside a value would split the field or row on reading, so they are
            // taken out.
            std::erase(v, '\0');
            std::erase(v, '\x01');
            break;
        case xbase::field_type::memo:
            // The row's text lives in its memo; a version without it would lose what was
            // typed. Readers that know no memo pass the entry over.
            v = field_text(t, f);
            std::erase(v, '\0');
            std::erase(v, '\x01');
            break;
        case xbase::field_type::logical:
            v = !t.is_null(f) && t.get(f).as_logical() ? "-1" : "0";
            break;
        case xbase::field_type::numeric:
        case xbase::field_type::floating:
        case xbase::field_type::integer:
        case xbase::field_type::currency:
        case xbase::field_type::double_: {
            const double n = t.is_null(f) ? 0.0 : t.get(f).as_number();
            char buf[64];
            // Takes the most decimals that fit in 15 characters: 1234567890.5 needs 16 with five
            // decimals, so it is written with four, as 1234567890.5000. A number too wide even
            // without decimals is written wider than 15.
            for (int decimals = 5; decimals >= 0; --decimals) {
                std::snprintf(buf, sizeof buf, "%15.*f", decimals, n);
                if (std::string_view(buf).size() <= 15) break;
            }
            v = buf;
            break;
        }
        default:
            // Continues the field loop, so types not handled above, such as dates, leave no entry
            // at all.
            continue;
        }
        row += '\0';
        row += text::upper_ascii(d.name);
        row += '=';
        row += v;
    }
    row += '\x01';
    return row;
}

// Accepts an optional sign, digits and at most one point, with blanks around them: " 12.50 " gives
// 12.5, while "1,5", "1e3", "-" and an empty text give nothing. The caller can thus tell a stored
// 0 from text that is no number.
std::optional<double> stored_number(std::string_view s)
{
    const std::string t = text::alltrim(s);
    if (t.empty()) return std::nullopt;
    std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9')
            digits = true;
        else if (t[i] == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (!digits) return std::nullopt;
    double v = 0;
    // from_chars takes a minus sign but no plus sign, so a leading plus is stepped over.
    const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
    const auto r = std::from_chars(begin, t.data() + t.size(), v);
    if (r.ec != std::errc()) return std::nullopt;
    return v;
}

void create_form_versions(const std::filesystem::path& file)
{
    xbase::table::create(
        file, std::vector<xbase::field_def>{{"bestekdeel", xbase::field_type::character, 2, 0},
                                            {"indicatief", xbase::field_type::character, 8, 0},
                                            {"versie", xbase::field_type::numeric, 3, 0},
                                            {"datum", xbase::field_type::date, 8, 0},
                                            {"inhoud", xbase::field_type::memo, 0, 0}});
}

// Packs the given record numbers in the order of `rows`, which becomes the row order of the stored
// version. `group` must be spelled as stored_form_content will be asked for it.
void store_form_version(xbase::table& t, const std::vector<long>& rows, xbase::table& store,
                        const std::string& group, int version)
{
    std::string content;
    {
        const xbase::position_guard keep(t);
        for (const long n : rows) {
            t.go(n);
            // The head row gets its version number before it is packed, so the stored content
            // carries the number too.
            if (t.get("regelnr").as_number() == 0) {
                t.set("jaarmaand", xbase::value(std::to_string(version)));
                t.flush();
            }
            content += form_content_row(t);
        }
    }
    {
        const xbase::position_guard keep(store);
        store.clear_filter();
        store.set_order("");
        // Removes every row of this group and number, so storing version 3 again replaces it. The
        // content is already complete by now.
        for (store.go_top(); !store.eof(); store.skip(1))
            if (field_text(store, "bestekdeel") == "60" &&
                field_text(store, "indicatief") == group &&
                static_cast<int>(store.get("versie").as_number()) == version)
                store.remove();
    }
    // Appended after the guard has ended, so `store` is left on the new row.
    store.append_blank();
    store.set("bestekdeel", xbase::value("60"));
    store.set("indicatief", xbase::value(group));
    store.set("versie", xbase::value(version));
    store.set("datum", xbase::value(text::date::today()));
    store.set("inhoud", xbase::value(content));
    store.flush();
}

} // namespace tarnok::document
