/*
 * Runs the kelvaro command line with help, version and malformed arguments and checks exit codes,
 * output streams and text. Help and version exit 0 and write only to stdout. Per-command help
 * exits 0 and begins with the common usage prefix followed by that command's own synopsis. Wrong
 * lines exit 2, with the reason and the usage on stderr and nothing on stdout. After every test,
 * TearDown checks that neither the default home under xdg nor the named home h was created, even
 * by lines that include --home h.
 */
#include "support/ShellFixture.h"

#include <QRegularExpression>

namespace kelvaro
{
namespace
{

using test::Outcome;

// --help, --version and a wrong line as a shell user meets them: answered at
// once, without making a program home.
class CommandLineTest : public test::ShellTest
{
protected:
    // TearDown runs after each test even when its expectations failed, so a home created by any
    // case in that test is reported, with the home's path in the message.
    void TearDown() override
    {
        EXPECT_FALSE(QDir(Path(QStringLiteral("xdg/kelvaro"))).exists()) << "no home is made";
        EXPECT_FALSE(QDir(Path(QStringLiteral("h"))).exists()) << "no home is made";
    }
};

TEST_F(CommandLineTest, HelpShowsOptionsAndEveryCommand)
{
    // The long and the short spellings must give the same result.
    for (const QString& help : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const Outcome outcome = Type({help});
        EXPECT_EQ(outcome.exitCode, 0) << outcome;
        EXPECT_TRUE(outcome.out.startsWith(QStringLiteral("Usage: kelvaro"))) << outcome;
        // The list covers the global options, every command, and the manual page reference, so a
        // command dropped from the help text fails here.
        for (const char* word :
             {"--home <DIR>", "--version", "init-db", "render", "export", "import", "backup",
              "compact", "adt --in", "adt-listen", "fhir", "kelvaro(1)"})
            EXPECT_TRUE(outcome.out.contains(QString::fromUtf8(word))) << word << "\n" << outcome;
        // Help must not also write a warning or the usage to stderr.
        EXPECT_TRUE(outcome.err.isEmpty()) << outcome;
    }
}

TEST_F(CommandLineTest, VersionIsOneLine)
{
    for (const QString& version : {QStringLiteral("--version"), QStringLiteral("-v")}) {
        const Outcome outcome = Type({version});
        EXPECT_EQ(outcome.exitCode, 0) << outcome;
        // The regex accepts only a single line such as "kelvaro 2.10.1\n"; "kelvaro 2\n" fails
        // because at least one dot is needed, and any second line fails because of the anchors.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^kelvaro \\d+\\.\\d+(\\.\\d+)*\\n$"))
                        .match(outcome.out)
                        .hasMatch())
            << outcome;
    }
}

TEST_F(CommandLineTest, EachCommandHasItsOwnHelp)
{
    struct Case {
        QStringList line;
        const char* usage;
    };
    // The render case passes --serial but no week, and the compact case passes --home h; both show
    // that --help is answered before the other options are checked and before a home is opened.
    const Case cases[] = {
        {{QStringLiteral("init-db"), QStringLiteral("--help")}, "init-db [--demo]"},
        {{QStringLiteral("render"), QStringLiteral("--serial"), QStringLiteral("1"),
          QStringLiteral("--help")},
         "render --serial SN (--week N"},
        {{QStringLiteral("export"), QStringLiteral("-h")}, "export --serial SN --out FILE.QDB"},
        {{QStringLiteral("import"), QStringLiteral("--help")}, "import --serial SN --in FILE.QDB"},
        {{QStringLiteral("backup"), QStringLiteral("--help")}, "backup [--mark]"},
        {{QStringLiteral("--home"), QStringLiteral("h"), QStringLiteral("compact"),
          QStringLiteral("--help")},
         "compact"},
        {{QStringLiteral("adt"), QStringLiteral("--help")}, "adt --in FILE"},
        {{QStringLiteral("adt-listen"), QStringLiteral("-h")}, "adt-listen --port N [--bind ADDR]"},
        {{QStringLiteral("fhir"), QStringLiteral("--help")}, "fhir --serial SN --out FILE.json"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Type(c.line);
        EXPECT_EQ(outcome.exitCode, 0) << outcome;
        // Every command's usage starts with the same global prefix, so this also checks that
        // [--home DIR] is printed for each command.
        EXPECT_TRUE(outcome.out.startsWith(QStringLiteral("Usage: kelvaro [--home DIR] ") +
                                           QString::fromUtf8(c.usage)))
            << outcome;
    }
}

TEST_F(CommandLineTest, WrongLinePrintsUsageAndExitsTwo)
{
    struct Case {
        QStringList line;
        const char* says;
    };
    // "Render" is refused because command names are matched with case, and --home with nothing
    // after it is a missing value rather than an unknown option.
    const Case cases[] = {
        {{QStringLiteral("--bogus")}, "无法识别的选项 bogus"},
        {{QStringLiteral("--home")}, "--home 缺少取值"},
        {{QStringLiteral("frobnicate")}, "未知命令 frobnicate"},
        {{QStringLiteral("--home"), QStringLiteral("h"), QStringLiteral("Render")},
         "未知命令 Render"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Type(c.line);
        // A malformed line exits 2, which keeps it apart from exit 1, the code a well-formed
        // command uses when it fails.
        EXPECT_EQ(outcome.exitCode, 2) << outcome;
        EXPECT_TRUE(outcome.err.contains(QString::fromUtf8(c.says))) << outcome;
        EXPECT_TRUE(outcome.err.contains(QStringLiteral("Usage: kelvaro"))) << outcome;
        EXPECT_TRUE(outcome.out.isEmpty()) << outcome;
    }
}

} // namespace
} // namespace kelvaro
