#pragma once

#include <QString>
#include <QUrl>

// The one request that tells the maker's statistics service about a new
// installation.
namespace InstallRequest {

// The longest a start waits for the statistics service.
inline constexpr int kTimeoutMs = 5'000;

// The machine's hardware UUID text; null (with a log line) when unreadable.
QString getOrCreateUID();
// "<InstallURL>/userinfo.php?uid=<uid>&ptype=Zelvorn&install=1", with
// "(null)" for a missing uid, percent-encoded.
QUrl installUrl(const QString& uid);
// Sends the request and waits for it (bounded); logs the response or error.
void sendInstallRequest();

} // namespace InstallRequest
