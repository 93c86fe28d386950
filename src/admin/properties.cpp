// The administration's properties: reading them from the settings records, the header
// record and the settings object, the state list's rules, and storing them on OK.

#include "admin/properties.h"

#include "app/datafolder/index_rebuild.h"
#include "app/procedures/questions.h"
#include "document/admi_check.h"
#include "document/document_table.h"
#include "document/settings_rows.h"
#include "document/table_rewrite.h"
#include "platform/files/folders.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tarnok {

namespace fs = std::filesystem;
using document::ensure_settings_row;
using document::find_settings_row;
using document::put_settings_text;
using document::settings_text;

namespace {

constexpr const char* not_fitting = "Dit getal past niet in het veld.";

// The settings text reserves one character for these numbers. Clamping keeps a wider number from
// running into the next position: 12 is stored as 9, and a negative number as 0.
std::string digit(int n)
{
    return std::to_string(std::clamp(n, 0, 9));
}

// `count` characters from `start` of the settings record, empty when it is missing.
std::string record_text(xbase::table& t, std::string_view key, long start, long count)
{
    return find_settings_row(t, key) ? settings_text(t, start, count) : std::string();
}

text::date date_at(xbase::table& t, std::string_view key, long start)
{
    return text::date::from_dmy(record_text(t, key, start, 10));
}

// The plain text of the row after the head row of a paragraph of part 1.
std::string paragraph_text(xbase::table& t, std::string_view key)
{
    // A missing paragraph, or a head row that is the table's last row, gives an empty text instead
    // of a failure.
    if (!document::seek_row(t, key)) return {};
    t.skip();
    if (t.eof()) return {};
    return text::alltrim(rtf::rtf2tekst(without_hidden_runs(t.get("tekstrtf").as_string())));
}

std::string number_text(double v, int width, int decimals)
{
    return text::str(v, width, decimals);
}

} // namespace

const std::vector<std::string>& signer_names()
{
    static const std::vector<std::string> names{"Directie",
                                                "Aannemer",
                                                "Opdrachtgever",
                                                "Directie en aannemer",
                                                "Directie en opdrachtgever",
                                                "Aannemer en opdrachtgever",
                                                "Directie en aannemer en opdrachtgever"};
    return names;
}

// The value is written 40 wide, so that nothing is lost before the count. For width 6 and two
// decimals, 999.99 takes six characters and fits, while 1234.50 takes seven and does not.
bool number_fits(double value, int width, int decimals)
{
    // `str` gives up decimals before the digits: the whole form must fit.
    return long(text::len(text::alltrim(text::str(value, 40, decimals)))) <= width;
}

std::string without_hidden_runs(std::string t)
{
    // Positions count from 1 and 0 means not found. Each pass of the loop shortens the text, which
    // is what makes it end.
    for (long at = text::at("\\v ", t); at > 0; at = text::at("\\v ", t)) {
        const std::string after = text::substr(t, at);
        const long close = text::at("\\v0", after);
        // With no closing word anywhere the hidden text cannot be delimited, so the text stays and
        // only the opening words go, all in one call.
        if (text::at("\\v0", t) == 0) {
            t = text::strtran(t, "\\v ", "");
            break;
        }
        if (close == 0) {
            // The only "\v0" lies before it: just that control word goes.
            const long before = text::at("\\v0", t);
            t = text::stuff(t, before, 2, "");
            continue;
        }
        // `close` counts from `at`, and the closing word is three characters long, so close + 2
        // characters reach just past it. In "ab\v x\v0c" `at` is 3 and `close` is 5; seven
        // characters go and "abc" is left.
        t = text::stuff(t, at, close + 2, "");
    }
    for (long at = text::at("\\shad ", t); at > 0; at = text::at("\\shad ", t)) {
        const long close = text::at("\\shad0", t);
        // Here `close` counts from the start of the text and the closing word is six characters
        // long. With `at` 3 and `close` 12, fifteen characters go, from 3 up to and including 17.
        // Without a closing word behind it only the opening word is taken out and its text stays.
        if (close > at)
            t = text::stuff(t, at, close + 6 - at, "");
        else
            t = text::stuff(t, at, 5, "");
    }
    return t;
}

admin_properties::admin_properties(xbase::session& s, document_host& host, locals& l,
                                   const document_settings& settings, admi_object& own,
                                   properties_env env)
    : s_(s), host_(host), l_(l), settings_(settings), own_(own), env_(std::move(env))
{
}

