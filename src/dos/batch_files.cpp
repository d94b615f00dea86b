// The batch interpreter's file commands on its drive: copy, del, ren, md, rd, cd, type and
// attrib, with DOS meaning. Their messages go to the command's output, as DOS's do.
#include <algorithm>
#include <map>
#include <memory>

#include "dos/detail/batch_internal.h"
#include "dos/wildcards.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace dos::batch {

namespace {

using Kind = platform::ConfinedTree::Kind;

// Ctrl-Z, the byte that ends a DOS text: readSource stops or cuts at it, TYPE shows nothing from
// it on, and ASCII copies are closed with it.
constexpr char endOfText = '\x1a';
// The space a new folder takes of the drive: one cluster.
constexpr std::uint64_t folderSpace = 4096;

// Unset is kept apart from the two real modes because its meaning depends on the command:
// joinFiles reads a source without a switch as Ascii, a plain copy reads it as Binary.
enum class CopyMode { Unset, Ascii, Binary };

struct CopyName {
    std::string name;
    CopyMode mode = CopyMode::Unset;
};

// A copy command taken apart: the sources joined by "+", and the destination if named.
struct CopyRequest {
    std::vector<CopyName> sources;
    std::optional<CopyName> destination;
    // Set when a further name follows the destination. The surplus names are dropped, so copyFiles
    // must refuse the whole command before it touches a file.
    bool tooManyNames = false;
};

// Splits copy's argument text into names, "+" and switches ("/a", "/b"; others ignored).
std::vector<std::string> copyTokens(std::string_view text) {
    std::vector<std::string> tokens;
    std::string current;
    // Inside quotes, blanks, commas, "+" and "/" belong to the name. The quote marks themselves
    // are dropped, so "my file.txt" comes out as one token of eleven characters.
    bool quoted = false;
    // Ends the token in progress. A run of separators gives no empty token, which lets parseCopy
    // and joinsIntoOne call front() and back() on a token without a test.
    const auto flush = [&] {
        if (!current.empty()) {
            tokens.push_back(current);
            current.clear();
        }
    };
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
            current += c;
        } else if (c == ' ' || c == '\t' || c == ',' || c == ';') {
            flush();
        } else if (c == '+') {
            flush();
            tokens.emplace_back("+");
        } else if (c == '/') {
            // A "/" ends the word before it and starts the next, so a.txt/b gives "a.txt" and "/b"
            // with no blank between them.
            flush();
            current += c;
        } else {
            current += c;
        }
    }
    flush();
    return tokens;
}

// A switch marks the name just before it and stays in effect for the names after it. In "a.txt /b
// + c.txt d.txt" the switch reaches back to a.txt through `last`, then c.txt (a source, because of
// the "+") and d.txt (the destination) take Binary over from inEffect.
CopyRequest parseCopy(std::string_view text) {
    CopyRequest request;
    CopyMode inEffect = CopyMode::Unset;
    // The name a switch reaches back to. It points into `request`, so it is set anew after a
    // push_back, which may move the sources in memory.
    CopyName* last = nullptr;
    bool joinNext = false;
    for (const std::string& token : copyTokens(text)) {
        if (token == "+") {
            joinNext = true;
            continue;
        }
        if (token.front() == '/') {
            const std::string option = platform::lowerCase(token);
            if (option == "/a" || option == "/b") {
                inEffect = option == "/a" ? CopyMode::Ascii : CopyMode::Binary;
                if (last != nullptr) {
                    last->mode = inEffect;
                }
            }
            continue;
        }
        const CopyName name{token, inEffect};
        // A "+" makes the next name a source only while no destination is known. In "a b+c", b is
        // already the destination when c arrives, so c counts as one name too many.
        if (request.sources.empty() || (joinNext && !request.destination)) {
            request.sources.push_back(name);
            last = &request.sources.back();
        } else if (!request.destination) {
            request.destination = name;
            last = &*request.destination;
        } else {
            request.tooManyNames = true;
        }
        joinNext = false;
    }
    return request;
}

std::string nameOf(std::string_view path) {
    return Drive::splitLast(path).second;
}

// The root is an empty path and is given back as its own parent; end() - 1 on it would be out of
// range.
DrivePath folderOf(const DrivePath& path) {
    return path.empty() ? path : DrivePath(path.begin(), path.end() - 1);
}

// The folder is taken by value, so the caller's path stays as it was and can serve for the next
// file.
DrivePath joined(DrivePath folder, std::string_view name) {
    folder.emplace_back(name);
    return folder;
}

bool isFolder(const Command& command, const DrivePath& path) {
    return command.drive.tree().kindOf(path) == Kind::Folder;
}

