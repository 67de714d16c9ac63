#pragma once

#include "base/Result.h"
#include "switches/SwitchEngine.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <memory>
#include <optional>

class Platform;

inline size_t qHash(SwitchKind kind, size_t seed = 0) noexcept
{
    return qHash(static_cast<int>(kind), seed);
}

// The one truth both switch panels show: the last state each switch was
// seen in, kept up to date by probes, by toggles (which publish what the
// system reports afterwards) and by outside changes. Probes and toggles run
// on Dispatch::queue("switches"), so the window never waits for them and
// two quick clicks on one switch apply in order. Main thread only.
class SwitchStates : public QObject {
    Q_OBJECT
public:
    // Made on first use; it goes with the application object.
    static SwitchStates& shared();

    std::optional<SwitchState> known(SwitchKind kind) const;
    // Whether a probe or toggle is still on its way.
    bool isBusy() const { return !probing_.isEmpty() || !pending_.isEmpty(); }

    // Probes the switches and publishes each answer. A switch whose probe
    // is already on its way, or that is being toggled, is left to that.
    void refresh(const QList<SwitchKind>& kinds);
    // Toggles the switch (the Dock to `wanted` when given), then publishes
    // the outcome and, once no later click of the same switch is waiting,
    // the state the system reports.
    void toggle(SwitchKind kind, std::optional<bool> wanted = std::nullopt);
    // Follows outside changes on the platform in use; what was known of
    // another platform (tests switch between them) is forgotten.
    void follow();
    // On a worker, ahead of the first follow(): the once-a-process part of
    // following the settings, so the first panel does not wait for it.
    static void prepareFollowing();

signals:
    void stateChanged(SwitchKind kind, const SwitchState& state);
    void toggled(SwitchKind kind, const Result& outcome);

private:
    explicit SwitchStates(QObject* parent);
    void probe(const QList<SwitchKind>& kinds);
    void publish(SwitchKind kind, const SwitchState& state);

    QHash<SwitchKind, SwitchState> known_;
    QSet<SwitchKind> probing_;
    // Probed again when the answer on its way comes, since the setting
    // changed after that probe started.
    QSet<SwitchKind> again_;
    QHash<SwitchKind, int> pending_;
    const Platform* followed_ = nullptr;
    // Answers that were asked of an earlier platform are dropped.
    int generation_ = 0;
    std::unique_ptr<QObject> watch_;
    QTimer settle_;
};
