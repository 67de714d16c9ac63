/*
 * Plays the extension interface of GNOME Shell through a D-Bus mock whose answers are Python
 * snippets. The state lives in the mock's process, not in this class: exts maps a uuid to its
 * state and error, refused maps a uuid to the words of a refusal. The test fills both over the
 * extra interface kTest, the shell's methods read and change them, and requests filters the mock's
 * own call log.
 */
#include "support/FakeShell.h"

namespace {

const QString kPath = QStringLiteral("/org/gnome/Shell");
const QString kExtensions = QStringLiteral("org.gnome.Shell.Extensions");
const QString kTest = QStringLiteral("org.zelvorn.Test");

// GNOME 45's ExtensionState numbers: 1 ACTIVE, 2 INACTIVE.
const char* const kInfo = R"(e = getattr(self, 'exts', {}).get(args[0])
ret = dbus.Dictionary({'uuid': args[0], 'state': dbus.Double(e[0]), 'error': e[1]} if e else {}, signature='sv'))";

// The same snippet serves enabling and disabling, with the state number put in for both %1. A
// known extension takes the new state, is announced and gives true. A refused one keeps its state
// number but gains the error text, and gives false without a signal. An unknown uuid gives false
// and changes nothing.
QString switchTo(double state)
{
    return QStringLiteral(R"(e = getattr(self, 'exts', {}).get(args[0])
refused = getattr(self, 'refused', {}).get(args[0])
ret = e is not None and refused is None
if ret:
    self.exts[args[0]] = (%1, '')
    self.EmitSignal('org.gnome.Shell.Extensions', 'ExtensionStateChanged', 'sa{sv}', [args[0], {'state': dbus.Double(%1)}])
elif e is not None:
    self.exts[args[0]] = (e[0], refused))")
        .arg(state);
}

} // namespace

FakeShell::FakeShell(PrivateBus& session) : mock_(session, QStringLiteral("org.gnome.Shell"), kPath, kExtensions)
{
    mock_.addMethod(kPath, kExtensions, QStringLiteral("GetExtensionInfo"), QStringLiteral("s"), QStringLiteral("a{sv}"), QLatin1String(kInfo));
    mock_.addMethod(kPath, kExtensions, QStringLiteral("EnableExtension"), QStringLiteral("s"), QStringLiteral("b"), switchTo(1));
    mock_.addMethod(kPath, kExtensions, QStringLiteral("DisableExtension"), QStringLiteral("s"), QStringLiteral("b"), switchTo(2));
    // getattr with a default keeps what earlier calls stored and makes the dictionary on the first
    // one.
    mock_.addMethod(kPath, kTest, QStringLiteral("Add"), QStringLiteral("sd"), QString(),
                    QStringLiteral("self.exts = getattr(self, 'exts', {}); self.exts[args[0]] = (args[1], '')"));
    mock_.addMethod(kPath, kTest, QStringLiteral("Refuse"), QStringLiteral("ss"), QString(),
                    QStringLiteral("self.refused = getattr(self, 'refused', {}); self.refused[args[0]] = args[1]"));
}

void FakeShell::add(const QString& uuid, bool active)
{
    mock_.call(kPath, kTest, QStringLiteral("Add"), {uuid, active ? 1.0 : 2.0});
}

void FakeShell::refuse(const QString& uuid, const QString& error)
{
    mock_.call(kPath, kTest, QStringLiteral("Refuse"), {uuid, error});
}

QStringList FakeShell::requests()
{
    QStringList result;
    for (const DBusMock::Call& call : mock_.calls(kPath)) {
        // The log also holds GetExtensionInfo, Add and Refuse; none of these ends in "Extension",
        // so the suffix drops them.
        if (call.method.endsWith(QLatin1String("Extension")))
            result << call.method + QLatin1Char(' ') + call.arguments.value(0).toString();
    }
    return result;
}
