/*
 * Turns the program's arguments into a CommandLine. Qt's parser reads the global options (--help,
 * --version, --home) and stops at the first positional word, which names a command in a fixed
 * table. That table gives each command's function and the texts for the general usage and the
 * command's own help. Lines that ask for help or the version, name an unknown command or fail to
 * parse are answered here with a printed text and an exit code. Otherwise the command's remaining
 * words are handed on, with "--name=value" split into two words.
 */
#include "cli/CommandLine.h"

#include "cli/Commands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <array>
#include <cstdio>

namespace kelvaro
{

namespace
{

// One headless command: the word that selects it, its synopsis and one-line summary for both
// usages, and the function run with the words after it.
struct CommandEntry {
    const char* name;
    const char* synopsis;
    const char* summary;
    int (*run)(const QStringList&);
    const char* options = nullptr; // what the command's --help adds
};

// Extra help text for serve, appended after its synopsis and summary by CommandHelpText.
const char* const serveOptions =
    "\nOptions:\n"
    "  --port N                the port (443 for a hospital certificate's name alone)\n"
    "  --bind ADDR             the address to listen on (default 127.0.0.1; 0.0.0.0: every\n"
    "                          interface)\n"
    "  --tls-cert FILE         the hospital's certificate for this server (PEM; the chain may\n"
    "                          follow it)\n"
    "  --tls-key FILE          and its private key (PEM, not encrypted)\n"
    "  --plain                 plain HTTP instead, only on a loopback address, behind a\n"
    "                          reverse proxy on the same machine\n"
    "  --allow ADDR[/BITS]     serve only devices of this address or network (repeatable)\n"
    "  --max-connections N     connections at once (default 256)\n"
    "\nExample:\n"
    "  kelvaro serve --port 8443 --bind 0.0.0.0 --tls-cert /etc/kelvaro/bedside.crt \\\n"
    "      --tls-key /etc/kelvaro/bedside.key --allow 10.20.0.0/16\n";

// Extra help text for adt-listen, added the same way.
const char* const adtListenOptions =
    "\nOptions:\n"
    "  --port N                the port; 0 takes a free one (printed as \"正在监听\")\n"
    "  --bind ADDR             the address to listen on (default 127.0.0.1; 0.0.0.0: every\n"
    "                          interface)\n"
    "  --allow ADDR[/BITS]     serve only clients of this address or network (repeatable)\n"
    "  --max-connections N     connections at once (default 64); beyond, a new client takes\n"
    "                          the place of the connection quiet longest (over TLS a\n"
    "                          connection counts once its handshake is done)\n"
    "  --idle-timeout SECONDS  close a connection that sends nothing this long (default 60)\n"
    "  --tls-cert FILE         MLLP over TLS with this certificate (PEM)\n"
    "  --tls-key FILE          and its private key (PEM, not encrypted)\n"
    "  --tls-ca FILE           serve only clients with a certificate this authority signed\n";

const char* const auditOptions =
    "\nOptions:\n"
    "  --from yyyy-MM-dd  entries of this day and later\n"
    "  --to yyyy-MM-dd    entries of this day and earlier\n"
    "  --user CODE        entries of this user (\"ADT\" for the interface, \"命令行:NAME\" for\n"
    "                     the commands of system user NAME)\n"
    "  --serial SN        entries about the patient with this admission number (住院号)\n"
    "  --out FILE.csv     write the CSV to this file rather than to stdout\n"
    "The CSV is UTF-8 with a byte-order mark; its columns: 时间,用户,工作站,操作,住院号,详情.\n";

const char* const scoreOptions =
    "\nOptions:\n"
    "  --date yyyy-MM-dd     the chart day (default: the day of the slot now)\n"
    "  --slot H              only the slot of this hour, even when it holds nothing\n"
    "  --method MEWS|NEWS2   the score to give (default: the parameter 预警评分方法)\n"
    "Each line: date, slot hour, method, total (- when items are missing), level,\n"
    "the items missing (joined by 、) and each item's points (呼吸=2 血氧=0 ...).\n";

const char* const verifyOptions =
    "\nOptions:\n"
    "  --anchor HASH  also check that the chains still hold this hash, written down earlier\n"
    "                 (from a line of verify, or of the error log after a backup)\n"
    "Prints a line per table, tab-separated: table, rows, last SerialNo, last hash; at a\n"
    "fault the table, the SerialNo and the reason instead.\n";

// The size, 18, matches the entries listed. Their order is the order of the usage's Commands
// section, and an entry without an options text leaves that member null.
const std::array<CommandEntry, 18> commandTable = {{
    {"init-db",
     "[--demo] [--admin-password-file FILE | --admin-password PW] [--kind PostgreSQL --server "
     "HOST[,HOST] --user USER [--password-file FILE | --password PW] --database NAME "
     "[--ssl-mode MODE] [--ssl-ca FILE] [--ssl-cert FILE --ssl-key FILE] "
     "[--workstation-user NAME [--workstation-password-file FILE]]]",
     "make a new database in the program home (--demo: with sample patients)", RunInitDbCommand},
    {"render",
     "--serial SN (--week N --out FILE.png | --all --out FILE.pdf) | --section NAME --week-of "
     "yyyy-MM-dd --out FILE.pdf",
     "draw a week of a patient's chart as PNG, or every week as PDF; or a ward's week as one "
     "PDF, one page a patient in hospital, in bed order",
     RunRenderCommand},
    {"export", "--serial SN --out FILE.QDB", "write a patient's chart to a chart file",
     RunExportCommand},
    {"import", "--serial SN --in FILE.QDB", "read a chart file into a patient's chart",
     RunImportCommand},
    {"backup", "[--mark]", "copy the local database into the home's DBBak/", RunBackupCommand},
    {"compact", "", "compact the local database in place", RunCompactCommand},
    {"adt", "--in FILE", "apply the HL7 v2 ADT messages of a file, an ACK for each on stdout",
     RunAdtCommand},
    {"adt-listen",
     "--port N [--bind ADDR] [--allow ADDR[/BITS]]... [--max-connections N] "
     "[--idle-timeout SECONDS] [--tls-cert FILE --tls-key FILE [--tls-ca FILE]]",
     "receive HL7 v2 ADT messages over MLLP (or MLLP over TLS) and answer each with an ACK",
     RunAdtListenCommand, adtListenOptions},
    {"fhir", "--serial SN --out FILE.json", "write a patient's vital signs as a FHIR R4 Bundle",
     RunFhirCommand},
    {"history", "--serial SN [--date yyyy-MM-dd] [--out FILE.csv]",
     "list the changes of a patient's chart days as CSV (stdout without --out)", RunHistoryCommand},
    {"audit", "[--from yyyy-MM-dd] [--to yyyy-MM-dd] [--user CODE] [--serial SN] [--out FILE.csv]",
     "write the access audit as CSV, newest first (to stdout without --out)", RunAuditCommand,
     auditOptions},
    {"due", "--section NAME [--date yyyy-MM-dd] [--slot H]",
     "list the section's patients due for a measurement at a slot (default: the slot now)",
     RunDueCommand},
    {"serve",
     "--port N [--bind ADDR] --tls-cert FILE --tls-key FILE [--allow ADDR[/BITS]]... "
     "[--max-connections N]",
     "serve the bedside round to phones and tablets over HTTPS", RunServeCommand, serveOptions},
    {"verify", "[--anchor HASH]",
     "recompute the hash chains of the audit and the chart history; exit 1 at a fault",
     RunVerifyCommand, verifyOptions},
    {"archive", "--serial SN [--undo --reason TEXT]",
     "archive a discharged patient's record (read-only from then on), or undo that with a "
     "reason",
     RunArchiveCommand},
    {"seal", "--serial SN --out DIR",
     "write the sealed copy (封存) of an admission into a new folder: chart PDF and file, "
     "history and audit CSV, manifest with SHA-256s and the audit chain's last hash; "
     "read-only",
     RunSealCommand},
    {"print", "--serial SN (--week N | --all | --continue) [--printer NAME] [--dry-run]",
     "print a patient's chart through CUPS (the default printer unless named); --continue: the "
     "pages not printed yet (续打); --dry-run: list the weeks, print nothing",
     RunPrintCommand},
    {"score", "--serial SN [--date yyyy-MM-dd] [--slot H] [--method MEWS|NEWS2]",
     "print the early warning score of each slot of a chart day holding values (tab-separated)",
     RunScoreCommand, scoreOptions},
}};

// Linear search on the exact, case-sensitive name. It returns nullptr for a word no entry has,
// which the caller answers as an unknown command.
const CommandEntry* FindCommand(const QString& name)
{
    for (const CommandEntry& entry : commandTable) {
        if (name == QLatin1String(entry.name))
            return &entry;
    }
    return nullptr;
}

// Trimmed so a command with an empty synopsis reads cleanly: compact gives "compact", not "compact
// " with a trailing space.
QString CommandSynopsis(const CommandEntry& entry)
{
    return QStringLiteral("%1 %2")
        .arg(QLatin1String(entry.name), QLatin1String(entry.synopsis))
        .trimmed();
}

// Each entry gets two lines in table order, the synopsis indented two spaces and the summary six,
// then a closing note on relative file names.
QString CommandsText()
{
    QString text = QStringLiteral("\nCommands:\n");
    for (const CommandEntry& entry : commandTable)
        text += QStringLiteral("  %1\n      %2\n")
                    .arg(CommandSynopsis(entry), QString::fromUtf8(entry.summary));
    text += QStringLiteral("\nFiles named with --in, --out, --ssl-… and --…-password-file are "
                           "relative to the current directory;\na password file \"-\" is the "
                           "standard input. See kelvaro(1).\n");
    return text;
}

// Qt names the program as it was typed; the usage names it as it is installed.
QString UsageText(const QCommandLineParser& parser)
{
    // Qt's help text opens with a usage line naming the program as typed. Cutting at the first
    // newline drops that line, keeps the option descriptions, and the Commands section is appended
    // after them.
    const QString help = parser.helpText();
    return QStringLiteral("Usage: kelvaro [options] [command [args...]]") +
           help.mid(help.indexOf(u'\n')) + CommandsText();
}

QString CommandHelpText(const CommandEntry& entry)
{
    // For seal this gives "Usage: kelvaro [--home DIR] seal --serial SN --out DIR", then its
    // summary, then its options text, or nothing when the entry has none.
    return QStringLiteral("Usage: kelvaro [--home DIR] %1\n%2\n%3")
        .arg(CommandSynopsis(entry), QString::fromUtf8(entry.summary),
             QString::fromUtf8(entry.options ? entry.options : ""));
}

// The answer to a line that asks for no work: printed, and the exit code.
int Answer(FILE* stream, const QString& text, int exitCode)
{
    // The temporary stream flushes the text when it is destroyed at the end of the statement,
    // before the exit code is returned.
    QTextStream(stream) << text;
    return exitCode;
}

void DescribeOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("The nursing temperature chart (电子体温单) of a hospital ward.\n"
                       "Without a command it opens the window; with one it works headless."));
    // Declared as plain options, so Qt only records that they were set and ParseCommandLine
    // chooses the answer and its text.
    parser.addOption({{QStringLiteral("h"), QStringLiteral("help")},
                      QStringLiteral("Print this help, or a command's, and exit.")});
    parser.addOption({{QStringLiteral("v"), QStringLiteral("version")},
                      QStringLiteral("Print the version and exit.")});
    // The only global option with a value; when it is absent, value() gives an empty string, which
    // CommandLine treats as the usual home.
    parser.addOption({QStringLiteral("home"),
                      QStringLiteral("The program home (default: $KELVARO_HOME, else "
                                     "$XDG_DATA_HOME/kelvaro)."),
                      QStringLiteral("DIR")});
    // With the mode set just below, every word from the command onward is positional. So "kelvaro
    // seal --serial 7" leaves --serial to the command instead of failing as an unknown global
    // option.
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("A headless command (below); none: the window."),
                                 QStringLiteral("[command [args...]]"));
    // A command's own words are the command's to read.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
}

