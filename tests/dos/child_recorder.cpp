/*
 * Sets up a fake child program for a test by copying the recorder beside the running executable to
 * the wanted path, then writing its instructions to a second file next to the copy.
 */
#include "child_recorder.h"

#include <fstream>
#include <stdexcept>

#include "platform/process.h"

namespace testing_support {

namespace fs = std::filesystem;

fs::path hostProgram(const fs::path& folder, const std::string& name) {
    return folder / platform::host::programFileName(name);
}

void writeRecorder(const fs::path& file, const RecorderSetup& setup) {
    const fs::path recorder = platform::host::besideOwnExecutable(RECORDER_NAME);
    fs::create_directories(file.parent_path());
    fs::copy_file(recorder, file, fs::copy_options::overwrite_existing);
    fs::permissions(file, fs::perms(0755));
    fs::path how = file;
    // Appends to the whole name, extension kept: dosbox.exe gives dosbox.exe.how.
    how += ".how";
    std::ofstream out(how, std::ios::binary);
    out << "record=" << setup.record << "\nstatus=" << setup.status << "\n";
    if (setup.name) {
        out << "name\n";
    }
    if (setup.folder) {
        out << "folder\n";
    }
    // Set but empty still writes "text="; an empty say writes no line.
    if (setup.text) {
        out << "text=" << *setup.text << "\n";
    }
    if (!setup.say.empty()) {
        out << "say=" << setup.say << "\n";
    }
    if (setup.interrupted) {
        out << "interrupted\n";
    }
    if (setup.environment) {
        out << "environment\n";
    }
    // A failed open makes the writes above do nothing and shows here.
    if (!out) {
        throw std::runtime_error("cannot write " + how.string());
    }
}

}  // namespace testing_support
