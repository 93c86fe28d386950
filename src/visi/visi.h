#pragma once
// `visi`: the program's one client of the VISI project store ("TarnokProject"), made at
// start and kept until exit. Through the VISI component it logs in, lists and opens
// projects, and fetches a transaction's newest document file and opens it in a document
// window. Every operation that talks to the component empties `fout` first and leaves
// its error text there on failure.

#include "app/procedures/visi_service.h"
#include "platform/net/http.h"
#include "platform/visi/helper.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace xbase {
class session;
}

namespace tarnok {

class backup_host;
class visi;

// The active document window as the client stores it.
struct visi_document
{
    bestekinstellingen* visilocals = nullptr;
    std::string originalfilename;
    // Remembers the table's filter and the current key in order `zp1`; the call given back
    // selects the table again with them, puts the instruction rows back and repaints.
    std::function<std::function<void()>()> keep_view;
    // The window that writes the attachment; `koppeltabel` of the window into the temp
    // folder's value table.
    backup_host* window = nullptr;
    std::function<void(const std::filesystem::path& temp_folder)> koppeltabel{};
};

// Puts the window table's view back when the scope ends, also after an error.
class visi_view_keeper
{
public:
    explicit visi_view_keeper(visi_document& w) : restore_(w.keep_view ? w.keep_view() : nullptr)
    {
    }
    ~visi_view_keeper() { restore(); }
    void restore()
    {
        if (restore_) std::exchange(restore_, nullptr)();
    }
    visi_view_keeper(const visi_view_keeper&) = delete;
    visi_view_keeper& operator=(const visi_view_keeper&) = delete;

private:
    std::function<void()> restore_;
};

// What the message editor of a store is opened with.
struct visi_message
{
    bool reply = false;
    std::string transnr, attachment, extension, kind, part, caption;
    bool nieuw = false;
};

// The attachment name of a store and whether the document counts as new: the rest of a
// "NIEUW: " name, "Nieuw bestek" for a new document's running number, else the file name.
std::pair<std::string, bool> visi_attachment(const std::string& originalfilename);

// The parts of the client that fill and show messages and the store: the value table
// (`koppeltabel`), the message editor (`berichtmaken`), the document, transaction and
// project choosers and the VISI screen: the client's windows (`visi_windows`, which the
// program installs). Without them `cancelled_visi_parts` answers:
// nothing is stored or opened, and each editor or chooser counts as cancelled.
class visi_parts
{
public:
    virtual ~visi_parts() = default;
    virtual void koppeltabel(visi& client, visi_document& window) = 0;
    // Modal; sets the client's `annuleren`, and its `transnr` after a send.
    virtual void berichtmaken(visi& client, visi_document& window, const visi_message& m) = 0;
    // The document chooser of "Openen uit TarnokProject...".
    virtual void openen(visi& client) = 0;
    // The transaction chooser in its document mode; sets `annuleren`.
    virtual void opslaanals(visi& client, const std::string& caption) = 0;
    // Sets `projectid` and `projectnaam`.
    virtual void projectkiezen(visi& client) = 0;
    virtual bool visischermopen() const = 0;
    // Restores and activates the open screen, else makes and shows one.
    virtual void visischermopenen(visi& client) = 0;
    // The open screen's print (1 overview, 2 message, 3 diagram), refresh and new
    // transaction; nothing without one.
    virtual void visischerm_afdrukken(int /*what*/) {}
    virtual void visischerm_verversen() {}
    virtual void visischerm_nieuw() {}
};

class cancelled_visi_parts : public visi_parts
{
public:
    void koppeltabel(visi&, visi_document&) override {}
    void berichtmaken(visi& client, visi_document&, const visi_message&) override;
    void openen(visi&) override {}
    void opslaanals(visi& client, const std::string&) override;
    void projectkiezen(visi&) override {}
    bool visischermopen() const override { return false; }
    void visischermopenen(visi&) override {}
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
    // The program's request options (its proxy settings), asked for each connection.
    std::function<net::options()> request_options;
    std::filesystem::path ca_file; // trusted CAs instead of the system store (tests)
    // The process's temp folder: fetched files and the project list `visiproj`.
    std::filesystem::path temp_folder;
    xbase::session* session = nullptr;
    // `oapp.doform("bestek1", path)`; the `visilocals` of the document window it opened,
    // nullptr when none opened.
    std::function<bestekinstellingen*(const std::string& path)> open_document;
    // The active document window; none without one.
    std::function<std::optional<visi_document>()> active_document;
    // The client's windows; none: `cancelled_visi_parts`.
    std::shared_ptr<visi_parts> parts;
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
    // "Openen uit TarnokProject...".
    void openen();
    // "Opslaan in TarnokProject..." of the active document window; false only when the
    // message editor was cancelled.
    bool opslaan();
    // The value table of the window and the message editor of its document, a reply in
    // `transaction` or a new transaction's first message; sets `annuleren`.
    void bewaren(visi_document& window, bool reply, const std::string& transaction);
    // "Opslaan als in TarnokProject..."; false only when cancelled.
    bool opslaanals();
    void visischermopenen();
    bool visischermopen() const;
    void visischermafdrukken(int what);
    void visischermverversen();
    void visischermnieuw();
    void projectkiezen();
    // The store's overview of the project's transactions into `transactiesxml`.
    void bestanden();

    std::string fout, url, inlogname, password, projectid, projectnaam, transnr, messnr,
        bestandsnaam, waarschuwing, transactiesxml, koppelitem;
    bool visierror = false, tarnokproject = false, vizodovazo = false, annuleren = false;
    // The VISI screen is the active window.
    bool visischermactief = false;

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
