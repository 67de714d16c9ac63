#pragma once

#include "base/Dispatch.h"
#include "base/Result.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// What became of one item the user chose.
struct ItemOutcome {
    // The item as the user knows it (a path, a volume's name).
    QString item;
    bool done = false;
    // Why it stayed, in the user's words; empty when it is done.
    QString reason;
    // What its removal freed, where that is counted.
    quint64 bytes = 0;
    // What it became, where that matters (a volume's new name).
    QString detail;
};

// The end of a run: each item's outcome, or the guard's refusal when the
// run never started.
struct OperationOutcome {
    Result refusal;
    QList<ItemOutcome> items;
    // Stopped by the user before every item was taken.
    bool stopped = false;

    bool refused() const { return !refusal.ok(); }
    // Started, not stopped, and every item done.
    bool succeeded() const;
    QList<ItemOutcome> stayed() const;
    quint64 bytesFreed() const;
};
Q_DECLARE_METATYPE(OperationOutcome)

// Work that removes or changes something on the user's machine. The window
// and the command line use the same object: the view asks the user with
// description(), starts run() and shows what finished() says; the command
// line calls runHere(). canRun() holds the guard, so no caller can skip it.
class Operation : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Why it may not run on what it was given; success when it may.
    virtual Result canRun() const = 0;
    // What the confirmation asks about, in the user's words.
    virtual QString description() const = 0;

    // Starts on the operation's queue and returns at once; progress() and
    // finished() arrive on the main thread while this object lives. A
    // refusal of canRun() finishes at once. Call on the main thread.
    void run();
    // The same run on the calling thread, for the command line; finished()
    // is emitted before it returns.
    OperationOutcome runHere();
    // Asks a running job to stop between items; what is done stays done.
    void stop();
    bool isRunning() const { return running_; }

signals:
    // Items taken so far of total; current is the one being taken.
    void progress(int done, int total, const QString& current);
    void finished(const OperationOutcome& outcome);

public:
    // Handed to the job: reports progress and tells it to stop. Any thread.
    class Progress {
    public:
        void step(int done, int total, const QString& current);
        bool stopRequested() const;

    private:
        friend class Operation;
        struct State;
        explicit Progress(std::shared_ptr<State> state) : state_(std::move(state)) {}
        std::shared_ptr<State> state_;
    };
    using Job = std::function<OperationOutcome(Progress&)>;

protected:
    // The refusal of a run with nothing chosen.
    static Result nothingChosen();

    // The work with copies of everything it needs: it runs on queue() and
    // never touches this object, which may go while it runs.
    virtual Job makeJob() const = 0;
    virtual Dispatch::SerialQueue& queue() const = 0;

private:
    std::shared_ptr<Progress::State> begin();
    void end(const OperationOutcome& outcome);

    bool running_ = false;
    std::shared_ptr<Progress::State> state_;
};
