// `vg_risicotabel`, the risk table of the safety-and-health plan, in item order or grouped
// on the main code.

#include "platform/files/folders.h"
#include "platform/rtf/reader.h"
#include "platform/text/date.h"
#include "platform/text/strings.h"
#include "platform/xbase/dbf_format.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/engine/print_job.h"
#include "print/layouts/line_helpers.h"
#include "print/layouts/plan_lines.h"
#include "reports/bestek/bestek_builder_p.h"
#include "reports/bestek/vgplan_print.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tarnok {

namespace {

std::string position_of(const print_row& r)
{
    return text::substr(r.indicatief, 7, 2);
}

// The second half of position 7-8 decides: "VG" there marks a risk, while "00" with regelnr 0
// marks an item head in by_main_code().
bool risk_row(const print_row& r)
{
    return r.bestekdeel == "23" && position_of(r) == "VG";
}

xbase::open_options exclusive()
{
    xbase::open_options o;
    o.mode = xbase::open_mode::exclusive;
    return o;
}

// The scratch table of the main-code order under a name no other print shares, its files
// gone again on every path.
class scratch_table
{
public:
    // Creates the table, reopens it exclusively and adds two orders: "vg" is the order of
    // printing, "vgrisico" gives the key under which repeated risks are looked up.
    scratch_table()
    {
        file_ = scratch_file("__tmp2__");
        const auto fields = xbase::parse_field_list(
            "hoofdcode C(6); post C(6); nummer C(6); soort C(1); tekstrtf M");
        xbase::table::create(file_, fields);
        table_ = xbase::table::open(file_, exclusive());
        table_->add_tag({"vg", "hoofdcode+post+nummer+soort"});
        table_->add_tag({"vgrisico", "hoofdcode+nummer+soort"});
    }
    ~scratch_table()
    {
        // The table has to be closed before its files can be deleted on Windows. The error code
        // keeps a failed or needless removal from throwing out of the destructor.
        table_.reset();
        std::error_code ec;
        for (const char* ext : {".dbf", ".cdx", ".fpt"})
            std::filesystem::remove(std::filesystem::path(file_).replace_extension(ext), ec);
    }
    // A copy would delete the same files a second time.
    scratch_table(const scratch_table&) = delete;
    scratch_table& operator=(const scratch_table&) = delete;
    xbase::table& operator*() { return *table_; }
    xbase::table* operator->() { return table_.get(); }

private:
    std::filesystem::path file_;
    std::unique_ptr<xbase::table> table_;
};

// Prints the risks of part "23" inside a plan paragraph. by_item() goes straight through the rows;
// by_main_code() first collects them in a scratch table, leaves out repeats, and prints from there
// in group order.
class risk_table
{
public:
    risk_table(print_job& job, const std::vector<plan_copy_row>& rows, const std::string& part)
        : job_(job), rows_(rows), part_(part), o_(job.options), r_(job.raw), s_(job.printcontrol)
    {
    }

    void run()
    {
        const double size = s_.fontsize();
        s_.fontsize(8);
        // The window counts only when it is switched on and has a start date; otherwise passes()
        // lets all items through.
        window_ = o_.vg_datumselectie == 1 && !text::alltrim(o_.vg_datumvan).empty();
        if (o_.vg_sortering == 1)
            by_item();
        else
            by_main_code();
        s_.fontsize(size);
    }

private:
    double line() const { return s_.textheight(); }
    bool passes(const plan_copy_row& r) const
    {
        return !window_ || in_date_window(r.vgdatum, r.vgduur, o_.vg_datumvan, o_.vg_datumtm);
    }
    // The header lines are those of the plan part being printed, not of part "23", since the table
    // stands in the middle of that part.
    void page_break()
    {
        s_.newpage();
        s_.currenty(0);
        r_.kopregels(part_);
        s_.currenty(s_.currenty() + line());
    }
    void bold_line(const std::string& text)
    {
        s_.fontbold(true);
        algemeneregel(job_, text, 1);
        s_.fontbold(false);
    }

