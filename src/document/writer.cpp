#include "document/writer.h"

#include "document/container.h"
#include "platform/files/on_disk.h"
#include "platform/files/replace.h"
#include "platform/text/strings.h"

#include <fstream>
#include <system_error>
#include <vector>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

int fail_copy_limit = -1;
int copies_done = 0;

bool file_exists(const fs::path& p)
{
    std::error_code ec;
    return fs::exists(p, ec);
}

bool copy_one(const fs::path& from, const fs::path& to)
{
    if (fail_copy_limit >= 0 && copies_done >= fail_copy_limit) return false;
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
    ++copies_done;
    return true;
}

struct file_pair
{
    fs::path working;
    fs::path target;
};

// The twelve files of a document set: working file and target file, main table first.
std::vector<file_pair> document_files(const std::string& working, const std::string& target,
                                      const std::string& ext)
{
    std::vector<file_pair> v;
    for (auto& suffix : working_set_suffixes()) {
        const bool main = suffix == ".bst";
        v.push_back({fs::u8path(working + suffix), fs::u8path(target + (main ? ext : suffix))});
    }
    return v;
}

fs::path bak(const fs::path& p)
{
    return fs::path(p).concat(".bak");
}

// Copies the working set over the target; false as soon as one existing file fails.
bool copy_working_set(const std::vector<file_pair>& set, std::vector<fs::path>& written)
{
    for (std::size_t i = 0; i < set.size(); ++i) {
        const auto& f = set[i];
        // A companion is copied only when its table is there; the main table always.
        const std::size_t group = i < 3 ? 0 : 3 + (i - 3) / 3 * 3;
        if (group != 0 && !file_exists(set[group].working)) continue;
        if (i != 0 && !file_exists(f.working)) continue;
        if (!copy_one(f.working, f.target)) return false;
        written.push_back(f.target);
    }
    return true;
}

// False when a file failed; then `lost` names each former file that could not come back
// under its name, and where it is.
bool copy_plainly(const std::string& working, const std::string& target, const std::string& ext,
                  std::string& lost)
{
    const auto set = document_files(working, target, ext);
    std::error_code ec;
    std::vector<fs::path> set_aside;
    bool ok = true;
    for (auto& f : set) {
        if (!file_exists(f.target)) continue;
        fs::rename(f.target, bak(f.target), ec);
        if (ec) {
            ok = false;
            break;
        }
        set_aside.push_back(f.target);
    }
    std::vector<fs::path> written;
    ok = ok && copy_working_set(set, written) && file_exists(set.front().target);
    // The former files go only once the copies are on the disk.
    for (std::size_t i = 0; ok && i < written.size(); ++i)
        ok = files::on_disk(written[i]);
    if (ok) files::sync_folder(set.front().target.parent_path());
    if (ok) {
        for (auto& p : set_aside)
            fs::remove(bak(p), ec);
        return true;
    }
    for (auto& p : written)
        fs::remove(p, ec);
    for (auto& p : set_aside) {
        fs::rename(bak(p), p, ec);
        if (ec) lost += "\r\n" + files::put_back_failed(p, bak(p));
    }
    return false;
}

bool is_plain_table(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    char head[2] = {};
    return in.read(head, 2) && !(head[0] == 'P' && head[1] == 'K');
}

// Whether a plain table of the target's stem with another main extension (a template
// beside a document, a table beside a template) owns the side files a plain save writes.
bool side_files_of_another(const std::string& target, const std::string& ext)
{
    for (const char* other : {".bst", ".zpd", ".dbf"}) {
        if (text::lower(ext) == other) continue;
        const fs::path main = fs::u8path(target + other);
        if (file_exists(main) && is_plain_table(main)) return true;
    }
    return false;
}

} // namespace

std::string document_extension(const std::string& lcpathfile, bool llsjabloon,
                               const fs::path& datadirectory)
{
    if (!datadirectory.empty()) {
        const std::string forms = text::upper((datadirectory / "REGISTRATIEFORMULIEREN").string());
        if (text::upper(lcpathfile).rfind(forms, 0) == 0) return ".dbf";
    }
    return llsjabloon ? ".zpd" : ".bst";
}

bool bestekopslaan(zipfll* zip, const std::string& lctmppathfile, const std::string& lcpathfile,
                   bool llsjabloon, bool tlzippen, int tnactie, const save_environment& env)
{
    const std::string ext = document_extension(lcpathfile, llsjabloon, env.datadirectory);
    // Side files another document owns are never written over: such a set goes packed.
    const bool shared = side_files_of_another(lcpathfile, ext);
    if ((tlzippen || shared) && env.zip && zip &&
        zip->inpakken(lctmppathfile, lcpathfile, llsjabloon) &&
        file_exists(fs::u8path(lcpathfile + (llsjabloon ? ".zpd" : ".bst"))))
        return true;
    std::string lost;
    if (!shared && copy_plainly(lctmppathfile, lcpathfile, ext, lost)) return true;
    if (tnactie != 3 && env.xakkoord)
        env.xakkoord("Het opslaan is mislukt.\r\nProbeer het bestek onder een andere naam op te "
                     "slaan." +
                         lost,
                     "Bestek opslaan", 48);
    return false;
}

namespace document_testing {
void fail_copy_after(int copies)
{
    fail_copy_limit = copies;
    copies_done = 0;
}
} // namespace document_testing

} // namespace tarnok
