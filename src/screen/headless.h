#pragma once
// The headless presenter: keys come from a script, the screen stays readable pixel by pixel
// and can be written as a PNG. A key awaited when the script is empty throws
// KeyScriptExhausted instead of blocking.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/program_exit.h"
#include "screen/graphics.h"

namespace screen {

// Thrown when a key is awaited after the script ran out: the test fails instead of blocking.
struct KeyScriptExhausted : platform::ProgramEnd {};

class HeadlessPresenter : public Presenter {
public:
    // Adds key bytes to the script. Extended keys are written as "\0H" and so on.
    void pushKeys(std::string_view bytes);
    void pushKey(int byte);
    std::size_t pendingKeys() const { return keys_.size(); }
    // Makes open() fail with this reason (to test the graphics error path).
    void failOpenWith(std::string reason) { failReason_ = std::move(reason); }

    int opens() const { return opens_; }
    int closes() const { return closes_; }
    bool isOpen() const { return open_; }

    bool open(std::string& error) override;
    void close() override;
    void present(const Pixels&) override {}
    int waitKey(const Pixels& pixels) override;

private:
    std::deque<int> keys_;
    std::string failReason_;
    int opens_ = 0;
    int closes_ = 0;
    bool open_ = false;
};

// Writes the screen as an 8-bit RGB PNG; false when the file cannot be written.
bool writePng(const Pixels& pixels, const std::string& hostPath);

// Turns PNG scanlines into a zlib stream. Without one the writer stores them uncompressed.
using ZlibEncoder = std::vector<std::uint8_t> (*)(const std::vector<std::uint8_t>& raw);

// Writes a width x height picture of palette indices (row by row) as an 8-bit RGB PNG;
// indices missing at the end count as black.
bool writePng(const Pixels& pixels, int width, int height, const std::string& hostPath,
              ZlibEncoder encode = nullptr);

}  // namespace screen