// Also called for its effect alone: it makes the window's table the selected one again after work
// that may have selected another. `settings_table` looks at the selected table first.
xbase::table& admin_properties::document()
{
    return s_.select(host_.name());
}

// The two totals are read from the shared values, so they are recalculated first. Without an
// engine they are taken as they stand.
double admin_properties::computed_sum()
{
    if (env_.calc) env_.calc->recalcalladmi();
    return l_.s_totaaladmi + l_.s_subtotadmi;
}

std::string admin_properties::computed_label()
{
    return "(berekend: " + text::maakgetal(computed_sum(), true, 2) + ")";
}

std::string admin_properties::version_text() const
{
    // Brackets mark a version number that is still below `versie2`: 2 against 3 shows as (2), 3
    // against 3 shows as 3.
    const std::string n = std::to_string(info.versie);
    return "Versie nummer: " + (info.versie < info.versie2 ? "(" + n + ")" : n);
}

std::vector<std::string> admin_properties::price_decimal_choices() const
{
    // Five decimals can be chosen only where the document already works with five.
    if (l_.prijs_decimals == 5) return {"2", "3", "5"};
    return {"2", "3"};
}

// False means the window refused to leave its edit field, and nothing was loaded. Otherwise the
// tables are prepared first and the values read after that, since `load` takes several of them
// from the header record.
bool admin_properties::open(admi_view& window)
{
    window_ = &window;
    if (window.testforeditobject()) return false;
    euro_page_ = text::upper(text::alltrim(l_.valuta_short)) == "GLD";
    xbase::table& t = document();
    // 0 stands for no row to return to; `open`, `save` and `cancel` test for it before they move
    // the table.
    remembered_ = t.eof() ? 0 : t.recno();
    std::error_code ec;
    // Without this working file the administration does not exist yet. It is created here, and
    // only then the ini setting decides on `admi_nacalc3`; an existing administration keeps its
    // own choice. A failed check counts as a missing file.
    if (!fs::exists(fs::u8path(host_.temporyfilename() + "admi.bwk"), ec)) {
        tarnok::createadmitable(s_, host_, settings_, true);
        {
            const xbase::position_guard keep(document());
            t.clear_filter();
            t.set_order(document::tag_zp1);
            fill_expected(t);
        }
        if (env_.ini && text::val(env_.ini("admi", "werkadministratieaan")) == 1)
            l_.admi_nacalc3 = true;
    }
    make_header_record();
    load_risk_shares();
    load();
    document();
    if (remembered_ > 0) t.go(remembered_);
    return true;
}

void admin_properties::make_header_record()
{
    xbase::table* a = s_.find(admi_alias());
    // Only an empty table gets a header record. With any record present the call does nothing, so
    // opening the properties again does not add a second one.
    if (!a || a->reccount() > 0) return;
    std::string client, supervision;
    {
        xbase::table& t = document();
        const xbase::position_guard keep(t);
        t.clear_filter();
        t.set_order(document::tag_zp1);
        client = paragraph_text(t, "1101000000");
        supervision = paragraph_text(t, "1102000000");
    }
    // Worked out before the record is appended, so that no recalculation runs between the append
    // and the fields that belong to it.
    const double sum = computed_sum();
    a->append_blank();
    a->set("afspraken", client);
    a->set("materieel", supervision);
    a->set("totaal", sum);
    document();
}

