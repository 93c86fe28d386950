/*
 * Gathers what can be matched with an item from the library tables and the master data, and
 * carries a chosen build-up into the document. zetpostinfo fills item_, from which the searches
 * and both ways of taking over work, so it has to run again after a move to another item. Library
 * documents are reached by id through documents_, filled once in the constructor. Showing a
 * reference's build-up reads its table directly, while taking it over goes through the scratch
 * table and the copy buffer. The session's tables are shared, so record positions and the selected
 * table matter between calls.
 */
#include "calc/dialogs/match_candidates.h"

#include "app/datafolder/index_rebuild.h"
#include "app/datafolder/temp_tables.h"
#include "calc/calc.h"
#include "document/container.h"
#include "document/document_table.h"
#include "document/master_data.h"
#include "document/open_document.h"
#include "document/row_plain_text.h"
#include "platform/files/lookup.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;
using xbase::table;
using xbase::value;

namespace {

// Serves both as the alias in the session and as the base name of the files in the temp folder.
constexpr const char* scratch = "__tmp__";

// A field the table lacks reads as empty, and as 0 in number(), so tables with fewer fields run
// through the same code. Only trailing blanks are cut; leading ones still count in comparisons.
std::string field(const table& t, const char* name)
{
    return t.has_field(name) ? text::rtrim(t.get(name).as_string()) : std::string();
}
double number(const table& t, const char* name)
{
    return t.has_field(name) ? t.get(name).as_number() : 0;
}
std::string part(const table& t)
{
    return text::alltrim(field(t, "bestekdeel"));
}
std::string code(const table& t)
{
    return field(t, "indicatief");
}
// The sixth character must be filled: "010010" passes, while "0100" fails on its length and "0100
// " on the blank.
bool is_item_number(const std::string& item)
{
    return text::len(item) == 6 && text::substr(item, 6, 1) != " ";
}

std::string decimals2(double v)
{
    return text::alltrim(text::str(v, 20, 2));
}
std::string comma2(double v)
{
    return text::strtran(decimals2(v), ".", ",");
}

// A row's text on one line: rich text read, line breaks removed, tabs as four blanks.
std::string plain(const table& t)
{
    std::string s = document::row_plain_text(t);
    s = text::strtran(text::strtran(s, "\r", ""), "\n", "");
    return text::rtrim(text::strtran(s, "\t", "    "));
}

// The rows of one item as the sheet orders them (the main order's fields), for a table
// that may have no tags.
std::string sheet_order(const table& t)
{
    return (field(t, "versie_rb") == "*" ? "1" : "0") + text::padr(field(t, "wpakket"), 22) +
           text::padr(field(t, "hoofdcode"), 22) + text::str(number(t, "regelnr"), 10, 2);
}

std::string main_code(const std::string& hoofdcode)
{
    return text::rtrim(text::left(hoofdcode, 6));
}

} // namespace

std::string match_deficode(const std::vector<std::pair<std::string, std::string>>& rows)
{
    // Position "21" with content "030" leaves "3", written at place 2: "030000". Where rows
    // overlap, the later one overwrites the earlier.
    std::string out = "000000";
    for (const auto& [pos, content] : rows) {
        const std::string value = text::strtran(text::alltrim(content), "0", "");
        const long at = pos.empty() ? 0 : pos[0] - '0';
        // An empty position code has become 0 and is dropped here, together with places outside
        // the six and content of nothing but zeros.
        if (at < 1 || at > 6 || value.empty()) continue;
        // The cut to six matters when content runs over the end: "12" at place 6 would make seven
        // characters and ends as "000001".
        out = text::left(text::stuff(out, at, text::len(value), value), 6);
    }
    return out;
}