// Compares part by part with case ignored, as DOS names are: \Docs\A.TXT and \docs\a.txt are one
// file. Paths with a different number of parts are unequal.
bool samePath(const DrivePath& a, const DrivePath& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const std::string& x, const std::string& y) {
                          return platform::lowerCase(x) == platform::lowerCase(y);
                      });
}

// Whether `bytes` more than `already` would still fit in the drive's space, before a source
// is read; "Insufficient disk space" when not.
bool fitsBeforeReading(Command& command, std::uint64_t already, const DrivePath& file) {
    const auto length = lengthOf(command, file);
    // A length that cannot be found passes here, which leaves the failure to the read that
    // follows. With 3000 bytes already gathered, 2000 more and 4096 left, 5000 is over and the
    // file is refused. Nothing is charged yet; roomFor does that.
    if (length && already + *length > command.drive.spaceLeft()) {
        command.out.line("Insufficient disk space");
        return false;
    }
    return true;
}

// The text a copy source gives: a file's bytes, nothing for NUL, the keyboard up to Ctrl-Z
// for CON; cut at the first Ctrl-Z in ASCII mode. Nothing when it cannot be read.
std::optional<std::string> readSource(Command& command, const DriveName& source, CopyMode mode) {
    std::optional<std::string> bytes;
    if (source.deviceName == "con") {
        bytes.emplace();
        // The closing Ctrl-Z is taken from the input but not stored. A negative key, the end of
        // the input, ends the text too, so a batch fed from a text cannot hang here.
        for (int key = command.in.key(); key >= 0 && key != endOfText; key = command.in.key()) {
            bytes->push_back(static_cast<char>(key));
        }
    } else if (source.device) {
        bytes.emplace();
    } else {
        bytes = command.drive.tree().readWholeFile(source.path);
    }
    if (bytes && mode == CopyMode::Ascii) {
        // Without a Ctrl-Z, find gives npos, the largest size, and min keeps the full length. With
        // one, "AB", Ctrl-Z, "CD" is cut to the 2 bytes before it.
        bytes->resize(std::min(bytes->size(), bytes->find(endOfText)));
    }
    return bytes;
}

// A copy command's destinations: each written whole under a temporary name in its folder
// (never through a link, never over a file of the player's), then all of them put in place
// together: their data on the disk at once, the renames, and each folder on the disk once
// for the whole command. A device takes its bytes at once: CON shows them, the others (NUL,
// a printer) swallow them.
class Destinations {
public:
    explicit Destinations(Command& command) : command_(command) {}

    // Starts the destination; false when it cannot be written (a read-only file, a missing
    // folder), which leaves the old file as it was.
    bool add(const DriveName& target, std::string_view bytes) {
        // A device name still needs a real folder in front of it: NUL in a folder that does not
        // exist is refused like a file there.
        if (target.device && !inExistingFolder(command_.drive, target)) {
            return false;
        }
        if (target.device) {
            if (target.deviceName == "con") {
                Output().write(bytes);
            }
            ++devices_;
            return true;
        }
        if (target.path.empty() || hasWildcards(target.path.back())) {
            return false;  // DOS makes no file named with "*" or "?"
        }
        const DrivePath folder = DrivePath(target.path.begin(), target.path.end() - 1);
        // One batch serves the files of a folder, so that placeAll can flush and sync them
        // together. When newFiles fails, a null entry stays in the map: the next file for that
        // folder tries again, and placeAll has to skip the nulls.
        auto& files = batches_[folder];
        if (!files) {
            files = command_.drive.tree().newFiles(folder);
        }
        if (!files) {
            return false;
        }
        const auto index = files->create(target.path.back(), platform::FileMode::Binary);
        if (!index) {
            return false;
        }
        // A failed write gives up its temporary file at once and adds nothing to pending_.
        // placeAll therefore neither counts nor reports it; telling the user is left to the caller
        // of add.
        if (!files->file(*index).write(bytes.data(), bytes.size()) || !files->finish(*index)) {
            files->discard(*index);
            return false;
        }
        pending_.push_back({files.get(), *index, Drive::dosText(target.path)});
        return true;
    }

