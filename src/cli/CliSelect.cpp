/*
 * Turns the command line into a filter and copies the entries that match it into a fresh
 * bibliography, which goes to a file or to the output stream. ParseArgs fills a TSelectCall, with
 * ParseCondition and ParseTypes reading the option values, before a file is looked at. CliSelect
 * then loads the input, checks the target, takes over the metadata and adds the matches. Bad
 * arguments come back as a problem text and end in Usage with ceUsage; file errors go through Fail
 * with ceFailure.
 */
#include "cli/CliSelect.h"

#include "bibdata/BibData.h"
#include "cli/CliApp.h"
#include "entrypages/core/Filter.h"

#include <QFileInfo>

namespace {

const char *const SelectUsage =
    "usage: lorvex-cli select IN [--types TYPE,..] --where FIELD,RELATION,MASK\n"
    "                        [--and|--or FIELD,RELATION,MASK].. [-o OUT]\n"
    "\n"
    "  select  write the entries of IN that match the filter to OUT (or to standard output)\n"
    "          as a new bibliography with IN's string macros, preambles and comments.\n"
    "          RELATION is \"contains\" or \"contains not\"; the mask is the rest after the\n"
    "          second comma (it may hold commas) and is found ignoring letter case.\n"
    "          Conditions join strictly left to right: A --or B --and C is (A or B) and C.\n"
    "          --types accepts the entry types named (default: all).\n";

// Prints the problem first and the whole usage text after it. The exit code is returned so that a
// caller can report and leave in one statement.
int Usage(QTextStream &err, const QString &problem)
{
    err << "lorvex-cli: " << problem << '\n';
    err << SelectUsage;
    err.flush();
    return ceUsage;
}

// For errors met after the arguments were understood, so the usage text is left out. Load ignores
// the returned code and reports failure as false.
int Fail(QTextStream &err, const QString &message)
{
    err << "lorvex-cli: " << message << '\n';
    err.flush();
    return ceFailure;
}

// What ParseArgs collects. Output counts only when HasOutput is set, and the two flags also let a
// repeated option be refused. Whether a --where was seen has no flag of its own: Filter.IsEmpty()
// tells it.
struct TSelectCall
{
    QString Input;
    QString Output;
    bool HasOutput = false;
    bool HasTypes = false;
    TFilter Filter;
};

// "Author,contains,smith" -> condition. Field and relation are trimmed, and so is the mask: the
// blanks a user types after a comma are not part of what they look for.
bool ParseCondition(const QString &text, TFilterOperator op, TFilterItem &item, QString &problem)
{
    // Only the first two commas separate. "Title,contains,a, b" gives c1 = 5 and c2 = 14, so the
    // mask is "a, b". When the first comma is missing c2 is -1 as well, so one test covers both
    // cases.
    const qsizetype c1 = text.indexOf(QLatin1Char(','));
    const qsizetype c2 = c1 < 0 ? -1 : text.indexOf(QLatin1Char(','), c1 + 1);
    if (c2 < 0) {
        problem = QStringLiteral("condition \"%1\" is not FIELD,RELATION,MASK").arg(text);
        return false;
    }
    const QString field = text.left(c1).trimmed();
    // simplified() also shrinks blanks inside the relation, so "contains   not" is still
    // understood.
    const QString relation = text.mid(c1 + 1, c2 - c1 - 1).simplified();
    if (field.isEmpty()) {
        problem = QStringLiteral("condition \"%1\" names no field").arg(text);
        return false;
    }
    bool negate = false;
    if (relation.compare(QLatin1String("contains"), Qt::CaseInsensitive) == 0)
        negate = false;
    else if (relation.compare(QLatin1String("contains not"), Qt::CaseInsensitive) == 0)
        negate = true;
    else {
        problem =
            QStringLiteral("relation \"%1\" is neither \"contains\" nor \"contains not\"").arg(relation);
        return false;
    }
    // The item is assigned only on success. An empty mask is not refused: "Author,contains," gives
    // a condition with an empty mask.
    item = TFilterItem(field, text.mid(c2 + 1).trimmed(), negate, op);
    return true;
}

// Turns a comma-separated list of type names into a bit set. After a failure `types` may hold the
// names read so far, so the caller must give up on it.
bool ParseTypes(const QString &text, TEntryTypes &types, QString &problem)
{
    // Start from no types, so that the names replace the set the filter began with instead of
    // adding to it.
    types = 0;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QString name = part.trimmed();
        // Empty parts are skipped, so "article,,book" works. A list of nothing but commas is
        // caught by the zero test below.
        if (name.isEmpty())
            continue;
        bool ok = false;
        const TEntryType t = EntryTypeFromName(name, &ok);
        if (!ok) {
            problem = QStringLiteral("unknown entry type \"%1\"").arg(name);
            return false;
        }
        types |= entryTypeBit(t);
    }
    if (types == 0) {
        problem = QStringLiteral("--types names no entry type");
        return false;
    }
    return true;
}

