/*
 * Implements the convert command: it writes bibliography entries through a template, to a file or
 * to the output stream. Parse fills a TConvertCall without touching any file; RunConvert then
 * reads the template, the optional replacements and the bibliography in that order and stops at
 * the first failure. Keys given by the user are turned into marks on the loaded entries, which the
 * conversion then follows. Output starts only after the whole result has been built in memory, so
 * an earlier failure leaves the output file untouched.
 */
#include "cli/CliConvert.h"

#include "bibdata/BibData.h"
#include "bibdata/SafeSave.h"
#include "cli/CliApp.h"
#include "exchange/core/Convert.h"

#include <QFileInfo>

namespace {

const char *const ConvertUsage =
    "       lorvex-cli convert IN --template T.bct [--replacements R.txt] [--key K ...]\n"
    "                  [--year Y] [--entries-only] [-o OUT]\n";

// Empty members carry meaning: no Replacements skips that step, no Keys leaves the selection in
// Options at its default, and no Output sends the result to the output stream.
struct TConvertCall
{
    QString Input;
    QString Template;
    QString Replacements;
    QStringList Keys;
    QString Output;
    TConvertOptions Options;
};

// Returns the code it is given, so callers can report and leave in one statement. The usage
// follows only for ceUsage; a file that cannot be read gets just its message.
int Problem(QTextStream &err, const QString &text, int code)
{
    err << "lorvex-cli: " << text << '\n';
    if (code == ceUsage)
        err << "usage:\n" << ConvertUsage;
    err.flush();
    return code;
}

// Fills `call` from the arguments; an empty result means success, else the problem.
QString Parse(const QStringList &args, TConvertCall &call)
{
    bool optionsEnded = false;
    bool hasOutput = false;
    // Reads the argument after the option at i and moves i onto it, so the loop's step continues
    // behind the value. On failure i and target stay unchanged, and the message can still name the
    // option.
    auto value = [&](qsizetype &i, QString &target) -> QString {
        if (i + 1 >= args.size() || args[i + 1].isEmpty())
            return QStringLiteral("%1 needs a value").arg(args[i]);
        target = args[++i];
        return QString();
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        QString problem;
        // A lone "-" counts as the input file, and so does anything after "--".
        if (optionsEnded || !a.startsWith(QLatin1Char('-')) || a.size() == 1) {
            if (a.isEmpty())
                return QStringLiteral("empty file name");
            if (!call.Input.isEmpty())
                return QStringLiteral("too many files");
            call.Input = a;
        } else if (a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (a == QLatin1String("--template")) {
            // An empty Template is enough to mean "not given yet", because value() refuses empty
            // arguments. The same holds for Replacements below.
            if (!call.Template.isEmpty())
                return QStringLiteral("--template given twice");
            problem = value(i, call.Template);
        } else if (a == QLatin1String("--replacements")) {
            if (!call.Replacements.isEmpty())
                return QStringLiteral("--replacements given twice");
            problem = value(i, call.Replacements);
        } else if (a == QLatin1String("--key")) {
            QString key;
            problem = value(i, key);
            // May add an empty key when value() failed, but the test after the chain then returns
            // the problem and the call is dropped.
            call.Keys << key;
        } else if (a == QLatin1String("--year")) {
            QString year;
            problem = value(i, year);
            bool ok = false;
            call.Options.Year = year.toInt(&ok);
            // A missing value leaves year empty and ok false; testing problem first keeps the
            // "needs a value" message for that case. "--year 0" and "--year 19x" are refused here.
            // When the option is repeated, the last year counts.
            if (problem.isEmpty() && (!ok || call.Options.Year <= 0))
                return QStringLiteral("--year needs a year, not %1").arg(year);
            call.Options.UseYear = true;
        } else if (a == QLatin1String("--entries-only")) {
            call.Options.OnlyEntries = true;
        } else if (a == QLatin1String("-o")) {
            if (hasOutput)
                return QStringLiteral("-o given twice");
            problem = value(i, call.Output);
            hasOutput = true;
        } else {
            return QStringLiteral("unknown option %1").arg(a);
        }
        if (!problem.isEmpty())
            return problem;
    }
    if (call.Input.isEmpty())
        return QStringLiteral("no file given");
    if (call.Template.isEmpty())
        return QStringLiteral("no template given (--template)");
    return QString();
}

} // namespace

int RunConvert(const QStringList &args, QTextStream &out, QTextStream &err)
{
    TConvertCall call;
    const QString problem = Parse(args, call);
    if (!problem.isEmpty())
        return Problem(err, problem, ceUsage);

    TTemplate tpl;
    if (!tpl.Load(call.Template)) {
        const QString why = tpl.LastError().isEmpty() ? QStringLiteral("no such file") : tpl.LastError();
        return Problem(err, QStringLiteral("cannot read template %1: %2").arg(call.Template, why), ceFailure);
    }
    if (!call.Replacements.isEmpty()) {
        QString error;
        // Fills the list inside the template loaded above, so the conversion receives both through
        // tpl.
        if (!LoadReplacements(call.Replacements, tpl.ReplList, &error)) {
            const QString why = error.isEmpty() ? QStringLiteral("no such file") : error;
            return Problem(err, QStringLiteral("cannot read replacements %1: %2").arg(call.Replacements, why),
                           ceFailure);
        }
    }

    const QFileInfo input(call.Input);
    if (!input.exists() || input.isDir())
        return Problem(err,
                       QStringLiteral("cannot read %1: %2")
                           .arg(call.Input, input.isDir() ? QStringLiteral("is a folder")
                                                          : QStringLiteral("no such file")),
                       ceFailure);
    TBibData bib(CliProgramNote(), true);
    if (!bib.LoadFromFile(input.absoluteFilePath())) {
        const QString why = bib.LastError().isEmpty() ? QStringLiteral("read failed") : bib.LastError();
        return Problem(err, QStringLiteral("cannot read %1: %2").arg(call.Input, why), ceFailure);
    }

    // Entries named by key are marked and converted as the marked entries are.
    if (!call.Keys.isEmpty()) {
        // Clears marks first so that the named entries alone are selected.
        bib.SelectAll(false);
        for (const QString &key : std::as_const(call.Keys)) {
            // One unknown key ends the whole call before any output, even if other keys were
            // found. Naming a key twice does no harm, as it sets the same mark again.
            const int at = bib.FindKey(key);
            if (at < 0)
                return Problem(err, QStringLiteral("no entry with key %1 in %2").arg(key, call.Input),
                               ceFailure);
            bib.ReadItem(at)->Selected = true;
        }
        // Belongs with the marks set above; without --key it is left at its default.
        call.Options.SelMode = -2;
    }

    int count = 0;
    const QByteArray data = ConvertEntriesUtf8(bib, tpl, call.Options, count);
    // Tested before either kind of output, so an empty result is an error and does not replace an
    // existing file.
    if (count == 0)
        return Problem(err, QStringLiteral("no matching entries found"), ceFailure);
    if (call.Output.isEmpty()) {
        // The stream takes characters, so the UTF-8 bytes are decoded here; the file branch below
        // saves them unchanged.
        out << QString::fromUtf8(data);
        out.flush();
        return ceOk;
    }
    QString error;
    if (!lorvex::SaveWhole(QFileInfo(call.Output).absoluteFilePath(), data, error))
        return Problem(err, QStringLiteral("cannot write %1: %2").arg(call.Output, error), ceFailure);
    // The count goes to err and is printed just for file output.
    err << count << " entries converted\n";
    err.flush();
    return ceOk;
}
