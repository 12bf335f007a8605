// Recycled storage for objects made and deleted many times a second: the saver's tick makes
// and deletes a DC, two pens and a brush. The handle tables own objects through unique_ptr,
// so the recycling sits in the classes' own allocation functions, behind make_unique and the
// default deleter.
#pragma once

#include <cstddef>
#include <new>

namespace gdi {

template <class T>
class Recycled {
public:
    static void* operator new(std::size_t size)
    {
        if (size == sizeof(T) && s_count > 0)
            return s_blocks[--s_count];
        return ::operator new(size);
    }
    static void operator delete(void* p, std::size_t size) noexcept
    {
        if (size == sizeof(T) && s_count < kKept) {
            s_blocks[s_count++] = p;
            return;
        }
        ::operator delete(p);
    }

private:
    static constexpr std::size_t kKept = 8;
    // Plain arrays, destroyed with nothing to run, so objects deleted while the program's
    // statics are torn down still find them; blocks kept at exit are still referenced here.
    // Not per thread, like the handle tables that own the objects.
    static inline void* s_blocks[kKept] = {};
    static inline std::size_t s_count = 0;
};

}  // namespace gdi