    void by_item()
    {
        const std::size_t n = rows_.size();
        // An item is printed only if the next part "23" row after its head is a risk; a head
        // without risks leaves no heading behind.
        for (std::size_t i = 0; i < n; ++i) {
            const print_row& head = rows_[i].p;
            if (head.bestekdeel != "23" || head.regelnr != 0 || !passes(rows_[i])) continue;
            std::size_t j = i + 1;
            while (j < n && rows_[j].p.bestekdeel != "23")
                ++j;
            if (j >= n || !risk_row(rows_[j].p)) continue;
            const std::string number = text::rtrim(text::left(rows_[j].p.indicatief, 6));
            // Asks for four free lines, so that a heading is not left at the foot of the page
            // without its first risk.
            if (s_.currenty() >= r_.paginalengte - 4 * line()) page_break();
            bold_line("Bestekspost " + number + " " +
                      text::alltrim(text::chrtran(rtf::rtf2tekst(head.tekstrtf), "\r\n", "  ")));
            s_.currenty(s_.currenty() + 1.2 * line());
            // Item number and "VG" together, such as "210510VG": the first part "23" row with
            // another key ends the item's risks.
            const std::string key = text::left(rows_[j].p.indicatief, 6) + "VG";
            for (std::size_t k = j; k < n; ++k) {
                const plan_copy_row& risk = rows_[k];
                if (risk.p.bestekdeel != "23") continue;
                if (text::padr(risk.p.indicatief, 8) != key) break;
                if (risk.p.regelnr != 1 || risk.vgselect) continue;
                if (s_.currenty() >= r_.paginalengte) page_break();
                vgplanregel(job_, text::alltrim(risk.p.hoofdcode), risk.p.tekstrtf);
            }
            s_.currenty(s_.currenty() + line());
        }
    }

    void by_main_code()
    {
        scratch_table t;
        stored_.clear();
        // Two characters per level: vg_bundelen 2 groups "210510" under "2105". Zero or less gives
        // an empty group, so that all risks share one heading; the cut to six below matches the
        // field width.
        const int width = std::max(0, o_.vg_bundelen) * 2;
        std::string group;
        // `group`, `take` and `dated` carry over from row to row, so the result depends on the
        // sorted order: an item head sets the group and date for the risks after it, and a kind
        // "1" row decides for the kinds after it.
        bool take = true, dated = true;
        t->set_order("vgrisico");
        for (const plan_copy_row& row : rows_) {
            const print_row& r = row.p;
            if (r.bestekdeel != "23") continue;
            if (position_of(r) == "00" && r.regelnr == 0) {
                group = text::rtrim(text::left(text::left(r.hoofdcode, width), 6));
                dated = passes(row);
                continue;
            }
            if (!risk_row(r) || r.regelnr != 1 || !dated) continue;
            const std::string kind = text::alltrim(r.hoofdcode);
            const std::string number = text::rtrim(text::left(r.wpakket, 6));
            const std::string item = text::left(r.indicatief, 6);
            if (kind == "1") {
                // A repeated kind "1" drops its followers too: for kinds 1, 2, 3 of a risk already
                // stored, none of the three is added, until the next "1" decides afresh.
                take = !stored(group, number, r.tekstrtf);
                if (take) add(*t, group, item, number, kind, r.tekstrtf);
            } else if (take) {
                add(*t, group, item, number, kind, r.tekstrtf);
            }
        }
        // Printing needs the group first and the item second, so that rows of one group stand
        // together and a heading appears once per group.
        t->set_order("vg");
        bool first = true;
        std::string previous;
        for (t->go_top(); !t->eof(); t->skip()) {
            const std::string key = text::rtrim(t->get("hoofdcode").as_string());
            if (s_.currenty() >= r_.paginalengte) page_break();
            // `first` is needed because the first group can be empty and would then equal the
            // initial `previous`, leaving out its heading.
            if (first || key != previous) {
                bold_line(heading(key));
                s_.currenty(s_.currenty() + line());
            }
            first = false;
            previous = key;
            vgplanregel(job_, text::alltrim(t->get("soort").as_string()),
                        t->get("tekstrtf").as_string());
        }
    }

