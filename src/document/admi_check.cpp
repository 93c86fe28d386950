/*
 * Brings a document window's administration companion up to date when the window starts, and
 * adjusts document rows to match. testbestekadmi drives it: an existing companion is opened, given
 * missing or wider fields, re-indexed and read into `locals`, while an absent one is made only in
 * "ADMI" mode. After that the document table is put in order zp1, because the claims of part "27"
 * and the titles of "27" and "29" are found by seeking. Both tables live in one session, and the
 * helpers change which is selected, so the document is selected again at the end.
 */
#include "document/admi_check.h"

#include "app/datafolder/index_rebuild.h"
#include "app/datafolder/table_chores.h"
#include "app/procedures/questions.h"
#include "document/document_table.h"
#include "document/row_fields_p.h"
#include "document/table_rewrite.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;
using document::field_text;

namespace {

// Rows whose `post` starts with "D" use some of these columns differently: declarations_to_claims
// reads the unit from `afspraken`, the price from `totaal`, the VAT figure from `wijziging` and
// the description from `opmerking`.
const char* const admi_layout = "datum D; post C(6); wijziging C(1); totaal N(16,3); gereed L; "
                                "afgesloten L; dategereed D; chverr L; hoeveelhd N(16,3); "
                                "verwacht N(16,3); opmerking M; afspraken M; bouwstof M; "
                                "materieel M; toezicht M; weer M; tekening M";

std::string companion_alias(const document_host& host)
{
    return host.name() + "admi";
}

// The name is glued straight onto the working copy's path without a separator, so the companion
// lies in the same folder and shares its prefix.
fs::path companion_file(const document_host& host)
{
    return fs::u8path(host.temporyfilename() + "admi.bwk");
}

xbase::open_options open_mode_of(const document_settings& settings)
{
    xbase::open_options o;
    o.mode = settings.isdirectaccess ? xbase::open_mode::shared : xbase::open_mode::exclusive;
    return o;
}

// Leaves the companion selected, so callers that need the document must select it again or hold a
// guard.
void rebuild_tags(xbase::session& s, const std::string& alias, const document_settings& settings)
{
    s.select(alias);
    indexrebuild(s, "admi", false, index_folders{data_folder_of(settings), {}});
}

// The sixth character has to be filled: "210110" passes, while a heading such as "2101" padded
// with blanks does not.
bool is_real_item(const xbase::table& t)
{
    const std::string code = t.get("indicatief").as_string();
    return text::substr(code, 6, 1) != " " && text::len(code) >= 6;
}

bool is_item_head_row(const xbase::table& t)
{
    return field_text(t, "bestekdeel") == "23" && t.get("regelnr").as_number() == 0 &&
           document::position_code(text::rtrim(t.get("indicatief").as_string())) == "00" &&
           is_real_item(t);
}

// Keeps the previous companion file beside it as stem + ".!NN", the first number free.
void keep_previous(const fs::path& file)
{
    // The stem is the full path without its extension, so "admi.bwk" gives "admi.!01", then
    // "admi.!02" once that exists. An earlier copy is not overwritten, and with all 99 numbers
    // taken no further copy is made.
    const std::string stem = (file.parent_path() / file.stem()).string();
    for (int n = 1; n < 100; ++n) {
        char ext[8];
        std::snprintf(ext, sizeof ext, ".!%02d", n);
        const fs::path copy = fs::u8path(stem + ext);
        std::error_code ec;
        if (!fs::exists(copy, ec)) {
            fs::copy_file(file, copy, ec);
            return;
        }
    }
}

// The fields the companion should have, and whether that differs from what it has.
bool wanted_structure(const xbase::table& t, const locals& l, std::vector<xbase::field_def>& out)
{
    // Starts from the present fields, so their order stays and new ones come at the end.
    out = t.fields();
    bool changed = false;
    // Three quantity decimals need width 16, otherwise 15 is enough; five price decimals take
    // precedence for the decimals. With admi_hoevdecimalen 3 and prijs_decimals 2, an N(15,2)
    // field becomes N(16,3). Only narrower fields are touched, so a wide one is never cut down,
    // and a companion fresh from `admi_layout` already fits.
    const int width = l.admi_hoevdecimalen == 3 ? 16 : 15;
    const int decimals = l.prijs_decimals == 5 ? 5 : l.admi_hoevdecimalen == 3 ? 3 : 2;
    for (auto& f : out)
        if ((text::lower(f.name) == "totaal" || text::lower(f.name) == "hoeveelhd") &&
            f.width < width) {
            f.width = width;
            f.decimals = decimals;
            changed = true;
        }
    // Later steps read this field, so a table lacking it has to gain it before anything else is
    // done with its rows.
    if (!t.has_field("wijziging")) {
        out.push_back(xbase::parse_field_list("wijziging C(1)").front());
        changed = true;
    }
    if (!t.has_field("afgesloten")) {
        out.push_back(xbase::parse_field_list("afgesloten L").front());
        changed = true;
    }
    return changed;
}

// Does nothing when the alias is already in use; otherwise the companion ends up open in the mode
// the settings ask for, with an index file built first if there was none.
void open_companion(xbase::session& s, const document_host& host,
                    const document_settings& settings)
{
    const std::string alias = companion_alias(host);
    if (s.used(alias)) return;
    const fs::path file = companion_file(host);
    fs::path cdx = file;
    std::error_code ec;
    // replace_extension changes `cdx` in place, which is why it is a copy and `file` keeps its own
    // name.
    if (!fs::exists(cdx.replace_extension(".cdx"), ec)) {
        xbase::open_options ex;
        ex.mode = xbase::open_mode::exclusive;
        // The exclusive opening serves only to build the tags. The table is closed again after
        // that, so that the opening at the end can use the mode of the settings.
        errnoindex(s, file, alias, [&] { s.open(file, alias, ex); });
        if (s.used(alias)) {
            rebuild_tags(s, alias, settings);
            s.close(alias);
        }
    }
    s.open(file, alias, open_mode_of(settings));
}

// The order matters: structure first, since `afgesloten` may still be missing, then the tags,
// since the header is found through order `dp`, and only then the state and the tail items.
void bring_up_to_date(xbase::session& s, const document_host& host, locals& l,
                      const document_settings& settings)
{
    const std::string alias = companion_alias(host);
    std::vector<xbase::field_def> fields;
    if (wanted_structure(s.get(alias), l, fields)) {
        // The tags are dropped and the old file copied before the rewrite replaces it; the
        // rewritten table keeps the mode it was open in.
        s.get(alias).drop_all_tags();
        keep_previous(companion_file(host));
        document::rewrite_beside(s, alias, fields, {}, s.get(alias).mode());
    }
    rebuild_tags(s, alias, settings);
    // The reference is taken only now, after a possible rewrite of the table under this alias.
    xbase::table& admi = s.select(alias);
    admi.set_order("dp");
    admi.go_top();
    // The first record in `dp` is the header with the window's state. An empty companion leaves
    // both `locals` as they were.
    if (!admi.eof()) {
        const xbase::value gereed = admi.get("gereed");
        // The finished mark may be a logical or a number, where only 1 counts as finished; a value
        // of another kind counts as not finished.
        l.s_admin = gereed.kind() == xbase::value_kind::logical
                        ? gereed.as_logical()
                        : gereed.kind() == xbase::value_kind::number && gereed.as_number() == 1;
        l.isreadonly = admi.get("afgesloten") == xbase::value(true);
    }
    // "919990" is cleared on each start, the other three tail items only while admi_ukakwr is 0.
    for (admi.go_top(); !admi.eof(); admi.skip()) {
        const std::string post = field_text(admi, "post");
        if (post == "919990" ||
            (l.admi_ukakwr == 0 && (post == "929990" || post == "939990" || post == "949990"))) {
            admi.set("hoeveelhd", 0.0);
            admi.set("totaal", 0.0);
        }
    }
    admi.go_top();
}

// The unit is one of those that make an item an amount: blank, "EUR", "GLD" or their tail.
bool amount_unit(const std::string& unit)
{
    const std::string u = text::upper(text::alltrim(unit));
    // Compares the unit with the end of each word: "ur" matches "EUR", and a blank unit matches
    // the empty tail. "EURO" is longer than either word and fails, as does "m2".
    for (auto whole : {std::string("EUR"), std::string("GLD")})
        if (whole.size() >= u.size() && whole.compare(whole.size() - u.size(), u.size(), u) == 0)
            return true;
    return false;
}

} // namespace

