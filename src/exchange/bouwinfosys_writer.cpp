/*
 * Writes the estimate as lines of fixed-width fields, each closed by "|", for one of two receiving
 * packages. The builder walks the rows of part 23 in order: the first text row of an item sets the
 * code and quantity that the rows behind it use, and a build-up row becomes one record or, for a
 * composite element, a record per component found by recursion. A number too wide for its field
 * throws field_overflow, which ends the build. The lines are gathered in memory, and the file is
 * written when the list is complete.
 */
#include "exchange/bouwinfosys_writer.h"

#include "app/procedures/questions.h"
#include "document/backup.h"
#include "document/calc_interface.h"
#include "document/locals.h"
#include "document/master_data.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <initializer_list>

namespace tarnok::estimates {

namespace {

// `vulaanr`: trimmed, right-aligned, cut from the left.
std::string vulaanr(std::string_view s, long width)
{
    std::string t = text::alltrim(s);
    if (static_cast<long>(text::len(t)) > width) t = text::right(t, width);
    return text::padl(t, width);
}

// The text form of a field: tabs and line breaks removed, the separator a blank.
std::string field_text(std::string_view s)
{
    // A "|" or line break left in a text would split the record, as these mark the end of a field
    // and of a line.
    std::string t;
    for (const char c : s)
        if (c != '\r' && c != '\n' && c != '\t') t += c;
    return blanked(t, "|");
}

// `vulaan`: a text left-aligned in its field, cut or padded to the width.
std::string vulaan(std::string_view s, long width)
{
    return text::padr(text::left(field_text(s), width), width);
}

// The last field is closed as well: "a" and "b" give "a|b|".
std::string record(std::initializer_list<std::string> fields)
{
    std::string out;
    for (const std::string& f : fields)
        out += f + "|";
    return out;
}

// A copy of the values, so that it stays valid when later lookups move `tari` to another element.
// `type` 1 is written as "T", any other as "P".
struct element
{
    double set = 0;
    std::string level, number, text, unit;
    double type = 0, price = 0;
};

// The element `tari` stands on.
element element_of(xbase::table& tari)
{
    element e;
    e.set = tari.get("calcset").as_number();
    e.level = text::rtrim(tari.get("nivo").as_string());
    e.number = text::rtrim(tari.get("nummer").as_string());
    e.text = tari.has_field("opmerking") ? tari.get("opmerking").as_string()
                                         : tari.get("omschrijf").as_string();
    e.unit = text::alltrim(tari.get("eenheid_c").as_string());
    e.type = tari.get("type").as_number();
    e.price = tari.get("bedrag").as_number();
    return e;
}

// One build-up row of a composite. A zero in `productie`, `prod_kader` or `hvrtarief` means no
// such factor, and onderbouwing then leaves the quantity as it is.
struct component
{
    double set = 0;
    std::string level, number;
    double productie = 0, prod_kader = 0, hvrtarief = 0;
};

// Builds the list of lines for one export. The members from `item_` on hold the item and the line
// being worked on, so the order of the rows matters; build hands its lines over by moving them and
// is meant for one call.
class bouwinfosys_builder
{
public:
    bouwinfosys_builder(backup_host& w, const estimate_settings& s, bool accountview)
        : w_(w), s_(s), accountview_(accountview),
          title_(accountview ? "AccountView" : "BouwInfosys")
    {
    }

    const std::string& title() const { return title_; }
    std::string question_title() const { return title_ + "-bestand aanmaken"; }

