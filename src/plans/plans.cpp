/*
 * Builds the inspection plan inside the open document table. The plan's points are text rows whose
 * indicatief ends in KP, and its documents are the rows of part 68. A run saves the current
 * position, removes the old KP rows, matches the master lines to the item heads of part 23 by
 * main-code prefix, writes the lines and then takes over the documents through a scratch table.
 * Rewriting or reopening the table replaces the object behind its alias, so code after such a step
 * fetches the table from the session again. Helpers that look up a part walk consecutive rows and
 * rely on the document's index order.
 */
#include "plans/plans.h"
#include "plans/plans_p.h"

#include "app/datafolder/index_rebuild.h"
#include "app/procedures/questions.h"
#include "document/container.h"
#include "document/conversion.h"
#include "document/document_table.h"
#include "document/table_rewrite.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"

#include <map>
#include <set>

namespace tarnok {

using document::field_text;
using document::position_code;
using xbase::field_def;
using xbase::field_type;
using xbase::table;
using xbase::value;

namespace {

constexpr const char* plan_title = "Keuringsplan";
constexpr long row_width = 50;

// Returns exactly 50 columns: shorter text gets blanks, and whatever lies beyond column 50 is cut,
// including an end mark appended to a row that is already full.
std::string fit(const std::string& row)
{
    return text::left(text::padr(row, row_width), row_width);
}

// A master line as it goes into a document.
struct master_line
{
    // The fields freq and verslag are filled for the site inspector's lines only and stay empty
    // for the supervising authority's.
    std::string number, text, actie, tijdstip, freq, verslag;
};

// The long text in opmerking wins; omschr serves only when opmerking is empty or blank.
std::string line_text(const table& t)
{
    const std::string long_text = text::rtrim(t.get("opmerking").as_string());
    return text::alltrim(long_text).empty() ? text::rtrim(t.get("omschr").as_string()) : long_text;
}

// A master table without the column yields an empty string, so tables with fewer columns can still
// be read.
std::string optional_field(const table& t, const char* name)
{
    return t.has_field(name) ? field_text(t, name) : std::string();
}

// Every live line of the master table in number order.
std::vector<master_line> read_lines(table& t, bool inspector)
{
    std::vector<master_line> out;
    std::vector<std::pair<std::string, master_line>> sorted;
    for (t.go_top(); !t.eof(); t.skip(1)) {
        master_line m{field_text(t, "volgnummer"),   line_text(t), optional_field(t, "actie"),
                      optional_field(t, "tijdstip"), {},           {}};
        if (inspector) {
            m.freq = optional_field(t, "frequentie");
            m.verslag = optional_field(t, "verslag");
        }
        // The sort key is the number as stored, not the trimmed one in the line, so padding in the
        // field takes part in the order. The sort is stable: lines with equal numbers keep their
        // table order.
        sorted.emplace_back(t.get("volgnummer").as_string(), std::move(m));
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [key, m] : sorted)
        out.push_back(std::move(m));
    return out;
}

// The link rows of a master table: main code (trimmed) to line numbers, in number order.
std::map<std::string, std::vector<std::string>> read_links(table& t)
{
    // Code and number are joined with a bar so that one sort orders by code and then by number.
    // The last bar splits them again, and the code is trimmed there. A blank main code therefore
    // ends up under the empty key, which the prefix matching in generate_points can find.
    std::vector<std::pair<std::string, std::string>> rows;
    for (t.go_top(); !t.eof(); t.skip(1))
        rows.emplace_back(t.get("hoofdcode").as_string() + "|" + t.get("volgnummer").as_string(),
                          field_text(t, "volgnummer"));
    std::stable_sort(rows.begin(), rows.end());
    std::map<std::string, std::vector<std::string>> by_code;
    for (const auto& [key, number] : rows)
        by_code[text::rtrim(key.substr(0, key.rfind('|')))].push_back(number);
    return by_code;
}

// A master table of the data folder, opened shared and read-only for the generation.
class master_tables
{
public:
    master_tables(xbase::session& s, const std::filesystem::path& folder) : s_(s)
    {
        for (const char* stem : {"plandir", "plandirh", "planopz", "planopzh"}) {
            // A table already open under this alias is used as it stands, with what its buffer
            // holds, and is not noted in opened_, so the destructor leaves it open for its user.
            if (s_.used(stem)) continue;
            xbase::open_options o;
            o.read_only = true;
            s_.open(folder / (std::string(stem) + ".dbf"), stem, o);
            opened_.push_back(stem);
        }
    }
    ~master_tables()
    {
        for (const std::string& alias : opened_)
            s_.close(alias);
    }
    // A copy would close the same aliases a second time when destroyed.
    master_tables(const master_tables&) = delete;
    master_tables& operator=(const master_tables&) = delete;
    table& get(const char* alias) { return s_.get(alias); }

private:
    xbase::session& s_;
    std::vector<std::string> opened_;
};

// The item heads of part "23" in document order, each with its codes for the site
// inspector's lines.
struct item_head
{
    // The indicatief keeps its stored width because plan_key counts from its end; the main code is
    // trimmed.
    std::string indicatief, main;
    std::vector<std::string> codes;
};

// Tests the length and excludes six zeros; the characters themselves are not checked. Callers pass
// trimmed text, so a shorter code padded with blanks does not qualify.
bool six_digit_code(const std::string& code)
{
    return text::len(code) == 6 && code != "000000";
}

// Walks part 23 once. A row with position 00 and line number 0 opens a head; the CC rows of kind W
// after it add the codes of their wpakket. A head without a six-character main code is still
// listed, and can gain codes from those rows.
std::vector<item_head> item_heads(table& t)
{
    std::vector<item_head> heads;
    if (!document::seek_row(t, "23")) return heads;
    for (; !t.eof() && field_text(t, "bestekdeel") == "23"; t.skip(1)) {
        const std::string ind = t.get("indicatief").as_string();
        const std::string position = position_code(text::rtrim(ind));
        if (position == "00" && t.get("regelnr").as_number() == 0) {
            item_head h{ind, field_text(t, "hoofdcode"), {}};
            if (six_digit_code(h.main)) h.codes.push_back(h.main);
            heads.push_back(std::move(h));
            continue;
        }
        if (heads.empty() || position != "CC" || field_text(t, "aard_regel") != "W") continue;
        item_head& h = heads.back();
        // A work row counts only for the head that shares its first six characters, so a row
        // following an unrelated head adds nothing.
        if (text::left(ind, 6) != text::left(h.indicatief, 6)) continue;
        const std::string code = text::rtrim(text::left(t.get("wpakket").as_string(), 6));
        if (six_digit_code(code) &&
            std::find(h.codes.begin(), h.codes.end(), code) == h.codes.end())
            h.codes.push_back(code);
    }
    return heads;
}

// Replaces the last two characters by KP: "21310100" becomes "213101KP", which places the points
// with their item.
std::string plan_key(const std::string& indicatief)
{
    const long n = text::len(indicatief);
    return text::left(indicatief, n - 2) + "KP";
}

// Writes a master line as its text rows under `key`.
void write_line(table& t, const std::string& key, const master_line& m, bool inspector)
{
    // Every text row carries the line's number in both hoofdcode and wpakket. Together with the
    // indicatief these tie the rows of one point together, and delkeuringspunt finds them by
    // exactly these three fields.
    const std::vector<std::string> rows = keuringsplan_rows(m.text);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        t.append_blank();
        t.set("bestekdeel", value("23"));
        t.set("indicatief", value(key));
        t.set("regelnr", value(static_cast<double>(i + 1)));
        t.set("hoofdcode", value(m.number));
        t.set("wpakket", value(m.number));
        t.set("tekst", value(rows[i]));
        // Continuation rows get kind 9 and stop here; the action, moment, frequency and reporting
        // stand on the first row alone.
        if (i > 0) {
            t.set("aard_regel", value("9"));
            continue;
        }
        t.set("aard_regel", value("4"));
        t.set("code_aanw", value("9"));
        t.set("kptijdstip", value(m.tijdstip));
        t.set("kpactie", value(m.actie));
        if (inspector) {
            t.set("kpfreq", value(m.freq));
            t.set("kpverslag", value(m.verslag));
        }
    }
}

// Columns are added a group at a time, and a group counts as present once its first column exists.
// A column added to an existing group here would therefore not reach tables that already have that
// group; it needs a group of its own.
const std::vector<std::vector<field_def>>& plan_column_groups()
{
    static const std::vector<std::vector<field_def>> groups = {
        {{"kpactie", field_type::character, 5, 0},
         {"kptijdstip", field_type::character, 50, 0},
         {"kpfreq", field_type::character, 25, 0},
         {"kpverslag", field_type::character, 25, 0}},
        {{"kpklaar", field_type::logical, 1, 0},
         {"kpuser", field_type::character, 25, 0},
         {"kpdatum", field_type::character, 10, 0},
         {"kpopmerk", field_type::character, 50, 0},
         {"kpcontrole", field_type::logical, 1, 0}},
        {{"kpartikel", field_type::character, 30, 0},
         {"kpafwijk", field_type::character, 10, 0},
         {"kphandel", field_type::character, 30, 0}},
    };
    return groups;
}

bool columns_missing(const table& t)
{
    for (const auto& group : plan_column_groups())
        if (!t.has_field(group.front().name)) return true;
    return false;
}

// Counts the consecutive rows of the part from the first one found, and leaves the table on the
// row after them.
long part_rows(table& t, const char* part)
{
    long n = 0;
    for (bool found = document::seek_row(t, part);
         found && !t.eof() && field_text(t, "bestekdeel") == part; t.skip(1))
        ++n;
    return n;
}

} // namespace

