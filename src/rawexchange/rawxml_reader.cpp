#include "rawexchange/rawxml_reader.h"

#include "rawexchange/rawxml_text.h"

#include "app/datafolder/index_rebuild.h"
#include "app/procedures/progress.h"
#include "app/procedures/questions.h"

#include "document/locals.h"

#include "platform/text/strings.h"
#include "platform/xml/schema.h"

#include <array>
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

const kind_rule& specification_rule()
{
    static const kind_rule rule{"raw.bestek", rsx_kind::bestek, {}, "B", "N", "0", "",
                                false};
    return rule;
}

const kind_rule& rule_of(const std::string& root)
{
    for (const auto& r : kind_rules())
        if (root.rfind(r.root, 0) == 0) return r;
    return specification_rule();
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

std::string invalid_text(const std::string& ext, int position, const std::string& reason)
{
    return "Dit " + ext + "-bestand is niet correct en kan niet worden ingelezen.\n\nPositie " +
           std::to_string(position) + ": " + reason;
}

// What the checks leave: the renamed tree and what was read of the contract info.
struct checked_file
{
    xml::document doc;
    const kind_rule* rule = nullptr;
    std::string version{}, biljetversie{}, jaarversie{}, nummer{}, omschrijving{}, carried{};
};

checked_file check_file(const rsx_read_args& args, const std::string& ext)
{
    checked_file out{.doc = [&] {
        try {
            return xml::document::parse_file(args.file, {.drop_blank_text = true});
        } catch (const xml::parse_error& e) {
            throw refusal{invalid_text(ext, e.column(), e.reason())};
        }
    }()};
    xml::node root = out.doc.root();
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
        const xml::validation v = xml::validate(out.doc, xsd);
        if (v.result == xml::validation::outcome::schema_unusable)
            throw refusal{missing + where + " kan niet worden gebruikt.\n" + setup};
        if (v.result == xml::validation::outcome::invalid)
            throw refusal{invalid_text(ext, v.column > 0 ? v.column : v.line, v.reason)};
    }

    out.rule = &rule_of(root.name());
    rename_elements(root, *out.rule);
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
    if (args.general_specification.empty() ||
        !std::filesystem::is_regular_file(args.general_specification, ec))
        return false;
    static const std::array<std::string_view, 6> copied = {
        "indicatief", "hoofdcode", "eenheid", "code_aanw", "aard_regel", "opmaakcode"};
    std::vector<std::pair<std::string, xbase::value>> values;
    {
        xbase::session general;
        xbase::table& g = general.open(args.general_specification, "abb_bestek");
        for (g.go_top(); !g.eof(); g.skip()) {
            if (text::rtrim(g.get("bestekdeel").as_string()) == "00" &&
                left(g.get("indicatief").as_string(), 2) == "10" &&
                g.get("regelnr").as_number() == 0) {
                for (auto f : copied)
                    if (g.has_field(f)) values.emplace_back(std::string(f), g.get(f));
                break;
            }
        }
    }
    if (values.empty()) return false;
    t.append_blank();
    t.set("bestekdeel", xbase::value("00"));
    for (auto& [f, v] : values)
        if (t.has_field(f)) t.set(f, v);
    return true;
}

// Line 1 of every item takes fields of its head row (line 0, key ending in "00").
void copy_head_fields(xbase::table& t, const std::vector<std::string_view>& fields)
{
    const int part = t.field_index("bestekdeel"), key = t.field_index("indicatief"),
              line = t.field_index("regelnr");
    std::unordered_map<std::string, std::vector<xbase::value>> heads;
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string k = text::rtrim(t.get(key).as_string());
        if (text::rtrim(t.get(part).as_string()) != "23" || k.size() < 2 ||
            k.compare(k.size() - 2, 2, "00") != 0 || t.get(line).as_number() != 0)
            continue;
        std::vector<xbase::value> v;
        for (auto f : fields)
            v.push_back(t.has_field(f) ? t.get(f) : xbase::value());
        heads.emplace(k, std::move(v));
    }
    if (heads.empty()) return;
    for (t.go_top(); !t.eof(); t.skip()) {
        if (t.get(line).as_number() != 1 || text::rtrim(t.get(part).as_string()) != "23") continue;
        const auto it = heads.find(text::rtrim(t.get(key).as_string()));
        if (it == heads.end()) continue;
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (t.has_field(fields[i])) t.set(fields[i], it->second[i]);
        heads.erase(it); // the first line 1 of the item only
    }
}

