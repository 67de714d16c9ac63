#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>

struct Notification {
    QString name;
    QObject* object = nullptr;
    QVariantMap userInfo;
};

// In-process notifications by name ("reOpenWindow", "MCVolumeMount"...).
// Observers are called synchronously on the posting thread, in the order
// they registered; an observation ends when its context object is destroyed
// or removeObserver is called with it. Used on the main thread.
class NotificationCenter {
public:
    using Callback = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // sender limits the observation to notifications posted with that object;
    // null observes every sender.
    void observe(const QString& name, QObject* context, Callback callback, const QObject* sender = nullptr);
    void removeObserver(const QObject* context, const QString& name = QString());
    void post(const QString& name, QObject* object = nullptr, const QVariantMap& userInfo = {});

    int observerCount(const QString& name) const;

private:
    struct Observation {
        quint64 id;
        QString name;
        QPointer<QObject> context;
        QPointer<const QObject> sender;
        bool anySender;
        Callback callback;
    };

    void forget(const QObject* context);

    QList<Observation> observations_;
    quint64 nextId_ = 1;
    QHash<const QObject*, QMetaObject::Connection> watched_;
};
