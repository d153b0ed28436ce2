/*
 * Runs the command-line tool: RunCli answers help and version requests itself and otherwise hands
 * the remaining arguments to the function of the named command. Check and Format live here and
 * follow one path: ParseOperands, then Load, then the work on the loaded TBibData. The helpers
 * that report a problem write to the error stream and return the exit code, so a command can end
 * with their result. The usage text is also the source of the help for single commands, which
 * CommandUsage cuts out of it by indentation.
 */
#include "cli/CliApp.h"

#include "bibdata/BibCheck.h"
#include "bibdata/BibData.h"
#include "cli/CliConvert.h"
#include "cli/CliSelect.h"

#include <QFileInfo>

namespace {

// CommandUsage parses this layout. A synopsis line has "lorvex-cli" as its first word or right
// after "usage:", and its continuation lines are indented deeper than that word. A description
// starts at exactly two spaces with the command name and continues at more than two. Text indented
// otherwise drops out of the help for single commands.
const char *const UsageText =
    "usage: lorvex-cli check FILE\n"
    "       lorvex-cli format IN [-o OUT]\n"
    "       lorvex-cli select IN [--types T,..] --where COND\n"
    "                        [--and|--or COND].. [-o OUT]\n"
    "       lorvex-cli convert IN --template T.bct [--replacements R.txt] [--key K ...]\n"
    "                  [--year Y] [--entries-only] [-o OUT]\n"
    "\n"
    "  check   print the counts of entries, string macros, comments and load\n"
    "          errors, then one line per duplicate key; exit 1 when FILE is\n"
    "          no bibliography that reads without loss (NUL bytes, text not\n"
    "          in its encoding, blocks that are never closed)\n"
    "  format  rewrite IN in Lorvex's layout, to OUT or safely in place\n"
    "  select  write the entries of IN that match to OUT or standard output;\n"
    "          COND is FIELD,contains,MASK or FIELD,contains not,MASK\n"
    "  convert write the entries of IN (all, or those named by --key) through a\n"
    "          conversion template, to OUT or to standard output\n";

// Printed after UsageText by --help.
const char *const HelpFooter = "\n"
                               "lorvex-cli --version prints the version, lorvex-cli COMMAND --help the\n"
                               "usage of one command.\n";

// An empty problem prints the usage alone, as for a call without arguments.
int Usage(QTextStream &err, const QString &problem)
{
    if (!problem.isEmpty())
        err << "lorvex-cli: " << problem << '\n';
    err << UsageText;
    err.flush();
    return ceUsage;
}

int Fail(QTextStream &err, const QString &message)
{
    err << "lorvex-cli: " << message << '\n';
    err.flush();
    return ceFailure;
}

// The command's operands after option parsing.
struct TCliCall
{
    // ParseOperands collects here and succeeds only with exactly one entry, so callers may take
    // first() without a check.
    QStringList Files;
    QString Output;
    bool HasOutput = false;
};

// Splits operands from the "-o FILE" option; "--" ends the options so that a
// file whose name starts with "-" can still be named. False on a wrong call.
bool ParseOperands(const QStringList &args, bool allowOutput, TCliCall &call, QString &problem)
{
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Only the first "--" is a separator; a second one is taken as a file name.
        if (!optionsEnded && a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && allowOutput && a == QLatin1String("-o")) {
            // The repeat is refused rather than letting the later name win, so output cannot land
            // in a file the user did not expect.
            if (call.HasOutput) {
                problem = QStringLiteral("-o given twice");
                return false;
            }
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
                problem = QStringLiteral("-o needs a file name");
                return false;
            }
            // Takes the next argument as it is, even one starting with "-", and steps past it so
            // that it is not counted as an operand.
            call.Output = args[++i];
            call.HasOutput = true;
        } else if (!optionsEnded && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            // A lone "-" does not get here and counts as a file name. Where allowOutput is false,
            // as for check, "-o" ends up here as an unknown option.
            problem = QStringLiteral("unknown option %1").arg(a);
            return false;
        } else if (a.isEmpty()) {
            problem = QStringLiteral("empty file name");
            return false;
        } else {
            call.Files << a;
        }
    }
    if (call.Files.size() != 1) {
        problem = call.Files.isEmpty() ? QStringLiteral("no file given") : QStringLiteral("too many files");
        return false;
    }
    return true;
}

