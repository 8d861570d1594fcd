#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace cadernal {

// The frame bytes that every session together may have in decoding and service at once. A
// decoded request costs many times its frame (about 72 bytes an item), so this, not the number of
// sessions, bounds what requests can take of the server's memory. A small frame (up to 1/64 of the
// budget) takes its share as soon as it is free; larger frames are admitted one after another in
// order of arrival and never into the last eighth, which stays for the small ones: everyday
// requests do not queue behind large ones. A frame larger than the rest waits for all the rest.
class RequestBudget {
public:
    // A frame's share of the budget, given back when it goes.
    class Hold {
    public:
        Hold(RequestBudget& budget, size_t bytes) : budget_(budget), bytes_(bytes) {}
        ~Hold() { budget_.give(bytes_); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        RequestBudget& budget_; // where the share goes back
        size_t bytes_;          // the share
    };

    explicit RequestBudget(size_t bytes) : total_(bytes), free_(bytes) {}

    // Waits for the frame's turn and its share.
    [[nodiscard]] Hold take(size_t frameBytes);

private:
    static constexpr size_t kSmallPart = 64;   // a frame up to total / kSmallPart is small
    static constexpr size_t kReservedPart = 8; // total / kReservedPart is kept for small frames

    void give(size_t bytes);

    const size_t total_;              // the whole budget
    std::mutex mutex_;                // guards what follows
    std::condition_variable changed_; // a share came back or a turn passed
    size_t free_;                     // bytes not held
    uint64_t nextTicket_ = 0;         // the turn of the next taker
    uint64_t serving_ = 0;            // the turn being admitted
};

} // namespace cadernal
