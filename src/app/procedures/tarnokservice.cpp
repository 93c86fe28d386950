/*
 * Keeps one SOAP client for the run and sends the service's operations through it. soapinit reads
 * the WSDL, makes the client and accepts it only when checkservice answers with the expected
 * identification; the operations go through call, which gives nothing until that client exists.
 * Callers therefore run soapinit before asking for versions, notes or addresses. A failure there
 * sets soaperror, which setlog, wiki and forum test to avoid trying again. Usage lines gather in
 * message and go out once more as part of the summary.
 */
#include "app/procedures/tarnokservice.h"

#include "app/procedures/error_resume.h"
#include "app/procedures/questions.h"
#include "platform/net/http.h"

#include <QTime>

namespace tarnok {

namespace {

const char* const no_connection = "Er is geen internet-verbinding.";
const char* const not_reached = "De Z&P Tarnok Webservice kan niet benaderd worden.";
const char* const not_called = "De Z&P Tarnok Webservice kan niet aangeroepen worden.";

// An answer that may be opened: a web address; anything else counts as none.
std::optional<std::string> web_address(std::optional<std::string> answer)
{
    if (answer && net::is_web_address(*answer)) return answer;
    return std::nullopt;
}

} // namespace

tarnokservice::tarnokservice(tarnokservice_settings s) : settings(std::move(s)) {}

// The explicit proxy is used only when `proxy` is on, `proxyauto` and `automatic` are off and a
// server is named; a proxy without a server falls back to the desktop's.
net::options request_options(const proxy_settings& p, bool automatic)
{
    net::options o;
    o.ca_file = p.ca_file;
    o.timeout_ms = 30000;
    if (!p.proxy) return o;
    if (p.proxyauto || automatic || p.server.empty()) {
        o.system_proxy = true;
        return o;
    }
    net::proxy via{p.server, p.name, {}};
    // Without a user name the password function is not called, so nothing is decrypted needlessly.
    if (!via.user.empty() && p.password) via.password = p.password();
    o.via = std::move(via);
    return o;
}

net::options tarnokservice::request_options() const
{
    // automatic_proxy_ lets soapinit route its calls through the desktop's proxy for one attempt
    // without changing the settings.
    return tarnok::request_options({settings.proxy, settings.proxyauto, settings.proxyserver,
                                    settings.proxyname, settings.proxypassword, settings.ca_file},
                                   automatic_proxy_);
}

std::optional<std::string> tarnokservice::call(std::string_view operation, net::soap_parameters p)
{
    // soapinit relies on this order too: it stores the client before it calls identified, which
    // would otherwise get no answer.
    if (!client_) return std::nullopt;
    return net::soap_call(*client_, operation, p, request_options()).result;
}

bool tarnokservice::identified()
{
    const std::optional<std::string> answer = checkservice();
    // Only the beginning is compared, so text after the identification does not matter. No answer
    // counts as not identified.
    return answer && answer->starts_with(identification);
}

std::string tarnokservice::soapinit()
{
    // Tested before the existing client is reused, so a connection lost during the run drops the
    // client and a later success has to build it anew.
    if (settings.connected && !settings.connected()) {
        client_.reset();
        soaperror = true;
        return no_connection;
    }
    if (client_) return {};
    net::response wsdl = net::get(settings.url, request_options());
    // With `proxyauto` already on, a second attempt would take the same route, so it is left out.
    if (!wsdl.ok() && settings.proxy && !settings.proxyauto) {
        // The proxy that is set may be the fault: the desktop's settings next.
        automatic_proxy_ = true;
        wsdl = net::get(settings.url, request_options());
        automatic_proxy_ = false;
    }
    std::optional<net::soap_service> service;
    if (wsdl.ok()) service = net::read_wsdl(wsdl.body);
    if (!service) {
        soaperror = true;
        return not_reached;
    }
    // The WSDL may have come through the desktop's proxy, but the first identification uses the
    // configured one again. Being able to fetch the description does not yet change any setting.
    client_ = std::move(service);
    bool ok = identified();
    if (!ok && settings.proxy && !settings.proxyauto) {
        automatic_proxy_ = true;
        ok = identified();
        // The switch to the automatic proxy is kept and stored only after the service has
        // identified itself through it; otherwise a fault of the service itself would overwrite
        // the user's proxy choice.
        if (ok) {
            settings.proxyauto = true;
            if (settings.store_proxyauto) settings.store_proxyauto(true);
        }
        automatic_proxy_ = false;
    }
    if (!ok) {
        // Without this reset the next soapinit would find a client and report an unidentified
        // service as ready.
        client_.reset();
        soaperror = true;
        return not_called;
    }
    return {};
}

// Modules are listed when present, components when absent: with only v_isbestek and iscalc on and
// only pdf missing, the text starts with "B C ", then the Crow line and "Geen PDF". The gathered
// usage lines close it.
std::string tarnokservice::summary_text() const
{
    const tarnokservice_settings& s = settings;
    std::string t;
    const std::pair<bool, const char*> modules[] = {
        {s.v_isbestek, "B "},         {s.iscalc, "C "},          {s.isadmin, "A "},
        {s.isvgplan, "K "},           {s.isnacalculatie, "N1 "}, {s.isnacalculatie2, "N2 "},
        {s.isrisico, "R "},           {s.iskoppelingword, "W "}, {s.iskoppelingexcel, "E "},
        {s.iskoppelingautocad, "AC "}};
    for (const auto& [on, letter] : modules)
        if (on) t += letter;
    t += "\nCrow=" + s.crowlicentienr + "\n";
    const std::pair<bool, const char*> components[] = {{s.vsview, "Geen VSView"},
                                                       {s.pdf, "Geen PDF"},
                                                       {s.zip, "Geen ZIP"},
                                                       {s.flexcell, "Geen Flexcell"},
                                                       {s.wspell, "Geen WSpell"}};
    for (const auto& [present, line] : components)
        if (!present) t += std::string(line) + "\n";
    return t + "Windows " + s.winversie + "\n\n" + message;
}

void tarnokservice::setlog(std::string_view text, bool error, bool summary)
{
    // Without consent nothing is sent and nothing is gathered in message either.
    if (soaperror || !settings.tarnoklog) return;
    if (soapinit().empty())
        call("setlog", {{"bedrijf", settings.company},
                        {"gebruiker", settings.username},
                        {"versie", settings.versie},
                        {"fout", error ? "true" : "false"},
                        {"tekst", summary ? summary_text() : std::string(text)},
                        {"extra", ""},
                        {"samenvatting", summary ? "true" : "false"}});
    // Error reports and the summary stay out of message, which the summary itself includes. A
    // usage line is added even when sending it has just failed.
    if (error || summary) return;
    const std::string time =
        settings.now ? settings.now() : QTime::currentTime().toString("HH:mm:ss").toStdString();
    message += time + " " + std::string(text) + "\n";
}

bool tarnokservice::checksoap() const
{
    // Looks at the configured address alone; neither the connection nor client_ is consulted.
    return net::is_https_address(settings.url);
}

void tarnokservice::updatenotes()
{
    errorresume ignore;
    // soaperror is not tested here, so each request by the user tries the service again and can
    // show the current error text above the general message.
    const std::string error = soapinit();
    const std::optional<std::string> url =
        error.empty() ? web_address(getextra("urlnotes")) : std::nullopt;
    if (url) {
        if (settings.open_address) settings.open_address(*url);
        return;
    }
    xakkoord((error.empty() ? "" : error + "\n") +
                 "De update-notes kunnen nu niet opgeroepen worden.",
             "Update-notes", 64);
}

void tarnokservice::wiki()
{
    std::string url;
    {
        errorresume ignore;
        // The inner block ends errorresume before any message or help window is shown. When the
        // service cannot be set up, the address falls back to wiki_default.
        if (!soaperror) {
            if (soapinit().empty()) {
                const std::optional<std::string> answer = getextra("urlwiki");
                url = answer ? *answer : std::string();
            } else {
                url = settings.wiki_default;
            }
        }
    }
    if (url.empty()) {
        xakkoord("De Wiki is nog niet beschikbaar. De Wiki is binnenkort online.", "Wiki", 64);
        return;
    }
    // An answer that is not a web address, "xx" among them, gets a different message from an empty
    // one.
    if (url == "xx" || !net::is_web_address(url)) {
        xakkoord("De Wiki kan niet gestart worden.", "Wiki", 64);
        return;
    }
    if (settings.show_help) settings.show_help(url);
}

void tarnokservice::forum()
{
    errorresume ignore;
    // The default stays in place unless the service gives a usable web address. The default itself
    // is tested below as well, and a bad one opens nothing.
    std::string url = settings.forum_default;
    if (!soaperror && soapinit().empty())
        if (const std::optional<std::string> answer = web_address(getextra("urlforum")))
            url = *answer;
    if (net::is_web_address(url) && settings.open_address) settings.open_address(url);
}

std::optional<std::string> tarnokservice::checkservice()
{
    return call("checkservice", {});
}

std::optional<std::string> tarnokservice::getversion()
{
    return call("getversion", {{"versie", settings.versie}});
}

std::optional<std::string> tarnokservice::getreleasenotes()
{
    return call("getreleasenotes", {{"versie", settings.versie}});
}

std::optional<std::string> tarnokservice::gethttpserver()
{
    return call("gethttpserver", {});
}

std::optional<std::string> tarnokservice::getextra(std::string_view key)
{
    return call("getextra", {{"sleutel", std::string(key)}});
}

std::optional<std::string> tarnokservice::getversiondata(std::string_view file)
{
    return call("getversiondata", {{"bestand", std::string(file)}});
}

std::optional<std::string> tarnokservice::getreleasenotesdata(std::string_view file)
{
    return call("getreleasenotesdata", {{"bestand", std::string(file)}});
}

} // namespace tarnok
