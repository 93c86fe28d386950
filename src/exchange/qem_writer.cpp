/*
 * Builds a text file with one tab-separated line per tariff, followed by the fixed-width surcharge
 * lines from the data folder. exp_qem loads the rows of parts 23 and 80 in one go; the tariffs are
 * picked from part 80 and tariff_line then scans that same list for the part 23 quantities that
 * belong to it. The lines collect in one vector in the order they are to appear, and the file is
 * written only after the frame's scope has closed.
 */
#include "exchange/qem_writer.h"

#include "document/backup.h"
#include "exchange/estimate_frame.h"
#include "platform/files/lookup.h"
#include "platform/text/cp850.h"
#include "platform/text/strings.h"

#include <fstream>
#include <iterator>

namespace tarnok::estimates {

namespace {

std::string field(std::string_view s)
{
    return blanked(s, "\t");
}

std::string tariff_line(const estimate_row& tariff, const std::vector<estimate_row>& rows)
{
    // The blanks between the two parts are significant: indicatief "AB" with wpakket "1" gives
    // "AB", six blanks and "1", and a hoofdcode counts only when it has the same blanks inside.
    // Trailing blanks are cut on both sides of the comparison.
    const std::string code = text::rtrim(text::padr(tariff.indicatief, 8) + tariff.wpakket);
    double total = 0;
    for (const estimate_row& r : rows)
        if (r.in_part("23") && r.position == "CC" && text::rtrim(r.hoofdcode) == code)
            total += r.hoeveelhd;
    const std::string fields[] = {field(text::left(code, 1)),
                                  field(code),
                                  field(plain(tariff.tekstrtf)),
                                  field(text::rtrim(tariff.eenheid)),
                                  decimal(total, 2),
                                  decimal(tariff.hoeveelhd, 2),
                                  "0",
                                  ""};
    std::string out;
    // The tab depends on out holding something already, so the first field must not be empty;
    // exp_qem sees to that by passing on only rows whose indicatief is not blank. The closing
    // empty field makes the line end in a tab.
    for (const std::string& f : fields)
        out += (out.empty() ? "" : "\t") + f;
    return out;
}

// The lines of qemtoeslagen.txt, each exactly 130 characters; none without the file.
std::vector<std::string> surcharge_lines(const std::filesystem::path& data_folder)
{
    const auto file = files::find_nocase(data_folder / "qemtoeslagen.txt");
    if (!file) return {};
    std::ifstream in(*file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const std::string text = text::from_cp850(bytes);
    std::vector<std::string> out;
    std::size_t start = 0;
    // A last line without a line feed is still taken, and a closing line feed adds no extra line.
    // An empty line in between becomes 130 blanks.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(text::padr(text::left(line, 130), 130));
        start = end + 1;
    }
    return out;
}

} // namespace

bool exp_qem(backup_host& window, const std::filesystem::path& chosen)
{
    const std::filesystem::path target = output_name(chosen, ".csv");
    std::vector<std::string> lines;
    {
        writer_frame frame(window, {});
        const std::vector<estimate_row> rows =
            frame.rows([](const estimate_row& r) { return r.in_part("23") || r.in_part("80"); });
        for (const estimate_row& r : rows)
            if (r.in_part("80") && !text::alltrim(r.indicatief).empty())
                lines.push_back(tariff_line(r, rows));
        const auto surcharges = surcharge_lines(window.files().datadirectory);
        lines.insert(lines.end(), surcharges.begin(), surcharges.end());
    }
    return write_file(target, text_file(lines), "QEM-bestand aanmaken");
}

} // namespace tarnok::estimates
