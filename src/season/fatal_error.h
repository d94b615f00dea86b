#pragma once
// Ending korvant after an error the user must repair: the message box, then the unwinding to
// the entry, which shuts graphics down, closes the files and returns exit status 1.
#include <optional>
#include <string>
#include <string_view>

#include "records/context.h"
#include "screen/graphics.h"

namespace korvant {

// Shows a message box whose only answer is leaving the program. Closing the window counts as
// that answer, so the caller's clean-up after the box runs in either case.
void showClosingBox(screen::Graphics& gfx, std::string_view title, int colour,
                    std::string_view line1, std::string_view line2, std::string_view line3,
                    std::optional<std::string_view> line4 = std::nullopt);

// Unwinds to the entry with exit status 1.
[[noreturn]] void endWithFailure();

// The line of a box that gives the system's reason for a failed file call.
std::string reasonLine(int error);

// A file the program must read that could not be examined, opened or read (`what`: "could
// not be read"): the box naming it and the system's reason, then exit status 1. The file is
// left as it is.
[[noreturn]] void failOnFileError(screen::Graphics& gfx, std::string_view what,
                                  std::string_view path, int error);

// The two together: the box, then exit status 1.
[[noreturn]] void failWithBox(screen::Graphics& gfx, std::string_view title, int colour,
                              std::string_view line1, std::string_view line2,
                              std::string_view line3,
                              std::optional<std::string_view> line4 = std::nullopt);

}  // namespace korvant
