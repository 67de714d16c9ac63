#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// A GET request run to completion on the calling thread (its own event
// loop), bounded by a timeout so a dead server cannot hang the caller and by
// a size so a huge reply cannot fill the memory. Requests still in flight
// when the application is about to quit are aborted, so quitting never waits
// on a stalled server.
namespace Http {

struct Response {
    bool ok = false;
    int status = 0;
    // At most the size asked for.
    QByteArray body;
    QString error;
    // The reply was larger than allowed and was cut off (ok is false).
    bool tooLarge = false;
};

Response get(const QUrl& url, int timeoutMs, qint64 maxBytes);
// The same, run on a background thread while the caller waits, so the
// caller's own events are not processed meanwhile.
Response getBlocking(const QUrl& url, int timeoutMs, qint64 maxBytes);
// Aborts every request in flight and refuses new ones; run at quit.
void abortAll();
// Takes requests again after abortAll, for tests that quit more than once.
void resetForTesting();

} // namespace Http
