/*
 * Runs HTTP GET requests synchronously, each with its own network manager and event loop on the
 * calling thread. A reply is listed in inFlight while it is waited on, so that abortAll, connected
 * to the application's quit signal from within get, can reach requests on other threads. The body
 * is collected piece by piece under the size limit, and the outcome is settled once the loop ends.
 */
#include "update/Http.h"

#include "base/Dispatch.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <atomic>
#include <future>
#include <mutex>

namespace Http {
namespace {

QMutex inFlightMutex;
QSet<QNetworkReply*> inFlight;
std::atomic<bool> quitting = false;

void abortOnQuit()
{
    static std::once_flag connected;
    std::call_once(connected, [] {
        if (QCoreApplication* application = QCoreApplication::instance())
            QObject::connect(application, &QCoreApplication::aboutToQuit, application, &abortAll, Qt::DirectConnection);
    });
}

} // namespace

void abortAll()
{
    // Set before the list is read: a request that is listed too late to be aborted here finds the
    // flag instead of starting its loop.
    quitting = true;
    QMutexLocker lock(&inFlightMutex);
    for (QNetworkReply* reply : std::as_const(inFlight)) {
        // The reply belongs to the thread waiting on it; that thread's loop
        // runs the abort.
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    }
}

void resetForTesting()
{
    quitting = false;
}

Response get(const QUrl& url, int timeoutMs, qint64 maxBytes)
{
    Response response;
    if (!url.isValid() || url.scheme().isEmpty()) {
        response.error = QStringLiteral("Invalid address: %1").arg(url.toString());
        return response;
    }
    abortOnQuit();
    if (quitting) {
        response.error = QStringLiteral("Quitting");
        return response;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.get(request);
    {
        QMutexLocker lock(&inFlightMutex);
        inFlight.insert(reply);
    }
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The transfer timeout above restarts whenever data moves; this timer bounds the whole
    // request, even one that trickles.
    QTimer::singleShot(timeoutMs, &loop, [reply] { reply->abort(); });
    // Read as it arrives, so an endless reply stops at the limit.
    const auto take = [&response, reply, maxBytes] {
        if (response.tooLarge)
            return;
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        if (declared.isValid() && declared.toLongLong() > maxBytes)
            response.tooLarge = true;
        // Asking for one byte past the limit tells a full body from an oversized one: with a limit
        // of 1000, 1000 bytes pass, while 1001 are cut to 1000 and refused.
        response.body += reply->read(maxBytes + 1 - response.body.size());
        if (response.body.size() > maxBytes)
            response.tooLarge = true;
        if (response.tooLarge) {
            response.body.truncate(maxBytes);
            reply->abort();
        }
    };
    QObject::connect(reply, &QIODevice::readyRead, &loop, take);
    if (!reply->isFinished() && !quitting)
        loop.exec();
    else if (quitting)
        reply->abort();
    {
        // Unlisted under the lock before the delete below, so abortAll cannot reach a deleted
        // reply.
        QMutexLocker lock(&inFlightMutex);
        inFlight.remove(reply);
    }
    // Fetches what arrived after the last readyRead.
    if (!response.tooLarge && reply->error() == QNetworkReply::NoError)
        take();
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (response.tooLarge) {
        response.error = QStringLiteral("Reply larger than %1 bytes").arg(maxBytes);
    } else if (reply->error() == QNetworkReply::NoError) {
        response.ok = true;
    } else {
        // Qt reports statuses such as 404 as errors too, so status may be set while the body is
        // emptied.
        response.error = reply->errorString();
        response.body.clear();
    }
    delete reply;
    return response;
}

Response getBlocking(const QUrl& url, int timeoutMs, qint64 maxBytes)
{
    auto promise = std::make_shared<std::promise<Response>>();
    std::future<Response> result = promise->get_future();
    Dispatch::global([promise, url, timeoutMs, maxBytes] { promise->set_value(get(url, timeoutMs, maxBytes)); });
    return result.get();
}

} // namespace Http
