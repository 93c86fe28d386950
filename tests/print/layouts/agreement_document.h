#pragma once
// Agreements and sub-orders of an agreement as the program makes them: only by reading the
// client's exchange file. What a print job reads of their settings, as their window opens
// them.

#include "template_document.h"

#include "../../grid/exchange_document.h"

#include "platform/text/cp1252.h"
#include "platform/text/strings.h"
#include "rawexchange/reader.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace tarnok {

// The kinds of document another party's file gives, by its root and part body.
struct exchange_kind
{
    const char* root;
    const char* body;
};
inline constexpr exchange_kind framework_agreement{"raw.raamovereenkomst", "<dl2.compleet.ro/>"};
inline constexpr exchange_kind agreement_sub_order{"raw.deelopdracht.raamovereenkomst",
                                                   "<dl2.compleet.do/>"};

// The file of `kind` of catalogue year `year` ("2010-01", "2015-01") read into `dir`;
// answers the document's path.
inline std::filesystem::path read_agreement(const QTemporaryDir& dir, exchange_kind kind,
                                            const std::string& year = "2015-01")
{
    return read_exchange_document(
        dir, exchange_file(kind.root, "raw.contractinfo", kind.body, year), "rsx", "dbstk2010");
}

// An agreement without open items: the XML reader marks every agreement open, so only
// another party's older RSU text file brings one, its header marking the kind, variation
// and open items. Such a file of the 2005 catalogue, read into `dir` as the window reads one
// in; answers the document's path.
inline std::filesystem::path read_closed_agreement(const QTemporaryDir& dir)
{
    namespace fs = std::filesystem;
    // The header by its columns: 7 format version, 13 catalogue release, 19 kind "O"
    // (agreement), 20 variation "0", 21 open items "N", 23 number, 62 release, 68 date, 76
    // licence, 80 currency; then the end record.
    const std::string header =
        "001001031300200507O0NB" + text::padr("OVK-2005-07", 37) + "  200507202612270012EUR";
    const fs::path file = dir.filePath("overeenkomst.rsu").toStdString();
    std::ofstream(file, std::ios::binary) << text::to_cp1252(header + "\r\n500000000000B\r\n");
    const fs::path working = dir.filePath("_gelezen").toStdString();
    xbase::session s;
    raw::exchange_context c{.session = s, .data_folder = SAMPLE_DATA_DIR};
    const raw::rsu_read_result r = raw::open_rsu(c, file, working, raw::rsu_layout::rich_text);
    if (!r.result || !r.llsucces) throw std::runtime_error("the RSU file was refused");
    s.close_all();
    return fs::path(working).replace_extension(".bst");
}

// `v` with what the window of the document of the client's file `xml` read in hands its
// print jobs.
inline print_document_values received_values(const std::string& xml, print_document_values v = {})
{
    QTemporaryDir dir;
    const template_document d(read_exchange_document(dir, xml, "rsx", "dbstk2010").string());
    return d.values(v);
}
// The same of the file of `kind` of catalogue year `year`.
inline print_document_values read_values(exchange_kind kind, const std::string& year,
                                         print_document_values v = {})
{
    return received_values(exchange_file(kind.root, "raw.contractinfo", kind.body, year), v);
}

// `v` with what the window of a new document of the sample's template `name` hands them.
inline print_document_values template_values(const std::string& name, print_document_values v = {})
{
    const template_document d(name);
    return d.values(v);
}

} // namespace tarnok
