// The argument checks of m-forge, in their order, and the runs that do no command.
#include <ostream>
#include <string>
#include <vector>

#include "carset_tool/car_set_folder.h"

namespace mforge_testing {
namespace {

// One run of the tool: `what` labels the case and becomes part of the test's name, so it must be
// unique.
struct ArgumentCase {
    const char* what;
    std::vector<std::string> args;
    std::string printed;  // after the banner
    int status;
};

// GoogleTest finds this by argument-dependent lookup and shows the label in failure messages
// instead of the object's bytes.
void PrintTo(const ArgumentCase& c, std::ostream* os) {
    *os << c.what;
}

class ArgumentTest : public CarSetFolder, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(ArgumentTest, PrintsItsMessageChangesNothingAndEndsWithItsStatus) {
    // Each file lets a case get past the existence check to a later one: notes.txt has the wrong
    // extension, abcdefg.datx has exactly 12 characters, and abcdefghi.dat has 13.
    write("wvydh78.dat", archiveOf({{"a.bin", "hello"}}));
    write("notes.txt", "text");
    write("abcdefg.datx", "long but fits");
    write("abcdefghi.dat", "one too long");
    // Taken after the files are written, so the comparison at the end shows any file the run
    // added, changed or removed.
    const auto before = snapshot();

    const ToolRun run = runTool(GetParam().args);

    EXPECT_EQ(run.output, bannerText() + GetParam().printed);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(snapshot(), before);
}

const std::string closing = closingText();
const std::string noOption =
    "\nNo option given: -p packs a .pck list into its .dat archive, -u unpacks a .dat\n"
    "archive, -0 puts m-forge.ini's line into drivers2.txt (m-forge -h tells more)\n";

// Several cases fix the order of the checks. The 19-character path is refused for its length
// although no such file exists, while the short "a/b.dat" is only not found. notes.txt fails on
// its extension although -p is a valid option. WVYDH78.DAT gets as far as the option check, so the
// file name matches in either case, but -P is still unknown. abcdefg.datx passes because ".dat"
// need not end the name.
INSTANTIATE_TEST_SUITE_P(
    Checks, ArgumentTest,
    ::testing::Values(
        ArgumentCase{"none", {}, "\n\nCorrect usage: M-forge <carset> <-option> !!!\n\n", 1},
        ArgumentCase{"question",
                     {"?", "-p"},
                     "\n\nCorrect usage is: M-FORGE <carset.<pck> or carset.<dat>> <-option>\n",
                     1},
        ArgumentCase{
            "missing", {"other.dat", "-u"}, "\nOops - filename: 'other.dat' not found\n\n", 1},
        ArgumentCase{
            "help misspelt", {"--helpp", "-u"}, "\nOops - filename: '--helpp' not found\n\n", 1},
        ArgumentCase{"missing for roster",
                     {"other.pck", "-0"},
                     "\nOops - filename: 'other.pck' not found\n\n",
                     1},
        ArgumentCase{"too long",
                     {"abcdefghi.dat", "-u"},
                     "\nOops - filename: 'abcdefghi.dat' is longer than 12 characters\n\n",
                     1},
        ArgumentCase{"no extension",
                     {"notes.txt", "-p"},
                     "\n\nThe input filename must have DAT or PCK extenstion !!!\n\n",
                     1},
        ArgumentCase{"help after the name", {"wvydh78.dat", "--help"}, "\nUnknown option !!!\n", 1},
        ArgumentCase{"capital option", {"wvydh78.dat", "-P"}, "\nUnknown option !!!\n", 1},
        ArgumentCase{"dash alone", {"WVYDH78.DAT", "-"}, "\nUnknown option !!!\n", 1},
        ArgumentCase{"path too long",
                     {"C:\\cars\\wvydh78.dat", "-u"},
                     "\nOops - filename: 'C:\\cars\\wvydh78.dat' is a path: run m-forge in the "
                     "folder of the file\nand give its name alone\n\n",
                     1},
        ArgumentCase{
            "short path", {"a/b.dat", "-u"}, "\nOops - filename: 'a/b.dat' not found\n\n", 1},
        ArgumentCase{"no option", {"wvydh78.dat"}, noOption + closing, 1},
        ArgumentCase{"no dash", {"wvydh78.dat", "p"}, noOption + closing, 1},
        ArgumentCase{"extension inside", {"abcdefg.datx", "x"}, noOption + closing, 1}),
    [](const ::testing::TestParamInfo<ArgumentCase>& info) {
        // GoogleTest does not accept spaces in test names, so "no dash" is registered as
        // "no_dash".
        std::string name = info.param.what;
        for (char& c : name) {
            c = c == ' ' ? '_' : c;
        }
        return name;
    });

}  // namespace
}  // namespace mforge_testing
