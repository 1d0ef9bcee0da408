// Write transactions open in this process, and the debug check that none stays open while a
// person or an outside service is waited for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vs::data {

// Write transactions open in this process: a session holding the database's write lock keeps
// every other user's save waiting, so none may stay open while a person or an outside service
// is waited for. The driver tells when a session takes and leaves the lock.
void NoteWriteTransaction(bool open);
int WriteTransactionsOpen();

// What this process's sessions spent on the database's write lock since the process started:
// waiting for another writer to let it go, and holding it (a write transaction from its lock to
// its end). The driver adds to them; the department server's worker reports them (a setting).
struct WriteLockTimes {
    std::int64_t waitNs = 0;
    std::int64_t holdNs = 0;
    std::int64_t held = 0;  // write transactions ended
};
void NoteWriteLockWait(std::int64_t ns);
void NoteWriteLockHeld(std::int64_t ns);
WriteLockTimes WriteLockTimesSoFar();

// The debug check of that rule: when on (SetWriteTransactionCheck, or VS_CHECK_WRITE_TX=1 in the
// environment), a dialog, a modal form or an outside call (`what` says which) that starts while a
// write transaction is open is written to the standard error stream and kept for
// TakeWriteTransactionFindings. The test suite runs with it on and fails the test that did it.
void SetWriteTransactionCheck(bool on);
// An outside call whose answer decides the open transaction (a peer that may refuse the save it
// is part of) is let through the check while one of these is in scope on the thread: its caller
// bounds it by a time-out shorter than the lock wait, so other users' saves wait and do not fail.
class TOutsideCallInTransaction {
public:
    TOutsideCallInTransaction();
    ~TOutsideCallInTransaction();
    TOutsideCallInTransaction(const TOutsideCallInTransaction&) = delete;
    TOutsideCallInTransaction& operator=(const TOutsideCallInTransaction&) = delete;
};
bool OutsideCallInTransactionAllowed();
bool WriteTransactionCheckOn();
void CheckNoWriteTransaction(const std::string& what);
std::vector<std::string> TakeWriteTransactionFindings();

}  // namespace vs::data
