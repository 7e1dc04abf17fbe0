#pragma once
// Whether this build runs under a sanitizer: its slower code and shadow memory are no measure
// of the program's own time or memory.

// GCC names a sanitizer by a macro, clang by a feature.
#if defined(__has_feature)
#define ZIDAVE_TEST_HAS_FEATURE(name) __has_feature(name)
#else
#define ZIDAVE_TEST_HAS_FEATURE(name) 0
#endif

namespace testsupport {

#if defined(__SANITIZE_ADDRESS__) || ZIDAVE_TEST_HAS_FEATURE(address_sanitizer)
constexpr bool addressSanitized = true;
#else
constexpr bool addressSanitized = false;
#endif

#if defined(__SANITIZE_THREAD__) || ZIDAVE_TEST_HAS_FEATURE(thread_sanitizer)
constexpr bool threadSanitized = true;
#else
constexpr bool threadSanitized = false;
#endif

constexpr bool sanitized = addressSanitized || threadSanitized;

} // namespace testsupport
