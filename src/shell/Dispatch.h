#pragma once

#include <functional>

class QObject;

// Hand-over between the main thread and background work.
namespace Dispatch {

// Runs on a background thread of the shared pool.
void global(std::function<void()> work);
// Runs later on the main thread; dropped when context is destroyed first.
void main(std::function<void()> work, const QObject* context = nullptr);
// Runs on the main thread and waits for it; inline when already there.
void mainSync(const std::function<void()>& work);
// Runs on the main thread after a delay; dropped when context is destroyed first.
void after(double seconds, std::function<void()> work, const QObject* context = nullptr);

bool isMainThread();

} // namespace Dispatch
