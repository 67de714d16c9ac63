#pragma once

#include "platform/SmcKeyData.h"
#include "platform/SmcTransport.h"

#include <QString>
#include <QtGlobal>

// The SMC client: one process-wide connection, opened and closed around each
// use; keys read with the info request (9) and then the bytes request (5).
// Not for two threads at once: they would share the connection.

// The result of a key read.
struct SMCValue {
    quint32 key = 0;
    quint32 dataSize = 0;
    quint32 dataType = 0;
    quint8 dataAttributes = 0;
    // As received: big-endian as the controller stores the value.
    quint8 bytes[32] = {};
};

// 0, or the IOKit error. The failure is printed on standard output once,
// and again only after the controller was opened and then lost.
qint32 SMCOpen();
void SMCClose();
qint32 SMCReadKey(quint32 key, SMCValue& value);
// Leaves count as it was when "#KEY" cannot be read or is not a "ui32".
void SMCReadKeysCount(quint32& count);
qint32 SMCReadKeyAtIndex(quint32 index, SMCValue& value);

// The first four bytes of the name's UTF-8 text, the first in the most
// significant byte, missing ones as 0.
quint32 SMCKeyFromName(const QString& name);
// Forgets which failure was printed, for tests that change the hardware.
void SMCResetForTesting();
// The four characters of a key, most significant byte first.
QString SMCKeyName(quint32 key);
