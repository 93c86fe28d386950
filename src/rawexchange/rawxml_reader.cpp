#include "rawexchange/rawxml_reader.h"

#include "rawexchange/rawxml_text.h"
#include "rawexchange/xml_detail_log.h"

#include "app/datafolder/index_rebuild.h"
#include "app/procedures/progress.h"
#include "app/procedures/questions.h"

#include "document/locals.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xml/schema.h"

#include <array>
#include <cmath>
#include <future>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarnok::raw {

namespace {

using text::left;
using text::padr;

struct kind_rule
{
    std::string_view root;
    rsx_kind kind;
    std::vector<std::pair<std::string_view, std::string_view>> renames;
    std::string_view opmaakcode, code_aanw, aard_regel, code_hvh;
    bool notice;
};

// Tried in order; a root that begins with a rule's name takes that rule.
const std::vector<kind_rule>& kind_rules()
{
    static const std::vector<kind_rule> rules = {
        {"raw.overeenkomst", rsx_kind::agreement, {{".mop", ""}}, "O", "J", "0", "", false},
        {"raw.raamovereenkomst", rsx_kind::agreement, {{".ro", ""}}, "O", "J", "0", "", false},
        {"raw.stt.meer.minder",
         rsx_kind::extra_less_work,
         {{".stt.meer.minder", ""},
          {".meer.minder", ""},
          {"raw.contractinfo.orig", "raw.contractinfo"}},
         "O",
         "N",
         "5",
         "",
         false},
        {"raw.nvi.ro",
         rsx_kind::notice_open,
         {{".nvi.ro", ""},
          {".ovk.ro", ""},
          {".verpl.ro", ".verpl"},
          {"raw.contractinfo.orig", "raw.contractinfo"}},
         "N",
         "J",
         "0",
         "",
         true},
        {"raw.nvi.mop",
         rsx_kind::notice_open,
         {{".nvi.mop", ""},
          {".ovk.mop", ""},
          {".verpl.mop", ".verpl"},
          {"raw.contractinfo.orig", "raw.contractinfo"}},
         "N",
         "J",
         "0",
         "",
         true},
        {"raw.nvi",
         rsx_kind::notice,
         {{".nvi.zop", ""},
          {".nvi", ""},
          {".ovk.mop", ""},
          {"raw.contractinfo.orig", "raw.contractinfo"}},
         "N",
         "N",
         "0",
         "",
         true},
        {"dl3.compleet", rsx_kind::provisions_catalogue, {}, "B", "N", "0", "", false},
        {"raw.inschrijvingsstaat.raamovereenkomst",
         rsx_kind::bid_form_framework,
         {{"raw.contractinfo.orig", "raw.contractinfo"}, {".ro", ""}},
         "Z",
         "N",
         "0",
         "R",
         false},
        {"raw.inschrijvingsstaat.meer.minder",
         rsx_kind::bid_form_extra_less,
         {{"raw.contractinfo.orig", "raw.contractinfo"}, {".meer.minder", ""}},
         "Z",
         "N",
         "0",
         "M",
         false},
        {"raw.inschrijvingsstaat",
         rsx_kind::bid_form,
         {{"raw.contractinfo.orig", "raw.contractinfo"}},
         "Z",
         "N",
         "0",
         "",
         false},
        {"raw.deelopdracht.raamovereenkomst",
         rsx_kind::call_off_order,
         {{"raw.contractinfo.orig", "raw.contractinfo"}, {".do", ""}, {".ro", ""}},
         "D",
         "N",
         "0",
         "",
         false},
    };
    return rules;
}

const kind_rule& bestek_rule()
{
    static const kind_rule rule{"raw.bestek", rsx_kind::bestek, {}, "B", "N", "0", "", false};
    return rule;
}

const kind_rule& rule_of(const std::string& root)
{
    for (const auto& r : kind_rules())
        if (root.rfind(r.root, 0) == 0) return r;
    return bestek_rule();
}

bool is_bid_form(rsx_kind k)
{
    return k == rsx_kind::bid_form || k == rsx_kind::bid_form_framework ||
           k == rsx_kind::bid_form_extra_less;
}

// The schema is chosen among the versions we ship; any other text never reaches a path.
bool known_version(const std::string& v)
{
    static const std::array<std::string_view, 4> known = {"1.4", "1.5", "1.6", "1.71"};
    for (auto k : known)
        if (v == k) return true;
    return false;
}

void replace_all(std::string& s, std::string_view from, std::string_view to)
{
    if (from.empty()) return;
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// Element names only; texts keep what they say (a text may well hold ".ro").
void rename_elements(xml::node n, const kind_rule& rule)
{
    if (!n.is_element()) return;
    std::string name = n.name();
    const std::string before = name;
    for (const auto& [from, to] : rule.renames)
        replace_all(name, from, to);
    if (name != before) n.rename(name);
    for (auto& c : n.children())
        rename_elements(c, rule);
}

std::string child_text(const xml::node& n, std::string_view path)
{
    const auto c = n.select(path);
    return c ? c->text() : std::string();
}

// The fields of the contract info that the program writes itself; every other child is
// carried to the file written.
bool program_field(const std::string& name)
{
    static const std::array<std::string_view, 9> own = {
        "versie.jaarversie",         "raw.xml.versie",          "raw.bestek.nr",
        "raw.bestek.nr.additioneel", "raw.bestek.omschrijving", "raw.contr.aangemaakt",
        "raw.contr.gewijzigd",       "raw.code.licentiehouder", "raw.status.concept"};
    for (auto o : own)
        if (name == o) return true;
    return false;
}

struct refusal
{
    std::string text;
};

std::string file_ext(const std::filesystem::path& file)
{
    std::string ext = file.extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    return text::upper_ascii(ext);
}

constexpr const char* unreadable_reason = "De inhoud kan niet in het bestek worden opgenomen";

std::string invalid_text(const std::string& ext, int position, const std::string& reason)
{
    return "Dit " + ext + "-bestand is niet correct en kan niet worden ingelezen.\n\nPositie " +
           std::to_string(position) + ": " + reason;
}

// The parts the reader looks up by their plain names. The schema gives every root the same
// trees, so a part with the suffix of another kind (".ro" in a bestek) passes it; the
// kind's renaming leaves that suffix, and the part would be skipped without a word.
void check_part_names(const xml::node& parent, const std::string& ext)
{
    static const std::array<std::string_view, 6> parts = {
        "dl2.compleet",         "dl22.compleet",      "dl22.vsub.compleet",
        "dl22.staart.compleet", "ins.stt.voorsubtot", "ins.stt.staart"};
    static const std::array<std::string_view, 12> suffixes = {
        ".mop",         ".ro", ".nvi",     ".nvi.zop", ".nvi.ro",    ".nvi.mop",
        ".meer.minder", ".do", ".ovk.mop", ".ovk.ro",  ".verpl.mop", ".verpl.ro"};
    for (const auto& c : parent.children()) {
        if (!c.is_element()) continue;
        const std::string name = c.name();
        for (auto p : parts) {
            if (name == p) {
                if (p == "dl2.compleet" || p == "dl22.compleet") check_part_names(c, ext);
                break;
            }
            if (name.rfind(p, 0) != 0) continue;
            const std::string_view rest = std::string_view(name).substr(p.size());
            for (auto s : suffixes)
                if (rest == s)
                    throw refusal{invalid_text(ext, c.line(),
                                               "Element '" + name +
                                                   "': dit element wordt hier niet verwacht")};
        }
    }
}

// What the checks leave: the tree, the schema check (running or done) and what was read of
// the contract info.
struct checked_file
{
    // Held by pointer: the check that may run beside the reading keeps its address.
    std::unique_ptr<xml::document> doc;
    const kind_rule* rule = nullptr;
    std::string version{}, biljetversie{}, jaarversie{}, nummer{}, omschrijving{}, carried{};
    // Runs beside the reading of the parts when no element is renamed; empty for an
    // exempt file.
    std::future<xml::validation> validation{};
    std::string ext{}, unusable{};
    std::filesystem::path file{};
};

// Throws the refusal of a file that failed the schema check.
void await_validation(checked_file& f)
{
    if (!f.validation.valid()) return;
    const xml::validation v = f.validation.get();
    if (v.result == xml::validation::outcome::schema_unusable) throw refusal{f.unusable};
    if (v.result == xml::validation::outcome::invalid) {
        log_xml_detail(f.file, v.line, v.detail);
        throw refusal{invalid_text(f.ext, v.column > 0 ? v.column : v.line, v.reason)};
    }
}

checked_file check_file(const rsx_read_args& args, const std::string& ext)
{
    checked_file out{.doc = [&] {
        try {
            return std::make_unique<xml::document>(
                xml::document::parse_file(args.file, {.drop_blank_text = true}));
        } catch (const xml::parse_error& e) {
            log_xml_detail(args.file, e.line(), e.detail());
            throw refusal{invalid_text(ext, e.column(), e.reason())};
        }
    }()};
    out.ext = ext;
    out.file = args.file;
    xml::node root = out.doc->root();
    if (!root.first_child()) throw refusal{invalid_text(ext, 0, "Het bestand heeft geen inhoud")};

    std::string version = child_text(root, "raw.contractinfo/raw.xml.versie");
    if (!root.select("raw.contractinfo/raw.xml.versie"))
        version = child_text(root, "raw.contractinfo.orig/raw.xml.versie");
    if (const auto blank = version.find(' '); blank != std::string::npos) version.resize(blank);
    out.version = version;
    if (version.rfind("1.71", 0) == 0)
        out.biljetversie = "1.71";
    else if (version.rfind("1.6", 0) == 0)
        out.biljetversie = "1.6";
    else if (root.text().find("(aanduiding van de opdracht volgens het bestek of het "
                              "beschrijvend document)") != std::string::npos)
        out.biljetversie = "1.5";
    else
        out.biljetversie = "1.4";

    out.rule = &rule_of(root.name());
    const std::string name = args.file.filename().string();
    const bool exempt = root.name() == "dl3.compleet" &&
                        (text::lower_ascii(name) == "exportcat dl3 compleet.rsx" ||
                         name == "Cat-Bepalingen 2015 met Errata2016-v2016-03-30.rsx");
    if (!exempt) {
        const std::string missing =
            "Het " + ext +
            "-bestand kan niet gevalideerd worden en kan daarom niet ingelezen worden.\n\n";
        const std::string folder = text::lower(args.program_folder.string() + "/");
        const std::string where = "Het bestand " + folder + "RSX\\" + version + "\\RAWSX.xsd";
        const std::string setup = "Ga naar onze website om de setup met de nieuwe sjablonen te "
                                  "installeren of neem contact op met de servicedesk.";
        const auto xsd = args.program_folder / "RSX" / version / "RAWSX.xsd";
        if (!known_version(version) || !std::filesystem::is_regular_file(xsd))
            throw refusal{missing + where + " bestaat niet.\n" + setup};
        out.unusable = missing + where + " kan niet worden gebruikt.\n" + setup;
        // The check only reads the tree; so does the reading of the parts, which it may
        // run beside. A renaming must wait for it.
        out.validation = std::async(std::launch::async,
                                    [xsd, &doc = *out.doc] { return xml::validate(doc, xsd); });
        if (!out.rule->renames.empty()) await_validation(out);
    }

    if (!out.rule->renames.empty()) rename_elements(root, *out.rule);
    check_part_names(root, ext);
    if (const auto info = root.child("raw.contractinfo")) {
        out.jaarversie = child_text(*info, "versie.jaarversie");
        out.nummer = child_text(*info, "raw.bestek.nr");
        out.omschrijving = child_text(*info, "raw.bestek.omschrijving");
        for (const auto& c : info->children())
            if (c.is_element() && !program_field(c.name())) out.carried += c.markup();
    }
    return out;
}

// Positioned on the first visible row of part and key (a prefix when `prefix`), added when
// `add` and there is none; false when there is none and none was added.
bool seek_setting(xbase::table& t, std::string_view part, std::string_view key, bool add,
                  bool prefix = false, double line = 0)
{
    for (t.go_top(); !t.eof(); t.skip()) {
        if (text::rtrim(t.get("bestekdeel").as_string()) != part) continue;
        const std::string k = text::rtrim(t.get("indicatief").as_string());
        if (prefix ? k.rfind(key, 0) == 0 : k == key) return true;
    }
    if (!add) return false;
    t.append_blank();
    t.set("bestekdeel", xbase::value(std::string(part)));
    t.set("indicatief", xbase::value(std::string(key)));
    t.set("regelnr", xbase::value(line));
    return true;
}

void set_text(xbase::table& t, std::string_view field, std::string v)
{
    if (t.has_field(field)) t.set(field, xbase::value(std::move(v)));
}

void prepare_table(exchange_context& ctx, xbase::table& t)
{
    if (!t.has_field("inspring")) t.add_field({"inspring", xbase::field_type::numeric, 1, 0});
    if (!t.has_field("tekstrtf")) t.add_field({"tekstrtf", xbase::field_type::memo, 10, 0});
    if (!t.has_field("niet")) t.add_field({"niet", xbase::field_type::character, 2, 0});
    if (!t.has_field("maxvrij")) t.add_field({"maxvrij", xbase::field_type::character, 20, 0});
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("bestekdeel").as_string()) == "23" &&
            left(t.get("indicatief").as_string(), 1) == "9")
            t.remove();
}

