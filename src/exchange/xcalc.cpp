/*
 * Imports an X-Calc folder into a new estimate and exports an open estimate back into such a
 * folder. On import, impxcalc() reads the tables into row sets and xcalc_reader turns them into
 * estimate rows: items first, then sources, then build-up lines, because a line needs both its
 * item's quantity and its source's price. On export, expxcalc() lets xcalc_writer append to copies
 * in a work folder, and replace_all() then swaps the finished files in, with a way back when a
 * swap fails. Both directions use the same tests for item rows, tariff lines and amount units, so
 * a change to one of these affects import and export alike.
 */
#include "exchange/xcalc.h"

#include "exchange/kpd_read.h"

#include "app/procedures/questions.h"
#include "document/calc_interface.h"
#include "document/document_host.h"
#include "document/locals.h"
#include "document/row_plain_text.h"
#include "platform/files/replace.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <map>
#include <random>
#include <set>

namespace tarnok::estimates {

namespace fs = std::filesystem;

// The file name is lowered before the comparison and `name` is not, so callers must pass it in
// lower case. A folder that cannot be opened gives an empty iteration through `ec` and so an empty
// path, not an exception.
fs::path xcalc_table(const fs::path& folder, const std::string& name)
{
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (text::lower_ascii(e.path().filename().string()) == name && e.is_regular_file(ec))
            return e.path();
    return {};
}

namespace {

const char* const title = "X-Calc";

// True when the unit contains a currency code anywhere, in upper or lower case. For such a unit
// the quantity column holds the amount itself, which both item() and write() have to treat apart.
bool amount_unit(const std::string& unit)
{
    const std::string u = text::upper(unit);
    return u.find("GLD") != std::string::npos || u.find("EUR") != std::string::npos;
}

// The form in which a source code becomes a `hoofdcode`: " 12.34.5 " gives "12345".
std::string without_points(const std::string& code)
{
    return text::strtran(text::alltrim(code), ".", "");
}

bool is_item_row(xbase::table& t)
{
    const std::string key = t.get("indicatief").as_string();
    return key.size() == 8 && key.substr(6) == "00" && t.get("regelnr").as_number() == 0;
}

// An item's title as the user reads it: from catalogue 2010 on only the rich text holds it,
// and only its first line fits the folder's description.
std::string item_title(const xbase::table& t)
{
    const std::string title = document::row_plain_text(t);
    return title.substr(0, title.find_first_of("\r\n"));
}

// Decides which rows count as build-up, both for the price refresh after an import and for the
// export. Rows of kind "W" have the same key ending but are left out of both.
bool is_tariff_line(xbase::table& t)
{
    return t.get("indicatief").as_string().ends_with("CC") &&
           text::alltrim(t.get("aard_regel").as_string()) != "W";
}

// One row of bron. A default one, with empty texts and price 0, stands in for a code that bron
// does not have.
struct source
{
    std::string text, unit;
    double price = 0;
};

class xcalc_reader
{
public:
    xcalc_reader(imported_estimate& f, const foreign_rows& items,
                 const std::optional<foreign_rows>& bron, const std::optional<foreign_rows>& lines)
        : f_(f), items_(items), bron_(bron), lines_(lines)
    {
    }

    // The order of the loops matters: item() fills quantities_ and the bron loop fills sources_,
    // and line() looks things up in both. Only rows with a key that is not blank are deleted
    // beforehand.
    void run()
    {
        f_.delete_rows([](const std::string& key) { return !text::rtrim(key).empty(); });
        f_.set_options(false, false);
        f_.widen_columns();
        general_data();
        long done = 0;
        // Sources are not counted, as their loop reports no step. `done` runs on from the items
        // into the lines, so the progress ends exactly at the total.
        const double total =
            static_cast<double>(items_.rows.size() + (lines_ ? lines_->rows.size() : 0));
        for (const auto& r : items_.rows) {
            f_.step(static_cast<double>(++done), total);
            item(r);
        }
        // emplace keeps the first row when a source code occurs twice; later ones are ignored.
        if (bron_)
            for (const auto& r : bron_->rows)
                sources_.emplace(text::alltrim(bron_->text(r, "rbrkode")),
                                 source{text::alltrim(bron_->text(r, "romschr")),
                                        text::alltrim(bron_->text(r, "reenh")),
                                        bron_->number(r, "reenhpr")});
        if (lines_)
            for (const auto& r : lines_->rows) {
                f_.step(static_cast<double>(++done), total);
                line(r);
            }
        // The hook captures nothing, so it can still run after this reader and the row sets it
        // refers to are gone. It walks the records by number and recalculates the tariff lines of
        // part 23 that are not deleted.
        f_.engine.before_refresh = [](xbase::table& doc, calc_interface& calc) {
            for (long n = 1; n <= doc.reccount(); ++n) {
                doc.go(n);
                if (doc.deleted() || text::rtrim(doc.get("bestekdeel").as_string()) != "23" ||
                    !is_tariff_line(doc))
                    continue;
                tariff_results found;
                const double price = calc.gettariefbedrag(nullptr, &found);
                // Back to record n, so that the three writes below land on this line wherever the
                // calculation left the table.
                doc.go(n);
                // The norm's positions 44 to 51 stay behind the description.
                put_line_text(doc, fit(found.tekst, 35) +
                                       text::substr(doc.get("tekst").as_string(), 36));
                kpd::put_number(doc, "prijs", price);
                kpd::put_text(doc, "eenheid", found.eenheid);
            }
        };
        f_.engine.refresh_prices = true;
    }

private:
    void general_data()
    {
        auto add = [&](const char* key, double line, const char* text) {
            imported_row r;
            r.part = "05";
            r.key = key;
            r.regelnr = line;
            r.tekst = text;
            f_.insert(r);
        };
        add("01", 0, "Algemene gegevens.");
        add("01000000", 0, "Algemene gegevens");
        add("01000000", 1, "\r");
        add("01000000", 2, "Deze calculatie is geïmporteerd (Quendam,XCALC)");
    }

