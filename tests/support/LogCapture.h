#pragma once

#include <QStringList>

// Collects every Qt log message while it lives (and still prints them).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList messages() const;
    bool contains(const QString& message) const;
    int count(const QString& message) const;
    void clear();
};