// Removes the files beside the copy whose stem begins with the copy's stem, whatever their
// extension: for "abc.dbf" also "abc.fpt" and "abc1.dbf". The copy's name must therefore not be
// the beginning of another file's name in that folder. Failed removals are passed over.
void remove_unpacked(const std::filesystem::path& copy)
{
    const std::string stem = copy.stem().string();
    std::error_code e;
    // The paths are collected first so that the folder does not change while it is being listed.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(copy.parent_path(), e))
        if (entry.path().stem().string().starts_with(stem)) files.push_back(entry.path());
    for (const auto& f : files)
        std::filesystem::remove(f, e);
}

// Removes the unbroken run of rows around the current one for which the test holds, and returns
// the record number of the row before it, or 0 when the run starts the table. The table is not
// left on a useful row, so the caller must position it.
long remove_run(table& t, const std::function<bool()>& in_run)
{
    while (!t.bof() && in_run())
        t.skip(-1);
    const long before = t.bof() ? 0 : t.recno();
    if (t.bof()) t.go_top();
    while (!t.eof() && !in_run())
        t.skip(1);
    // Blanking changes the fields the test and the index look at, so the record numbers are
    // gathered before the first row is blanked.
    std::vector<long> rows;
    for (; !t.eof() && in_run(); t.skip(1))
        rows.push_back(t.recno());
    for (long n : rows) {
        t.go(n);
        t.blank();
    }
    // The sweep goes through the whole table without filter or order, so free rows that were there
    // before the call are removed as well. Filter and order are put back afterwards.
    const auto filter = t.filter();
    const std::string order = t.order();
    t.clear_filter();
    t.set_order("");
    for (t.go_top(); !t.eof(); t.skip(1))
        if (document::is_free_row(t)) t.remove();
    if (filter) t.set_filter(filter);
    t.set_order(order);
    return before;
}

