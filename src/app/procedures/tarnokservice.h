#pragma once
// `tarnokservice`: the client of the maker's web service (SOAP over HTTPS, described by
// its WSDL): the usage and error lines sent with the user's consent, and the operations
// that give versions, release notes and addresses. The maker's COM wrapper does not exist
// here; the generic SOAP client always serves. Failures are answers, never errors.

#include "platform/net/soap.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarnok {

// The proxy settings of the program (`proxy`, `proxyauto`, `proxyserver`, `proxyname`,
// `proxypassword`), as every outside service reads them.
struct proxy_settings
{
    bool proxy = false, proxyauto = false;
    std::string server, name;
    // The proxy password, decrypted only for the request that needs it.
    std::function<std::string()> password;
    std::filesystem::path ca_file{}; // trusted CAs instead of the system store (tests)
};

// The request options of a call through those settings: no proxy, the desktop's proxy
// (`proxyauto`, no server, or `automatic`), or the server with its user and password.
net::options request_options(const proxy_settings& p, bool automatic = false);

// What the client reads of the settings and the run.
struct tarnokservice_settings
{
    std::string url; // the WSDL address
    bool proxy = false, proxyauto = false;
    std::string proxyserver, proxyname;
    // The proxy password, decrypted only for the request that needs it.
    std::function<std::string()> proxypassword;
    bool tarnoklog = false; // the user's consent to send usage and error lines
    std::string versie, username, company;
    // The modules and components of the summary.
    bool v_isbestek = false, iscalc = false, isadmin = false, isvgplan = false;
    bool isnacalculatie = false, isnacalculatie2 = false, isrisico = false;
    bool iskoppelingword = false, iskoppelingexcel = false, iskoppelingautocad = false;
    bool vsview = true, pdf = true, zip = true, flexcell = true, wspell = true;
    std::string crowlicentienr, winversie;
    std::filesystem::path ca_file; // trusted CAs instead of the system store (tests)
    // The operating system's connection state; none: connected.
    std::function<bool()> connected;
    // Stores the user setting "proxyauto" once the automatic proxy was found to work.
    std::function<void(bool)> store_proxyauto;
    // The time of day of a usage line ("hh:mm:ss"); none: the clock.
    std::function<std::string()> now;
    // The installation's default addresses of the online help and the forum.
    std::string wiki_default, forum_default;
    // The desktop's open action for a web address (errors ignored).
    std::function<void(const std::string& url)> open_address;
    // The help window on an address, through the form manager.
    std::function<void(const std::string& url)> show_help;
};

class tarnokservice
{
public:
    // The identification that the service's checkservice answer begins with.
    static constexpr std::string_view identification = "Z&P TarnokService";

    explicit tarnokservice(tarnokservice_settings settings);

    // Makes the client when there is none: empty when the service is ready, else the
    // error text; a failure sets `soaperror` for the run.
    std::string soapinit();
    // A usage line, an error report (`error`) or the run's summary (`summary`).
    void setlog(std::string_view text, bool error = false, bool summary = false);

    // Whether a client can be made at all: a service address is set up and the SOAP
    // client of the web layer is there. Nothing is asked of the service.
    bool checksoap() const;
    // The release notes, the online help and the forum at the addresses the service
    // gives; only http and https addresses are opened.
    void updatenotes();
    void wiki();
    void forum();

    // The service's operations; nothing when no text came back.
    std::optional<std::string> checkservice();
    std::optional<std::string> getversion();
    std::optional<std::string> getreleasenotes();
    std::optional<std::string> gethttpserver();
    std::optional<std::string> getextra(std::string_view key);
    std::optional<std::string> getversiondata(std::string_view file);
    std::optional<std::string> getreleasenotesdata(std::string_view file);

    // The request options of the service's calls and downloads: CA file, proxy.
    net::options request_options() const;

    bool soaperror = false;
    std::string message; // the usage lines of the run
    tarnokservice_settings settings;

private:
    std::optional<std::string> call(std::string_view operation, net::soap_parameters p);
    bool identified();
    std::string summary_text() const;

    std::optional<net::soap_service> client_;
    bool automatic_proxy_ = false;
};

} // namespace tarnok