// One line naming the file, then one line per finding.
int FailWithFindings(QTextStream &err, const QString &path, const QStringList &findings)
{
    err << "lorvex-cli: " << path << " is not a bibliography Lorvex can read without loss:\n";
    for (const QString &f : findings)
        err << "  " << f << '\n';
    err.flush();
    return ceFailure;
}

// Loads `path` into `bib`; on failure writes the error (one line, or the
// findings that made the reader refuse the file) and returns false.
bool Load(TBibData &bib, const QString &path, QTextStream &err)
{
    // Existence and folder are tested first to give those two cases their own messages. Messages
    // show the path as typed, while the reader gets the absolute one.
    const QFileInfo info(path);
    if (!info.exists()) {
        Fail(err, QStringLiteral("cannot read %1: no such file").arg(path));
        return false;
    }
    if (info.isDir()) {
        Fail(err, QStringLiteral("cannot read %1: is a folder").arg(path));
        return false;
    }
    if (!bib.LoadFromFile(info.absoluteFilePath())) {
        // A refusal comes with a list of findings and is printed in that form; other failures have
        // one error text, with a fallback when it is empty.
        if (bib.LoadRefused()) {
            FailWithFindings(err, path, bib.LoadFindings());
            return false;
        }
        const QString why = bib.LastError().isEmpty() ? QStringLiteral("read failed") : bib.LastError();
        Fail(err, QStringLiteral("cannot read %1: %2").arg(path, why));
        return false;
    }
    return true;
}

// The exit code depends on loading and on the open-block test. Duplicate keys, load errors and a
// load warning are reported but leave it at ceOk.
int Check(const QStringList &args, QTextStream &out, QTextStream &err)
{
    TCliCall call;
    QString problem;
    if (!ParseOperands(args, false, call, problem))
        return Usage(err, problem);

    TBibData bib(CliProgramNote(), true);
    const QString path = call.Files.first();
    if (!Load(bib, path, err))
        return ceFailure;

    out << bib.ItemCount() << " entries, " << bib.BibStrings().size() << " string macros, "
        << bib.Comments.size() << " comments, " << bib.LoadErrors.size() << " load errors\n";
    for (const TErrorRef &e : bib.LoadErrors) {
        // Load errors of other kinds show up in the count above but get no line of their own. The
        // range test protects GetKey from an index that names no entry.
        if (e.Error != leDuplicate || e.Index1 < 0 || e.Index1 >= bib.ItemCount())
            continue;
        // Indexes count from 0 and the printed entry numbers from 1: indexes 0 and 4 are shown as
        // entries 1 and 5.
        out << "Duplicate keys: " << bib.GetKey(e.Index1) << " (entries " << e.Index1 + 1 << " and "
            << e.Index2 + 1 << ")\n";
    }
    // Flushed before anything goes to err, so that the counts come before the findings when both
    // streams share a terminal.
    out.flush();
    QStringList findings;
    QString error;
    // Needs the encoding that loading determined, so it has to follow Load. A false result means
    // the test itself failed; blocks left open arrive in findings.
    if (!lorvex::OpenBlockFindings(QFileInfo(path).absoluteFilePath(), bib.Encoding(), findings, error))
        return Fail(err, error);
    if (!findings.isEmpty())
        return FailWithFindings(err, path, findings);
    if (!bib.LoadWarning().isEmpty()) {
        err << "lorvex-cli: note: " << bib.LoadWarning() << '\n';
        err.flush();
    }
    return ceOk;
}

int Format(const QStringList &args, QTextStream &err)
{
    TCliCall call;
    QString problem;
    if (!ParseOperands(args, true, call, problem))
        return Usage(err, problem);

    TBibData bib(CliProgramNote(), true);
    const QString in = call.Files.first();
    if (!Load(bib, in, err))
        return ceFailure;

    // Without -o the target is the input itself. Nothing is written until Load has succeeded, so a
    // file that could not be read is left as it was.
    const QString target = call.HasOutput ? call.Output : in;
    const QFileInfo targetInfo(target);
    if (targetInfo.isDir())
        return Fail(err, QStringLiteral("cannot write %1: is a folder").arg(target));
    if (!bib.SaveToFile(targetInfo.absoluteFilePath())) {
        // The error names the file and the reason.
        const QString why =
            bib.LastError().isEmpty() ? QStringLiteral("cannot write %1").arg(target) : bib.LastError();
        return Fail(err, why);
    }
    return ceOk;
}