// Breaks the text at the last blank within 50 columns. Rows before the last end in a line feed
// where there is room, and the last row ends in a carriage return when its text is under 50
// characters. Empty text still gives one row, so a master line without text is written too.
std::vector<std::string> keuringsplan_rows(const std::string& text)
{
    std::vector<std::string> rows;
    std::string rest = text;
    while (text::len(rest) > row_width) {
        long at = 0;
        for (long p = row_width; p >= 1 && at == 0; --p)
            if (text::substr(rest, p, 1) == " ") at = p;
        // A word without a blank in the first 50 columns is cut hard. The row is then full, so fit
        // drops the line feed, and no character of the text is lost.
        if (at == 0) {
            rows.push_back(fit(text::left(rest, row_width) + "\n"));
            rest = text::substr(rest, row_width + 1);
            continue;
        }
        // With the last blank at column 46 the piece is 46 characters including that blank, plus
        // the line feed. With it at column 50 the piece is 49 characters plus the line feed.
        std::string piece = text::left(rest, at);
        // A full row keeps its line feed; the blank it follows gives way.
        if (at == row_width) piece = text::left(piece, at - 1);
        rows.push_back(fit(piece + "\n"));
        rest = text::substr(rest, at + 1);
    }
    rows.push_back(fit(rest + "\r"));
    return rows;
}

