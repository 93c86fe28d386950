/*
 * Builds the whole text in memory from the document's rows, then writes it under the first free
 * name in the export folder. The rows pass once in document order: a head row is remembered as the
 * current item, and a priced line after it becomes one output line holding the item's fields, its
 * own fields and the element's type from the master data.
 */
#include "exchange/tariff_text_writer.h"

#include "document/backup.h"
#include "document/master_data.h"
#include "platform/files/replace.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

namespace tarnok::estimates {

namespace {

std::string field(std::string_view s)
{
    return blanked(text::rtrim(s), ";");
}

// The first 50 characters of the row's plain text without line breaks, right-trimmed.
std::string text_of(const estimate_row& r)
{
    return field(without_line_breaks(text::left(plain_text(r), 50)));
}

// The type is read from the row where `tari` stands after the lookup, so the lookup has to come
// first. Without master data, table or element the answer is "0".
std::string type_of(const estimate_row& r, master_data* data)
{
    xbase::table* tari = data ? data->master_table("tari") : nullptr;
    if (tari && data->zoekelement(r.calcset, r.nivo, text::rtrim(r.hoofdcode)))
        return decimal(tari->get("type").as_number(), 0);
    return "0";
}

std::vector<std::string> build(writer_frame& frame, master_data* data)
{
    const std::vector<estimate_row> rows =
        frame.rows([](const estimate_row& r) { return r.is_head() || r.is_priced_line(); });
    std::vector<std::string> out;
    // Points into `rows`, which is const and so never moves its elements. A priced line before any
    // head gets the fields of a default row.
    const estimate_row* item = nullptr;
    for (const estimate_row& r : rows) {
        if (r.is_head()) {
            item = &r;
            continue;
        }
        const estimate_row none;
        const estimate_row& i = item ? *item : none;
        const std::string fields[] = {
            field(r.item),      text_of(i), field(i.eenheid), decimal(i.hoeveelhd, 2),
            field(r.hoofdcode), text_of(r), field(r.eenheid), decimal(r.hoeveelhd, 2),
            type_of(r, data)};
        std::string line;
        for (const std::string& f : fields)
            line += f + ";";
        // Nine fields, each followed by ";", so the line ends in a separator too.
        out.push_back(line);
    }
    return out;
}

} // namespace

bool exp_tarievencvs(backup_host& window, const estimate_settings& settings)
{
    std::string bytes;
    {
        // The inner block ends the frame before the file is created.
        writer_frame frame(window, {}, true);
        bytes = text_file(build(frame, settings.data));
    }
    const text::datetime now = settings.now.empty() ? text::datetime::now() : settings.now;
    const std::filesystem::path folder = window.files().tarievencvsdirectory;
    const std::string stem = "calc" + now.ttos();
    std::filesystem::path target;
    // Tries the bare name, then "-1" to "-999"; a taken name goes on to the next, while a real
    // failure leaves the loop for the notice below.
    for (int n = 0; n < 1000; ++n) {
        target = folder / (stem + (n == 0 ? "" : "-" + std::to_string(n)) + ".cvs");
        switch (files::create_new_file(target, bytes)) {
        case files::new_file_result::created:
            return true;
        case files::new_file_result::exists:
            continue;
        case files::new_file_result::failed:
            break;
        }
        break;
    }
    window.zetmessage("Het bestand " + target.string() + " kan niet worden geschreven.");
    return false;
}

} // namespace tarnok::estimates
