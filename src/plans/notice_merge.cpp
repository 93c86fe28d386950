// The merge of a notice of information into the document: its changed items replace the
// document's, the items it only withdraws are removed. The notice is read from a copy in
// the temp folder, so that the chosen file stays as it was.

#include "plans/plans.h"
#include "plans/plans_p.h"

#include "app/datafolder/index_rebuild.h"
#include "app/procedures/questions.h"
#include "app/settings/recent_files.h"
#include "document/container.h"
#include "document/conversion.h"
#include "document/document_table.h"
#include "document/schema_upgrade.h"
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/query.h"
#include "platform/xml/document.h"

#include <filesystem>
#include <map>
#include <random>
#include <set>

namespace tarnok {

using document::field_text;
using document::position_code;
using xbase::table;
using xbase::value;
namespace fs = std::filesystem;

namespace {

// The three names serve different places: the first titles the question and closing messages, the
// second the refusals in open_memorandum and fresh_memorandum, the third is the cursor that
// take_changed_rows fills and merge_item reads.
constexpr const char* merge_title = "Inlezen Nota van Inlichtingen";
constexpr const char* refusal_title = "Inlezen nota van inlichtingen";
constexpr const char* scratch_alias = "__tmp2__";
const std::string line_break = "\r\n";

// The five paragraphs of the explanation, each pair separated by two line breaks `br`.
std::string explanation(const std::string& br)
{
    return "Alleen de werkbeschrijvingen worden aangepast, dus niet deel 1, 2.1 of de "
           "bepalingen.Deze kunnen zonodig met kopiëren worden toegevoegd." +
           br + br +
           "Indien een post alleen als wijzigingspost voorkomt, dan wordt de post verwijderd." +
           br + br +
           "Gewijzigde posten c.q. deficodes worden ingevoegd in het bestek. Eventueel al "
           "bestaande postenof deficodes worden daarbij zonodig overschreven." +
           br + br +
           "De hoofdtekst wordt alleen overschreven als de hoofdtekst uit de nota uit meer dan "
           "1 regel bestaat,of wanneer van die ene regel de tekst, de hoeveelheid, de eenheid "
           "of de verrekenmethode afwijktvan het bestek waarin de nota wordt ingelezen." +
           br + br +
           "Aan het einde van het invoegen wordt u gevraagd om dit bestek onder een andere naam "
           "tebewaren. Het is aan te raden om het originele bestek origineel te houden!";
}

// The last two characters of keys whose rows belong to an item but are not its text. OA, OB and OC
// are the codes that the note commands write.
const std::set<std::string> companion_codes = {"CC", "VG", "KP", "QQ", "ZZ",
                                               "OA", "OB", "OC", "FF"};

// Looking from the right makes the test work for a notice's nine-character key and for the
// document's eight-character key alike.
bool companion(const std::string& key)
{
    return companion_codes.contains(text::right(key, 2));
}

std::string upper_extension(const std::string& file)
{
    return text::upper(fs::path(file).extension().string());
}

// "_" and eight characters that name no file in the folder yet.
fs::path unique_stem(const fs::path& folder)
{
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::random_device rd;
    std::mt19937 gen(rd());
    std::uniform_int_distribution<int> pick(0, 35);
    for (;;) {
        std::string stem = "_";
        for (int i = 0; i < 8; ++i)
            stem += digits[pick(gen)];
        if (!fs::exists(folder / (stem + ".bst"))) return folder / stem;
    }
}

// The table file and its memo and index companions of `from` (found without regard to
// case) copied under `to` + ".bst", ".fpt", ".cdx"; false when the table itself is missing.
bool copy_table_files(const fs::path& from, const fs::path& to)
{
    // The table gets the extension .bst whatever it had, so that the template dnota.dbf ends up as
    // a .bst too. concat changes the path it is called on, hence the fresh fs::path(to) for each
    // name.
    std::error_code e;
    fs::copy_file(from, fs::path(to).concat(".bst"), fs::copy_options::overwrite_existing, e);
    if (e) return false;
    const std::string stem = text::lower(from.stem().string());
    for (const auto& entry : fs::directory_iterator(from.parent_path(), e)) {
        const std::string name = text::lower(entry.path().filename().string());
        for (const char* ext : {".fpt", ".cdx"})
            if (name == stem + ext)
                fs::copy_file(entry.path(), fs::path(to).concat(ext),
                              fs::copy_options::overwrite_existing, e);
    }
    return true;
}

void remove_table_files(const fs::path& stem)
{
    // The error code overload keeps a file that is missing or still in use from throwing; this
    // matters because merge_state's destructor calls here.
    std::error_code e;
    for (const char* ext : {".bst", ".fpt", ".cdx", ".dbf"})
        fs::remove(fs::path(stem).concat(ext), e);
}

fs::path find_nocase(const fs::path& folder, const std::string& name)
{
    // An unreadable folder ends the loop at once through the error code, and gives the same empty
    // path as a name that is not found.
    std::error_code e;
    const std::string wanted = text::lower(name);
    for (const auto& entry : fs::directory_iterator(folder, e))
        if (text::lower(entry.path().filename().string()) == wanted) return entry.path();
    return {};
}

bool same_file(const std::string& a, const std::string& b)
{
    // equivalent recognises one file under two names, such as a link, but needs the files to
    // exist. When it says no or fails, the normalised paths are compared without regard to case,
    // so that "C:\werk\.\a.bst" equals "c:\WERK\A.BST".
    std::error_code e;
    if (fs::equivalent(a, b, e)) return true;
    return text::upper(fs::absolute(a, e).lexically_normal().string()) ==
           text::upper(fs::absolute(b, e).lexically_normal().string());
}

// Drops every zero, wherever it stands: "05" gives "5" and "50" gives "5" as well. Only a log line
// uses the result, so it must not serve as a key.
std::string without_zeros(std::string s)
{
    std::erase(s, '0');
    return s;
}

// The rows of `from` (by record) appended to `to`, field by field of the same name.
void append_rows(table& to, table& from, const std::vector<long>& rows)
{
    // The field pairs are worked out once, before the rows. A field that the target lacks or holds
    // in another type is left out, and stays blank in the new rows.
    std::vector<std::pair<int, int>> fields;
    for (int f = 0; f < from.field_count(); ++f) {
        const int t = to.field_index(from.field(f).name);
        if (t >= 0 && to.field(t).type == from.field(f).type) fields.emplace_back(f, t);
    }
    // The rows come in the order of the given record numbers, and each one moves the position of
    // both tables. A null outside the character fields is not copied, so the blank of the appended
    // row remains.
    for (const long r : rows) {
        from.go(r);
        to.append_blank();
        for (const auto& [f, t] : fields) {
            // A character value narrows to the document's width by its trailing blanks.
            if (from.field(f).type == xbase::field_type::character)
                to.set(t, value(text::rtrim(from.get(f).as_string())));
            else if (!from.is_null(f))
                to.set(t, from.get(f));
        }
    }
    to.flush();
}

// The texts as read: a head the window stored as rich text and a notice's plain one of the
// same words are the same text; trailing blanks and line ends do not count.
bool same_text(const table& a, const table& b)
{
    // Both tables are read at their current row, so the caller must have positioned them before
    // the comparison.
    auto read = [](const table& t) {
        std::string s = rtf::rtf2tekst(t.get("tekstrtf").as_string());
        while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n'))
            s.pop_back();
        return s;
    };
    return read(a) == read(b);
}

// The quantity code and quantity a notice's item gets once opened, as the unit column
// stores them: the document's items had theirs so, and only a change beyond it is one.
struct opened_quantity
{
    std::string code;
    double quantity;
};

// Works on the current row. A row in EUR with code "V" and quantity 1500, under a key that does
// not start with "95", becomes code "N" and quantity 0; with code "A" it keeps the "A".
opened_quantity opened(const table& t)
{
    opened_quantity o{field_text(t, "code_hvh"), t.get("hoeveelhd").as_number()};
    // Provisional sums keep their amount as quantity, and their code, when opened.
    const std::string key = field_text(t, "indicatief");
    if (text::upper(field_text(t, "eenheid")) == "EUR" && !key.starts_with("95")) {
        if (o.code != "N" && o.code != "A") o.code = "N";
        o.quantity = 0;
    }
    // Comes last because it overrules the code chosen above: a key starting with "310011" has "1"
    // as its sixth character and gets "I", one starting with "310010" keeps its code.
    if (text::substr(key, 6, 1) != "0") o.code = "I";
    return o;
}

} // namespace

// What one merge holds: the notice's copy (removed on every road), the log and the items
// to recalculate.
struct plans::merge_state
{
    xbase::session& s;
    fs::path copy; // the notice's table copy without extension; its stem is its alias
    std::string alias;
    std::string log;
    // Item numbers, the first six characters of the key, whose head was replaced. They are worked
    // through only after all items are merged and the document's filter is back.
    std::vector<std::string> recalculate;
    // The records of each item's rows in the scratch cursor, first and last.
    std::map<std::string, std::pair<long, long>> runs;

