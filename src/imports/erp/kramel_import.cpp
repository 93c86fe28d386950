/*
 * Fetches article lists from an FTP server and rebuilds the calculation sets 10 to 99 from them,
 * while the lower sets stay as a source for components. The lines become rows of a work table,
 * which rebuilder goes through twice in sorted order: first the tariffs, which number the sets and
 * write their elements, then the packages, which link to those elements. The second pass depends
 * on the maps that the first one fills. imp_kramel drives the run: fetch, check, rebuild under a
 * hold on the tables, then the exchange files one by one.
 */
#include "imports/erp/kramel_import.h"

#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "imports/master_hold.h"
#include "imports/set_writer.h"
#include "imports/zpcalculatie.h"
#include "platform/net/ftp.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <system_error>
#include <tuple>

namespace tarnok {

namespace fs = std::filesystem;

const char* const kramel_unreadable_password =
    "Het FTP-wachtwoord kan op deze computer niet gelezen worden.";

namespace {

// Sets from this number up are removed and made anew at each rebuild, so nothing that must last
// can live there. The range has room for 90 sets.
constexpr int first_set = 10;
constexpr int last_set = 99;

// One row of the work table: an article line, or a build-up line with its article line's
// other values.
struct work_row
{
    std::string qual, nummer, omschr, regnum, regio, calcset, sapactiv, saptekst;
    std::array<std::string, 4> disp;
    std::string eenheid, eenheid2, koppel;
    double prijs = 0, hoev = 0;
};

// Fields count from 0. One past the end of a short line reads as empty, and a longer value is cut
// to the width before its trailing blanks go.
std::string field(const std::vector<std::string>& fields, std::size_t n, long width)
{
    if (n >= fields.size()) return {};
    return text::rtrim(text::left(fields[n], width));
}

// A figure with a decimal comma or point.
double figure(const std::string& s)
{
    std::string t = s;
    std::replace(t.begin(), t.end(), ',', '.');
    return text::val(t);
}

std::vector<std::string> split(const std::string& line)
{
    // Starting with one element means that f[0] exists for any line. Separators side by side are
    // not merged: "A;12;;x" gives four fields, the third one empty.
    std::vector<std::string> out(1);
    for (const char c : line) {
        if (c == ';' || c == '\t')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

bool is_marker(const std::string& line, const char* word)
{
    return text::same_nocase_ascii(text::alltrim(line), word);
}

// Turns the lines between BEGIN and END into rows. A line whose first field starts with P is
// build-up of the article line before it; any other is an article line itself.
std::vector<work_row> work_table(const std::vector<std::string>& lines)
{
    std::vector<work_row> rows;
    bool inside = false;
    std::optional<work_row> article;
    for (const std::string& line : lines) {
        if (is_marker(line, "BEGIN")) {
            inside = true;
            continue;
        }
        if (is_marker(line, "END")) {
            inside = false;
            continue;
        }
        if (!inside || text::alltrim(line).empty()) continue;
        const std::vector<std::string> f = split(line);
        if (!f[0].empty() && f[0][0] == 'P') {
            // A build-up line ahead of the first article has nothing to belong to and is dropped.
            // Otherwise it copies the article's set, region, groups and number, so that in the
            // sort key koppel alone tells the two apart.
            if (!article) continue;
            work_row r = *article;
            r.koppel = field(f, 1, 18);
            r.omschr = field(f, 2, 40);
            // Read up to anything that is not a figure: "0,5" counts as 0.
            r.hoev = text::val(field(f, 3, 15));
            r.eenheid = field(f, 4, 9);
            rows.push_back(std::move(r));
            continue;
        }
        work_row r;
        r.qual = field(f, 0, 1);
        r.nummer = field(f, 1, 18);
        r.omschr = field(f, 2, 40);
        r.regnum = field(f, 3, 15);
        r.regio = field(f, 4, 40);
        r.calcset = field(f, 5, 30);
        r.sapactiv = field(f, 6, 4);
        r.saptekst = field(f, 7, 40);
        for (int i = 0; i < 4; ++i)
            r.disp[i] = field(f, 8 + i, 30);
        r.prijs = figure(field(f, 12, 15));
        r.eenheid = field(f, 13, 9);
        r.hoev = figure(field(f, 14, 15));
        r.eenheid2 = field(f, 15, 9);
        article = r;
        rows.push_back(std::move(r));
    }
    return rows;
}

// The text order of a column at its width.
std::string key(const std::string& s, long width)
{
    return text::padr(s, width);
}

// The rows that `keep` takes, in the order of set, region number, the four display groups
// and the number (and, with `by_link`, the linked article). Each key is padded to its width
// in characters, so one joined key per row compares as the fields one after the other; it
// is built once per row instead of at every comparison.
template <class Keep>
std::vector<const work_row*> in_key_order(const std::vector<work_row>& rows, Keep keep,
                                          bool by_link)
{
    // The pointers go into the caller's rows, which must not grow or move while the order is in
    // use.
    std::vector<std::pair<std::string, const work_row*>> keyed;
    for (const work_row& r : rows) {
        if (!keep(r)) continue;
        std::string k = key(r.calcset, 30) + key(r.regnum, 15);
        for (const std::string& d : r.disp)
            k += key(d, 30);
        k += key(r.nummer, 18);
        if (by_link) k += key(r.koppel, 18);
        keyed.emplace_back(std::move(k), &r);
    }
    // The stable sort leaves equal keys in file order, so of two articles with the same key the
    // first in the file is written. With by_link an article's empty koppel is all blanks and sorts
    // ahead of its build-up lines, which packages relies on.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const work_row*> order;
    order.reserve(keyed.size());
    for (const auto& [k, r] : keyed)
        order.push_back(r);
    return order;
}

// Any other qualifier, an empty one included, falls under 4.
int tariff_kind(const std::string& qual)
{
    if (qual == "W") return 1;
    if (qual == "A") return 3;
    if (qual == "S") return 5;
    return 4;
}

// The article number part of an element number: from its sixth character.
std::string article_part(const std::string& number)
{
    // Element numbers are up to four heading letters padded to four, a blank and the article, so
    // "AB   100200" gives "100200". A number of five characters or fewer, such as a heading's, has
    // no article part.
    if (text::len(number) <= 5) return {};
    return text::rtrim(text::substr(number, 6));
}

std::string set2(int set)
{
    return text::str(set, 2);
}

// Steps through the bytes of code page 1252 and does not stop at Z: "A" gives "B" and "Z" gives
// "[". The last byte, 255, gives itself.
std::string next_letter(const std::string& letter)
{
    if (letter.empty()) return "A";
    const std::string cp = text::to_cp1252(letter);
    const auto c = static_cast<unsigned char>(cp[0]);
    if (c == 255) return letter;
    return text::from_cp1252(std::string(1, static_cast<char>(c + 1)));
}

// An element that a build-up line may copy from any set.
struct found_element
{
    int set = 0;
    std::string level, number;
    std::string description, unit, sapactiv, saptekst, sapqual, sapdisp;
    double price = 0;

    // Decides which of several elements with one article number is kept: the lowest set, then
    // level, then number. The sets below 10 therefore win over those of the import, in whatever
    // order they are met.
    auto order() const { return std::tie(set, level, number); }
};

std::string text_of(xbase::table& t, const char* name)
{
    const int i = t.field_index(name);
    if (i < 0) return {};
    const xbase::value v = t.get(i);
    return v.is_null() ? std::string() : text::rtrim(v.as_string());
}

// The headings that a pass keeps open, level by level.
class heading_path
{
public:
    heading_path(char code, int set, const std::set<std::string>& ignore)
        : code_(code), set_(set), ignore_(ignore)
    {
    }

    // The headings of `disp` (level 1 always, the others when not empty): calls `add` with
    // the letter path and the group text of each new heading. True when one was made.
    template <class Add> bool follow(const std::array<std::string, 4>& disp, Add add)
    {
        // From a fresh path, the groups Hout, Balken open A and AA; then Hout, Planken keep A and
        // open AB; then Staal, Balken open B and, with the deeper letters cleared, BA.
        bool made = false;
        for (int level = 0; level < 4; ++level) {
            // Relies on the key order: under one parent the rows with an empty group come before
            // those with a filled one, so a level skipped here is not still open from an earlier
            // row.
            if (level > 0 && disp[level].empty()) continue;
            if (open_[level] && group_[level] == disp[level]) continue;
            // A path on the ignore list is passed over: with T10AB listed, the second group under
            // A in set 10 becomes AC in the tariff pass.
            std::string letter = next_letter(letter_[level]);
            while (ignore_.contains(std::string(1, code_) + set2(set_) + path_to(level) + letter))
                letter = next_letter(letter);
            letter_[level] = letter;
            group_[level] = disp[level];
            open_[level] = true;
            // The deeper levels belonged to the heading just replaced. Left open, they would let a
            // group of the same name pass as already made under the new one.
            for (int deeper = level + 1; deeper < 4; ++deeper) {
                open_[deeper] = false;
                letter_[deeper].clear();
            }
            add(path_to(level + 1), disp[level]);
            made = true;
        }
        return made;
    }

    // The letters of the open headings.
    std::string path() const { return path_to(4); }

private:
    std::string path_to(int levels) const
    {
        std::string p;
        for (int i = 0; i < levels; ++i)
            if (open_[i]) p += letter_[i];
        return p;
    }

    char code_;
    int set_;
    const std::set<std::string>& ignore_;
    std::array<bool, 4> open_{};
    std::array<std::string, 4> group_, letter_;
};

class rebuilder
{
public:
    // One object serves one run: its maps carry the set numbers, the written elements and the
    // links from the first pass to the second. env and ignore are held by reference and must
    // outlive it.
    rebuilder(const import_env& env, const std::set<std::string>& ignore, bool script)
        : env_(env), ignore_(ignore), script_(script), tari_(env.s.get("tari")),
          pm_(env.s.get("pm")), sets_(env.s.get("calcsets"))
    {
    }

    kramel_counts run(const std::vector<std::string>& lines)
    {
        zetmessage("Herbouwen tussenbestand");
        // Twice the line count is enough, as a row is ticked once below and at most once more in
        // the passes.
        total_ = 2.0 * static_cast<double>(lines.size());
        std::vector<work_row> rows = work_table(lines);
        for (std::size_t i = 0; i < rows.size(); ++i)
            tick();
        tariffs(rows);
        packages(rows);
        return counts_;
    }

private:
    void tick()
    {
        if (!script_ && ++done_ % 100 == 0)
            progress(std::min<double>(done_, total_), total_, "Importeren Tavrik-elementen");
    }

    void tariffs(const std::vector<work_row>& rows)
    {
        zetmessage("Inlezen tarieven");
        // Packages, the H rows, wait for the next pass. Build-up lines count for packages only;
        // those of other articles are taken by neither pass.
        const std::vector<const work_row*> order = in_key_order(
            rows, [](const work_row& r) { return r.qual != "H" && r.koppel.empty(); }, false);
        int set = 0;
        std::optional<heading_path> path;
        std::string last;
        std::pair<std::string, std::string> pair;
        for (const work_row* r : order) {
            tick();
            if (!set || pair != std::pair(r->calcset, r->regnum)) {
                pair = {r->calcset, r->regnum};
                // Sets are numbered in key order as new pairs of calcset and regnum turn up: the
                // first becomes 10, the 90th 99. Later pairs get -1, which goes into the map too,
                // so that packages can tell them from pairs without tariffs.
                set = first_set + static_cast<int>(set_of_.size());
                if (set > last_set) set = -1;
                set_of_[pair] = set;
                if (set > 0) {
                    add_set(set, text::left(r->regio + "-" + r->calcset, 50));
                    // Under this heading build_up puts the components that it copies in from
                    // elsewhere.
                    heading(set, "00", "Z", "Overig");
                    path.emplace('T', set, ignore_);
                }
                last.clear();
            }
            if (set < 0) {
                ++counts_.beyond_99;
                continue;
            }
            if (path->follow(r->disp, [&](const std::string& p, const std::string& group) {
                    heading(set, "00", p, group);
                }))
                last.clear();
            // Equal numbers lie side by side in key order, so one remembered number is enough to
            // drop duplicates. It is cleared at a new set or heading, where the same article may
            // appear again; an article without a number equals the cleared value and is skipped.
            if (r->nummer == last) continue;
            last = r->nummer;
            element_row e;
            e.level = "00";
            // Four characters of path, a blank and up to 17 of the article make 22 at most, the
            // width that adjust_tables gives to tarief.
            e.number = text::padr(path->path(), 4) + " " + text::left(r->nummer, 17);
            e.description = r->omschr;
            e.unit = text::left(r->eenheid, 4);
            e.bedrag = e.bedragex = r->prijs;
            e.type = tariff_kind(r->qual);
            write_element(set, e, *r, r->qual);
        }
        zetmessage("aanmaken tijdelijke index op tarieven");
        // Has to be done before packages runs, because build_up searches the elements of the kept
        // sets as well.
        scan_other_sets();
    }

    void packages(const std::vector<work_row>& rows)
    {
        zetmessage("Inlezen werkpakketten");
        const std::vector<const work_row*> order = in_key_order(
            rows, [](const work_row& r) { return r.qual == "H"; }, true);
        int set = 0;
        std::optional<heading_path> path;
        std::string last;
        std::pair<std::string, std::string> pair;
        const work_row* package = nullptr;
        std::string package_number;
        for (const work_row* r : order) {
            tick();
            if (!set || pair != std::pair(r->calcset, r->regnum)) {
                pair = {r->calcset, r->regnum};
                const auto found = set_of_.find(pair);
                // A package pair gets no set number of its own: when no tariffs came with the same
                // calcset and regnum, its lines are only counted.
                set = found == set_of_.end() ? -1 : found->second;
                if (set > 0) path.emplace('W', set, ignore_);
                last.clear();
                package = nullptr;
            }
            if (set < 0) {
                // Lines are counted, not packages: one with five build-up lines adds six.
                ++(set_of_.contains(pair) ? counts_.beyond_99 : counts_.packages_without_set);
                continue;
            }
            // A package sorts ahead of its own build-up lines, so the number it was written under
            // is known by the time they come.
            if (!r->koppel.empty()) {
                if (package) build_up(set, *package, package_number, *r);
                continue;
            }
            if (path->follow(r->disp, [&](const std::string& p, const std::string& group) {
                    heading(set, "01", p, group);
                }))
                last.clear();
            if (r->nummer == last) continue;
            last = r->nummer;
            element_row e;
            e.level = "01";
            e.number = text::padr(path->path(), 4) + " " + text::left(r->nummer, 17);
            e.description = r->omschr;
            // A package takes its unit from eenheid2, unlike a tariff. Its quantity is what
            // build_up later divides by that of a component.
            e.unit = text::left(r->eenheid2, 4);
            e.bedrag = e.bedragex = r->prijs;
            e.hoeveelhd = r->hoev;
            e.type = 0;
            write_element(set, e, *r, r->qual);
            package = r;
            package_number = e.number;
        }
    }

    void build_up(int set, const work_row& package, const std::string& package_number,
                  const work_row& line)
    {
        // The component is sought among the level 00 elements of this set, then under Z in this
        // set, then anywhere. One found elsewhere is first copied into this set under Z, so that
        // the link names an element of the same set. One found nowhere leaves no link.
        std::string component;
        if (const auto own = in_set_.find({set, line.koppel}); own != in_set_.end()) {
            component = own->second;
        } else if (const std::string z = "Z    " + line.koppel; level00_.contains({set, z})) {
            component = z;
        } else if (const auto any = anywhere_.find(line.koppel); any != anywhere_.end()) {
            // Taken by value, since write_element below can overwrite the entry of anywhere_ that
            // it comes from.
            const found_element f = any->second;
            element_row e;
            e.level = "00";
            e.number = z;
            e.description = f.description;
            e.unit = f.unit;
            e.bedrag = e.bedragex = f.price;
            // A package from elsewhere is copied as a level 00 element, so its H becomes A, which
            // makes its kind 3 instead of 4.
            const std::string qual = f.sapqual == "H" ? "A" : f.sapqual;
            e.type = tariff_kind(qual);
            work_row sap;
            sap.sapactiv = f.sapactiv;
            sap.saptekst = f.saptekst;
            sap.disp[0] = f.sapdisp;
            write_element(set, e, sap, qual);
            component = z;
        } else {
            return;
        }
        // A set holds one link for a package and a component; a later line for the same two is
        // dropped together with its quantity.
        if (!linked_.insert({set, package_number, component}).second) return;
        link_row l;
        l.composite = package_number;
        l.component = component;
        l.hoeveelhd = line.hoev;
        // The package quantity over the component quantity: 100 over 4 gives 25. A component
        // quantity of 0 gives 0 and avoids the division.
        l.productie = line.hoev == 0 ? 0 : package.hoev / line.hoev;
        row_values v = values_of(set, l);
        v.emplace_back("elementsoo", std::string("01"));
        v.emplace_back("sapactiv", package.sapactiv);
        v.emplace_back("saptekst", package.saptekst);
        if (fits(pm_, v)) append_row(pm_, v);
    }

    void add_set(int set, const std::string& name)
    {
        sets_.append_blank();
        sets_.set("nummer", set);
        sets_.set("omschrijf", name);
        sets_.set("actief", true);
    }

    void heading(int set, const std::string& level, const std::string& number,
                 const std::string& text)
    {
        element_row e;
        e.level = level;
        e.number = number;
        e.description = text;
        e.kop = 1;
        append_row(tari_, values_of(set, e));
        if (level == "00") level00_.insert({set, number});
    }

    void write_element(int set, const element_row& e, const work_row& sap, const std::string& qual)
    {
        row_values v = values_of(set, e);
        v.emplace_back("sapactiv", sap.sapactiv);
        v.emplace_back("saptekst", sap.saptekst);
        v.emplace_back("sapqual", qual);
        v.emplace_back("sapdisp", sap.disp[0]);
        // A row that does not fit is left out before it is registered, so the maps below hold only
        // elements that were written.
        if (!fits(tari_, v)) return;
        append_row(tari_, v);
        const std::string number = text::left(e.number, 22);
        const std::string part = article_part(number);
        if (e.level == "00") {
            level00_.insert({set, number});
            // emplace keeps the first number when an article stands under several headings of a
            // set, so links go to the first in key order. Packages are not entered here; build_up
            // reaches them through anywhere_.
            if (!part.empty()) in_set_.emplace(std::pair(set, part), number);
        }
        if (part.empty()) return;
        found_element f{set,          e.level,      number, e.description, e.unit,
                        sap.sapactiv, sap.saptekst, qual,   sap.disp[0],   e.bedrag};
        const auto [at, added] = anywhere_.emplace(part, f);
        // The lower element in the order of found_element replaces the one held, so the outcome
        // does not depend on which was written first.
        if (!added && f.order() < at->second.order()) at->second = f;
    }

    // The elements of the kept sets, for components that live nowhere else.
    void scan_other_sets()
    {
        const int calcset = tari_.require_field("calcset");
        for (long n = 1; n <= tari_.reccount(); ++n) {
            tari_.go(n);
            if (tari_.deleted()) continue;
            const int set = static_cast<int>(tari_.get(calcset).as_number());
            // Elements from set 10 up were registered as they were written.
            if (set >= first_set) continue;
            const std::string number = text::rtrim(tari_.get("nummer").as_string());
            const std::string part = article_part(number);
            if (part.empty()) continue;
            found_element f{set,
                            text_of(tari_, "nivo"),
                            number,
                            text_of(tari_, "opmerking"),
                            text_of(tari_, "eenheid_c"),
                            text_of(tari_, "sapactiv"),
                            text_of(tari_, "saptekst"),
                            text_of(tari_, "sapqual"),
                            text_of(tari_, "sapdisp"),
                            tari_.get("bedrag").as_number()};
            const auto [at, added] = anywhere_.emplace(part, f);
            if (!added && f.order() < at->second.order()) at->second = f;
        }
    }

    const import_env& env_;
    const std::set<std::string>& ignore_;
    bool script_;
    xbase::table &tari_, &pm_, &sets_;
    double total_ = 0;
    long done_ = 0;
    kramel_counts counts_;
    std::map<std::pair<std::string, std::string>, int> set_of_; // -1: past set 99
    std::map<std::pair<int, std::string>, std::string> in_set_; // (set, article) -> number
    // Set and number of the level 00 rows written in this run, headings included.
    std::set<std::pair<int, std::string>> level00_;
    // By article number, the lowest element in the order of found_element.
    std::map<std::string, found_element> anywhere_;
    // Set, package number and component number of the links made.
    std::set<std::tuple<int, std::string, std::string>> linked_;
};

// The lines of a file in the code page of the ERP system, each cut to 200 characters.
void append_lines(const fs::path& file, std::vector<std::string>& lines)
{
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // Binary reading leaves the CR of a CR LF line end in the line; it would otherwise end up
        // in the last field or spoil a BEGIN or END.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(text::left(text::from_cp1252(line), 200));
    }
}

std::set<std::string> ignore_list(const fs::path& folder)
{
    // One code a line, in the form that heading_path builds, such as T10AB or W12A. Without the
    // file the list is empty and no letter is passed over.
    std::set<std::string> codes;
    std::ifstream in(folder / "Negeren.txt", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        codes.insert(text::rtrim(text::from_cp1252(line)));
    }
    return codes;
}

// The name part of a listed name; empty for one that names no file of its own.
std::string name_part(const std::string& listed)
{
    // "lists/vocabeheer1.txt" gives "vocabeheer1.txt", and a name that ends in a separator gives
    // an empty string. fetch_all joins the result to the local folder, so no folder part may
    // remain in it.
    const std::size_t cut = listed.find_last_of("/\\");
    std::string name = cut == std::string::npos ? listed : listed.substr(cut + 1);
    if (name == "." || name == "..") return {};
    return name;
}

bool starts_nocase(const std::string& s, const std::string& prefix)
{
    return s.size() >= prefix.size() &&
           text::same_nocase_ascii(std::string_view(s).substr(0, prefix.size()), prefix);
}

void show_error(const net::ftp_client& ftp)
{
    xakkoord("FTP-fout " + std::to_string(ftp.last_error_code()) + ": " + ftp.last_error(), "FTP",
             48);
}

void ends(net::ftp_client& ftp, bool message)
{
    if (message) show_error(ftp);
    ftp.disconnect();
    zetmessage();
}

// The most one file of the ERP may hold: its article lists and exchange files run to a few
// megabytes, so a larger one is no file of it (and is not fetched).
constexpr std::uint64_t largest_erp_file = std::uint64_t(256) << 20;

// Lists `mask` and fetches each file into `local`; false after a failure (shown, ended).
bool fetch_all(net::ftp_client& ftp, const char* mask, const fs::path& local,
               std::vector<fs::path>& fetched)
{
    const auto names = ftp.list(mask);
    if (!names) {
        // A mask without matches is an ordinary outcome: nothing is added to the list and the
        // import goes on.
        if (ftp.last_error_code() == net::ftp_client::no_match) return true;
        ends(ftp, true);
        return false;
    }
    for (const std::string& listed : *names) {
        const std::string name = name_part(listed);
        if (name.empty()) continue;
        // The server is asked for the name as it listed it, while the local file gets the bare
        // name. After a failure the message has been shown and the session ended, so the caller
        // just returns.
        if (!ftp.fetch(listed, local / name, largest_erp_file)) {
            ends(ftp, true);
            return false;
        }
        fetched.push_back(local / name);
    }
    return true;
}

void add_missing(xbase::table& t, const xbase::field_def& f)
{
    if (!t.has_field(f.name)) t.add_field(f);
}

// Brings the tables into the layout that rebuilder writes and clears the import's sets out of
// them. The column steps test first, so they can run again on tables that already have the
// columns.
void adjust_tables(xbase::session& s)
{
    using xbase::field_type;
    zetmessage("Aanpassen tussenbestand elementen");
    xbase::table& tari = s.get("tari");
    add_missing(tari, {"sapactiv", field_type::character, 4, 0, true});
    add_missing(tari, {"saptekst", field_type::character, 40, 0, true});
    add_missing(tari, {"sapqual", field_type::character, 1, 0, true});
    add_missing(tari, {"sapdisp", field_type::character, 30, 0, true});
    xbase::table& sets = s.get("calcsets");
    for (long n = 1; n <= sets.reccount(); ++n) {
        sets.go(n);
        // Rows are marked here and dropped by pack after the loop, so the record numbers do not
        // shift while it runs.
        if (!sets.deleted() && sets.get("nummer").as_number() >= first_set) sets.remove();
    }
    sets.pack();
    zetmessage("Aanpassen tussenbestand koppeling");
    xbase::table& pm = s.get("pm");
    // Element numbers run to 22 characters, and a narrower column could not hold such a number in
    // full.
    if (const int i = pm.field_index("tarief"); i >= 0 && pm.field(i).width < 22) {
        xbase::field_def wide = pm.field(i);
        wide.width = 22;
        pm.alter_field("tarief", wide);
    }
    add_missing(pm, {"sapactiv", field_type::character, 4, 0, true});
    add_missing(pm, {"saptekst", field_type::character, 40, 0, true});
    for (const char* alias : {"tari", "pm"}) {
        xbase::table& t = s.get(alias);
        t.set_order(alias == std::string("tari") ? "tari_n" : "pmn");
        const int calcset = t.require_field("calcset");
        const int nummer = t.field_index("nummer");
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (t.deleted()) continue;
            // Besides the import's sets, rows whose nummer starts with five zero bytes go,
            // whatever their set. The string is built with a count because a literal would end at
            // its first zero byte. A table without the column skips that test.
            if (t.get(calcset).as_number() >= first_set ||
                (nummer >= 0 && t.get(nummer).as_string().rfind(std::string(5, '\0'), 0) == 0))
                t.remove();
        }
        t.pack();
    }
    zetmessage("Klaar met aanpassen tussenbestanden");
}

} // namespace

bool kramel_has_data(const std::vector<std::string>& lines)
{
    // Takes at least one article line between the markers; build-up lines alone give no rows.
    return !work_table(lines).empty();
}

kramel_counts kramel_rebuild(const import_env& env, const std::vector<std::string>& lines,
                             const std::set<std::string>& ignore, bool script)
{
    // Has to come before the passes: it adds the columns they fill and removes the old sets, whose
    // numbers are given out again from 10 on.
    adjust_tables(env.s);
    rebuilder r(env, ignore, script);
    return r.run(lines);
}

void imp_kramel(const import_env& env, const kramel_settings& settings, bool script)
{
    if (settings.password_unreadable) {
        xakkoord(kramel_unreadable_password, "FTP", 48);
        return;
    }
    std::error_code ec;
    // Tested before connecting, as the fetched files go into this folder. The error code turns a
    // failing lookup into the same message instead of an exception.
    if (settings.local_folder.empty() || !fs::is_directory(settings.local_folder, ec)) {
        xakkoord("De map voor de Tavrik-bestanden bestaat niet: " + settings.local_folder.string(),
                 "FTP", 48);
        return;
    }
    net::ftp_client ftp(settings.net, settings.require_tls);
    zetmessage("Verbinding maken met de FTP-server");
    if (!ftp.connect(settings.host, settings.user, settings.password)) return ends(ftp, true);
    zetmessage("Ophalen van het Tavrik-importbestand");
    if (!settings.article_folder.empty() && !ftp.change_folder(settings.article_folder))
        return ends(ftp, false);
    std::vector<fs::path> articles, exchange;
    if (!fetch_all(ftp, "*.txt", settings.local_folder, articles)) return;
    std::vector<std::string> lines;
    bool read_any = false;
    for (const fs::path& file : articles) {
        // The mask also brings in other text files, which are fetched but not read. The lines of
        // several lists are joined in the order in which the server named them.
        if (!starts_nocase(file.filename().string(), "vocabeheer")) continue;
        zetmessage("Inlezen van het Tavrik-importbestand: " + file.filename().string());
        append_lines(file, lines);
        read_any = true;
    }
    if (!settings.exchange_folder.empty()) {
        // A new session starts in the login folder again, so a relative exchange_folder is not
        // looked for inside article_folder.
        ftp.disconnect();
        if (!ftp.connect(settings.host, settings.user, settings.password) ||
            !ftp.change_folder(settings.exchange_folder))
            return ends(ftp, true);
        if (!fetch_all(ftp, "*.xml", settings.local_folder, exchange)) return;
    }
    ftp.disconnect();
    zetmessage("Klaar met inlezen Tavrik-Importbestanden");
    if (!read_any && exchange.empty()) {
        xakkoord("\nDe Tavrik-importbestanden bestaan niet.", "", 48);
        zetmessage();
        return;
    }
    // Without articles the rebuild would only remove the ERP sets.
    if (exchange.empty() && !kramel_has_data(lines)) {
        xakkoord("De Tavrik-importbestanden bevatten geen artikelen.", "", 48);
        zetmessage();
        return;
    }
    const std::set<std::string> ignore = ignore_list(settings.local_folder);
    kramel_counts counts;
    {
        // The block ends the life of the hold before imp_zpcalculatie works with the same env.
        // When the tables cannot be held, nothing is rebuilt and the exchange files are not
        // imported either.
        master_hold hold(env, {master_hold::element_table(),
                               master_hold::link_table(),
                               {"calcsets", "nummer", "calcsets"}});
        if (!hold.held()) {
            zetmessage();
            return;
        }
        try {
            counts = kramel_rebuild(env, lines, ignore, script);
        } catch (...) {
            // An exception passes by finish; the message and the progress are reset here before it
            // goes on to the caller.
            zetmessage();
            if (!script) progress(1, 1);
            throw;
        }
        zetmessage();
        if (!script) progress(1, 1);
        hold.finish();
    }
    for (const fs::path& file : exchange) {
        zpcalculatie_options o;
        o.file = file;
        o.batch = true;
        o.calculatordirectory = settings.calculatordirectory;
        imp_zpcalculatie(env, o);
    }
    // Lines left out do not stop the import; they are counted on the way and reported once at the
    // end.
    if (counts.packages_without_set > 0 || counts.beyond_99 > 0) {
        std::string note = "Niet ingelezen:";
        if (counts.packages_without_set > 0)
            note += "\n" + std::to_string(counts.packages_without_set) +
                    " regels van werkpakketten van een set zonder tarieven";
        if (counts.beyond_99 > 0)
            note += "\n" + std::to_string(counts.beyond_99) + " regels van sets na set 99";
        xakkoord(note, "", 48);
    }
}

} // namespace tarnok
