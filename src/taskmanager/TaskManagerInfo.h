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
};