// Record "0010" from the general bestek file when the table has none.
bool ensure_record_0010(exchange_context& ctx, xbase::table& t, const rsx_read_args& args)
{
    if (seek_setting(t, "00", "10", false, true)) return true;
    std::error_code ec;
    if (args.general_bestek.empty() || !std::filesystem::is_regular_file(args.general_bestek, ec))
        return false;
    static const std::array<std::string_view, 6> copied = {
        "indicatief", "hoofdcode", "eenheid", "code_aanw", "aard_regel", "opmaakcode"};
    std::vector<std::pair<std::string, xbase::value>> values;
    try {
        xbase::session general;
        xbase::open_options o;
        o.read_only = true;
        o.ignore_index = true;
        xbase::table& g = general.open(args.general_bestek, "abb_bestek", o);
        for (g.go_top(); !g.eof(); g.skip()) {
            if (text::rtrim(g.get("bestekdeel").as_string()) == "00" &&
                left(g.get("indicatief").as_string(), 2) == "10" &&
                g.get("regelnr").as_number() == 0) {
                for (auto f : copied)
                    if (g.has_field(f)) values.emplace_back(std::string(f), g.get(f));
                break;
            }
        }
    } catch (const std::exception&) {
        // A file that is no table (the template companion is a container) counts as absent.
        values.clear();
    }
    if (values.empty()) return false;
    t.append_blank();
    t.set("bestekdeel", xbase::value("00"));
    for (auto& [f, v] : values)
        if (t.has_field(f)) t.set(f, v);
    return true;
}