    void item(const std::vector<xbase::value>& r)
    {
        const std::string number = text::alltrim(items_.text(r, "rbgkode"));
        const std::string item_text = text::rtrim(items_.text(r, "romschr"));
        const std::string unit = text::alltrim(items_.text(r, "reenh"));
        double quantity = items_.number(r, "rhoev");
        imported_row head;
        head.key = text::padr(number, 6) + "00";
        head.tekst = item_text;
        if (text::len(number) == 6) {
            double amount = quantity * items_.number(r, "reenhpr");
            // With a currency unit the quantity is the amount: 1500 EUR becomes an amount of 1500
            // and a quantity of 0. Otherwise 40 units at 25 give an amount of 1000 and the
            // quantity stays 40.
            if (amount_unit(unit)) {
                amount = quantity;
                quantity = 0;
            }
            head.tekst = head_text(item_text, amount);
            head.calcbedrag = amount;
            head.has_calcbedrag = true;
        }
        head.eenheid = unit;
        head.hoeveelhd = quantity;
        head.code_hvh = text::alltrim(items_.text(r, "raardhoe"));
        // Stored after the correction for currency units, so the lines under such an item find 0
        // here and get a norm of 0 in their text.
        quantities_[text::padr(number, 6)] = quantity;
        f_.insert(head);
        head.regelnr = 1;
        head.has_calcbedrag = false;
        f_.insert(head);
    }

    // Makes one tariff line under its item. A code without a source still gives a line, with its
    // own description and price 0, but adds no tariff to the engine.
    void line(const std::vector<xbase::value>& r)
    {
        const std::string code = text::alltrim(lines_->text(r, "rbrkode"));
        const auto found = sources_.find(code);
        const source src = found == sources_.end() ? source{} : found->second;
        const std::string number = text::padr(text::alltrim(lines_->text(r, "rbgkode")), 6);
        // The contains() test keeps operator[] from adding an entry for an item that was not read;
        // such a line counts with an item quantity of 0.
        const double of_item = quantities_.contains(number) ? quantities_[number] : 0;
        const double basis = lines_->number(r, "rhoev"), prod = lines_->number(r, "rprod"),
                     norm = lines_->number(r, "rnorm");
        // Without a production or norm the line has no quantity.
        const double quantity = prod != 0 && norm != 0 ? text::round(basis * prod / norm, 2) : 0;
        const std::string own = text::alltrim(lines_->text(r, "romschr"));
        // The source's text comes first and the line's own after a comma: "Beton" and "C20" give
        // "Beton,C20". Without a source text there is no leading comma.
        const std::string described = src.text + (src.text.empty() ? "" : ",") + own;
        imported_row b;
        b.key = number + "CC";
        b.regelnr = 1;
        b.hoofdcode = without_points(code);
        b.eenheid = text::alltrim(lines_->text(r, "reenh"));
        b.hoeveelhd = quantity;
        b.prod_norm = text::str(norm, 10, 3);
        // The basis and the production are kept as they were read, next to the quantity derived
        // from them: basis 10, production 3 and norm 4 give 7.5. The export writes these two
        // fields back as rhoev and rprod.
        b.numbers = {{"hvrtarief", basis}, {"prod_kader", prod}};
        // The eight characters at the end are the norm: the item's quantity per thousand of the
        // line's. An item of 10 with a line quantity of 4 gives "    2500"; a line without
        // quantity gives 0, which also avoids the division.
        b.tekst = element_text(described, src.price) +
                  text::str(text::round(quantity != 0 ? of_item / quantity * 1000 : 0, 0), 8, 0);
        b.prijs = src.price;
        b.has_prijs = true;
        f_.insert(b);
        if (!src.text.empty())
            f_.engine.tariffs.push_back({b.hoofdcode, src.text, b.eenheid, src.price});
    }

