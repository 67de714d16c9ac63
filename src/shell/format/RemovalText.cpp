/*
 * Puts a removal report into Chinese words: a phrase for the reason, with the report's detail in
 * brackets when it has one.
 */
#include "shell/format/RemovalText.h"

QString leftReasonText(LeftReason reason)
{
    switch (reason) {
    case LeftReason::None:
        return {};
    case LeftReason::Scope:
        return QStringLiteral("不在可移除的范围内");
    case LeftReason::MountPoint:
        return QStringLiteral("这里挂载着另一个文件系统");
    case LeftReason::NoRight:
        return QStringLiteral("没有权限");
    case LeftReason::Changed:
        return QStringLiteral("列出之后已被更改");
    case LeftReason::Failed:
        // Shares the general phrase below with values outside the enum.
        break;
    }
    return QStringLiteral("无法移除");
}

QString describeLeft(const RemovalReport& report)
{
    // None has an empty text, so a report without a reason is described as Failed.
    const QString reason = leftReasonText(report.reason == LeftReason::None ? LeftReason::Failed : report.reason);
    if (report.detail.empty())
        return reason;
    return QStringLiteral("%1（%2）").arg(reason, QString::fromLocal8Bit(report.detail.c_str()));
}
