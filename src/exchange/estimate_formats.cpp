/*
 * Enters four readers and writers in the table of file formats as closures that take a window and
 * a path and return success or failure. The closures outlive the registering call, so those that
 * need the setup share one copy of it through a shared pointer.
 */
#include "exchange/estimate_formats.h"

#include "document/backup.h"
#include "document/file_formats.h"
#include "exchange/cuf_writer.h"
#include "exchange/gaeb.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"

#include <filesystem>
#include <memory>

namespace tarnok::estimates {

void register_estimate_formats(estimate_formats_setup setup)
{
    const auto s = std::make_shared<estimate_formats_setup>(std::move(setup));
    register_format("exp_cuf", [s](backup_host& w, const std::string& target) {
        // Uppercased so that "x.adm" yields ".ADM" and passes true, while "x.cuf" passes false.
        const std::string ext = text::upper(std::filesystem::path(target).extension().string());
        return exp_cuf(w, s->settings(), target, ext.find("ADM") != std::string::npos);
    });
    register_format("imp_d83", [s](backup_host& w, const std::string& file) {
        return imp_d83(w, s->settings(), file);
    });
    register_format("exp_d84",
                    [](backup_host& w, const std::string& target) { return exp_d84(w, target); });
    register_format("imp_ravendul", [s](backup_host& w, const std::string& file) {
        auto pending = imp_ravendul(s->bills(w), w, file, true);
        // Null means failure; an empty list is a success with nothing left to wait for.
        if (!pending) return false;
        // A new document has no engine yet: its quantities wait for it.
        if (!pending->empty() && s->after_calc)
            s->after_calc(w, [&w, changes = std::move(*pending)](calc_interface& calc) {
                // Runs later, so the step owns the moved changes, but the window is held by
                // reference and must still exist.
                carry_quantities(w.session().select(w.name()), calc, changes);
                return true;
            });
        return true;
    });
}

} // namespace tarnok::estimates
