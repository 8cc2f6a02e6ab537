// Block 65, the failures the instructor can arm or trigger, and ID 31 that changes one; the step
// fires armed conditions and holds the active failures.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "plugins/zel/failure_kinds.h"
#include "varnel/data_failures.h"

namespace Zel {

class FailureTable {
public:
    /// now gives seconds on a monotonic clock (the program clock unless a test supplies one).
    explicit FailureTable(FailureContext context, std::function<double()> now = {});

    /// Block 65. Its fields change on the main thread and on the SetData caller's thread.
    DataFailures& Block() { return table; }

    /// ID 31 (any thread): the failure's condition, armed and active bytes from the record. A
    /// (category, index) outside the table is refused with a logged error.
    void Set(const DataSetFailures& record);

    /// Main thread, every step: fires the armed conditions, then holds the active failures.
    void Step(float dt);

private:
    bool Fires(const FailureBase& failure, double now) const;
    void Add(int category, std::unique_ptr<FailureBase> failure);

    FailureContext context;
    std::function<double()> now;
    std::vector<std::unique_ptr<FailureBase>> failures;
    DataFailures table;
    // Serialises SetData against the step, so one failure is never begun twice at once.
    std::mutex lock;
};

}  // namespace Zel