    // Puts every started destination in place; how many (with the devices) were written.
    int placeAll() {
        // Devices got their bytes in add, so they count as written before a file is renamed.
        int placed = devices_;
        // The order of the three loops matters. The data is flushed before the first rename, so
        // that a name does not change over to a file whose bytes have not reached the disk, and
        // the folders are synced last, once their renames are done.
        std::vector<const platform::NewFileBatch*> unflushed;
        for (auto& [folder, files] : batches_) {
            if (files && !files->flush()) {
                unflushed.push_back(files.get());  // nothing of this folder is put in place
            }
        }
        for (const Pending& file : pending_) {
            const bool flushed =
                std::find(unflushed.begin(), unflushed.end(), file.files) == unflushed.end();
            // A folder whose flush failed is left out as a whole and its files are reported just
            // like refused renames. Files of other folders still go in.
            if (flushed && file.files->putInPlace(file.index)) {
                ++placed;
            } else {
                command_.out.line("Access denied - " + file.shown);
            }
        }
        for (auto& [folder, files] : batches_) {
            if (files && !files->syncFolder()) {
                command_.out.line("Write fault error writing drive C");
            }
        }
        // Cleared before batches_, because its entries point at objects batches_ owns. The counter
        // is reset as well, so the object could start another round from zero.
        pending_.clear();
        batches_.clear();  // drops every temporary file not put in place
        devices_ = 0;
        return placed;
    }

private:
    struct Pending {
        // Borrowed: the batch belongs to batches_ and stays where it is while the map grows, since
        // the map holds it by unique_ptr.
        platform::NewFileBatch* files;
        std::size_t index;
        std::string shown;
    };
    Command& command_;
    std::map<DrivePath, std::unique_ptr<platform::NewFileBatch>> batches_;
    std::vector<Pending> pending_;
    int devices_ = 0;
};

// A copy's destination, looked at once for the whole command: a folder the files go into
// under their own names, a wildcard name they are put under, or one file. None: the current
// folder.
struct CopyDestination {
    std::optional<DriveName> name;
    bool folder = false;
    // Empty unless the last part of the destination has wildcards and the destination is no
    // folder; targetFor tells the two remaining cases apart by that.
    std::string pattern;
};

CopyDestination destinationOf(Command& command, const std::optional<DriveName>& name,
                              std::string_view named) {
    CopyDestination destination{name, false, {}};
    if (!name || name->device) {
        return destination;
    }
    // The typed text decides along with the resolved path: "OUT\" or "C:" is a folder by its last
    // character alone, whether or not there is one on the drive. Plain "OUT" is a folder only if
    // the drive has it, and otherwise a file name.
    destination.folder = named.empty() || platform::isSeparator(named.back()) ||
                         named.back() == ':' || isFolder(command, name->path);
    const std::string pattern = nameOf(named);
    if (!destination.folder && hasWildcards(pattern)) {
        destination.pattern = pattern;
    }
    return destination;
}

// Where one source file goes.
DriveName targetFor(Command& command, const DrivePath& file, const CopyDestination& destination) {
    DriveName target;
    const std::string_view fileName = file.back();
    if (!destination.name) {
        target.path = joined(command.drive.current(), fileName);
    } else if (destination.name->device) {
        target = *destination.name;
    } else if (destination.folder) {
        target.path = joined(destination.name->path, fileName);
    } else if (!destination.pattern.empty()) {
        // The destination's path still ends in the pattern itself, so that last part is cut off
        // before the name made for this file is put on.
        target.path = joined(folderOf(destination.name->path),
                             nameUnderPattern(destination.pattern, fileName));
    } else {
        target = *destination.name;
    }
    return target;
}

void reportCopied(Output& out, int count) {
    out.line("        " + std::to_string(count) + " file(s) copied");
}

// One file to one target; false (after saying why) when it was not copied. An ASCII
// destination gets a closing Ctrl-Z.
bool copyOne(Command& command, Destinations& destinations, const MatchedFile& file, CopyMode mode,
             const DriveName& target, CopyMode targetMode) {
    // Tested before anything is read or charged. A device has no file to clash with and takes no
    // room on the drive, so the three tests on target.device let it pass.
    if (!target.device && samePath(file.path, target.path)) {
        command.out.line("File cannot be copied onto itself");
        return false;
    }
    if (!target.device && !fitsBeforeReading(command, 0, file.path)) {
        return false;
    }
    DriveName source;
    source.path = file.path;
    const auto bytes = readSource(command, source, mode);
    if (!bytes) {
        command.out.line("File not found - " + file.shown);
        return false;
    }
    const std::string content = *bytes + (targetMode == CopyMode::Ascii ? "\x1a" : "");
    // The exact size is charged only now, because the mode may have changed it. In ASCII mode on
    // both sides, a 10-byte file with Ctrl-Z at offset 4 gives 4 bytes plus a closing one, so 5
    // are charged.
    if (!target.device && !roomFor(command, content.size())) {
        return false;
    }
    if (!destinations.add(target, content)) {
        command.out.line("Access denied - " + Drive::dosText(target.path));
        return false;
    }
    return true;
}

