/*
 * Answers HTTP requests from a table that the test fills, using a QTcpServer on a worker thread
 * with its own event loop. The constructor waits for the port, so baseUrl() works as soon as it
 * returns. responses_ and requests_ are shared by the two threads and guarded by mutex_.
 */
#include "support/HttpServer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <future>

HttpServer::HttpServer()
{
    worker_ = new QObject;
    worker_->moveToThread(&thread_);
    thread_.start();
    std::promise<quint16> started;
    auto port = started.get_future();
    // Queued so that the server is created in the worker's thread and gets its events there.
    // Capturing started by reference relies on port.get() below waiting for set_value().
    QMetaObject::invokeMethod(worker_, [this, &started] {
        auto* server = new QTcpServer(worker_);
        server->listen(QHostAddress::LocalHost, 0);
        QObject::connect(server, &QTcpServer::newConnection, worker_, [this, server] { handle(server); });
        started.set_value(server->serverPort());
    });
    port_ = port.get();
}

HttpServer::~HttpServer()
{
    // The worker is deleted in its own thread while the event loop still runs, taking its child
    // server along; quit() must therefore come after.
    QMetaObject::invokeMethod(worker_, [this] { delete worker_; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

QString HttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

void HttpServer::respond(const QString& path, const QByteArray& body, int status)
{
    QMutexLocker lock(&mutex_);
    responses_.insert(path, {status, body});
}

QStringList HttpServer::requests() const
{
    QMutexLocker lock(&mutex_);
    return requests_;
}

void HttpServer::handle(QTcpServer* server)
{
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            // Headers may arrive in pieces, so the shared buffer grows until the blank line that
            // ends them.
            if (!buffer->contains("\r\n\r\n"))
                return;
            const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
            const QString target = QString::fromLatin1(requestLine.value(1));
            QPair<int, QByteArray> response{404, QByteArray("not found")};
            {
                QMutexLocker lock(&mutex_);
                requests_ << target;
                // The query is recorded but ignored for the lookup: "/a?b=1" is answered with the
                // response for "/a".
                const QString path = QUrl(target).path();
                if (responses_.contains(path))
                    response = responses_.value(path);
            }
            socket->write("HTTP/1.1 " + QByteArray::number(response.first) + " X\r\nContent-Length: " + QByteArray::number(response.second.size())
                          + "\r\nConnection: close\r\n\r\n" + response.second);
            socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}