    // The reader holds references only, so the estimate and the three row sets must outlive it.
    // impxcalc() ensures this by running it as a temporary while they are its own locals.
    imported_estimate& f_;
    const foreign_rows& items_;
    const std::optional<foreign_rows>& bron_;
    const std::optional<foreign_rows>& lines_;
    std::map<std::string, source> sources_;
    // Item quantities by item code padded to six characters; item() and line() must pad alike or
    // the lookup misses.
    std::map<std::string, double> quantities_;
};

void missing_table(const std::string& name)
{
    xakkoord("Het X-Calc-bestand mist de tabel " + name + ".", title, 48);
}

// The folder's table with its memo and index files.
std::vector<fs::path> table_files(const fs::path& table)
{
    // Matches on the name without its extension, so the table itself is in the result too. A
    // leftover such as "begrpst.dbf.tarnok" has the stem "begrpst.dbf" and is not picked up.
    std::vector<fs::path> out;
    const std::string stem = text::lower_ascii(table.stem().string());
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(table.parent_path(), ec))
        if (e.is_regular_file(ec) && text::lower_ascii(e.path().stem().string()) == stem)
            out.push_back(e.path());
    return out;
}

fs::path work_folder(const fs::path& temp)
{
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path p = temp / ("_xcalc" + std::to_string(rd() % 100000000));
        std::error_code ec;
        // create_directories returns true only when it made the folder. A name already taken
        // therefore leads to another attempt and never to sharing, and after a hundred attempts
        // the exception goes to the caller's message.
        if (fs::create_directories(p, ec)) return p;
    }
    throw std::runtime_error("geen tijdelijke map");
}

struct xcalc_writer
{
    document_host& window;
    calc_interface& calc;
    xbase::session& s;

    // Appends behind the rows the tables already have. All items go first, then the tariff lines,
    // each of which may also add a source. Only bron is checked for codes it already holds.
    void write(xbase::table& begrpst, xbase::table& bron, xbase::table& begritm)
    {
        std::set<std::string> codes;
        for (bron.go_top(); !bron.eof(); bron.skip())
            if (!bron.deleted()) codes.insert(text::alltrim(bron.get("rbrkode").as_string()));
        // The width of the description in bron also cuts the one written to begritm, so both
        // tables get the same text.
        const int width = bron.field(bron.require_field("romschr")).width;
        xbase::table& t = s.select(window.name());
        xbase::position_guard keep(t);
        t.set_order("zp1");
        // Record numbers are collected before anything is calculated. The loops then go to each
        // record directly and do not depend on where the calculation leaves the table.
        std::vector<long> order;
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == "23") order.push_back(t.recno());
        for (const long n : order) {
            t.go(n);
            if (!is_item_row(t)) continue;
            const std::string number = text::left(t.get("indicatief").as_string(), 6);
            const std::string unit = text::rtrim(t.get("eenheid").as_string());
            const double quantity = t.get("hoeveelhd").as_number();
            const double amount = t.has_field("calcbedrag") ? t.get("calcbedrag").as_number() : 0;
            begrpst.append_blank();
            kpd::put_text(begrpst, "rbgkode", number);
            kpd::put_text(begrpst, "romschr", text::left(item_title(t), 50));
            kpd::put_text(begrpst, "reenh", unit);
            kpd::put_number(begrpst, "rhoev", quantity);
            kpd::put_text(begrpst, "raardhoe", t.get("code_hvh").as_string());
            if (text::len(text::rtrim(number)) == 6) {
                // The reverse of item(): an amount of 1500 with unit EUR goes out as quantity 1500
                // at price 1. Other items get the amount divided by the quantity, so 1000 over 40
                // gives 25.00, and with a quantity of 0 no price is written.
                if (amount_unit(unit)) {
                    kpd::put_number(begrpst, "rhoev", amount);
                    kpd::put_number(begrpst, "reenhpr", 1);
                } else if (quantity != 0) {
                    kpd::put_number(begrpst, "reenhpr", text::round(amount / quantity, 2));
                }
            }
        }
        for (const long n : order) {
            s.select(window.name());
            t.go(n);
            if (!is_tariff_line(t)) continue;
            const std::string code = text::rtrim(t.get("hoofdcode").as_string());
            const std::string tekst = t.get("tekst").as_string();
            // The description without the price positions that follow it.
            const std::string description = text::left(text::rtrim(text::left(tekst, 35)), width);
            const std::string unit = text::rtrim(t.get("eenheid").as_string());
            // insert() tells whether the code is new, counting those in bron beforehand and those
            // added in this run, so a tariff used on several lines gets one source row.
            if (codes.insert(text::alltrim(code)).second) {
                bron.append_blank();
                kpd::put_text(bron, "rbrkode", code);
                kpd::put_text(bron, "romschr", description);
                kpd::put_text(bron, "reenh", unit);
                // Positions 36 to 43 of the text hold the price in cents: "    1250" becomes
                // 12.50.
                kpd::put_number(bron, "reenhpr", text::val(text::substr(tekst, 36, 8)) / 100);
            }
            const double own = t.has_field("hvrtarief") ? t.get("hvrtarief").as_number() : 0;
            s.select(window.name());
            t.go(n);
            // An imported line has its original basis in `hvrtarief`, and that goes out unchanged.
            // Only where the field is absent or 0 is the quantity calculated. The table is
            // selected and positioned again around each calculation, because the reads that follow
            // need this record.
            const double quantity = own != 0 ? own : calc.gethoeveelhd("hoeveelhd", false);
            s.select(window.name());
            t.go(n);
            const double production = calc.getproductie();
            t.go(n);
            begritm.append_blank();
            kpd::put_text(begritm, "rbgkode", text::left(t.get("indicatief").as_string(), 6));
            kpd::put_text(begritm, "rbrkode", code);
            kpd::put_text(begritm, "romschr", description);
            kpd::put_number(begritm, "rhoev", quantity);
            kpd::put_text(begritm, "reenh", unit);
            kpd::put_number(begritm, "rprod",
                            t.has_field("prod_kader") ? t.get("prod_kader").as_number() : 0);
            kpd::put_number(begritm, "rnorm", production);
        }
    }
};

} // namespace