    // Whether a risk of the first kind with this text begins one already stored under the
    // group and number. The words count: a risk typed over in the window is rich text, one
    // from the library plain.
    bool stored(const std::string& group, const std::string& number, const std::string& text) const
    {
        // Built to the layout of the "vgrisico" key, six plus six plus one characters: group "21"
        // and number "5" give "21    5     1".
        const auto hit = stored_.find(text::padr(group, 6) + text::padr(number, 6) + "1");
        if (hit == stored_.end()) return false;
        const std::string words = rtf::rtf2tekst(text);
        // The test works one way: with "Fall from roof edge" stored, "Fall from roof" counts as a
        // repeat; stored in the opposite order, both are kept.
        return std::any_of(hit->second.begin(), hit->second.end(),
                           [&](const std::string& s) { return s.starts_with(words); });
    }
    // The words are kept as the table gives the texts back under their key, so that the
    // check above reads no memo: a long plan repeats its risks thousands of times.
    void add(xbase::table& t, const std::string& group, const std::string& item,
             const std::string& number, const std::string& kind, const std::string& text)
    {
        t.append_blank();
        t.set("hoofdcode", xbase::value(group));
        t.set("post", xbase::value(item));
        t.set("nummer", xbase::value(number));
        t.set("soort", xbase::value(kind));
        t.set("tekstrtf", xbase::value(text));
        // Key and text are read back from the row just appended, so they carry whatever cutting
        // and padding the fields applied, and stored() compares like with like.
        stored_[t.key_value("vgrisico").as_string()].push_back(
            rtf::rtf2tekst(t.get("tekstrtf").as_string()));
    }

    std::string heading(const std::string& key) const
    {
        // An empty key comes from printing without grouping, or from an item without a main code.
        if (key.empty()) return "Hoofdcode";
        const std::string shortest = "Hoofdcode " + key;
        const std::size_t n = text::len(key);
        // Only whole levels can be looked up: 2, 4 or 6 characters pick cat_t, cat_p or cat_h. Any
        // other length, a missing session, table or order, or a failed seek gives the heading
        // without a description.
        if (n != 2 && n != 4 && n != 6) return shortest;
        xbase::session* s = job_.host ? job_.host->document_session() : nullptr;
        xbase::table* cat = s ? s->find("cat") : nullptr;
        const char* order = n == 2 ? "cat_t" : n == 4 ? "cat_p" : "cat_h";
        if (!cat || !cat->has_tag(order)) return shortest;
        // The order must be set before the seek, which searches in the current one; chapter "21"
        // is sought as "4121", paragraph "2105" as it stands.
        cat->set_order(order);
        // The chapter order is keyed on the row kind first: a chapter is a kind "41" row.
        if (!cat->seek(xbase::value(n == 2 ? "41" + key : key))) return shortest;
        return shortest + " " + text::rtrim(cat->get("tekst").as_string());
    }

    print_job& job_;
    const std::vector<plan_copy_row>& rows_;
    std::string part_;
    settings& o_;
    rawprint& r_;
    vsview& s_;
    bool window_ = false;
    // Texts already added, as plain words, by their "vgrisico" key; all kinds are kept, but
    // stored() looks up kind "1" alone.
    std::unordered_map<std::string, std::vector<std::string>> stored_;
};

} // namespace

bool in_date_window(const std::string& vgdatum, double vgduur, const std::string& van,
                    const std::string& tm)
{
    const text::date start = text::date::from_dmy(text::alltrim(vgdatum));
    const text::date from = text::date::from_dmy(text::alltrim(van));
    const text::date through = text::date::from_dmy(text::alltrim(tm));
    // All three dates must be readable, so with the window on, an item without a date is left out
    // of the table.
    if (start.empty() || from.empty() || through.empty()) return false;
    // A fraction of a day is cut off: 2.9 days from 1 March ends on 3 March.
    const text::date end = start + std::int64_t(vgduur);
    // Both bounds are inclusive. For a window of 4 to 10 March, an item from 1 March for 5 days
    // ends on the 6th and is in; one from 1 March for 20 days has neither its start nor its end
    // inside and is out.
    return (start >= from && start <= through) || (end >= from && end <= through);
}

void vg_risicotabel(print_job& job, const std::vector<plan_copy_row>& rows,
                    const std::string& part)
{
    risk_table(job, rows, part).run();
}

} // namespace tarnok