// The sources a copy names: a device stands for itself, anything else for its files.
std::optional<std::vector<MatchedFile>> copySources(Command& command, const CopyName& source,
                                                    std::optional<DriveName>& device) {
    DriveError error = DriveError::None;
    // Resolved here without a message. On a bad name matchingFiles, called below, does the
    // telling, so the user is told once.
    const auto name = command.drive.resolve(source.name, error);
    if (name && name->device) {
        // The empty list that goes with a device does not mean "no file": the caller has to look
        // at `device` before it looks at the list.
        device = name;
        return std::vector<MatchedFile>{};
    }
    return matchingFiles(command, source.name);
}

// The sources joined into one destination (the first source when none is named). ASCII is
// the default when files are joined: each source ends at its Ctrl-Z and the result gets one.
void joinFiles(Command& command, const CopyRequest& request) {
    // The whole result is gathered in memory before a target is opened, so the target may be one
    // of the sources: COPY A+B reads both files and then replaces A.
    std::string joinedBytes;
    std::optional<DrivePath> firstFile;
    for (const CopyName& source : request.sources) {
        const CopyMode mode = source.mode == CopyMode::Unset ? CopyMode::Ascii : source.mode;
        const auto files = matchingFiles(command, source.name);
        if (!files) {
            return;
        }
        for (const MatchedFile& file : *files) {
            // The bytes gathered so far are not charged until the end, so their number goes along
            // with the test, and it is the sum that has to fit.
            if (!fitsBeforeReading(command, joinedBytes.size(), file.path)) {
                reportCopied(command.out, 0);
                return;
            }
            DriveName name;
            name.path = file.path;
            if (const auto bytes = readSource(command, name, mode)) {
                command.out.line(file.shown);
                joinedBytes += *bytes;
                // A file that gave no text is passed over, so this is the first file that was
                // really read, not simply the first one named.
                if (!firstFile) {
                    firstFile = file.path;
                }
            }
        }
    }
    if (!firstFile) {
        command.out.line("File not found - " + request.sources.front().name);
        reportCopied(command.out, 0);
        return;
    }
    std::optional<DriveName> destination;
    if (request.destination) {
        destination = resolveName(command, request.destination->name);
        if (!destination) {
            return;
        }
    }
    DriveName target;
    target.path = *firstFile;
    if (destination) {
        target = targetFor(command, *firstFile,
                           destinationOf(command, destination, request.destination->name));
    }
    const CopyMode targetMode = request.destination ? request.destination->mode : CopyMode::Unset;
    // Unset counts as Ascii for the result. Sources "x", Ctrl-Z and "y", Ctrl-Z give the 3 bytes
    // "xy", Ctrl-Z in COPY A+B C. With /B in front, both sources keep their own Ctrl-Z and nothing
    // is added, which makes 4 bytes.
    if (targetMode != CopyMode::Binary) {
        joinedBytes += endOfText;
    }
    if (!target.device && !roomFor(command, joinedBytes.size())) {
        reportCopied(command.out, 0);
        return;
    }
    Destinations destinations(command);
    if (!destinations.add(target, joinedBytes)) {
        command.out.line("Access denied - " + Drive::dosText(target.path));
    }
    // Run even when add failed: nothing is pending then, and the count comes out as 0.
    reportCopied(command.out, destinations.placeAll());
}

// Picks out copies that put several files into one. COPY *.TXT ALL.TXT joins, while a folder, a
// device or a wildcard name as destination keeps the files apart. The file-by-file loop in
// copyFiles relies on it: without this test the files would follow one another to the same target.
// At least one source must be there, which copyFiles checks first.
bool joinsIntoOne(Command& command, const CopyRequest& request) {
    if (request.sources.size() > 1) {
        return true;
    }
    const std::string& source = request.sources.front().name;
    if (!hasWildcards(nameOf(source)) || !request.destination) {
        return false;
    }
    const std::string& named = request.destination->name;
    if (hasWildcards(nameOf(named)) || platform::isSeparator(named.back())) {
        return false;
    }
    DriveError error = DriveError::None;
    // A name that does not resolve is not reported here. The answer is simply "no join", and
    // copyFiles resolves it again with the message.
    const auto destination = command.drive.resolve(named, error);
    return destination && !destination->device && !isFolder(command, destination->path);
}

// A pattern such as "*.*" that takes every file of its folder, which DOS asks about.
bool takesEveryName(std::string_view pattern) {
    // Two sample names stand for the whole folder, one with an extension and one without. "*.TXT"
    // fails on the first, and "A*" fails on the second, so neither brings up the question.
    return matchesWildcard(pattern, "any.name") && matchesWildcard(pattern, "noext");
}

// The names of a command's arguments, switches ("/x") left out.
std::vector<std::string> namesOf(std::string_view arguments) {
    std::vector<std::string> names;
    for (const std::string& word : argumentWords(arguments)) {
        if (word.front() != '/') {
            names.push_back(word);
        }
    }
    return names;
}

