// The batch interpreter's DIR: a folder's files and folders (or a pattern's matches) as DOS
// lists them, with /B (bare names), /W (wide) and /P (a pause after each screenful, its key
// read from the command's input, as from a redirection). Dates and times are not shown.
#include <algorithm>
#include <cstdint>

#include "dos/detail/batch_internal.h"
#include "dos/wildcards.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace dos::batch {

namespace {

using Kind = platform::ConfinedTree::Kind;

// The lines DIR /P shows before it waits: a 25-line screen less the prompt's.
constexpr int linesPerScreen = 23;
// What a FAT16 drive could tell as free at most.
constexpr std::uint64_t mostFreeShown = 2'147'483'647;

// Switches and name may come in either order. An empty name means the current folder, and when
// both bare and wide are set, bare wins because listFolder tests it first.
struct DirOptions {
    bool bare = false;
    bool wide = false;
    bool paged = false;
    std::string name;
};

// Each word is compared whole and in lower case, so "/W" works like "/w". An unknown switch is
// ignored, and so is every name after the first.
DirOptions parseDir(std::string_view arguments) {
    DirOptions options;
    for (const std::string& word : argumentWords(arguments)) {
        const std::string lower = platform::lowerCase(word);
        if (lower == "/b") {
            options.bare = true;
        } else if (lower == "/w") {
            options.wide = true;
        } else if (lower == "/p") {
            options.paged = true;
        } else if (word.front() != '/' && options.name.empty()) {
            options.name = word;
        }
    }
    return options;
}

// The size stays 0 for folders and for files whose length could not be read, so the sizes can be
// summed without a test.
struct Listed {
    std::string name;
    bool folder = false;
    std::uint64_t size = 0;
};

// Works from the right end, so an inserted comma never shifts a position still to be visited:
// 1234567 becomes 1234,567 at position 4, then 1,234,567 at position 1.
std::string withCommas(std::uint64_t number) {
    std::string digits = std::to_string(number);
    for (std::size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, ",");
    }
    return digits;
}

// The min keeps the unsigned subtraction from wrapping. Text longer than the width comes back
// whole, pushing the column out instead of being cut.
std::string rightAligned(std::string_view text, std::size_t width) {
    return std::string(width - std::min(width, text.size()), ' ') + std::string(text);
}

std::string leftAligned(std::string_view text, std::size_t width) {
    return std::string(text) + std::string(width - std::min(width, text.size()), ' ');
}

// "NAME     EXT" of a name, as the long listing shows it.
std::string nameColumns(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // Without a dot, or with only a leading one, there is no extension to split off, so the name
    // takes the full 12 columns that 8 + 1 + 3 fill otherwise.
    if (dot == std::string_view::npos || dot == 0) {
        return leftAligned(platform::upperCase(name), 12);
    }
    return leftAligned(platform::upperCase(name.substr(0, dot)), 8) + " " +
           leftAligned(platform::upperCase(name.substr(dot + 1)), 3);
}

// Output that pauses after each screenful when asked to.
class Pager {
public:
    // The pager keeps a reference to the command, which must outlive it.
    Pager(Command& command, bool paged, std::string folderText)
        : command_(command), paged_(paged), folderText_(std::move(folderText)) {}

    // False once the listing was stopped with Ctrl-C.
    bool line(std::string_view text) {
        if (stopped_) {
            return false;
        }
        command_.out.line(text);
        // Lines are counted only when paging. The prompt and the "(continuing" lines go straight
        // to the output, so they don't count towards the next screenful.
        if (paged_ && ++shown_ == linesPerScreen) {
            shown_ = 0;
            command_.out.write("Press any key to continue . . .");
            stopped_ = command_.in.key() == ctrlC;
            // Ends the prompt's line even after Ctrl-C, so that later output starts on a fresh
            // line.
            command_.out.line("");
            if (!stopped_) {
                command_.out.line("");
                command_.out.line("(continuing " + folderText_ + ")");
            }
        }
        return !stopped_;
    }

private:
    Command& command_;
    bool paged_;
    std::string folderText_;
    int shown_ = 0;
    bool stopped_ = false;
};

// The folder DIR lists and the pattern its entries are matched with.
struct DirTarget {
    // An empty path is the drive's root.
    DrivePath folder;
    std::string pattern = "*.*";
};

// An empty name lists the current folder, an existing folder is listed whole, and anything else is
// split into a folder and a pattern. Without a result, listFolder ends with no listing.
std::optional<DirTarget> targetOf(Command& command, const std::string& named) {
    if (named.empty()) {
        return DirTarget{command.drive.current()};
    }
    const auto name = resolveName(command, named);
    if (!name) {
        return std::nullopt;
    }
    if (!name->device && command.drive.tree().kindOf(name->path) == Kind::Folder) {
        return DirTarget{name->path};
    }
    const auto [folderText, last] = Drive::splitLast(named);
    // A pattern with no folder part, such as "*.bat", is looked for in the current folder.
    const auto folder = resolveName(command, folderText.empty() ? "." : folderText);
    if (!folder) {
        return std::nullopt;
    }
    // "dir *" lists every name, as "*.*" does.
    return DirTarget{folder->path, last == "*" ? std::string("*.*") : last};
}

