/*
 * Copies table rows into `doc_row` values, finds a single row by part and key, and swaps the
 * catalogue open under the alias `cat` for the lifetime of an object. The row readers resolve
 * field positions once per call through `field_handles` and then fetch by position; a field the
 * table lacks comes out as empty text or 0.
 */
#include "rawexchange/document_rows.h"

#include "platform/text/strings.h"

namespace tarnok::raw {

namespace {

struct field_handles
{
    explicit field_handles(const xbase::table& t)
    {
        // The two lists are matched by position, so a new field goes into both at the same place.
        // The loop counts `names`; a shorter `slots` would be read past its end.
        const char* names[] = {"bestekdeel", "indicatief", "tekst",      "tekstrtf",  "hoofdcode",
                               "defi_inh",   "eenheid",    "code_hvh",   "code_aanw", "aard_regel",
                               "opmaakcode", "versie_rb",  "wpakket",    "jaarmaand", "regelnr",
                               "hoeveelhd",  "calcset",    "calcbedrag", "defisel",   "inspring"};
        int* slots[] = {&bestekdeel, &indicatief, &tekst,      &tekstrtf,  &hoofdcode,
                        &defi_inh,   &eenheid,    &code_hvh,   &code_aanw, &aard_regel,
                        &opmaakcode, &versie_rb,  &wpakket,    &jaarmaand, &regelnr,
                        &hoeveelhd,  &calcset,    &calcbedrag, &defisel,   &inspring};
        for (std::size_t i = 0; i < std::size(names); ++i)
            *slots[i] = t.field_index(names[i]);
    }
    int bestekdeel, indicatief, tekst, tekstrtf, hoofdcode, defi_inh, eenheid, code_hvh, code_aanw,
        aard_regel, opmaakcode, versie_rb, wpakket, jaarmaand, regelnr, hoeveelhd, calcset,
        calcbedrag, defisel, inspring;
};

std::string text_of(const xbase::table& t, int field, bool trim = true)
{
    if (field < 0) return {};
    std::string s;
    t.get_text(field, s);
    return trim ? text::rtrim(s) : s;
}

double number_of(const xbase::table& t, int field)
{
    return field < 0 ? 0.0 : t.get(field).as_number();
}

// The fields read with `false` keep their trailing blanks, so a `keep` filter that compares the
// part or key has to allow for padding.
doc_row row_of(const xbase::table& t, const field_handles& f)
{
    doc_row r;
    r.recno = t.recno();
    r.bestekdeel = text_of(t, f.bestekdeel, false);
    r.indicatief = text_of(t, f.indicatief, false);
    r.tekst = text_of(t, f.tekst, false);
    r.tekstrtf = text_of(t, f.tekstrtf, false);
    r.hoofdcode = text_of(t, f.hoofdcode, false);
    r.defi_inh = text_of(t, f.defi_inh, false);
    r.eenheid = text_of(t, f.eenheid, false);
    r.code_hvh = text_of(t, f.code_hvh);
    r.code_aanw = text_of(t, f.code_aanw);
    r.aard_regel = text_of(t, f.aard_regel);
    r.opmaakcode = text_of(t, f.opmaakcode);
    r.versie_rb = text_of(t, f.versie_rb);
    r.wpakket = text_of(t, f.wpakket, false);
    r.jaarmaand = text_of(t, f.jaarmaand);
    r.regelnr = number_of(t, f.regelnr);
    r.hoeveelhd = number_of(t, f.hoeveelhd);
    r.calcset = number_of(t, f.calcset);
    r.calcbedrag = number_of(t, f.calcbedrag);
    r.defisel = number_of(t, f.defisel);
    r.inspring = static_cast<int>(number_of(t, f.inspring));
    return r;
}

} // namespace

// Rows come in the table's active order, and the table is left at its end. An empty `keep` takes
// every row.
std::vector<doc_row> read_rows(xbase::table& t, const std::function<bool(const doc_row&)>& keep)
{
    const field_handles f(t);
    std::vector<doc_row> rows;
    for (t.go_top(); !t.eof(); t.skip()) {
        doc_row r = row_of(t, f);
        if (!keep || keep(r)) rows.push_back(std::move(r));
    }
    return rows;
}

// Takes the first match in record order, whatever order is active. `part` and `key` are compared
// with trimmed fields, so they must come without trailing blanks. The order is put back, the
// record position is not.
std::optional<doc_row> find_setting(xbase::table& t, std::string_view part, std::string_view key)
{
    const field_handles f(t);
    const std::string order = t.order();
    t.set_order("");
    std::optional<doc_row> found;
    for (t.go_top(); !t.eof(); t.skip()) {
        if (text_of(t, f.bestekdeel) == part && text_of(t, f.indicatief) == key) {
            found = row_of(t, f);
            break;
        }
    }
    t.set_order(order);
    return found;
}

std::filesystem::path catalogue_file(const std::filesystem::path& data_folder, int year)
{
    // The years are tested from high to low, so 2012 gives "cat2010" and 2007 gives "cat2005".
    // Year 90 gives "cat" when that file exists and otherwise stays at "cat95".
    const char* stem = "cat95";
    if (year >= 2010)
        stem = "cat2010";
    else if (year >= 2005)
        stem = "cat2005";
    else if (year >= 2000)
        stem = "cat2000";
    else if (year == 90 && std::filesystem::exists(data_folder / "cat.dbf"))
        stem = "cat";
    return data_folder / (std::string(stem) + ".dbf");
}

catalogue_alias::catalogue_alias(xbase::session& s, const std::filesystem::path& file) : s_(s)
{
    // Noted first, because closing and opening tables can change the selection.
    selected_ = s.selected_alias();
    if (auto* old = s.find("cat")) {
        previous_ = old->path();
        previous_order_ = old->order();
        s.close("cat");
    }
    if (std::filesystem::exists(file)) {
        table_ = &s.open(file, "cat", {.read_only = true});
    }
    // The table selected before may have been `cat` itself, which is closed by now if the new file
    // does not exist; hence the test.
    if (!selected_.empty() && s.used(selected_)) s.select(selected_);
}

catalogue_alias::~catalogue_alias()
{
    // An exception leaving a destructor would end the program. The present `cat` is closed first
    // to free the alias for the former one.
    try {
        s_.close("cat");
        if (!previous_.empty()) {
            auto& t = s_.open(previous_, "cat");
            t.set_order(previous_order_);
        }
        if (!selected_.empty() && s_.used(selected_)) s_.select(selected_);
    } catch (...) {
        // Putting the former catalogue back is best effort, as the position guard is.
    }
}

} // namespace tarnok::raw
