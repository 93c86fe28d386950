/*
 * Writes the items of part 23 and their priced lines as a comma-separated project file.
 * `exp_primaplan` selects the rows and feeds them one by one to `mpx_builder`, which treats each
 * item as a task and each tariff code as a resource shared by all tasks. The rows of an item must
 * arrive together, its heading first, because a change of item closes the task. `finish` then
 * joins the collected lines in their final order.
 */
#include "exchange/mpx_writer.h"

#include "document/backup.h"
#include "document/calc_interface.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <map>

namespace tarnok::estimates {

namespace {

const char* const header[] = {
    "MPX,CS Project,4.0,ANSI",
    "10,E",
    "11,2,0,1,8.00,40.00",
    "12,1,0,480,-,:,AM,PM,0",
};
const char* const field_lists[] = {
    "41,40,49,1,42,41,48,43,44,5,6",
    "61,90,98,1,40,41,42,58,59,44",
};

// Texts right-trimmed, with ";", "," and line breaks as blanks.
std::string field(std::string_view s)
{
    return text::rtrim(blanked(s, ";,"));
}

// Plain decimal notation: at most 2 decimals, no trailing zeros.
std::string plain_number(double x)
{
    // 12.50 becomes "12.5" and 3.00 becomes "3". The stripping stops at the point, so 100.00 gives
    // "100" and not "1".
    std::string s = decimal(x, 2);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

// Compares beginnings, so "dagen" also gives "d". Any other unit is returned as its own cleaned,
// lower-case text.
std::string unit_letter(std::string_view unit)
{
    const std::string u = text::rtrim(text::lower(unit));
    if (u.starts_with("dag")) return "d";
    if (u.starts_with("uur")) return "h";
    if (u.starts_with("week")) return "w";
    return field(u);
}

struct resource
{
    int number = 0;
    std::string letter;
};

class mpx_builder
{
public:
    explicit mpx_builder(calc_interface* calc) : calc_(calc) {}

    void add(const estimate_row& r, xbase::table& t)
    {
        // The task line can only be completed here, because its duration is not known until the
        // last line of the item. On the first item nothing is pending and the call writes nothing.
        if (r.item != current_) {
            finish_task();
            current_ = r.item;
        }
        if (r.position != "CC") {
            // The item number as it stands, a heading's with its trailing blanks.
            task_ = "70," + std::to_string(task_number_) + "," + blanked(r.item, ";,") + "," +
                    field(plain_text(r));
            return;
        }
        if (!r.is_priced_line()) return;
        const std::string code = text::rtrim(r.hoofdcode);
        // A line without a tariff code has no resource to be assigned to.
        if (code.empty()) return;
        auto found = resources_.find(code);
        // The first line with a code makes its resource and supplies its text, rate and unit;
        // later lines reuse them. Numbers start at 1 and follow first use, not the sorted order of
        // the map.
        if (found == resources_.end()) {
            // `gettariefbedrag2` takes no argument, so the row it is to price has to be the
            // current one.
            t.go(r.recno);
            const resource made{static_cast<int>(resources_.size()) + 1, unit_letter(r.eenheid)};
            found = resources_.emplace(code, made).first;
            const double rate = calc_ ? calc_->gettariefbedrag2() : 0;
            resource_lines_.push_back("50," + std::to_string(made.number) + "," + field(code) +
                                      "," + field(plain_text(r)) + ",E" + decimal(rate, 2) + "/" +
                                      made.letter);
        }
        const resource& res = found->second;
        // The engine counts a line of 0 units as one unit.
        const double units = r.aant_norm == 0 ? 1 : r.aant_norm;
        double work = r.hoeveelhd / units;
        if (res.letter == "d") work *= 8;
        if (res.letter == "w") work *= 40;
        work = text::round(work, 2);
        assignments_.push_back("75," + std::to_string(res.number) + "," + plain_number(units) +
                               "," + plain_number(work) + res.letter);
        // Only hour lines count for the duration, and the longest decides: lines of 3 and 5 hours
        // give 5, not 8.
        if (res.letter == "h") hours_ = std::max(hours_, work);
    }

    std::vector<std::string> finish(const std::string& document)
    {
        // Without this call the last item would be missing, as no later row closes it.
        finish_task();
        std::vector<std::string> out(std::begin(header), std::end(header));
        out.push_back("30," + field(document));
        out.insert(out.end(), std::begin(field_lists), std::end(field_lists));
        out.insert(out.end(), resource_lines_.begin(), resource_lines_.end());
        out.insert(out.end(), task_lines_.begin(), task_lines_.end());
        return out;
    }

private:
    void finish_task()
    {
        // Assignments gathered without a heading row are dropped, and the number rises only for a
        // written task, so numbering has no gaps.
        if (!task_.empty()) {
            task_lines_.push_back(task_ + "," + plain_number(hours_) + "h");
            task_lines_.insert(task_lines_.end(), assignments_.begin(), assignments_.end());
            ++task_number_;
        }
        task_.clear();
        assignments_.clear();
        hours_ = 0;
    }

    calc_interface* calc_;
    std::map<std::string, resource> resources_;
    std::vector<std::string> resource_lines_, task_lines_, assignments_;
    std::string current_, task_;
    int task_number_ = 1;
    double hours_ = 0;
};

} // namespace

bool exp_primaplan(backup_host& window, const std::filesystem::path& chosen)
{
    // Only the file name is put in lower case; the folder stays as chosen.
    const std::filesystem::path target =
        chosen.parent_path() / text::lower(chosen.filename().string());
    std::vector<std::string> lines;
    {
        writer_frame frame(window, "Exporteren CS-Project");
        const std::vector<estimate_row> rows = frame.rows([](const estimate_row& r) {
            return r.in_part("23") && (r.regelnr == 0 || r.is_priced_line()) &&
                   !text::alltrim(r.indicatief).empty();
        });
        mpx_builder mpx(window.calc());
        double done = 0;
        for (const estimate_row& r : rows) {
            frame.progress(++done, static_cast<double>(rows.size()));
            mpx.add(r, frame.table());
        }
        lines = mpx.finish(window.originalfilename());
    }
    // Runs after the block above has ended the frame; the lines were moved out of it first.
    return write_file(target, text_file(lines), "CS-Project-bestand aanmaken");
}

} // namespace tarnok::estimates
