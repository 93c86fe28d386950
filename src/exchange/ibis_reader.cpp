/*
 * Reads an Ibis estimate table row by row, together with a text table and a table of general data
 * found beside it under the same name with another first letter. The control character of a row
 * decides whether it is a heading, an item, a row to pass over or a build-up line. Build-up lines
 * do not name their item: they belong to the last one read, so the rows must be taken in file
 * order. The two companion tables are optional, and the estimate is read without them.
 */
#include "exchange/ibis_reader.h"

#include "document/locals.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <filesystem>
#include <set>

namespace tarnok::estimates {

// Splits at carriage returns and wraps each paragraph at `width`, which must be at least 1, since
// a cut of 0 would never shorten the paragraph. Empty text gives one empty line.
std::vector<std::string> format_memo(const std::string& text, long width)
{
    std::vector<std::string> out;
    std::string rest = text;
    while (true) {
        const long cr = text::at("\r", rest);
        std::string paragraph = cr > 0 ? text::left(rest, cr - 1) : rest;
        while (static_cast<long>(text::len(paragraph)) > width) {
            // Cuts after the last blank that fits, which stays at the end of the line: "aaa bbb
            // ccc" at width 5 gives "aaa ", "bbb " and "ccc". A word longer than the width is cut
            // through.
            const long blank = text::rat(" ", text::left(paragraph, width));
            const long cut = blank > 0 ? blank : width;
            out.push_back(text::left(paragraph, cut));
            paragraph = text::substr(paragraph, cut + 1);
        }
        out.push_back(paragraph);
        if (cr <= 0) break;
        rest = text::substr(rest, cr + 1);
        // A return at the very end closes the last paragraph and does not start an empty one.
        if (rest.empty()) break;
    }
    return out;
}

namespace {

namespace fs = std::filesystem;

// The companion table of `file` whose name begins with `first` instead.
std::string companion(const std::string& file, char first)
{
    fs::path p(file);
    std::string name = p.filename().string();
    if (name.empty()) return {};
    // Only the first letter changes; folder, remaining name and extension stay, so "Bwerk.dbf"
    // leads to "Wwerk.dbf" for the texts.
    name[0] = first;
    return (p.parent_path() / name).string();
}

bool one_of(const std::string& c, std::string_view set)
{
    // An empty or longer control text matches no set, so such a row ends up among the build-up
    // lines.
    return c.size() == 1 && set.find(c[0]) != std::string_view::npos;
}

// A production norm as the reader writes it: no leading blanks, no trailing zeros.
std::string norm_text(double norm, int decimals)
{
    std::string s = text::alltrim(text::str(norm, 20, decimals));
    // Only digits after a decimal point may go; without this test 100 would shrink to 1.
    if (s.find('.') != std::string::npos)
        while (s.ends_with("0"))
            s.pop_back();
    return s;
}

class ibis_reader
{
public:
    ibis_reader(imported_estimate& f, const foreign_rows& estimate,
                const std::optional<foreign_rows>& texts, const std::optional<foreign_rows>& general)
        : f_(f), e_(estimate), texts_(texts), general_(general)
    {
    }

    void run()
    {
        // Unlike a partial clearing by item number, this takes out every row with a key, headings
        // included, because the file brings its own.
        f_.delete_rows([](const std::string& key) { return !text::rtrim(key).empty(); });
        f_.set_options(true, false);
        f_.settings().prijs_decimals = 5;
        f_.settings().calc_tarievenkoppelen = false;
        f_.widen_columns();
        long done = 0;
        for (const auto& r : e_.rows) {
            f_.step(static_cast<double>(++done), static_cast<double>(e_.rows.size()));
            row(r);
        }
        if (general_) general();
        f_.engine.refresh_prices = true;
    }

private:
    using values = std::vector<xbase::value>;

