#pragma once
// The imports that the merge commands (`bestek.invoegenravendul`,
// `bestek.invoegenrawautocad`) run on the open document, as the document window installs
// them: the same reader functions as the open of a ZNP, CSV or RAW file.

#include "exchange/bill_reader.h"
#include "exchange/drawing_link.h"
#include "plans/merge_readers.h"

#include <functional>

namespace tarnok::estimates {

class exchange_merge_readers : public merge_readers
{
public:
    // `bills` and `drawings` are asked at every call; without `drawings` no drawing is read.
    explicit exchange_merge_readers(std::function<bill_context()> bills,
                                    std::function<drawing_context()> drawings = {})
        : bills_(std::move(bills)), drawings_(std::move(drawings))
    {
    }
    // The window must be a document window (`backup_host`); another answers false.
    bool imp_ravendul(document_host& window, const std::string& file, bool new_document) override;
    bool imp_rawacad(document_host& window, const std::string& file, bool new_document) override;

private:
    std::function<bill_context()> bills_;
    std::function<drawing_context()> drawings_;
};

} // namespace tarnok::estimates
