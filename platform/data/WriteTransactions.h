// Write transactions open in this process, and the debug check that none stays open while a
// person or an outside service is waited for.
#pragma once

#include <string>
#include <vector>

namespace vs::data {

// Write transactions open in this process: a session holding the database's write lock keeps
// every other user's save waiting, so none may stay open while a person or an outside service
// is waited for. The driver tells when a session takes and leaves the lock.
void NoteWriteTransaction(bool open);
int WriteTransactionsOpen();

// The debug check of that rule: when on (SetWriteTransactionCheck, or VS_CHECK_WRITE_TX=1 in the
// environment), a dialog, a modal form or an outside call (`what` says which) that starts while a
// write transaction is open is written to the standard error stream and kept for
// TakeWriteTransactionFindings. The test suite runs with it on and fails the test that did it.
void SetWriteTransactionCheck(bool on);
bool WriteTransactionCheckOn();
void CheckNoWriteTransaction(const std::string& what);
std::vector<std::string> TakeWriteTransactionFindings();

}  // namespace vs::data
