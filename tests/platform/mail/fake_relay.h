#pragma once
// A loopback SMTP relay for tests: it takes the conversations of `connections` clients
// one after the other and keeps what they said.

#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

class fake_relay
{
public:
    explicit fake_relay(int connections = 1) : connections_(connections)
    {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listener_, 1);
        // A client that never comes fails the test rather than hanging it.
        timeval wait{60, 0};
        setsockopt(listener_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        socklen_t len = sizeof addr;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~fake_relay() { finish(); }
    // Waits for the conversation to end and gives what the client said.
    std::string finish()
    {
        if (thread_.joinable()) thread_.join();
        if (listener_ >= 0) close(listener_);
        listener_ = -1;
        return transcript;
    }
    int port = 0;
    std::string transcript;
    std::string refuse_rcpt;     // an address to answer 550
    bool offer_starttls = false; // offered, then refused for want of a certificate
    bool offer_auth = false;     // a log-in offered in the clear

private:
    void serve()
    {
        for (int i = 0; i < connections_; ++i)
            converse(accept(listener_, nullptr, nullptr));
    }
    void converse(int c)
    {
        const auto say = [c](const std::string& s) { (void)!write(c, s.data(), s.size()); };
        say("220 relay ESMTP\r\n");
        std::string buffer;
        bool in_data = false;
        char chunk[4096];
        for (;;) {
            const auto n = ::read(c, chunk, sizeof chunk);
            if (n <= 0) break;
            buffer.append(chunk, static_cast<std::size_t>(n));
            for (std::size_t end; (end = buffer.find("\r\n")) != std::string::npos;) {
                const std::string line = buffer.substr(0, end);
                buffer.erase(0, end + 2);
                transcript += line + "\n";
                if (in_data) {
                    if (line == ".") {
                        in_data = false;
                        say("250 queued\r\n");
                    }
                } else if (line.rfind("EHLO", 0) == 0) {
                    say(std::string("250-relay\r\n") + (offer_starttls ? "250-STARTTLS\r\n" : "") +
                        (offer_auth ? "250-AUTH PLAIN LOGIN\r\n" : "") + "250 8BITMIME\r\n");
                } else if (line == "STARTTLS") {
                    say("454 4.7.0 TLS not available\r\n");
                } else if (line.rfind("RCPT", 0) == 0 && !refuse_rcpt.empty() &&
                           line.find(refuse_rcpt) != std::string::npos) {
                    say("550 no such user\r\n");
                } else if (line == "DATA") {
                    in_data = true;
                    say("354 go ahead\r\n");
                } else if (line == "QUIT") {
                    say("221 bye\r\n");
                    close(c);
                    return;
                } else {
                    say("250 ok\r\n");
                }
            }
        }
        close(c);
    }
    int connections_;
    int listener_ = -1;
    std::thread thread_;
};
