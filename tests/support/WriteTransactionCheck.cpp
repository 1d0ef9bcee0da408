// Linked into every test program: with the write-transaction check on (VS_CHECK_WRITE_TX=1, as
// CTest runs the suite), a test in which a dialog, a modal form or an outside call started while
// a session held the database's write lock fails with what it was.
#include <gtest/gtest.h>

#include "platform/data/WriteTransactions.h"

namespace {

class WriteTransactionFindings : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { vs::data::TakeWriteTransactionFindings(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (const std::string& f : vs::data::TakeWriteTransactionFindings()) ADD_FAILURE() << f;
    }
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new WriteTransactionFindings);
    return true;
}();

}  // namespace