// Only the folder of `file` is used. begrpst is required and ends the import when missing or
// unreadable; the other two tables may be absent.
std::optional<estimate_engine_steps> impxcalc(const estimate_context& c, document_host& window,
                                              tarnok::locals& l, const std::string& file)
{
    const fs::path folder = fs::path(file).parent_path();
    const fs::path items = xcalc_table(folder, "begrpst.dbf");
    if (items.empty()) {
        missing_table("begrpst.dbf");
        return std::nullopt;
    }
    const auto item_rows = read_foreign(c.session, items.string(), {"rbgkode", "romschr"});
    if (!item_rows) {
        refuse_estimate(file);
        return std::nullopt;
    }
    // Reads an optional table. Missing and unreadable come to the same: no rows, and a log line if
    // there is a log.
    auto companion =
        [&](const char* name,
            std::initializer_list<const char*> needed) -> std::optional<foreign_rows> {
        const fs::path p = xcalc_table(folder, name);
        std::optional<foreign_rows> rows;
        if (!p.empty()) rows = read_foreign(c.session, p.string(), needed);
        if (!rows && c.log)
            c.log(std::string("X-Calc: de tabel ") + name +
                  " ontbreekt of is niet leesbaar; de posten zijn zonder onderbouwing gelezen.");
        return rows;
    };
    const auto bron = companion("bron.dbf", {"rbrkode"});
    auto lines = companion("begritm.dbf", {"rbgkode", "rbrkode"});
    // Lines without sources would have neither a price nor a source text, so they are dropped and
    // the items are read alone.
    if (!bron) lines.reset();
    imported_estimate f(c, window, l, "Importeren X-Calc-begroting");
    xcalc_reader(f, *item_rows, bron, lines).run();
    f.finish();
    // finish() must come before this, because the engine is moved out of the estimate here. The
    // move is spelled out since a member is not moved by itself on return.
    return std::move(f.engine);
}