// Works from each item's first text row and expects its head to be the record just before it in
// the current order. The unit comes from the text row, the amount from the head. With unit "m2",
// 40 on the text row and 0 on the head, `verwacht` becomes 40 and 0; with unit "EUR" and a head
// amount of 1500 both get 1500.
void fill_expected(xbase::table& doc)
{
    for (doc.go_top(); !doc.eof(); doc.skip()) {
        const std::string code = text::rtrim(doc.get("indicatief").as_string());
        if (field_text(doc, "bestekdeel") != "23" || document::position_code(code) != "00" ||
            doc.get("regelnr").as_number() != 1 || !is_real_item(doc))
            continue;
        const long first = doc.recno();
        const bool quantity =
            text::left(code, 1) != "9" && !amount_unit(field_text(doc, "eenheid"));
        const double own = doc.get("hoeveelhd").as_number();
        doc.skip(-1);
        // No record precedes this one, so there is no head to fill; going back to `first` lets the
        // walk continue from where it was.
        if (doc.bof()) {
            doc.go(first);
            continue;
        }
        const long head = doc.recno();
        const double head_quantity = doc.get("hoeveelhd").as_number();
        const double amount = doc.get("calcbedrag").as_number();
        doc.set("verwacht", quantity ? head_quantity : amount);
        // Returns to the text row for its own value, and so that the loop's skip moves on instead
        // of meeting this row again.
        doc.go(first);
        doc.set("verwacht", quantity ? own : amount);
        (void)head;
    }
}

