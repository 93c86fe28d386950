/*
 * Reads the whole foreign table into memory and rebuilds its tree in the document: every row of
 * level 0 becomes an item, and the rows that name it as parent become its build-up, followed
 * recursively through the work packages. Items keep their own codes when the table has its own
 * tail structure, and are otherwise numbered afresh in ranges chosen by their text or code. Cents
 * lost by rounding the item prices are added up along the way and put in one closing item. The
 * table is read before the document is touched, so a refused file changes nothing.
 */
#include "exchange/hesper_reader.h"

#include "document/document_host.h"
#include "document/locals.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <set>
#include <vector>

namespace tarnok::estimates {

namespace {

// One row of the tree: its children are the rows whose `parent` equals its `seq`.
struct dcr_row
{
    double level = 0, parent = 0, seq = 0;
    std::string code, package, text, unit;
    double quantity = 0, total = 0, price = 0;
};

// The whole table, read once; nothing when it cannot be opened or lacks a field.
std::optional<std::vector<dcr_row>> read_table(xbase::session& s, const std::string& file)
{
    const auto t = read_foreign(s, file, {"b_nivon", "b_vlgn1", "b_vlgn2", "b_bgkd2", "b_hfdkd",
                                          "b_omsch", "b_eenhd", "b_hoeve", "b_totrg", "b_prijs"});
    if (!t) return std::nullopt;
    std::vector<dcr_row> rows;
    // The values are filled in by position and so follow the member order of `dcr_row`.
    for (const auto& v : t->rows)
        rows.push_back({t->number(v, "b_nivon"), t->number(v, "b_vlgn1"), t->number(v, "b_vlgn2"),
                        t->text(v, "b_bgkd2"), t->text(v, "b_hfdkd"), t->text(v, "b_omsch"),
                        t->text(v, "b_eenhd"), t->number(v, "b_hoeve"), t->number(v, "b_totrg"),
                        t->number(v, "b_prijs")});
    return rows;
}

bool begins(const std::string& s, std::string_view head)
{
    return s.rfind(head, 0) == 0;
}

// Only `s` is put in capitals, so `what` must already be in capitals to be found.
bool contains_nocase(const std::string& s, const char* what)
{
    return text::upper(s).find(what) != std::string::npos;
}

std::string unit_of(const std::string& unit)
{
    return currency_unit(text::lower(text::alltrim(unit)));
}

// A description as an imported text: its carriage return within the 50 characters.
std::string paragraph(const std::string& description)
{
    // 49 characters plus the return make 50; cutting at 50 would push the return out of the field.
    return text::left(text::rtrim(description), 49) + "\r";
}

class hesper_reader
{
public:
    hesper_reader(imported_estimate& frame, const std::vector<dcr_row>& rows)
        : f_(frame), rows_(rows)
    {
    }

    void run()
    {
        // Clears what the read fills itself: the six-character items and the 95 and 96 groups.
        // Shorter headings stay, and so does 919990.
        f_.delete_rows([](const std::string& key) {
            const std::string item = text::rtrim(text::left(key, 6));
            return (text::len(item) == 6 && item != "919990") || begins(key, "95") ||
                   begins(key, "96");
        });
        f_.widen_columns();
        raw_ = raw_structured();
        // A table with its own tail brings all its 9 numbers along, so those of the document go,
        // 919990 included.
        if (raw_) f_.delete_rows([](const std::string& key) { return begins(key, "9"); });
        f_.set_options(false, false);

        long total = 0, done = 0;
        for (const dcr_row& r : rows_)
            if (r.level == 0) ++total;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (rows_[i].level != 0) continue;
            f_.step(static_cast<double>(++done), static_cast<double>(total));
            item(i);
        }
        // Runs after the last item, when the sum is complete. The test rounds first, because
        // adding fractions can leave a tiny remainder where the differences cancel out.
        if (text::round(rounding_, 2) != 0)
            f_.insert_item("918870", "Afrondingsverschillen\r", rounding_, "", rounding_, "");
        currency_units();
        f_.engine.refresh_prices = true;
    }

private:
    bool raw_structured() const
    {
        // The first row with code "9" decides, whatever later ones say; without such a row the
        // items are renumbered.
        for (const dcr_row& r : rows_)
            if (text::padr(text::left(r.code, 6), 6) == "9     ")
                return text::lower(text::alltrim(r.text)) == "staartposten";
        return false;
    }