std::vector<Listed> entriesOf(Command& command, const DirTarget& target) {
    std::vector<Listed> listed;
    // Two probes, one name with an extension and one without, tell whether the pattern takes in
    // everything: "*.bat" fails the first, so "." and ".." are left out. The root never shows
    // them.
    const bool everything =
        matchesWildcard(target.pattern, "any.name") && matchesWildcard(target.pattern, "noext");
    if (everything && !target.folder.empty()) {
        listed.push_back({".", true, 0});
        listed.push_back({"..", true, 0});
    }
    const auto entries = command.drive.tree().list(target.folder);
    if (!entries) {
        return listed;
    }
    for (const platform::ConfinedTree::Entry& entry : *entries) {
        const bool shown = entry.kind == Kind::File || entry.kind == Kind::Folder;
        // Names that start with a dot are left out whatever the pattern.
        if (!shown || entry.name.front() == '.' || !matchesWildcard(target.pattern, entry.name)) {
            continue;
        }
        DrivePath path = target.folder;
        path.push_back(entry.name);
        const auto size = entry.kind == Kind::File ? lengthOf(command, path) : std::nullopt;
        listed.push_back({entry.name, entry.kind == Kind::Folder, size.value_or(0)});
    }
    return listed;
}

void listBare(Pager& pager, const std::vector<Listed>& listed) {
    for (const Listed& entry : listed) {
        if (entry.name != "." && entry.name != ".." &&
            !pager.line(platform::upperCase(entry.name))) {
            return;
        }
    }
}

// False means Ctrl-C stopped the listing, and listFolder then leaves out the totals.
bool listLong(Pager& pager, const std::vector<Listed>& listed) {
    for (const Listed& entry : listed) {
        const std::string columns = entry.name == "." || entry.name == ".."
                                        ? leftAligned(entry.name, 12)
                                        : nameColumns(entry.name);
        // Both forms are 14 characters wide, which keeps the column even.
        const std::string size =
            entry.folder ? " <DIR>        " : rightAligned(withCommas(entry.size), 14);
        if (!pager.line(columns + size)) {
            return false;
        }
    }
    return true;
}

// Five cells of 16 fill 80 columns. Seven entries give one full row and a last row of two.
bool listWide(Pager& pager, const std::vector<Listed>& listed) {
    std::string row;
    int inRow = 0;
    for (const Listed& entry : listed) {
        const std::string name = platform::upperCase(entry.name);
        row += leftAligned(entry.folder ? "[" + name + "]" : name, 16);
        if (++inRow == 5) {
            if (!pager.line(row)) {
                return false;
            }
            row.clear();
            inRow = 0;
        }
    }
    // After an exact multiple of five the row is empty, and no blank line is printed.
    return row.empty() || pager.line(row);
}

}  // namespace

void listFolder(Command& command, std::string_view arguments) {
    const DirOptions options = parseDir(arguments);
    const auto target = targetOf(command, options.name);
    if (!target) {
        return;
    }
    const std::vector<Listed> listed = entriesOf(command, *target);
    const std::string folderText = Drive::dosText(target->folder);
    Pager pager(command, options.paged, folderText);
    // "." and ".." don't count as finds, so an empty subfolder still reports "File not found".
    const bool any = std::any_of(listed.begin(), listed.end(), [](const Listed& entry) {
        return entry.name != "." && entry.name != "..";
    });
    if (options.bare) {
        if (!any) {
            command.out.line("File not found");
        }
        listBare(pager, listed);
        return;
    }
    // The heading goes through the pager, so its four lines count towards the first screenful.
    if (!pager.line("") || !pager.line(" Volume in drive C has no label") ||
        !pager.line(" Directory of " + folderText) || !pager.line("")) {
        return;
    }
    if (!any) {
        command.out.line("File not found");
        return;
    }
    if (!(options.wide ? listWide(pager, listed) : listLong(pager, listed))) {
        return;
    }
    // DOS 6 counts the folders it lists among the "file(s)".
    const std::uint64_t files = listed.size();
    // Folders add 0 here but do count as files: a subfolder holding three files shows 5 file(s),
    // with "." and "..".
    std::uint64_t bytes = 0;
    for (const Listed& entry : listed) {
        bytes += entry.size;
    }
    // The free figure is what the drive still lets the batch write, capped at the most DOS could
    // show.
    const std::uint64_t free = std::min(command.drive.spaceLeft(), mostFreeShown);
    // 9 + 8 + 15 columns make 32, the width used for the free bytes, so both numbers end in the
    // same column.
    if (pager.line(rightAligned(std::to_string(files), 9) + " file(s)" +
                   rightAligned(withCommas(bytes), 15) + " bytes")) {
        pager.line(rightAligned(withCommas(free), 32) + " bytes free");
    }
}

}  // namespace dos::batch