namespace {

void append_row(xbase::table& doc, const std::string& part, const std::string& code, int regelnr,
                const std::string& text)
{
    doc.append_blank();
    doc.set("bestekdeel", part);
    doc.set("indicatief", code);
    doc.set("regelnr", static_cast<double>(regelnr));
    doc.set("tekstrtf", text);
}

bool has_part(xbase::table& doc, const std::string& part)
{
    return document::seek_row(doc, part);
}

// Turns each declaration into a head row 0 plus one row per description line, all under a code
// made from its date. It must run only while part "27" is empty, as it appends without looking for
// earlier claims.
void declarations_to_claims(xbase::session& s, const document_host& host, xbase::table& doc)
{
    xbase::table& admi = s.get(companion_alias(host));
    xbase::position_guard keep(admi);
    // Order `dp` brings the declarations of one date together, which the numbering below depends
    // on.
    admi.set_order("dp");
    text::date day;
    int sequence = 0;
    const bool has_volgnr = doc.has_field("volgnr");
    for (admi.go_top(); !admi.eof(); admi.skip()) {
        if (text::left(admi.get("post").as_string(), 1) != "D") continue;
        const text::date d = admi.get("datum").as_date();
        // Counts within one date: three declarations on two dates, two on the first, get 1, 2 and
        // 1.
        sequence = d == day ? sequence + 1 : 1;
        day = d;
        // The date without its century, followed by "00": 20240315 gives "24031500".
        const std::string code = text::substr(d.dtos(), 3, 6) + "00";
        char wpakket[12];
        std::snprintf(wpakket, sizeof wpakket, "%03d", sequence);
        const std::string unit = text::alltrim(admi.get("afspraken").as_string());
        const double quantity = admi.get("hoeveelhd").as_number();
        const double price = admi.get("totaal").as_number();
        const double vat = document::number_at(admi.get("wijziging").as_string(), 1, 1);
        const auto lines = declaration_lines(admi.get("opmerking").as_string());
        // Row 0 carries no text, so line n of the description sits at index n - 1. An empty
        // description still yields one empty line and thus a row 1 holding the figures.
        for (int regelnr = 0; regelnr <= static_cast<int>(lines.size()); ++regelnr) {
            append_row(doc, "27", code, regelnr, regelnr == 0 ? "" : lines[regelnr - 1]);
            doc.set("wpakket", std::string(wpakket));
            if (has_volgnr) doc.set("volgnr", static_cast<double>(sequence));
            if (regelnr == 0) continue;
            doc.set("eenheid", unit);
            doc.set("hoeveelhd", quantity);
            doc.set("prijs", price);
            doc.set("btw", vat);
        }
    }
}

// Rows already right stay, so that a normalised document opens without deleting rows.
void renew_titles(xbase::table& doc)
{
    for (auto [part, title] : {std::pair{"27", "Extra declaraties"}, {"29", "Kortingen"}}) {
        // Record numbers are gathered before anything is removed, so that deleting and appending
        // cannot disturb the walk. It stops at the first row with a filled code, which keeps the
        // claims themselves out.
        std::vector<long> present;
        if (document::seek_row(doc, part))
            for (; !doc.eof() &&
                   text::alltrim(text::left(doc.get("indicatief").as_string(), 6)).empty() &&
                   text::rtrim(doc.get("bestekdeel").as_string()) == part;
                 doc.skip())
                present.push_back(doc.recno());
        const std::vector<document::detail::row_fields> rows = {
            {{"bestekdeel", part}, {"indicatief", ""}, {"regelnr", 0.0}, {"tekstrtf", ""}},
            {{"bestekdeel", part}, {"indicatief", ""}, {"regelnr", 1.0}, {"tekstrtf", title}}};
        if (document::detail::hold_exactly(doc, present, rows)) continue;
        for (long rec : present) {
            doc.go(rec);
            doc.remove();
        }
        for (const auto& row : rows)
            document::detail::append_row(doc, row);
    }
}

} // namespace

