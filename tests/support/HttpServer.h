#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QStringList>
#include <QThread>

class QTcpServer;

// A tiny HTTP server on 127.0.0.1 running in its own thread (so a caller
// that blocks the main thread is still answered). It records each request
// target and answers from canned responses by path (404 otherwise).
class HttpServer {
public:
    HttpServer();
    ~HttpServer();

    quint16 port() const { return port_; }
    QString baseUrl() const;
    void respond(const QString& path, const QByteArray& body, int status = 200);
    // Request targets ("/path?query") in arrival order.
    QStringList requests() const;

private:
    void handle(QTcpServer* server);

    QThread thread_;
    QObject* worker_ = nullptr;
    quint16 port_ = 0;
    mutable QMutex mutex_;
    QHash<QString, QPair<int, QByteArray>> responses_;
    QStringList requests_;
};
