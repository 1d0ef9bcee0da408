#pragma once
// A thread's own object of type T, made on its first use and freed at the thread's end. Reached
// through a plain pointer that the end clears: an object freed after it (a static one, at exit)
// finds nothing and does without, instead of reaching what is gone.

namespace vs {

template <class T>
class ThreadOwned {
public:
    // The object, made on first use; nullptr once the thread's end has freed it.
    static T* Get() {
        if (!object_ && !gone_) {
            thread_local Owner owner;
            object_ = new T;
        }
        return object_;
    }
    // The object if it was made and is not gone yet, without making it.
    static T* IfMade() { return object_; }

private:
    struct Owner {
        ~Owner() {
            delete object_;
            object_ = nullptr;
            gone_ = true;
        }
    };
    static inline thread_local T* object_ = nullptr;
    static inline thread_local bool gone_ = false;
};

}  // namespace vs
