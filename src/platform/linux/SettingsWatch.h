#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

struct _GSettings;

// Follows whole GSettings schemas inside this process through GIO's
// "changed" signal, so no `gsettings monitor` child is needed. Qt's event
// loop runs GLib's on Linux, and GIO delivers the signal on the thread that
// made the watch: make it on the main thread. A schema that is not
// installed is passed over (GIO would abort on it).
class SettingsWatch : public QObject {
public:
    struct Schema {
        QString id;
        // A folder of compiled schemas an extension ships; empty for the
        // installed ones.
        QString dir;
    };

    SettingsWatch(const QList<Schema>& schemas, std::function<void()> changed, QObject* parent = nullptr);
    ~SettingsWatch() override;

    // What a process does once before it can follow settings (GIO's
    // backend and the schemas loaded, the user's database opened), done on
    // the calling thread with no watch left behind: a worker's, so the
    // first watch is quick on the main thread.
    static void prepare(const QList<Schema>& schemas);

    // How many of the schemas asked for are followed.
    qsizetype followed() const { return settings_.size(); }

private:
    static void onChanged(_GSettings* settings, const char* key, void* self);

    std::function<void()> changed_;
    QList<_GSettings*> settings_;
};
