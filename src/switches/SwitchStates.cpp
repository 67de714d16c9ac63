/*
 * Caches switch states and fills the cache from work run on one serial queue. A refresh marks a
 * switch in probing_, a toggle counts it in pending_, and publish() stores an answer and announces
 * it unless newer work on the same switch is due. Outside changes start a short timer whose
 * timeout probes the known switches again. follow() installs the watch behind that timer and, on a
 * change of platform, raises generation_ so that late answers are dropped.
 */
#include "switches/SwitchStates.h"

#include "platform/Platform.h"
#include "platform/SwitchBackend.h"
#include "base/Dispatch.h"

#include <QCoreApplication>

namespace {

// One change often touches several keys, and a toggle's own write comes
// back through the watch too: let them settle before probing again.
constexpr int kSettleMs = 150;

Dispatch::SerialQueue& queue()
{
    return Dispatch::queue(QStringLiteral("switches"));
}

} // namespace

SwitchStates& SwitchStates::shared()
{
    static SwitchStates* instance = nullptr;
    if (!instance) {
        instance = new SwitchStates(QCoreApplication::instance());
        // Clears the pointer when the application object takes the instance with it, so a later
        // call builds a new one instead of returning a dangling reference.
        QObject::connect(instance, &QObject::destroyed, [] { instance = nullptr; });
    }
    return *instance;
}

SwitchStates::SwitchStates(QObject* parent) : QObject(parent)
{
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, [this] {
        // Everything a panel has shown, Bluetooth aside: it has its own
        // notifications.
        QList<SwitchKind> kinds;
        for (auto it = known_.cbegin(); it != known_.cend(); ++it) {
            if (it.key() != SwitchKind::Bluetooth && it.key() != SwitchKind::AirPods)
                kinds << it.key();
        }
        // refresh() skips a switch whose probe is running, and that probe may have read the value
        // from before the change. Marking it here makes the answer trigger another probe.
        for (SwitchKind kind : std::as_const(kinds)) {
            if (probing_.contains(kind))
                again_.insert(kind);
        }
        refresh(kinds);
    });
}

std::optional<SwitchState> SwitchStates::known(SwitchKind kind) const
{
    const auto found = known_.constFind(kind);
    if (found == known_.cend())
        return std::nullopt;
    return *found;
}

void SwitchStates::follow()
{
    Platform& platform = Platform::current();
    if (followed_ == &platform)
        return;
    followed_ = &platform;
    // Raised along with the clearing below: an old toggle's answer would otherwise decrement a
    // count that is gone and leave it at -1.
    ++generation_;
    known_.clear();
    probing_.clear();
    again_.clear();
    pending_.clear();
    watch_ = platform.switchBackend().watchChanges([this] { settle_.start(); });
}

void SwitchStates::refresh(const QList<SwitchKind>& kinds)
{
    QList<SwitchKind> now;
    for (SwitchKind kind : kinds) {
        if (probing_.contains(kind) || pending_.contains(kind))
            continue;
        probing_.insert(kind);
        now << kind;
    }
    if (!now.isEmpty())
        probe(now);
}

void SwitchStates::probe(const QList<SwitchKind>& kinds)
{
    Dispatch::onResult(queue(), this, [kinds] { return SwitchEngine::readAll(kinds); },
                       [this, kinds, generation = generation_](const QList<SwitchState>& states) {
        if (generation != generation_)
            return;
        QList<SwitchKind> again;
        for (qsizetype i = 0; i < kinds.size() && i < states.size(); ++i) {
            probing_.remove(kinds[i]);
            // An outdated answer is not published. Its probing_ entry is already gone, so
            // refresh() below accepts the switch again, unless a toggle is pending, which will
            // publish by itself.
            if (again_.remove(kinds[i]))
                again << kinds[i];
            else if (!pending_.contains(kinds[i]))
                publish(kinds[i], states[i]);
        }
        refresh(again);
    });
}

void SwitchStates::toggle(SwitchKind kind, std::optional<bool> wanted)
{
    ++pending_[kind];
    Dispatch::onResult(
        queue(), this,
        [kind, wanted] {
            // A toggle decides from the system, so the opposite of what the
            // system says is what it asks for.
            const bool target = wanted ? *wanted : !SwitchEngine::read(kind).on;
            return SwitchEngine::change(kind, target);
        },
        [this, kind, generation = generation_](const SwitchEngine::Change& change) {
            if (generation != generation_)
                return;
            emit toggled(kind, change.outcome);
            // Two quick clicks make the count 2: the first answer leaves 1 and returns, the second
            // reaches 0 and publishes, so the button does not flick back in between.
            if (--pending_[kind] > 0)
                return;
            pending_.remove(kind);
            publish(kind, change.after);
        });
}

void SwitchStates::publish(SwitchKind kind, const SwitchState& state)
{
    known_.insert(kind, state);
    emit stateChanged(kind, state);
}

void SwitchStates::prepareFollowing()
{
    Platform::current().switchBackend().prepareWatch();
}