// Whether the field holds the number as the table would store it: a number too wide for
// its field makes the store throw halfway through the rows.
bool fits(const xbase::field_def& f, double x)
{
    if (!std::isfinite(x)) return false;
    switch (f.type) {
    case xbase::field_type::numeric:
    case xbase::field_type::floating: {
        const std::string s = text::str(x, f.width, f.decimals);
        return s.find('*') == std::string::npos && static_cast<int>(s.size()) == f.width;
    }
    case xbase::field_type::integer:
        return std::fabs(std::round(x)) <= 2147483647.0;
    case xbase::field_type::currency:
        return std::fabs(x) <= 9.2e14;
    default:
        return true;
    }
}

// Every value read checked against the table before it is touched: what the schema
// cannot say about a field's size is refused here, with the message of a bad file.
void check_fit(const xbase::table& t, const rsx_rows& rows, const std::string& ext)
{
    const int key_width = t.field(t.require_field("indicatief")).width;
    const int part_width = t.field(t.require_field("bestekdeel")).width;
    struct number_field
    {
        const char* name;
        double rsx_row::*member;
        const char* what;
    };
    static const number_field numbers[] = {
        {"regelnr", &rsx_row::regelnr, "het regelnummer"},
        {"hoeveelhd", &rsx_row::hoeveelhd, "de hoeveelheid"},
        {"inraam", &rsx_row::inraam, "de hoeveelheid in de raamovereenkomst"},
        {"prijs", &rsx_row::prijs, "de prijs"},
        {"calcbedrag", &rsx_row::calcbedrag, "het bedrag"},
        {"calcperc", &rsx_row::calcperc, "het percentage"},
        {"btw", &rsx_row::btw, "de btw-code"},
    };
    std::vector<std::pair<const number_field*, const xbase::field_def*>> present;
    for (const auto& n : numbers)
        if (const int i = t.field_index(n.name); i >= 0) present.emplace_back(&n, &t.field(i));
    for (const auto& r : rows) {
        const std::string key = text::rtrim(r.indicatief);
        if (static_cast<int>(key.size()) > key_width ||
            static_cast<int>(r.bestekdeel.size()) > part_width)
            throw refusal{invalid_text(ext, 0, "Het nummer " + key + " is te lang")};
        for (const auto& [n, f] : present)
            if (r.*n->member != 0 && !fits(*f, r.*n->member))
                throw refusal{invalid_text(
                    ext, 0, std::string(n->what) + " van " + key + " past niet in het bestek")};
    }
}

