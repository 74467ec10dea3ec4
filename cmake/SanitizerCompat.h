/*===- SanitizerCompat.h - Instrumented code beside a plain framework ------===*
 *
 * Included first in every file of the sanitizer build. The framework's
 * libraries are built without AddressSanitizer, but its headers, seeing
 * -fsanitize=address here, make the inline allocator code in our objects
 * poison and unpoison slab memory (BumpPtrAllocator, Recycler,
 * unique_function). The linker may then pair our instrumented copy of a
 * function with the framework's plain one, and the framework reads memory
 * that only our copy poisoned. Turning the annotations into no-ops keeps
 * both copies in agreement; every other check stays on.
 *
 *===----------------------------------------------------------------------===*/
#ifndef KAVRA_SANITIZER_COMPAT_H
#define KAVRA_SANITIZER_COMPAT_H
#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#define __asan_poison_memory_region(p, size) ((void)(p), (void)(size))
#define __asan_unpoison_memory_region(p, size) ((void)(p), (void)(size))
#endif
