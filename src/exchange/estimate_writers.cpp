/*
 * Enters the export writers in the table of file formats, each under the name by which a save
 * finds it. Writers that depend on the installation's settings ask for them when they run; the
 * others get only the window and the target path.
 */
#include "exchange/estimate_writers.h"

#include "document/file_formats.h"
#include "exchange/agresso_writer.h"
#include "exchange/bouwinfosys_writer.h"
#include "exchange/fourps_writer.h"
#include "exchange/mpx_writer.h"
#include "exchange/qem_writer.h"
#include "exchange/tariff_text_writer.h"
#include "platform/text/strings.h"

#include <filesystem>

namespace tarnok::estimates {

void register_estimate_writers(std::function<estimate_settings()> settings)
{
    // Capturing by value gives each entry its own copy of the function, which lives on after this
    // call returns.
    register_format("exp_bouwinfosys", [settings](backup_host& w, const std::string& target) {
        // Upper-casing makes the test blind to case: "staat.vtx" gives ".VTX" and so true,
        // "staat.btx" gives false.
        const std::string ext = text::upper(std::filesystem::path(target).extension().string());
        return exp_bouwinfosys(w, settings(), target, ext.find("VTX") != std::string::npos);
    });
    register_format("exp_4ps",
                    [](backup_host& w, const std::string& target) { return exp_4ps(w, target); });
    register_format("exp_rvld", [settings](backup_host& w, const std::string& target) {
        return exp_rvld(w, settings(), target);
    });
    register_format("exp_primaplan", [](backup_host& w, const std::string& target) {
        return exp_primaplan(w, target);
    });
    register_format("exp_qem",
                    [](backup_host& w, const std::string& target) { return exp_qem(w, target); });
    register_format("exp_tarievencvs", [settings](backup_host& w, const std::string&) {
        return exp_tarievencvs(w, settings());
    });
}

} // namespace tarnok::estimates