void remove_parts(xbase::table& t, const std::vector<std::string_view>& parts)
{
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string p = text::rtrim(t.get("bestekdeel").as_string());
        for (auto want : parts)
            if (p == want) {
                t.remove();
                break;
            }
    }
}

void closing_work(exchange_context& ctx, xbase::table& t, const checked_file& f,
                  const rsx_read_args& args)
{
    const std::string saved_order = t.order();
    t.set_order("");
    copy_head_fields(t, {"inraam"});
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
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string unit = text::upper(text::alltrim(t.get("eenheid").as_string()));
        if (unit == "GLD" || unit == "EUR") t.set("eenheid", xbase::value("EUR"));
        if (left(t.get("indicatief").as_string(), 6) == "960020" && t.has_field("btw"))
            t.set("btw", xbase::value(3.0));
        if (t.get("inspring").as_number() > 0) t.set("inspring", xbase::value(1.0));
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
    if (is_bid_form(f.rule->kind))
        remove_parts(t, {"10", "11", "21", "22", "30", "38", "39", "40"});
    if (f.version.rfind("1.6", 0) == 0 || f.version.rfind("1.71", 0) == 0) remove_parts(t, {"10"});
    progress(1, 1);
    indexbst(ctx.session, {.data = ctx.data_folder, .current = {}});
    xbase::table& u = ctx.session.current();
    u.set_order("");
    seek_setting(u, "02", "01", true);
    u.set("tekst", xbase::value("euro    1.0000000 EUR   EUR"));
    u.set("eenheid", xbase::value("EUR"));
    seek_setting(u, "01", "20", true);
    std::string view = is_bid_form(f.rule->kind) ? "3" : "1";
    if (!args.v_isbestek) view = text::stuff(padr(view, 20), 17, 4, "CALC");
    u.set("tekst", xbase::value(view));
    seek_setting(u, "01", "30", true);
    set_text(u, "wpakket", f.biljetversie);
    copy_head_fields(u, {"aard_regel", "eenheid", "hoeveelhd", "code_hvh"});
    u.set_order(u.has_tag("zp1") ? "zp1" : saved_order);
    zetmessage();
}

} // namespace

rsx_read_result imp_rsx(exchange_context& ctx, exchange_window& window, const rsx_read_args& args)
{
    rsx_read_result result;
    const std::string ext = file_ext(args.file);
    const std::string title = "Inlezen " + ext + "-bestand";
    // Every check comes before the table is touched, so a refusal leaves it as given.
    std::optional<checked_file> checked;
    try {
        checked.emplace(check_file(args, ext));
    } catch (const refusal& r) {
        xakkoord(r.text, title, 64);
        result.result = result.llsucces = false;
        return result;
    }
    result.kind = checked->rule->kind;
    result.format_version = checked->version;
    result.biljetversie = checked->biljetversie;
    window.locals().biljetversie = checked->biljetversie;

    xbase::session& s = ctx.session;
    xbase::table& t = s.select(window.alias());
    prepare_table(ctx, t);
    indexbst(s, {.data = ctx.data_folder, .current = {}});
    xbase::table& table = s.select(window.alias());
    if (table.has_tag("zp1")) table.set_order("zp1");

    const int width = table.field(table.require_field("indicatief")).width;
    const rsx_kind kind = checked->rule->kind;
    const rsx_read_out rows = read_parts(
        checked->doc.root(), {.key_width = width,
                              .notice_flag = checked->rule->notice ? "0" : "",
                              .call_off_order = kind == rsx_kind::call_off_order,
                              .bid_form = is_bid_form(kind),
                              .notice_open = kind == rsx_kind::notice_open,
                              .provisions_catalogue = kind == rsx_kind::provisions_catalogue,
                              .bestek = kind == rsx_kind::bestek ||
                                               kind == rsx_kind::provisions_catalogue});
    // The tags are built anew at the end; kept up row by row they would cost more than
    // the reading itself.
    table.drop_all_tags();
    store_rsx_rows(table, rows);
    closing_work(ctx, s.select(window.alias()), *checked, args);
    s.select(window.alias());
    return result;
}

} // namespace tarnok::raw
