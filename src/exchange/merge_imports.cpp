/*
 * Both methods hand the window to the free function of the same name, but only if it is also a
 * `backup_host`.
 */
#include "exchange/merge_imports.h"

#include "document/backup.h"

namespace tarnok::estimates {

bool exchange_merge_readers::imp_ravendul(document_host& window, const std::string& file,
                                          bool new_document)
{
    auto* host = dynamic_cast<backup_host*>(&window);
    return host && estimates::imp_ravendul(bills_(), *host, file, new_document).has_value();
}

bool exchange_merge_readers::imp_rawacad(document_host& window, const std::string& file,
                                         bool new_document)
{
    auto* host = dynamic_cast<backup_host*>(&window);
    // `drawings_` is tested before it is called, as calling an empty `std::function` throws.
    return host && drawings_ && estimates::imp_rawacad(drawings_(), *host, file, new_document);
}

} // namespace tarnok::estimates