// The one name a command takes; nothing after the message when there is none or more.
std::optional<std::string> oneName(Command& command, std::string_view arguments) {
    const std::vector<std::string> names = namesOf(arguments);
    if (names.empty()) {
        command.out.line("Required parameter missing");
        return std::nullopt;
    }
    if (names.size() > 1) {
        command.out.line("Too many parameters - " + names[1]);
        return std::nullopt;
    }
    return names.front();
}

// DOS's question before every file of a folder is deleted; true for yes.
bool confirmDeleteAll(Command& command) {
    command.out.line("All files in directory will be deleted!");
    command.out.write("Are you sure (Y/N)?");
    for (;;) {
        const int key = command.in.key();
        // End of input and Ctrl-C both mean no. Without the test for a negative key, a batch whose
        // input has run out would ask for ever.
        if (key < 0 || key == ctrlC) {
            command.out.line("");
            return false;
        }
        // Line ends are passed over in silence. When the answers come from a text, the line end
        // left from an earlier answer would otherwise count as a wrong reply and repeat the
        // question.
        if (key == '\r' || key == '\n') {
            continue;
        }
        command.out.line(std::string(1, static_cast<char>(key)));
        if (key == 'y' || key == 'Y' || key == 'n' || key == 'N') {
            return key == 'y' || key == 'Y';
        }
        command.out.write("Are you sure (Y/N)?");  // any other answer: asked again
    }
}

// Takes "+r", "-r" (and the archive, hidden and system letters, which have no host form).
bool takeAttributeSwitch(const std::string& word, std::optional<bool>& readOnly) {
    // The result says whether the word was used up, not whether it set anything: "+h" gives true
    // and leaves readOnly unset, which keeps it from being read as a file name. The last "r"
    // switch wins, so "+r -r" ends as false.
    if (word.size() != 2 || (word[0] != '+' && word[0] != '-')) {
        return false;
    }
    // The cast to unsigned char is needed because tolower is undefined for the negative values a
    // plain char may hold.
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(word[1])));
    if (letter == 'r') {
        readOnly = word[0] == '+';
    }
    return letter == 'r' || letter == 'a' || letter == 'h' || letter == 's';
}

// Fixed columns: the A stands in column 3, the R in column 8 and the path starts in column 14. A
// missing attribute leaves a blank so that the lines stay even.
std::string attributeLine(unsigned attributes, const DrivePath& path) {
    std::string line = "  ";
    line += (attributes & platform::attrArchive) != 0 ? 'A' : ' ';
    line += "    ";
    line += (attributes & platform::attrReadOnly) != 0 ? 'R' : ' ';
    line += "     ";
    return line + Drive::dosText(path);
}

}  // namespace

std::optional<std::uint64_t> lengthOf(const Command& command, const DrivePath& file) {
    const platform::File opened =
        command.drive.tree().openForReading(file, platform::FileMode::Binary);
    // A file that cannot be opened and a length that cannot be read both end up negative and give
    // nothing, while an empty file gives 0. Callers can so tell "empty" from "unknown".
    const std::int64_t length = opened ? opened.length() : -1;
    return length < 0 ? std::nullopt : std::optional<std::uint64_t>(length);
}

bool inExistingFolder(const Drive& drive, const DriveName& name) {
    // An empty path is the root, which needs no lookup.
    return name.path.empty() || drive.tree().kindOf(folderOf(name.path)) == Kind::Folder;
}

// The message is printed here, so callers just return when they get nothing; a message of their
// own would tell the error twice.
std::optional<DriveName> resolveName(Command& command, std::string_view dosPath) {
    DriveError error = DriveError::None;
    auto name = command.drive.resolve(dosPath, error);
    if (!name) {
        command.out.line("Invalid drive specification");
    }
    return name;
}

// Nothing and an empty list differ: nothing means a bad drive, already reported, while an empty
// list means no file was found, which the caller words itself. The list is complete before the
// caller acts, so renaming or deleting does not disturb the listing it works from.
std::optional<std::vector<MatchedFile>> matchingFiles(Command& command, std::string_view pattern) {
    const auto [folderText, wanted] = Drive::splitLast(pattern);
    std::vector<MatchedFile> files;
    if (!hasWildcards(wanted)) {
        const auto name = resolveName(command, pattern);
        if (!name) {
            return std::nullopt;
        }
        // A folder, a device or a path that ends in a separator gives an empty list, since none of
        // them names a file.
        if (!wanted.empty() && !name->device &&
            command.drive.tree().kindOf(name->path) == Kind::File) {
            files.push_back({std::string(pattern), name->path});
        }
        return files;
    }
    // A bare pattern such as "*.TXT" has no folder text; "." then stands for the current folder.
    const auto folder = resolveName(command, folderText.empty() ? "." : folderText);
    if (!folder) {
        return std::nullopt;
    }
    const auto entries = command.drive.tree().list(folder->path);
    // A folder that cannot be listed looks to the caller like one without a match.
    if (!entries) {
        return files;
    }
    for (const platform::ConfinedTree::Entry& entry : *entries) {
        // Wildcards pass over names that start with a dot, so DEL *.* leaves such files where they
        // are. One typed in full is still found by the branch above.
        if (entry.kind == Kind::File && entry.name.front() != '.' &&
            matchesWildcard(wanted, entry.name)) {
            // The shown name keeps the folder as it was typed, for messages; the path beside it is
            // the resolved one that the work is done on.
            files.push_back({folderText + entry.name, joined(folder->path, entry.name)});
        }
    }
    return files;
}