    // Throws `field_overflow`.
    std::vector<std::string> build(writer_frame& frame)
    {
        const std::vector<estimate_row> rows =
            frame.rows([](const estimate_row& r) { return r.in_part("23"); });
        bool alternative = false;
        // The question is put when at least one row has an alternative number; without one the
        // item numbers are used.
        if (std::any_of(rows.begin(), rows.end(),
                        [](const estimate_row& r) { return !text::alltrim(r.postext).empty(); }))
            alternative =
                xakkoord("Alternatief postnummer gebruiken?", question_title(), 36) == "J";
        xbase::table& t = frame.table();
        // The number as the window holds it: its row is written only when the document
        // is saved.
        lines_.push_back(
            record({"301", text::space(12), vulaan(settings_tekst(t, "03000001"), 50),
                    text::space(5), "EUR ", vulaan(w_.window_locals().besteknummer, 15), "Ja "}));
        // Picks the rows that are counted for the progress and written; a head row has `regelnr` 0
        // and is just remembered in `head`.
        const auto walked = [](const estimate_row& r) {
            return r.regelnr >= 1 &&
                   ((r.position >= "00" && r.position <= "99") || r.position == "CC");
        };
        const double total = static_cast<double>(std::count_if(rows.begin(), rows.end(), walked));
        double done = 0;
        const estimate_row* head = nullptr;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const estimate_row& r = rows[i];
            if (r.is_head()) head = &r;
            if (!walked(r)) continue;
            frame.progress(++done, total);
            // Set before any number is formatted, because field_overflow reports this item.
            item_ = r.item;
            // This row comes first for an item: item_row fills `code_` and `quantity_` for the
            // records that follow. When the last head row belongs to another item, an empty row
            // takes its place, so no foreign name or amount is written.
            if (r.position == "00" && r.regelnr == 1) {
                item_row(rows, i, head && head->item == r.item ? *head : estimate_row{},
                         alternative);
            } else if (r.position != "CC") {
                lines_.push_back(record({"321", vulaan(code_, 12), text::space(17),
                                         text::space(17), vulaan(plain_text(r), 80)}));
            } else if (r.aard_regel == "W" && r.regelnr == 1) {
                // A "W" row without a quantity of its own takes that of the item.
                const double q = r.hoeveelhd != 0 ? r.hoeveelhd : quantity_;
                lines_.push_back(
                    record({"303", text::space(12), vulaan(code_, 17), vulaan(r.wpakket, 17),
                            vulaan(plain_text(r), 30), number(q, 3, 13, "hoeveelheid"),
                            vulaan(r.eenheid, 4), "J", text::space(13), text::space(17)}));
            } else if (r.aard_regel == "W") {
                lines_.push_back(record({"331", vulaan(code_, 12), vulaan(r.wpakket, 17),
                                         text::space(17), vulaan(plain_text(r), 80)}));
            } else {
                // The engine calls in build_up_line name no row, so the table is put on this one
                // first.
                t.go(r.recno);
                build_up_line(r);
            }
        }
        return std::move(lines_);
    }

    // The composite elements whose build-up holds themselves, as met.
    const std::vector<std::string>& repeats() const { return repeats_; }

private:
    // A number with a decimal comma, right-aligned; one that does not fit stops the export.
    std::string number(double x, int decimals, long width, const char* field) const
    {
        // Checked here because vulaanr would cut leading digits without notice. 1234.5 with 3
        // decimals becomes "1234,500", eight characters.
        const std::string s = text::strtran(decimal(x, decimals), ".", ",");
        if (static_cast<long>(text::len(s)) > width) throw field_overflow{item_, field};
        return vulaanr(s, width);
    }

