// Calendar dates of the local time zone, from the host's calendar time of a moment.
#include <cstdio>

#include "platform/file_times.h"
#include "platform/host/host.h"

namespace platform {

std::string localDate(std::int64_t seconds) {
    std::tm local{};
    if (!host::localTimeOf(seconds, local)) {
        return "0000-00-00";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return text;
}

}  // namespace platform
