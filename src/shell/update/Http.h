#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// A GET request run to completion on the calling thread (its own event
// loop), bounded by a timeout so a dead server cannot hang the caller.
namespace Http {

struct Response {
    bool ok = false;
    int status = 0;
    QByteArray body;
    QString error;
};

Response get(const QUrl& url, int timeoutMs);
// The same, run on a background thread while the caller waits, so the
// caller's own events are not processed meanwhile.
Response getBlocking(const QUrl& url, int timeoutMs);

} // namespace Http