    void item(std::size_t i)
    {
        const dcr_row& r = rows_[i];
        placed_.insert(i);
        std::string unit = unit_of(r.unit);
        double quantity = r.quantity;
        double amount = r.total;
        if (quantity != 0) {
            // The amount is made to fit a unit price of two decimals: 100.00 for 3 pieces gives
            // 33.33 each and 99.99 in all, and the missing 0.01 goes to `rounding_`.
            amount = text::round(text::round(r.total / quantity, 2) * quantity, 2);
            rounding_ += r.total - amount;
        }
        std::string text = paragraph(r.text);
        // Must come after the amount is worked out, which still needs the quantity of the row.
        if (unit == "%") {
            quantity = 0;
            unit = "EUR";
        }
        std::string code = f_.context().defaultcode_aanw;
        std::string number;
        bool build_up = false;
        const std::string own = text::rtrim(text::left(r.code, 6));
        // The order of the tests matters: the texts go before the codes, so a row with code 98 and
        // "STELPOST" in its text lands under 95 and not under 96.
        if (raw_) {
            number = own;
            build_up = text::len(number) == 6;
        } else if (contains_nocase(r.text, "UITVOERINGSKOSTEN")) {
            number = "929990", text = "Uitvoeringskosten\r", code = "N", unit = "EUR";
        } else if (contains_nocase(r.text, "ALGEMENE KOSTEN")) {
            number = "939990", text = "Algemene kosten\r", code = "N", unit = "EUR";
        } else if (contains_nocase(r.text, "WINST EN RISICO")) {
            number = "949990", text = "Winst en risico\r", code = "N", unit = "EUR";
        } else if (contains_nocase(r.text, "STELPOST")) {
            // The heading is made at the first such item, so an estimate without them gets no
            // empty group. The counter is raised before use: the first number is 950010.
            heading_once(stelpost_heading_, "95", "STELPOST");
            number = std::to_string(provisional_ += 10);
            unit = "EUR";
        } else if (begins(r.code, "98")) {
            heading_once(bijdragen_heading_, "96", "BIJDRAGEN");
            number = std::to_string(contribution_ += 10);
            code = "N", unit = "EUR";
        } else if (begins(r.code, "9")) {
            // Other codes that begin with 9 are numbered from 800010 and, unlike the 95 and 96
            // items, keep their build-up.
            number = std::to_string(tail_ += 10);
            code = "N";
            build_up = true;
        } else {
            number = std::to_string(item_ += 10);
            build_up = true;
        }
        // Can only happen with a blank code in a table that keeps its own numbers; the rows below
        // such an item are then not placed either.
        if (number.empty()) return;
        f_.insert_item(number, text, amount, unit, quantity, code);
        if (build_up) {
            std::set<double> line{r.seq};
            // Passes the quantity of the row and not the local one, which is 0 for a "%" item.
            onderbouwing(number, r.quantity, r.seq, "", line);
        }
    }

    void heading_once(bool& done, const char* number, const char* text)
    {
        if (done) return;
        done = true;
        f_.insert_item(number, text, 0, "", 0, "");
    }