void copyFiles(Command& command, std::string_view arguments) {
    const CopyRequest request = parseCopy(arguments);
    if (request.sources.empty()) {
        command.out.line("Required parameter missing");
        return;
    }
    if (request.tooManyNames) {
        command.out.line("Too many parameters");
        return;
    }
    // Has to come after the test for empty sources, as joinsIntoOne looks at the first one. From
    // here on there is exactly one source name, though it may stand for many files.
    if (joinsIntoOne(command, request)) {
        joinFiles(command, request);
        return;
    }
    const CopyName& source = request.sources.front();
    std::optional<DriveName> device;
    auto files = copySources(command, source, device);
    if (!files) {
        return;
    }
    std::optional<DriveName> destination;
    if (request.destination) {
        destination = resolveName(command, request.destination->name);
        if (!destination) {
            return;
        }
    }
    // Without a switch a file is copied byte for byte. The destination has a mode of its own: COPY
    // /A X Y marks both names Ascii, so X is cut at its Ctrl-Z and Y gets a new one. Without a
    // destination the source's mode serves for both sides.
    const CopyMode mode = source.mode == CopyMode::Ascii ? CopyMode::Ascii : CopyMode::Binary;
    const CopyMode targetMode = request.destination ? request.destination->mode : mode;
    if (device) {
        // A device as the source (COPY CON FILE): its text is one file.
        const auto bytes = readSource(command, *device, CopyMode::Ascii);
        Destinations destinations(command);
        // readSource gives a text for any device, if only an empty one, so `bytes` needs no test.
        // COPY NUL X thus makes an empty file. A refused add shows as a count of 0.
        if (destination && !destination->device && roomFor(command, bytes->size())) {
            destinations.add(*destination, *bytes);
        }
        reportCopied(command.out, destinations.placeAll());
        return;
    }
    if (files->empty()) {
        command.out.line("File not found - " + source.name);
        reportCopied(command.out, 0);
        return;
    }
    const bool listNames = hasWildcards(nameOf(source.name));
    const CopyDestination where = destinationOf(
        command, destination, request.destination ? request.destination->name : std::string());
    Destinations destinations(command);
    // What copyOne returns is not needed: one failure does not stop the other files, and placeAll
    // counts those that arrived. No file is put in place until the loop has ended.
    for (const MatchedFile& file : *files) {
        if (listNames) {
            command.out.line(file.shown);
        }
        copyOne(command, destinations, file, mode, targetFor(command, file.path, where),
                targetMode);
    }
    reportCopied(command.out, destinations.placeAll());
}

void deleteFiles(Command& command, std::string_view arguments) {
    const auto word = oneName(command, arguments);
    if (!word) {
        return;
    }
    const auto name = resolveName(command, *word);
    if (!name) {
        return;
    }
    std::string pattern = *word;
    // Must come before the question below: DEL SUB turns into SUB\*.* here and is then asked about
    // like any other pattern that takes a whole folder.
    if (!hasWildcards(nameOf(pattern)) && !name->device && isFolder(command, name->path)) {
        pattern = platform::joinPath(pattern, "*.*");  // DEL FOLDER deletes its files
    }
    // Asked before the files are looked up, so the question comes for an empty folder too.
    if (takesEveryName(nameOf(pattern)) && !confirmDeleteAll(command)) {
        return;
    }
    const auto files = matchingFiles(command, pattern);
    if (!files) {
        return;
    }
    if (files->empty()) {
        command.out.line("File not found");
    }
    for (const MatchedFile& file : *files) {
        if (!command.drive.tree().removeFile(file.path)) {
            command.out.line("Access denied - " + file.shown);
        }
    }
}

