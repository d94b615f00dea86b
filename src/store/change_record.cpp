/*
 * Turns a transaction's intent record into lines of tab-separated fields and back. Encoding writes
 * the fields as they are, while decoding checks the frame first and then every step, and gives up
 * the whole record at the first thing that does not fit. Recovery acts on the decoded paths, so
 * each must lie below an allowed folder, and a write's temporary must also match its target.
 */
#include "store/detail/change_record.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "platform/host_kind.h"
#include "platform/paths.h"
#include "store/transaction.h"

namespace store {

namespace {

constexpr std::string_view header = "korvant change 1";
constexpr std::string_view closing = "end";

// Encoding and decoding both take their words from here, so changing one makes records already on
// disk unreadable.
std::string_view kindWord(RecordStep::Kind kind) {
    switch (kind) {
        case RecordStep::Kind::Folder:
            return "folder";
        case RecordStep::Kind::Write:
            return "write";
        case RecordStep::Kind::Remove:
            return "remove";
        case RecordStep::Kind::Move:
            return "move";
    }
    return "folder";
}

bool takesOther(RecordStep::Kind kind) {
    return kind == RecordStep::Kind::Write || kind == RecordStep::Kind::Move;
}

// Empty parts are kept, and there is at least one part even for an empty text, so front() and
// back() on the result are valid. The parts are views into the text and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(at + 1);
    }
}

// No "." or ".." part and no empty part after the root.
bool hasPlainParts(std::string_view path) {
    std::size_t start = 0;
    while (start < path.size() && platform::isSeparator(path[start])) {
        ++start;
    }
    std::size_t partStart = start;
    // The loop runs one past the last character so that the final part is checked too; a trailing
    // separator therefore fails as an empty part, and so does a root on its own.
    for (std::size_t i = start; i <= path.size(); ++i) {
        if (i == path.size() || platform::isSeparator(path[i])) {
            const std::string_view part = path.substr(partStart, i - partStart);
            if (part.empty() || part == "." || part == "..") {
                return false;
            }
            partStart = i + 1;
        }
    }
    return true;
}

// Two characters of host paths that name the same: either separator for the other, and on
// Windows letters of either case.
bool sameInPath(char a, char b) {
    if (platform::isSeparator(a) || platform::isSeparator(b)) {
        return platform::isSeparator(a) && platform::isSeparator(b);
    }
    if constexpr (platform::windowsHost) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    }
    return a == b;
}

bool samePath(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameInPath);
}

// The character after the folder's name must be a separator: "/season/cars" is below "/season",
// but "/season2/x" is not, nor is "/season" itself. The size test comes first and keeps the index
// into the path within bounds.
bool isBelow(std::string_view path, std::string_view folder) {
    while (!folder.empty() && platform::isSeparator(folder.back())) {
        folder.remove_suffix(1);
    }
    return path.size() > folder.size() + 1 && samePath(path.substr(0, folder.size()), folder) &&
           platform::isSeparator(path[folder.size()]);
}

bool isAllowedPath(std::string_view path, const std::vector<std::string>& allowed) {
    // isBelow compares text only, so "/season/../x" would pass as below "/season" if the ".." part
    // were not refused first.
    if (!platform::startsAtRootOrDrive(path) || !hasPlainParts(path)) {
        return false;
    }
    for (const std::string& folder : allowed) {
        if (isBelow(path, folder)) {
            return true;
        }
    }
    return false;
}

// A write's temporary: ".NAME.PID-N.new" in the folder of its target NAME.
bool isTemporaryOf(std::string_view temporary, std::string_view target) {
    const std::size_t tempCut = platform::afterLastBackslash(temporary);
    const std::size_t targetCut = platform::afterLastBackslash(target);
    const std::string_view tempName = temporary.substr(tempCut);
    const std::string expectedStart = "." + std::string(target.substr(targetCut)) + ".";
    return samePath(temporary.substr(0, tempCut), target.substr(0, targetCut)) &&
           tempName.starts_with(expectedStart) && tempName.ends_with(".new") &&
           isLeftoverName(tempName);
}

std::optional<RecordStep> decodeStep(std::string_view line,
                                     const std::vector<std::string>& allowed) {
    const std::vector<std::string_view> fields = split(line, '\t');
    for (const RecordStep::Kind kind : {RecordStep::Kind::Folder, RecordStep::Kind::Write,
                                        RecordStep::Kind::Remove, RecordStep::Kind::Move}) {
        if (fields.front() != kindWord(kind)) {
            continue;
        }
        // The exact count is checked before fields[2] is read; a surplus tab makes the step
        // invalid too.
        if (fields.size() != (takesOther(kind) ? 3u : 2u)) {
            return std::nullopt;
        }
        RecordStep step{kind, std::string(fields[1]),
                        takesOther(kind) ? std::string(fields[2]) : std::string()};
        if (!isAllowedPath(step.target, allowed) ||
            (takesOther(kind) && !isAllowedPath(step.other, allowed)) ||
            (kind == RecordStep::Kind::Write && !isTemporaryOf(step.other, step.target))) {
            return std::nullopt;
        }
        return step;
    }
    return std::nullopt;
}

}  // namespace

// Nothing is escaped, so a tab or line feed in a label or path would break the format. Transaction
// keeps them out: oneLine replaces them in the label, and check() refuses such paths before the
// record is written.
std::string encodeRecord(const ChangeRecord& record) {
    std::string text = std::string(header) + "\nlabel\t" + record.label + "\n";
    for (const RecordStep& step : record.steps) {
        text += std::string(kindWord(step.kind)) + "\t" + step.target;
        if (takesOther(step.kind)) {
            text += "\t" + step.other;
        }
        text += "\n";
    }
    return text + std::string(closing) + "\n";
}

std::optional<ChangeRecord> decodeRecord(std::string_view bytes,
                                         const std::vector<std::string>& allowed) {
    if (!bytes.ends_with("\n")) {
        return std::nullopt;
    }
    // Without this the split would yield an empty last line, and the closing line would not be
    // found at the back.
    bytes.remove_suffix(1);
    const std::vector<std::string_view> lines = split(bytes, '\n');
    // Three lines are the least: header, label and closing, which is a record without steps. The
    // size test must come first, as lines[1] is read after it.
    if (lines.size() < 3 || lines.front() != header || lines.back() != closing ||
        !lines[1].starts_with("label\t")) {
        return std::nullopt;
    }
    ChangeRecord record;
    record.label = std::string(lines[1].substr(6));
    for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
        std::optional<RecordStep> step = decodeStep(lines[i], allowed);
        // One bad step voids the record, since following only the others would leave the change
        // half done.
        if (!step) {
            return std::nullopt;
        }
        record.steps.push_back(std::move(*step));
    }
    return record;
}

}  // namespace store
