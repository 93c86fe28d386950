// Linked into every test and bench executable: the process gets a home, configuration,
// cache, data, runtime and temp folder of its own before any code reads them, and a working
// folder of its own, so that executables run side by side never meet in the user's temp
// folder, settings or sockets, nor over a file named without a folder; they go when the
// process ends. A process started by such a process (a test's helper or
// the program under test) keeps the folders it was handed, so that a test decides itself
// which of its processes share them.

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* marker = "TARNOK_OWN_FOLDERS";

// Plain storage: set before the ordinary static initialisers run, so it must need none.
char root[4096];
pid_t maker;

struct folder
{
    const char* variable;
    const char* name;
    mode_t mode;
};

// The user's folders are the user's alone (the runtime folder is refused otherwise); the
// temp folder is open to all, as the system's, for a test that runs a step as another user.
constexpr std::array<folder, 6> folders{{{"HOME", "home", 0700},
                                         {"XDG_CONFIG_HOME", "config", 0700},
                                         {"XDG_CACHE_HOME", "cache", 0700},
                                         {"XDG_DATA_HOME", "data", 0700},
                                         {"XDG_RUNTIME_DIR", "runtime", 0700},
                                         {"TMPDIR", "tmp", 01777}}};

[[noreturn]] void give_up(const char* what)
{
    std::fprintf(stderr, "own folders: %s: %s\n", what, std::strerror(errno));
    std::_Exit(1);
}

void remove_own_folders()
{
    // A forked child that ends through exit() is not the folders' owner.
    if (getpid() != maker) return;
    std::error_code ec;
    if (std::filesystem::remove_all(root, ec) != static_cast<std::uintmax_t>(-1)) return;
    // A test may leave a folder it made unwritable: opened up, it goes too.
    namespace fs = std::filesystem;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, ec);
    fs::remove_all(root, ec);
}

// Before the default-priority initialisers of the executable and its static libraries.
__attribute__((constructor(101))) void make_own_folders()
{
    const char* handed = std::getenv(marker);
    if (handed && *handed && access(handed, F_OK) == 0) return;
    const char* base = std::getenv("TMPDIR");
    if (!base || !*base || access(base, W_OK) != 0) base = "/tmp";
    if (std::snprintf(root, sizeof root, "%s/tarnok-test-XXXXXX", base) >=
        static_cast<int>(sizeof root))
        give_up("temp folder name too long");
    if (!mkdtemp(root)) give_up(root);
    // Passable, not readable, for the other users the temp folder serves.
    if (chmod(root, 0711) != 0) give_up(root);
    maker = getpid();
    std::atexit(remove_own_folders);
    for (const folder& f : folders) {
        char path[sizeof root + 16];
        std::snprintf(path, sizeof path, "%s/%s", root, f.name);
        if (mkdir(path, 0700) != 0 || chmod(path, f.mode) != 0) give_up(path);
        setenv(f.variable, path, 1);
    }
    char work[sizeof root + 16];
    std::snprintf(work, sizeof work, "%s/work", root);
    if (mkdir(work, 0700) != 0 || chdir(work) != 0) give_up(work);
    setenv(marker, root, 1);
}

} // namespace
