// A simulator session's put-back record as the input, as korvant reads it from the game folder
// at its start (a race's batch file can write there). A record it accepts is written back to
// the same bytes and read again to the same record.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "formats/session_record.h"
#include "support/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(fuzzing::asText(data, size));
    const std::optional<formats::SessionRecord> record = formats::decodeSessionRecord(bytes);
    if (record) {
        const std::string again = formats::encodeSessionRecord(*record);
        fuzzing::require(again == bytes, "a record reads back to its own bytes");
        fuzzing::require(formats::decodeSessionRecord(again) == record, "and to the same record");
        for (const formats::PutBackFile& file : record->files) {
            fuzzing::require(!file.path.empty(), "every file has a path");
        }
    }
    return 0;
}
