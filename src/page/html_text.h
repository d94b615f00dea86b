#pragma once
// Text from korvant's files made safe for an HTML page: the five special characters as
// entities, the DOS character set's upper half as UTF-8, control characters as blanks; and the
// same text without the entities.
#include <string>
#include <string_view>

namespace page {

std::string escapeHtml(std::string_view dosText);

// DOS text as UTF-8, control characters as blanks: for the plain-text, CSV and JSON exports.
std::string dosTextAsUtf8(std::string_view dosText);

}  // namespace page
