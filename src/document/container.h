#pragma once
// The document container `zipfll` (member `zip` of a document window): packs a working
// set into one ZIP document file and unpacks such a file into a working set.
//
// A working set is a path without extension in the temp folder whose files are the
// document table (".bst", ".cdx", ".fpt") and its companions ("admi", "versie", "wrap",
// each ".bwk", ".cdx", ".fpt"). Packing never touches the previous document file until
// the new container is complete; unpacking writes only the working set's own files and
// tells a plain document from a damaged container.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

// The suffixes of a working set in container member order; the first is the table.
const std::vector<std::string>& working_set_suffixes();

// Every file of the working set `stem` (made by `new_working_stem`): each file of its folder
// whose name begins with the stem's, whatever a container's members made of the rest.
std::vector<std::filesystem::path> working_set_files(const std::string& stem);

// A new working-set stem in `folder`: "_" and eight letters and digits that no file of
// the folder starts with and that were not handed out before in this run.
std::filesystem::path new_working_stem(const std::filesystem::path& folder);

// True for the errors of a folder that may not be written: no right, or read-only.
bool may_not_write(const std::error_code& ec);

enum class unpack_outcome {
    unpacked,    // a working set was made
    plain,       // the file is no container (or missing): the caller copies it as a table
    damaged,     // a container that cannot be read whole, or holds no document table
    no_room,     // the temp folder has no room for the working set
    not_writable // the temp folder may not be written (no right, or read-only)
};

class zipfll
{
public:
    // Packs the working set `tctemp` into `tcbestand` + `tcext` (empty: ".zpd" for a
    // template, else ".bst"). True when every file of the working set is in the new
    // container and it is in place; false leaves the previous document file and its
    // side files as they were. Unpacked leftovers of the container's stem (".cdx",
    // ".fpt", "admi.*", "versie.*", "wrap.*") are removed only after success, and not
    // while a plain table of the same stem with another extension still uses them.
    bool inpakken(const std::string& tctemp, const std::string& tcbestand, bool tlsjabloon = false,
                  const std::string& tcext = {});

    // Unpacks the container `tcbestand` (".bst", ".zpd", ".dbf", ".zip", ".zpr" used as
    // given, else ".zpd" for a template and ".bst" added) into the working set `tctemp`
    // (empty: a new stem in the temp folder). Returns the working stem + ".bst" (".zpd"
    // for a template), or "" when nothing was unpacked; `outcome()` tells why. The
    // extraction folder beside the working set is gone on every way out.
    std::string uitpakken(const std::string& tcbestand, const std::string& tctemp = {},
                          bool tlsjabloon = false);

    // The main table of a fresh unpacked copy of `tcopenbestek` in the temp folder (the
    // caller owns it), `tcopenbestek` itself when it is no container, "" when it is a
    // damaged container.
    std::string openbestand(const std::string& tcopenbestek);

    unpack_outcome outcome() const { return outcome_; }

    int aantal = 0;                      // files found in the extraction folder by the last unpack
    std::vector<std::string> abestanden; // their names

private:
    unpack_outcome outcome_ = unpack_outcome::plain;
};

// `zip.openbestand` for callers that only read a document file: the table to read (the
// file itself when plain, a fresh unpacked copy in the temp folder that the caller owns),
// nothing for a damaged container.
std::optional<std::filesystem::path> openbestand(const std::filesystem::path& document);

} // namespace tarnok
