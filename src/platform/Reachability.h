#pragma once

#include <QString>

// Whether the network can be used: the desktop's network service when it
// knows, else whether a well-known host name resolves. Blocks; call it off
// the main thread.
class Reachability {
public:
    bool isReachable(const QString& host);
};
