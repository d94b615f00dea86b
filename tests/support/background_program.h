#pragma once
// A program of the tests running beside the test, as a real second process on every host:
// started through the host layer on a thread of its own, its standard input a pipe the test
// writes to, its standard output a file.
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

namespace testing_support {

class BackgroundProgram {
public:
    // Starts `program` (a host path) with no arguments in the current folder; throws
    // std::runtime_error when no pipe can be made.
    BackgroundProgram(const std::string& program, const std::filesystem::path& output);
    // Ends its input and waits for the program: one that ends at the end of its input.
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    // Writes bytes to the program's standard input; false when they could not all be written.
    bool send(std::string_view bytes) const;
    // Ends the program's standard input.
    void endInput();
    // Waits for the end; the exit status (-1 when it could not be started).
    int waitForEnd();
    // Ends the program at once, without its clean-up, as a kill does: by its process id (the
    // host's, as text); a text that is no process id only ends its input. Then waits for it.
    void kill(const std::string& processId);

private:
    int readEnd_ = -1;
    int writeEnd_ = -1;
    int output_ = -1;
    int status_ = -1;
    bool ended_ = false;
    std::thread waiting_;
};

}  // namespace testing_support
