// The batch interpreter's output and input: standard output, redirection files, the NUL
// device and pipes; questions answered from the keyboard or a text.
#include <cstdio>
#include <limits>
#include <utility>

#include "dos/detail/batch_internal.h"
#include "platform/console.h"

namespace dos::batch {

namespace {

// Flushed after each write so that nothing waits in the buffer when a child process writes to the
// same stream.
void writeStandard(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

// Expects bare '\n': a text that already has "\r\n" would come out as "\r\r\n", so ready bytes go
// through writeBytes instead. The extra sixteenth is a guess at the line ends; a longer result
// just grows.
std::string withDosLineEnds(std::string_view text) {
    std::string translated;
    translated.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') {
            translated += '\r';
        }
        translated += c;
    }
    return translated;
}

// All a file holds from its start.
std::string contentOf(platform::File& file) {
    std::string bytes;
    // The position has to be set back, as whoever wrote the file left it at the end. If that
    // fails, the result is empty.
    if (!file.seek(0)) {
        return bytes;
    }
    char block[16384];
    for (std::size_t got = 0; (got = file.read(block, sizeof block)) > 0;) {
        bytes.append(block, got);
    }
    return bytes;
}

}  // namespace

bool roomFor(Command& command, std::uint64_t bytes) {
    // Takes the space as well as testing for it, so call it once for the bytes about to be
    // written.
    if (command.drive.takeSpace(bytes)) {
        return true;
    }
    command.out.line("Insufficient disk space");
    return false;
}

void report(std::string_view message) {
    // Standard output goes first, so that the message appears after what was printed before it.
    std::fflush(stdout);
    writeStandard(stderr, std::string(message) + "\n");
}

Output Output::nowhere() {
    Output out;
    out.kind_ = Kind::Nowhere;
    return out;
}

Output Output::toFile(platform::File file, Drive& drive) {
    Output out;
    out.kind_ = Kind::File;
    out.file_ = std::move(file);
    // Only borrowed: the drive must outlive this output, since writeToFile charges it.
    out.drive_ = &drive;
    return out;
}

Output Output::kept() {
    Output out;
    out.kind_ = Kind::Kept;
    return out;
}

void Output::write(std::string_view text) {
    if (kind_ == Kind::File) {
        writeToFile(withDosLineEnds(text));
    } else {
        writeBytes(text);
    }
}

void Output::writeBytes(std::string_view bytes) {
    switch (kind_) {
        case Kind::Standard:
            writeStandard(stdout, bytes);
            break;
        case Kind::Nowhere:
            break;
        case Kind::File:
            writeToFile(bytes);
            break;
        case Kind::Kept:
            kept_ += bytes;
            break;
    }
}

// What does not fit in the drive's space is not written, and told once.
void Output::writeToFile(std::string_view bytes) {
    // A piece is written whole or not at all. full_ silences just the message: a later, smaller
    // piece that fits is still written.
    if (!drive_->takeSpace(bytes.size())) {
        if (!full_) {
            report("Insufficient disk space");
        }
        full_ = true;
        return;
    }
    file_.write(bytes);
}

void Output::line(std::string_view text) {
    write(std::string(text) + "\n");
}

int Output::childDescriptor() {
    std::fflush(stdout);
    switch (kind_) {
        case Kind::Standard:
            return -1;
        case Kind::File:
            return file_.descriptor();
        case Kind::Nowhere:
        case Kind::Kept:
            // A child needs a real descriptor, so kept and dropped output both go to a temporary
            // file; takeChildOutput must follow to collect or discard it.
            childFile_ = platform::File::anonymous();
            return childFile_.descriptor();
    }
    return -1;
}

void Output::takeChildOutput() {
    if (kind_ == Kind::File) {
        // The child wrote at the file's end: later writes of this command go after it.
        file_.seek(std::max<std::int64_t>(file_.length(), 0));
    }
    if (childFile_.isOpen()) {
        if (kind_ == Kind::Kept) {
            kept_ += contentOf(childFile_);
        }
        childFile_.close();
    }
}

Input Input::ofText(std::string text) {
    Input in;
    in.text_ = std::move(text);
    return in;
}

int Input::key() {
    return keyWithin(-1);
}

int Input::keyWithin(int milliseconds) {
    if (!text_) {
        const auto started = std::chrono::steady_clock::now();
        const int key = platform::readKeyByteWithin(milliseconds);
        // Adds up the time spent at the keyboard; answers from a text add none.
        waited_ += std::chrono::steady_clock::now() - started;
        return key == platform::keyInterrupted ? ctrlC : key;
    }
    if (next_ >= text_->size()) {
        return -1;
    }
    // Through unsigned char, so that byte 0xFF comes back as 255 and not as -1, the end of the
    // input.
    return static_cast<unsigned char>((*text_)[next_++]);
}

int Input::childDescriptor() {
    if (!text_) {
        return -1;
    }
    childFile_ = platform::File::anonymous();
    const std::string_view rest = std::string_view(*text_).substr(next_);
    // Rewound so that the child reads from the start of what is left.
    if (!childFile_.write(rest.data(), rest.size()) || !childFile_.seek(0)) {
        childFile_.close();
    }
    next_ = text_->size();  // the child takes the rest
    return childFile_.descriptor();
}

}  // namespace dos::batch