// Line 1 of every item takes fields of its head row (line 0, key ending in "00"). The
// items are all among the rows read: the caller's table holds none.
void copy_head_fields(rsx_rows& rows, bool all_fields)
{
    std::unordered_map<std::string, const rsx_row*> heads;
    for (const auto& r : rows)
        if (r.bestekdeel == "23" && r.regelnr == 0 && r.indicatief.size() >= 2 &&
            r.indicatief.compare(r.indicatief.size() - 2, 2, "00") == 0)
            heads.emplace(r.indicatief, &r);
    for (auto& r : rows) {
        if (heads.empty()) return;
        if (r.regelnr != 1 || r.bestekdeel != "23") continue;
        const auto it = heads.find(r.indicatief);
        if (it == heads.end()) continue;
        const rsx_row& h = *it->second;
        r.inraam = h.inraam;
        if (all_fields) {
            r.aard_regel = h.aard_regel;
            r.eenheid = h.eenheid;
            r.hoeveelhd = h.hoeveelhd;
            r.code_hvh = h.code_hvh;
        }
        heads.erase(it); // the first line 1 of the item only
    }
}

bool money_unit(const std::string& unit)
{
    const std::string u = text::upper(text::alltrim(unit));
    return u == "GLD" || u == "EUR";
}

// The row rules of the closing work on the rows read, before they are written: the
// currency unit, the VAT code of item 960020 and the head fields of every first line.
void close_rows(rsx_rows& rows)
{
    for (auto& r : rows) {
        if (money_unit(r.eenheid)) r.eenheid = "EUR";
        if (left(r.indicatief, 6) == "960020") r.btw = 3;
    }
    copy_head_fields(rows, true);
}

