/*
 * Delivers named notifications by calling the observers directly inside post(), in the order they
 * registered. Each observation is tied to a context object, and watched_ holds one connection per
 * context to its destroyed signal, however many observations it has, so they are dropped when it
 * goes.
 */
#include "base/NotificationCenter.h"

#include <algorithm>

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::observe(const QString& name, QObject* context, Callback callback, const QObject* sender)
{
    if (!context || !callback)
        return;
    // The flag for a null sender keeps "any sender" apart from a sender destroyed since, whose
    // pointer also reads null and must match nothing.
    observations_.append(Observation{nextId_++, name, context, sender, sender == nullptr, std::move(callback)});
    if (!watched_.contains(context)) {
        watched_.insert(context, QObject::connect(context, &QObject::destroyed, [this, context] { forget(context); }));
    }
}

void NotificationCenter::removeObserver(const QObject* context, const QString& name)
{
    observations_.removeIf([&](const Observation& o) {
        return o.context.data() == context && (name.isNull() || o.name == name);
    });
    const bool stillObserving = std::any_of(observations_.cbegin(), observations_.cend(),
                                            [&](const Observation& o) { return o.context.data() == context; });
    // The connection stays while the context still observes under another name; cutting it earlier
    // would leave those observations behind at its destruction.
    if (!stillObserving) {
        QObject::disconnect(watched_.value(context));
        watched_.remove(context);
    }
}

void NotificationCenter::forget(const QObject* context)
{
    // The QPointer is already null here, so match by the watched address.
    observations_.removeIf([](const Observation& o) { return o.context.isNull(); });
    watched_.remove(context);
}

void NotificationCenter::post(const QString& name, QObject* object, const QVariantMap& userInfo)
{
    // Observers may add or remove observations while being called: walk a
    // snapshot of ids and skip those removed meanwhile.
    QList<quint64> ids;
    for (const Observation& o : observations_) {
        if (o.name == name)
            ids.append(o.id);
    }
    const Notification notification{name, object, userInfo};
    // If observer 1 removes observer 2, the lookup misses 2 and skips it; one added during the
    // walk is first called at the next post.
    for (quint64 id : ids) {
        auto it = std::find_if(observations_.cbegin(), observations_.cend(), [id](const Observation& o) { return o.id == id; });
        if (it == observations_.cend() || it->context.isNull())
            continue;
        if (!it->anySender && (it->sender.isNull() || it->sender.data() != object))
            continue;
        // Copied because the callback may remove its own observation, which would destroy the
        // function while it runs.
        const Callback callback = it->callback;
        callback(notification);
    }
}

int NotificationCenter::observerCount(const QString& name) const
{
    return int(std::count_if(observations_.cbegin(), observations_.cend(),
                             [&](const Observation& o) { return o.name == name && !o.context.isNull(); }));
}
