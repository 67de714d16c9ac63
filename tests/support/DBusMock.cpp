/*
 * Runs private D-Bus daemons and python-dbusmock services as child processes for tests. A
 * PrivateBus starts a daemon, reads the address it prints and publishes it in the sandbox's
 * environment; a DBusMock then starts on that bus and waits until its name is registered. Test
 * calls go over a connection named after the bus address. The bus must outlive its mocks, which
 * keep a reference to it. Failed starts are not thrown but show in isRunning().
 */
#include "support/DBusMock.h"

#include "support/Sandbox.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

// Blocks until the daemon has printed its address. If it does not start, or stays silent for 10 s,
// address_ stays empty, isRunning() is false and the environment is left as it was.
PrivateBus::PrivateBus(Sandbox& sandbox, Kind kind) : kind_(kind)
{
    daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The session configuration serves both kinds; only the variable set below makes a bus the
    // system one. --nofork keeps the daemon as our direct child, so the destructor can stop it,
    // and --print-address=1 sends the address to standard output.
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=/usr/share/dbus-1/session.conf"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted() || !daemon_.waitForReadyRead(10'000))
        return;
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    sandbox.setEnv(kind == Kind::System ? "DBUS_SYSTEM_BUS_ADDRESS" : "DBUS_SESSION_BUS_ADDRESS", address_);
}

PrivateBus::~PrivateBus()
{
    // Asks politely first and kills after 3 s. The last wait collects the killed process before
    // QProcess is destroyed, and returns at once if it has already ended.
    daemon_.terminate();
    if (!daemon_.waitForFinished(3000))
        daemon_.kill();
    daemon_.waitForFinished(1000);
}

QDBusConnection PrivateBus::connection() const
{
    // The address is part of the name because Qt keeps connections by name for the whole process;
    // two buses must not share one.
    const QString name = QStringLiteral("test-bus:") + address_;
    QDBusConnection existing(name);
    if (existing.isConnected())
        return existing;
    return QDBusConnection::connectToBus(address_, name);
}

DBusMock::DBusMock(PrivateBus& bus, const QString& templateName, const QString& parameters) : bus_(bus)
{
    // The bus name each template claims. start() waits for that name, so a template used here
    // needs an entry.
    static const QHash<QString, QString> busNames{
        {QStringLiteral("logind"), QStringLiteral("org.freedesktop.login1")},
        {QStringLiteral("bluez5"), QStringLiteral("org.bluez")},
        {QStringLiteral("gnome_screensaver"), QStringLiteral("org.gnome.ScreenSaver")},
        {QStringLiteral("notification_daemon"), QStringLiteral("org.freedesktop.Notifications")},
        {QStringLiteral("udisks2"), QStringLiteral("org.freedesktop.UDisks2")},
    };
    QStringList arguments{QStringLiteral("--template"), templateName};
    if (!parameters.isEmpty())
        arguments << QStringLiteral("--parameters") << parameters;
    // A template of our own is given by its file (".../udisks2.py").
    start(arguments, busNames.value(QFileInfo(templateName).completeBaseName()));
}

DBusMock::DBusMock(PrivateBus& bus, const QString& name, const QString& path, const QString& interface) : bus_(bus)
{
    // A bare object claims the given name itself, so the same string is both an argument and the
    // name to wait for.
    start({name, path, interface}, name);
}

DBusMock::~DBusMock()
{
    process_.terminate();
    if (!process_.waitForFinished(3000))
        process_.kill();
    process_.waitForFinished(1000);
}

// Returns early with running_ still false on each failure. The constructors drop the result, so
// isRunning() is how a test learns of it.
bool DBusMock::start(const QStringList& arguments, const QString& busName)
{
    name_ = busName;
    if (!bus_.isRunning())
        return false;
    QStringList all{QStringLiteral("-m"), QStringLiteral("dbusmock")};
    // Without this option python-dbusmock goes to the session bus, so it has to match the kind of
    // bus that was started.
    if (bus_.kind() == PrivateBus::Kind::System)
        all << QStringLiteral("--system");
    all << arguments;
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    // Debian's Python carries python3-dbusmock, whatever python3 is first on PATH.
    process_.start(QStringLiteral("/usr/bin/python3"), all);
    if (!process_.waitForStarted())
        return false;
    QDBusConnection connection = bus_.connection();
    QElapsedTimer timer;
    timer.start();
    // A started process is not yet a usable service: Python has to load and claim the name first.
    // Polls every 50 ms for up to 15 s, with events still handled in between.
    while (timer.elapsed() < 15'000) {
        if (connection.interface()->isServiceRegistered(name_).value()) {
            running_ = true;
            return true;
        }
        QTest::qWait(50);
    }
    return false;
}

QDBusMessage DBusMock::mockCall(const QString& path, const QString& method, const QVariantList& arguments)
{
    return call(path, QStringLiteral("org.freedesktop.DBus.Mock"), method, arguments);
}

QDBusMessage DBusMock::call(const QString& path, const QString& interface, const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(name_, path, interface, method);
    message.setArguments(arguments);
    // Blocks until the answer or Qt's timeout. Errors come back as a message of type ErrorMessage,
    // so callers check the type.
    return bus_.connection().call(message);
}

bool DBusMock::addMethod(const QString& path, const QString& interface, const QString& method, const QString& inSignature,
                         const QString& outSignature, const QString& code)
{
    const QDBusMessage reply = mockCall(path, QStringLiteral("AddMethod"), {interface, method, inSignature, outSignature, code});
    // Only a real method return counts; an error reply, or none, gives false.
    return reply.type() == QDBusMessage::ReplyMessage;
}

// An error and an empty log both give an empty list, so a caller that must tell them apart should
// check isRunning() first.
QList<DBusMock::Call> DBusMock::calls(const QString& path)
{
    QList<Call> result;
    const QDBusMessage reply = mockCall(path, QStringLiteral("GetCalls"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return result;
    // a(tsav): timestamp, method, arguments
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    // Reading moves a cursor through the reply, so the begin and end calls must nest just as the
    // signature does.
    list.beginArray();
    while (!list.atEnd()) {
        quint64 timestamp = 0;
        Call call;
        list.beginStructure();
        // The timestamp is not kept, but has to be read to reach the method name behind it.
        list >> timestamp >> call.method;
        list.beginArray();
        while (!list.atEnd()) {
            // Each argument arrives wrapped in a variant; the inner value is stored, so tests can
            // compare plain types.
            QDBusVariant value;
            list >> value;
            call.arguments << value.variant();
        }
        list.endArray();
        list.endStructure();
        result << call;
    }
    list.endArray();
    return result;
}

void DBusMock::clearCalls(const QString& path)
{
    mockCall(path, QStringLiteral("ClearCalls"));
}
