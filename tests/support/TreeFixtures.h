#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace TreeFixtures {

// Makes parent/name/d/d/.../d, levels folders deep in all, with a file
// "bottom" of bottomBytes at the end. Paths that long cannot be named
// whole, so it is built beneath descriptors.
void makeDeepTree(const QString& parent, const QString& name, int levels, qint64 bottomBytes);

// Runs a shell script in a mount namespace of its own (as its root, mapped
// to the caller), so mounts it makes vanish with it and never touch the
// machine; arguments are its $1, $2... Answers the script's output; not
// ran when no such namespace can be had here.
struct NamespaceRun {
    bool ran = false;
    int exitCode = -1;
    QByteArray output;
};
NamespaceRun inMountNamespace(const QString& script, const QStringList& arguments = {});

} // namespace TreeFixtures