// The usage block of one command taken from UsageText: its synopsis lines (with the
// deeper-indented lines that continue them) and its description (the line
// "  command ..." and the deeper-indented lines below it). Empty for a command the
// text does not name.
QString CommandUsage(const QString &command)
{
    // Seven characters wide, the same as the indent before "lorvex-cli" in UsageText, so the
    // cut-out lines keep their alignment.
    const QString usage = QStringLiteral("usage: ");
    QString synopsis;
    QString description;
    // Tells which part the current line belongs to. Lines of other commands and blank lines set it
    // back to Other, which keeps their continuation lines out of the result.
    enum
    {
        Other,
        Synopsis,
        Description
    } block = Other;
    qsizetype synopsisColumn = 0; // where "lorvex-cli" stands in the synopsis line
    const QStringList lines = QString::fromUtf8(UsageText).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Column of the first word; a blank line gives 0 and so falls through to the last branch.
        // That also makes words.first() valid in the branch for a lead of 2.
        const qsizetype lead = words.isEmpty() ? 0 : line.indexOf(words.first());
        const qsizetype prog = words.indexOf(QStringLiteral("lorvex-cli"));
        const bool isSynopsis = prog == 0 || (prog == 1 && words.first() == QLatin1String("usage:"));
        // For "format" the line "       lorvex-cli format IN [-o OUT]" has prog 0 and the command
        // at word 1, and becomes "usage: lorvex-cli format IN [-o OUT]".
        if (isSynopsis && prog + 1 < words.size()) {
            block = words[prog + 1] == command ? Synopsis : Other;
            if (block == Synopsis) {
                synopsisColumn = line.indexOf(QLatin1String("lorvex-cli"));
                synopsis += usage + line.mid(synopsisColumn) + QLatin1Char('\n');
            }
        } else if (block == Synopsis && lead > synopsisColumn) {
            // Keeps its place under the synopsis line, now starting after "usage: ".
            synopsis +=
                QString(usage.size(), QLatin1Char(' ')) + line.mid(synopsisColumn) + QLatin1Char('\n');
        } else if (lead == 2) {
            block = words.first() == command ? Description : Other;
            if (block == Description)
                description += line + QLatin1Char('\n');
        } else if (block == Description && lead > 2) {
            description += line + QLatin1Char('\n');
        } else {
            block = Other;
        }
    }
    // A description alone does not count: without a synopsis the command is treated as unknown.
    if (synopsis.isEmpty())
        return QString();
    return description.isEmpty() ? synopsis : synopsis + QLatin1Char('\n') + description;
}

// Whether the arguments ask for help ("-h" or "--help" before a "--").
bool AsksForHelp(const QStringList &args)
{
    // Looks at each argument without regard to its role, so "-h" in the place of an option's value
    // also asks for help.
    for (const QString &a : args) {
        if (a == QLatin1String("--"))
            return false;
        if (a == QLatin1String("-h") || a == QLatin1String("--help"))
            return true;
    }
    return false;
}

} // namespace

QString CliProgramNote()
{
    // The percent sign before the blank is no place marker, so arg() fills in %1 and leaves the
    // leading "% " alone.
    return QStringLiteral("% This file was last modified with Lorvex (Version %1)")
        .arg(QStringLiteral(LORVEX_VERSION));
}

int RunCli(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.isEmpty())
        return Usage(err, QString());
    const QString command = args.first();
    const QStringList rest = args.mid(1);
    // Tested before the commands, so anything after a leading --help or --version is ignored.
    if (command == QLatin1String("-h") || command == QLatin1String("--help")) {
        out << UsageText << HelpFooter;
        out.flush();
        return ceOk;
    }
    if (command == QLatin1String("--version")) {
        out << "lorvex-cli " << LORVEX_VERSION << '\n';
        out.flush();
        return ceOk;
    }
    // "lorvex-cli COMMAND --help": the usage block of that command.
    if (AsksForHelp(rest)) {
        // An empty text means the command is not in UsageText; control then runs on to the
        // dispatch below, so "foo --help" ends as an unknown command with exit code 2.
        const QString usage = CommandUsage(command);
        if (!usage.isEmpty()) {
            out << usage;
            out.flush();
            return ceOk;
        }
    }
    if (command == QLatin1String("check"))
        return Check(rest, out, err);
    if (command == QLatin1String("format"))
        return Format(rest, err);
    if (command == QLatin1String("select"))
        return CliSelect(rest, out, err);
    if (command == QLatin1String("convert"))
        return RunConvert(rest, out, err);
    return Usage(err, QStringLiteral("unknown command %1").arg(command));
}
