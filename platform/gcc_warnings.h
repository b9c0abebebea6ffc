// GCC 12 warns -Wrestrict on `"text" + std::string(...)` in optimised
// builds, a false positive inside libstdc++ (GCC bug 105651). These two
// marks silence it around the lines that meet it, and nowhere else.
#pragma once

#if defined(__GNUC__) && !defined(__clang__)
#define NORVX_RESTRICT_FALSE_POSITIVE_BEGIN \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define NORVX_RESTRICT_FALSE_POSITIVE_END _Pragma("GCC diagnostic pop")
#else
#define NORVX_RESTRICT_FALSE_POSITIVE_BEGIN
#define NORVX_RESTRICT_FALSE_POSITIVE_END
#endif
