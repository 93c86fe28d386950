/*
 * Gives estimate writers one way to walk a window's document table and turn its rows into output
 * bytes. A `writer_frame` selects the table, guards its position and sets the order; its `rows`
 * then copies records into plain `estimate_row` values, whose predicates sort them by kind.
 * `lines_in_frame` runs a writer's build step inside such a frame and reports a field overflow
 * once the frame is gone. The remaining functions clean text, format numbers and write the file.
 */
#include "exchange/estimate_frame.h"

#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "document/backup.h"
#include "document/row_plain_text.h"
#include "document/settings_rows.h"
#include "platform/files/replace.h"
#include "platform/rtf/reader.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <cstdio>

namespace tarnok::estimates {

namespace {

std::string field_text(const xbase::table& t, std::string_view name)
{
    // A column the table lacks reads as empty text, so `read_row` also accepts tables without some
    // of these fields.
    const int i = t.field_index(name);
    return i < 0 ? std::string() : t.get(i).as_string();
}

double field_number(const xbase::table& t, std::string_view name)
{
    // As with text, a missing column is no error but reads as 0.
    const int i = t.field_index(name);
    return i < 0 ? 0.0 : t.get(i).as_number();
}

} // namespace

std::string estimate_settings::ini_value(std::string_view section, std::string_view key) const
{
    return ini ? ini(section, key) : std::string();
}

bool estimate_row::is_head() const
{
    return in_part("23") && position == "00" && regelnr == 0;
}

bool estimate_row::is_priced_line() const
{
    return in_part("23") && position == "CC" && aard_regel != "W";
}

bool estimate_row::is_heading() const
{
    // The item is cut to six characters with trailing blanks, so the trim decides: "12    " has
    // length 2 and is a heading, "123456" is not. A blank item counts as a heading too.
    return text::len(text::rtrim(item)) < 6;
}

bool estimate_row::is_tail() const
{
    return text::left(item, 1) == "9";
}

estimate_row read_row(const xbase::table& t)
{
    estimate_row r;
    r.recno = t.recno();
    r.bestekdeel = text::rtrim(field_text(t, "bestekdeel"));
    r.indicatief = field_text(t, "indicatief");
    // Padding to eight keeps both cuts valid for short values: "12345601" gives item "123456" and
    // position "01", while "12" gives "12" plus four blanks and a position of two blanks.
    r.item = text::left(text::padr(r.indicatief, 8), 6);
    r.position = text::substr(text::padr(r.indicatief, 8), 7, 2);
    r.regelnr = field_number(t, "regelnr");
    r.tekstrtf = field_text(t, "tekstrtf");
    r.tekst = field_text(t, "tekst");
    r.eenheid = field_text(t, "eenheid");
    r.hoofdcode = field_text(t, "hoofdcode");
    r.code_hvh = field_text(t, "code_hvh");
    r.code_aanw = field_text(t, "code_aanw");
    r.aard_regel = field_text(t, "aard_regel");
    r.postext = field_text(t, "postext");
    r.nivo = field_text(t, "nivo");
    r.wpakket = field_text(t, "wpakket");
    r.d831 = field_text(t, "d831");
    r.hoeveelhd = field_number(t, "hoeveelhd");
    r.prijs = field_number(t, "prijs");
    r.calcbedrag = field_number(t, "calcbedrag");
    r.btw = field_number(t, "btw");
    r.calcset = field_number(t, "calcset");
    r.aant_norm = field_number(t, "aant_norm");
    r.kostentype = field_number(t, "kostentype");
    r.werksoort = field_number(t, "werksoort");
    r.tsoort = field_number(t, "tsoort");
    r.prijsindex = field_number(t, "prijsindex");
    r.defisel = field_number(t, "defisel");
    r.calcperc = field_number(t, "calcperc");
    r.prod_kader = field_number(t, "prod_kader");
    // Without the column the member keeps its initial value instead of being set to 0.
    if (t.has_field("insbedrag")) r.insbedrag = field_number(t, "insbedrag");
    return r;
}

std::string settings_tekst(xbase::table& t, std::string_view key)
{
    // The search must come first, because the text is read from the record it leaves the table on;
    // the caller's position is not restored here.
    return document::find_settings_row(t, key) ? text::alltrim(t.get("tekst").as_string())
                                               : std::string();
}

std::string plain(const std::string& stored)
{
    return rtf::rtf2tekst(stored);
}

// Only a CC row with blank rich text is cut at the CR; any other row is passed on whole.
std::string plain_text(const estimate_row& r)
{
    // A package's line keeps its text up to a CR, its conversion factor and measure after.
    if (r.position == "CC" && text::alltrim(r.tekstrtf).empty())
        if (const auto cr = r.tekst.find('\r'); cr != std::string::npos)
            return document::row_plain_text({}, r.tekst.substr(0, cr));
    return document::row_plain_text(r.tekstrtf, r.tekst);
}

std::string decimal(double x, int decimals)
{
    double r = text::round(x, decimals);
    // Negative zero equals 0, so this assignment drops its sign: -0.004 at two decimals prints
    // "0.00".
    if (r == 0) r = 0; // no "-0.00"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
    return buf;
}

std::string blanked(std::string_view s, std::string_view separators)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // Skipping the CR of a CR LF pair makes the pair one blank, so "a\r\nb" becomes "a b"; a
        // lone CR or LF still gives its own blank.
        if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
        const bool blank = c == '\r' || c == '\n' || separators.find(c) != std::string_view::npos;
        out += blank ? ' ' : c;
    }
    return out;
}

