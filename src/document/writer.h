#pragma once
// The document writer `bestekopslaan`: writes a window's working set to its document
// file, as a container or as plain files, with a roll-back of the previous file set.
//
// The caller has written the settings records and closed the document table and its
// companions; the working set is only read. On failure the previous document file and
// its side files are as they were before the call.

#include <filesystem>
#include <functional>
#include <string>

namespace tarnok {

class zipfll;

// What the writer needs of the program around it.
struct save_environment
{
    bool zip = false;                    // oapp.global.zip: the container can be written
    std::filesystem::path datadirectory; // oapp.global.datadirectory
    // The question box (xakkoord): text, title, button code.
    std::function<void(const std::string&, const std::string&, int)> xakkoord;
};

// Writes the working set `lctmppathfile` to the document `lcpathfile` (both without
// extension); `tnactie` 1 save, 2 save as, 3 mail copy. A container is tried when
// `tlzippen`, the environment's switch and `zip` allow it; otherwise, or when it fails,
// the files are copied. Side files that a plain table of the same stem with another main
// extension owns are never written: such a set is packed, or not written at all.
// True only when every file of the working set reached the target.
// A failure shows "Het opslaan is mislukt." (actions 1 and 2) and answers false.
bool bestekopslaan(zipfll* zip, const std::string& lctmppathfile, const std::string& lcpathfile,
                   bool llsjabloon, bool tlzippen, int tnactie, const save_environment& env);

// The extension of the document file `lcpathfile` will get: ".dbf" for the registration
// forms of the data folder, ".zpd" for a template, ".bst" otherwise.
std::string document_extension(const std::string& lcpathfile, bool llsjabloon,
                               const std::filesystem::path& datadirectory);

namespace document_testing {
// Makes every plain file copy after the first `copies` fail, until reset with -1.
void fail_copy_after(int copies);
} // namespace document_testing

} // namespace tarnok