// "--name=value" is read as "--name value": the command sees one form, and a
// password given either way is masked in the audit alike.
QStringList SplitJoinedOptions(const QStringList& words)
{
    // Splits at the first '=': "--out=a=b.pdf" becomes "--out" and "a=b.pdf". A name must stand
    // before it, so "--=x" stays whole, and single-dash words are never split.
    QStringList split;
    for (const QString& word : words) {
        const qsizetype equals = word.indexOf(u'=');
        if (word.startsWith(QLatin1String("--")) && equals > 2) {
            split << word.left(equals) << word.mid(equals + 1);
            continue;
        }
        split << word;
    }
    return split;
}

// Qt words its parse errors in English; the only option with a value is --home.
QString ParseErrorText(const QCommandLineParser& parser)
{
    // Unknown options are reported first, by name. A missing --home value is recognised by the
    // quoted option name in Qt's English error text, and any other error is shown in Qt's own
    // words inside the message.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return QStringLiteral("无法识别的选项 %1").arg(unknown.join(QStringLiteral(", ")));
    if (parser.errorText().contains(QLatin1String("'--home'")))
        return QStringLiteral("--home 缺少取值");
    return QStringLiteral("命令行有误（%1）").arg(parser.errorText());
}

bool AsksForHelp(const QStringList& words)
{
    // Matches whole words only, so "--help=x" does not ask for help.
    return words.contains(QLatin1String("--help")) || words.contains(QLatin1String("-h"));
}

} // namespace

