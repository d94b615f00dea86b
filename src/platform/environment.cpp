/*
 * Copies variables out of the POSIX process environment, so callers own texts that later changes
 * to it do not touch.
 */
#include "platform/environment.h"

#include <cstdlib>

extern char** environ;

namespace platform {

std::vector<std::string> environmentEntries() {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        entries.emplace_back(*entry);
    }
    return entries;
}

std::optional<std::string> environmentVariable(std::string_view name) {
    // getenv needs a terminating NUL, which a string_view does not promise.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

}  // namespace platform