void admin_properties::load()
{
    xbase::table& t = document();
    const xbase::position_guard keep(t);
    t.clear_filter();
    info.omschrijving = text::padr(record_text(t, "03000001", 1, 50), 50);
    info.besteknummer = text::rtrim(
        text::strtran(text::strtran(record_text(t, "03000002", 1, 38), "\r", ""), "\n", ""));
    info.versie = int(text::val(record_text(t, "03000002", 53, 3)));
    info.versie2 = int(text::val(record_text(t, "03000002", 56, 3)));
    // A missing row or an empty position reads as 0 and is raised to 1, the lowest state.
    info.state = std::max(1, int(text::val(record_text(t, "03000002", 60, 1))));
    // With `s_admin` set, state 1 is not kept: it becomes 2 and the administration is made
    // definitive at once. That may select another table, hence the selection afterwards.
    if (l_.s_admin && info.state == 1) {
        info.state = 2;
        own_.setadmidefinitief(true);
        document();
    }

    const double sum = computed_sum();
    if (xbase::table* a = s_.find(admi_alias())) {
        const xbase::position_guard keep_admi(*a);
        // The first row in this order is taken as the header record. `save` uses the same order
        // and tests that the row has neither a date nor a `post` before writing to it.
        a->set_order("dp");
        a->go_top();
        if (!a->eof()) {
            info.opdrachtgever = a->get("afspraken").as_string();
            info.aannemer = a->get("bouwstof").as_string();
            info.directie = a->get("materieel").as_string();
            info.opmerking = a->get("opmerking").as_string();
            info.reden = a->get("weer").as_string();
            info.aanneemsom = a->get("totaal").as_number();
        }
    }
    // An entered sum counts only in state 1. In the other states, or when it is 0, the computed
    // sum takes its place.
    if (info.state != 1 || info.aanneemsom == 0) info.aanneemsom = sum;
    document();

    info.aanbesteding = date_at(t, "03020005", 13);
    info.oplevering = date_at(t, "03020005", 33);
    info.aanvang = l_.admi_startdatum;
    info.project = l_.ukrs_project;

    info.zekerperc = text::val(record_text(t, "03020007", 1, 6));
    // The stored flag is the reverse of the option: "0" means on. A missing row must therefore be
    // told apart from "0", and reads as off.
    info.inhouding = find_settings_row(t, "03020007") && settings_text(t, 29, 1) == "0";
    info.zekerbedrag = text::val(record_text(t, "03020007", 30, 10));
    // Nothing set yet counts as four weeks.
    info.weken = l_.admi_wekenpertermijn == 0 ? 4 : l_.admi_wekenpertermijn;
    info.risico = l_.admi_isrisico;
    info.raam = l_.admi_isrisicoraam;
    info.prijs_decimalen = l_.prijs_decimals;
    info.hoev_decimalen = l_.admi_hoevdecimalen;
    info.ukakwr = l_.admi_ukakwr;
    info.korting = sub_order() ? 1 : l_.admi_korting;
    info.werkadministratie = l_.admi_nacalc3;
    info.overschrijdingen = l_.admi_overschrijdingennv;
    info.ophoog = l_.admi_ophoog;
    info.ophoogperc = l_.admi_ophoogperc;

    // Taken after the correction above, so `save` sees only the changes made while the properties
    // were open.
    state_at_opening = info.state;
    build_periods();

    info.client_signs = record_text(t, "03020015", 1, 1) == "1";
    // The order is fixed: `save` writes the four as digits next to each other and gives them back
    // to the shared values by index.
    info.signers = {l_.admi_ondertekeningweekrapport, l_.admi_ondertekeningtermijnstaat,
                    l_.admi_ondertekeningafrekenstaat, l_.admi_ondertekeningeindafrekening};
}

// False means the choice was refused. Going back to 1 asks first and never refuses: any answer but
// "J" puts the state at 2. The new state lives in `info` until `save` stores it.
bool admin_properties::choose_state(int state)
{
    if (state == 1) {
        const std::string answer =
            xakkoord("U moet deze versie eerst definitief verklaren\r"
                     "voordat u nieuwe gegevens in kunt voeren.\r"
                     "\r"
                     "Indien u posten in de inschrijfstaat aanpast die al\r"
                     "(deels) verwerkt zijn, dan dient u alle termijnstaten\r"
                     "opnieuw af te drukken\r"
                     "\r"
                     "In het tekstvak kunt u de reden van deze wijziging beschrijven.",
                     "", 65);
        info.state = answer == "J" ? 1 : 2;
        return true;
    }
    if (state == 2) {
        // Compared in whole cents, so that remainders of the calculation do not block the choice.
        // A difference puts the state back to 1, where the sum can be changed.
        if (text::round(computed_sum(), 2) != text::round(info.aanneemsom, 2)) {
            xakkoord("De ingevoerde aannemingssom klopt niet met de berekende aannemingssom.",
                     "Aannemingssom", 64);
            info.state = 1;
            return false;
        }
        // The number goes up by one, but not beyond versie2 + 1. With `versie2` 3, version 2
        // becomes 3 and version 3 becomes 4, while 4 stays 4.
        info.versie = std::min(info.versie2 + 1, info.versie + 1);
    }
    info.state = state;
    return true;
}

