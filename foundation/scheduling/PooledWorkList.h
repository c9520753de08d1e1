// PooledWorkList: the pending, running and finished lists of a per-frame service whose records
// come from a RoundRobinPool (tweens, timers, pausable entries). New work waits in `pending` and
// joins `running` at the next step; cancellation by id reaches only running work; records that
// ended in a step go back to the pool at its end, in one pass over `running`. Owned by its
// service; main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/pools/RoundRobinPool.h"

// The fields every pooled work record has.
struct WorkRecord {
    std::string id;          // for CancelById; "" when the caller gave none
    bool cancelled = false;  // ends the record at its next step without callbacks
    bool ending = false;     // in `finished` during the current step
};

template <class Record>
class PooledWorkList {
public:
    using Handle = std::shared_ptr<Record>;

    explicit PooledWorkList(int size) : pool_([] { return std::make_shared<Record>(); }, size) {
        running.reserve(static_cast<size_t>(size));
        pending.reserve(static_cast<size_t>(size));
        finished.reserve(static_cast<size_t>(size));
    }

    // A free record (the caller sets every field it uses).
    Handle Take() {
        Handle record = pool_.Get();
        record->cancelled = false;
        record->ending = false;
        return record;
    }
    void AddPending(Handle record) { pending.push_back(std::move(record)); }

    void JoinPending() {
        if (pending.empty()) return;
        for (Handle& record : pending) running.push_back(std::move(record));
        pending.clear();
    }

    void Finish(const Handle& record) {
        if (record->ending) return;
        record->ending = true;
        finished.push_back(record);
    }

    // Takes every finished record out of `running`, keeping the order of the rest, and hands it
    // back to the pool; `reset` drops what the record holds (callbacks and their captures).
    template <class Reset>
    void ReleaseFinished(Reset reset) {
        if (finished.empty()) return;
        std::erase_if(running, [](const Handle& record) { return record->ending; });
        for (Handle& record : finished) {
            record->ending = false;
            reset(*record);
            pool_.Release(record);
        }
        finished.clear();
    }

    void CancelById(std::string_view id) {
        if (id.empty()) return;
        for (const Handle& record : running)
            if (record->id == id) record->cancelled = true;
    }

    int ActiveCount() const { return static_cast<int>(running.size()); }

    std::vector<Handle> running;
    std::vector<Handle> pending;
    std::vector<Handle> finished;

private:
    RoundRobinPool<Handle> pool_;
};