// The same rules on the rows the caller gave.
void close_table_rows(xbase::table& t)
{
    for (t.go_top(); !t.eof(); t.skip()) {
        if (money_unit(t.get("eenheid").as_string())) t.set("eenheid", xbase::value("EUR"));
        if (left(t.get("indicatief").as_string(), 6) == "960020" && t.has_field("btw"))
            t.set("btw", xbase::value(3.0));
        if (t.get("inspring").as_number() > 0) t.set("inspring", xbase::value(1.0));
    }
}

// The parts that the closing work deletes for the kind and the format version.
std::vector<std::string> dropped_parts(const checked_file& f)
{
    std::vector<std::string> parts;
    if (is_bid_form(f.rule->kind)) parts = {"10", "11", "21", "22", "30", "38", "39", "40"};
    if (f.version.rfind("1.6", 0) == 0 || f.version.rfind("1.71", 0) == 0)
        parts.emplace_back("10");
    return parts;
}

// The settings records of the closing work, written while the table is small: before the
// rows of the file, which they do not depend on.
void settings_records(exchange_context& ctx, xbase::table& t, const checked_file& f,
                      const rsx_read_args& args, const rsx_read_out& rows)
{
    t.set_order("");
    if (ensure_record_0010(ctx, t, args)) {
        seek_setting(t, "00", "10", false, true);
        const bool y2015 =
            f.jaarversie.rfind("2015", 0) == 0 || f.rule->kind == rsx_kind::provisions_catalogue;
        set_text(t, "eenheid", y2015 ? "2015" : "2010");
        set_text(t, "code_aanw", std::string(f.rule->code_aanw));
        set_text(t, "aard_regel", std::string(f.rule->aard_regel));
        set_text(t, "opmaakcode", std::string(f.rule->opmaakcode));
        set_text(t, "code_hvh", std::string(f.rule->code_hvh));
    }
    seek_setting(t, "03", "000001", true);
    set_text(t, "tekst", f.omschrijving);
    seek_setting(t, "03", "000002", true, false, 1);
    t.set("tekst", xbase::value(text::stuff(t.get("tekst").as_string(), 1, 38,
                                            padr(text::left(f.nummer, 38), 38))));
    if (!f.carried.empty()) {
        seek_setting(t, carried_header_part, carried_header_key, true, false, 1);
        t.set("tekstrtf", xbase::value(f.carried));
    }
    if (rows.regulation) {
        seek_setting(t, "03", "000003", true, false, 1);
        t.set("hoeveelhd", xbase::value(2000.0));
        t.set("tekst", xbase::value(*rows.regulation));
    }
    seek_setting(t, "02", "01", true);
    t.set("tekst", xbase::value("euro    1.0000000 EUR   EUR"));
    t.set("eenheid", xbase::value("EUR"));
    seek_setting(t, "01", "20", true);
    std::string view = is_bid_form(f.rule->kind) ? "3" : "1";
    if (!args.v_isbestek) view = text::stuff(padr(view, 20), 17, 4, "CALC");
    t.set("tekst", xbase::value(view));
    seek_setting(t, "01", "30", true);
    set_text(t, "wpakket", f.biljetversie);
}