// One pass from left to right. The order of the conditions matters because they form a chain,
// while the file name may stand anywhere. On false, `problem` holds the text and `call` may be
// partly filled.
bool ParseArgs(const QStringList &args, TSelectCall &call, QString &problem)
{
    bool optionsEnded = false;
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // A lone "-" counts as a file name. After "--" every argument does, even a second "--".
        const bool isOption = !optionsEnded && a.startsWith(QLatin1Char('-')) && a.size() > 1;
        if (!isOption) {
            if (a.isEmpty()) {
                problem = QStringLiteral("empty file name");
                return false;
            }
            files << a;
            continue;
        }
        if (a == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        const bool known = a == QLatin1String("-o") || a == QLatin1String("--types") ||
                           a == QLatin1String("--where") || a == QLatin1String("--and") ||
                           a == QLatin1String("--or");
        // Tested before the value is asked for, so an unknown option at the very end is reported
        // as unknown and not as lacking a value.
        if (!known) {
            problem = QStringLiteral("unknown option %1").arg(a);
            return false;
        }
        if (i + 1 >= args.size()) {
            problem = QStringLiteral("%1 needs a value").arg(a);
            return false;
        }
        // The value is taken as it stands, even with a leading dash, and the extra step of `i`
        // keeps it from being read again as an option or a file.
        const QString value = args[++i];
        if (a == QLatin1String("-o")) {
            if (call.HasOutput) {
                problem = QStringLiteral("-o given twice");
                return false;
            }
            if (value.isEmpty()) {
                problem = QStringLiteral("-o needs a file name");
                return false;
            }
            call.Output = value;
            call.HasOutput = true;
        } else if (a == QLatin1String("--types")) {
            if (call.HasTypes) {
                problem = QStringLiteral("--types given twice");
                return false;
            }
            if (!ParseTypes(value, call.Filter.EntryTypes, problem))
                return false;
            call.HasTypes = true;
        } else {
            // The first condition starts the chain; each later one says how it joins.
            const bool isWhere = a == QLatin1String("--where");
            // --where is right only while the filter is empty, --and and --or only once it is not,
            // so a single comparison catches both mistakes.
            if (isWhere != call.Filter.IsEmpty()) {
                problem =
                    isWhere
                        ? QStringLiteral("--where given twice; join further conditions with --and or --or")
                        : QStringLiteral("%1 before --where").arg(a);
                return false;
            }
            TFilterItem item;
            if (!ParseCondition(value, a == QLatin1String("--or") ? foOr : foAnd, item, problem))
                return false;
            call.Filter.Add(item);
        }
    }
    if (files.size() != 1) {
        problem = files.isEmpty() ? QStringLiteral("no file given") : QStringLiteral("too many files");
        return false;
    }
    // A filter without conditions matches nothing: an empty result is surely not what was meant.
    if (call.Filter.IsEmpty()) {
        problem = QStringLiteral("select needs a condition (--where)");
        return false;
    }
    call.Input = files.first();
    return true;
}

// A missing file and a folder are told apart before the reader runs, to give clearer messages.
// Messages show the path as the user typed it; the reader gets the absolute one.
bool Load(TBibData &bib, const QString &path, QTextStream &err)
{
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
        const QString why = bib.LastError().isEmpty() ? QStringLiteral("read failed") : bib.LastError();
        Fail(err, QStringLiteral("cannot read %1: %2").arg(path, why));
        return false;
    }
    return true;
}

} // namespace

int CliSelect(const QStringList &args, QTextStream &out, QTextStream &err)
{
    TSelectCall call;
    QString problem;
    if (!ParseArgs(args, call, problem))
        return Usage(err, problem);

    TBibData source(CliProgramNote(), true);
    if (!Load(source, call.Input, err))
        return ceFailure;

    QString target;
    if (call.HasOutput) {
        const QFileInfo targetInfo(call.Output);
        if (targetInfo.isDir())
            return Fail(err, QStringLiteral("cannot write %1: is a folder").arg(call.Output));
        // Writing the selection over its own source would lose every other entry.
        if (targetInfo.exists() &&
            targetInfo.canonicalFilePath() == QFileInfo(call.Input).canonicalFilePath())
            return Fail(err, QStringLiteral("cannot write %1: it is the input file").arg(call.Output));
        target = targetInfo.absoluteFilePath();
    }

    // The new file keeps what the entries may rely on: macros, preambles, comments.
    TBibData selected(CliProgramNote(), true);
    selected.NewFile(target);
    selected.AssignMetaData(source);
    const std::vector<int> found = MatchingEntries(source, call.Filter);
    // CreateFrom makes a new item for the second bibliography; the source keeps its own. When
    // nothing matches, the loop does nothing and a bibliography with only the metadata is still
    // written, with ceOk.
    for (const int i : found)
        selected.AddItem(TBibItem::CreateFrom(*source.ReadItem(i), -1));

    // Here the output stream carries the bibliography alone. The count message below is printed
    // only with -o, so piped output stays readable as BibTeX.
    if (!call.HasOutput) {
        // A new bibliography is always UTF-8, so the bytes read back as they are.
        out << QString::fromUtf8(selected.SaveToBytes());
        out.flush();
        return ceOk;
    }
    if (!selected.SaveToFile()) {
        const QString why =
            selected.LastError().isEmpty() ? QStringLiteral("write failed") : selected.LastError();
        return Fail(err, QStringLiteral("cannot write %1: %2").arg(call.Output, why));
    }
    out << found.size() << " of " << source.ItemCount() << " entries written to " << call.Output << '\n';
    out.flush();
    return ceOk;
}
