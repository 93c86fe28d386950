/*
 * Asks for a log-in, puts the previewed pages into the exchange message and posts that message in
 * two service calls, where the second needs the token given by the first. The steps run in that
 * order, and a step that fails ends the upload with a message to the user. The caller's text is
 * changed in place before either call, so the attachment stays in it when the post fails.
 */
#include "print/dialog/visi_upload.h"

#include "platform/net/soap.h"
#include "platform/xml/document.h"

#include <QByteArray>
#include <QUuid>

#include <fstream>
#include <iterator>
#include <system_error>

namespace tarnok {

namespace {

namespace fs = std::filesystem;

// A temp file of this upload alone, gone whatever happens.
struct temp_pdf
{
    fs::path file;
    // Only the name is made here, with 12 hex digits of a new UUID so that two uploads in one
    // folder do not share a file. The file itself appears when `save_pdf` writes it.
    explicit temp_pdf(const fs::path& folder)
        : file(folder /
               ("_visi" + QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString() +
                ".pdf"))
    {
    }
    // The `error_code` form of `remove` does not report a failure by throwing, which in a
    // destructor would end the program. A file that was not written is no error either.
    ~temp_pdf()
    {
        std::error_code ec;
        fs::remove(file, ec);
    }
};

bool starts_with(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

// The service description is read again for each call, so an upload with the default `call`
// fetches it twice. The result can be empty with `fault` empty too, so the caller has to test
// both.
std::optional<std::string> soap(const net::options& o, const std::string& url,
                                const std::string& operation,
                                const std::vector<std::pair<std::string, std::string>>& arguments,
                                std::string& fault)
{
    const net::response wsdl = net::get(url, o);
    const auto service = wsdl.ok() ? net::read_wsdl(wsdl.body) : std::nullopt;
    if (!service) {
        fault = wsdl.message.empty() ? "De webservice is niet bekend." : wsdl.message;
        return std::nullopt;
    }
    const net::soap_answer a = net::soap_call(*service, operation, arguments, o);
    if (!a.fault.empty()) fault = a.fault;
    return a.result;
}

// The previewed pages attached when the message has no attachment yet; false when they
// could not be written.
bool attach(std::string& message, const statement_upload_env& env)
{
    xml::document doc = xml::document::parse_text(message);
    xml::node root = doc.root();
    if (root.child("attachments")) return true;
    const temp_pdf pdf(env.temp_folder);
    if (!env.save_pdf || !env.save_pdf(pdf.file).empty()) return false;
    // The stream is declared after `pdf` and is therefore closed first; Windows would refuse to
    // remove the file while it is open.
    std::ifstream in(pdf.file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)),
                            std::istreambuf_iterator<char>());
    xml::node attachment = root.append_element("attachments").append_element("attachment");
    attachment.set_attribute("filename", "termijnstaat.pdf");
    attachment.append_text(QByteArray::fromStdString(bytes).toBase64().toStdString());
    message = doc.serialise_without_declaration();
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    return true;
}

} // namespace

void visi_upload(std::string& message, const statement_upload_env& env)
{
    auto fail = [&env](const std::string& text) {
        if (env.message) env.message(text, "Visi", 48);
    };
    const std::string answer = env.login ? env.login(env.inlognaam, "", "Inloggen Visi") : "";
    if (answer.empty()) return fail("Inloggegevens zijn niet ingevoerd.");
    // The split is at the first bar, so a password may hold bars itself: "jan|a|b" gives "jan" and
    // "a|b". Without a bar the whole answer is the name and the password is empty.
    const auto bar = answer.find('|');
    const std::string name = answer.substr(0, bar);
    const std::string password = bar == std::string::npos ? std::string() : answer.substr(bar + 1);

    try {
        if (!attach(message, env)) return fail("Het plaatsen op het klembord is niet gelukt.");
    } catch (const std::exception&) {
        return fail("Het plaatsen op het klembord is niet gelukt.");
    }
    if (env.visiurl.empty()) return fail("De webservice is niet bekend.");
    const net::options o = env.request_options ? env.request_options() : net::options{};
    auto call = env.call;
    if (!call)
        call = [&o](const std::string& url, const std::string& operation,
                    const std::vector<std::pair<std::string, std::string>>& arguments,
                    std::string& f) { return soap(o, url, operation, arguments, f); };
    std::string fault;
    std::optional<std::string> token;
    try {
        token =
            call(env.visiurl, "AuthenticateUser", {{"name", name}, {"password", password}}, fault);
    } catch (const std::exception&) {
        token.reset();
    }
    // Both calls share `fault`. Leaving here when it is filled means that the test after the
    // second call sees that call's fault alone.
    if (!fault.empty()) return fail(fault);
    if (!token || token->empty()) return fail("Het aanmelden is niet gelukt.");
    std::optional<std::string> placed;
    try {
        placed = call(env.visiurl, "PostToClipboard",
                      {{"name", name}, {"token", *token}, {"message", message}}, fault);
    } catch (const std::exception&) {
        placed.reset();
    }
    if (!fault.empty()) return fail(fault);
    if (!placed || placed->empty()) return fail("Het plaatsen op het klembord is niet gelukt.");
    if (starts_with(*placed, "OK")) {
        if (env.message)
            env.message("De termijnstaat is op het klembord van Z&P Visi geplaatst.",
                        "Termijnstaat", 64);
    } else if (starts_with(*placed, "http://") || starts_with(*placed, "https://")) {
        // Only a web address goes to the desktop; any other text is shown.
        if (env.open_address) env.open_address(*placed);
    } else if (env.message) {
        env.message(*placed, "Visi", 48);
    }
    if (env.remember_name) env.remember_name(name);
}

} // namespace tarnok
