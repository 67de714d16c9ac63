/*
 * Puts the reason an entry was not removed into a translated phrase and adds the system's detail
 * in brackets when the report has one.
 */
#include "base/format/RemovalText.h"

#include <QCoreApplication>

QString leftReasonText(LeftReason reason)
{
    switch (reason) {
    case LeftReason::None:
        return {};
    case LeftReason::Scope:
        return QCoreApplication::translate("RemovalText", "不在可移除的范围内");
    case LeftReason::MountPoint:
        return QCoreApplication::translate("RemovalText", "这里挂载着另一个文件系统");
    case LeftReason::NoRight:
        return QCoreApplication::translate("RemovalText", "没有权限");
    case LeftReason::Changed:
        return QCoreApplication::translate("RemovalText", "列出之后已被更改");
    case LeftReason::Failed:
        // Leaves the switch for the general phrase below. Without a default label, compilers can
        // warn about an unhandled enumerator.
        break;
    }
    return QCoreApplication::translate("RemovalText", "无法移除");
}

QString describeLeft(const RemovalReport& report)
{
    // None would give an empty text, so a report without a reason is told as Failed.
    const QString reason = leftReasonText(report.reason == LeftReason::None ? LeftReason::Failed : report.reason);
    if (report.detail.empty())
        return reason;
    return QCoreApplication::translate("RemovalText", "%1（%2）").arg(reason, QString::fromLocal8Bit(report.detail.c_str()));
}