    ~merge_state()
    {
        // The cursor and the table are closed before the files go, since an open table keeps its
        // files in use. After a completed merge invoegennota has emptied alias and copy, so that
        // nothing is closed or removed twice.
        xbase::close_cursor(s, scratch_alias);
        if (!alias.empty() && s.used(alias)) s.close(alias);
        if (!copy.empty()) remove_table_files(copy);
    }
};

// Makes an empty notice for the two text formats to be read into: the template is copied, opened
// and stripped of its items. Path and alias are stored in the merge state before anything can
// fail, so that its destructor also clears a half-made copy.
bool plans::fresh_memorandum(merge_state& m, bool bring_up_to_date)
{
    const fs::path templ = find_nocase(data_folder_of(settings_), "dnota.dbf");
    m.copy = unique_stem(fs::path(host_.temporyfilename()).parent_path());
    m.alias = m.copy.stem().string();
    if (templ.empty() || !copy_table_files(templ, m.copy)) {
        xakkoord("De lege nota van inlichtingen (dnota) ontbreekt in de gegevensmap.",
                 refusal_title, 48);
        return false;
    }
    // Exclusive use is what pack below requires, and drop_field in open_memorandum changes the
    // table's structure as well.
    xbase::open_options o;
    o.mode = xbase::open_mode::exclusive;
    s_.open(fs::path(m.copy).concat(".bst"), m.alias, o);
    s_.select(m.alias);
    if (bring_up_to_date) document::testbestek1(s_, host_, settings_);
    table& n = s_.select(m.alias);
    // Goes by record number, so that neither an index order nor the removals affect which rows are
    // visited; remove only marks a row, and the count stays the same until pack.
    for (long r = 1; r <= n.reccount(); ++r) {
        n.go(r);
        if (n.deleted()) continue;
        const std::string part = field_text(n, "bestekdeel");
        // A comparison of texts, which works because the parts are two digits: "01" to "04" stay,
        // "05" or "23" go. Rows without a key stay in every part.
        const bool settings = part >= "01" && part <= "04";
        if (!settings && !field_text(n, "indicatief").empty()) n.remove();
    }
    // Takes the marked rows out for good, so that the reader starts on a table holding just the
    // settings.
    n.pack();
    return true;
}

// On true the notice is open under m.alias, as a table in the temp folder. On false the copy may
// exist and even be open; the caller closes it and the merge state removes it.
bool plans::open_memorandum(merge_state& m, const std::string& file)
{
    const std::string ext = upper_extension(file);
    if (ext == ".BST") {
        // The result is either the chosen file itself or an unpacked copy of it. Only the latter
        // may be removed further on, hence the comparison of the two paths.
        const std::optional<fs::path> unpacked = openbestand(fs::path(file));
        if (!unpacked) {
            xakkoord("Dit is geen nota van inlichtingen", refusal_title, 64);
            return false;
        }
        m.copy = unique_stem(fs::path(host_.temporyfilename()).parent_path());
        m.alias = m.copy.stem().string();
        const bool copied = copy_table_files(*unpacked, m.copy);
        // Happens before the result of the copying is looked at, so that the unpacked files also
        // go when that failed.
        if (*unpacked != fs::path(file)) remove_unpacked(*unpacked);
        if (!copied) return false;
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        table& t = s_.open(fs::path(m.copy).concat(".bst"), m.alias, o);
        // The width of the key tells the two kinds apart: a notice has six characters of item, one
        // for the change and two of position code, nine together. A bill of quantities lacks the
        // change character.
        if (t.field(t.require_field("indicatief")).width != 9) {
            xakkoord("Dit is geen nota van inlichtingen", refusal_title, 64);
            return false;
        }
        return true;
    }
    if (ext == ".NSU") {
        // Without the upgrade, since the reader wants the older layout; the XML branch below asks
        // for it.
        if (!fresh_memorandum(m, false)) return false;
        // The text reader writes the older layout, a row a printed line in `tekst`; only a
        // table without the rich-text fields is joined into `tekstrtf` by the conversion.
        table& n = s_.get(m.alias);
        for (const char* field : {"tekstrtf", "niet", "maxvrij"})
            if (n.has_field(field)) n.drop_field(field);
        return pw_.imp_rsu("\"" + file + "\"", m.copy.string());
    }
    if (ext == ".NSX") {
        auto refuse = [&](const std::string& why) {
            xakkoord(padnaaminkorten(file, 30) + "\r" + why, "Openen", 48);
            return false;
        };
        std::string root;
        // The file is parsed and judged before fresh_memorandum, so that a wrong file is refused
        // without a table being made.
        try {
            const xml::document d = xml::document::parse_file(file);
            if (d.root().children().empty()) return refuse("NSX-bestand is leeg.");
            // A root can have children and still hold no element, for instance just white space or
            // a comment; that counts as empty too.
            bool element = false;
            for (const xml::node& c : d.root().children())
                element = element || c.is_element();
            if (!element) return refuse("NSX-bestand is leeg.");
            root = d.root().name();
        } catch (const std::exception&) {
            return refuse("NSX-bestand is niet correct.");
        }
        // Only the beginning of the root's name is compared, so any name that continues after
        // "raw.nvi" is accepted.
        if (!root.starts_with("raw.nvi")) {
            xakkoord("Dit is geen nota van inlichtingen", refusal_title, 64);
            return false;
        }
        if (!fresh_memorandum(m, true)) return false;
        return pw_.imp_rsx(file, m.copy.string());
    }
    return false;
}

// Removes all rows whose key starts with the six characters of the item, its notes and other
// companions included. The document must be in the order zp1 without a filter, as invoegennota
// sets it, because the walk stops at the first row of another item.
void plans::remove_item(merge_state& m, const std::string& item)
{
    table& d = s_.get(host_.name());
    // The record numbers are gathered first and the rows removed afterwards, so that the walk
    // never has to step on from a row it has just removed.
    std::vector<long> rows;
    for (bool hit = document::seek_row(d, "23" + item); hit && !d.eof(); d.skip()) {
        if (field_text(d, "bestekdeel") != "23" || !field_text(d, "indicatief").starts_with(item))
            break;
        rows.push_back(d.recno());
    }
    for (const long r : rows) {
        d.go(r);
        d.remove();
    }
    m.log += "Verwijderd: postnr" + item + line_break;
}

// Gathers the changed rows of part 23, those with "1" as seventh character of the key, in a cursor
// that merge_item may alter freely while the notice itself stays intact for the list of heads.
void plans::take_changed_rows(merge_state& m)
{
    table& memo = s_.get(m.alias);
    table& scratch = xbase::select(s_, m.alias)
                         .where([&] {
                             const std::string key = field_text(memo, "indicatief");
                             return field_text(memo, "bestekdeel") == "23" &&
                                    text::substr(key, 7, 1) == "1" && !companion(key);
                         })
                         .order_by("indicatief")
                         .order_by("wpakket")
                         .order_by("hoofdcode")
                         .order_by("regelnr")
                         .temp_folder(fs::path(host_.temporyfilename()).parent_path())
                         .into_cursor(scratch_alias);
    // The rows come in key order: each item's rows are one run of records.
    for (scratch.go_top(); !scratch.eof(); scratch.skip()) {
        const std::string key = field_text(scratch, "indicatief");
        // Leaves out the change character, which gives the document's form of the key: "310011100"
        // becomes "31001100". From here on the cursor's keys can be looked up in the document
        // directly.
        scratch.set("indicatief", value(text::left(key, 6) + text::substr(key, 8)));
        // try_emplace stores a run only at the item's first row and leaves an existing one alone;
        // the line after it moves the end. Rows 4, 5 and 6 of one item give (4,4), then (4,5) and
        // (4,6).
        auto [run, added] =
            m.runs.try_emplace(text::left(key, 6), scratch.recno(), scratch.recno());
        run->second.second = scratch.recno();
    }
}

// Clears from the document what the changed rows replace, then appends those rows. The head and
// the texts are judged apart, so that an unchanged head keeps the document's own row.
void plans::merge_item(merge_state& m, const std::string& item)
{
    const auto run = m.runs.find(item);
    // An item can be listed twice in the notice without any changed row; it has no run then, and
    // the document's item stays untouched.
    if (run == m.runs.end()) return;
    table& scratch = s_.get(scratch_alias);
    // Not a structured binding: clang before 16 takes none into a lambda.
    const long first = run->second.first, last = run->second.second;
    // The live scratch rows of the item, in key order.
    auto rows = [&] {
        // Reads the marks anew at each call, because the head may have been removed in between. It
        // leaves the cursor on the last record of the run, so callers must go to their row again.
        std::vector<long> out;
        for (long r = first; r <= last; ++r) {
            scratch.go(r);
            if (!scratch.deleted()) out.push_back(r);
        }
        return out;
    };
    table& d = s_.get(host_.name());
    const std::string prefix = "Aangepast: postnr  " + item;
    // Removes the document's rows under the key for which keep answers true; despite its name,
    // keep picks the rows that go. The key is a beginning: six characters cover the whole item,
    // eight a single position.
    auto doc_rows = [&](const std::string& key, auto keep) {
        std::vector<long> found;
        for (bool hit = document::seek_row(d, "23" + key); hit && !d.eof(); d.skip()) {
            if (field_text(d, "bestekdeel") != "23" ||
                !field_text(d, "indicatief").starts_with(key))
                break;
            if (keep(d)) found.push_back(d.recno());
        }
        for (const long r : found) {
            d.go(r);
            d.remove();
        }
    };
    auto is_head = [](const table& t) {
        return position_code(field_text(t, "indicatief")) == "00" &&
               t.get("regelnr").as_number() == 0;
    };

    // The cursor is sorted by key and line number, so the first record of the run stands for the
    // item's head. When the document lacks that key there is nothing to compare, and the head is
    // simply appended.
    scratch.go(first);
    if (document::seek_row(d, "23" + field_text(scratch, "indicatief"))) {
        const opened_quantity notice = opened(scratch);
        // Everything must agree for the document's head to stay. The quantity and code are
        // compared with the values from opened, as the raw ones of a provisional sum would always
        // look changed.
        const bool same = same_text(d, scratch) &&
                          d.get("hoeveelhd").as_number() == notice.quantity &&
                          field_text(d, "hoofdcode") == field_text(scratch, "hoofdcode") &&
                          field_text(d, "eenheid") == field_text(scratch, "eenheid") &&
                          field_text(d, "code_hvh") == notice.code;
        if (same) {
            // The head in the document stays, so the notice's is taken out of the cursor;
            // append_rows would otherwise add a second one.
            for (const long r : rows()) {
                scratch.go(r);
                if (is_head(scratch)) scratch.remove();
            }
        } else {
            m.log +=
                prefix + " andere romptekst, eenheid code hoveelheid of hoeveelheid" + line_break;
            // Removes just row 0 of the main position; the text lines are dealt with below. The
            // notice's head is still in the cursor and takes its place.
            doc_rows(item + "00", is_head);
            m.recalculate.push_back(item);
        }
    }

    const std::vector<long> live = rows();
    for (std::size_t i = 0; i < live.size(); ++i) {
        scratch.go(live[i]);
        if (scratch.get("regelnr").as_number() != 1) continue;
        const std::string key = field_text(scratch, "indicatief");
        // A position that the document does not have, or no longer has, needs no clearing; its
        // rows are added at the end.
        if (!document::seek_row(d, "23" + key)) continue;
        if (text::rtrim(d.get("hoofdcode").as_string()) !=
            text::rtrim(scratch.get("hoofdcode").as_string())) {
            m.log += prefix + " andere hoofdcode" + line_break;
            doc_rows(item, [](const table&) { return true; });
            continue;
        }
        auto text_lines = [&](const table& t) {
            return field_text(t, "indicatief") == key && t.get("regelnr").as_number() > 0;
        };
        if (position_code(key) == "00") {
            bool longer = false;
            if (i + 1 < live.size()) {
                scratch.go(live[i + 1]);
                longer = scratch.get("regelnr").as_number() > 1;
            }
            if (longer) {
                m.log += prefix + " hoofdtekst " + line_break;
                doc_rows(key, text_lines);
            } else {
                doc_rows(key, [&](const table& t) {
                    return field_text(t, "indicatief") == key && t.get("regelnr").as_number() == 1;
                });
            }
        } else {
            m.log += prefix + " deficode " + without_zeros(position_code(key)) + line_break;
            doc_rows(key, text_lines);
        }
    }
    // Must come after all removals: the new rows carry the same keys and line numbers, and
    // doc_rows would remove them again.
    append_rows(d, scratch, rows());
}

// Asks, reads the notice into a temporary table, merges item by item, recalculates and offers to
// save under another name. True means that the merge was carried out, also when that saving did
// not happen.
bool plans::invoegennota()
{
    pw_.celbewerking_sluiten();
    if (xakkoord(explanation("\r"), merge_title, 64 + 1) != "J") return false;
    const std::string file = pw_.frmcommondialog(6);
    // A cancelled choice and the document's own file both end the command without a message,
    // before anything has changed.
    if (file.empty() || same_file(file, host_.originalfilename())) return false;
    if (!fs::exists(file)) {
        xakkoord("Dit bestand bestaat niet.", merge_title, 64);
        return false;
    }

    table& d = s_.select(host_.name());
    // The filter is lifted during the merge, since rows hidden by it must be found and replaced as
    // well. The key is kept beside the record number for the case that the merge removes the
    // current row.
    const auto filter = d.filter();
    const long remembered = d.recno();
    const std::string remembered_key =
        d.eof() || d.bof() ? std::string()
                           : field_text(d, "bestekdeel") + field_text(d, "indicatief");
    d.clear_filter();
    // Every refusal leaves the table as it was: filtered, positioned and selected.
    auto put_back = [&] {
        table& t = s_.select(host_.name());
        if (filter) t.set_filter(filter);
        // At the end of the file recno is one more than reccount, and there is no such record to
        // go back to.
        if (remembered <= t.reccount()) t.go(remembered);
    };
    merge_state m{s_, {}, {}, {}, {}, {}};
    m.log = "Bestek: " + fs::path(host_.originalfilename()).filename().string() + line_break +
            "Nota: " + file + line_break + line_break;
    if (!open_memorandum(m, file)) {
        // Closed here already, so that put_back can select the document afterwards as the last
        // step.
        if (!m.alias.empty() && s_.used(m.alias)) s_.close(m.alias);
        put_back();
        return false;
    }

    const index_folders folders{data_folder_of(settings_), {}};
    // The order matters: the texts are converted first and the indexes built after that, as zp1 is
    // needed from here on. indexbst gets no alias, so the copy is selected again right before it.
    s_.select(m.alias);
    document::converteernaarrtf(s_, m.alias, settings_);
    s_.select(m.alias);
    indexbst(s_, folders);
    table& memo = s_.get(m.alias);
    memo.set_order("zp1");
    // remove_item and merge_item seek on part and key and then walk on through adjoining rows,
    // which works only in this order.
    d.set_order("zp1");
    // Done before take_changed_rows, so that the cursor, and through append_rows the document,
    // receives the mark as well.
    if (memo.has_field("inraam"))
        for (memo.go_top(); !memo.eof(); memo.skip())
            if (field_text(memo, "bestekdeel") == "23" &&
                position_code(field_text(memo, "indicatief")) == "00" &&
                memo.get("regelnr").as_number() <= 1)
                memo.set("inraam", value(1.0));

    take_changed_rows(m);
    struct head
    {
        std::string item;
        bool changed;
    };
    // The list is made in full before the document is touched. Only rows with line number 0 count,
    // and companions are passed over, so that their rows do not make an item seem to occur twice.
    std::vector<head> heads;
    for (document::seek_row(memo, "23"); !memo.eof(); memo.skip()) {
        if (field_text(memo, "bestekdeel") != "23") break;
        const std::string key = field_text(memo, "indicatief");
        if (memo.get("regelnr").as_number() != 0 || key.empty() || companion(key)) continue;
        heads.push_back({text::left(key, 6), text::substr(key, 7, 1) == "1"});
    }
    for (std::size_t i = 0; i < heads.size(); ++i) {
        const std::string& item = heads[i].item;
        // Equal items stand next to each other in key order. "310011000" followed by "310011100"
        // is an old and a new version, so the item is merged; "310011100" alone is a new or
        // changed item and is merged too; "310011000" alone is only withdrawn and is removed.
        const bool second = i + 1 < heads.size() && heads[i + 1].item == item;
        if (second || heads[i].changed) {
            merge_item(m, item);
            // Passes over the remaining heads of the item, which would otherwise be taken for an
            // item of their own and merged or removed again.
            while (i + 1 < heads.size() && heads[i + 1].item == item)
                ++i;
        } else {
            remove_item(m, item);
        }
    }
    xbase::close_cursor(s_, scratch_alias);
    s_.close(m.alias);
    remove_table_files(m.copy);
    // Emptied so that the destructor leaves these names alone when it runs at the end.
    m.copy.clear();
    m.alias.clear();

    table& t = s_.select(host_.name());
    if (filter) t.set_filter(filter);
    t.set_order("zp1");
    // For each replaced head the row after the item's first one is made current, and its own
    // quantity is entered again through the window.
    for (const std::string& item : m.recalculate) {
        if (!document::seek_row(t, "23" + item)) continue;
        t.skip();
        if (t.eof()) continue;
        pw_.sethoeveelheid(0, t.get("hoeveelhd").as_number());
    }
    if (remembered <= t.reccount()) t.go(remembered);
    // When the merge has removed the row that was current, the key remembered at the start leads
    // to its replacement, or else to the nearest row. A position at the end of the file gives an
    // empty key.
    if (remembered > t.reccount() || t.deleted()) {
        xbase::seek_options near;
        near.near = true;
        t.seek(value(remembered_key), near);
    }
    host_.set_ischanged(true);

    xakkoord("Klaar met invoegen.\r\rBewaar nu dit bestek onder een andere naam.", merge_title,
             48);
    zetmessage("Bewaar dit bestek nu onder een andere naam...");
    if (pw_.savebestekas())
        m.log += line_break + "Bestek bewaard als:" + host_.originalfilename();
    else
        m.log += line_break + "Bestek niet onder een andere naam bewaard!!";
    m.log += line_break;
    zetmessage();
    // The log is shown with full line ends, unlike the question at the start, which uses a bare
    // "\r"; that is why explanation takes its line break as an argument.
    cw_.mypaint();
    pw_.frmmemo(explanation(line_break) + line_break + line_break + m.log,
                "Invoegen Nota van inlichtingen", true);
    pw_.undo_reset();
    return true;
}

} // namespace tarnok
