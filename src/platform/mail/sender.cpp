#include "platform/mail/sender.h"

#include <QProcess>
#include <QStringList>

#include <system_error>

namespace mail {

namespace fs = std::filesystem;

namespace {

QStringList qt_args(const std::vector<std::string>& args)
{
    QStringList out;
    for (const std::string& a : args)
        out << QString::fromStdString(a);
    return out;
}

class process_launcher final : public launcher
{
public:
    std::optional<std::string> output_of(const std::string& program,
                                         const std::vector<std::string>& args) override
    {
        QProcess p;
        p.start(QString::fromStdString(program), qt_args(args));
        if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            p.kill();
            p.waitForFinished(1000);
            return std::nullopt;
        }
        return p.readAllStandardOutput().toStdString();
    }

    bool start(const std::string& program, const std::vector<std::string>& args) override
    {
        return QProcess::startDetached(QString::fromStdString(program), qt_args(args));
    }
};

std::string trimmed(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    return s;
}

// A file name made from the subject: characters that file systems or mail
// programs stumble over become "_".
std::string file_stem(const std::string& subject)
{
    std::string stem;
    for (unsigned char c : subject)
        stem += (c < 32 || std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) !=
                               std::string_view::npos)
                    ? '_'
                    : static_cast<char>(c);
    while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.'))
        stem.pop_back();
    if (stem.size() > 100) stem.resize(100);
    return stem.empty() ? "bericht" : stem;
}

fs::path free_name(const fs::path& folder, const std::string& stem)
{
    std::error_code ec;
    fs::path p = folder / (stem + ".eml");
    for (int i = 2; fs::exists(p, ec); ++i)
        p = folder / (stem + " (" + std::to_string(i) + ").eml");
    return p;
}

std::vector<std::string> xdg_email_args(const message& m)
{
    std::vector<std::string> args{"--utf8"};
    for (const std::string& cc : m.cc)
        if (const std::string a = plain_address(cc); !a.empty())
            args.insert(args.end(), {"--cc", a});
    args.insert(args.end(), {"--subject", m.subject, "--body", m.body});
    for (const fs::path& file : m.attachments)
        args.insert(args.end(), {"--attach", fs::absolute(file).string()});
    for (const std::string& to : m.to)
        if (const std::string a = plain_address(to); !a.empty()) args.push_back(a);
    return args;
}

} // namespace

launcher& system_launcher()
{
    static process_launcher l;
    return l;
}

result hand_over(const message& m, const fs::path& save_folder, launcher& run)
{
    result r;
    const std::optional<std::string> handler =
        run.output_of("xdg-mime", {"query", "default", "x-scheme-handler/mailto"});
    if (handler && !trimmed(*handler).empty() && run.start("xdg-email", xdg_email_args(m))) {
        r.how = outcome::handed_over;
        return r;
    }
    std::error_code ec;
    fs::create_directories(save_folder, ec);
    const fs::path saved = free_name(save_folder, file_stem(m.subject));
    if (!write_eml(m, saved)) {
        r.error = "Het bericht kon niet worden bewaard: " + saved.string();
        return r;
    }
    r.how = outcome::saved;
    r.eml = saved;
    return r;
}

result send(const message& m, bool with_dialog, const settings& s, const fs::path& save_folder,
            launcher& run)
{
    if (!with_dialog && !s.smtp_relay.empty()) return send_smtp(m, s);
    return hand_over(m, save_folder, run);
}

} // namespace mail