std::vector<std::string> declaration_lines(const std::string& description)
{
    // With 60 characters and the last early blank at 48, the first line gets 47 characters and the
    // rest starts at 49 with 12. Without a blank the cut gives 50 and 10. Each turn shortens the
    // rest by at least one character, so the loop ends; a text of exactly 50 stays whole.
    std::vector<std::string> lines;
    std::string rest = description;
    while (text::len(rest) > 50) {
        const std::string head = text::left(rest, 50);
        const long blank = text::rat(" ", head);
        if (blank > 0) {
            lines.push_back(text::left(rest, blank - 1));
            rest = text::substr(rest, blank + 1);
        } else {
            lines.push_back(head);
            rest = text::substr(rest, 51);
        }
    }
    lines.push_back(rest);
    return lines;
}

void createadmitable(xbase::session& s, document_host& host, const document_settings& settings,
                     bool ask)
{
    xbase::table& doc = s.get(host.name());
    xbase::position_guard keep(s, {host.name()});
    const fs::path file = companion_file(host);
    xbase::table::create(file, xbase::parse_field_list(admi_layout));
    xbase::open_options ex;
    ex.mode = xbase::open_mode::exclusive;
    s.open(file, companion_alias(host), ex);
    rebuild_tags(s, companion_alias(host), settings);
    // Without `ask` the question is skipped and the prices are taken over. An answer other than
    // "J" leaves the new companion open, just without those prices.
    if (ask && xakkoord("Wilt u de inschrijfprijzen van de calculatie overnemen in de "
                        "administratie?",
                        "Administratie", 36) != "J")
        return;
    take_over_tender_amounts(doc);
}

void take_over_tender_amounts(xbase::table& doc)
{
    xbase::position_guard keep(doc);
    // A filter would hide item rows from the walk, and their prices would not be taken over.
    doc.clear_filter();
    for (doc.go_top(); !doc.eof(); doc.skip()) {
        if (!is_item_head_row(doc)) continue;
        doc.set("admibedrag", doc.get("calcbedrag"));
        const std::string group = text::left(doc.get("indicatief").as_string(), 2);
        if (group == "91" || group == "92" || group == "93" || group == "94" || group == "96")
            doc.set("admiperc", doc.get("calcperc"));
    }
}

void testbestekadmi(xbase::session& s, document_host& host, locals& l,
                    const document_settings& settings)
{
    xbase::table& doc = s.select(host.name());
    std::error_code ec;
    const bool present = fs::exists(companion_file(host), ec);
    if (present) {
        open_companion(s, host, settings);
        bring_up_to_date(s, host, l, settings);
    } else if (l.fold_mode == "ADMI") {
        createadmitable(s, host, settings, false);
        fill_expected(doc);
    }
    s.select(host.name());
    doc.set_order(document::tag_zp1);
    // The test on part "27" keeps later starts from adding the same claims again.
    if (s.used(companion_alias(host)) && !has_part(doc, "27"))
        declarations_to_claims(s, host, doc);
    renew_titles(doc);
    s.select(host.name());
}

} // namespace tarnok
