#pragma once
// A mail message as the program hands it on, and its RFC 5322 / MIME form (.eml).

#include <QDateTime>

#include <filesystem>
#include <string>
#include <vector>

namespace mail {

struct message
{
    std::string from; // may stay empty: the mail program fills it in
    // Addresses, bare or as "Naam <adres>".
    std::vector<std::string> to;
    std::vector<std::string> cc;
    std::string subject;
    std::string body; // plain text, UTF-8
    std::vector<std::filesystem::path> attachments;
};

// The message as an .eml text: CRLF line ends, non-ASCII header text as RFC 2047
// encoded words, the body and every attachment in base64, marked unsent so a mail
// program opens it as a draft. Attachments that cannot be read are left out.
std::string to_eml(const message& m, const QDateTime& date = QDateTime::currentDateTime());
// Writes to_eml(m) to `path`; false when the file cannot be written.
bool write_eml(const message& m, const std::filesystem::path& path);

// The address part of "Naam <adres>" or a bare address; empty when it is not a
// plain address (so it can never be read as an option or a mailto: link).
std::string plain_address(const std::string& text);

} // namespace mail
