#pragma once

#include <QIcon>
#include <QString>

// One listed application.
struct TaskManagerInfo {
    qint32 pID = 0;
    QIcon image;
    QString name;
    // Ticked for ending.
    bool bIsSelected = false;
    // Which process the pid named when listed (see LaunchedApplication).
    quint64 startTime = 0;
    QString executable;
    QString commandLine;
};