    void item_row(const std::vector<estimate_row>& rows, std::size_t i, const estimate_row& head,
                  bool alternative)
    {
        const estimate_row& r = rows[i];
        // An alternative number on the text row goes before that of the head row.
        std::string postext = text::alltrim(r.postext);
        if (postext.empty()) postext = text::alltrim(head.postext);
        code_ = alternative ? postext : r.item;
        quantity_ = r.hoeveelhd;
        double q = r.hoeveelhd;
        // The unit price is derived from the item's amount: 1000 over a quantity of 3 gives
        // 333.33. Quantity 0 gives price 0 and avoids the division.
        double price = q == 0 ? 0 : text::round(head.calcbedrag / q, 2);
        // A tail item is written as its amount times a price of 1.
        if (r.is_tail()) {
            q = head.calcbedrag;
            price = 1;
        }
        const std::string name = plain_text(head);
        // Judged by the code as written, so with alternative numbers their length decides, not
        // that of the item number.
        const bool heading = text::len(text::rtrim(code_)) < 6;
        const std::string vat = r.btw == 3 ? " " : r.btw == 2 ? "L" : "H";
        const std::string trimmed = text::rtrim(name);
        const bool ep = text::len(trimmed) >= 2 && text::right(trimmed, 2) == "EP";
        if (heading) {
            lines_.push_back(
                record({"302", text::space(12), vulaan(code_, 17), vulaan(name, 50),
                        text::space(17), text::space(17), text::space(12), text::space(4),
                        text::space(20), " ", text::space(20), " ", " ", text::space(17)}));
        } else {
            lines_.push_back(
                record({"302", text::space(12), vulaan(code_, 17), vulaan(name, 50),
                        vulaan(r.hoofdcode, 17), text::space(17), number(q, 3, 12, "hoeveelheid"),
                        vulaan(r.eenheid, 4), number(price, 4, 20, "prijs"), vulaan(r.code_hvh, 1),
                        vulaanr("0,0000", 20), ep ? "E" : " ", vat, text::space(17)}));
        }
        // An item without build-up gets one "304" record standing for itself, with its own code in
        // the place of the element. Headings, item 919990 and items with "CC" rows do not.
        if (heading || r.item == "919990" || has_build_up(rows, i)) return;
        // A following sub-item carries the price.
        const std::string next = next_item(rows, i);
        const std::string sixth = text::substr(next, 6, 1);
        // After "123410" the next item "123411" has sixth character "1", so price and amount stay
        // blank here. Before "123420", a shorter heading number or the end of the list they are
        // filled in.
        const bool priced = sixth.empty() || sixth == " " || sixth == "0";
        lines_.push_back(record({"304", text::space(12), vulaan(code_, 17), text::space(17),
                                 vulaan(code_, 17), vulaan(name, 30), vulaan("EUR", 4), "P",
                                 vulaanr("1,000", 13), number(q, 3, 13, "hoeveelheid"),
                                 priced ? number(price, 4, 20, "prijs") : text::space(20),
                                 priced ? number(q * price, 10, 22, "bedrag") : text::space(22),
                                 text::space(17), text::space(5), vulaanr("1,00", 15)}));
    }

    // The rows of an item stand together in the main order.
    static bool has_build_up(const std::vector<estimate_row>& rows, std::size_t i)
    {
        for (std::size_t j = i; j < rows.size() && rows[j].item == rows[i].item; ++j)
            if (rows[j].position == "CC") return true;
        return false;
    }

    // The item number of the first row after the rows of the item at `i`.
    static std::string next_item(const std::vector<estimate_row>& rows, std::size_t i)
    {
        for (std::size_t j = i + 1; j < rows.size(); ++j)
            if (rows[j].item != rows[i].item) return rows[j].item;
        return {};
    }

