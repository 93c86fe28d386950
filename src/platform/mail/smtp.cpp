// The relay of the local network takes the message through the web layer's SMTP client,
// so the program has one network client.

#include "platform/mail/sender.h"

#include "platform/net/smtp.h"

namespace mail {

namespace {

std::string without_unsent_mark(std::string eml)
{
    const std::string mark = "X-Unsent: 1\r\n";
    if (const auto pos = eml.find(mark); pos != std::string::npos) eml.erase(pos, mark.size());
    return eml;
}

} // namespace

result send_smtp(const message& m, const settings& s)
{
    result r;
    if (s.smtp_relay.empty()) {
        r.error = "SMTP is niet beschikbaar: geen relay ingesteld";
        return r;
    }
    const std::string from = plain_address(m.from.empty() ? s.smtp_from : m.from);
    std::vector<std::string> recipients;
    for (const auto* list : {&m.to, &m.cc})
        for (const std::string& entry : *list)
            if (const std::string a = plain_address(entry); !a.empty()) recipients.push_back(a);
    if (from.empty() || recipients.empty()) {
        r.error = "Het bericht heeft geen afzender of geen geadresseerde";
        return r;
    }
    message with_from = m;
    with_from.from = from;
    net::options o;
    o.timeout_ms = 60000;
    const net::smtp_result sent =
        net::send_mail(s.smtp_relay, from, recipients, without_unsent_mark(to_eml(with_from)), o,
                       {s.smtp_user, s.smtp_password});
    if (sent.sent) {
        r.how = outcome::sent;
        return r;
    }
    if (sent.error == net::failure::bad_address)
        r.error = "De mailserver " + s.smtp_relay + " is geen geldig adres";
    else if (sent.error == net::failure::no_tls)
        r.error = "De mailserver " + s.smtp_relay +
                  " biedt geen beveiligde verbinding (TLS); gebruikersnaam en wachtwoord zijn "
                  "daarom niet verstuurd";
    else if (sent.error == net::failure::untrusted)
        r.error = "De mailserver " + s.smtp_relay + " is niet te vertrouwen: " + sent.message;
    else if (sent.refused.empty())
        r.error = "De mailserver " + s.smtp_relay + " is niet bereikbaar";
    else
        r.error = "De mailserver weigert " + sent.refused + ": " + sent.reply;
    return r;
}

} // namespace mail
