#pragma once
// The imports that bring a bill of quantities (`imp_ravendul`) and a drawing's quantities
// (`imp_rawacad`) into the open document, as the merge commands call them: the window,
// the chosen file and whether the import makes a new document (the merge passes false).
// The document window installs the exchange's readers; a plan window without them has
// `neutral_merge_readers`, which reports failure and changes nothing, so that no file is
// remembered.

#include "document/document_host.h"

#include <string>

namespace tarnok {

class merge_readers
{
public:
    virtual ~merge_readers() = default;
    // True when the file was applied to the document.
    virtual bool imp_ravendul(document_host& window, const std::string& file,
                              bool new_document) = 0;
    virtual bool imp_rawacad(document_host& window, const std::string& file,
                             bool new_document) = 0;
};

class neutral_merge_readers : public merge_readers
{
public:
    bool imp_ravendul(document_host&, const std::string&, bool) override { return false; }
    bool imp_rawacad(document_host&, const std::string&, bool) override { return false; }
};

} // namespace tarnok
