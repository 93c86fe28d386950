// The VISI upload from the preview without its window: the log-in split at its first bar,
// the statement's PDF attached once, the two service calls and every failure text.

#include "platform/xml/document.h"
#include "print/dialog/visi_upload.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>

#include <fstream>

namespace tarnok {
namespace {

namespace fs = std::filesystem;

// Stands in for everything the upload reaches outside itself. The callbacks from `env` record into
// these members and read their answers from them at the moment of the call, so a test can change
// `login`, `token`, `placed` or `fault` between uploads. They capture `this`, so an environment
// must not outlive its fixture.
struct visi : ::testing::Test
{
    QTemporaryDir dir;
    // Initialised from `dir`, so it has to stay declared after it.
    fs::path folder = dir.path().toStdString();
    std::string login = "jan|ge|heim";
    std::vector<std::string> calls, boxes, opened, remembered;
    // The service's answers to the first and second call; `nullopt` stands for no answer, which
    // differs from an empty one.
    std::optional<std::string> token = "T1", placed = "OK";
    std::string fault;
    int pdfs = 0;
    // Starts without attachments. The tests pass this same string to each upload and read it back
    // afterwards, so an attachment added by one upload is there for the next.
    std::string message = "<raveRovoduda xmlns=\"urn:x\"><metaData/></raveRovoduda>";

