/*
 * Imports elements, and composites with their components, from the xbase tables of other
 * calculation programs. Each import chooses a file, reads it through a source_table on a temporary
 * copy, checks the fields it cannot do without and writes row by row through a set_writer.
 * text_of, number_of and code_of even out differences in field type and give an empty or zero
 * value for an absent field, so only the fields named to with() are required. The source_table
 * stands in an inner block, so its copy is gone before the closing message.
 */
#include "imports/tariff_imports.h"

#include "app/procedures/questions.h"
#include "imports/master_hold.h"
#include "imports/text_import.h"
#include "platform/files/lookup.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <fstream>
#include <memory>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

const char* const xcalc_folder = "c:\\xcalc\\stand";
const char* const xcalc_wrong = "XCalc bronbestand is niet correct";

// Another package's table read from a private copy in the temp folder, so that its own
// file is never written or held; the copy goes with the reader.
class source_table
{
public:
    // `dbase3`: the copy gets the version byte of a dBASE III table without memo, which
    // XCalc's files do not always carry. An empty file is said and gives no table.
    source_table(const fs::path& source, const fs::path& temp, bool dbase3)
    {
        std::error_code ec;
        // A size that cannot be read is treated like an empty file. table_ then stays empty, and
        // with() and read() report that.
        if (fs::file_size(source, ec) == 0 || ec) {
            ui::current().notice("Bestand is leeg!");
            return;
        }
        copy_ = scratch_path(temp, source);
        fs::copy_file(source, copy_, fs::copy_options::overwrite_existing);
        if (dbase3) {
            // Only the first byte of the copy is touched, and only when it differs. get() has
            // moved the position, hence the seek back to 0. The stream closes at the end of this
            // block, so the byte is in the file before the table is opened.
            std::fstream f(copy_, std::ios::in | std::ios::out | std::ios::binary);
            if (f.get() != 3) {
                f.seekp(0);
                f.put(3);
            }
        }
        table_ = xbase::table::open(copy_, {.mode = xbase::open_mode::exclusive});
    }
    ~source_table()
    {
        // The table is closed before its file is removed.
        table_.reset();
        std::error_code ec;
        if (!copy_.empty()) fs::remove(copy_, ec);
    }
    source_table(const source_table&) = delete;
    source_table& operator=(const source_table&) = delete;

    // Nothing when the file was empty or lacks a field.
    xbase::table* with(std::initializer_list<const char*> fields)
    {
        if (!table_) return nullptr;
        for (const char* f : fields)
            if (!table_->has_field(f)) return nullptr;
        return table_.get();
    }
    // Tells the two empty results of with() apart: true together with a null pointer means that a
    // field is missing. Callers then report a wrong file, while an empty one already had its
    // notice.
    bool read() const { return static_cast<bool>(table_); }

private:
    fs::path copy_;
    std::unique_ptr<xbase::table> table_;
};

std::string text_of(const xbase::table& t, const char* field)
{
    // Number fields are turned into text with six decimals, so 12 reads as "12.000000". Kinds
    // other than character and number give an empty text.
    if (!t.has_field(field)) return {};
    const xbase::value v = t.get(field);
    if (v.kind() == xbase::value_kind::character) return text::alltrim(v.as_string());
    if (v.kind() == xbase::value_kind::number) return text::alltrim(text::str(v.as_number(), 20, 6));
    return {};
}

double number_of(const xbase::table& t, const char* field)
{
    if (!t.has_field(field)) return 0;
    const xbase::value v = t.get(field);
    if (v.kind() == xbase::value_kind::number) return v.as_number();
    // Some sources hold amounts as text; these are parsed like the figures of the text imports.
    if (v.kind() == xbase::value_kind::character) return comma_number(v.as_string());
    return 0;
}

// A code as the element numbers hold it: without dots.
std::string code_of(const xbase::table& t, const char* field)
{
    // "A.01.02" becomes "A0102". Elements and links must both pass through here, or their codes
    // would not match.
    return text::rtrim(text::strtran(text_of(t, field), ".", ""));
}

struct resource_group
{
    const char* description;
    int type;
};

resource_group group_of(const std::string& letter)
{
    // The first letter of a code decides the group. An unlisted letter, or an empty code, falls
    // through to the last line and shares type 4 with "D" and "O".
    if (letter == "A") return {"Arbeid", 1};
    if (letter == "M") return {"Machines", 2};
    if (letter == "L") return {"Leveranties", 3};
    if (letter == "D") return {"Diverse", 4};
    if (letter == "O") return {"Overige", 4};
    return {"Onbekend", 4};
}

// The table of that name beside the chosen file, in any case.
std::optional<fs::path> beside(const fs::path& chosen, const char* name)
{
    return files::find_nocase(chosen.parent_path() / name);
}

void each_row(xbase::table& t, const std::function<void()>& f)
{
    // Rows marked as deleted are still in the source file and are skipped here, so the callbacks
    // need not test for them.
    for (t.go_top(); !t.eof(); t.skip(1))
        if (!t.deleted()) f();
}

} // namespace