// The index rebuilt over the whole table; the table left in the main order.
void closing_work(exchange_context& ctx, xbase::table& t)
{
    const std::string saved_order = t.order();
    progress(1, 1);
    indexbst(ctx.session, {.data = ctx.data_folder, .current = {}});
    xbase::table& u = ctx.session.current();
    u.set_order(u.has_tag("zp1") ? "zp1" : saved_order);
    zetmessage();
}

rsx_read_out read_file_parts(const checked_file& f, const rsx_read_args& args,
                             const exchange_context& ctx, int key_width)
{
    const catalogue_units tmpcat(ctx.session.find("cat"));
    const rsx_kind kind = f.rule->kind;
    return read_parts(
        f.doc->root(),
        {.key_width = key_width,
         .notice_flag = f.rule->notice ? "0" : "",
         .call_off_order = kind == rsx_kind::call_off_order,
         .bid_form = is_bid_form(kind),
         .notice_open = kind == rsx_kind::notice_open,
         .provisions_catalogue = kind == rsx_kind::provisions_catalogue,
         .bestek = kind == rsx_kind::bestek || kind == rsx_kind::provisions_catalogue,
         .file_name = args.file.filename().string(),
         .data_folder = ctx.data_folder,
         .biljetversie = f.biljetversie,
         .agreement = kind == rsx_kind::agreement,
         .tmpcat = &tmpcat});
}