void admin_properties::take_over_tender_prices()
{
    // The amounts must be taken over before the sum is computed, or the contract sum would still
    // show the old prices.
    take_over_tender_amounts(document());
    info.aanneemsom = computed_sum();
    document();
}

void admin_properties::after_conversion()
{
    info.prijs_decimalen = l_.prijs_decimals;
    info.aanneemsom = computed_sum();
}

void admin_properties::percentage_left(std::size_t row)
{
    // Without a contract sum the amount is left as it is. Otherwise 2.5 percent of 200000 gives
    // 5000.00.
    if (row >= info.risks.size() || info.aanneemsom == 0) return;
    risk_share& r = info.risks[row];
    r.bedrag = text::round(info.aanneemsom / 100 * r.percentage, 2);
}

void admin_properties::load_risk_shares()
{
    info.risks.clear();
    const fs::path folder = data_folder_of(settings_);
    std::error_code ec;
    const auto present = [&](const char* stem) {
        return fs::exists(folder / (std::string(stem) + ".dbf"), ec);
    };
    // Both tables must be there, although only the second is read; without either of them the list
    // stays empty.
    if (!present("stanpl50") || !present("stanpl40")) return;
    xbase::open_options o;
    o.read_only = true;
    o.ignore_index = true;
    auto codes = xbase::table::open(folder / "stanpl40.dbf", o);
    for (codes->go_top(); !codes->eof(); codes->skip()) {
        const std::string code = text::left(codes->get("indexcode").as_string(), 2);
        // This compares texts, not numbers: "09" passes, while "10" and "25" do not.
        if (!(code < "10")) continue;
        risk_share r;
        r.indexcode = code;
        r.lang = text::rtrim(codes->get("lang").as_string());
        info.risks.push_back(std::move(r));
    }
    xbase::table* a = s_.find(admi_alias());
    if (!a) return;
    const xbase::position_guard keep(*a);
    a->set_order("pd");
    for (auto& r : info.risks) {
        // Each share has its own record, found by "ris_" and the code. A code without a record
        // stays in the list with no stored values filled in.
        if (!a->seek(xbase::value("ris_" + r.indexcode))) continue;
        r.percentage = text::val(a->get("afspraken").as_string());
        r.bedrag = text::val(a->get("bouwstof").as_string());
    }
}

void admin_properties::save_risk_shares()
{
    xbase::table* a = s_.find(admi_alias());
    if (!a) return;
    const xbase::position_guard keep(*a);
    a->set_order("pd");
    for (const auto& r : info.risks) {
        const std::string post = "ris_" + r.indexcode;
        // Records are made only for codes that have none yet, so saving again overwrites the same
        // record.
        if (!a->seek(xbase::value(post))) {
            a->append_blank();
            a->set("post", post);
        }
        a->set("afspraken", number_text(r.percentage, 15, 2));
        a->set("bouwstof", number_text(r.bedrag, 15, 2));
    }
}

void admin_properties::build_periods()
{
    // Everything is reset first, so that each early return leaves an empty list and a removal that
    // cannot be chosen.
    periods.clear();
    remove_caption = "Laatste termijn verwijderen...";
    remove_enabled = false;
    period_table_ = false;
    // The missing start date is passed over in silence here, but a missing number of weeks shows
    // its own message. The order of the two keeps that message away while there is no start date
    // either.
    if (!own_.setdatumaanvangwerk(false) || !own_.setwekenpertermijn()) return;
    s_.select(admi_alias());
    period_table_ = own_.settermijnarray();
    document();
    if (period_table_) zettermijnoverzicht();
}

void admin_properties::zettermijnoverzicht()
{
    // Only periods up to the last fixed one are listed, though `atermijn` runs on beyond today.
    own_.ntermijn = own_.getlaatstetermijn(admi_alias());
    periods.clear();
    for (int n = 1; n <= own_.ntermijn; ++n) {
        const auto at = std::find_if(own_.atermijn.begin(), own_.atermijn.end(),
                                     [n](const termijn& p) { return p.nummer == n; });
        // A number that is missing from `atermijn` still gets a line, with empty dates. That keeps
        // the line count equal to the period number, which `remove_last` relies on.
        const termijn p = at == own_.atermijn.end() ? termijn{n, {}, {}, {}} : *at;
        periods.push_back("Termijn " + std::to_string(n) + " - Termijndatum: " +
                          (p.printdatum.empty() ? std::string() : p.printdatum.dmy()) + " - Van " +
                          p.start.dmy() + " t/m " + p.eind.dmy());
    }
    // The settlement comes after the periods, and as long as it exists it is what `remove_last`
    // takes away first.
    if (!text::alltrim(l_.a_afrekenstaat).empty()) {
        periods.push_back("Afrekenstaat - Datum: " + l_.a_afrekenstaat);
        remove_caption = "Staat van afrekening verwijderen...";
    } else {
        remove_caption = "Laatste termijnstaat verwijderen...";
    }
    remove_enabled = !periods.empty();
    document();
}

