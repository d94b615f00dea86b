/*
 * Encodes session records and decodes them again, expecting an equal record from whole text and
 * std::nullopt from broken text. Both tests start from sampleRecord(): one compares the round
 * trip, the other cuts and alters the encoded text.
 */
#include "formats/session_record.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using formats::PutBackFile;
using formats::SessionRecord;

SessionRecord sampleRecord() {
    // The explicit 10 is needed because the literal starts with a NUL. The NUL, line feed,
    // carriage return and Ctrl-Z show that content is carried as raw bytes.
    const std::string block("\x00\x01\n\r\x1a tail", 10);
    return {"race session of race 3",
            {{PutBackFile::Kind::Block, "c:\\ic2\\gameopts.cfg", false, block},
             {PutBackFile::Kind::Whole, "c:\\ic2\\cars\\wvydh78\\drivers2.txt", true,
              "line 1\r\nline 2\r\n"},
             {PutBackFile::Kind::Absent, "c:\\ic2\\cars\\wvydh78\\drivers2.rnd", false, ""}}};
}

TEST(SessionRecord, ReadsBackWhatWasWritten) {
    const SessionRecord record = sampleRecord();
    EXPECT_EQ(formats::decodeSessionRecord(formats::encodeSessionRecord(record)), record);
    const SessionRecord empty{"qualifying session of race 12", {}};
    EXPECT_EQ(formats::decodeSessionRecord(formats::encodeSessionRecord(empty)), empty);
}

// A record cut short at any byte, or changed where its structure lies, is no record.
TEST(SessionRecord, ARecordCutShortOrDamagedIsNone) {
    const std::string whole = formats::encodeSessionRecord(sampleRecord());
    for (std::size_t length = 0; length < whole.size(); ++length) {
        EXPECT_EQ(formats::decodeSessionRecord(whole.substr(0, length)), std::nullopt) << length;
    }
    // In "file a 0 32 0" the 32 is the length of the Absent file's path; the changes make it zero,
    // too long or no number.
    const std::vector<std::pair<std::string, std::string>> damages = {
        {"korvant session 1", "korvant session 2"},
        {"file b 0", "file x 0"},
        {"file w 1", "file w 7"},
        {"file a 0 32 0", "file a 0 0 0"},
        {"file a 0 32 0", "file a 0 34 99"},
        {"file a 0 32 0", "file a 0 3x 0"},
        {"end\n", "end\nmore"},
    };
    for (const auto& [from, to] : damages) {
        std::string damaged = whole;
        const std::size_t at = damaged.find(from);
        // Without this stop, a text not found would make replace() throw.
        ASSERT_NE(at, std::string::npos) << from;
        damaged.replace(at, from.size(), to);
        EXPECT_EQ(formats::decodeSessionRecord(damaged), std::nullopt) << to;
    }
}

}  // namespace