plans::plans(xbase::session& s, document_host& host, locals& l, content_window& w, plan_window& pw,
             document_settings settings, std::string catalogue)
    : bestek_content(s, host, l, w, std::move(catalogue)), s_(s), host_(host), l_(l), cw_(w),
      pw_(pw), settings_(std::move(settings))
{
}

// Fewer than three rows in part 68 means no documents worth asking about: invoegenkeuringsplan
// itself puts two rows there when the part is empty, and these are replaced without a question.
bool plans::wants_documents()
{
    table& t = s_.get(host_.name());
    if (part_rows(t, "68") < 3) return true;
    return xakkoord("Moeten de keuringsplandocumenten overschreven worden?", plan_title, 52) ==
           "J";
}

// Action 3 takes the documents from another document chosen by the user and generates points only
// if there is no plan yet; other actions generate from the master tables and use plandoc.dbf. The
// result is false when the choice is cancelled or generation is refused, but true when the user
// declines to overwrite an existing plan, in which case nothing has changed.
bool plans::invoegenkeuringsplan(int action)
{
    pw_.celbewerking_sluiten();
    const bool from_master = action != 3;
    if (l_.iskeuringsplan && from_master &&
        xakkoord("Dit bestek bevat al een keuringsplan.\rMoeten de keuringsplanpunten "
                 "overschreven worden?",
                 plan_title, 52) != "J")
        return true;
    busy_pointer_guard busy(pw_);
    table* t = &s_.select(host_.name());
    // Key, record number and filter are saved before anything moves the table, and the filter is
    // cleared so that hidden rows take part in the generation.
    const std::string key = document::zp1_key(*t);
    const long here = t->eof() ? 0 : t->recno();
    const bool on_plan_row = position_code(text::rtrim(field_text(*t, "indicatief"))) == "KP";
    const auto filter = t->filter();
    t->clear_filter();
    renewed_ = false;
    // Returns to the row the user was on. The filter comes back only if the table was neither
    // rewritten nor reopened. The record number is tried only for a row that was not a plan row,
    // since those are removed; otherwise the key is sought and the nearest row taken.
    auto put_back = [&](bool rewritten) {
        t = &s_.select(host_.name());
        rewritten = rewritten || renewed_;
        if (!rewritten && filter) t->set_filter(filter);
        t->set_order(document::tag_zp1);
        // Rows the generation removed may have moved the record numbers: the number
        // serves only while it still holds the row's key.
        if (!rewritten && !on_plan_row && here > 0 && here <= t->reccount()) {
            t->go(here);
            if (!t->deleted() && document::zp1_key(*t) == key) return;
        }
        xbase::seek_options near;
        near.near = true;
        t->seek(value(key), near);
    };

    bool documents = false;
    std::string source;
    // The source is chosen before any row is touched, so cancelling, or choosing the document
    // itself, leaves the table's contents as they were.
    if (action == 3) {
        documents = wants_documents();
        if (documents) {
            source = pw_.kies_keuringsplanbestek();
            if (source.empty() ||
                text::same_nocase(source, host_.originalfilename(), text::trimming::both)) {
                put_back(false);
                return false;
            }
        }
    }
    bool rewritten = false;
    if (from_master || !l_.iskeuringsplan) {
        try {
            if (!generate_points(t, rewritten)) {
                put_back(rewritten);
                return false;
            }
        } catch (...) {
            // After an exception the state of the table is unknown, so the saved record number is
            // not relied on.
            put_back(true);
            throw;
        }
    }
    if (from_master) {
        const std::filesystem::path plandoc = data_folder_of(settings_) / "plandoc.dbf";
        std::error_code e;
        // The file is tested first, so the overwrite question is not asked when there is nothing
        // to overwrite with.
        documents = std::filesystem::exists(plandoc, e) && wants_documents();
        source = plandoc.string();
    }
    // A refusal here does not undo the plan: the points stay, and the part is given its two basic
    // rows below if it is empty.
    if (documents) take_documents(action, source);
    t = &s_.select(host_.name());
    if (part_rows(*t, "68") == 0) {
        for (const auto& [line, caption] : {std::pair{0.0, ""}, {1.0, "Keuringsplandocumenten"}}) {
            t->append_blank();
            t->set("bestekdeel", value("68"));
            t->set("regelnr", value(line));
            t->set("tekstrtf", value(std::string(caption)));
        }
    }
    t->go_top();
    postnaarrtf("23", "");
    put_back(rewritten);
    pw_.undo_reset();
    l_.iskeuringsplan = true;
    host_.set_ischanged(true);
    pw_.toon_keuringsplan();
    return true;
}

