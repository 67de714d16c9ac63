#include "platform/linux/ShellExtensions.h"

#include "platform/linux/Bus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QVariantMap>

namespace ShellExtensions {
namespace {

// The shell answers from memory; anything slower is a stuck shell.
constexpr int kTimeoutMs = 5000;
// ExtensionState.ENABLED, called ACTIVE since GNOME 45.
constexpr double kActive = 1;

QDBusMessage call(const QString& method, const QString& uuid)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    message << uuid;
    // A shell that is not running is not started for us.
    message.setAutoStartService(false);
    return Bus::call(Bus::session(), message, kTimeoutMs);
}

} // namespace

bool shellRunning()
{
    return Bus::nameHasOwner(Bus::session(), kService);
}

std::optional<State> state(const QString& uuid)
{
    if (!shellRunning())
        return std::nullopt;
    const QDBusMessage reply = call(QStringLiteral("GetExtensionInfo"), uuid);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QVariantMap info = qdbus_cast<QVariantMap>(reply.arguments().constFirst());
    // An extension the shell does not know comes back as an empty map.
    if (info.isEmpty())
        return std::nullopt;
    return State{info.value(QStringLiteral("state")).toDouble() == kActive, info.value(QStringLiteral("error")).toString()};
}

Result setEnabled(const QString& uuid, bool enabled)
{
    const QString method = enabled ? QStringLiteral("EnableExtension") : QStringLiteral("DisableExtension");
    const QDBusMessage reply = call(method, uuid);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return Result::failure(QStringLiteral("GNOME Shell %1 %2: %3").arg(method, uuid, reply.errorMessage()), std::nullopt, reply.errorName());
    if (reply.arguments().value(0).toBool())
        return {};
    // The shell refused; its own words for why, where it has them.
    const std::optional<State> now = state(uuid);
    const QString why = now && !now->error.isEmpty() ? now->error : QStringLiteral("the shell refused");
    return Result::failure(QStringLiteral("GNOME Shell did not %1 %2: %3").arg(enabled ? QStringLiteral("enable") : QStringLiteral("disable"), uuid, why));
}

} // namespace ShellExtensions
