#pragma once
// A flag that says "this is under way" (a control loading its field, a grid reading its rows)
// for the life of the holder: set on construction, cleared when the scope ends, by return or by
// an exception.

namespace vs {

class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~ScopedFlag() { flag_ = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag_;
};

}  // namespace vs
