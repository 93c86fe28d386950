#include "platform/ipc/handover.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QVariant>

namespace ipc {

namespace {

QByteArray frame(const std::string& text)
{
    QByteArray out;
    const auto n = static_cast<std::uint32_t>(text.size());
    out.append(static_cast<char>(n >> 24)).append(static_cast<char>(n >> 16));
    out.append(static_cast<char>(n >> 8)).append(static_cast<char>(n));
    out.append(text.data(), static_cast<qsizetype>(text.size()));
    return out;
}

std::uint32_t length_of(const QByteArray& head)
{
    auto b = [&](int i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(head[i]));
    };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

} // namespace

handover_server::handover_server(std::string service, handler on_request, QObject* parent)
    : QObject(parent), service_(std::move(service)), on_request_(std::move(on_request)),
      server_(std::make_unique<QLocalServer>())
{
    // Only this user may connect: the socket file gets owner-only permissions.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_.get(), &QLocalServer::newConnection, this, &handover_server::on_connection);
}

handover_server::~handover_server() = default;

bool handover_server::listen()
{
    const QString name = QString::fromStdString(service_);
    if (server_->listen(name)) return true;
    // A socket left by a crashed instance blocks the name; nobody answers on it, so
    // it may go. A live instance would have answered the mutex test first.
    if (server_->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (!probe.waitForConnected(200)) {
            QLocalServer::removeServer(name);
            return server_->listen(name);
        }
    }
    return false;
}

std::string handover_server::error() const
{
    return server_->errorString().toStdString();
}

void handover_server::on_connection()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { on_ready(socket); });
        if (socket->bytesAvailable() > 0) on_ready(socket);
    }
}

void handover_server::on_ready(QLocalSocket* socket)
{
    if (socket->property("answered").toBool()) return;
    if (socket->bytesAvailable() < 4) return;
    const std::uint32_t n = length_of(socket->peek(4));
    bool accepted = false;
    if (n <= max_request_bytes) {
        if (socket->bytesAvailable() < 4 + static_cast<qint64>(n)) return;
        socket->read(4);
        const QByteArray body = socket->read(n);
        accepted = on_request_ && on_request_(body.toStdString());
    }
    socket->setProperty("answered", true);
    socket->write(accepted ? "1" : "0", 1);
    socket->flush();
    socket->disconnectFromServer();
}

bool send_request(const std::string& service, const std::string& request, int timeout_ms)
{
    if (request.size() > max_request_bytes) return false;
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(service));
    if (!socket.waitForConnected(timeout_ms)) return false;
    socket.write(frame(request));
    if (!socket.waitForBytesWritten(timeout_ms)) return false;
    if (!socket.waitForReadyRead(timeout_ms)) return false;
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == '1';
}

} // namespace ipc
