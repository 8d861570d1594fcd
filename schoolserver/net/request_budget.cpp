#include "request_budget.h"

#include <algorithm>

namespace cadernal {

RequestBudget::Hold RequestBudget::take(size_t frameBytes) {
    const size_t small = total_ / kSmallPart;
    // Large frames leave the small ones a part of the budget, so everyday requests never wait
    // behind them; one larger than the rest waits for all the rest.
    const size_t reserve = total_ / kReservedPart;
    const size_t bytes = std::max<size_t>(frameBytes, 1);
    std::unique_lock lock(mutex_);
    if (bytes <= small) {
        changed_.wait(lock, [&] { return free_ >= bytes; });
        free_ -= bytes;
        return Hold(*this, bytes);
    }
    const size_t share = std::min(bytes, total_ - reserve);
    const uint64_t ticket = nextTicket_++;
    changed_.wait(lock, [&] { return serving_ == ticket && free_ >= share + reserve; });
    free_ -= share;
    ++serving_;
    changed_.notify_all();
    return Hold(*this, share);
}

void RequestBudget::give(size_t bytes) {
    {
        const std::lock_guard lock(mutex_);
        free_ += bytes;
    }
    changed_.notify_all();
}

} // namespace cadernal
