#pragma once
// The exclusive hold an import takes on master tables it rewrites. It closes the shared
// aliases, reopens their files exclusively under the same aliases and orders and copies
// the table files (dbf, fpt, cdx) into the temp folder. finish() rebuilds their tags
// with `indexrebuild` and reopens them shared; a hold that ends without finish() (an
// error on the way) puts the copies back first, so that a failed import leaves the
// tables as they were. Either way the aliases are open shared afterwards.

#include "imports/import_env.h"

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarnok {

// A name in the temp folder for a copy of `original` that no other run uses.
std::filesystem::path scratch_path(const std::filesystem::path& temp,
                                   const std::filesystem::path& original);

// The message of a refused hold.
extern const char* const tables_in_use_message;
// The message of a hold whose backup copies could not be made.
extern const char* const backup_failed_message;
// The message of a hold put back because its tags could not be rebuilt.
extern const char* const not_updated_message;
// The message of a table file that could not be put back: the file and the copy that
// holds it as it was.
std::string put_back_failed(const std::filesystem::path& file, const std::filesystem::path& copy);

class master_hold
{
public:
    struct shared_table
    {
        std::string alias, order, stem; // "tari", "tari_n", "_element"
    };
    static shared_table element_table() { return {"tari", "tari_n", "_element"}; }
    static shared_table link_table() { return {"pm", "pmn", "_koppeling"}; }

    // Told which engine error refused which table (its stem); by default the standing
    // message.
    using refusal = std::function<void(int error, const std::string& stem)>;
    // Refused (another workstation holds a table) or without its copies (the temp folder
    // refuses them): tells the user, leaves the shared tables open as they were and no
    // copy behind, and held() is false.
    master_hold(const import_env& env, std::vector<shared_table> tables, refusal refused = {});
    ~master_hold();
    master_hold(const master_hold&) = delete;
    master_hold& operator=(const master_hold&) = delete;

    bool held() const noexcept { return held_; }
    // The import is complete: tags rebuilt, shared again, copies removed.
    void finish();
    // As finish(), but a rebuild that fails (it throws, or passes a table over after its
    // own message) puts every table back as the hold found it and tells the user: false.
    [[nodiscard]] bool finish_or_restore();

private:
    struct entry
    {
        shared_table s;
        std::filesystem::path file;
        std::vector<std::pair<std::filesystem::path, std::filesystem::path>> copies; // file, copy
    };
    // Closes the tables, rebuilds their tags and reopens them shared; false when the
    // rebuild passed a table over or ended early.
    bool rebuild_tags();
    void release() noexcept;
    void reopen_shared(const entry& e) noexcept;
    // Puts the copies back; a file it cannot put back is told (put_back_failed) and its copy
    // kept: false.
    bool restore() noexcept;

    const import_env& env_;
    std::vector<entry> entries_;
    std::string selected_;
    bool held_ = false;
};

// Deletes the rows of `set` (of `level` only when given) from the table held under
// `alias` and packs it with its memo file.
void delete_set_rows(xbase::session& s, const std::string& alias, double set,
                     const std::string& level = {});

} // namespace tarnok