    void row(const values& r)
    {
        const std::string code = text::alltrim(e_.text(r, "cmiddelk"));
        // Only these exact codes are passed over; a longer one such as 929990 is still read.
        if (code == "92" || code == "93" || code == "94") return;
        const std::string control = text::alltrim(e_.text(r, "cstuurk"));
        const std::string described = text::rtrim(e_.text(r, "ctekst"));
        const std::string text = text::left(described, 49) + "\r";
        const double total = e_.number(r, "ftotprys");
        const std::string unit = text::alltrim(e_.text(r, "ceenheid"));
        const std::string quantity_code =
            e_.has("cpostaard") ? text::alltrim(e_.text(r, "cpostaard")) : "N";
        // "!" and "*" give a heading without quantity, "#", ":", ";" and "+" an item. The empty
        // branch for "=.~/" is needed: without it those rows would become build-up lines. Rows
        // without text are dropped.
        if (one_of(control, "!*")) {
            current_ = code;
            f_.insert_item(code, text, total, unit, 0, quantity_code);
        } else if (one_of(control, "#:;+")) {
            current_ = code;
            // Kept for the build-up lines that follow, whose norms are worked out from it.
            quantity_ = e_.number(r, "fhoeveel");
            const bool no_unit = code.starts_with("91") && code != "919990";
            f_.insert_item(code, text, total, no_unit ? "" : unit, quantity_, quantity_code,
                           "999999");
            description(code);
        } else if (one_of(control, "=.~/")) {
        } else if (!described.empty()) {
            build_up(r, text, unit, quantity_code);
        }
    }

    // The item's description of the text table in further text rows.
    void description(const std::string& code)
    {
        if (!texts_) return;
        for (const auto& t : texts_->rows) {
            // The first row of type "B" whose code begins with the item's is used, and the search
            // ends there.
            if (text::alltrim(texts_->text(t, "ctype")) != "B" ||
                !texts_->text(t, "cbstkkode").starts_with(code))
                continue;
            // With the line feeds gone, the carriage return alone ends a paragraph, which is what
            // `format_memo` looks for.
            std::string memo = text::strtran(texts_->text(t, "mmemo"), "\n", "");
            memo = text::chrtran(memo, "}", " ");
            double line = 2;
            for (const std::string& l : format_memo(memo, 50)) {
                const std::string clean = text::alltrim(text::chrtran(l, "{", " "));
                // Skipped before `line` is raised, so blank lines leave no gap in the numbering
                // from 2 on.
                if (clean.empty()) continue;
                imported_row w;
                w.key = text::padr(code, 6) + "00";
                w.regelnr = line++;
                w.tekst = clean;
                w.aard_regel = "9";
                w.hoofdcode = "999999";
                f_.insert(w);
            }
            return;
        }
    }

    void build_up(const values& r, const std::string& text, const std::string& unit,
                  const std::string& quantity_code)
    {
        const std::string code = text::alltrim(e_.text(r, "cmiddelk"));
        const std::string tariff = code.empty() ? "999999" : code;
        const double price = e_.number(r, "fprysext");
        double quantity = e_.number(r, "fhoeveel"), units = 1;
        // With this field in the table, `fhoeveel` is a number of units and the quantity per unit
        // comes from `fcurrhoev` divided by the factor; a factor of 0 leaves it undivided.
        if (e_.has("fdeelfakt")) {
            units = e_.number(r, "fhoeveel");
            quantity = e_.number(r, "fcurrhoev");
            const double divisor = e_.number(r, "fdeelfakt");
            if (divisor != 0) quantity /= divisor;
        }
        // A line without quantity has no norm: it carries 0.
        const double norm = quantity != 0 ? quantity_ / quantity : 0;
        // Has to follow the norm, which is based on one unit. For an item of 100 with 2 units,
        // `fcurrhoev` 40 and factor 4, the quantity per unit is 10, the norm 10 and the line
        // quantity 20.
        quantity *= units;
        imported_row b;
        b.key = text::padr(current_, 6) + "CC";
        b.regelnr = 1;
        b.hoofdcode = tariff;
        b.tekst = text::left(text, 50);
        b.shown = text::rtrim(text::strtran(b.tekst, "\r", ""));
        b.eenheid = unit;
        b.hoeveelhd = quantity;
        b.code_hvh = quantity_code;
        b.prijs = price;
        b.has_prijs = true;
        b.aant_norm = units;
        b.prod_norm = norm_text(norm, f_.context().decimalenproductie);
        f_.insert(b);
        // Codes ending in 99, among them the 999999 given to lines without a code, do not enter
        // the tariff list. Of a code used more often, the first text, unit and price are kept.
        if (!tariff.ends_with("99") && stored_.insert(tariff).second)
            f_.engine.tariffs.push_back({tariff, text::rtrim(text::strtran(b.tekst, "\r", "")),
                                         unit, price});
        // Compares the total in the file with what the line yields: 100.00 against 3 times 33.33
        // leaves 0.01. The outer rounding removes binary remainders, so that the test for 0 below
        // holds.
        const double difference =
            text::round(text::round(e_.number(r, "ftotprys"), 2) -
                            text::round(text::round(quantity, 3) * price, 2),
                        2);
        if (difference == 0) return;
        // The difference becomes a line of its own under the same item, one EUR unit priced at the
        // difference, which may be negative. The added "99" sets its code apart from the tariff.
        imported_row d;
        d.key = b.key;
        d.regelnr = 1;
        d.hoofdcode = tariff + "99";
        d.tekst = "Afrondingsverschil";
        d.eenheid = "EUR";
        d.hoeveelhd = 1;
        d.prijs = difference;
        d.has_prijs = true;
        f_.insert(d);
    }

