#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class Sandbox;

// A dbus-daemon of the test's own, standing in for the system or the session
// bus: the sandbox's DBUS_SYSTEM_BUS_ADDRESS or DBUS_SESSION_BUS_ADDRESS
// points at it until the test ends.
class PrivateBus {
public:
    enum class Kind { System, Session };
    PrivateBus(Sandbox& sandbox, Kind kind);
    ~PrivateBus();

    bool isRunning() const { return !address_.isEmpty(); }
    QString address() const { return address_; }
    Kind kind() const { return kind_; }
    QDBusConnection connection() const;

private:
    Kind kind_;
    QProcess daemon_;
    QString address_;
};

// A python-dbusmock service on a private bus, from a template ("logind",
// "bluez5") or as a bare object (name, path, interface) to add methods to.
class DBusMock {
public:
    struct Call {
        QString method;
        QVariantList arguments;
    };

    DBusMock(PrivateBus& bus, const QString& templateName, const QString& parameters = QString());
    DBusMock(PrivateBus& bus, const QString& name, const QString& path, const QString& interface);
    ~DBusMock();

    bool isRunning() const { return running_; }

    // Python code gets "args" and may set "ret" (python-dbusmock AddMethod).
    bool addMethod(const QString& path, const QString& interface, const QString& method, const QString& inSignature,
                   const QString& outSignature, const QString& code);
    // Calls org.freedesktop.DBus.Mock methods on an object of the mock.
    QDBusMessage mockCall(const QString& path, const QString& method, const QVariantList& arguments = {});
    // Calls any method of the mock, such as a template's own helpers
    // (bluez5's org.bluez.Mock AddAdapter, AddDevice...).
    QDBusMessage call(const QString& path, const QString& interface, const QString& method, const QVariantList& arguments = {});
    QList<Call> calls(const QString& path);
    void clearCalls(const QString& path);

private:
    bool start(const QStringList& arguments, const QString& busName);

    PrivateBus& bus_;
    QString name_;
    QProcess process_;
    bool running_ = false;
};
