#include "cleanup/TreeHandover.h"

#include <time.h>

namespace {

// The coarse clock costs a twentieth of the precise one, and a few
// milliseconds are nothing to a pace of tens.
std::chrono::nanoseconds coarseNow()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

} // namespace

TreeHandover::TreeHandover(Send send, std::chrono::milliseconds interval) : send_(std::move(send)), interval_(interval) {}

void TreeHandover::append(FileNode* node)
{
    push({TreeChange::Append, node, node->size});
}

void TreeHandover::insert(FileNode* node)
{
    push({TreeChange::Insert, node, node->size});
}

void TreeHandover::resize(FileNode* node, quint64 size)
{
    const auto found = resizes_.constFind(node);
    if (found != resizes_.constEnd()) {
        pending_[*found].value = size;
        return;
    }
    resizes_.insert(node, pending_.size());
    push({TreeChange::Resize, node, size});
}

void TreeHandover::total(qint32 count)
{
    push({TreeChange::Total, nullptr, quint64(count)});
}

void TreeHandover::count()
{
    push({TreeChange::Count, nullptr, 0});
}

void TreeHandover::end()
{
    push({TreeChange::End, nullptr, 0});
}

void TreeHandover::unreadable()
{
    push({TreeChange::Unreadable, nullptr, 1});
}

void TreeHandover::push(TreeChange change)
{
    pending_.push_back(std::move(change));
    // Even so, it is read every few changes only: a walk makes millions.
    constexpr size_t kChangesPerLook = 16;
    if (interval_.count() > 0 && pending_.size() % kChangesPerLook != 0)
        return;
    if (coarseNow() - lastSent_ >= interval_)
        flush();
}

void TreeHandover::flush(bool last)
{
    if (pending_.empty() && !last)
        return;
    std::vector<TreeChange> batch;
    batch.swap(pending_);
    pending_.reserve(batch.size());
    resizes_.clear();
    lastSent_ = coarseNow();
    send_(std::move(batch), last);
}
