#pragma once

#include "base/Dispatch.h"
#include "base/Result.h"

#include <QObject>

#include <functional>
#include <optional>

// Applies a slider's moves on its service's queue. A drag sends dozens of
// values a second and each write may take a while (several processes, a D-Bus
// call with a long bound), so only the newest value waiting is written and at
// most one write is in flight. Lives on the main thread.
class SliderWriter : public QObject {
public:
    using Write = std::function<Result(double value)>;
    using Written = std::function<void(double value, const Result& result)>;

    SliderWriter(Dispatch::SerialQueue& queue, Write write, QObject* parent = nullptr);

    void submit(double value);
    // Told on the main thread after each write that was made.
    void setOnWritten(Written written) { written_ = std::move(written); }
    bool isBusy() const { return inFlight_; }

private:
    void startNext();

    Dispatch::SerialQueue& queue_;
    Write write_;
    Written written_;
    std::optional<double> pending_;
    bool inFlight_ = false;
};
