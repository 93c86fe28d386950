#pragma once
// `visi`: the program's one client of the VISI project store ("TarnokProject"), made at
// start and kept until exit. Through the VISI component it logs in, lists and opens
// projects, and fetches a transaction's newest document file and opens it in a document
// window. Every operation that talks to the component empties `fout` first and leaves
// its error text there on failure.

#include "platform/net/http.h"
#include "platform/visi/helper.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace xbase {
class session;
}

namespace tarnok {

// `visilocals` of a document window: the transaction its document was fetched from or
// last stored in, and whether it holds an older file of that transaction. Never stored in
// the document.
struct bestekinstellingen
{
    std::string transnr;
    bool oudeversie = false;
};

// What the client reads and calls of the program.
struct visi_env
{
    // A key of the INI file's section "visi".
    std::function<std::string(const std::string& key)> ini;
    // The user settings, and storing one (the password in protected form).
    std::function<std::string(const std::string& key)> setting;
    std::function<void(const std::string& key, const std::string& value)> store_setting;
    // The log-in dialog `frmdrawinloggen`: "name|password", empty when cancelled.
    std::function<std::string(const std::string& name, const std::string& password,
                              const std::string& caption)>
        log_in;
    // The proxy of the settings (`proxyserver`, `proxyname`, `proxypassword`).
    std::string proxyserver, proxyname;
    std::function<std::string()> proxypassword;
    std::filesystem::path ca_file; // trusted CAs instead of the system store (tests)
    // The process's temp folder: fetched files and the project list `visiproj`.
    std::filesystem::path temp_folder;
    xbase::session* session = nullptr;
    // `oapp.doform("bestek1", path)`; the `visilocals` of the document window it opened,
    // nullptr when none opened.
    std::function<bestekinstellingen*(const std::string& path)> open_document;
};

class visi
{
public:
    explicit visi(visi_env env);

    // Reads the settings and decides the state: off, component missing, no log-in, ready.
    void Init();
    // Makes the component once; empty, or the error text.
    std::string initvisi();
    void inloggen(const std::string& name, const std::string& password);
    // Fills the free table `visiproj` (`id`, `naam`) in the temp folder.
    void projectenlijst();
    void projectopenen(const std::string& project_id);
    void initnoproject();
    void initproject();
    // The document file of `transnr` (and `messnr`) fetched into the temp folder.
    void bestandophalen();
    // That file fetched and opened in a document window.
    void openbestand();

    std::string fout, url, inlogname, password, projectid, projectnaam, transnr, messnr,
        bestandsnaam, waarschuwing;
    bool visierror = false, tarnokproject = false, vizodovazo = false, annuleren = false;

    // The component, once made.
    visi_component::helper* visihelper() { return helper_ ? &*helper_ : nullptr; }
    // The path of `visiproj`.
    std::filesystem::path visiproj_file() const;

private:
    bool connected();
    net::options options() const;

    visi_env env_;
    std::optional<visi_component::helper> helper_;
};

} // namespace tarnok
