/*
 * Fetches an address and waits for the whole answer. get turns a local event loop until the reply
 * finishes; getBlocking runs get on a pool thread and holds the caller until the response is
 * there.
 */
#include "shell/update/Http.h"

#include "shell/Dispatch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <future>

namespace Http {

Response get(const QUrl& url, int timeoutMs)
{
    Response response;
    if (!url.isValid() || url.scheme().isEmpty()) {
        response.error = QStringLiteral("Invalid address: %1").arg(url.toString());
        return response;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The transfer timeout restarts while data flows; this timer limits the whole request. Abort
    // also emits finished, which ends the loop. With the loop as context, the timer cannot fire
    // after get returns.
    QTimer::singleShot(timeoutMs, &loop, [reply] { reply->abort(); });
    if (!reply->isFinished())
        loop.exec();
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError) {
        response.ok = true;
        response.body = reply->readAll();
    } else {
        response.error = reply->errorString();
    }
    delete reply;
    return response;
}

Response getBlocking(const QUrl& url, int timeoutMs)
{
    // Shared because std::function needs a copyable callable and a promise can only be moved.
    auto promise = std::make_shared<std::promise<Response>>();
    std::future<Response> result = promise->get_future();
    Dispatch::global([promise, url, timeoutMs] { promise->set_value(get(url, timeoutMs)); });
    return result.get();
}

} // namespace Http
