/*
 * Checks how a player's DOSBox configuration is reduced to harmless settings and combined with
 * korvant's own. The filter is tested first on plain text, then the text built from its kind of
 * output, and last the search for the player's file on disk. That last test passes the same sample
 * text through a real file and expects the filter's result for it, so lookup and filter must
 * agree.
 */
#include "dos/dosbox_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dos/dosbox.h"
#include "support/environment.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::EnvironmentVariable;
using testing_support::TempFolder;
using testing_support::writeFile;

// A player's configuration as DOSBox writes it, with what korvant keeps (speed, display,
// sound) and what it never takes (files, host ports, the network, commands).
const std::string playersConfiguration =
    "# This is the configuration file for DOSBox 0.74-3.\r\n"
    "[sdl]\r\n"
    "fullscreen=true\r\n"
    "mapperfile=/home/ann/.ssh/authorized_keys\r\n"
    "output = opengl \r\n"
    "[dosbox]\r\n"
    "language=/etc/passwd\r\n"
    "machine=svga_s3\r\n"
    "captures=/home/ann\r\n"
    "[CPU]\r\n"
    "# cycles: max or a number\r\n"
    "CORE=dynamic\r\n"
    "cycles=fixed 30000\r\n"
    "[serial]\r\n"
    "serial1=directserial realport:ttyS0\r\n"
    "[ipx]\r\n"
    "ipx=true\r\n"
    "[midi]\r\n"
    "mididevice=alsa\r\n"
    "midiconfig=/home/ann/font.sf2\r\n"
    "[sblaster]\r\n"
    "sbtype=sb16\r\n"
    "irq=7\x01\r\n"
    "[autoexec]\r\n"
    "mount d /\r\n"
    "cycles=max\r\n";

TEST(DosboxSettings, OnlyTheSafeKeysOfThePlayersConfigurationAreKept) {
    // Section and key names come out in lower case, blanks around a value go and CRLF becomes LF.
    // A section with no kept key loses its header too, as [serial] does. The cycles line under
    // [autoexec] is dropped although [cpu] keeps that key, so the section counts as well as the
    // name.
    EXPECT_EQ(dos::safeDosboxSettings(playersConfiguration),
              "[sdl]\nfullscreen=true\noutput=opengl\n"
              "[dosbox]\nmachine=svga_s3\n"
              "[cpu]\ncore=dynamic\ncycles=fixed 30000\n"
              "[midi]\nmididevice=alsa\n"
              "[sblaster]\nsbtype=sb16\n");
    EXPECT_EQ(dos::safeDosboxSettings(""), "");
    // A key before any section, or after a header without its closing bracket, belongs to no
    // section and is dropped.
    EXPECT_EQ(dos::safeDosboxSettings("cycles=max\n[cpu\ncycles=max\n"), "");
    // A last line without a line end still counts, and gains one.
    EXPECT_EQ(dos::safeDosboxSettings("[cpu]\ncycles=max"), "[cpu]\ncycles=max\n");
}

// korvant's configuration holds the kept settings and then its own capture folder, which
// comes last so that none of the player's can move it.
TEST(DosboxSettings, KorvantsConfigurationEndsWithItsCaptureFolder) {
    const std::string configuration =
        dos::dosboxConfiguration("/tmp/k/capture", "[cpu]\ncycles=max\n");
    // One search string spans both parts, so it proves their order and that nothing stands between
    // them.
    EXPECT_NE(configuration.find("[cpu]\ncycles=max\n[dosbox]\ncaptures=/tmp/k/capture\n"),
              std::string::npos)
        << configuration;
    EXPECT_EQ(configuration.find("autoexec"), std::string::npos);
}

TEST(DosboxSettings, ThePlayersConfigurationIsDosbox074s) {
    TempFolder temp;
#ifdef _WIN32
    const char* base = "LOCALAPPDATA";
    const fs::path folder = temp / "DOSBox";
#else
    const char* base = "HOME";
    const fs::path folder = temp / ".dosbox";
#endif
    // Set before the first lookup, so that the configuration of whoever runs the tests is not
    // found.
    const EnvironmentVariable home(base, temp.path());
    EXPECT_EQ(dos::userDosboxConfiguration(), "");
    EXPECT_EQ(dos::userDosboxSettings(), "");
    writeFile(folder / "dosbox-0.74.conf", "[cpu]\ncycles=1000\n");
    EXPECT_EQ(fs::path(dos::userDosboxConfiguration()), folder / "dosbox-0.74.conf");
    writeFile(folder / "dosbox-0.74-3.conf", playersConfiguration);
    // Both files exist now, and the 0.74-3 one is preferred.
    EXPECT_EQ(fs::path(dos::userDosboxConfiguration()), folder / "dosbox-0.74-3.conf");
    EXPECT_EQ(dos::userDosboxSettings(), dos::safeDosboxSettings(playersConfiguration));
    // A file too long for a configuration is not read.
    writeFile(folder / "dosbox-0.74-3.conf",
              "[cpu]\ncycles=max\n" + std::string(dos::longestDosboxConfiguration, '#'));
    // The text starts with a valid setting and is 17 characters over the limit: an empty result
    // shows that it is neither cut short nor replaced by the older file's cycles=1000.
    EXPECT_EQ(dos::userDosboxSettings(), "");
}

}  // namespace
