/*
 * Saves the window's document to a path given from outside by lending the window that path as its
 * file name for the length of one save. The lock is taken before the name changes, and a failure
 * puts both back.
 */
#include "visi/bijlage.h"

#include "app/procedures/questions.h"
#include "document/backup.h"
#include "document/lock_file.h"
#include "document/save_document.h"
#include "platform/text/strings.h"

#include <filesystem>

namespace tarnok {

namespace fs = std::filesystem;

std::string attachment_window_name(const std::string& name)
{
    // "plan.BST" stays as it is; "plan.doc" becomes "plan.doc.bst".
    return text::lower(fs::path(name).extension().string()) == ".bst" ? name : name + ".bst";
}

bool save_attachment(backup_host& window, const std::string& file, const std::string& name)
{
    const lock_owner me = identity_owner(window.files().identity);
    if (const auto lock = read_lock(file); lock && !same_user(*lock, me)) {
        xakkoord(file + "\rDit bestand is in gebruik bij iemand anders:\r\rMachine: " +
                     lock->machine + "\rNaam: " + lock->username,
                 "Bestek opslaan", 48);
        return false;
    }
    // Kept so that a failed save can give the window its old name back.
    const std::string before = window.originalfilename();
    // Our own lock (an earlier attachment of this user) is replaced by this window's.
    remove_lock(file);
    lock_owner mine = me;
    mine.tempfile = fs::path(window.temporyfilename()).filename().string();
    mine.working = window.temporyfilename() + ".bst";
    if (write_lock(file, mine) != lock_outcome::written) {
        xakkoord(file + "\rHet bestand kan niet worden vergrendeld.", "Bestek opslaan", 48);
        return false;
    }
    // `savebestek` is handed no path, so the target reaches it through the window's name.
    window.set_originalfilename(file);
    if (!savebestek(window)) {
        remove_lock(file);
        window.set_originalfilename(before);
        return false;
    }
    // On success the lock stays at `file`, while the window shows the message's name for it.
    window.set_originalfilename(attachment_window_name(name));
    window.setwindowcaption();
    // The structure pane names its root by the file too, as after a save-as.
    window.zoeken_bijwerken(3, {});
    return true;
}

} // namespace tarnok
