/*
 * Keeps process-wide atomic counters of open write transactions and lock times, plus a
 * mutex-guarded list of findings. CheckNoWriteTransaction reads the open count first and adds a
 * finding only if the check is on, whichever thread's session holds the transaction.
 */
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/data/WriteTransactions.h"

namespace vs::data {

namespace {

// Relaxed order is enough here: the number stands alone and publishes no other data.
std::atomic<int> openWrites{0};

struct Check {
    std::mutex mutex;
    std::vector<std::string> findings;
    // The environment is read once, at the first TheCheck() call, and only exactly "1" turns the
    // check on; SetWriteTransactionCheck overrides it afterwards.
    std::atomic<bool> on{[] {
        const char* v = std::getenv("VS_CHECK_WRITE_TX");
        return v && std::strcmp(v, "1") == 0;
    }()};
};

Check& TheCheck() {
    static Check c;
    return c;
}

}  // namespace

void NoteWriteTransaction(bool open) { openWrites.fetch_add(open ? 1 : -1, std::memory_order_relaxed); }

int WriteTransactionsOpen() { return openWrites.load(std::memory_order_relaxed); }

namespace {
std::atomic<std::int64_t> lockWaitNs{0}, lockHoldNs{0}, locksHeld{0};
}  // namespace

void NoteWriteLockWait(std::int64_t ns) { lockWaitNs.fetch_add(ns, std::memory_order_relaxed); }

void NoteWriteLockHeld(std::int64_t ns) {
    lockHoldNs.fetch_add(ns, std::memory_order_relaxed);
    locksHeld.fetch_add(1, std::memory_order_relaxed);
}

WriteLockTimes WriteLockTimesSoFar() {
    // Three separate loads, so a total may include a transaction that another does not yet.
    return {lockWaitNs.load(std::memory_order_relaxed), lockHoldNs.load(std::memory_order_relaxed),
            locksHeld.load(std::memory_order_relaxed)};
}

void SetWriteTransactionCheck(bool on) { TheCheck().on = on; }

namespace {
// A count, not a flag, so scopes nest: leaving the inner of two goes from 2 to 1 and still allows.
thread_local int allowedCalls = 0;
}  // namespace

TOutsideCallInTransaction::TOutsideCallInTransaction() { ++allowedCalls; }
TOutsideCallInTransaction::~TOutsideCallInTransaction() { --allowedCalls; }
bool OutsideCallInTransactionAllowed() { return allowedCalls > 0; }

bool WriteTransactionCheckOn() { return TheCheck().on; }

void CheckNoWriteTransaction(const std::string& what) {
    if (WriteTransactionsOpen() <= 0) return;
    Check& c = TheCheck();
    if (!c.on) return;
    std::string finding = what + " while a session holds a write transaction";
    std::fprintf(stderr, "write-transaction check: %s\n", finding.c_str());
    std::lock_guard lock(c.mutex);
    c.findings.push_back(std::move(finding));
}

std::vector<std::string> TakeWriteTransactionFindings() {
    Check& c = TheCheck();
    std::lock_guard lock(c.mutex);
    // Taken and emptied under one lock, so each finding is returned once.
    return std::exchange(c.findings, {});
}

}  // namespace vs::data
