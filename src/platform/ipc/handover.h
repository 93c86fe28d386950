#pragma once
// The hand-over service through which a second start passes its file to the running
// instance: a local socket reachable only by the same user, carrying one execute
// request per connection, in place of a DDE service with one topic.
//
// Wire form: the client sends a 4-byte big-endian length and that many bytes of UTF-8
// text; the server answers one byte, '1' accepted or '0' refused, and closes.

#include <QObject>

#include <functional>
#include <memory>
#include <string>

class QLocalServer;
class QLocalSocket;

namespace ipc {

// Requests longer than this are refused unread.
inline constexpr std::uint32_t max_request_bytes = 64 * 1024;

class handover_server : public QObject
{
    Q_OBJECT
public:
    // Decides on one request text; true accepts it. Runs on the thread of the event
    // loop, inside whatever wait lets events through.
    using handler = std::function<bool(const std::string& request)>;

    handover_server(std::string service, handler on_request, QObject* parent = nullptr);
    ~handover_server() override;

    // Starts listening; false when the name cannot be taken (reported by error()).
    bool listen();
    std::string error() const;
    const std::string& service() const noexcept { return service_; }

private:
    void on_connection();
    void on_ready(QLocalSocket* socket);

    std::string service_;
    handler on_request_;
    std::unique_ptr<QLocalServer> server_;
};

// Sends one request to the running instance's service and waits at most `timeout_ms`
// for its answer. False when no service answers or the request is refused.
bool send_request(const std::string& service, const std::string& request, int timeout_ms = 3000);

} // namespace ipc
