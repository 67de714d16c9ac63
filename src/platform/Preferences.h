#pragma once

#include <QString>
#include <QVariant>

// The program's own user defaults ("CPUTemperatureSensor", the first-launch
// record): QSettings in the config folder, which on a Mac is the native
// preferences domain.
class Preferences {
public:
    // Invalid when the key is absent.
    QVariant objectForKey(const QString& key) const;
    void setObject(const QString& key, const QVariant& value);
    void removeObject(const QString& key);

    QString filePath() const;
};