std::string without_line_breaks(std::string_view s)
{
    std::string out;
    // Nothing replaces the break, so "a\r\nb" becomes "ab"; `blanked` keeps the words apart.
    for (const char c : s)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

std::string field_overflow::message(std::string_view format) const
{
    return "Post " + text::alltrim(item) + ": de " + field + " past niet in het " +
           std::string(format) + "-bestand.";
}

std::filesystem::path output_name(const std::filesystem::path& chosen, std::string_view extension)
{
    std::filesystem::path p = chosen;
    p.replace_extension(std::string(extension));
    return p;
}

std::string text_file(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines) {
        // The last line gets its line end too, and an empty list gives an empty file.
        out += text::to_cp1252(line);
        out += "\r\n";
    }
    return out;
}

bool write_file(const std::filesystem::path& target, std::string_view bytes,
                const std::string& title)
{
    // On failure the user has already been told when false is returned, so a caller need not
    // report it again.
    if (files::replace_file(target, bytes)) return true;
    xakkoord("Het bestand " + target.string() + " kan niet worden geschreven.", title, 48);
    return false;
}

writer_frame::writer_frame(backup_host& host, std::string title, bool quiet)
    : host_(host), title_(std::move(title)), quiet_(quiet)
{
    xbase::session& s = host.session();
    table_ = &s.select(host.name());
    // Made after the document's table is selected but before filter and order change. A table
    // without the zp1 tag is walked in the order it already has.
    guard_ = std::make_unique<xbase::position_guard>(s);
    table_->clear_filter();
    if (table_->has_tag("zp1")) table_->set_order("zp1");
}

writer_frame::~writer_frame()
{
    if (!quiet_) {
        tarnok::progress(1, 1);
        host_.zetmessage({});
    }
    // Members are destroyed only after the destructor body, so the guard is released by hand;
    // otherwise its release would follow the select below, which has to have the last word.
    guard_.reset();
    host_.session().select(host_.name());
}

void writer_frame::progress(double done, double total)
{
    // The qualified name is needed because this member hides the free function.
    tarnok::progress(done, total, title_);
}

std::vector<estimate_row>
writer_frame::rows(const std::function<bool(const estimate_row&)>& select)
{
    std::vector<estimate_row> out;
    // Rows come out in the table's active order and are copies, so they stay usable after the
    // table moves on. The walk ends at end of file.
    for (table_->go_top(); !table_->eof(); table_->skip()) {
        estimate_row r = read_row(*table_);
        if (select(r)) out.push_back(std::move(r));
    }
    return out;
}

std::optional<std::vector<std::string>>
lines_in_frame(backup_host& host, const std::string& progress_title,
               const std::function<std::vector<std::string>(writer_frame&)>& build,
               std::string_view format, const std::string& title)
{
    std::optional<field_overflow> refused;
    std::vector<std::string> lines;
    {
        // The inner block ends the frame before the message appears, so the table and progress
        // display are put back first. Other exceptions pass through, still ending the frame.
        writer_frame frame(host, progress_title);
        try {
            lines = build(frame);
        } catch (const field_overflow& e) {
            refused = e;
        }
    }
    // An empty list is still a result; only an overflow gives nullopt.
    if (!refused) return lines;
    xakkoord(refused->message(format), title, 48);
    return std::nullopt;
}

} // namespace tarnok::estimates
