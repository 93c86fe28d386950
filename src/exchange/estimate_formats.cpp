#include "exchange/estimate_formats.h"

#include "document/backup.h"
#include "document/file_formats.h"
#include "exchange/cuf_writer.h"
#include "exchange/gaeb.h"
#include "platform/text/strings.h"

#include <filesystem>

namespace tarnok::estimates {

void register_estimate_formats(std::function<estimate_settings()> settings)
{
    register_format("exp_cuf", [settings](backup_host& w, const std::string& target) {
        const std::string ext = text::upper(std::filesystem::path(target).extension().string());
        return exp_cuf(w, settings(), target, ext.find("ADM") != std::string::npos);
    });
    register_format("imp_d83", [settings](backup_host& w, const std::string& file) {
        return imp_d83(w, settings(), file);
    });
    register_format("exp_d84",
                    [](backup_host& w, const std::string& target) { return exp_d84(w, target); });
}

} // namespace tarnok::estimates
