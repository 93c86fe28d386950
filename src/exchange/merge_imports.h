#pragma once
// The imports that the merge commands (`bestek.invoegenravendul`,
// `bestek.invoegenrawautocad`) run on the open document, as the document window installs
// them: the same reader functions as the open of a ZNP, CSV or RAW file.

#include "exchange/bill_reader.h"
#include "plans/merge_readers.h"

#include <functional>

namespace tarnok::estimates {

class exchange_merge_readers : public merge_readers
{
public:
    // `bills` is asked at every call.
    explicit exchange_merge_readers(std::function<bill_context()> bills) : bills_(std::move(bills))
    {
    }
    // The window must be a document window (`backup_host`); another answers false.
    bool imp_ravendul(document_host& window, const std::string& file, bool new_document) override;
    // The drawing link is not built yet: it reports failure and changes nothing.
    bool imp_rawacad(document_host&, const std::string&, bool) override { return false; }

private:
    std::function<bill_context()> bills_;
};

} // namespace tarnok::estimates
