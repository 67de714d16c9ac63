/*
 * Uses a local socket as the sign that a copy is running. claim() first tries to connect: an
 * answer means another copy is there, so it gets the show request and this start gives way.
 * Without an answer claim() takes over the socket path and turns later requests into
 * activationRequested().
 */
#include "platform/SingleInstance.h"

#include "platform/Platform.h"
#include "platform/TempDirs.h"
#include "base/Logging.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace {
const QByteArray kShowRequest = "show\n";
}

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim(const QString& identifier)
{
    const QString dir = Platform::current().tempDirs().userTempDir();
    if (dir.isNull()) {
        // Without a private folder there is no safe rendezvous; run anyway.
        return true;
    }
    path_ = dir + QLatin1Char('/') + identifier + QStringLiteral(".instance");

    QLocalSocket probe;
    probe.connectToServer(path_);
    if (probe.waitForConnected(1000)) {
        probe.write(kShowRequest);
        // The write is only buffered, so it is flushed here before the socket is closed.
        probe.waitForBytesWritten(1000);
        probe.disconnectFromServer();
        return false;
    }

    // Nobody answers: whatever socket file is left belongs to a copy that died.
    QLocalServer::removeServer(path_);
    server_ = new QLocalServer(this);
    // Has to be set before listen(), which creates the socket with these rights.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path_)) {
        qCWarning(lcShell).noquote() << "Cannot listen for other starts:" << server_->errorString();
        // Still true: the program runs, but later starts cannot reach it.
        return true;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains("show"))
                    Q_EMIT activationRequested();
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return true;
}
