// The converter run: arguments without a shell, the PDF's folder as working folder, UTF-16
// output, failures with the converter's own words, the time limit, Cancel, the output cap, and
// the real pdftotext on a PDF the test makes.

#include "pdf/core/PdfToText.h"

#include "support/TestSupport.h"
#include "support/TextPdf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

void PrintTo(const QString &s, std::ostream *os);

namespace {

struct TConverterFixture
{
    QTemporaryDir Tmp;
    QString Path(const QString &Rel) const { return Tmp.path() + u'/' + Rel; }

    // A converter that records its working folder and arguments, then runs Body.
    QString Fake(const QByteArray &Body) const
    {
        const QString script = Path(u"bin/fake-pdftotext"_s);
        lorvex::test::writeScript(script, "pwd > \"" + Path(u"call.txt"_s).toUtf8() +
                                              "\"\nprintf '%s\\n' \"$@\" >> \"" +
                                              Path(u"call.txt"_s).toUtf8() + "\"\n" + Body);
        return script;
    }
    QStringList Call() const
    {
        return QString::fromUtf8(lorvex::test::readFileBytes(Path(u"call.txt"_s)))
            .split(u'\n', Qt::SkipEmptyParts);
    }
};

} // namespace

TEST(PdfToText, RunsWithAnArgumentListInThePdfsFolder)
{
    TConverterFixture fx;
    // A name a shell would act on: it must reach the converter as it is.
    const QString pdf = fx.Path(u"my docs/a \"b\" $(touch pwned) 'c'.pdf"_s);
    QDir().mkpath(fx.Path(u"my docs"_s));
    lorvex::test::writeFileBytes(pdf, "%PDF-1.4");
    lorvex::test::writeFileBytes(fx.Path(u"out.bin"_s),
                                 lorvex::test::utf16BigEndian(u"Über alles\nVol. 3\n\f"_s));
    TPdfToText run;
    run.Program = fx.Fake("cat \"" + fx.Path(u"out.bin"_s).toUtf8() + "\"");
    const TPdfToTextResult r = run.Run(pdf);
    EXPECT_EQ(r.Status, tsOk) << r.SystemText.toStdString();
    EXPECT_EQ(r.Lines, (QStringList{u"Über alles"_s, u"Vol. 3"_s, u"\f"_s}));
    EXPECT_EQ(fx.Call(), (QStringList{fx.Path(u"my docs"_s), u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-enc"_s,
                                      u"UTF-16"_s, pdf, u"-"_s}));
    EXPECT_FALSE(QFile::exists(fx.Path(u"my docs/pwned"_s)));
    EXPECT_FALSE(QFile::exists(fx.Path(u"pwned"_s)));
    EXPECT_FALSE(run.Running());
}

TEST(PdfToText, FailuresSayWhy)
{
    TConverterFixture fx;
    const QString pdf = fx.Path(u"a.pdf"_s);
    lorvex::test::writeFileBytes(pdf, "%PDF-1.4");
    TPdfToText run;

    run.Program = fx.Fake("echo 'Syntax Error: Could not read xref table' >&2\nexit 1");
    TPdfToTextResult r = run.Run(pdf);
    EXPECT_EQ(r.Status, tsFailed);
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.ErrorText, u"Syntax Error: Could not read xref table"_s);
    EXPECT_TRUE(r.Lines.isEmpty());

    for (const QString &missing : {QString(), fx.Path(u"none/pdftotext"_s), fx.Path(u"bin"_s)}) {
        run.Program = missing;
        EXPECT_EQ(run.Run(pdf).Status, tsNotFound) << missing.toStdString();
    }

    // A file that is no program cannot be started: the system says why.
    lorvex::test::writeFileBytes(fx.Path(u"plain"_s), "text");
    run.Program = fx.Path(u"plain"_s);
    r = run.Run(pdf);
    EXPECT_EQ(r.Status, tsNoStart);
    EXPECT_FALSE(r.SystemText.isEmpty());
}

TEST(PdfToText, TimeLimitCancelAndOutputCap)
{
    TConverterFixture fx;
    const QString pdf = fx.Path(u"a.pdf"_s);
    lorvex::test::writeFileBytes(pdf, "%PDF-1.4");
    lorvex::test::writeFileBytes(fx.Path(u"out.bin"_s), lorvex::test::utf16BigEndian(u"Partial\n"_s));
    const QString hanging = fx.Fake("cat \"" + fx.Path(u"out.bin"_s).toUtf8() + "\"\nexec sleep 30");

    // Stopped at the limit: what it wrote so far is kept.
    TPdfToText run;
    run.Program = hanging;
    run.TimeLimitMs = 300;
    TPdfToTextResult r = run.Run(pdf);
    EXPECT_EQ(r.Status, tsTimedOut);
    EXPECT_EQ(r.Lines, QStringList{u"Partial"_s});

    // Slow: the caller offers Cancel, which stops the converter.
    TPdfToText slow;
    slow.Program = hanging;
    slow.SlowAfterMs = 50;
    int slowSignals = 0;
    QObject::connect(&slow, &TPdfToText::slow, &slow, [&] {
        ++slowSignals;
        slow.Cancel();
    });
    r = slow.Run(pdf);
    EXPECT_EQ(r.Status, tsCancelled);
    EXPECT_EQ(slowSignals, 1);
    EXPECT_TRUE(r.Lines.isEmpty());

    // A converter that writes without end is stopped at the cap; the start of its text is used.
    lorvex::test::writeFileBytes(fx.Path(u"big.bin"_s), lorvex::test::utf16BigEndian(QString(200000, u'a')));
    TPdfToText capped;
    capped.Program = fx.Fake("cat \"" + fx.Path(u"big.bin"_s).toUtf8() + "\"\nexec sleep 30");
    capped.MaxOutputBytes = 66;
    r = capped.Run(pdf);
    EXPECT_EQ(r.Status, tsOk);
    EXPECT_EQ(r.Lines, QStringList{QString(32, u'a')});
}

TEST(PdfToText, RealConverterReadsLinesInOrder)
{
    const QString program = lorvex::test::realPdfToText();
    if (program.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    TConverterFixture fx;
    const QStringList lines{u"Journal of Test Results 2005"_s, u"A Study of Made Pages"_s,
                            u"J. SMITH, P. MÜLLER and K. LEE"_s, u"Vol. 12, pp. 123-130"_s,
                            u"doi: 10.1000/xyz123"_s};
    const QString pdf = fx.Path(u"page one.pdf"_s);
    ASSERT_TRUE(lorvex::test::writeTextPdf(pdf, lines));
    TPdfToText run;
    run.Program = program;
    const TPdfToTextResult r = run.Run(pdf);
    ASSERT_EQ(r.Status, tsOk) << r.ErrorText.toStdString();
    // Each drawn line is a line of the text, at its own line number, before the page break.
    const QStringList text = r.Lines.mid(0, lines.size());
    EXPECT_EQ(text, lines) << r.Lines.join(u'|').toStdString();
    EXPECT_EQ(r.Lines.constLast(), u"\f"_s);
}