    // The build-up of the parent `seq`; `line` holds the sequence numbers from the item
    // down, so that a row naming one of them as itself is not walked again.
    void onderbouwing(const std::string& item, double parent_quantity, double seq,
                      const std::string& package, std::set<double>& line)
    {
        const dcr_row* first = nullptr;
        for (const dcr_row& r : rows_)
            if (r.parent == seq) {
                first = &r;
                break;
            }
        if (!first) return;
        // The first child sets the level; rows with the same parent but another level are left
        // out.
        const double level = first->level;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const dcr_row& r = rows_[i];
            if (r.parent != seq || r.level != level) continue;
            // A row is placed at most once, which also ends the recursion when parents refer to
            // each other in a circle.
            if (line.contains(r.seq) || placed_.contains(i)) {
                log("Hesper-regel " + text::alltrim(text::str(r.seq, 12, 0)) + " (" +
                    text::rtrim(r.text) + ") is zijn eigen bovenliggende regel en is overgeslagen.");
                continue;
            }
            placed_.insert(i);
            imported_row b;
            b.key = text::padr(item, 6) + "CC";
            b.regelnr = 1;
            b.eenheid = unit_of(r.unit);
            b.hoeveelhd = r.quantity;
            const bool is_package = !text::alltrim(r.package).empty();
            // The norm is the parent's quantity per unit of this row: 100 over 8 gives 12.5. Below
            // a work package the parent is that package, not the item.
            if (r.quantity != 0 && !is_package)
                b.prod_norm = text::str(text::round(parent_quantity / r.quantity, 3), 12, 5);
            const std::string text = paragraph(r.text);
            const std::string code = text::rtrim(r.code);
            if (is_package) {
                // A package carries an amount and its own code in `wpakket`; an element carries a
                // price and the code of the package directly above it, empty right under the item.
                b.aard_regel = "W";
                b.wpakket = code;
                b.tekst = head_text(text, r.total);
                b.calcbedrag = r.total;
                b.has_calcbedrag = true;
            } else {
                b.wpakket = package;
                b.hoofdcode = code;
                b.tekst = element_text(text, r.price);
                b.prijs = r.price;
                b.has_prijs = true;
            }
            f_.insert(b);
            if (is_package) {
                // On the path only while its own children are walked; taking it off again keeps it
                // from counting as an ancestor of its neighbours.
                line.insert(r.seq);
                onderbouwing(item, r.quantity, r.seq, code, line);
                line.erase(r.seq);
            }
        }
    }

    void currency_units()
    {
        xbase::table& t = f_.doc();
        const std::string order = t.order();
        // Without an order the walk follows the records themselves, so changing a field cannot
        // move a row within it; the old order is put back afterwards.
        t.set_order("");
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string u = text::lower(text::alltrim(t.get("eenheid").as_string()));
            // Covers the whole document table, not just the rows read in. Only the unit is
            // rewritten; the amounts stay as they are.
            if (u == "gld" || u == "fl" || u == "euro") t.set("eenheid", xbase::value("EUR"));
        }
        t.set_order(order);
    }

    void log(const std::string& line) const
    {
        if (f_.context().log) f_.context().log(line);
    }

    imported_estimate& f_;
    const std::vector<dcr_row>& rows_;
    // Indexes into `rows_`, not sequence numbers: two rows with the same `seq` remain distinct.
    std::set<std::size_t> placed_;
    bool raw_ = false, stelpost_heading_ = false, bijdragen_heading_ = false;
    // The last number given out in each range; each use adds 10 first.
    long item_ = 100000, tail_ = 800000, provisional_ = 950000, contribution_ = 960000;
    double rounding_ = 0;
};

} // namespace

std::optional<estimate_engine_steps> imp_hesper(const estimate_context& c, document_host& window,
                                                tarnok::locals& l, const std::string& file)
{
    const auto rows = read_table(c.session, file);
    if (!rows) {
        refuse_estimate(file);
        return std::nullopt;
    }
    imported_estimate frame(c, window, l, "Importeren Hesper-begroting");
    hesper_reader(frame, *rows).run();
    frame.finish();
    // The member of a local object is not moved on return by itself, hence the explicit move.
    return std::move(frame.engine);
}

} // namespace tarnok::estimates
