#pragma once

#include <QString>
#include <QStringList>

// Collects the program's log lines while it lives (and still prints them).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The messages so far, in order, without category or level.
    QStringList messages() const;
    int count(const QString& message) const;
};