void admin_properties::remove_last()
{
    xbase::table& t = document();
    const xbase::position_guard keep(t);
    if (!text::alltrim(l_.a_afrekenstaat).empty()) {
        if (xakkoord("Moet de afrekenstaat verwijderd worden?", "Afrekenstaat verwijderen", 36) !=
            "J")
            return;
        l_.a_afrekenstaat.clear();
        own_.setadmiafgesloten(false);
        // `state_at_opening` is left alone, so when the properties were opened in state 3, `save`
        // sees the change and stores the new state.
        info.state = 2;
        zettermijnoverzicht();
        host_.set_ischanged(true);
        return;
    }
    // With the settlement gone the list holds periods only, so its size is the number of the last
    // one.
    const int n = int(periods.size());
    if (n == 0) return;
    if (xakkoord("Moet termijnstaat " + std::to_string(n) +
                     " verwijderd worden?\r"
                     "Let op: De ingevoerde verwerkte hoeveelheden in de weken in deze termijn\r"
                     "worden niet verwijderd.",
                 "Termijnstaat verwijderen", 36) != "J")
        return;
    xbase::table* a = s_.find(admi_alias());
    if (!a) return;
    // Period records carry four digits: period 7 is sought as "0007".
    const std::string post = text::padl(std::to_string(n), 4, U'0');
    {
        const xbase::position_guard keep_admi(*a);
        a->clear_filter();
        // Without filter or order each record is visited. The test for an empty date keeps
        // administered rows with the same `post` from being removed.
        a->set_order("");
        for (a->go_top(); !a->eof(); a->skip())
            if (text::rtrim(a->get("post").as_string()) == post &&
                a->get("datum").as_date().empty()) {
                a->remove();
                break;
            }
    }
    // Without the mark the removal would be lost with the working copy.
    host_.set_ischanged(true);
    s_.select(admi_alias());
    // The period array must be built again first, because the list takes its dates from it.
    own_.settermijnarray();
    zettermijnoverzicht();
}

bool admin_properties::needs_framework_columns() const
{
    // One column is tested for all three, since `add_framework_columns` adds them together.
    return info.risico && info.raam && !s_.get(host_.name()).has_field("rrdatum");
}

// Only works out the wider fields; `widen_admi` applies them. False means that no rewrite is
// needed, or that there is no table.
bool admin_properties::admi_widening(std::vector<xbase::field_def>& fields) const
{
    xbase::table* a = s_.find(admi_alias());
    if (!a) return false;
    fields = a->fields();
    bool changed = false;
    const bool five = info.prijs_decimalen == 5;
    for (auto& f : fields) {
        const std::string name = text::lower(f.name);
        if (name != "totaal" && name != "hoeveelhd") continue;
        int threshold = 0, width = 0, decimals = 0;
        // With three quantity decimals a field of 12 becomes 16 wide with three decimals, or five
        // when prices have five. Otherwise `totaal` becomes 16 and `hoeveelhd` 15 wide, with two
        // or five decimals.
        if (info.hoev_decimalen == 3) {
            threshold = 16;
            width = 16;
            decimals = five ? 5 : 3;
        } else {
            threshold = 15;
            width = name == "totaal" ? 16 : 15;
            decimals = five ? 5 : 2;
        }
        // The new widths are never below the threshold, so a table that was widened once is left
        // alone the next time.
        if (f.width >= threshold) continue;
        f.width = width;
        f.decimals = decimals;
        changed = true;
    }
    return changed;
}

