/*
 * Takes a document table through a repair, from the options dialog to the report. A `run` carries
 * the table, the options and the growing report through the steps, and its small methods read the
 * current row's part, item, position and group for them. The first steps work under the temporary
 * index "temp"; after indexbst a second `run` around the newly selected table takes over options
 * and report for the remaining steps. At the end the view filter and the current row are set
 * again.
 */
#include "document/repair.h"

#include "app/datafolder/index_rebuild.h"
#include "app/procedures/questions.h"
#include "document/document_table.h"
#include "document/repair_p.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <QDateTime>

#include <system_error>

namespace tarnok {

namespace repair {

void run::section(std::string_view header)
{
    if (!report.empty()) report += "\r\n\r\n";
    report += header;
}

void run::line(std::string_view text)
{
    report += "\r\n";
    report += text;
}

std::string run::part() const
{
    return text::alltrim(t.get("bestekdeel").as_string());
}

std::string run::indicatief() const
{
    return t.get("indicatief").as_string();
}

std::string run::item() const
{
    return document::item_number(indicatief());
}

std::string run::position() const
{
    return document::position_code(indicatief());
}

double run::regelnr() const
{
    return t.get("regelnr").as_number();
}

// Commas around both sides make whole codes match and not pieces: position "C" is looked up as
// ",C," and not found in ",CC,VG,". A blank position is no build-up code.
bool run::buildup_code(std::string_view position) const
{
    if (text::alltrim(position).empty()) return false;
    return ("," + cfg.regelsoort + ",").find("," + std::string(position) + ",") !=
           std::string::npos;
}

bool run::item_row() const
{
    return part() == "23" && !text::alltrim(indicatief()).empty() && !buildup_code(position());
}

bool run::calculation_line() const
{
    return part() == "23" && indicatief().find("CC") != std::string::npos;
}

int run::group_width() const
{
    return t.field(t.field_index("indicatief")).width >= 9 ? 7 : 6;
}

// Rows of one item share this key. Part "23" with code "123456700" gives "231234567" when the
// column is 9 wide or more, and with code "12345670" in a column of 8 it gives "23123456".
std::string run::group() const
{
    return part() + text::left(indicatief(), group_width());
}

std::string run::plain() const
{
    return rtf::rtf2tekst(t.get("tekstrtf").as_string());
}

// A fixed list of record numbers, so that a step can move the table about inside its loop and
// still visit each row once. The table is left past the last row.
std::vector<long> run::rows()
{
    std::vector<long> out;
    for (t.go_top(); !t.eof(); t.skip())
        out.push_back(t.recno());
    return out;
}

// The values are read before append_blank, which makes the new row current. The table stays on the
// copy, so a caller that needs the original goes back itself.
void run::append_copy()
{
    std::vector<xbase::value> values;
    for (int i = 0; i < t.field_count(); ++i)
        values.push_back(t.get(i));
    t.append_blank();
    for (int i = 0; i < t.field_count(); ++i)
        t.set(i, values[i]);
}

std::string line_number(double n)
{
    return text::str(n, 2, 0);
}

// A code shorter than six characters counts as blank there too.
bool sixth_blank(std::string_view indicatief)
{
    return text::substr(indicatief, 6, 1) == " " || text::substr(indicatief, 6, 1).empty();
}

} // namespace repair

namespace {

void delete_free_rows(xbase::table& t)
{
    for (t.go_top(); !t.eof(); t.skip())
        if (document::is_free_row(t)) t.remove();
}

void write_error_log(const std::filesystem::path& file, const std::string& report)
{
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return;
    // A session of its own keeps the log apart from the aliases and the selection of the
    // document's session.
    xbase::session log;
    xbase::table& e = log.open(file, "errorlog");
    e.append_blank();
    const int stamp = e.require_field("errstamp");
    if (e.field(stamp).type == xbase::field_type::datetime)
        e.set(stamp, text::datetime::now());
    else
        e.set(stamp, QDateTime::currentDateTime().toString("yyyyMMddHHmmss").toStdString());
    e.set("usernotes", report);
    e.flush();
}

// The row of the bookmark, or the first after it in key order.
void back_to(xbase::table& t, const std::string& key)
{
    t.set_order(document::tag_zp1);
    xbase::seek_options near;
    near.near = true;
    // With no key at or after the bookmark the seek ends at eof; the last row is taken then.
    if (!t.seek(key, near) && t.eof()) t.go_bottom();
}

} // namespace

bool herbouwen(const repair_services& sv, const repair_settings& cfg, std::string* report_out)
{
    if (sv.host.testforeditobject()) return false;
    std::string options = sv.host.frmherbouwen(cfg.multi_layer);
    if (options.empty()) return false;

    sv.host.busy(true);
    xbase::table& first = sv.s.select(cfg.alias);
    // A shared table is closed and opened again below, and its hook with it.
    const std::function<bool()> filter =
        first.mode() == xbase::open_mode::exclusive ? first.filter() : nullptr;
    const bool filtered = first.has_filter();
    sv.host.removedeficodes();
    xbase::table& selected = sv.s.select(cfg.alias);
    // A key and not a record number, because packing gives the rows other numbers.
    const std::string bookmark =
        selected.get("bestekdeel").as_string() + selected.get("indicatief").as_string();

    xbase::table& t = document::reopen_exclusively(sv.s, cfg.alias);
    t.clear_filter();
    delete_free_rows(t);
    repair::run r{sv, cfg, t, sv.s.used("cat"), std::move(options), {}};
    t.add_tag({"temp", "bestekdeel+indicatief+STR(regelnr,3)"});
    t.set_order("temp");

    if (r.option("algemeen")) repair::general_check(r);
    if (r.option("Tarieflijst")) repair::tariff_list(r);
    if (r.option("kramel")) repair::tariff_structure(r);
    if (r.option("tarieven")) repair::tariffs_from_master_data(r);
    if (r.option("oudehoofdcodes")) repair::versions_of_main_codes(r);
    if (r.option("catdubbel")) repair::duplicate_lines(r);
    if (r.option("staart")) repair::missing_tail_items(r);
    if (r.option("RomptekstGelijkAanEersteRegelBestekspost")) repair::bid_form_lines_from_items(r);
    repair::cut_multi_line_bid_forms(r);
    if (r.option("formules")) repair::formula_references(r);

    sv.s.select(cfg.alias);
    indexbst(sv.s, index_folders{cfg.data_folder, {}});
    xbase::table& packed = sv.s.select(cfg.alias);
    repair::run after{sv, cfg, packed, r.catalogue, r.options, std::move(r.report)};
    if (after.option("tariefhoeveelheden")) {
        repair::tariff_quantities(after);
        // Adds the option that the next test looks for, so new quantities are followed by new
        // tender prices even when that step was not chosen.
        after.options += "tarieven";
    }
    if (after.option("tarieven")) repair::tender_prices(after);
    if (after.option("inschrijvingsbiljet")) repair::tender_form(after);
    if (after.option("aanwijzingsteksten")) repair::duplicate_instruction_rows(after);

    xbase::table& end = sv.s.select(cfg.alias);
    if (filtered && !cfg.view_filter.empty())
        document::set_view_filter(end, cfg.view_filter);
    else if (filter)
        end.set_filter(filter);
    back_to(end, bookmark);
    sv.host.zetpositie_mypaint();
    write_error_log(cfg.error_log, after.report);
    sv.host.busy(false);
    if (after.option("logfile")) sv.host.frmmemo("Bestek repareren", after.report);
    sv.host.undo_reset();
    zetmessage();
    if (report_out) *report_out = after.report;
    return true;
}

} // namespace tarnok
