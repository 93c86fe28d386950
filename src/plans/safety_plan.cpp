// The safety-and-health plan of a document: its documents (parts "42" to "48") and the
// risks of every item.

#include "plans/plans.h"
#include "plans/plans_p.h"

#include "app/datafolder/index_rebuild.h"
#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "document/container.h"
#include "document/conversion.h"
#include "document/document_table.h"
#include "document/risk_library.h"
#include "document/table_rewrite.h"
#include "platform/files/lookup.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/query.h"

#include <algorithm>

namespace tarnok {

using document::field_text;
using xbase::field_def;
using xbase::field_type;
using xbase::table;
using xbase::value;

namespace {

constexpr const char* vg_title = "Veiligheids- en gezondheidsplan";
constexpr const char* documents_alias = "vgplan42";

bool document_part(const std::string& part)
{
    return part == "42" || part == "44" || part == "46" || part == "48";
}

bool has_part(table& t, const char* part)
{
    return document::seek_row(t, part);
}

// The rows for which `which` holds removed (order and filter as they were).
template <class predicate> void remove_rows(table& t, predicate which)
{
    const xbase::position_guard keep(t);
    t.clear_filter();
    // With no order set the walk goes by record number, so a removal cannot shift rows it has yet
    // to reach.
    t.set_order("");
    for (t.go_top(); !t.eof(); t.skip(1))
        if (which(t)) t.remove();
}

// A risk row is known by the "VG" that takes the place of the last two characters of its item's
// code; the part is not looked at.
bool safety_row(const table& t)
{
    return field_text(t, "indicatief").ends_with("VG");
}

// hold_for_columns takes "vgmaat" as the sign that all seven fields are there, so a field added to
// this list would not reach a document that already has "vgmaat".
const std::vector<field_def>& safety_columns()
{
    static const std::vector<field_def> fields = {
        {"vgmaat", field_type::character, 50, 0},    {"vgverantw", field_type::character, 50, 0},
        {"vgoverleg", field_type::character, 50, 0}, {"vgopmerk", field_type::character, 50, 0},
        {"vgdatum", field_type::character, 10, 0},   {"vgduur", field_type::numeric, 3, 0},
        {"vgselect", field_type::logical, 1, 0},
    };
    return fields;
}

// The templates or a chosen document, read-only under the documents' alias.
class source_document : public plan_source_table
{
public:
    source_document(xbase::session& s, const std::filesystem::path& file)
        : plan_source_table(s, file, documents_alias)
    {
    }
};

// The scratch cursor of the documents, deleted with its files however the copy ends.
class scratch_cursor
{
public:
    explicit scratch_cursor(xbase::session& s) : s_(s) {}
    ~scratch_cursor()
    {
        // Without the cursor there is nothing to do, which covers a query that failed before
        // making it. The path is read while the table is still open, and the files are deleted
        // after the close; a deletion that fails is passed over.
        if (!s_.used("__tmp__")) return;
        const std::filesystem::path file = s_.get("__tmp__").path();
        s_.close("__tmp__");
        std::error_code e;
        for (const char* ext : {".dbf", ".fpt", ".cdx"})
            std::filesystem::remove(std::filesystem::path(file).replace_extension(ext), e);
    }
    scratch_cursor(const scratch_cursor&) = delete;
    scratch_cursor& operator=(const scratch_cursor&) = delete;

private:
    xbase::session& s_;
};

} // namespace

// Opens a library at its first use and keeps it in `libraries_`, which owns it: the pointer is
// good until close_libraries. Without the risk table the answer is null and nothing is kept, so
// the next call looks again.
plans::risk_source* plans::library(bool outside)
{
    for (auto& lib : libraries_)
        if (lib->outside == outside) return lib.get();
    const std::filesystem::path folder = data_folder_of(settings_);
    const auto risks = files::find_nocase(folder / (outside ? "vgaboma31.dbf" : "vgplan31.dbf"));
    if (!risks) return nullptr;
    auto lib = std::make_unique<risk_source>();
    lib->outside = outside;
    lib->alias = outside ? "__vgaboma__" : "__vgeigen__";
    xbase::open_options ro;
    ro.read_only = true;
    if (s_.used(lib->alias)) s_.close(lib->alias);
    table* t = &s_.open(*risks, lib->alias, ro);
    // The number order a risk is found by; the file's own tag when it has one.
    if (!t->has_tag("nummer")) {
        // The tag is asked for in the open options, so a file without it is closed and opened
        // again with one on "nummer".
        s_.close(lib->alias);
        ro.tags = {{"nummer", "nummer"}};
        t = &s_.open(*risks, lib->alias, ro);
    }
    if (const auto links =
            files::find_nocase(folder / (outside ? "vgaboma32.dbf" : "vgplan32.dbf"))) {
        xbase::open_options lo;
        lo.read_only = true;
        const std::string alias = lib->alias + "k";
        table& k = s_.open(*links, alias, lo);
        // The links are copied into memory and their table is closed at once. The binary search in
        // matching() needs them sorted by code, and the stable sort keeps the links of one code in
        // table order. Without a link table the list stays empty and no risk matches.
        for (k.go_top(); !k.eof(); k.skip(1))
            lib->links.push_back({field_text(k, "hoofdcode"), field_text(k, "nummer")});
        s_.close(alias);
        std::stable_sort(lib->links.begin(), lib->links.end(),
                         [](const risk_link& a, const risk_link& b) { return a.code < b.code; });
    }
    libraries_.push_back(std::move(lib));
    return libraries_.back().get();
}

void plans::close_libraries()
{
    for (auto& lib : libraries_)
        if (s_.used(lib->alias)) s_.close(lib->alias);
    libraries_.clear();
}

std::vector<const plans::risk_link*> plans::matching(const risk_source& lib,
                                                     const std::string& main) const
{
    // A link matches when its code is the main code or a leading part of it: its codes
    // are the main code's prefixes, shortest first, which is main-code order.
    std::vector<const risk_link*> out;
    // For main code "2210" the prefixes are "", "2", "22", "221" and "2210", so a link with code
    // "22" matches and one with "23" does not. Starting at 0 takes in links with an empty code,
    // which match whatever the main code is. The pointers lead into lib.links and end with the
    // library.
    for (long n = 0; n <= static_cast<long>(text::len(main)); ++n) {
        const std::string prefix = text::left(main, n);
        auto [from, to] = std::equal_range(
            lib.links.begin(), lib.links.end(), risk_link{prefix, {}},
            [](const risk_link& a, const risk_link& b) { return a.code < b.code; });
        for (auto it = from; it != to; ++it)
            out.push_back(&*it);
    }
    return out;
}

void plans::addvgplan(const std::string& main, const std::string& item,
                      const std::string& /*text1*/, const std::string& /*text2*/,
                      const std::string& source, const std::string& precedence)
{
    if (!files::find_nocase(data_folder_of(settings_) / "vgplan31.dbf")) return;
    // Source "2" is the own library, "3" both, and another value the outside one. An empty source
    // means both when an outside library is present, else the own one.
    const std::string from =
        !source.empty() ? source
                        : (document::outside_library_present(data_folder_of(settings_)) ? "3" : "2");
    const std::string wins = precedence.empty() ? "1" : precedence;
    const std::string code = text::rtrim(main);
    std::vector<risk_source*> passes;
    if (from == "3") {
        risk_source* outside = library(true);
        risk_source* own = library(false);
        const bool outside_links = outside && !matching(*outside, code).empty();
        const bool own_links = own && !matching(*own, code).empty();
        const bool both = outside_links && own_links;
        // Precedence counts just for source "3". With "1" both libraries are used, the outside one
        // first. With "2" or "3" a library that alone has links for the code is used; when both
        // have them, "2" picks the outside one and "3" the own one. So with "2", a code linked in
        // the own library alone still gets its own risks.
        if (outside && (wins == "1" || (outside_links && !own_links) || (both && wins == "2")))
            passes.push_back(outside);
        if (own && (wins == "1" || (own_links && !outside_links) || (both && wins == "3")))
            passes.push_back(own);
    } else if (risk_source* lib = library(from != "2")) {
        passes.push_back(lib);
    }
    // Within a plan insertion the item has only the risks added here (all others were
    // removed first): their numbers are kept instead of searched for.
    std::vector<std::string>* numbers =
        batch_ ? &batch_numbers_[vg_key(s_.get(host_.name()), item)] : nullptr;
    for (risk_source* lib : passes)
        for (const risk_link* link : matching(*lib, code))
            add_library_risk(s_.get(lib->alias), link->number, item, {}, numbers);
    // A single insertion closes the libraries and opens the risk tables again itself. In a batch
    // that would be repeated for each item, so batch_end in make_risks does it once at the end.
    if (!batch_) {
        close_libraries();
        document::open_risk_library(s_, data_folder_of(settings_), false);
        document::open_risk_links(s_, data_folder_of(settings_), false);
    }
    s_.select(host_.name());
}

void plans::addvgplanregel()
{
    table& t = s_.select(host_.name());
    if (t.eof()) return;
    const long here = t.recno();
    const std::string ind = field_text(t, "indicatief");
    // The last two characters make way for "VG": "22101000" gives the key "221010VG" and the item
    // "221010".
    const std::string key = text::left(ind, text::len(ind) - 2) + "VG";
    const std::string item = text::left(ind, 6);
    long count = 0;
    double highest = 0;
    {
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (bool at = document::seek_row(t, "23" + key);
             at && !t.eof() && field_text(t, "bestekdeel") == "23" &&
             field_text(t, "indicatief") == key;
             t.skip(1)) {
            // A plan line added below has one row of type "1" among its five, so counting those
            // counts lines and not rows. The highest number is taken over all rows of the key.
            if (t.get("regelnr").as_number() == 1 && field_text(t, "hoofdcode") == "1") ++count;
            highest = std::max(highest, text::val(field_text(t, "wpakket")));
        }
    }
    if (count >= 10) {
        xakkoord("Maximaal 10 V&G-planregels kunnen aan een bestekspost toegevoegd worden.",
                 "Toevoegen", 64);
        t.go(here);
        return;
    }
    undo_interface& undo = cw_.getundo();
    undo.nieuw("V&G-planregel toevoegen");
    undo.nieuweactie("DIVERSE", "23", item);
    const std::string number = std::to_string(static_cast<long long>(text::round(highest, 0)) + 1);
    long risk_row = 0;
    // Type "1" comes last so that risk_row ends up holding its record, which is where the document
    // is put afterwards.
    for (const char* type : {"2", "3", "4", "5", "1"}) {
        t.append_blank();
        t.set("bestekdeel", value("23"));
        t.set("indicatief", value(key));
        t.set("regelnr", value(1.0));
        t.set("hoofdcode", value(std::string(type)));
        t.set("tekstrtf", value(std::string()));
        t.set("wpakket", value(number));
        t.set("code_hvh", value("1"));
        if (t.has_field("vgselect")) t.set("vgselect", value(false));
        t.set("aard_regel", value(std::string()));
        t.set("code_aanw", value(std::string()));
        risk_row = t.recno();
    }
    t.flush();
    undo.nieuwafsluiten();
    t.go(risk_row);
    pw_.verversen();
    host_.set_ischanged(true);
}

void plans::delvgplanregel()
{
    table& t = s_.select(host_.name());
    if (t.eof()) return;
    if (xakkoord("Moet deze V&G-planregel verwijderd worden?", "Verwijderen", 36) != "J") return;
    // Both values are taken out first, because the comparison runs against the current row while
    // the run moves through the table. Together they pick out one plan line: the rows with the
    // same key and the same number.
    const value ind = t.get("indicatief"), number = t.get("wpakket");
    undo_interface& undo = cw_.getundo();
    undo.nieuw("V&G-planregel verwijderen");
    undo.nieuweactie("DIVERSE", "23", text::left(ind.as_string(), 6));
    const long before =
        remove_run(t, [&] { return t.get("indicatief") == ind && t.get("wpakket") == number; });
    undo.nieuwafsluiten();
    if (before > 0)
        t.go(before);
    else
        t.go_top();
    pw_.verversen();
    host_.set_ischanged(true);
}

// Says through `rewrite` whether the columns are lacking, and returns false when the exclusive
// hold needed to add them is refused. A document that has them needs no hold. Ask before the first
// change, so that a refusal leaves the document as it was.
bool plans::hold_for_columns(bool& rewrite)
{
    rewrite = !s_.get(host_.name()).has_field("vgmaat");
    return !rewrite || hold_exclusively(vg_title);
}

// Does not look whether the columns are there: on a document that has them each would be listed
// twice, so call it when hold_for_columns has set `rewrite`.
void plans::add_safety_columns()
{
    std::vector<field_def> fields = s_.get(host_.name()).fields();
    fields.insert(fields.end(), safety_columns().begin(), safety_columns().end());
    rewrite_document(fields);
}

// The documents of the source put in: `given_up` when the user's choice ends the
// operation before anything changed.
bool plans::take_safety_documents(int action, const std::string& file, bool& given_up)
{
    // There are three outcomes: true when the documents are in, false with `given_up` when the
    // operation must stop, and plain false when a template could not be opened and the risks go on
    // without it. With action 3 a source that cannot be opened stops everything after a message.
    given_up = false;
    std::unique_ptr<source_document> source;
    {
        // The templates are taken when they can be read; their errors are passed over.
        try {
            source = std::make_unique<source_document>(s_, file);
        } catch (const std::exception& e) {
            if (action == 3) {
                xakkoord("Het bestand " + file + " kan niet worden geopend.", vg_title, 48);
                given_up = true;
                return false;
            }
            source.reset();
        }
    }
    table* from = source ? source->get() : nullptr;
    if (!from) {
        if (action == 3) {
            xakkoord("Het bestand " + file + " kan niet worden geopend.", vg_title, 48);
            given_up = true;
        }
        return false;
    }
    bool plan_found = false;
    for (from->go_top(); !from->eof() && !plan_found; from->skip(1))
        plan_found = field_text(*from, "bestekdeel") == "42";
    if (action == 3 && !plan_found) {
        xakkoord("Dit bestek bevat geen veiligheids- en gezondheidsplan.", vg_title, 64);
        given_up = true;
        return false;
    }
    bool rewrite = false;
    if (!hold_for_columns(rewrite)) {
        given_up = true;
        return false;
    }

    table& t = s_.select(host_.name());
    const auto filter = t.filter();
    t.clear_filter();
    auto in_documents = [](const table& row) {
        return document_part(field_text(row, "bestekdeel"));
    };
    // A chosen document replaces the old parts without this question; for the templates it is
    // asked when part "42" is there. After a no that part is still present, so the copy below is
    // skipped as a whole.
    if (action == 3 || (has_part(t, "42") &&
                        xakkoord("Kennisgevingsformulier, veiligheids- en gezondheidsplan en \r"
                                 "veiligheids- en gezondheidsdossier ook overschrijven?",
                                 vg_title, 52) == "J"))
        remove_rows(t, in_documents);
    if (!has_part(t, "42")) {
        scratch_cursor done(s_);
        xbase::query(s_, documents_alias)
            .where([from, in_documents] { return in_documents(*from); })
            .into_cursor("__tmp__");
        table& rows = s_.get("__tmp__");
        bool head = false;
        for (rows.go_top(); !rows.eof(); rows.skip(1)) {
            const std::string part = field_text(rows, "bestekdeel");
            const std::string ind = field_text(rows, "indicatief");
            if (part == "44" && ind.starts_with("020301")) rows.remove();
            head = head || (part == "46" && ind == "010000");
        }
        // The row "010000" of part 46 is added when the source has none, and before the
        // conversion, so that it goes through the same steps as the copied rows.
        if (!head) {
            rows.append_blank();
            rows.set("bestekdeel", value("46"));
            rows.set("indicatief", value("010000"));
            rows.set("regelnr", value(0.0));
        }
        document::converteernaarrtf(s_, "__tmp__", settings_);
        table& converted = s_.get("__tmp__");
        const bool rich = converted.has_field("tekstrtf");
        converted.set_order("");
        table& doc = s_.get(host_.name());
        for (converted.go_top(); !converted.eof(); converted.skip(1)) {
            if (!in_documents(converted)) continue;
            doc.append_blank();
            doc.set("bestekdeel", converted.get("bestekdeel"));
            doc.set("indicatief", converted.get("indicatief"));
            doc.set("regelnr", converted.get("regelnr"));
            doc.set("tekstrtf", converted.get(rich ? "tekstrtf" : "tekst"));
            if (converted.has_field("inspring")) doc.set("inspring", converted.get("inspring"));
        }
    }
    // Deel 48 keeps only its titles: pruned first, so that a source holding nothing but
    // documents there still leaves the titles.
    table& doc = s_.select(host_.name());
    remove_rows(doc, [](const table& row) {
        return field_text(row, "bestekdeel") == "48" && !field_text(row, "indicatief").empty();
    });
    if (!has_part(doc, "48")) {
        for (const auto& [line, caption] : {std::pair{0.0, ""}, {1.0, "- Overige documenten"}}) {
            doc.append_blank();
            doc.set("bestekdeel", value("48"));
            doc.set("regelnr", value(line));
            doc.set("tekstrtf", value(std::string(caption)));
        }
    }
    doc.flush();
    if (rewrite)
        add_safety_columns();
    else if (filter)
        s_.get(host_.name()).set_filter(filter);
    return true;
}

void plans::make_risks(int action, const std::string& source, const std::string& precedence)
{
    l_.print_vgfase = action;
    table& t = s_.select(host_.name());
    const auto filter = t.filter();
    t.clear_filter();
    remove_rows(t, safety_row);
    struct item_row
    {
        std::string number, main, key;
    };
    // The items are listed first because adding risks appends rows to the same table and would
    // upset a walk through it.
    std::vector<item_row> items;
    for (bool at = document::seek_row(t, "23"); at && !t.eof(); t.skip(1)) {
        if (field_text(t, "bestekdeel") != "23") break;
        const std::string ind = field_text(t, "indicatief");
        // An item is a line-0 row whose code ends in "00" and has no blank at position 6:
        // "22101000" gives number and key "221010", while "22101001" is passed over.
        if (text::substr(ind, 6, 1) == " " || text::len(ind) < 6 || !ind.ends_with("00") ||
            t.get("regelnr").as_number() != 0)
            continue;
        items.push_back(
            {text::left(ind, 6), field_text(t, "hoofdcode"), text::left(ind, text::len(ind) - 2)});
    }
    batch_ = true;
    // Ends the batch also when an insertion throws. The flag goes down and the kept numbers are
    // cleared, so later calls of addvgplan work singly again, and the libraries are closed before
    // the risk tables are opened anew.
    struct batch_end
    {
        plans& p;
        ~batch_end()
        {
            p.batch_ = false;
            p.batch_numbers_.clear();
            p.close_libraries();
            document::open_risk_library(p.s_, data_folder_of(p.settings_), false);
            document::open_risk_links(p.s_, data_folder_of(p.settings_), false);
        }
    } end{*this};
    const double total = static_cast<double>(items.size());
    double done = 0;
    for (const item_row& i : items) {
        zetmessage("Bezig met bestekspost: " + i.number);
        progress(++done, total, "Invoegen V&G-plan");
        addvgplan(i.main, i.key, {}, {}, source, precedence);
    }
    s_.get(host_.name()).flush();
    // Action 1 keeps the rows whose "code_hvh" is "1" and drops those with "2"; action 2 does the
    // reverse. A row with another value stays.
    const std::string other = action == 1 ? "2" : "1";
    remove_rows(s_.select(host_.name()), [&other](const table& row) {
        return safety_row(row) && field_text(row, "code_hvh") == other;
    });
    zetmessage();
    if (filter) s_.get(host_.name()).set_filter(filter);
}

// Actions 1 and 2 each use a template of their own; 3 uses a document the user picks, from which
// the documents are taken but no risks are made. False means the operation ended early, and
// "isvgplan" then keeps the value it had.
bool plans::invoegenvgplan(int action)
{
    if (action < 1 || action > 3) action = 1;
    pw_.celbewerking_sluiten();
    if (l_.isvgplan && xakkoord("Dit bestek bevat al veiligheids- en gezondheidsplanregels.\r"
                                "Moeten deze regels overschreven worden?",
                                vg_title, 52) != "J")
        return false;
    // Without an outside library the own one is used. The answer holds the source in its first
    // character and the precedence in its second: "32" means both libraries, with the outside one
    // winning where both have links, while "3" alone leaves the precedence at "1".
    std::string source = "2", precedence = "1";
    if (action != 3 && document::outside_library_present(data_folder_of(settings_))) {
        const std::string answer = pw_.frmvgplaninvoegen();
        if (answer.empty() || answer[0] == ' ') return false;
        source = answer.substr(0, 1);
        if (answer.size() > 1 && answer[1] != ' ') precedence = answer.substr(1, 1);
    }
    std::string file;
    if (action == 3) {
        file = pw_.kies_vgplanbestek();
        if (file.empty() ||
            text::same_nocase(file, host_.originalfilename(), text::trimming::both))
            return false;
    } else {
        const char* stem = action == 1 ? "vgplani.dbf" : "vgplanu.dbf";
        const std::filesystem::path folder = data_folder_of(settings_);
        const auto found = files::find_nocase(folder / stem);
        file = (found ? *found : folder / stem).string();
    }
    busy_pointer_guard busy(pw_);
    renewed_ = false;
    bool given_up = false;
    const bool documents = take_safety_documents(action, file, given_up);
    if (given_up) return false;
    if (!documents) {
        // Without the documents the columns still come.
        bool rewrite = false;
        if (!hold_for_columns(rewrite)) return false;
        if (rewrite) add_safety_columns();
    }
    // The safety columns are in the document by now, whichever branch above saw to them.
    if (action != 3) make_risks(action, source, precedence);
    table& t = s_.select(host_.name());
    t.set_order(document::tag_zp1);
    if (!document::seek_row(t, "23")) t.go_top();
    pw_.undo_reset();
    l_.isvgplan = true;
    host_.set_ischanged(true);
    pw_.toon_vgplan();
    return true;
}

} // namespace tarnok
