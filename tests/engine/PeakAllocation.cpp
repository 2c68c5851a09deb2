#include "PeakAllocation.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Each allocation is counted by the size the allocator gives it, which its release reports
// back the same way, so no header is needed in front of the block and the sanitizers' own
// allocator still sees every block as it was asked for.

namespace {

std::atomic<std::size_t> held{0};
std::atomic<std::size_t> highest{0};
std::atomic<bool> used{false};

void* counted(void* p) {
    if (p) {
        const std::size_t now = held += malloc_usable_size(p);
        std::size_t top = highest.load();
        while (now > top && !highest.compare_exchange_weak(top, now)) {
        }
        used = true;
    }
    return p;
}

void released(void* p) noexcept {
    if (p) {
        held -= malloc_usable_size(p);
        std::free(p);
    }
}

void* allocate(std::size_t size) {
    return counted(std::malloc(size == 0 ? 1 : size));
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    const auto a = static_cast<std::size_t>(align);
    const std::size_t rounded = (size == 0 ? a : (size + a - 1) / a * a);
    return counted(std::aligned_alloc(a, rounded));
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* p = allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = allocateAligned(size, align))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    if (void* p = allocateAligned(size, align))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return allocateAligned(size, align);
}

void operator delete(void* p) noexcept {
    released(p);
}
void operator delete[](void* p) noexcept {
    released(p);
}
void operator delete(void* p, std::size_t) noexcept {
    released(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    released(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    released(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    released(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    released(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    released(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    released(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    released(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    released(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    released(p);
}

namespace slipway::test {

PeakAllocation::PeakAllocation() : start_(held.load()) {
    highest = start_;
}

std::size_t PeakAllocation::peak() const {
    const std::size_t top = highest.load();
    return top > start_ ? top - start_ : 0;
}

bool PeakAllocation::counting() {
    return used.load();
}

}  // namespace slipway::test
