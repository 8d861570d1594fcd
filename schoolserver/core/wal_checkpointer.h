#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace cadernal {

class WriterQueue;

// Copies a SQLite file's WAL into the database on a thread and connection of its own, when asked,
// so that the writer that filled the WAL goes on writing meanwhile (a passive checkpoint waits for
// nobody and makes nobody wait). Under a steady load the WAL is never idle long enough to start
// over by itself, so once it is long the checkpointer takes one writers' turn to copy its last
// frames and let its readers move on: the next commit then writes from the WAL's start again.
class WalCheckpointer {
public:
    // Opens its connection to the file at `path`; none (and nothing done) when it cannot.
    explicit WalCheckpointer(const std::string& path);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Asks for a checkpoint; one already asked for and not yet begun covers this one too.
    void request();

private:
    void run();
    // Copies what is left of the WAL in a writers' turn, so that the next commit starts it over.
    void startOver();

    sqlite3* db_ = nullptr;                // its own connection
    std::shared_ptr<WriterQueue> writers_; // the file's writers, whose turn the start-over takes
    std::mutex mutex_;
    std::condition_variable asked_;
    bool due_ = false;      // a checkpoint was asked for
    bool stopping_ = false; // the owner goes
    std::thread thread_;    // runs the checkpoints
};

} // namespace cadernal
