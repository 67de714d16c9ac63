/*
 * Keeps one waiting value that each submit overwrites: with 0.2 being written, submitting 0.3 and
 * then 0.4 drops 0.3 and writes 0.4 next.
 */
#include "statuspanel/SliderWriter.h"

SliderWriter::SliderWriter(Dispatch::SerialQueue& queue, Write write, QObject* parent) : QObject(parent), queue_(queue), write_(std::move(write)) {}

void SliderWriter::submit(double value)
{
    pending_ = value;
    if (!inFlight_)
        startNext();
}

void SliderWriter::startNext()
{
    if (!pending_)
        return;
    const double value = *pending_;
    pending_.reset();
    inFlight_ = true;
    Dispatch::onResult(
        queue_, this, [write = write_, value] { return write(value); },
        [this, value](const Result& result) {
            // Cleared before the callback, so a submit made from there can start at once.
            inFlight_ = false;
            if (written_)
                written_(value, result);
            startNext();
        });
}
