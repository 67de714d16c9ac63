#pragma once

#include "platform/PrivilegedRunner.h"

// pkexec. Our polkit action (installed with the program) names "/bin/rm" and
// keeps the right for a while once given, so one run asks once; without it
// pkexec's own action asks every time.
class LinuxPrivilegedRunner : public PrivilegedRunner {
public:
    ResultOf<QByteArray> run(const QString& program, const QStringList& arguments) override;
    ResultOf<std::vector<RemovalReport>> removeWithAdministratorRights(const std::vector<RemovalRequest>& requests) override;
};
