#include "carset_tool/tool_run.h"

#include "platform/files.h"
#include "platform/process.h"

namespace mforge_testing {

namespace {

// Everything in a file from its start.
std::string contentOf(platform::File& file) {
    std::string text;
    char block[4096];
    file.seek(0);
    while (const std::size_t got = file.read(block, sizeof block)) {
        text.append(block, got);
    }
    return text;
}

// The text the program wrote: on Windows the C library turns each line feed written to
// standard output into CR LF, the host's own line end, which is turned back here (a CR the
// program wrote itself stays).
std::string asWritten(std::string output) {
#ifdef _WIN32
    std::string text;
    text.reserve(output.size());
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (!(output[i] == '\r' && i + 1 < output.size() && output[i + 1] == '\n')) {
            text += output[i];
        }
    }
    return text;
#else
    return output;
#endif
}

}  // namespace

// The program's standard input and output are files without a name: the input written whole
// before it starts, the output read once it has ended.
ToolRun runTool(const std::vector<std::string>& args, std::string_view input) {
    platform::File in = platform::File::anonymous();
    platform::File out = platform::File::anonymous();
    ToolRun run;
    if (!in || !out || !in.write(input)) {
        return run;
    }
    std::vector<std::string> arguments{MFORGE_PROGRAM};
    arguments.insert(arguments.end(), args.begin(), args.end());
    platform::host::ChildSetup setup;
    setup.standardInput = in.descriptor();
    setup.standardOutput = out.descriptor();
    run.status = platform::host::runChild(MFORGE_PROGRAM, arguments, setup);
    run.output = asWritten(contentOf(out));
    return run;
}

std::string bannerText() {
    return "\nCarset patch utility for Korvant project\n"
           "Version 1.1 - by the Korvant developers 99-03-20\n";
}

std::string closingText() {
    return bannerText() + "\n\nReady !\n\n";
}

}  // namespace mforge_testing
