#pragma once
// Internals shared by the dataset classes of this folder; not for the system's code.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/data/DB.h"
#include "platform/rtl/SameBytes.h"
#include "platform/data/Driver.h"

namespace vs::data {

// A statement's text with its hash, worked out once when the text is set: the maps of texts a
// query meets at each open and close find it without hashing the whole text again.
struct HashedText {
    std::string_view text;
    std::size_t hash;
};
inline std::size_t HashOfText(std::string_view text) { return vs::HashOfBytes(text); }
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return HashOfText(s); }
    std::size_t operator()(const HashedText& k) const { return k.hash; }
};
struct TextEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    bool operator()(const HashedText& a, std::string_view b) const { return a.text == b; }
    bool operator()(std::string_view a, const HashedText& b) const { return a == b.text; }
};

// The Null a field's value read in place is when there is none to point at.
inline const Variant& NullValue() {
    static const Variant null = Variant::Null();
    return null;
}

// One row of a dataset: a value per field (data, calculated and look-up fields alike).
// `original` holds the row as read (or as last applied) once the row has been changed in
// the cache; it is empty for an untouched row (whose old values are its values) and for a
// row inserted in the cache (which has no old values).
struct RecordBuffer {
    std::vector<Variant> values;
    std::vector<Variant> original;
    TUpdateStatus status = usUnmodified;
    std::uint64_t id = 0;
    // A row of a query read a window at a time that has not been read yet: `values` is empty and
    // `key` names its row. The dataset reads it before anything looks at its values.
    bool waiting = false;
    Variant key;
    // A waiting record whose key is not read yet either (`key` Empty): its place in the keys' order.
    std::int64_t place = -1;
};

// What a dataset keeps from one open to the next: screens reopen the same statement all day,
// and its next open takes the same fields, records and room again instead of making them anew.
using vs::SameBytes;

// A name's hash, the same for any two names SameText finds equal: every byte's case bit is
// dropped (folding ASCII letters, and joining a few other bytes). Made of the name's length and
// its first and last eight bytes, read a word at a time: the columns of one table rarely share
// all three, and a long name costs no more than a short one.
inline std::uint32_t NameHash(std::string_view name) {
    const std::size_t n = name.size();
    const char* p = name.data();
    std::uint64_t a = 0, b = 0;
    if (n >= 8) {
        std::memcpy(&a, p, 8);
        std::memcpy(&b, p + n - 8, 8);
    } else {
        for (std::size_t i = 0; i < n; ++i) a |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    }
    constexpr std::uint64_t kCase = ~0x2020202020202020ull;
    std::uint64_t h = ((a & kCase) * 0x9E3779B97F4A7C15ull) ^ ((b & kCase) * 0xC2B2AE3D27D4EB4Full) ^ n;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return static_cast<std::uint32_t>(h);
}

// A copy of a short list of pointers, on the stack for the usual few, for a walk whose calls may
// change the list itself.
template <class T>
class ListCopy {
public:
    explicit ListCopy(const std::vector<T*>& list) : n_(list.size()) {
        if (n_ <= kOnStack) std::copy(list.begin(), list.end(), onStack_.begin());
        else onHeap_ = list;
    }
    T* const* begin() const { return n_ <= kOnStack ? onStack_.data() : onHeap_.data(); }
    T* const* end() const { return begin() + n_; }

private:
    static constexpr std::size_t kOnStack = 8;
    std::size_t n_;
    std::array<T*, kOnStack> onStack_{};
    std::vector<T*> onHeap_;
};

struct DataSetCache {
    DataSetCache() = default;
    DataSetCache(const DataSetCache&) = delete;
    DataSetCache& operator=(const DataSetCache&) = delete;
    ~DataSetCache();

    // The last close's dynamic fields, detached (they belong to no dataset), in their order.
    std::vector<TField*> spareFields;
    // BindFields's answer: the field that holds each column.
    std::vector<TField*> columnFields;
    // Whether each column is the record slot of its place (only dynamic data fields, in order):
    // a fetched row then becomes the record as it is.
    bool columnsInPlace = false;
    // A query's `defs` change count, the one its open fields were made for (0: fields of their
    // own, or not in the columns' order) and the one the spare fields are, unchanged, in order.
    // Spares of the current definitions need only their names and sizes compared.
    std::uint64_t defsVersion = 1;
    std::uint64_t boundVersion = 0;
    std::uint64_t spareVersion = 0;
    // The last close's records, emptied, keeping the room of their values.
    std::vector<std::unique_ptr<RecordBuffer>> spareRecords;
    // The last close's only record, its values left in it: a query reopened by key reads its one
    // row over them, value by value, instead of emptying the record and making them anew.
    std::unique_ptr<RecordBuffer> lastRecord;
    // Room for the row being fetched.
    std::vector<Variant> row;

    // A query's: its last result columns, the field definitions made of them, its last run's
    // parameters as the driver took them, and whether its text is blank.
    std::vector<ColumnInfo> columns;
    std::vector<TFieldDef> defs;
    Params binds;
    bool blankText = true;
    bool plsqlBlock = false;  // the text is a PL/SQL block (its binds are IN OUT)
    // The cursor's shared list of the last run's columns, when it gave one (`columns` is then
    // empty): while a reopen gets the same one, the columns are those of the last run.
    std::shared_ptr<const std::vector<ColumnInfo>> sharedColumns;
    // What the session keeps of the query's statement for its next open.
    std::unique_ptr<IKeptStatement> kept;
    // A long view's positions by bookmark, made for the view as it stood at `indexedAt` changes.
    std::unordered_map<std::uint64_t, int> bookmarkIndex;
    std::uint64_t indexedAt = ~std::uint64_t{0};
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
