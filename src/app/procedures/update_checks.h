#pragma once
// The parts of the update checks that decide: whether a periodic check is due, how two
// versions compare, and the plan master data's check (`checkdataupdate`).

#include "app/procedures/versions.h"
#include "platform/text/date.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

class tarnokservice;

// A version answered by the service: digits and points only ("8.1.2"), optionally led by
// the marker letter "B" or "O" for a program version. Anything else is no version, so that
// it never reaches a file name or an address.
bool is_version(std::string_view v);

// A periodic check is due on or after the last check plus the period; without a last
// check it is due.
bool update_due(text::date today, text::date updatedatum, double checkupdateperiode);

struct data_update_context
{
    tarnokservice* service = nullptr;
    std::filesystem::path datadirectory;
    // Asks the question (with the release notes, empty for none); true for "J".
    std::function<bool(const std::string& question, const std::string& notes)> ask;
    // Downloads and starts the installer of that name; the error text, empty when started.
    std::function<std::string(const std::string& installer, const std::string& log)> install;
};

// "vgplan" only: 0 when the installed plan data (vgabomav.dbf, field version; "0" when
// missing) are current or the service gave no version, else 1 after the offer.
int checkdataupdate(std::string_view kind, const data_update_context& context);

struct update_check_context
{
    tarnokservice* service = nullptr;
    bool periodic = false; // the check at start; false: the Help menu's
    bool checkupdates = true;
    double checkupdateperiode = 7;
    text::date today, updatedatum;
    std::function<void(text::date)> store_updatedatum;
    bool isbeheerder = false, isvgplan = false;
    // Asks the offer (with the release notes, empty for none) under `code`; true for "J".
    // None: the question box.
    std::function<bool(const std::string& question, const std::string& notes, int code)> ask;
    std::function<std::string(const std::string& installer, const std::string& log)> install;
    // The plan data check of a manual check (checkdataupdate "vgplan").
    std::function<int()> checkdataupdate;
};

// `checkupdate`: the newest program version from the service, compared with ours, and the
// offer to install it. A periodic check is silent on every failure, and stores today as
// "updatedatum" only once the service answered.
void checkupdate(const update_check_context& context);

} // namespace tarnok