    // Writes one build-up row, either as a single record or split into the components of its
    // element. Production and price come from the engine; without one they are 1 and 0.
    void build_up_line(const estimate_row& r)
    {
        calc_interface* calc = w_.calc();
        double production = calc ? calc->getproductie() : 0;
        if (production == 0) production = 1;
        const double frame = r.prod_kader == 0 ? 1 : r.prod_kader;
        const double price = calc ? calc->gettariefbedrag(nullptr, nullptr) : 0;
        const std::string code = text::rtrim(r.hoofdcode);
        const std::string unit = text::alltrim(r.eenheid);
        master_data* data = s_.data;
        xbase::table* tari = data ? data->master_table("tari") : nullptr;
        std::string type;
        // This lookup serves the type alone. When the element is not found the unit decides:
        // "uur", "dag" and "week" give "T", anything else "P".
        if (tari && data->zoekelement(r.calcset, r.nivo, code, false)) {
            type = tari->get("type").as_number() == 1 ? "T" : "P";
        } else {
            const std::string u = text::upper(unit);
            type = u == "UUR" || u == "DAG" || u == "WEEK" ? "T" : "P";
        }
        if (tari && data->zoekelement(r.calcset, r.nivo, code)) {
            const element e = element_of(*tari);
            // Split up when the row's price equals that of the element in cents and the element
            // has a build-up. A row at 45.00 on an element of 47.50 stays one record, as the
            // components would bring in the element's prices and not the row's.
            if (text::round(e.price, 2) == text::round(price, 2) &&
                data->zoekkoppeling(e.set, e.level, e.number)) {
                // Kept in members because the records of all components, at any depth, take these
                // values from the row.
                kinds_ = {r.tsoort, r.kostentype};
                wpakket_ = r.wpakket;
                std::vector<std::string> chain;
                onderbouwing(e, r.hoeveelhd, production, frame, chain);
                return;
            }
        }
        const std::string work =
            accountview_ && r.werksoort != 0 ? decimal(r.werksoort, 0) : std::string();
        lines_.push_back(build_up_record(r.wpakket, code, plain_text(r), unit, type, production,
                                         r.hoeveelhd, price, work, frame,
                                         {r.tsoort, r.kostentype}));
    }

    std::string build_up_record(const std::string& wpakket, const std::string& code,
                                const std::string& name, const std::string& unit,
                                const std::string& type, double production, double q, double price,
                                const std::string& work, double frame,
                                std::pair<double, double> kinds) const
    {
        // vulaan would cut a longer value silently, so the width is checked first.
        if (text::len(work) > 17) throw field_overflow{item_, "werksoort"};
        return record({"304", text::space(12), vulaan(code_, 17), vulaan(wpakket, 17),
                       vulaan(code, 17), vulaan(name, 30), vulaan(unit, 4), type,
                       number(production, 3, 13, "productie"), number(q, 3, 13, "hoeveelheid"),
                       number(price, 4, 20, "prijs"), number(q * price, 10, 22, "bedrag"),
                       vulaan(work, 17), text::space(5), number(frame, 2, 15, "productiekader"),
                       number(kinds.first, 0, 6, "tariefsoort"),
                       number(kinds.second, 0, 6, "kostensoort")});
    }

    // The components of `e` with quantity q, production p and frame f; a composite stands
    // in `chain` while its components are written, so that one holding itself ends there.
    void onderbouwing(const element& e, double q, double p, double f,
                      std::vector<std::string>& chain)
    {
        master_data& data = *s_.data;
        // An element without a build-up is where the recursion ends, and it gives one record. For
        // a composite this call also puts `pm` on the first build-up row, where components starts
        // reading.
        if (!data.zoekkoppeling(e.set, e.level, e.number)) {
            lines_.push_back(build_up_record(wpakket_, e.number, e.text, e.unit,
                                             e.type == 1 ? "T" : "P", p, q, e.price, {},
                                             f == 0 ? 1 : f, kinds_));
            return;
        }
        const std::string key = element_key(e);
        chain.push_back(key);
        // The components are read into a list first, because the recursion moves `pm` and `tari`.
        for (const component& c : components(e)) {
            if (!data.zoekelement(c.set, c.level, c.number)) continue;
            const element part = element_of(*data.master_table("tari"));
            // With A holding B and B holding A, the second A is left out and its number noted
            // once. The same element may still occur twice next to itself, as its key leaves
            // `chain` when it is done.
            if (std::find(chain.begin(), chain.end(), element_key(part)) != chain.end()) {
                if (std::find(repeats_.begin(), repeats_.end(), part.number) == repeats_.end())
                    repeats_.push_back(part.number);
                continue;
            }
            // With q 10, `productie` 4, `prod_kader` 2 and no `hvrtarief` the quantity is 10 / 4 *
            // 2 = 5. The frame handed down is multiplied along the way, here 2 * f.
            double quantity = c.productie == 0 ? q : q / c.productie;
            if (c.prod_kader != 0) quantity *= c.prod_kader;
            if (c.hvrtarief != 0) quantity *= c.hvrtarief;
            onderbouwing(part, quantity, c.productie, (c.prod_kader == 0 ? 1 : c.prod_kader) * f,
                         chain);
        }
        chain.pop_back();
    }

