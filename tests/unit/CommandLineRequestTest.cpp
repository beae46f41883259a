// Which command lines the program answers itself (--help, --version) and which go to GLUT.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// The vector is taken by value so that the program name can be put in front, as in a real argument
// list. The cases therefore list only what follows the name.
CommandLineRequest requestFor(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "joint6dof");
    return readCommandLine(int(arguments.size()), arguments.data());
}

// Arguments are judged from left to right, and an option that takes a value uses up the next word.
// In "-geometry --version --help" the version word is that value, so help decides.
TEST(CommandLineRequest, TheFirstHelpOrVersionDecidesAndGlutKeepsItsValues) {
    using R = CommandLineRequest;
    struct Case {
        std::vector<const char*> arguments;
        R expected;
    };
    const Case cases[] = {
        {{}, R::RunProgram},
        {{"--help"}, R::ShowHelp},
        {{"--version"}, R::ShowVersion},
        {{"-display", ":1", "--version"}, R::ShowVersion},
        {{"plain-word", "--", "--help", "-gldebug"}, R::ShowHelp},
        {{"--version", "--help"}, R::ShowVersion},
        {{"--help", "--version"}, R::ShowHelp},
        // The value of GLUT's -display and -geometry is GLUT's.
        {{"-display", "--help"}, R::RunProgram},
        {{"-geometry", "--version"}, R::RunProgram},
        {{"-geometry", "--version", "--help"}, R::ShowHelp},
        // Only the exact spellings.
        {{"-help", "--helpme", "--Version", "-version", "help", "--version=1"}, R::RunProgram},
        // A trailing -display without a value is GLUT's to report.
        {{"-display"}, R::RunProgram},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const char* argument : c.arguments)
            line += std::string(" ") + argument;
        // The values are compared as int, so a failure prints numbers, with the whole command line
        // beside them.
        EXPECT_EQ(int(requestFor(c.arguments)), int(c.expected)) << "joint6dof" << line;
    }
}

// The folder holding the program must be named exactly bin; its sibling share folder then gives
// the path. A name that merely ends in those letters, such as cabin, gives an empty result, as
// does a program without a folder.
TEST(CommandLineRequest, TheInstalledReadmeLiesBesideTheBinFolder) {
    struct Case {
        const char* program;
        const char* readme;
    };
    const Case cases[] = {
        {"/usr/bin/joint6dof", "/usr/share/doc/joint6dof/README.md"},
        {"/opt/x/bin/joint6dof", "/opt/x/share/doc/joint6dof/README.md"},
        {"/bin/joint6dof", "/share/doc/joint6dof/README.md"},
        {"/home/me/src/build/joint6dof", ""},
        {"/home/me/cabin/joint6dof", ""},
        {"joint6dof", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(installedReadme(c.program), c.readme) << c.program;
}

TEST(CommandLineRequest, TheAnswersNameTheVersionGlutAndTheKeys) {
    EXPECT_EQ(versionText(), std::string("joint6dof ") + JOINT6DOF_VERSION + "\n");
    const std::string help = usageText("/opt/x/share/doc/joint6dof/README.md");
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(help.rfind("Usage: joint6dof", 0), 0u) << help;
    for (const char* part :
         {"--help", "--version", "GLUT", "keys", "in /opt/x/share/doc/joint6dof/README.md.\n"})
        EXPECT_NE(help.find(part), std::string::npos) << part << " missing in\n" << help;
    // An empty path is what installedReadme returns when it finds no bin folder; the text then
    // names the README without a place.
    const std::string plain = usageText("");
    EXPECT_NE(plain.find("in the README.\n"), std::string::npos) << plain;
}

// The whole of --help, as a program outside a bin folder prints it, is the checked-in text: a
// change of the help is made in both, and the manual page follows from it.
TEST(CommandLineRequest, TheHelpIsTheCheckedInText) {
    const std::string path = JOINT6DOF_SOURCE_DIR "/tests/reference/help.txt";
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file.good()) << "no " << path;
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(usageText(""), text.str())
        << "--help differs from " << path << "; when the change is meant, write the file again "
        << "with build/joint6dof --help >tests/reference/help.txt";
}

}  // namespace
