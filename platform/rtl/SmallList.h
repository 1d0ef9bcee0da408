/*
 * Holds elements contiguously, with data_ pointing at inline_ until more than cap_ are needed,
 * then at a heap block the list owns. Comparing data_ with inline_ is how Release and Take tell
 * the two cases apart. Growing frees or abandons the old storage, so iterators and references
 * taken before it must not be used after. Indexes and positions aren't checked; callers keep them
 * in range.
 */
#pragma once
// A list of pointers that keeps its first N in the holder itself and takes memory only past
// them: most components have one or two free-notification partners and most parents a handful
// of children, and a form of hundreds of them would otherwise take (and give back) a block for
// each list.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

namespace vs {

template <class T, std::size_t N>
class SmallList {
    static_assert(std::is_trivially_copyable_v<T>, "kept by bytes");
    // Growth doubles cap_, and from 0 it would stay 0.
    static_assert(N > 0);

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;
    using reverse_iterator = std::reverse_iterator<T*>;
    using const_reverse_iterator = std::reverse_iterator<const T*>;

    SmallList() = default;
    // A memberwise copy would leave two lists owning one block, or data_ aimed into another list's
    // inline_.
    SmallList(const SmallList&) = delete;
    SmallList& operator=(const SmallList&) = delete;
    SmallList(SmallList&& other) noexcept { Take(other); }
    SmallList& operator=(SmallList&& other) noexcept {
        // Without this test a self-move would free the block and end with size 0, losing the
        // elements.
        if (this != &other) {
            Release();
            Take(other);
        }
        return *this;
    }
    ~SmallList() { Release(); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return cap_; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }

    iterator begin() { return data_; }
    iterator end() { return data_ + size_; }
    const_iterator begin() const { return data_; }
    const_iterator end() const { return data_ + size_; }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    void push_back(T v) {
        if (size_ == cap_) Grow(cap_ * 2);
        data_[size_++] = v;
    }
    // The list must not be empty: size_ is unsigned and would wrap.
    void pop_back() { --size_; }
    void clear() { size_ = 0; }
    void reserve(std::size_t n) {
        if (n > cap_) Grow(n);
    }
    iterator insert(const_iterator pos, T v) {
        // Turned into an index first, since Grow may free the block pos points into.
        const std::size_t i = static_cast<std::size_t>(pos - data_);
        if (size_ == cap_) Grow(cap_ * 2);
        if (i < size_) std::memmove(data_ + i + 1, data_ + i, (size_ - i) * sizeof(T));
        data_[i] = v;
        ++size_;
        return data_ + i;
    }
    iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
    iterator erase(const_iterator first, const_iterator last) {
        const std::size_t i = static_cast<std::size_t>(first - data_);
        const std::size_t n = static_cast<std::size_t>(last - first);
        // (mostly nothing or the last one: no call for what is left behind it)
        const std::size_t behind = size_ - i - n;
        // With 5 elements, erasing [1, 3) gives i = 1, n = 2, behind = 2: elements 3 and 4 move to
        // 1 and 2.
        if (behind) std::memmove(data_ + i, data_ + i + n, behind * sizeof(T));
        size_ -= static_cast<std::uint32_t>(n);
        return data_ + i;
    }

private:
    void Grow(std::size_t n) {
        // Allocation comes before any change, so if it throws the list is intact; the old block is
        // freed only after its elements are copied.
        T* p = static_cast<T*>(::operator new(n * sizeof(T)));
        if (size_) std::memcpy(p, data_, size_ * sizeof(T));
        Release();
        data_ = p;
        cap_ = static_cast<std::uint32_t>(n);
    }
    // Leaves size_ alone: Grow relies on that, and Take sets it afterwards.
    void Release() {
        if (data_ != inline_) ::operator delete(data_);
        data_ = inline_;
        cap_ = N;
    }
    void Take(SmallList& other) {
        if (other.data_ == other.inline_) {
            // Inline elements must be copied, as they live inside other; a heap block just changes
            // hands below.
            std::memcpy(inline_, other.inline_, sizeof inline_);
            data_ = inline_;
            cap_ = N;
        } else {
            data_ = other.data_;
            cap_ = other.cap_;
            // Back to its own array, so that other's destructor doesn't free the block taken here.
            other.data_ = other.inline_;
            other.cap_ = N;
        }
        size_ = other.size_;
        other.size_ = 0;
    }

    T* data_ = inline_;
    std::uint32_t size_ = 0;
    std::uint32_t cap_ = N;
    T inline_[N]{};
};

}  // namespace vs
