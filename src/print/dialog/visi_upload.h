#pragma once
// The preview's VISI upload of a progress statement (`visi`): the log-in asked, the
// previewed pages attached once to the exchange message as a PDF in base64, and the
// message posted to the VISI clipboard service (`AuthenticateUser`, `PostToClipboard`)
// over SOAP from the service description of the setting `visiurl`.

#include "platform/net/http.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnok {

struct statement_upload_env
{
    // `frmdrawinloggen` (name, password, caption): "name|password", empty when cancelled.
    std::function<std::string(const std::string&, const std::string&, const std::string&)> login;
    std::string inlognaam; // `oapp.global.visiinlognaam`
    // The name kept after the service accepted the message or answered with an address.
    std::function<void(const std::string&)> remember_name;
    std::string visiurl; // INI section admi
    // The previewed pages written as PDF to the file; an empty text when written.
    std::function<std::string(const std::filesystem::path&)> save_pdf;
    std::filesystem::path temp_folder;
    // The program's request options (proxy, trusted CAs) for the default SOAP calls.
    std::function<net::options()> request_options;
    // The service's operation called with its arguments: its answer text, nothing when
    // it gave none. `fault` receives a fault of the set-up. Default: SOAP over the
    // service description at `visiurl`.
    std::function<std::optional<std::string>(
        const std::string& url, const std::string& operation,
        const std::vector<std::pair<std::string, std::string>>& arguments, std::string& fault)>
        call;
    // `xakkoord` (text, title, style) and the desktop's opening of an address.
    std::function<void(const std::string&, const std::string&, int)> message;
    std::function<void(const std::string&)> open_address;
};

// The upload of `message` (the exchange message's text, which keeps the attachment for a
// later upload from the same preview).
void visi_upload(std::string& message, const statement_upload_env& env);

} // namespace tarnok
