/*
 * Talks to the sensor controller through the platform's transport, using one connection kept in
 * file-level variables. A caller opens it, reads keys by code or by index, and closes it again;
 * reads before a successful open return NotOpen. Each read is built from zeroed request structures
 * sent through SMCCall(), and has two levels of failure: the transport's return code and the
 * controller's own result byte.
 */
#include "monitor/SMC.h"

#include "platform/Platform.h"
#include "platform/SmcTransport.h"
#include "base/Diagnostics.h"
#include "base/Logging.h"

#include <atomic>
#include <cstring>

namespace {

// Set and cleared together: connTransport being null is what marks the connection as closed, not
// the value of conn.
quint32 conn = 0;
SmcTransport* connTransport = nullptr;

qint32 SMCCall(SMCKeyData& input, SMCKeyData& output)
{
    if (!connTransport)
        return SmcReturn::NotOpen;
    std::size_t outputSize = sizeof output;
    return connTransport->callStructMethod(conn, Smc::kKernelIndexSmc, &input, sizeof input, &output, &outputSize);
}

// Every refresh tries to open the controller; a machine without one would
// print the same line every two seconds.
std::atomic<bool> failureReported = false;

void printHex(const char* format, qint32 code)
{
    // exchange() returns the previous value, so just the first failure prints, even if two threads
    // arrive together. The flag is shared with the "No SMC found" message.
    if (!failureReported.exchange(true))
        Diagnostics::printOut(QString::asprintf(format, quint32(code)).toUtf8());
}

} // namespace

// Pair each success with one SMCClose() before opening again, because conn has room for a single
// connection.
qint32 SMCOpen()
{
    SmcTransport& transport = Platform::current().smcTransport();
    quint32 service = 0;
    const qint32 matched = transport.firstMatchingService("AppleSMC", service);
    if (matched != SmcReturn::Success) {
        printHex("Error: IOServiceGetMatchingServices() = %08x\n", matched);
        return matched;
    }
    if (service == 0) {
        // Virtual machines and many desktops have no sensors at all: that is
        // no error, only the reason the temperature stays empty.
        if (!failureReported.exchange(true))
            qCDebug(lcMonitor) << "No SMC found: this machine reports no temperature sensors";
        return SmcReturn::NoDevice;
    }
    quint32 connection = 0;
    const qint32 opened = transport.serviceOpen(service, 0, connection);
    // Released whether or not the open succeeded; the connection is a handle of its own and does
    // not need the service any more.
    transport.objectRelease(service);
    if (opened != SmcReturn::Success) {
        printHex("Error: IOServiceOpen() = %08x\n", opened);
        return opened;
    }
    conn = connection;
    connTransport = &transport;
    // A working open rearms the message, so a later loss of the controller is reported again.
    failureReported = false;
    return SmcReturn::Success;
}

void SMCClose()
{
    if (connTransport)
        connTransport->serviceClose(conn);
    conn = 0;
    connTransport = nullptr;
}

// Asks for the key's size and type first, since the second request must state the size. If that
// second request fails, value already holds the new size, type and attributes but its old key and
// bytes, so use it on Success alone.
qint32 SMCReadKey(quint32 key, SMCValue& value)
{
    SMCKeyData input;
    SMCKeyData output;
    std::memset(&input, 0, sizeof input);
    std::memset(&output, 0, sizeof output);
    input.key = key;
    input.data8 = Smc::kCmdReadKeyInfo;
    qint32 result = SMCCall(input, output);
    if (result != SmcReturn::Success)
        return result;
    if (output.result != 0)
        return SmcReturn::Error;
    value.dataSize = output.keyInfo.dataSize;
    value.dataType = output.keyInfo.dataType;
    value.dataAttributes = output.keyInfo.dataAttributes;

    // Clears what the first request left behind, so the second carries nothing but its own fields.
    std::memset(&input, 0, sizeof input);
    std::memset(&output, 0, sizeof output);
    input.key = key;
    input.keyInfo.dataSize = value.dataSize;
    input.data8 = Smc::kCmdReadBytes;
    result = SMCCall(input, output);
    if (result != SmcReturn::Success)
        return result;
    if (output.result != 0)
        return SmcReturn::Error;
    value.key = key;
    // Copies the whole buffer whatever the size; just the first dataSize bytes belong to the
    // value.
    std::memcpy(value.bytes, output.bytes, sizeof value.bytes);
    return SmcReturn::Success;
}

void SMCReadKeysCount(quint32& count)
{
    SMCValue value;
    if (SMCReadKey(Smc::kKeyCount, value) != SmcReturn::Success || value.dataType != Smc::kTypeUi32)
        return;
    // Most significant byte first: 00 00 01 2C gives 300.
    count = (quint32(value.bytes[0]) << 24) | (quint32(value.bytes[1]) << 16) | (quint32(value.bytes[2]) << 8) | quint32(value.bytes[3]);
}

// Turns a position into a key code, then reads that key in full, so one index costs three
// controller calls. Valid positions run from 0 to the count less one.
qint32 SMCReadKeyAtIndex(quint32 index, SMCValue& value)
{
    SMCKeyData input;
    SMCKeyData output;
    std::memset(&input, 0, sizeof input);
    std::memset(&output, 0, sizeof output);
    input.data8 = Smc::kCmdReadIndex;
    input.data32 = index;
    const qint32 result = SMCCall(input, output);
    if (result != SmcReturn::Success)
        return result;
    if (output.result != 0)
        return SmcReturn::Error;
    return SMCReadKey(output.key, value);
}

// "TC0P" becomes 0x54433050, and SMCKeyName() turns that back into the same text. A fifth byte and
// beyond are ignored.
quint32 SMCKeyFromName(const QString& name)
{
    const QByteArray bytes = name.toUtf8();
    quint32 key = 0;
    for (int i = 0; i < 4; ++i)
        key = (key << 8) | quint32(i < bytes.size() ? quint8(bytes[i]) : 0);
    return key;
}

void SMCResetForTesting()
{
    failureReported = false;
}

QString SMCKeyName(quint32 key)
{
    QString name;
    for (int shift = 24; shift >= 0; shift -= 8)
        name += QChar(char16_t((key >> shift) & 0xFF));
    return name;
}