// The rows written into the table, with the settings records and the index.
void store(exchange_context& ctx, exchange_window& window, const rsx_read_args& args,
           const checked_file& checked, rsx_read_out& rows);

} // namespace

rsx_read_result imp_rsx(exchange_context& ctx, exchange_window& window, const rsx_read_args& args)
{
    rsx_read_result result;
    const std::string ext = file_ext(args.file);
    const std::string title = "Inlezen " + ext + "-bestand";
    xbase::session& s = ctx.session;
    // Every check comes before the table is touched, so a refusal leaves it as given; the
    // parts are read into memory meanwhile.
    std::optional<checked_file> checked;
    rsx_read_out rows;
    try {
        checked.emplace(check_file(args, ext));
        const xbase::table& given = s.get(window.alias());
        rows = read_file_parts(*checked, args, ctx,
                               given.field(given.require_field("indicatief")).width);
        await_validation(*checked);
        check_fit(given, rows.rows, ext);
    } catch (const refusal& r) {
        xakkoord(r.text, title, 64);
        result.result = result.llsucces = false;
        return result;
    } catch (const std::exception&) {
        // Whatever the checks missed is a bad file too, never an exception out of the reader.
        xakkoord(invalid_text(ext, 0, unreadable_reason), title, 64);
        result.result = result.llsucces = false;
        return result;
    }
    for (const auto& notice : rows.notices)
        xakkoord(notice, title, 64);
    result.kind = checked->rule->kind;
    result.format_version = checked->version;
    result.biljetversie = checked->biljetversie;
    window.locals().biljetversie = checked->biljetversie;

    try {
        store(ctx, window, args, *checked, rows);
    } catch (const std::exception&) {
        // The table is half written: the caller drops its working copy on a false result.
        xakkoord(invalid_text(ext, 0, unreadable_reason), title, 64);
        result.result = result.llsucces = false;
    }
    return result;
}

namespace {

void store(exchange_context& ctx, exchange_window& window, const rsx_read_args& args,
           const checked_file& checked, rsx_read_out& rows)
{
    xbase::session& s = ctx.session;
    xbase::table& t = s.select(window.alias());
    prepare_table(ctx, t);
    indexbst(s, {.data = ctx.data_folder, .current = {}});
    xbase::table& table = s.select(window.alias());
    if (table.has_tag("zp1")) table.set_order("zp1");
    // The tags are built anew at the end; kept up row by row they would cost more than
    // the reading itself.
    table.drop_all_tags();
    close_rows(rows.rows);
    close_table_rows(table);
    settings_records(ctx, table, checked, args, rows);
    store_rsx_rows(table, rows, dropped_parts(checked));
    closing_work(ctx, s.select(window.alias()));
    s.select(window.alias());
}

} // namespace

void keep_settings_and_titles(xbase::table& t)
{
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string part = text::rtrim(t.get("bestekdeel").as_string());
        const bool keep = part == "01" || part == "02" || part == "03" || part == "04" ||
                          part == "39" || part == "40" ||
                          text::alltrim(t.get("indicatief").as_string()).empty();
        if (!keep) t.remove();
    }
}

} // namespace tarnok::raw