match_candidates::match_candidates(xbase::session& s, std::string alias, calc& engine,
                                   master_data& data, match_host& host, match_settings settings)
    : s_(s), alias_(std::move(alias)), engine_(engine), data_(data), host_(host),
      settings_(std::move(settings))
{
    const fs::path bibdata = files::resolve_nocase(settings_.data_folder / "bibdata.dbf");
    if (files::exists_nocase(bibdata)) {
        // The table may already be open in the session and is then used as it is. The destructor
        // does not close it.
        if (!s_.used("bibdata")) {
            const xbase::position_guard keep(s_);
            xbase::open_options o;
            o.read_only = true;
            s_.open(bibdata, "bibdata", o);
        }
        table& b = s_.get("bibdata");
        b.set_order(b.has_tag("hoofdcode") ? "hoofdcode" : "");
        b.go_top();
        library_ = !b.eof();
    }
    const fs::path names = files::resolve_nocase(settings_.data_folder / "bibnamen.dbf");
    if (!files::exists_nocase(names)) return;
    xbase::open_options o;
    o.read_only = true;
    auto list = table::open(names, o);
    try {
        for (list->go_top(); !list->eof(); list->skip()) {
            const long id = static_cast<long>(list->get("id").as_number());
            const std::string path = text::alltrim(list->get("locatie").as_string());
            std::error_code ec;
            // An entry without an existing file gets no place in documents_, so document() answers
            // empty paths for its id and references() passes over its items.
            if (path.empty() || !fs::is_regular_file(fs::u8path(path), ec)) continue;
            std::string readable = path;
            if (settings_.zip) {
                const auto table_path = openbestand(fs::u8path(path));
                if (!table_path) continue; // a damaged container offers nothing
                readable = table_path->string();
                // Only a path that differs from the listed one is a copy. This keeps the library's
                // own document off the list of files to remove.
                if (readable != path) copies_.push_back(readable);
            }
            // When an id is listed twice, the last usable entry wins.
            documents_[id] = {readable, path};
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the copies
        // unpacked so far are removed here.
        for (const std::string& c : copies_)
            remove_working_set(fs::path(c).replace_extension().string());
        throw;
    }
}

match_candidates::~match_candidates()
{
    remove_scratch();
    for (const std::string& c : copies_)
        remove_working_set(fs::path(c).replace_extension().string());
}

void match_candidates::remove_scratch()
{
    // The table is closed before its files are deleted, since an open file may refuse deletion.
    // Files that do not exist are no error: ec is ignored.
    if (s_.used(scratch)) s_.close(scratch);
    std::error_code ec;
    for (const char* ext : {".dbf", ".cdx", ".fpt"})
        fs::remove(settings_.temp_folder / (std::string(scratch) + ext), ec);
}

library_document match_candidates::document(long id) const
{
    const auto it = documents_.find(id);
    return it == documents_.end() ? library_document{} : it->second;
}

void match_candidates::ganaarpost(int step)
{
    table& t = s_.select(alias_);
    const long start = t.recno();
    const auto filter = t.filter();
    // The search has to see rows that the filter hides. The filter is put back before the final
    // position is settled.
    t.clear_filter();
    t.set_order("zp1");
    if (step == 0) {
        // Step 0 only moves forward when the current row has no full item number, and stops at the
        // first row that has one.
        while (!t.eof() && part(t) == "23" && !is_item_number(document::item_number(code(t))))
            t.skip();
    } else {
        const auto head = [&t] {
            return part(t) == "23" && number(t, "regelnr") == 0 &&
                   is_item_number(document::item_number(code(t)));
        };
        // One head row of an item forward or back from the current item's first one.
        const std::string current = document::item_number(code(t));
        // Starting from the item's first row makes both directions alike. From a build-up line, a
        // step back would otherwise meet the head of the same item first.
        if (!t.eof() && document::seek_row(t, "23" + current)) {
            do
                t.skip(step);
            while (!t.eof() && !t.bof() && part(t) == "23" && !head());
            // The move ends on the row after the head, not on the head itself.
            if (!t.eof() && !t.bof() && head()) t.skip(1);
        }
    }
    const bool reached = !t.eof() && !t.bof() && part(t) == "23";
    if (filter) t.set_filter(filter);
    // Leaving part "23", running off the table or, for a step, ending on a row without a full item
    // number all lead back to the starting record.
    if (!reached || (step != 0 && !is_item_number(document::item_number(code(t))))) t.go(start);
    host_.show_current();
}

const match_item& match_candidates::zetpostinfo()
{
    // Emptied first, so every early return leaves an empty item; with an empty postnr the methods
    // that take something over do nothing.
    item_ = {};
    table& t = s_.select(alias_);
    if (t.eof() || part(t) != "23") return item_;
    const std::string item = document::item_number(code(t));
    if (!is_item_number(item)) return item_;
    xbase::position_guard keep(t);
    t.clear_filter();
    if (!document::seek_row(t, "23" + item)) return item_;
    item_.postnr = item;
    item_.romptekst = plain(t);
    item_.hoofdcode = field(t, "hoofdcode");
    item_.hoeveelhd = decimals2(number(t, "hoeveelhd"));
    std::vector<std::pair<std::string, std::string>> rows;
    for (; !t.eof() && part(t) == "23" && document::item_number(code(t)) == item; t.skip()) {
        const std::string pos = document::position_code(code(t));
        // Takes the first line of each numbered position. The text comparison alone would admit
        // "1A", hence the test on digits; "00" and "CC" fall outside the range.
        if (number(t, "regelnr") == 1 && pos >= "01" && pos <= "99" &&
            pos.find_first_not_of("0123456789") == std::string::npos)
            rows.emplace_back(pos, field(t, "defi_inh"));
    }
    item_.deficode = match_deficode(rows);
    return item_;
}

std::vector<reference_candidate> match_candidates::references()
{
    std::vector<reference_candidate> out;
    const std::string key = main_code(item_.hoofdcode);
    // A main code shorter than six characters is not searched for, as it would not identify one
    // group.
    if (!library_ || text::len(key) != 6 || !s_.used("bibdata")) return out;
    table& b = s_.get("bibdata");
    const xbase::position_guard keep(b);
    // Record numbers are collected first, so the rows can be sorted and revisited without
    // depending on the table's order.
    std::vector<long> rows;
    if (b.has_tag("hoofdcode")) {
        b.set_order("hoofdcode");
        for (b.seek(value(key)); !b.eof() && field(b, "hoofdcode") == key; b.skip())
            rows.push_back(b.recno());
    } else {
        for (b.go_top(); !b.eof(); b.skip())
            if (field(b, "hoofdcode") == key) rows.push_back(b.recno());
        // The comparison moves b itself. That does no harm, because the list holds record numbers
        // and the loop below goes to each record anew.
        std::stable_sort(rows.begin(), rows.end(), [&b](long x, long y) {
            b.go(x);
            const std::string dx = field(b, "deficode");
            b.go(y);
            return dx < field(b, "deficode");
        });
    }
    for (const long r : rows) {
        b.go(r);
        reference_candidate c;
        c.id = static_cast<long>(number(b, "id"));
        const library_document doc = document(c.id);
        c.path = doc.readable;
        std::error_code ec;
        // Checked again here, because a file found by the constructor may have disappeared since.
        if (c.path.empty() || !fs::is_regular_file(fs::u8path(c.path), ec)) continue;
        // Named as the library lists it: a container is read from its scratch copy.
        c.location = doc.location;
        c.bestek = text::lower(fs::u8path(c.location).stem().string());
        c.post = field(b, "post");
        c.omschrijving = field(b, "tekst");
        c.eenheid = field(b, "eenheid");
        const double q = number(b, "hoeveelhd"), amount = number(b, "bedrag");
        c.hoeveelheid = decimals2(q);
        // The unit price is derived: amount 250 for quantity 4 gives "62.50". Quantity 0 leaves it
        // empty, which also avoids the division.
        c.prijs = q != 0 ? decimals2(amount / q) : std::string();
        c.bedrag = decimals2(amount);
        c.exact = field(b, "deficode") == item_.deficode ? "Ja" : "Nee";
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<build_up_row> match_candidates::reference_build_up(const reference_candidate& c) const
{
    std::vector<build_up_row> out;
    const std::string path = document(c.id).readable;
    if (path.empty()) return out;
    xbase::open_options o;
    o.read_only = true;
    // Opened outside the session, so the session's selected table is not touched; the table goes
    // with this pointer when the method ends.
    auto t = table::open(fs::u8path(path), o);
    struct line
    {
        std::string key;
        long recno;
    };
    // Sort keys with their record numbers: the whole table is scanned in whatever order it has,
    // and the lines are put in sheet order afterwards.
    std::vector<line> lines;
    for (t->go_top(); !t->eof(); t->skip()) {
        const std::string ind = code(*t);
        if (part(*t) == "23" && text::left(ind, 6) == c.post &&
            document::position_code(ind) == "CC")
            lines.push_back({sheet_order(*t), t->recno()});
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const line& a, const line& b) { return a.key < b.key; });
    bool package = false;
    for (const line& l : lines) {
        t->go(l.recno);
        build_up_row r;
        const bool data_row = number(*t, "regelnr") == 1;
        const bool w = field(*t, "aard_regel") == "W";
        if (data_row) package = w;
        r.package = package;
        r.omschrijving = plain(*t);
        if (package) {
            if (data_row) r.nummer = field(*t, "wpakket");
        } else {
            r.nummer = field(*t, "hoofdcode");
            r.omschrijving = text::left(r.omschrijving, 35);
        }
        if (data_row) {
            r.eenheid = field(*t, "eenheid");
            const double q = number(*t, "hoeveelhd");
            if (q != 0) r.hoeveelheid = comma2(q);
            // Packages show only unit and quantity. For other lines the amount is worked out here:
            // price 12.5 and quantity 4 give "50,00"; at quantity 0 the quantity stays empty and
            // the amount reads "0,00".
            if (!package) {
                r.productie = text::strtran(text::alltrim(field(*t, "prod_norm")), ".", ",");
                r.prijs = comma2(number(*t, "prijs"));
                r.bedrag = comma2(number(*t, "prijs") * q);
            }
        }
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<package_candidate> match_candidates::packages() const
{
    std::vector<package_candidate> out;
    const std::string key = main_code(item_.hoofdcode);
    table* tari = data_.master_table("tari");
    table* sets = data_.master_table("calcsets");
    if (text::len(key) != 6 || !tari) return out;
    const xbase::position_guard keep(*tari);
    for (tari->go_top(); !tari->eof(); tari->skip()) {
        if (text::left(field(*tari, "nummer"), 6) != key || number(*tari, "kop") != 0) continue;
        const std::string level = field(*tari, "nivo");
        // A text comparison, which drops an empty level as well as "00".
        if (level < "01") continue;
        package_candidate c;
        c.calcset = number(*tari, "calcset");
        c.level = level;
        c.nummer = field(*tari, "nummer");
        c.omschrijving =
            text::strtran(text::strtran(field(*tari, "opmerking"), "\r", " "), "\n", "");
        // Stays false when the calcsets table is absent or has no row for this number, so such a
        // package is not offered either.
        bool active = false;
        if (sets) {
            const xbase::position_guard keep_sets(*sets);
            for (sets->go_top(); !sets->eof(); sets->skip())
                if (number(*sets, "nummer") == c.calcset) {
                    active = sets->get("actief").as_logical();
                    c.calculatieset = field(*sets, "omschrijf");
                    break;
                }
        }
        if (active) out.push_back(std::move(c));
    }
    return out;
}

std::vector<component_row> match_candidates::components(const package_candidate& c) const
{
    std::vector<component_row> out;
    table* tari = data_.master_table("tari");
    table* pm = data_.master_table("pm");
    if (!tari || !pm) return out;
    const xbase::position_guard keep(*tari), keep_pm(*pm);
    if (!data_.zoekelement(c.calcset, c.level, c.nummer, false)) return out;
    // Read now, while tari stands on the package; the look-ups of the components below move it to
    // other elements.
    const double whole = number(*tari, "hoeveelhd");
    if (!data_.zoekkoppeling(c.calcset, c.level, c.nummer)) return out;
    // The look-up leaves its order behind: the rows of the package follow in it.
    const long first = pm->recno();
    if (pm->has_tag("pmn")) pm->set_order("pmn");
    pm->go(first);
    struct part_row
    {
        double set;
        std::string level, number;
        double productie, hoeveelhd, prod_kader;
    };
    // The links are copied out of pm before any component is looked up, so the look-ups cannot
    // disturb this walk.
    std::vector<part_row> parts;
    // The rows of one package must be adjacent in the order set above: the walk ends at the first
    // row that belongs to another.
    for (; !pm->eof() && number(*pm, "calcset") == c.calcset && field(*pm, "nivo") == c.level &&
           field(*pm, "wpakket") == c.nummer;
         pm->skip())
        parts.push_back({number(*pm, "tcalcset"), field(*pm, "tnivo"), field(*pm, "tarief"),
                         number(*pm, "productie"), number(*pm, "hoeveelhd"),
                         number(*pm, "prod_kader")});
    for (const part_row& p : parts) {
        if (p.productie == 0 && p.hoeveelhd == 0) continue;
        if (!data_.zoekelement(p.set, p.level, p.number, false)) continue;
        component_row r;
        const std::string nummer = field(*tari, "nummer");
        r.nummer = settings_.extelementnr ? text::substr(nummer, 6) : nummer;
        const std::string memo = field(*tari, "opmerking");
        r.omschrijving =
            text::left(tari->has_field("opmerking") ? memo : field(*tari, "omschrijf"), 35);
        r.eenheid = field(*tari, "eenheid_c");
        r.prod_kader = comma2(p.prod_kader);
        r.productie = comma2(p.productie);
        const double price = number(*tari, "bedrag");
        r.prijs = comma2(price);
        // The component's part in one unit of the package: price 30 with quantity 2 in a package
        // of 4 gives 15. A package quantity of 0 means no division, and a component without
        // productie counts as 0 even if it has a quantity.
        const double share = p.productie == 0 ? 0
                             : whole != 0     ? text::round(price * p.hoeveelhd / whole, 2)
                                              : text::round(price * p.hoeveelhd, 2);
        r.deelprijs = comma2(share);
        out.push_back(std::move(r));
    }
    return out;
}

// Works in stages: the reference is copied to the scratch table and indexed, the item's "CC" lines
// go from there to the copy buffer, are renumbered to the shown item and then pasted. Each stage
// needs the one before it.
bool match_candidates::tarievenovernemen(long id, const std::string& post)
{
    const std::string path = document(id).readable;
    if (path.empty() || item_.postnr.empty() || _rawcopytemp.empty()) return false;
    const index_folders folders{settings_.data_folder, {}};
    xbase::open_options exclusive;
    exclusive.mode = xbase::open_mode::exclusive;
    // An earlier call leaves its scratch table open, and the same alias and file names are needed
    // again.
    remove_scratch();
    {
        xbase::open_options o;
        o.read_only = true;
        auto reference = table::open(fs::u8path(path), o);
        // The tags are built on this copy, so the reference document itself is only read. The
        // block closes it before the copy is opened.
        xbase::copy_to(*reference, settings_.temp_folder / (std::string(scratch) + ".dbf"));
    }
    s_.open(settings_.temp_folder / (std::string(scratch) + ".dbf"), scratch, exclusive);
    // Building the tags opens the table again: it is looked up afterwards.
    indexbst(s_, folders);
    table& source = s_.select(scratch);
    source.set_order("zp1");
    if (!document::seek_row(source, "23" + post)) return false;
    const double quantity = engine_.gethoeveelhd("hoeveelhd", false);

    // The previous copy buffer is given up only now, after the reference item has been found; the
    // returns above come before this.
    delrawcopytemp(&s_);
    xbase::copy_options rows;
    rows.condition = [&source, &post] {
        const std::string ind = code(source);
        return part(source) == "23" && text::left(ind, 6) == post &&
               document::position_code(ind) == "CC";
    };
    xbase::copy_to(source, _rawcopytemp + ".dbf", rows);
    s_.open(_rawcopytemp + ".dbf", "_rawcopytemp", exclusive);
    indexbst(s_, folders);
    host_.checkkopiebuffer(scratch, 2005);
    table& buffer = s_.get("_rawcopytemp");
    // Physical order: the item numbers change under the loop.
    buffer.set_order("");
    for (buffer.go_top(); !buffer.eof(); buffer.skip()) {
        if (buffer.has_field("hvrvp") && number(buffer, "hvrtarief") != 0)
            buffer.set("hvrvp", value(quantity));
        // Only the six characters of the item number change: "010010CC" pasted into item 020030
        // becomes "020030CC".
        if (part(buffer) == "23")
            buffer.set("indicatief", value(text::stuff(code(buffer), 1, 6, item_.postnr)));
    }
    buffer.flush();

    table& t = s_.select(alias_);
    const auto filter = t.filter();
    t.clear_filter();
    const bool there = document::seek_row(t, "23" + item_.postnr);
    // Put back before the return below, so a failed search does not leave the document unfiltered.
    if (filter) t.set_filter(filter);
    if (!there) return false;
    const long first = t.recno();
    const bool pasted = host_.paste();
    // Selected again because pasting may leave another table current; the document then stands on
    // the item's head row, whether or not anything was pasted.
    s_.select(alias_).go(first);
    return pasted;
}

void match_candidates::take_package(const package_candidate& c)
{
    if (item_.postnr.empty()) return;
    s_.select(alias_);
    engine_.addfromelement(static_cast<int>(c.calcset), c.level, c.nummer, item_.postnr, 0, "");
    host_.show_current();
}

} // namespace tarnok
