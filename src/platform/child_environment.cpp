/*
 * Builds a child program's environment from this program's entries, keeping those whose name, the
 * text before the first "=", passes isChildVariable; entries without "=" are dropped.
 */
#include <utility>

#include "platform/environment.h"

namespace platform {

std::vector<std::string> childEnvironment() {
    std::vector<std::string> entries;
    for (std::string& entry : environmentEntries()) {
        const std::size_t equals = entry.find('=');
        if (equals != std::string::npos &&
            isChildVariable(std::string_view(entry).substr(0, equals))) {
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

}  // namespace platform