namespace {

// A replacement that failed and could not be undone for every file: what() names each file
// left new and where its old version is kept.
struct put_back_error : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Each folder file replaced by the new one beside it (".tarnok"); the old ones are kept
// aside until all are in, and come back when one fails: the folder has all new files or
// all old ones, or put_back_error says which are not.
void replace_all(const std::vector<std::pair<fs::path, fs::path>>& copies)
{
    std::error_code ec;
    const auto aside = [](const fs::path& file) { return fs::path(file.string() + ".tarnokoud"); };
    // The files whose old version may be aside, in the order they were handled; the way back uses
    // exactly this list.
    std::vector<fs::path> moved;
    try {
        for (const auto& [copy, file] : copies) {
            fs::remove(aside(file), ec);
            fs::rename(file, aside(file));
            // Noted between the two renames. If the second one fails, this file has no version in
            // place and must be among those put back.
            moved.push_back(file);
            fs::rename(file.string() + ".tarnok", file);
        }
    } catch (const std::exception&) {
        std::string lost;
        // Puts back the last one first and goes on after a failure, so as many files as possible
        // return. Each file that stays behind adds its own message.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            fs::rename(aside(*it), *it, ec);
            if (ec) lost += files::put_back_failed(*it, aside(*it)) + "\r";
        }
        // With everything back the original exception goes on. Otherwise put_back_error takes its
        // place, and expxcalc() recognises that type to choose its message.
        if (!lost.empty()) throw put_back_error(lost);
        throw;
    }
    // The old versions go only after every file is in place. A failed removal is ignored, since
    // the new files are already complete.
    for (const fs::path& file : moved)
        fs::remove(aside(file), ec);
}

} // namespace

// The checks come before any copying, so a missing SMT file or table ends the export without
// touching the disk. After that every failure is an exception, handled in one place below.
bool expxcalc(const estimate_context& c, document_host& window, calc_interface& calc,
              const std::string& target, const fs::path& temp)
{
    std::error_code ec;
    if (!fs::is_regular_file(target, ec)) {
        xakkoord("Voor export naar X-Calc moet er al een X-Calc map met begroting aanwezig zijn."
                 "\rBegroting wordt nu niet geexporteerd!",
                 title, 48);
        return false;
    }
    const fs::path folder = fs::path(target).parent_path();
    // The order is that of write()'s parameters; names, tables, aliases and opened tables share
    // the same index.
    const char* const names[] = {"begrpst.dbf", "bron.dbf", "begritm.dbf"};
    fs::path tables[3];
    for (int i = 0; i < 3; ++i) {
        tables[i] = xcalc_table(folder, names[i]);
        if (tables[i].empty()) {
            missing_table(names[i]);
            return false;
        }
    }
    xbase::session& s = c.session;
    const std::string selected = s.selected_alias();
    const char* const aliases[] = {"_xcbegrpst", "_xcbron", "_xcbegritm"};
    // Declared outside the try block, as are the copies, so that the handler can clean up what was
    // made before the failure. An empty path means no folder was made.
    fs::path work;
    std::vector<std::pair<fs::path, fs::path>> copies; // work copy, folder file
    try {
        work = work_folder(temp);
        for (const fs::path& table : tables)
            for (const fs::path& file : table_files(table)) {
                fs::copy_file(file, work / file.filename());
                copies.emplace_back(work / file.filename(), file);
            }
        xbase::open_options ex;
        ex.mode = xbase::open_mode::exclusive;
        xbase::table* opened[3];
        for (int i = 0; i < 3; ++i)
            opened[i] = &s.open(work / tables[i].filename(), aliases[i], ex);
        s.select(window.name());
        xcalc_writer{window, calc, s}.write(*opened[0], *opened[1], *opened[2]);
        // Closed before the copying, so that the files on disk are complete when they are read.
        for (const char* alias : aliases)
            s.close(alias);
        // Into place beside the tables first, so that a failure leaves the old ones.
        for (const auto& [copy, file] : copies)
            fs::copy_file(copy, file.string() + ".tarnok", fs::copy_options::overwrite_existing);
        replace_all(copies);
    } catch (const std::exception& e) {
        // The failure may come before, between or after the opens, so only aliases in use are
        // closed. They must be closed before their work folder is removed.
        for (const char* alias : aliases)
            if (s.used(alias)) s.close(alias);
        // Covers every copy: files already renamed into place or never written are simply not
        // there, and `ec` takes that.
        for (const auto& [copy, file] : copies)
            fs::remove(file.string() + ".tarnok", ec);
        if (!work.empty()) fs::remove_all(work, ec);
        if (!selected.empty() && s.used(selected)) s.select(selected);
        // The message may say that nothing was written only when all the old files are back in
        // place.
        const bool half = dynamic_cast<const put_back_error*>(&e) != nullptr;
        xakkoord(std::string(half ? "De X-Calc-map kon niet worden bijgewerkt.\r"
                                  : "De X-Calc-map kon niet worden bijgewerkt; er is niets "
                                    "geschreven.\r") +
                     e.what(),
                 title, 48);
        return false;
    }
    fs::remove_all(work, ec);
    s.select(window.name());
    return true;
}

} // namespace tarnok::estimates
