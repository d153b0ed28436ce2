// mkmanual: builds the user manual Lorvex.pdf from the Markdown chapters in docs/manual/
// with Qt alone (QTextDocument reads the Markdown, QPdfWriter writes the pages), so the
// build needs no document tool of its own. Run at build time:
//   mkmanual -o Lorvex.pdf [-v VERSION] DIR
// Every DIR/NN-*.md is one chapter, in the order of the file names; each chapter starts
// on a new page. Images are named relative to DIR.

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <cstdio>

namespace {

int Fail(const QString &message)
{
    std::fprintf(stderr, "mkmanual: %s\n", qPrintable(message));
    return 1;
}

// Screenshots are wider than a page: scale every image down to the text width.
void FitImages(QTextDocument &doc, const QString &dir, qreal width)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid() || !frag.charFormat().isImageFormat())
                continue;
            QTextImageFormat fmt = frag.charFormat().toImageFormat();
            const QImage img(QDir(dir).filePath(fmt.name()));
            if (img.isNull())
                continue;
            const qreal w = qMin<qreal>(img.width(), width);
            fmt.setWidth(w);
            fmt.setHeight(img.height() * w / img.width());
            QTextCursor c(&doc);
            c.setPosition(frag.position());
            c.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(fmt);
        }
    }
}

// Each chapter (a level-1 heading) after the first starts a new page.
void BreakBeforeChapters(QTextDocument &doc)
{
    bool first = true;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().headingLevel() != 1)
            continue;
        if (!first) {
            QTextCursor c(b);
            QTextBlockFormat f = b.blockFormat();
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            c.setBlockFormat(f);
        }
        first = false;
    }
}

// Prints the paginated document onto the writer, as QTextDocument::print does, and puts
// the page number below each page but the first (print() leaves numbers out as soon as
// the document has a page size of its own).
void PrintWithPageNumbers(QTextDocument &doc, QPdfWriter &pdf)
{
    QPainter painter(&pdf);
    const QSizeF page = doc.pageSize();
    const qreal scale = pdf.width() / page.width();
    painter.scale(scale, scale);
    // The layout works in pixels of 96 a inch; a pixel size is in those units too,
    // where a point size would be taken at the writer's resolution.
    QFont small = doc.defaultFont();
    small.setPixelSize(qRound(small.pointSizeF() * 0.8 * 96 / 72));
    const int pages = doc.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            pdf.newPage();
        const QRectF view(0, i * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = view;
        ctx.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&painter, ctx);
        painter.restore();
        if (i > 0) {
            // In the bottom margin, below the text area.
            painter.setFont(small);
            painter.drawText(QRectF(0, page.height() + 12, page.width(), 40), Qt::AlignHCenter | Qt::AlignTop,
                             QString::number(i + 1));
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts and images need a GUI application, but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QString out;
    QString dir;
    QString version;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("-o") && i + 1 < args.size())
            out = args[++i];
        else if (args[i] == QLatin1String("-v") && i + 1 < args.size())
            version = args[++i];
        else
            dir = args[i];
    }
    if (out.isEmpty() || dir.isEmpty())
        return Fail(QStringLiteral("usage: mkmanual -o OUT.pdf [-v VERSION] DIR"));

    const QStringList chapters =
        QDir(dir).entryList({QStringLiteral("[0-9][0-9]-*.md")}, QDir::Files, QDir::Name);
    if (chapters.isEmpty())
        return Fail(QStringLiteral("no chapters in %1").arg(dir));

    QString markdown;
    for (const QString &name : chapters) {
        QFile f(QDir(dir).filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return Fail(QStringLiteral("cannot read %1: %2").arg(f.fileName(), f.errorString()));
        markdown += QString::fromUtf8(f.readAll()) + QStringLiteral("\n\n");
    }
    if (!version.isEmpty())
        markdown.replace(QStringLiteral("@VERSION@"), version);

    QPdfWriter pdf(out);
    pdf.setTitle(QStringLiteral("Lorvex manual"));
    pdf.setCreator(QStringLiteral("Lorvex mkmanual"));
    pdf.setResolution(300);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                  QPageLayout::Millimeter));

    QTextDocument doc;
    doc.setBaseUrl(QUrl::fromLocalFile(QDir(dir).absolutePath() + QLatin1Char('/')));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
    doc.setMarkdown(markdown);
    // The document is laid out in points (72 a inch) on a page of the writer's text
    // area; print() scales it onto the writer's resolution.
    const QRectF area = pdf.pageLayout().paintRect(QPageLayout::Point);
    doc.setPageSize(area.size());
    FitImages(doc, dir, area.width() - 2 * doc.documentMargin());
    BreakBeforeChapters(doc);
    PrintWithPageNumbers(doc, pdf);

    if (QFileInfo(out).size() <= 0)
        return Fail(QStringLiteral("could not write %1").arg(out));
    return 0;
}
