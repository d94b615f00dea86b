#pragma once
// Which host this build is for, for the few texts that differ between hosts (help texts,
// advice, the words for a failure).
namespace platform {

#ifdef _WIN32
inline constexpr bool windowsHost = true;
#else
inline constexpr bool windowsHost = false;
#endif

}  // namespace platform