// The checks run in a fixed order. Parse errors give exit 2, then --version gives 0 even when a
// command follows, then comes the window or general help. An unknown command gives 2, a command's
// help gives 0, and last the command itself is set up.
CommandLine ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    DescribeOptions(parser);
    CommandLine line;
    // Built once before parsing, because the parse-error answer, the unknown-command answer and
    // plain --help all use it.
    const QString usage = UsageText(parser);
    if (!parser.parse(arguments)) {
        line.answered =
            Answer(stderr, QStringLiteral("kelvaro: %1\n").arg(ParseErrorText(parser)) + usage, 2);
        return line;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        line.answered = Answer(
            stdout, QStringLiteral("kelvaro %1\n").arg(QCoreApplication::applicationVersion()), 0);
        return line;
    }
    // Kept for the window and every command alike; empty when --home is absent.
    line.home = parser.value(QStringLiteral("home"));
    const QStringList words = parser.positionalArguments();
    // With no command the window opens, unless --help asked for the usage; command stays empty
    // either way.
    if (words.isEmpty()) {
        if (parser.isSet(QStringLiteral("help")))
            line.answered = Answer(stdout, usage, 0);
        return line;
    }
    const CommandEntry* entry = FindCommand(words.first());
    if (!entry) {
        line.answered =
            Answer(stderr, QStringLiteral("kelvaro: 未知命令 %1\n").arg(words.first()) + usage, 2);
        return line;
    }
    // Both "kelvaro --help seal" and "kelvaro seal --help" land here, the second because the
    // command's words are positional. In both cases the command does not run.
    if (parser.isSet(QStringLiteral("help")) || AsksForHelp(words.mid(1))) {
        line.answered = Answer(stdout, CommandHelpText(*entry), 0);
        return line;
    }
    line.commandName = QLatin1String(entry->name);
    line.command = entry->run;
    // Splitting happens after the help check and only to the command's own words.
    line.commandArgs = SplitJoinedOptions(words.mid(1));
    return line;
}

} // namespace kelvaro
