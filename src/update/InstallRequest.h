#pragma once

#include <QString>
#include <QUrl>

// The one request that tells the maker's statistics service about a new
// installation.
namespace InstallRequest {

// The longest a start waits for the statistics service.
inline constexpr int kTimeoutMs = 5'000;
// The reply is only logged: more than this is not read.
inline constexpr qint64 kMaxReplyBytes = 64 * 1024;
// How much of the reply's text the log shows.
inline constexpr int kLoggedCharacters = 200;

// The machine's hardware UUID text; null (with a log line) when unreadable.
QString getOrCreateUID();
// "<InstallURL>/userinfo.php?uid=<uid>&ptype=Zelvorn&install=1", with
// "(null)" for a missing uid, percent-encoded.
QUrl installUrl(const QString& uid);
// Sends the request and waits for it (bounded); logs the error, or the
// status, the length and the start of the reply. Sends nothing where no
// "InstallURL" is set (a build without an update server).
void sendInstallRequest();
// The first kLoggedCharacters printable characters of a reply: the server's
// text must not reach a terminal as control sequences.
QString printableExcerpt(const QByteArray& body);

} // namespace InstallRequest