// A rewrite is due when a plan column group is missing or the table is already held exclusively.
// Without one the shared table is enough and the result is true at once.
bool plans::hold_for_rewrite(bool& rewrite)
{
    table& t = s_.get(host_.name());
    rewrite = columns_missing(t) || t.mode() == xbase::open_mode::exclusive;
    return !rewrite || hold_exclusively(plan_title);
}

bool plans::hold_exclusively(const std::string& title)
{
    table& t = s_.get(host_.name());
    if (t.mode() == xbase::open_mode::exclusive) return true;
    // A shared table is rewritten only while no one else has it open.
    const std::filesystem::path file = t.path();
    // Set before the attempt, because even a failed reopening may have closed the table; put_back
    // then no longer trusts the old filter and record number.
    renewed_ = true;
    try {
        document::reopen_exclusively(s_, host_.name());
        return true;
    } catch (const xbase::error& e) {
        // Only a denied access is taken as another user's hold on the file; other errors go on to
        // the caller.
        if (e.number() != xbase::err_access_denied) throw;
    }
    if (!s_.used(host_.name())) s_.open(file, host_.name()).set_order(document::tag_zp1);
    xakkoord("De tabel kan nu niet worden aangepast: het bestek is ook door een ander geopend.",
             title, 48);
    return false;
}

void plans::add_plan_columns(bool rewrite)
{
    if (!rewrite) return;
    table& t = s_.get(host_.name());
    std::vector<field_def> fields = t.fields();
    for (const auto& group : plan_column_groups())
        if (!t.has_field(group.front().name))
            fields.insert(fields.end(), group.begin(), group.end());
    rewrite_document(fields);
}

// Ends with the table selected, in zp1 order and, under direct access, shared again. References to
// the table obtained before the call must not be used after it.
void plans::rewrite_document(const std::vector<field_def>& fields)
{
    document::rewrite_beside(s_, host_.name(), fields, {},
                             settings_.isdirectaccess ? xbase::open_mode::shared
                                                      : xbase::open_mode::exclusive);
    s_.select(host_.name());
    indexbst(s_, index_folders{data_folder_of(settings_), {}});
    // The rebuild holds the table exclusively; in place it is shared again.
    table& built = s_.get(host_.name());
    if (settings_.isdirectaccess && built.mode() == xbase::open_mode::exclusive) {
        const std::filesystem::path file = built.path();
        s_.close(host_.name());
        s_.open(file, host_.name());
    }
    s_.select(host_.name()).set_order(document::tag_zp1);
}