bool impxcalcstam(const import_env& env, double set)
{
    const auto chosen = choose_source("", "xCalc (bron.dbf)", "*.dbf", xcalc_folder);
    if (!chosen) return false;
    // The chosen file only points out the folder; the table read is bron.dbf in it, also when
    // another file was picked.
    const std::optional<fs::path> file = beside(*chosen, "bron.dbf");
    if (!file) return false;
    {
        source_table bron(*file, env.temp_folder, true);
        xbase::table* t = bron.with({"rbrkode", "romschr"});
        if (bron.read() && !t) xakkoord(xcalc_wrong, "", 48);
        if (t) {
            set_writer w(env, set);
            each_row(*t, [&] {
                if (text_of(*t, "romschr").empty()) return;
                const std::string code = code_of(*t, "rbrkode");
                // A code already in the set gets no second row; only elementsoo is set on it. This
                // relies on exists() leaving tari on the record it found.
                if (w.exists("00", code)) {
                    xbase::table& tari = env.s.get("tari");
                    tari.set("elementsoo", std::string("00"));
                    tari.flush();
                    return;
                }
                const std::string letter = text::left(code, 1);
                const resource_group g = group_of(letter);
                // The heading is written when the first new element of its group comes by: for
                // "A0102" that is a row "A" with the description "Arbeid". Later elements find it
                // there.
                if (!w.exists("00", letter)) {
                    element_row h;
                    h.number = letter;
                    h.description = g.description;
                    h.kop = 1;
                    w.insert(h);
                }
                element_row e;
                e.number = code;
                e.description = text_of(*t, "romschr");
                e.unit = text_of(*t, "reenh");
                e.bedrag = number_of(*t, "reenhpr");
                e.type = g.type;
                w.insert(e);
            });
        }
    }
    xakkoord("Klaar met importeren XCalc bronbestand", "", 0);
    return true;
}

bool impxcalcwpstam(const import_env& env, double set)
{
    const auto chosen = choose_source("", "xCalc (Begrpst.dbf)", "*.dbf", xcalc_folder);
    if (!chosen) return false;
    const std::optional<fs::path> packages = beside(*chosen, "Begrpst.dbf");
    if (!packages) return false;
    // One writer serves both sources: first the composites of level 01, then the links that refer
    // to them.
    set_writer w(env, set);
    {
        source_table bron(*packages, env.temp_folder, true);
        xbase::table* t = bron.with({"rbgkode", "romschr"});
        if (bron.read() && !t) xakkoord(xcalc_wrong, "", 48);
        if (t)
            each_row(*t, [&] {
                if (text_of(*t, "romschr").empty()) return;
                element_row e;
                e.level = "01";
                e.number = code_of(*t, "rbgkode");
                e.description = text_of(*t, "romschr");
                e.unit = text_of(*t, "reenh");
                e.bedrag = number_of(*t, "reenhpr");
                e.hoeveelhd = number_of(*t, "rhoev");
                // Codes shorter than six characters are headings: "12345" gives 1, "123456" gives
                // 0.
                e.kop = text::len(e.number) < 6 ? 1 : 0;
                w.insert(e);
            });
    }
    // The composites are already written at this point. Without the items table they stay in the
    // set, and only their component links are left out.
    if (const std::optional<fs::path> items = beside(*chosen, "Begritm.dbf"); !items) {
        xakkoord("Het bestand Begritm.dbf ontbreekt of kan niet gelezen worden.", "", 48);
    } else {
        source_table bron(*items, env.temp_folder, true);
        xbase::table* t = bron.with({"rbgkode", "romschr"});
        if (bron.read() && !t) xakkoord(xcalc_wrong, "", 48);
        if (t)
            each_row(*t, [&] {
                const double quantity = number_of(*t, "rhoev"), production = number_of(*t, "rprod"),
                             norm = number_of(*t, "rnorm");
                link_row l;
                // Without its dots, as the package's own number.
                l.composite = code_of(*t, "rbgkode");
                l.component = code_of(*t, "rbrkode");
                l.description = text_of(*t, "romschr");
                l.hvrtarief = quantity;
                l.prod_kader = production;
                l.productie = norm;
                // The quantity is divided by norm over production: with 100, a norm of 8 and a
                // production of 40 that is 100 / 0.2 = 500. Either of the two being 0 would lead
                // to a division by zero, so the result is then 0.
                l.hoeveelhd =
                    production == 0 || norm == 0 ? 0 : text::round(quantity / (norm / production), 2);
                w.link(l);
            });
    }
    xakkoord("Klaar met importeren XCalc werkpakkettenbestand", "", 0);
    return true;
}

bool imp_hespertarieven(const import_env& env, double set)
{
    const auto file = choose_source("", "hesper (gpprdp01.dcr)", "*.dcr");
    if (!file) return false;
    {
        // Here the version byte of the copy is left as the source has it.
        source_table bron(*file, env.temp_folder, false);
        xbase::table* t = bron.with({"b_ppkod", "b_omsch"});
        if (bron.read() && !t) xakkoord("Hesper tarievenbestand is niet correct", "", 48);
        if (t) {
            set_writer w(env, set);
            each_row(*t, [&] {
                element_row e;
                // Unlike the codes of the other two imports, this number keeps any dots it has.
                e.number = text_of(*t, "b_ppkod");
                // A number already present at level 00 keeps its description, unit and price; the
                // source does not update it.
                if (w.exists("00", e.number)) return;
                e.description = text_of(*t, "b_omsch");
                e.unit = text_of(*t, "b_eenhd");
                e.bedrag = number_of(*t, "b_prijs");
                e.type = 4;
                // This source is given no separate mark for headings here: a row without a unit is
                // taken as one.
                e.kop = e.unit.empty() ? 1 : 0;
                w.insert(e);
            });
        }
    }
    xakkoord("Klaar met importeren Hesper tarievenbestand", "", 0);
    return true;
}

} // namespace tarnok
