#include "app/procedures/update_install.h"

#include "app/procedures/tarnokservice.h"
#include "platform/crypto/signature.h"
#include "platform/net/http.h"
#include "platform/registry/registry.h"
#include "platform/text/strings.h"

#include <QProcess>
#include <QString>

#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

const char* const not_fetched = "De update kan niet opgehaald worden.";
const char* const not_signed =
    "De update is niet ondertekend door Zandrel & Pormis en wordt niet gestart.";

bool start_detached(const fs::path& program)
{
    std::error_code ec;
    fs::permissions(program, fs::perms::owner_exec, fs::perm_options::add, ec);
    return QProcess::startDetached(QString::fromStdString(program.string()), {});
}

void write_hints(registry::store& reg, const install_context& c)
{
    const char* const key = "Software\\WinRAR SFX";
    const std::string program = c.program_folder.string();
    reg.write_string(registry::hive::current_user, key, "zoek de RAW Programmamap op a.u.b.",
                     program);
    reg.write_string(registry::hive::current_user, key,
                     "zoek de Z&P Tarnok Programmamap op a.u.b.", program);
    if (c.datamap) {
        std::string data = c.data_folder.string();
        while (data.size() > 1 && (data.back() == '/' || data.back() == '\\'))
            data.pop_back();
        reg.write_string(registry::hive::current_user, key, "datamap", data);
    }
}

} // namespace

std::string download_and_start(const std::string& installer, const std::string& log,
                               const install_context& c)
{
    if (!c.service) return not_fetched;
    const std::string server = c.service->gethttpserver().value_or("");
    if (!net::is_https_address(server)) return not_fetched;
    const std::string address = server + text::strtran(installer, " ", "%20");
    const fs::path target = c.temp_folder / installer;
    const fs::path signature = c.temp_folder / (installer + ".sig");
    std::error_code ec;
    auto discard = [&] {
        fs::remove(target, ec);
        fs::remove(signature, ec);
    };
    const net::options o = c.service->request_options();
    if (!net::download(address, target, c.progress, o).ok() ||
        !net::download(address + ".sig", signature, {}, o).ok()) {
        discard();
        return not_fetched;
    }
    if (!crypto::verify_detached(target, signature, c.public_key)) {
        discard();
        return not_signed;
    }
    fs::remove(signature, ec);
    if (c.reg) write_hints(*c.reg, c);
    c.service->setlog(log);
    const bool started = c.start ? c.start(target) : start_detached(target);
    return started ? std::string() : not_fetched;
}

} // namespace tarnok