// Replaces all KP rows by newly matched ones. What can refuse, a missing master table or a
// document held by someone else, is checked before the first row is removed. The caller's pointer
// is renewed along the way, as a rewrite replaces the table.
bool plans::generate_points(table*& t, bool& rewritten)
{
    for (const char* stem : {"plandir", "plandirh", "planopz", "planopzh"}) {
        std::error_code e;
        if (s_.used(stem) ||
            std::filesystem::exists(data_folder_of(settings_) / (std::string(stem) + ".dbf"), e))
            continue;
        xakkoord("De tabel " + std::string(stem) + " ontbreekt in de datamap.", plan_title, 48);
        return false;
    }
    bool rewrite = false;
    if (!hold_for_rewrite(rewrite)) return false;
    master_tables masters(s_, data_folder_of(settings_));
    t = &s_.select(host_.name());
    t->set_order("");
    for (t->go_top(); !t->eof(); t->skip(1))
        if (position_code(text::rtrim(field_text(*t, "indicatief"))) == "KP") t->remove();
    rewritten = rewrite;
    add_plan_columns(rewrite);
    t = &s_.select(host_.name());
    t->set_order(document::tag_zp1);

    const std::vector<item_head> heads = item_heads(*t);
    // Holds each beginning of the heads' main codes, the empty one included. A head "213101" gives
    // "", "2", "21" and so on, so a line linked to "21" applies and one linked only to "22" does
    // not.
    std::set<std::string> head_prefixes;
    for (const item_head& h : heads)
        for (long n = 0; n <= static_cast<long>(text::len(h.main)); ++n)
            head_prefixes.insert(text::left(h.main, n));

    t->append_blank();
    t->set("bestekdeel", value("23"));
    t->set("indicatief", value("0     KP"));
    t->set("regelnr", value(1.0));
    t->set("hoofdcode", value("0"));
    t->set("tekst", value("Algemene aandachtspunten"));
    t->set("aard_regel", value("0"));
    t->set("code_aanw", value("0"));

    // The links run from code to numbers; they are turned round here so that each line can be
    // asked for its codes.
    const auto direction_links = read_links(masters.get("plandirh"));
    std::map<std::string, std::vector<std::string>> codes_of;
    for (const auto& [code, numbers] : direction_links)
        for (const std::string& n : numbers)
            codes_of[n].push_back(code);
    for (const master_line& m : read_lines(masters.get("plandir"), false)) {
        const auto codes = codes_of.find(m.number);
        // A supervising line without links applies to every document. One with links needs at
        // least one that begins a head's main code.
        bool applies = codes == codes_of.end();
        if (!applies)
            for (const std::string& c : codes->second)
                applies = applies || head_prefixes.count(c) > 0;
        if (applies) write_line(*t, "000000KP", m, false);
    }

    // Of several lines with the same number the first is kept.
    std::map<std::string, master_line> inspector;
    for (master_line& m : read_lines(masters.get("planopz"), true))
        inspector.emplace(m.number, std::move(m));
    const auto inspector_links = read_links(masters.get("planopzh"));
    std::set<std::string> under_items;
    for (const item_head& h : heads) {
        std::set<std::string> here;
        // Codes are tried from the empty beginning to the full length, so general links come
        // before specific ones. Unlike the supervising lines, an inspector's line without links is
        // never written.
        for (const std::string& code : h.codes)
            for (long n = 0; n <= static_cast<long>(text::len(code)); ++n) {
                const auto links = inspector_links.find(text::left(code, n));
                if (links == inspector_links.end()) continue;
                for (const std::string& number : links->second) {
                    const auto line = inspector.find(number);
                    // A line reached through several codes or beginnings is written once under an
                    // item.
                    if (line == inspector.end() || here.count(number)) continue;
                    // With frequency "1" a line is written once in the whole document, under the
                    // first item it matches; other lines return under each matching item.
                    if (line->second.freq == "1" && under_items.count(number)) continue;
                    write_line(*t, plan_key(h.indicatief), line->second, true);
                    here.insert(number);
                    under_items.insert(number);
                }
            }
    }
    return true;
}

