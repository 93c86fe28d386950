#pragma once
// Agreements and sub-orders of an agreement as the program makes them: only by reading the
// client's exchange file. What a print job reads of their settings, as their window opens
// them.

#include "template_document.h"

#include "../../grid/exchange_document.h"

#include <filesystem>
#include <string>
#include <vector>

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
        dir, exchange_file(kind.root, "raw.contractinfo", kind.body, year), "rsx");
}

// A client's tender form of the 2010 catalogue (format 1.5: the 1.6 and 1.71 forms are of
// 2015) read into `dir` as the program opens a ZSX file, into its 2010 tender template;
// answers the document's path. Its items are open, outside any agreement.
inline std::filesystem::path read_tender_form_2010(const QTemporaryDir& dir)
{
    return read_exchange_document(
        dir,
        exchange_file("raw.inschrijvingsstaat", "raw.contractinfo.orig", "", "2010-12", "1.5"),
        "zsx");
}

// An agreement without open items (see `closed_agreement_2005_records`) read into `dir` as
// the window reads one in; answers the document's path.
inline std::filesystem::path read_closed_agreement(const QTemporaryDir& dir)
{
    return read_raw_text_document(dir, closed_agreement_2005_records());
}

// `v` with what the window of the document of the client's file `xml` read in hands its
// print jobs.
inline print_document_values received_values(const std::string& xml, print_document_values v = {})
{
    QTemporaryDir dir;
    const template_document d(read_exchange_document(dir, xml, "rsx").string());
    return d.values(v);
}
// The same of the client's RAW text file of `records` read in.
inline print_document_values raw_text_values(const std::vector<std::string>& records,
                                             print_document_values v = {})
{
    QTemporaryDir dir;
    const template_document d(read_raw_text_document(dir, records).string());
    return d.values(v);
}
// The same of the file of `kind` of catalogue year `year`.
inline print_document_values read_values(exchange_kind kind, const std::string& year,
                                         print_document_values v = {})
{
    return received_values(exchange_file(kind.root, "raw.contractinfo", kind.body, year), v);
}

// The same of a client's bestek of the 2010 catalogue read in: the new-document dialog
// offers no 2010 bestek template.
inline print_document_values received_2010_values(print_document_values v = {})
{
    return received_values(bestek_2010_file(), v);
}

// `v` with what the window of a new document of the sample's template `name` hands them.
inline print_document_values template_values(const std::string& name, print_document_values v = {})
{
    const template_document d(name);
    return d.values(v);
}

} // namespace tarnok
