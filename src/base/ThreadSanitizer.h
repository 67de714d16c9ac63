#pragma once

// ZELVORN_THREAD_SANITIZER is defined in builds with ThreadSanitizer
// (./dev test --tsan), by either compiler.
#if defined(__SANITIZE_THREAD__)
#define ZELVORN_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZELVORN_THREAD_SANITIZER 1
#endif
#endif