void renameFiles(Command& command, std::string_view arguments) {
    const std::vector<std::string> words = namesOf(arguments);
    if (words.size() < 2) {
        command.out.line("Required parameter missing");
        return;
    }
    if (words.size() > 2) {
        command.out.line("Too many parameters - " + words[2]);
        return;
    }
    const std::string& newName = words[1];
    if (platform::afterLastBackslash(newName) != 0 || newName.find(':') != std::string::npos) {
        command.out.line("Invalid parameter");
        return;
    }
    const auto files = matchingFiles(command, words[0]);
    if (!files) {
        return;
    }
    if (files->empty()) {
        command.out.line("Duplicate file name or file not found");
    }
    for (const MatchedFile& file : *files) {
        const std::string targetName = nameUnderPattern(newName, file.path.back());
        // A device is no name a file can take, nor a name with "*" or "?".
        const bool refused = isDeviceName(targetName) || hasWildcards(targetName);
        // `refused` is tested first, so the drive is not asked for such a name. The remaining
        // files are still tried.
        if (refused ||
            !command.drive.tree().rename(file.path, joined(folderOf(file.path), targetName))) {
            command.out.line("Duplicate file name or file not found");
        }
    }
}

namespace {

// How MOVE shows a path: in lower case, as DOS 6's MOVE does.
std::string moveText(const DrivePath& path) {
    return platform::lowerCase(Drive::dosText(path));
}

// One file (or folder) moved to `target`, replacing a file there; DOS's bracketed answer.
std::string moveOne(Command& command, const DrivePath& from, const DrivePath& target) {
    const platform::ConfinedTree& tree = command.drive.tree();
    // Must stay ahead of the removal below: a file moved onto itself would otherwise be deleted as
    // the file in its own way. Names that differ only in case count as the same.
    if (samePath(from, target)) {
        return "[File cannot be copied onto itself]";
    }
    // An empty target is the root; testing that first keeps back() from being called on an empty
    // path.
    if (target.empty() || isDeviceName(target.back()) || hasWildcards(target.back()) ||
        !isFolder(command, folderOf(target))) {
        return "[Unable to open destination]";
    }
    const Kind there = tree.kindOf(target);
    const bool folder = tree.kindOf(from) == Kind::Folder;
    // MOVE \A \B passes when B is free, while MOVE \A \C\A is refused. A folder aimed at an
    // existing file is stopped here as well, before the removal below could take that file away.
    if (folder && (there != Kind::Missing || !samePath(folderOf(from), folderOf(target)))) {
        return "[Unable to create destination]";  // a folder is renamed in its own folder only
    }
    // The old file is removed so that the rename finds its name free. The tests above have to come
    // first, as nothing here brings the old file back.
    if (there == Kind::File && !tree.removeFile(target)) {
        return "[Access denied]";
    }
    if (there != Kind::File && there != Kind::Missing) {
        return "[Unable to create destination]";
    }
    return tree.rename(from, target) ? "[ok]" : "[Access denied]";
}

}  // namespace

void moveFiles(Command& command, std::string_view arguments) {
    const std::vector<std::string> names = namesOf(arguments);
    if (names.size() < 2) {
        command.out.line("Required parameter missing");
        return;
    }
    const std::string& named = names.back();
    const auto destination = resolveName(command, named);
    if (!destination) {
        return;
    }
    const bool intoFolder = platform::isSeparator(named.back()) ||
                            (!destination->device && isFolder(command, destination->path));
    // Filled completely before the first move, so a bad drive in a later name stops the command
    // with nothing moved, and the number of files is known for the test below.
    std::vector<DrivePath> sources;
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        const auto source = resolveName(command, names[i]);
        if (!source) {
            return;
        }
        if (!hasWildcards(names[i]) && !source->device && isFolder(command, source->path)) {
            sources.push_back(source->path);  // a folder, to be renamed
            continue;
        }
        const auto files = matchingFiles(command, names[i]);
        if (!files) {
            return;
        }
        if (files->empty()) {
            // A name without files is reported, but the other names are still moved.
            command.out.line("File not found - " + names[i]);
        }
        for (const MatchedFile& file : *files) {
            sources.push_back(file.path);
        }
    }
    if (!intoFolder && sources.size() > 1) {
        command.out.line("Cannot move multiple files to a single file");
        return;
    }
    for (const DrivePath& source : sources) {
        const DrivePath target =
            intoFolder ? joined(destination->path, source.back()) : destination->path;
        command.out.line(moveText(source) + " => " + moveText(target) + " " +
                         moveOne(command, source, target));
    }
}

