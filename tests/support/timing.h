#pragma once
// Time limits hold in the ordinary builds only: the sanitizers slow every allocation many times over.

namespace testsupport {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kTimeLimits = false;
#else
inline constexpr bool kTimeLimits = true;
#endif

}  // namespace testsupport
