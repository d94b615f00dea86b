/*
 * Ends the program after a message box. failWithBox shows the box and then throws ProgramExit with
 * status 1, so its callers never get control back; failOnFileError words a file error and goes the
 * same way.
 */
#include "season/fatal_error.h"

#include "platform/file_status.h"
#include "platform/program_exit.h"
#include "screen/graphics.h"
#include "screen/panels.h"

namespace korvant {

void showClosingBox(screen::Graphics& gfx, std::string_view title, int colour,
                    std::string_view line1, std::string_view line2, std::string_view line3,
                    std::optional<std::string_view> line4) {
    // Only a close request is swallowed; left to pass, it would keep failWithBox from reaching
    // endWithFailure and its status 1.
    try {
        screen::showMessageBox(gfx, title, colour, line1, line2, line3, line4);
    } catch (const screen::CloseRequested&) {
        // The window was closed at the box: the program ends as after any key.
    }
}

void endWithFailure() {
    throw platform::ProgramExit{1};
}

std::string reasonLine(int error) {
    return "Reason: " + platform::systemReason(error);
}

void failOnFileError(screen::Graphics& gfx, std::string_view what, std::string_view path,
                     int error) {
    failWithBox(gfx, "Error !!!", screen::red, "The following file " + std::string(what) + ":",
                path, reasonLine(error), "Press any key to exit, and correct this error !");
}

void failWithBox(screen::Graphics& gfx, std::string_view title, int colour, std::string_view line1,
                 std::string_view line2, std::string_view line3,
                 std::optional<std::string_view> line4) {
    showClosingBox(gfx, title, colour, line1, line2, line3, line4);
    endWithFailure();
}

}  // namespace korvant
