#pragma once
// What the RAW text procedures need of the program around them: the session with the
// document table, the data folder, the window that holds the document, and the few
// calls into widgets and the system (dialogs, clipboard, disk space) as replaceable
// functions, which the document window fills with the real ones and tests with a script.

#include "document/locals.h"
#include "platform/xbase/session.h"

#include "platform/text/date.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tarnok::raw {

// The three values of the registration record, kept with the document unchanged.
struct registration
{
    std::string field1, field2, field3;
    bool operator==(const registration&) const = default;
};

// The document window as the exchange sees it; `frmbestek` implements it.
class exchange_window
{
public:
    virtual ~exchange_window() = default;
    // Alias of the document table in the context's session.
    virtual std::string alias() const = 0;
    // The document's settings object; the exchange reads `s_versie`, `crownrvanbestek`,
    // `s_open`, `s_overeenkomst`, `valuta_short` and `valuta_long`.
    virtual tarnok::locals& locals() = 0;
    // The window's name.
    virtual std::string name() const = 0;
    // The registration values the document keeps for the writer.
    virtual registration registration_values() const = 0;
    virtual void set_registration_values(const registration& r) = 0;
};

struct exchange_context
{
    xbase::session& session;
    std::filesystem::path data_folder{};
    // `oapp.global.crowlicentienr` and `bestekdirectory`.
    std::string crowlicentienr{};
    std::filesystem::path bestekdirectory{};
    // `oapp.global.defaultcode_aanw`: the settlement code of an item that names none.
    std::string defaultcode_aanw = "V";
    // The date written into headers; empty: today.
    text::date today{};

    // `frmzsu`: 1 with amounts, 2 without, 0 cancelled.
    std::function<int()> frmzsu{};
    // The plain text of the system clipboard.
    std::function<std::string()> get_clipboard{};
    std::function<void(const std::string&)> set_clipboard{};
    // The file dialog for a further part of an RSU ("Open", filter "RSU-Bestanden :RSU",
    // starting in the folder); nothing when none is chosen.
    std::function<std::optional<std::filesystem::path>(const std::filesystem::path& folder)>
        pick_rsu_part{};
    // Free bytes on the drive of a path; empty: asked of the file system.
    std::function<std::uintmax_t(const std::filesystem::path&)> free_space{};
};

} // namespace tarnok::raw
