#include "platform/registry/file_types.h"

#include "platform/registry/atomic_file.h"
#include "platform/text/strings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace registry {

namespace {

bool has_control_char(std::string_view text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// The escapes of a string value in a desktop entry.
std::string desktop_string(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

// The program path as one quoted argument of Exec; the desktop-entry string escapes are
// applied on top of the quoting, as the desktop-entry rules for Exec require.
std::string exec_argument(const std::string& program)
{
    std::string quoted = "\"";
    for (char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    return desktop_string(quoted + "\"");
}

bool usable(const program_entry& program, const std::vector<file_type>& types)
{
    auto plain_name = [](std::string_view s) {
        return !s.empty() && !has_control_char(s) && s.find('/') == std::string_view::npos;
    };
    if (!plain_name(program.id) || program.name.empty() || has_control_char(program.name) ||
        !program.program.is_absolute() || has_control_char(program.program.string()) ||
        has_control_char(program.icon) || types.empty())
        return false;
    return std::all_of(types.begin(), types.end(), [&](const file_type& t) {
        return plain_name(t.extension) && t.extension.find('*') == std::string::npos &&
               t.mime_type.find('/') != std::string::npos && !has_control_char(t.mime_type) &&
               t.mime_type.find(';') == std::string::npos && !has_control_char(t.description) &&
               !has_control_char(t.icon);
    });
}

// The MIME types in the order they first appear, each with its types.
std::vector<std::vector<const file_type*>> by_mime_type(const std::vector<file_type>& types)
{
    std::vector<std::vector<const file_type*>> groups;
    for (const auto& t : types) {
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const auto& g) { return g.front()->mime_type == t.mime_type; });
        if (it == groups.end())
            groups.push_back({&t});
        else
            it->push_back(&t);
    }
    return groups;
}

std::string desktop_entry(const program_entry& program,
                          const std::vector<std::vector<const file_type*>>& groups)
{
    std::string out = "[Desktop Entry]\nType=Application\n";
    out += "Name=" + desktop_string(program.name) + "\n";
    out += "Exec=" + exec_argument(program.program.string()) + " %f\n";
    if (!program.icon.empty()) out += "Icon=" + desktop_string(program.icon) + "\n";
    out += "Terminal=false\nMimeType=";
    for (const auto& g : groups)
        out += desktop_string(g.front()->mime_type) + ";";
    return out + "\n";
}

std::string mime_package(const std::vector<std::vector<const file_type*>>& groups)
{
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const auto& g : groups) {
        const file_type& first = *g.front();
        out += "  <mime-type type=\"" + text::xml_escaped(first.mime_type) + "\">\n";
        if (!first.description.empty())
            out += "    <comment>" + text::xml_escaped(first.description) + "</comment>\n";
        if (!first.icon.empty())
            out += "    <icon name=\"" + text::xml_escaped(first.icon) + "\"/>\n";
        for (const file_type* t : g)
            out += "    <glob pattern=\"*." + text::xml_escaped(t->extension) + "\"/>\n";
        out += "  </mime-type>\n";
    }
    return out + "</mime-info>\n";
}

// Runs a program found on PATH with separate arguments, never through a shell.
bool run(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

std::filesystem::path default_data_home()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data == '/') return data;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = ::getpwuid(::geteuid());
        home = pw ? pw->pw_dir : "/";
    }
    return std::filesystem::path(home) / ".local" / "share";
}

bool associate(const program_entry& program, const std::vector<file_type>& types,
               const std::filesystem::path& data_home)
{
    if (!usable(program, types)) return false;
    auto groups = by_mime_type(types);
    // Both are public description files, readable by the desktop's other programs.
    return write_file_atomically(data_home / "mime" / "packages" / (program.id + ".xml"),
                                 mime_package(groups), 0644) &&
           write_file_atomically(data_home / "applications" / (program.id + ".desktop"),
                                 desktop_entry(program, groups), 0644);
}

bool refresh_desktop_databases(const std::filesystem::path& data_home)
{
    bool mime = run({"update-mime-database", (data_home / "mime").string()});
    run({"update-desktop-database", (data_home / "applications").string()});
    return mime;
}

} // namespace registry