void makeFolder(Command& command, std::string_view arguments) {
    const auto word = oneName(command, arguments);
    const auto name = word ? resolveName(command, *word) : std::nullopt;
    // The order of the tests counts: the empty path is ruled out before back() is called, and the
    // space is taken after the tests of the name, so that a refused name costs none. Without a
    // name nothing is said here, as oneName or resolveName has already spoken.
    if (name && (name->path.empty() || name->device || hasWildcards(name->path.back()) ||
                 !Drive::fitsDosFolder(name->path) || !command.drive.takeSpace(folderSpace) ||
                 !command.drive.tree().makeFolder(name->path))) {
        command.out.line("Unable to create directory");
    }
}

void removeFolder(Command& command, std::string_view arguments) {
    const auto word = oneName(command, arguments);
    const auto name = word ? resolveName(command, *word) : std::nullopt;
    if (!name) {
        return;
    }
    const DrivePath& current = command.drive.current();
    // True when the folder is the current one or lies above it. With \A\B current, RD \A compares
    // one part and is refused. The root has no parts and so is refused too. The size test must
    // come first, or the range taken from `current` could run past its end.
    const bool holdsCurrent =
        name->path.size() <= current.size() &&
        samePath(name->path,
                 DrivePath(current.begin(),
                           current.begin() + static_cast<std::ptrdiff_t>(name->path.size())));
    if (holdsCurrent) {
        command.out.line("Attempt to remove current directory - " + *word);
        return;
    }
    if (name->device || !command.drive.tree().removeFolder(name->path)) {
        command.out.line("Invalid path, not directory,");
        command.out.line("or directory not empty");
    }
}

void changeFolder(Command& command, std::string_view arguments) {
    const std::vector<std::string> words = namesOf(arguments);
    if (words.size() > 1) {
        command.out.line("Too many parameters - " + words[1]);
        return;
    }
    // Exactly a letter and a colon: "CD C:" shows the current folder as plain CD does, while "CD
    // C:\" has three characters and changes to the root.
    const bool driveOnly = !words.empty() && words.front().size() == 2 && words.front()[1] == ':';
    if (words.empty() || driveOnly) {
        // Called for its check of the drive: on a bad one it prints the message and the folder is
        // not shown.
        if (resolveName(command, words.empty() ? std::string_view() : words.front())) {
            command.out.line(command.drive.currentText());
        }
        return;
    }
    const auto name = resolveName(command, words.front());
    if (!name) {
        return;
    }
    // A folder that does exist is still refused when its path does not fit DOS; makeFolder applies
    // the same test, so the two agree.
    if (name->device || !isFolder(command, name->path) || !Drive::fitsDosFolder(name->path)) {
        command.out.line("Invalid directory");
        return;
    }
    command.drive.setCurrent(name->path);
}

void typeFile(Command& command, std::string_view arguments) {
    const auto word = oneName(command, arguments);
    const auto name = word ? resolveName(command, *word) : std::nullopt;
    if (!name) {
        return;
    }
    if (name->device) {
        return;  // TYPE NUL shows nothing; the keyboard is not read here
    }
    // One file at a time: a pattern counts as not found, without a look at the drive.
    const auto bytes =
        hasWildcards(nameOf(*word)) ? std::nullopt : command.drive.tree().readWholeFile(name->path);
    if (!bytes) {
        command.out.line("File not found - " + *word);
        return;
    }
    // Uses writeBytes because the file brings its own line ends; `write` would put a '\r' before
    // each '\n' when the output goes to a file. Without a Ctrl-Z, find gives npos and substr takes
    // the whole text.
    command.out.writeBytes(std::string_view(*bytes).substr(0, bytes->find(endOfText)));
}

void changeAttributes(Command& command, std::string_view arguments) {
    std::optional<bool> readOnly;
    std::vector<std::string> names;
    for (const std::string& word : argumentWords(arguments)) {
        // takeAttributeSwitch has to run first, since it records the switch as it tests the word.
        // Other words with a "/" in front are dropped.
        if (!takeAttributeSwitch(word, readOnly) && word.front() != '/') {
            names.push_back(word);
        }
    }
    if (names.size() > 1) {
        command.out.line("Too many parameters - " + names[1]);
        return;
    }
    const std::string pattern = names.empty() ? std::string("*.*") : names.front();
    const auto files = matchingFiles(command, pattern);
    if (!files) {
        return;
    }
    if (files->empty()) {
        command.out.line("File not found - " + pattern);
    }
    const platform::ConfinedTree& tree = command.drive.tree();
    for (const MatchedFile& file : *files) {
        // Without an "r" switch the files are listed instead of changed; "+h" alone leaves
        // readOnly unset and so lists them as well.
        if (readOnly) {
            if (!tree.setReadOnly(file.path, *readOnly)) {
                command.out.line("Access denied - " + file.shown);
            }
        } else if (const auto attributes = tree.attributes(file.path)) {
            command.out.line(attributeLine(*attributes, file.path));
        }
    }
}

}  // namespace dos::batch