    static std::string element_key(const element& e)
    {
        // An empty level equals "00", so set 1, number "45" gives "1|00|45" either way and a
        // repeat is recognised in both spellings.
        return decimal(e.set, 0) + "|" + (e.level.empty() ? "00" : e.level) + "|" + e.number;
    }

    // The build-up rows of the composite `e` (`pm` stands on the first of them).
    std::vector<component> components(const element& e)
    {
        std::vector<component> out;
        xbase::table* found = s_.data->master_table("pm");
        if (!found) return out;
        xbase::table& pm = *found;
        // Puts `pm` back where it stood when the method returns.
        xbase::position_guard keep(pm);
        if (pm.has_tag("pmn")) pm.set_order("pmn");
        const std::string level = e.level.empty() ? "00" : e.level;
        for (; !pm.eof(); pm.skip()) {
            std::string own = text::rtrim(pm.get("nivo").as_string());
            if (own.empty()) own = "00";
            // The rows of one composite stand together in this order, so the first row of another
            // set, level or composite ends the list.
            if (pm.get("calcset").as_number() != e.set || own != level ||
                text::rtrim(pm.get("wpakket").as_string()) != e.number)
                break;
            component c;
            c.set = pm.get("tcalcset").as_number();
            c.level = text::rtrim(pm.get("tnivo").as_string());
            c.number = text::rtrim(pm.get("tarief").as_string());
            c.productie = pm.get("productie").as_number();
            if (pm.has_field("prod_kader")) c.prod_kader = pm.get("prod_kader").as_number();
            if (pm.has_field("hvrtarief")) c.hvrtarief = pm.get("hvrtarief").as_number();
            out.push_back(std::move(c));
        }
        return out;
    }

    backup_host& w_;
    const estimate_settings& s_;
    bool accountview_;
    std::string title_;
    std::vector<std::string> lines_, repeats_;
    // The item being written: number, code and quantity.
    std::string item_, code_;
    double quantity_ = 0;
    // What the components of a composite carry down from their line.
    std::string wpakket_;
    std::pair<double, double> kinds_;
};

} // namespace

bool exp_bouwinfosys(backup_host& window, const estimate_settings& settings,
                     const std::filesystem::path& chosen, bool accountview)
{
    const std::filesystem::path target = output_name(chosen, ".txt");
    bouwinfosys_builder builder(window, settings, accountview);
    const auto lines = lines_in_frame(
        window, "Exporteren " + builder.title(),
        [&](writer_frame& frame) { return builder.build(frame); }, builder.title(),
        builder.question_title());
    // Nothing came back from the frame, so no file is written and an existing target stays as it
    // is.
    if (!lines) return false;
    if (!write_file(target, text_file(*lines), builder.question_title())) return false;
    // Left-out repeats are reported after the file is written, and the export still counts as
    // done.
    if (!builder.repeats().empty()) {
        std::string names;
        for (const std::string& n : builder.repeats())
            names += (names.empty() ? "" : ", ") + n;
        xakkoord("Het bestand " + target.string() +
                     " is geschreven. Deze samengestelde elementen bevatten zichzelf; de "
                     "herhaling is weggelaten: " +
                     names + ".",
                 builder.question_title(), 48);
    }
    return true;
}

} // namespace tarnok::estimates
