// A new build-up line completed from its surroundings (work kind, ERP activity, price
// index), and the table of all tariffs of the document for the word-processor output.
#include "calc/calc.h"

#include "calc/rows_p.h"
#include "document/erp_line.h"
#include "document/locals.h"
#include "document/master_data.h"
#include "document/row_plain_text.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

namespace tarnok {

using namespace calc_rows;
using xbase::field_type;
using xbase::table;
using xbase::value;

// Fills `werksoort` on a new line from a comparable row of the document. It tries a list of search
// keys, most specific first, and stops at the first that yields a nonzero kind. At the end the
// line is found again by record number, since each successful seek moves the row. When no key
// yields a kind, the field keeps its value.
void calc::setwerksoort(const std::string& alias)
{
    table& t = s_.select(alias);
    if (t.eof() || !t.has_field("werksoort") || !t.has_tag("zp1")) return;
    const long line = t.recno();
    t.set_order("zp1");
    const std::string ind = t.get("indicatief").as_string();
    const int width = static_cast<int>(text::len(ind));
    const std::string item = item_of(t);
    std::vector<std::string> keys;
    // The package key goes in only when the line has a package, so the position of the other keys
    // in the list depends on it.
    if (const std::string package = trimmed_text(t, "wpakket"); !package.empty())
        keys.push_back("23" + ind + "0" + package);
    keys.push_back("23" + text::padr(item + "00", width));
    // Ever shorter prefixes of the item, padded back to six characters so that "00" lands in its
    // usual place. Item "123456" gives "1234  00", then "123   00", "12    00" and "1     00",
    // each padded to the width of `indicatief`.
    for (int k = 4; k >= 1; --k)
        keys.push_back("23" + text::padr(text::padr(text::left(item, k), 6) + "00", width));
    double kind = 0;
    for (std::size_t i = 0; i < keys.size() && kind == 0; ++i) {
        if (!t.seek(value(keys[i]))) continue;
        // The first key in the list reads the row it finds; for each later key the row after the
        // match is read. That step can run off the end of the table, hence the test for eof before
        // the field is read.
        if (i > 0) t.skip(1);
        if (!t.eof()) kind = numeric(t, "werksoort");
    }
    t.go(line);
    if (kind != 0) t.set("werksoort", kind);
}

// Takes the SAP activity of a line from the first four characters of its item's head text and
// looks up the description that goes with it. The walk goes backwards from the line in the table's
// present order, so the head has to precede its lines there. Without a head row nothing is
// written.
void calc::setsapactiv(const std::string& alias, double set)
{
    table& t = s_.get(alias);
    if (t.eof() || !t.has_field("sapactiv")) return;
    xbase::position_guard keep(t);
    const std::string item = item_of(t);
    for (; !t.bof() && part(t) == "23" && item_of(t) == item; t.skip(-1))
        if (is_head_row(t)) break;
    if (t.bof() || !is_head_row(t)) return;
    // The head's text as the document keeps it: the rich text from 2010 on, else `tekst`.
    const std::string first4 = text::left(document::row_plain_text(t), 4);
    // The comparison is one of text, not of numbers. An empty head text sorts below "0000" and
    // "Beto" from "Beton" above "9999"; both leave the line as it was.
    if (first4 < "0000" || first4 > "9999") return;
    // The walk has left the table on the head row. Without going back first, the two writes below
    // would land on the head instead of the line.
    keep.restore();
    t.set("sapactiv", first4);
    table* tari = data_.master_table("tari");
    set_if(t, "saptekst", tari ? document::activity_description(*tari, set, first4) : "");
}

// Checks a price index code against the `prijsidx` table: the code itself when a row has it, -1
// when the table is there but lacks it. The table is sought among the open ones, then in the
// master data, then as a file in the data folder. One opened from the file stays open, so a later
// call finds it at the first step.
int calc::bepaalprijsindex(int code)
{
    xbase::position_guard keep(s_);
    table* indexes = s_.find("prijsidx");
    if (!indexes) indexes = data_.master_table("prijsidx");
    if (!indexes) {
        const auto file = settings_.data_folder / "prijsidx.dbf";
        try {
            indexes = &s_.open(file, "prijsidx");
            if (indexes->has_tag("nummer")) indexes->set_order("nummer");
        } catch (const xbase::error&) {
            // With no table to check against, the code is accepted as given; -1 is kept for a code
            // that is really absent from a table.
            return code;
        }
    }
    // A second guard, because which table gets walked is known only here.
    xbase::position_guard keep_indexes(*indexes);
    for (indexes->go_top(); !indexes->eof(); indexes->skip(1))
        if (numeric(*indexes, "nummer") == code) return code;
    return -1;
}

// Writes the tariffs of the document to a fresh table `name` in `folder` and leaves it open on its
// first row. A first pass copies the rows as the document has them; with `s_tari_aut` on, a second
// pass replaces text, amount and price index from the master elements. False means the name was
// refused, before anything was closed or removed.
bool calc::maaktabeltarievenuitbestek(const std::filesystem::path& folder, const std::string& name,
                                      bool)
{
    // A table name, never a path: nothing of the name may lead out of the folder.
    if (name.empty() || name.find_first_of("/\\:") != std::string::npos ||
        name.find("..") != std::string::npos)
        return false;
    xbase::position_guard keep(s_);
    // An earlier table of this name is closed before its file is removed and created anew, which
    // also frees the alias for the open further down.
    if (s_.used(name)) s_.close(name);
    const std::filesystem::path file = folder / (name + ".dbf");
    std::filesystem::remove(file);
    table& doc = s_.get(alias_);
    // The quantity column copies width and decimals from the document, so a quantity fits here
    // exactly as it fits there.
    const int quantity = doc.field_index("hoeveelhd");
    std::vector<xbase::field_def> fields{{"bestekdeel", field_type::character, 2},
                                         {"nummer", field_type::character, 22},
                                         {"omschrijf", field_type::character, l_.level ? 35 : 50},
                                         {"hoeveelhd", field_type::numeric,
                                          doc.field(quantity).width, doc.field(quantity).decimals},
                                         {"eenheid", field_type::character, 4},
                                         {"prijs", field_type::numeric, 16, 6},
                                         {"bedrag", field_type::numeric, 16, 6},
                                         {"totaal", field_type::numeric, 13, 2},
                                         {"btw_code", field_type::numeric, 1},
                                         {"type", field_type::numeric, 1},
                                         {"prijsindex", field_type::numeric, 3}};
    if (l_.level) fields.push_back({"level", field_type::numeric, 2});
    if (settings_.issap) fields.push_back({"sapdisp", field_type::character, 30});
    fields.push_back({"nivo", field_type::character, 2});
    fields.push_back({"perc1", field_type::numeric, 10, 5});
    fields.push_back({"perc2", field_type::numeric, 10, 5});
    fields.push_back({"levnr", field_type::character, 8});
    fields.push_back({"calcset", field_type::numeric, 6});
    table::create(file, fields);
    table& out = s_.open(file, name);

    {
        xbase::position_guard keep_doc(doc);
        // Rows hidden by a filter in the window belong in the table too, so the walk runs without
        // one.
        doc.clear_filter();
        doc.set_order(doc.has_tag("zp1") ? "zp1" : "");
        for (doc.go_top(); !doc.eof(); doc.skip(1)) {
            // A row is copied when it is in part "23", has "CC" in its `indicatief`, is the first
            // row of its line (`regelnr` at most 1) and is no package row ("W"). Continuation rows
            // of a longer text would otherwise show up as extra tariffs.
            if (part(doc) != "23" || indicatief(doc).find("CC") == std::string::npos ||
                regelnr(doc) > 1 || trimmed_text(doc, "aard_regel") == "W")
                continue;
            out.append_blank();
            out.set("bestekdeel", "23");
            out.set("nummer", trimmed_text(doc, "hoofdcode"));
            // As the grid shows it: a text retyped in the text cell lives in `tekstrtf` only.
            std::string description = text::alltrim(document::row_plain_text(doc));
            out.set("omschrijf", text::left(description, l_.level ? 35 : 50));
            out.set("hoeveelhd", numeric(doc, "hoeveelhd"));
            out.set("eenheid", trimmed_text(doc, "eenheid"));
            out.set("prijs", numeric(doc, "prijs"));
            // The amount starts out equal to the document's price. It stays so without
            // `s_tari_aut`; otherwise it is the fallback for an element the master data does not
            // have.
            out.set("bedrag", numeric(doc, "prijs"));
            out.set("totaal", 0.0);
            out.set("btw_code", 4);
            out.set("type", 7);
            out.set("prijsindex", -99);
            if (l_.level) out.set("level", numeric(doc, "level"));
            if (settings_.issap) out.set("sapdisp", trimmed_text(doc, "sapdisp"));
            out.set("nivo", trimmed_text(doc, "nivo"));
            out.set("perc1", numeric(doc, "perc1"));
            out.set("perc2", numeric(doc, "perc2"));
            out.set("levnr", trimmed_text(doc, "levnr"));
            out.set("calcset", numeric(doc, "calcset"));
        }
    }
    if (l_.s_tari_aut) {
        for (out.go_top(); !out.eof(); out.skip(1)) {
            const double set = numeric(out, "calcset");
            const std::string number = trimmed_text(out, "nummer");
            const std::string level = level_of(out);
            if (settings_.issap) {
                const std::string kind = text::alltrim(out.get("sapdisp").as_string());
                // With SAP the index follows from the kind of line alone, "Uren" giving 1 and an
                // unknown kind -2. The index of the master element is therefore skipped further
                // down.
                out.set("prijsindex", kind == "Materiaal"  ? 3
                                      : kind == "Uren"     ? 1
                                      : kind == "Diensten" ? 4
                                                           : -2);
            }
            // The search comes first because the fields below are read from the row on which
            // `tari` then stands.
            if (data_.zoekelement(set, level, number, settings_.extelementnr))
                if (table* tari = data_.master_table("tari")) {
                    const std::string field =
                        tari->has_field("opmerking") ? "opmerking" : "omschrijf";
                    if (tari->has_field(field))
                        out.set("omschrijf",
                                text::left(tari->get(field).as_string(), l_.level ? 35 : 50));
                    out.set("bedrag", numeric(*tari, "bedrag"));
                    if (!settings_.issap) out.set("prijsindex", numeric(*tari, "prijsindex"));
                }
            // Line breaks are dropped without a space in their place: "Zand", a break and "fijn"
            // become "Zandfijn".
            out.set("omschrijf",
                    text::alltrim(text::chrtran(out.get("omschrijf").as_string(), "\r\n", "")));
            tariff_query q;
            q.calcset = set;
            q.number = number;
            q.level = level;
            q.supplier = trimmed_text(out, "levnr");
            // Read after the element's amount has been written, so the fallback is that amount
            // when an element was found and the document's price when not.
            q.fallback = numeric(out, "bedrag");
            s_.select(name);
            out.set("bedrag", gettariefbedrag(&q));
        }
        for (out.go_top(); !out.eof(); out.skip(1)) {
            if (numeric(out, "type") == 0) out.set("type", 7);
            if (numeric(out, "prijsindex") == -20) out.set("prijsindex", -2);
        }
    }
    out.go_top();
    return true;
}

} // namespace tarnok
