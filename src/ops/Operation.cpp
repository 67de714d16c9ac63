/*
 * Runs a job once its guard allows it and reports its progress and outcome through signals. run()
 * sends the job to the operation's queue, while runHere() does it on the calling thread; both go
 * through canRun(), begin(), makeJob() and end(). The job and the operation share a small state
 * object that carries the stop flag one way and progress the other.
 */
#include "ops/Operation.h"

#include <QCoreApplication>

// A run that started with no items and was not stopped counts as a success.
bool OperationOutcome::succeeded() const
{
    if (refused() || stopped)
        return false;
    for (const ItemOutcome& item : items) {
        if (!item.done)
            return false;
    }
    return true;
}

QList<ItemOutcome> OperationOutcome::stayed() const
{
    QList<ItemOutcome> stayed;
    for (const ItemOutcome& item : items) {
        if (!item.done)
            stayed.append(item);
    }
    return stayed;
}

quint64 OperationOutcome::bytesFreed() const
{
    quint64 bytes = 0;
    for (const ItemOutcome& item : items)
        bytes += item.bytes;
    return bytes;
}

// Held by the job as well as the operation, so it survives if the operation is destroyed in
// mid-run; the QPointer then reads null and later steps are dropped.
struct Operation::Progress::State {
    std::atomic<bool> stop = false;
    // Set on the main thread before the job starts; read only there.
    QPointer<Operation> operation;
    // Without a main thread to hand to (runHere), steps are emitted in place.
    bool inPlace = false;
};

bool Operation::Progress::stopRequested() const
{
    return state_->stop;
}

void Operation::Progress::step(int done, int total, const QString& current)
{
    if (state_->inPlace) {
        if (state_->operation)
            emit state_->operation->progress(done, total, current);
        return;
    }
    // Captures the state, not this Progress, which may be gone when the main thread gets to the
    // step.
    Dispatch::main([state = state_, done, total, current] {
        if (state->operation)
            emit state->operation->progress(done, total, current);
    });
}

std::shared_ptr<Operation::Progress::State> Operation::begin()
{
    running_ = true;
    state_ = std::make_shared<Progress::State>();
    state_->operation = this;
    return state_;
}

void Operation::end(const OperationOutcome& outcome)
{
    // Cleared before the signal, so a slot on finished() sees isRunning() false and can start the
    // next run.
    running_ = false;
    state_.reset();
    emit finished(outcome);
}

Result Operation::nothingChosen()
{
    return Result::failure(QStringLiteral("Nothing is chosen"))
        .withNote(QCoreApplication::translate("Operation", "没有选中要移除的项目"));
}

void Operation::run()
{
    // One run at a time: a second click while it runs changes nothing.
    if (running_)
        return;
    OperationOutcome refusal;
    refusal.refusal = canRun();
    if (refusal.refused()) {
        // Still after the call returns, as a started run would be.
        Dispatch::main([this, refusal] { emit finished(refusal); }, this);
        return;
    }
    const std::shared_ptr<Progress::State> state = begin();
    // makeJob() is called here, on the caller's thread, so the job takes its copies before the
    // queue starts it.
    Dispatch::onResult(queue(), this, [state, job = makeJob()] {
        Progress progress(state);
        return job(progress);
    }, [this](const OperationOutcome& outcome) { end(outcome); });
}

OperationOutcome Operation::runHere()
{
    OperationOutcome refusal;
    refusal.refusal = canRun();
    if (refusal.refused()) {
        emit finished(refusal);
        return refusal;
    }
    const std::shared_ptr<Progress::State> state = begin();
    // Must be set before the job starts, because step() reads it to choose between emitting
    // directly and posting to the main thread.
    state->inPlace = true;
    Progress progress(state);
    const OperationOutcome outcome = makeJob()(progress);
    end(outcome);
    return outcome;
}

void Operation::stop()
{
    // The flag belongs to one run: with none active this does nothing, and the next run starts
    // with a fresh one.
    if (state_)
        state_->stop = true;
}
