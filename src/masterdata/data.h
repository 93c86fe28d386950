#pragma once
// `data`, held as `oapp.data`: finds elements (`tari`) and build-ups (`pm`) in the shared
// tables of a session for the rest of the program. It keeps nothing between calls. A
// look-up leaves the selected table and the orders of `tari`, `pm` and `calcsets` as they
// were; after true the table looked in stands on what was found.

#include "document/master_data.h"

#include <filesystem>
#include <functional>
#include <string>

namespace xbase {
class session;
}

namespace tarnok {

class data : public master_data
{
public:
    // `extelementnr` answers the program-wide switch when a caller leaves the external
    // numbering out; `data_folder` is where `calcsets` is opened from when it is not open.
    data(xbase::session& s, std::filesystem::path data_folder,
         std::function<bool()> extelementnr = {});

    bool zoekelement(calcset_argument calcset, std::string_view level, std::string_view number,
                     std::optional<bool> external = std::nullopt) override;
    bool zoekkoppeling(calcset_argument calcset, std::string_view level,
                       std::string_view number) override;
    xbase::table* master_table(std::string_view alias) override;

    // Checks and repairs every element and build-up (heading flags, productions of
    // build-up rows) and answers the log, one header per calculation set.
    std::string repareren();

private:
    bool set_active(double calcset);
    xbase::table* calcsets();

    xbase::session& s_;
    std::filesystem::path data_folder_;
    std::function<bool()> extelementnr_;
};

} // namespace tarnok
