/*
 * Keeps settings as rows of one table, found by user, group and key together. Building the store
 * locates or creates that table, remembers its place in init.dbf and opens it in the session. An
 * operation then guards the session's selected table, takes a hold on lock_ and gets the table
 * through table(), which reopens it after foreign writes; a writer flushes before it calls
 * hold.wrote(). Values travel through encode and decode as text with a type letter. Reads and
 * writes put the text of a table's runtime_error in errmessage_ instead of throwing it.
 */
#include "settings_store/settings_store.h"

#include "platform/crypto/protect.h"
#include "platform/files/lookup.h"
#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/expression.h"
#include "settings_store/settings_home.h"

#include <algorithm>
#include <array>
#include <set>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;
using xbase::value;
using xbase::value_kind;

namespace {

constexpr std::string_view alias = "settings";
constexpr std::string_view tag_name = "ugk";
// Must build the same string as getusergroupkey: the three fields at full width, 24 + 20 + 40 = 84
// characters, in upper case. A change to a width or to the order here has to be made there too, or
// seek finds nothing.
constexpr std::string_view tag_key = "UPPER(USERNAME+GROUP+KEY)";

// One layout for both the live table and an export file, so that exchanged rows fit field by
// field. A value sits in waardekort or, when it is too long for that, in the memo waardelang.
std::vector<xbase::field_def> settings_fields()
{
    return xbase::parse_field_list("datum D; username C(24); group C(20); key C(40); "
                                   "waardekort C(24); waardelang M; type C(1)");
}

// The selected table of the session comes back when the operation ends.
class selection_guard
{
public:
    explicit selection_guard(xbase::session& s) : s_(s), alias_(s.selected_alias()) {}
    ~selection_guard()
    {
        // The table selected before may have been closed meanwhile, and there may have been none;
        // in both cases the selection is left as it is.
        if (!alias_.empty() && s_.used(alias_)) s_.select(alias_);
    }
    selection_guard(const selection_guard&) = delete;
    selection_guard& operator=(const selection_guard&) = delete;

private:
    xbase::session& s_;
    std::string alias_;
};

xbase::open_options read_only_options()
{
    xbase::open_options o;
    o.read_only = true;
    return o;
}

xbase::open_options exclusive_options()
{
    xbase::open_options o;
    o.mode = xbase::open_mode::exclusive;
    return o;
}

// Finds the file whatever its letter case and returns the name as it is on disk. An empty path, a
// folder or another non-regular file counts as not there.
std::optional<fs::path> existing(const fs::path& p)
{
    std::error_code ec;
    if (p.empty()) return std::nullopt;
    auto found = files::find_nocase(p);
    if (found && fs::is_regular_file(*found, ec)) return found;
    return std::nullopt;
}

std::string upper_trimmed(std::string_view s)
{
    return text::upper(text::rtrim(s));
}

// The empty value that stands in when a stored value is not of the asked type: an empty text, 0, a
// blank date or false. An unknown letter gives a value without a type.
value empty_of(std::string_view type_letter)
{
    const std::string t = text::upper(type_letter);
    if (t == "C") return value(std::string());
    if (t == "N") return value(0.0);
    if (t == "D") return value(text::date());
    if (t == "L") return value(false);
    return {};
}

bool kind_is(const value& v, std::string_view type_letter)
{
    if (type_letter == "C") return v.kind() == value_kind::character;
    if (type_letter == "N") return v.kind() == value_kind::number;
    if (type_letter == "D") return v.kind() == value_kind::date;
    if (type_letter == "L") return v.kind() == value_kind::logical;
    return false;
}

// The value made of the asked type (Data model: type check).
value of_type(const value& v, std::string_view type_letter)
{
    if (type_letter.empty()) return {};
    if (kind_is(v, type_letter)) return v;
    // The one conversion made: a number asked for as logical is true unless it is 0, so 1 gives
    // true. Other mismatches, such as a text asked for as a number, give the empty value of the
    // asked type.
    if (type_letter == "L" && v.kind() == value_kind::number) return value(v.as_number() != 0);
    return empty_of(type_letter);
}

// Lines of a memo as the older program read them: at most 255 characters each.
std::vector<std::string> memo_lines(std::string_view memo)
{
    std::vector<std::string> out;
    if (memo.empty()) return out;
    std::string line;
    auto push = [&] {
        // A line of 600 characters becomes three entries of 255, 255 and 90; one of exactly 255
        // stays whole. Positions count from 1, so the rest starts at 256.
        while (text::len(line) > 255) {
            out.push_back(text::left(line, 255));
            line = text::substr(line, 256);
        }
        // An empty line is kept as an entry of its own, since converteerdefault numbers the
        // history by line.
        out.push_back(line);
        line.clear();
    };
    for (std::size_t i = 0; i < memo.size(); ++i) {
        const char c = memo[i];
        if (c == '\r' || c == '\n') {
            push();
            // A CR with an LF behind it is one line end; without the extra step the LF would add
            // an empty entry.
            if (c == '\r' && i + 1 < memo.size() && memo[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    // Text after the last line end still counts, but a memo that ends in a line end gets no extra
    // empty entry.
    if (!line.empty()) push();
    return out;
}

} // namespace

default_store::default_store(xbase::session& session, default_store_options options)
    : session_(session), geenindex_(options.geenindex)
{
    // Comes after the members are set, because opening the table reads geenindex_ and uses
    // session_.
    setdefaulttable(options);
}

default_store::~default_store() = default;

// Decides which values encode protects and getkey decrypts. Trailing blanks and letter case are
// ignored, and outside the group ALGEMEEN a key with one of these names is an ordinary setting.
bool default_store::is_password(std::string_view group, std::string_view key)
{
    static constexpr std::array<std::string_view, 4> keys = {"VISIPASSWORD", "PROXYPASSWORD",
                                                             "REEDPASSWORD", "BOLPASSWORD"};
    if (upper_trimmed(group) != "ALGEMEEN") return false;
    const std::string k = upper_trimmed(key);
    return std::find(keys.begin(), keys.end(), k) != keys.end();
}

// Works in a fixed order: collect the folders, find the table, settle its path, make the lock for
// that path, create and convert where needed, update init.dbf, open. An exception from
// settings_home is passed on, for without a start folder there is nothing to search; later table
// errors are swallowed so that the program can still start.
void default_store::setdefaulttable(const default_store_options& options)
{
    const fs::path start = settings_home(options.start_folder, options.user_folder);
    if (start != options.start_folder) user_folder_ = start;
    std::error_code ec;

    // The order is the priority: the configured folder, rawdata, the start folder, and last the
    // folder of the table that init.dbf remembers.
    std::vector<fs::path> folders;
    if (!options.zoekpaden_default.empty()) {
        auto dir = files::find_nocase(options.zoekpaden_default);
        if (dir && fs::is_directory(*dir, ec)) folders.push_back(*dir);
    }
    folders.push_back(start / "rawdata");
    folders.push_back(start);
    const auto init = existing(start / "init.dbf");
    if (init) {
        try {
            auto t = xbase::table::open(*init, read_only_options());
            t->go_top();
            if (!t->eof() && t->has_field("default")) {
                const std::string remembered = text::alltrim(t->get("default").as_string());
                // init.dbf holds the path of the table file itself, so its parent is the folder to
                // search.
                if (!remembered.empty())
                    folders.push_back(files::from_windows(remembered, start).parent_path());
            }
        } catch (const tarnok::runtime_error&) {
        }
    }

    auto look_for = [&](std::string_view name) -> std::optional<fs::path> {
        for (const auto& folder : folders)
            if (auto f = existing(folder / name)) return f;
        return std::nullopt;
    };

    bool remember = false;
    std::optional<fs::path> old_default;
    // Every folder is tried for settings.dbf before one is tried for default.dbf, so a
    // settings.dbf in the last folder still wins over a default.dbf in the first.
    auto found = look_for("settings.dbf");
    if (!found) {
        found = look_for("default.dbf");
        // Kept apart because found only serves to give the folder from here on; the old table is
        // read once, after the new one is created beside it.
        if (found) old_default = found;
    }
    if (!found) {
        fs::path answer;
        if (options.ask_file)
            answer = options.ask_file({"Waar is het bestand 'Settings.dbf' of 'Default.dbf'",
                                       "DBF-bestanden", "dbf", "Bestandsnaam:", "OK"});
        const std::string stem = text::upper(answer.stem().string());
        // A cancelled question, no ask_file function or a file with another name all lead to a new
        // table in rawdata. An answer named settings.dbf that does not exist yet is accepted, and
        // is created in the chosen folder further on.
        if (answer.empty() || (stem != "DEFAULT" && stem != "SETTINGS")) {
            const fs::path rawdata = files::resolve_nocase(start / "rawdata");
            fs::create_directories(rawdata, ec);
            answer = rawdata / "settings.dbf";
        } else if (stem == "DEFAULT" && existing(answer)) {
            old_default = existing(answer);
        }
        found = answer;
        // The place came from an answer or a fallback, so it is written to init.dbf for the next
        // start to find.
        remember = true;
    }

    // The folder keeps its letter case: the file system here tells case apart.
    cdefaulttable_ = found->parent_path() / "settings.dbf";
    if (auto real = existing(cdefaulttable_)) cdefaulttable_ = *real;
    // Needs the final path, letter case included, because the lock is made for exactly that table.
    lock_ = std::make_unique<table_lock_file>(cdefaulttable_);

    if (!existing(cdefaulttable_)) {
        bool created = false;
        {
            // The hold lasts for this block only. It has to be released before the conversion,
            // where setkey takes a hold on the same lock for each row.
            table_lock_file::hold hold(*lock_, true);
            // Looked at again under the lock: another process may have created the table between
            // the first check and the moment the hold was granted.
            if (!existing(cdefaulttable_)) {
                try {
                    xbase::table::create(cdefaulttable_, settings_fields());
                    created = true;
                    hold.wrote();
                } catch (const tarnok::runtime_error&) {
                }
            }
        }
        // Only the process that created the table converts, so two simultaneous starts do not both
        // copy the old settings.
        if (created && old_default) {
            try {
                converteerdefault(*old_default);
            } catch (const tarnok::runtime_error&) {
            }
        }
        remember = true;
    }

    // A failure here costs only the remembered place; the table already found is still opened
    // below.
    try {
        const fs::path init_file = init ? *init : start / "init.dbf";
        if (!init) {
            xbase::table::create(init_file, xbase::parse_field_list("default C(254)"));
            auto t = xbase::table::open(init_file, exclusive_options());
            t->append_blank();
            remember = true;
        }
        if (remember) {
            auto t = xbase::table::open(init_file);
            t->go_top();
            // An init.dbf without rows has no record to set the field in, so one is added first.
            if (t->eof()) t->append_blank();
            const std::string path = cdefaulttable_.string();
            if (!text::rtrim(t->get("default").as_string()).starts_with(path))
                t->set("default", value(path));
        }
    } catch (const tarnok::runtime_error&) {
    }

    // A failed open is not final: getusergroupkey and table() try again whenever the alias is not
    // in use.
    try {
        selection_guard guard(session_);
        table_lock_file::hold hold(*lock_, false);
        open_table();
    } catch (const tarnok::runtime_error&) {
    }
}

void default_store::open_table()
{
    // Also reached while the table is open, to see the rows another process wrote; the old opening
    // must go before the alias can be used again.
    session_.close(alias);
    xbase::open_options options;
    // With geenindex_ set no tag is asked for and no order is set, and find_row falls back to
    // reading the rows one by one.
    if (!geenindex_) options.index_tags.push_back({std::string(tag_name), std::string(tag_key)});
    xbase::table& t = session_.open(cdefaulttable_, alias, options);
    if (!geenindex_) t.set_order(tag_name);
}

// Call it under a hold and pass that hold's foreign_writes(), so that the reopened table cannot
// change before it is used. The reference is good until the next open_table, which closes the
// table behind it.
xbase::table& default_store::table(bool foreign_writes)
{
    if (foreign_writes || !session_.used(alias)) open_table();
    return session_.get(alias);
}

// Pads each part to its field width before joining, so that the user "ab" with group "c" differs
// from the user "a" with group "bc". It also opens the table when it is closed, and some callers
// use it for that alone.
std::string default_store::getusergroupkey(std::string_view user, std::string_view group,
                                           std::string_view key)
{
    if (!session_.used(alias)) {
        try {
            selection_guard guard(session_);
            open_table();
        } catch (const tarnok::runtime_error&) {
        }
    }
    return text::upper(text::padr(user, user_width) + text::padr(group, group_width) +
                       text::padr(key, key_width));
}

bool default_store::find_row(xbase::table& t, const std::string& search)
{
    // Needs the ugk order that open_table set; setkeyall therefore restores the order before it
    // writes. On success both ways leave the table on the matching row, which write_row and
    // deletekey then change.
    if (!geenindex_) return t.seek(value(search));
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string row =
            t.get("username").as_string() + t.get("group").as_string() + t.get("key").as_string();
        if (text::upper(row) == search) return true;
    }
    return false;
}

// Fills one of the two texts and leaves the other empty, which lets decode simply join them.
// Trailing blanks of a text are not kept. A kind without a case sets errmessage_ and returns false
// with type untouched.
bool default_store::preparesetvalues(const value& v, std::string& waardekort,
                                     std::string& waardelang, std::string& type)
{
    waardekort.clear();
    waardelang.clear();
    switch (v.kind()) {
    case value_kind::character: {
        // A text that reaches maxlenwaardekort goes to the memo whole, never split over the two
        // fields.
        std::string s = text::rtrim(v.as_string());
        (text::len(s) < maxlenwaardekort ? waardekort : waardelang) = std::move(s);
        type = "C";
        return true;
    }
    case value_kind::number:
        // Always a decimal point, whatever the locale: text::str does not consult it.
        waardekort = text::str(v.as_number(), 15, 4);
        type = "N";
        return true;
    case value_kind::date:
        waardekort = v.as_date().dmy();
        type = "D";
        return true;
    case value_kind::logical:
        waardekort = v.as_logical() ? "T" : "F";
        type = "L";
        return true;
    default:
        errmessage_ = "fout in preparevalues";
        return false;
    }
}

// Runs before the lock is taken, so a refused value leaves the table untouched. Only a password
// with content is protected; an empty one is stored empty, which getkey returns as no password.
bool default_store::encode(std::string_view group, std::string_view key, const value& v,
                           std::string& kort, std::string& lang, std::string& type)
{
    if (text::len(text::rtrim(key)) > key_width) {
        // Stored cut it could never be found again.
        errmessage_ = "fout in aanroep default, sleutel langer dan 40 tekens: " + std::string(key);
        return false;
    }
    if (is_password(group, key) && v.kind() == value_kind::character &&
        !text::rtrim(v.as_string()).empty()) {
        try {
            return preparesetvalues(value(crypto::protect(text::rtrim(v.as_string()))), kort, lang,
                                    type);
        } catch (const std::exception&) {
            errmessage_ =
                "fout in aanroep default, wachtwoord niet te beveiligen: " + std::string(key);
            return false;
        }
    }
    return preparesetvalues(v, kort, lang, type);
}

// The caller must hold the lock for writing and has to flush afterwards. An existing row keeps its
// user, group and key as first written, letter case included; only the date, the value and the
// type are renewed.
void default_store::write_row(xbase::table& t, const std::string& search, std::string_view user,
                              std::string_view group, std::string_view key,
                              const std::string& kort, const std::string& lang,
                              const std::string& type)
{
    if (!find_row(t, search)) {
        // The new row becomes the current one, so the sets below the block fill it just as they
        // would a found row.
        t.append_blank();
        t.set("username", value(text::left(user, user_width)));
        t.set("group", value(text::left(group, group_width)));
        t.set("key", value(text::left(key, key_width)));
    }
    t.set("datum", value(text::date::today()));
    t.set("waardekort", value(kort));
    t.set("waardelang", value(lang));
    t.set("type", value(type));
}

bool default_store::setkey(std::string_view user, std::string_view group, std::string_view key,
                           const value& v, std::optional<std::string_view> type_letter)
{
    std::string kort, lang, type;
    if (!encode(group, key, v, kort, lang, type)) return false;
    // Replaces the letter derived from the value. An empty one, as converteerdefault passes,
    // leaves the type blank, and getkey then reads the value by the type its caller asks for.
    if (type_letter) type = text::left(*type_letter, 1);
    try {
        selection_guard guard(session_);
        const std::string search = getusergroupkey(user, group, key);
        table_lock_file::hold hold(*lock_, true);
        xbase::table& t = table(hold.foreign_writes());
        write_row(t, search, user, group, key, kort, lang, type);
        t.flush();
        hold.wrote();
        return true;
    } catch (const tarnok::runtime_error& e) {
        errmessage_ = e.what();
        return false;
    }
}

// Writes the key for every user name found in the table, adding the row where a user lacks it.
// Encoding is done once, so all rows get the same stored text. A name without any row is unknown
// here and gets nothing.
bool default_store::setkeyall(std::string_view group, std::string_view key, const value& v)
{
    std::string kort, lang, type;
    if (!encode(group, key, v, kort, lang, type)) return false;
    try {
        selection_guard guard(session_);
        table_lock_file::hold hold(*lock_, true);
        xbase::table& t = table(hold.foreign_writes());
        // Names are gathered before the first write, because find_row and append_blank move the
        // record pointer the scan depends on.
        std::vector<std::string> users;
        {
            auto order = t.order();
            t.set_order("");
            std::set<std::string> seen;
            for (t.go_top(); !t.eof(); t.skip())
                seen.insert(text::rtrim(t.get("username").as_string()));
            users.assign(seen.begin(), seen.end());
            if (!order.empty()) t.set_order(order);
        }
        std::sort(users.begin(), users.end(), [](const std::string& a, const std::string& b) {
            return xbase::compare_machine(a, b) < 0;
        });
        for (const auto& user : users)
            write_row(t, getusergroupkey(user, group, key), user, group, key, kort, lang, type);
        t.flush();
        hold.wrote();
        return true;
    } catch (const tarnok::runtime_error& e) {
        errmessage_ = e.what();
        return false;
    }
}

// A type stored in the row wins over the asked one; only a blank type is read by type_letter, and
// untyped reports that. A stored "N" row asked for as "C" is thus decoded as a number first, after
// which of_type makes it an empty text.
value default_store::decode(const xbase::table& t, std::string_view type_letter,
                            bool& untyped) const
{
    std::string letter = text::rtrim(t.get("type").as_string());
    untyped = letter.empty();
    if (untyped) letter = text::upper(type_letter);
    const std::string kort = text::rtrim(t.get("waardekort").as_string());
    if (letter == "C") return value(kort + text::rtrim(t.get("waardelang").as_string()));
    if (letter == "N") return value(text::val(kort));
    if (letter == "D") return value(text::date::from_dmy(kort));
    if (letter == "L") return value(kort.starts_with("T"));
    return {};
}

// Falls back to default_value when the row is missing or the table fails, and that default passes
// through of_type as well. A default of the wrong type therefore comes back as the empty value of
// the asked type.
value default_store::getkey(std::string_view user, std::string_view group, std::string_view key,
                            const value& default_value, std::string_view type_letter)
{
    value result = default_value;
    bool found = false;
    bool untyped = false;
    try {
        selection_guard guard(session_);
        const std::string search = getusergroupkey(user, group, key);
        table_lock_file::hold hold(*lock_, false);
        xbase::table& t = table(hold.foreign_writes());
        // The search string cuts a key at its field width, so a key of 41 characters could land on
        // the row of its first 40; comparing the keys themselves rejects that match.
        found =
            find_row(t, search) && upper_trimmed(t.get("key").as_string()) == upper_trimmed(key);
        if (found) result = decode(t, type_letter, untyped);
    } catch (const tarnok::runtime_error& e) {
        errmessage_ = e.what();
        found = false;
        result = default_value;
    }
    if (found && untyped && type_letter.empty()) {
        errmessage_ = "fout in getkey, type onbekend";
        return {};
    }
    // Placed after the try block on purpose: its hold is released there, and setkey below takes a
    // writing hold on the same lock.
    if (found && is_password(group, key) && result.kind() == value_kind::character) {
        const std::string stored = result.as_string();
        if (crypto::is_protected(stored)) {
            std::optional<std::string> plain;
            try {
                plain = crypto::unprotect(stored);
            } catch (const std::exception&) {
            }
            // Made under another key: the user types it again; the cipher text is no value.
            result = value(plain.value_or(std::string()));
        } else if (!stored.empty()) {
            // A clear value of an earlier installation does not stay clear.
            setkey(user, group, key, result);
        }
    }
    return of_type(result, type_letter);
}

bool default_store::deletekey(std::string_view user, std::string_view group, std::string_view key)
{
    try {
        selection_guard guard(session_);
        const std::string search = getusergroupkey(user, group, key);
        table_lock_file::hold hold(*lock_, true);
        xbase::table& t = table(hold.foreign_writes());
        bool removed = false;
        // Repeats until nothing matches, so duplicate rows go too. The loop ends only because
        // find_row no longer finds a removed row.
        while (find_row(t, search)) {
            t.remove();
            removed = true;
        }
        if (removed) {
            t.flush();
            hold.wrote();
        }
    } catch (const tarnok::runtime_error& e) {
        errmessage_ = e.what();
    }
    return true;
}

bool default_store::keyexist(std::string_view user, std::string_view group, std::string_view key)
{
    try {
        selection_guard guard(session_);
        const std::string search = getusergroupkey(user, group, key);
        table_lock_file::hold hold(*lock_, false);
        return find_row(table(hold.foreign_writes()), search);
    } catch (const tarnok::runtime_error& e) {
        errmessage_ = e.what();
        return false;
    }
}

std::vector<std::string> default_store::getusers()
{
    std::vector<std::string> users;
    try {
        selection_guard guard(session_);
        // Called for its side effect: it opens the table if it is closed. The returned string is
        // not used.
        getusergroupkey({}, {}, {});
        table_lock_file::hold hold(*lock_, false);
        xbase::table& t = table(hold.foreign_writes());
        // Collects each name once with its trailing blanks removed; the sort below then puts the
        // names in the machine order of the table engine.
        std::set<std::string> seen;
        for (t.go_top(); !t.eof(); t.skip())
            seen.insert(text::rtrim(t.get("username").as_string()));
        users.assign(seen.begin(), seen.end());
    } catch (const tarnok::runtime_error& e) {
        errmessage_ = e.what();
    }
    std::sort(users.begin(), users.end(), [](const std::string& a, const std::string& b) {
        return xbase::compare_machine(a, b) < 0;
    });
    return users;
}

// Compares the name with its letter case, unlike the search by key, which is done in upper case.
// Rows are only removed during the scan, and the flush and the mark for other processes follow
// once, if there was anything to remove.
void default_store::deleteuser(std::string_view user)
{
    const std::string name = text::rtrim(user);
    try {
        selection_guard guard(session_);
        getusergroupkey({}, {}, {});
        table_lock_file::hold hold(*lock_, true);
        xbase::table& t = table(hold.foreign_writes());
        bool removed = false;
        for (t.go_top(); !t.eof(); t.skip()) {
            if (text::rtrim(t.get("username").as_string()) == name) {
                t.remove();
                removed = true;
            }
        }
        if (removed) {
            t.flush();
            hold.wrote();
        }
    } catch (const tarnok::runtime_error& e) {
        errmessage_ = e.what();
    }
}

// Copies an old table with one row per user into separate settings through setkey, so passwords
// among them are protected on the way. A table without a user field is left alone.
void default_store::converteerdefault(const fs::path& old_table)
{
    auto old = xbase::table::open(old_table, read_only_options());
    if (!old->has_field("user")) return;
    auto memo = [&](std::string_view field) {
        return old->has_field(field) ? old->get(field).as_string() : std::string();
    };
    // Takes each "key=value" line of a memo field. The value ends at a second "=": "a=b=c" gives
    // key "a" with value "b". Lines without "=", or with an empty key or value, are skipped.
    auto pairs = [&](const std::string& user, std::string_view field, std::string_view group) {
        for (const auto& line : memo_lines(memo(field))) {
            const long first = text::at("=", line);
            if (first == 0) continue;
            const std::string k = text::alltrim(text::left(line, first - 1));
            std::string rest = text::substr(line, first + 1);
            if (const long second = text::at("=", rest)) rest = text::left(rest, second - 1);
            const std::string v = text::alltrim(rest);
            if (!k.empty() && !v.empty()) setkey(user, group, k, value(v), "");
        }
    };
    for (old->go_top(); !old->eof(); old->skip()) {
        const std::string user = text::rtrim(old->get("user").as_string());
        pairs(user, "zp_bestand", "algemeen");
        pairs(user, "zp_window", "scherm");
        long n = 0;
        for (const auto& line : memo_lines(memo("zp_bst"))) {
            // Counted before the blank test, so an entry keeps its position: lines "x", "" and "y"
            // become Recent1 and Recent3.
            ++n;
            if (!text::alltrim(line).empty())
                setkey(user, "history", "Recent" + std::to_string(n), value(line), "");
        }
    }
}

namespace {

struct exchange_row
{
    std::vector<std::pair<std::string, value>> fields;
};

constexpr std::array<std::string_view, 7> exchange_fields = {
    "datum", "username", "group", "key", "waardekort", "waardelang", "type"};

exchange_row read_exchange_row(const xbase::table& t)
{
    exchange_row r;
    // Fields a file lacks are left out instead of failing, so the row written later keeps those
    // fields blank.
    for (std::string_view f : exchange_fields)
        if (t.has_field(f)) r.fields.emplace_back(std::string(f), t.get(f));
    return r;
}

void write_exchange_row(xbase::table& t, const exchange_row& r)
{
    t.append_blank();
    for (const auto& [name, v] : r.fields)
        t.set(name, v);
}

// Gives the memo file that belongs to a table, "x.dbf" to "x.fpt"; the two have to be moved and
// removed together.
fs::path memo_of(fs::path table)
{
    return table.replace_extension(".fpt");
}

} // namespace

// Copies the user's rows into memory first, so that the lock is free again before the export file
// is built.
bool default_store::export_settings(std::string_view user, const fs::path& file)
{
    const std::string name = text::rtrim(user);
    std::vector<exchange_row> rows;
    try {
        selection_guard guard(session_);
        getusergroupkey({}, {}, {});
        table_lock_file::hold hold(*lock_, false);
        xbase::table& t = table(hold.foreign_writes());
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("username").as_string()) == name)
                rows.push_back(read_exchange_row(t));
    } catch (const tarnok::runtime_error& e) {
        errmessage_ = e.what();
        return false;
    }
    // Written under a name of its own beside the target, then put in place.
    const fs::path building = file.parent_path() / ("~" + file.filename().string());
    std::error_code ec;
    auto clean = [&] {
        fs::remove(building, ec);
        fs::remove(memo_of(building), ec);
    };
    try {
        // Remains of an earlier attempt under the same temporary name would be in the way of
        // create.
        clean();
        xbase::table::create(building, settings_fields());
        {
            // The block closes the table, so both files are complete and no longer open when they
            // are renamed.
            auto t = xbase::table::open(building, exclusive_options());
            for (const auto& r : rows)
                write_exchange_row(*t, r);
            t->flush();
        }
        // The memo goes first: once the table has its final name, the memo it refers to is already
        // there.
        fs::rename(memo_of(building), memo_of(file));
        fs::rename(building, file);
        return true;
    } catch (const std::exception& e) {
        clean();
        errmessage_ = e.what();
        return false;
    }
}

// Replaces the user's rows with those of the file. The file is read completely before the lock is
// taken, so an unreadable one changes nothing. New rows are appended first and old ones removed
// last, which keeps the old settings if appending fails.
bool default_store::import_settings(std::string_view user, const fs::path& file)
{
    std::vector<exchange_row> rows;
    try {
        auto in = xbase::table::open(file, read_only_options());
        for (in->go_top(); !in->eof(); in->skip())
            rows.push_back(read_exchange_row(*in));
    } catch (const std::exception& e) {
        errmessage_ = e.what();
        return false;
    }
    const std::string name = text::left(text::rtrim(user), user_width);
    try {
        selection_guard guard(session_);
        getusergroupkey({}, {}, {});
        table_lock_file::hold hold(*lock_, true);
        xbase::table& t = table(hold.foreign_writes());
        // Marks the border between old and new: with 10 records and 3 imported rows, 11 to 13 are
        // new and only 1 to 10 are searched for old rows.
        const long first_new = t.reccount() + 1;
        try {
            for (auto r : rows) {
                auto u = std::find_if(r.fields.begin(), r.fields.end(),
                                      [](const auto& f) { return f.first == "username"; });
                // The rows go to the user given, whoever exported them; a file without the field
                // gets it added.
                if (u == r.fields.end())
                    r.fields.emplace_back("username", value(name));
                else
                    u->second = value(name);
                write_exchange_row(t, r);
            }
        } catch (...) {
            // The user's old rows stay; the rows appended so far go again.
            for (long n = first_new; n <= t.reccount(); ++n) {
                t.go(n);
                t.remove();
            }
            t.flush();
            // Other processes must reread here too, since records were appended and removed even
            // though the import failed.
            hold.wrote();
            throw;
        }
        // Goes by record number up to the border, because the imported rows bear the same user
        // name and would otherwise be removed as well.
        for (long n = 1; n < first_new; ++n) {
            t.go(n);
            if (!t.deleted() && text::rtrim(t.get("username").as_string()) == name) t.remove();
        }
        t.flush();
        hold.wrote();
        return true;
    } catch (const tarnok::runtime_error& e) {
        errmessage_ = e.what();
        return false;
    }
}

} // namespace tarnok
