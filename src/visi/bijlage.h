#pragma once
// The document written as the attachment of a VISI message, to the path the editor control
// names: under a lock of this window, through the window's ordinary save, after which the
// window bears the attachment's name. Another user's lock at the path refuses the save.

#include <string>

namespace tarnok {

class backup_host;

// The window's new name: `name` with ".bst" unless its extension is bst in any case.
std::string attachment_window_name(const std::string& name);

// False when nothing was written (another user's lock, said in a message; a failed save).
bool save_attachment(backup_host& window, const std::string& file, const std::string& name);

} // namespace tarnok