// Replaces part 68 by that of the source. The new rows are first copied and converted in a scratch
// table, so the old ones are removed only once the source has proved readable and not empty.
// Failures give false, with a message only for action 3.
bool plans::take_documents(int action, const std::string& source)
{
    const std::filesystem::path given(source);
    const std::optional<std::filesystem::path> file = openbestand(given);
    if (!file) {
        if (action == 3)
            xakkoord("Het bestand " + source + " kan niet worden geopend.", plan_title, 48);
        return false;
    }
    const std::string from_alias = "__kpbron__", scratch_alias = "__kpdoc__";
    const std::filesystem::path scratch(host_.temporyfilename() + "kp.dbf");
    // Runs on every way out: the tables are closed before their files are removed. The unpacked
    // path is set only when openbestand returned another path than the one given, so the user's
    // own file is not deleted.
    struct cleanup
    {
        xbase::session& s;
        const std::string &from, &copy_alias;
        std::filesystem::path scratch, unpacked;
        ~cleanup()
        {
            s.close(from);
            s.close(copy_alias);
            std::error_code e;
            for (const char* ext : {".dbf", ".fpt", ".cdx"})
                std::filesystem::remove(std::filesystem::path(scratch).replace_extension(ext), e);
            if (!unpacked.empty()) remove_unpacked(unpacked);
        }
    } done{s_, from_alias, scratch_alias, scratch,
           *file != given ? *file : std::filesystem::path()};

    table* from = nullptr;
    // The standard file is tried twice, its errors passed over.
    for (int attempt = 0; attempt < (action == 3 ? 1 : 2) && !from; ++attempt) {
        try {
            xbase::open_options o;
            o.read_only = true;
            from = &s_.open(*file, from_alias, o);
        } catch (const std::exception& e) {
            if (action == 3) xakkoord(e.what(), plan_title, 48);
        }
    }
    if (!from) return false;
    auto part68 = [](const table& row) { return field_text(row, "bestekdeel") == "68"; };
    long found = 0;
    for (from->go_top(); !from->eof(); from->skip(1))
        found += part68(*from);
    if (found == 0) {
        if (action == 3) xakkoord("Dit bestek bevat geen keuringsplandocumenten.", plan_title, 64);
        return false;
    }
    // The conversion works on the scratch copy, as the source is opened read-only.
    xbase::copy_structure(*from, scratch);
    xbase::open_options o;
    o.mode = xbase::open_mode::exclusive;
    table& copy = s_.open(scratch, scratch_alias, o);
    xbase::append_from(copy, *from, part68);
    document::converteernaarrtf(s_, scratch_alias, settings_);

    table& t = s_.select(host_.name());
    std::vector<long> old_rows;
    for (bool at = document::seek_row(t, "68"); at && !t.eof() && part68(t); t.skip(1))
        old_rows.push_back(t.recno());
    for (long n : old_rows) {
        t.go(n);
        t.remove();
    }
    // Fetched again by alias after the conversion, as the earlier reference may no longer be the
    // open table.
    table& rows = s_.get(scratch_alias);
    const bool rich = rows.has_field("tekstrtf");
    rows.set_order("");
    for (rows.go_top(); !rows.eof(); rows.skip(1)) {
        t.append_blank();
        t.set("bestekdeel", value("68"));
        t.set("indicatief", rows.get("indicatief"));
        t.set("regelnr", rows.get("regelnr"));
        t.set("tekstrtf", rows.get(rich ? "tekstrtf" : "tekst"));
        if (rows.has_field("inspring")) t.set("inspring", rows.get("inspring"));
    }
    return true;
}

void plans::addkpregel()
{
    pw_.nieuwe_kpregel();
}

// Deletes the whole point, all its text rows, after confirmation, and goes to the row before it or
// to the top when there is none.
void plans::delkeuringspunt()
{
    table& t = s_.select(host_.name());
    if (t.eof()) return;
    const std::string number = field_text(t, "hoofdcode");
    if (xakkoord("Keuringspunt " + number + " verwijderen?", "Verwijderen", 36) != "J") return;
    // The values are copied before the run is walked, because the test reads whatever row is
    // current at that moment.
    const value ind = t.get("indicatief"), main = t.get("hoofdcode"), package = t.get("wpakket");
    const long before = remove_run(t, [&] {
        return t.get("indicatief") == ind && t.get("hoofdcode") == main &&
               t.get("wpakket") == package;
    });
    if (before > 0)
        t.go(before);
    else
        t.go_top();
    host_.set_ischanged(true);
    pw_.verversen();
}

} // namespace tarnok
