// The UI's side of the write-transaction check (platform/data/WriteTransactions.h): nothing
// waits for a person while a session holds the database's write lock.
#pragma once

#include <string>

namespace vs::ui::internal {
// `kind` and `what` name the dialog in the finding.
void CheckNotInWrite(const char* kind, const std::string& what);
}  // namespace vs::ui::internal