void admin_properties::add_framework_columns()
{
    xbase::table& t = s_.get(host_.name());
    std::vector<xbase::field_def> fields = t.fields();
    for (const char* f : {"rrdatum C(10)", "rrproduct C(4)", "rrbedrag N(10,2)"})
        fields.push_back(xbase::parse_field_list(f).front());
    // Both the order and the remembered row belong to the old table. They are taken before the
    // rewrite: afterwards the order has to be set again, and the row may have another number.
    const std::string order = t.order();
    if (remembered_ > 0) remembered_ = document::recno_after_rewrite(t, remembered_);
    document::rewrite_beside(s_, host_.name(), fields, {},
                             settings_.isdirectaccess ? xbase::open_mode::shared
                                                      : xbase::open_mode::exclusive);
    s_.select(host_.name());
    // The rewritten table needs its index built before the order can be set on it below.
    indexbst(s_, index_folders{data_folder_of(settings_), {}});
    // The table comes back bare: the window's rows only under its view again.
    xbase::table& fresh = document();
    document::set_view_filter(fresh, l_.fold_scope);
    fresh.set_order(order);
    zetmessage();
}

void admin_properties::widen_admi(const std::vector<xbase::field_def>& fields)
{
    document::rewrite_beside(s_, admi_alias(), fields, {}, xbase::open_mode::exclusive);
    s_.select(admi_alias());
    indexrebuild(s_, "admi", false, index_folders{data_folder_of(settings_), {}});
}

