#pragma once
// The readers and writers of other file formats, found by the name the open and the
// save-as dispatch give them ("imp_rsx", "exp_gwwbestek", ...). The exchange subsystems
// fill the table; a format whose entry is missing says "Dit bestandstype kan nog niet
// worden gelezen.".

#include <functional>
#include <string>

namespace tarnok {

class backup_host;

// A reader fills the working table that is open and selected under the window's name,
// from `file`; a writer writes the window's document to `target`. Both report success.
using format_call = std::function<bool(backup_host& window, const std::string& file)>;

void register_format(const std::string& name, format_call call);
void unregister_format(const std::string& name);
// Nothing when no reader or writer of that name is registered.
const format_call* find_format(const std::string& name);

inline const char* const format_missing = "Dit bestandstype kan nog niet worden gelezen.";

} // namespace tarnok
