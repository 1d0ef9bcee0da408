#pragma once
// Internals shared by the dataset classes of this folder; not for the system's code.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/DB.h"

namespace vs::data {

// One row of a dataset: a value per field (data, calculated and look-up fields alike).
// `original` holds the row as read (or as last applied) once the row has been changed in
// the cache; it is empty for an untouched row (whose old values are its values) and for a
// row inserted in the cache (which has no old values).
struct RecordBuffer {
    std::vector<Variant> values;
    std::vector<Variant> original;
    TUpdateStatus status = usUnmodified;
    std::uint64_t id = 0;
};

// Orders two values as a sort or a filter does: Null first, numbers and dates by value,
// texts by the platform's collation (optionally ignoring case), mixed kinds as numbers
// when the text converts, else as texts.
int CompareVariants(const Variant& a, const Variant& b, bool caseInsensitive);

// A compiled Filter text, evaluated on the dataset's active record.
class FilterExpression {
public:
    struct Node;
    static std::unique_ptr<FilterExpression> Compile(const std::string& text, const TDataSet& dataSet,
                                                     TFilterOptions options);
    FilterExpression();
    ~FilterExpression();
    bool Evaluate() const;

private:
    std::unique_ptr<Node> root_;
};

}  // namespace vs::data