// Refuses with a message, or stores everything. The checks and the exclusive holds come first,
// then the settings rows and the header record, then the shared values, and the table rewrites
// last.
bool admin_properties::save()
{
    // Refused before anything is written, so that the document stays as it was.
    const struct
    {
        double value;
        int width, decimals;
    } fixed[] = {{info.zekerperc, 6, 2}, {info.zekerbedrag, 10, 2}, {info.aanneemsom, 16, 2}};
    for (const auto& f : fixed)
        if (!number_fits(f.value, f.width, f.decimals)) {
            xakkoord(not_fitting, "", 48);
            return false;
        }
    for (const auto& r : info.risks)
        if (!number_fits(r.percentage, 15, 2) || !number_fits(r.bedrag, 15, 2)) {
            xakkoord(not_fitting, "", 48);
            return false;
        }
    std::vector<xbase::field_def> wider;
    const bool widen = admi_widening(wider);
    const bool columns = needs_framework_columns();
    // Changing a table's structure needs it exclusively, so that is asked only for the tables that
    // change. A save without structure changes goes through under shared use as well.
    if ((columns && !document::hold_exclusively(s_, host_.name())) ||
        (widen && !document::hold_exclusively(s_, admi_alias()))) {
        xakkoord("De tabel kan nu niet worden aangepast: het bestek is ook door een ander "
                 "geopend.",
                 "Eigenschappen van de administratie", 48);
        document();
        return false;
    }

    xbase::table& t = document();
    {
        const xbase::position_guard keep(t);
        t.clear_filter();
        ensure_settings_row(t, "03000001");
        put_settings_text(t, 1, 50, info.omschrijving);

        ensure_settings_row(t, "03000002");
        put_settings_text(t, 1, 38, info.besteknummer);
        l_.besteknummer = info.besteknummer;
        put_settings_text(t, 53, 3, text::padl(std::to_string(info.versie), 3));
    }
    if (info.state != state_at_opening) {
        // Definitive holds for every state but 1, closed only for 3. The table is selected again
        // afterwards, before the digit itself is written.
        own_.setadmidefinitief(info.state != 1);
        own_.setadmiafgesloten(info.state == 3);
        xbase::table& d = document();
        const xbase::position_guard keep(d);
        d.clear_filter();
        ensure_settings_row(d, "03000002");
        put_settings_text(d, 60, 1, digit(info.state));
    }
    if (xbase::table* a = s_.find(admi_alias())) {
        const xbase::position_guard keep(*a);
        a->set_order("dp");
        a->go_top();
        // A first row with a date or a `post` is not the header record. A new one is appended
        // then, so that no administered or period row is overwritten.
        if (a->eof() || !a->get("datum").as_date().empty() ||
            !text::alltrim(a->get("post").as_string()).empty())
            a->append_blank();
        a->set("afspraken", info.opdrachtgever);
        a->set("bouwstof", info.aannemer);
        a->set("materieel", info.directie);
        a->set("opmerking", info.opmerking);
        a->set("weer", info.reden);
        a->set("totaal", info.aanneemsom);
    }
    l_.admi_aanneemsom = info.aanneemsom;

    xbase::table& d = document();
    {
        const xbase::position_guard keep(d);
        d.clear_filter();
        ensure_settings_row(d, "03020005");
        put_settings_text(d, 13, 10, info.aanbesteding.dmy());
        put_settings_text(d, 23, 10, info.aanvang.dmy());
        put_settings_text(d, 33, 10, info.oplevering.dmy());
        // The discount flag keeps `aard_regel`; the framework flag lives at 43.
        put_settings_text(d, 43, 1, info.raam ? "1" : "0");
        d.set("code_aanw", info.risico ? "1" : "0");

        ensure_settings_row(d, "03020007");
        put_settings_text(d, 1, 6, text::str(info.zekerperc, 6, 2));
        put_settings_text(d, 27, 1, digit(info.weken));
        // The reverse of the option, as `load` reads it: "0" is on.
        put_settings_text(d, 29, 1, info.inhouding ? "0" : "1");
        put_settings_text(d, 30, 10, text::str(info.zekerbedrag, 10, 2));
        d.set("code_aanw", info.overschrijdingen ? "1" : "0");

        ensure_settings_row(d, "03020009");
        // The percentage is kept in two settings rows, and both are written so that they stay
        // equal.
        put_settings_text(d, 1, 6, text::str(info.zekerperc, 6, 2));

        ensure_settings_row(d, "03020015");
        put_settings_text(d, 1, 1, info.client_signs ? "1" : "0");
        // Cut and filled up to exactly ten characters, so that a shorter name wipes out the rest
        // of a longer old one.
        const std::string project = text::padr(text::left(info.project, 10), 10);
        put_settings_text(d, 11, 10, project);
        l_.ukrs_project = project;

        ensure_settings_row(d, "03020016");
        put_settings_text(d, 1, 1, digit(info.prijs_decimalen));
        put_settings_text(d, 3, 1, digit(info.hoev_decimalen));
        std::string signers;
        // One digit for each signer, in the order of `info.signers`; `digit` keeps the places from
        // shifting.
        for (int n : info.signers)
            signers += digit(n);
        d.set("hoofdcode", signers);
        d.set("code_aanw", info.werkadministratie ? "1" : " ");
    }
    // `load` reads these values from the shared set and not from the settings rows, so without
    // this step the next opening would show the old ones.
    l_.admi_nacalc3 = info.werkadministratie;
    l_.admi_startdatum = info.aanvang;
    l_.admi_isrisico = info.risico;
    // The framework option counts only together with the risk option, while the settings row keeps
    // the choice as it was made.
    l_.admi_isrisicoraam = info.risico && info.raam;
    l_.admi_ukakwr = info.ukakwr;
    l_.admi_korting = sub_order() ? 1 : info.korting;
    l_.admi_overschrijdingennv = info.overschrijdingen;
    l_.admi_ophoog = info.ophoog;
    l_.admi_ophoogperc = info.ophoogperc;
    l_.admi_inhouding = info.inhouding;
    l_.admi_inhoudingbedrag = info.zekerbedrag;
    l_.admi_wekenpertermijn = info.weken;
    l_.prijs_decimals = info.prijs_decimalen;
    l_.admi_hoevdecimalen = info.hoev_decimalen;
    l_.admi_ondertekeningweekrapport = info.signers[0];
    l_.admi_ondertekeningtermijnstaat = info.signers[1];
    l_.admi_ondertekeningafrekenstaat = info.signers[2];
    l_.admi_ondertekeningeindafrekening = info.signers[3];

    if (widen) widen_admi(wider);
    // Placed after the widening, so that the shares go into the rewritten table, which is looked
    // up anew by its alias.
    save_risk_shares();
    if (columns) add_framework_columns();

    // The table may have been rewritten in between, so the earlier references are no longer used
    // and the row is checked against the present record count.
    xbase::table& back = document();
    if (remembered_ > 0 && remembered_ <= back.reccount()) back.go(remembered_);
    host_.set_ischanged(true);
    if (env_.refresh_window) env_.refresh_window();
    return true;
}

void admin_properties::cancel()
{
    // Only the row position is put back. What `remove_last` took away stays away.
    xbase::table& t = document();
    if (remembered_ > 0 && remembered_ <= t.reccount()) t.go(remembered_);
}

} // namespace tarnok