    statement_upload_env env()
    {
        statement_upload_env e;
        e.login = [this](const std::string& name, const std::string& password,
                         const std::string& caption) {
            calls.push_back("login " + name + "|" + password + "|" + caption);
            return login;
        };
        e.inlognaam = "oud";
        e.remember_name = [this](const std::string& n) { remembered.push_back(n); };
        e.visiurl = "https://visi.example/service?wsdl";
        e.temp_folder = folder;
        e.save_pdf = [this](const fs::path& file) {
            // The count goes into the file's content, so a PDF made a second time would read
            // "pagina 2" and show up in the attachment check.
            ++pdfs;
            std::ofstream(file, std::ios::binary) << "%PDF-1.4 pagina " << pdfs;
            return std::string();
        };
        e.call = [this](const std::string& url, const std::string& operation,
                        const std::vector<std::pair<std::string, std::string>>& arguments,
                        std::string& f) {
            // The log line holds the operation, the address and the arguments in order. The
            // message appears only as its size in bytes, so equal lines mean equal message
            // lengths, not a comparison of the text.
            std::string line = operation + " " + url;
            for (const auto& [name, value] : arguments)
                line += " " + name + "=" + (name == "message" ? std::to_string(value.size()) : value);
            calls.push_back(line);
            // The fault is handed out on either operation, whatever the answer returned beside it.
            f = fault;
            return operation == "AuthenticateUser" ? token : placed;
        };
        e.message = [this](const std::string& t, const std::string& title, int style) {
            boxes.push_back(title + "|" + std::to_string(style) + "|" + t);
        };
        e.open_address = [this](const std::string& a) { opened.push_back(a); };
        return e;
    }
    std::vector<std::string> attachments() const
    {
        // Decodes each attachment from base64 back to the bytes `save_pdf` wrote, checking its
        // file name on the way. The result is empty while the message has none.
        std::vector<std::string> out;
        const xml::document d = xml::document::parse_text(message);
        for (const xml::node& a : d.root().select_all("attachments/attachment")) {
            EXPECT_EQ(a.attribute("filename").value_or(""), "termijnstaat.pdf");
            out.push_back(QByteArray::fromBase64(QByteArray::fromStdString(a.text())).toStdString());
        }
        return out;
    }
};

} // namespace

TEST_F(visi, two_uploads_send_one_attachment_and_a_password_keeps_its_bars)
{
    visi_upload(message, env());
    visi_upload(message, env());
    EXPECT_EQ(pdfs, 1) << "the second upload sends the same PDF";
    EXPECT_EQ(attachments(), std::vector<std::string>{"%PDF-1.4 pagina 1"});
    // Each upload logs three lines: the log-in, `AuthenticateUser` and `PostToClipboard`. The
    // second upload's lines are therefore 3 to 5, and `calls[5]` is its post.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0], "login oud||Inloggen Visi");
    EXPECT_EQ(calls[1],
              "AuthenticateUser https://visi.example/service?wsdl name=jan password=ge|heim");
    // `rfind` with position 0 only tests the start of the line, leaving the message size after
    // "message=" open.
    EXPECT_EQ(calls[2].rfind("PostToClipboard https://visi.example/service?wsdl name=jan token=T1 "
                             "message=",
                             0),
              0u);
    EXPECT_EQ(calls[2], calls[5]) << "the same message both times";
    EXPECT_EQ(boxes, std::vector<std::string>(
                         2, "Termijnstaat|64|De termijnstaat is op het klembord van Z&P Visi geplaatst."));
    EXPECT_EQ(remembered, (std::vector<std::string>{"jan", "jan"}));
    // Whatever the upload saved in the temporary folder must be gone once it returns.
    for (const auto& e : fs::directory_iterator(folder))
        ADD_FAILURE() << "left behind: " << e.path();
}

TEST_F(visi, answers_of_the_clipboard_service)
{
    struct answer_case
    {
        const char* name;
        std::string login;
        std::optional<std::string> placed;
        std::vector<std::string> boxes, opened, remembered;
    };
    // The answer's form decides the outcome: starting with "OK" gives the success box, an https
    // address is opened without a box, and other text is shown as a warning. These three keep the
    // name; an empty or absent answer gives the failure text and remembers nothing.
    for (const answer_case& c :
         {answer_case{"OK with more text", "jan", "OK, geplaatst",
                      {"Termijnstaat|64|De termijnstaat is op het klembord van Z&P Visi geplaatst."},
                      {},
                      {"jan"}},
          answer_case{"an address", "jan|x", "https://visi.example/open?id=7", {},
                      {"https://visi.example/open?id=7"}, {"jan"}},
          answer_case{"a text that is no address", "jan|x", "calc.exe", {"Visi|48|calc.exe"}, {},
                      {"jan"}},
          answer_case{"empty answer", "jan|x", "",
                      {"Visi|48|Het plaatsen op het klembord is niet gelukt."}, {}, {}},
          answer_case{"no answer", "jan|x", std::nullopt,
                      {"Visi|48|Het plaatsen op het klembord is niet gelukt."}, {}, {}}}) {
        // The cases share one fixture, so the records are emptied for each. `message` is not reset
        // and keeps the attachment of the first case.
        boxes.clear();
        opened.clear();
        remembered.clear();
        calls.clear();
        login = c.login;
        placed = c.placed;
        visi_upload(message, env());
        EXPECT_EQ(boxes, c.boxes) << c.name;
        EXPECT_EQ(opened, c.opened) << c.name;
        EXPECT_EQ(remembered, c.remembered) << c.name;
        ASSERT_GE(calls.size(), 2u);
        // The password is the last argument logged, so the end of the line shows it: "jan" must
        // end in "password=" and "jan|x" in "password=x".
        const std::string sent = c.login == "jan" ? "password=" : "password=x";
        EXPECT_EQ(calls[1].substr(calls[1].size() - sent.size()), sent)
            << c.name << ": a name without a bar goes with an empty password";
    }
}

TEST_F(visi, each_failure_ends_the_upload_with_its_text_and_keeps_the_old_name)
{
    struct failure_case
    {
        const char* name;
        std::string login, url;
        std::optional<std::string> token;
        std::string fault, box;
    };
    // An empty log-in string is how a cancelled dialog is reported. The last two cases both lack a
    // token; only the fault text makes the difference, replacing the general log-in message.
    for (const failure_case& c :
         {failure_case{"cancelled log-in", "", "u", "T", "", "Inloggegevens zijn niet ingevoerd."},
          failure_case{"no service address", "jan", "", "T", "", "De webservice is niet bekend."},
          failure_case{"refused log-in", "jan|fout", "u", "", "", "Het aanmelden is niet gelukt."},
          failure_case{"no token", "jan|fout", "u", std::nullopt, "",
                       "Het aanmelden is niet gelukt."},
          failure_case{"a fault of the service", "jan", "u", std::nullopt, "Server was unable",
                       "Server was unable"}}) {
        boxes.clear();
        remembered.clear();
        login = c.login;
        token = c.token;
        fault = c.fault;
        statement_upload_env e = env();
        // Set after `env()`, which fills in a working address of its own.
        e.visiurl = c.url;
        visi_upload(message, e);
        // Comparing the whole list also proves that a failure shows exactly one box, so no later
        // step adds a second.
        EXPECT_EQ(boxes, std::vector<std::string>{"Visi|48|" + c.box}) << c.name;
        EXPECT_TRUE(remembered.empty()) << c.name;
    }
}

} // namespace tarnok