    void general()
    {
        for (const auto& g : general_->rows) {
            // Keys are compared without blanks and in capitals; answers to other questions are
            // ignored.
            const std::string key = text::upper(text::alltrim(general_->text(g, "cident")));
            const std::string value = text::rtrim(general_->text(g, "cantwoord"));
            if (key == "OMSCHR") {
                f_.set_record("03", "000001", value);
            } else if (key == "ALG01") {
                f_.set_record("03", "000002", value);
                f_.settings().besteknummer = value;
            } else if (key == "ALG06") {
                f_.set_record("03", "000030", value);
            } else if (key == "KOPREGEL") {
                f_.set_record("00", "20010000", value);
            }
        }
    }

    // The tables are held by reference and must outlive the reader, as the locals of
    // `imp_ibiscalc` do.
    imported_estimate& f_;
    const foreign_rows& e_;
    const std::optional<foreign_rows>& texts_;
    const std::optional<foreign_rows>& general_;
    std::string current_;
    double quantity_ = 0;
    std::set<std::string> stored_;
};

} // namespace

std::optional<estimate_engine_steps> imp_ibiscalc(const estimate_context& c,
                                                  document_host& window, tarnok::locals& l,
                                                  const std::string& file)
{
    const auto estimate = read_foreign(c.session, file,
                                       {"cstuurk", "cmiddelk", "ctekst", "ceenheid", "fhoeveel",
                                        "fprysext", "ftotprys"});
    if (!estimate) {
        refuse_estimate(file);
        return std::nullopt;
    }
    auto optional_table = [&](char first, std::initializer_list<const char*> needed,
                              const char* what) -> std::optional<foreign_rows> {
        const std::string name = companion(file, first);
        std::error_code ec;
        // A companion that does not exist is passed over silently; one that exists but cannot be
        // read is logged. The error code keeps a failing file check from throwing.
        if (!fs::is_regular_file(name, ec)) return std::nullopt;
        auto t = read_foreign(c.session, name, needed);
        if (!t && c.log) c.log(std::string("IBIS: de ") + what + " " + name + " is niet leesbaar.");
        return t;
    };
    const auto texts = optional_table('W', {"ctype", "cbstkkode", "mmemo"}, "teksttabel");
    const auto general = optional_table('G', {"cident", "cantwoord"}, "tabel met algemene gegevens");
    // Made only after the estimate table proved readable, so a refusal returns before any work on
    // the document begins.
    imported_estimate f(c, window, l, "Importeren Ibis-begroting");
    ibis_reader(f, *estimate, texts, general).run();
    f.finish();
    return std::move(f.engine);
}

} // namespace tarnok::estimates
