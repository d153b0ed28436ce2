// Article addresses, the DOI resolver setting and the search of fetched pages for PDF links.

#include "pdf/core/PageLinks.h"
#include "bibdata/JournalList.h"
#include "pdf/core/ArticleLink.h"
#include "support/TestSupport.h"
#include "util/IniFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Feeds tables of inputs to the functions that build an article's address and to those that get
// links out of a fetched page. An address comes from the journal's pattern or else from the DOI
// resolver, whose pattern is kept between calls, so the test that changes it sets the default
// again. For PDF links a page goes through NormalizeHtml before FindPdfLink, while FindMetaRefresh
// gets it unchanged. ResolvePageLink then turns a link into a full address or, if it cannot be
// used, an empty one.
TJournalItem JournalWithLink(const QString &ArtLink)
{
    TJournalItem j;
    j.Short = u"J. Test"_s;
    j.ArtLink = ArtLink;
    return j;
}

struct TUrlCase
{
    const char *ArtLink, *Volume, *Pages, *Doi, *Expected;
};

} // namespace

TEST(ArticleUrl, FromPatternOrDoi)
{
    // Letter case counts differently for the placeholders: %VOL% and %Pag% are filled in any case,
    // but only %doi% in small letters makes a DOI pattern. In the second row " 12A-B " gives 12A,
    // and the filled pattern wins although a DOI is present.
    const TUrlCase cases[] = {
        // volume and first page: leading letters and digits only
        {"https://j.test/%vol%/%pag%", "12A", "L123-L130", "", "https://j.test/12A/L123"},
        {"https://j.test/v%VOL%/p%Pag%", " 12A-B ", "7", "10.1/x", "https://j.test/v12A/p7"},
        // empty volume: the resolver, and nothing without a DOI
        {"https://j.test/%vol%/%pag%", "", "L123", "10.1/x", "https://doi.org/10.1/x"},
        {"https://j.test/%vol%/%pag%", "", "L123", "", ""},
        // a DOI pattern in exactly this form
        {"https://j.test/doi/%doi%", "5", "7", "10.1/x", "https://j.test/doi/10.1/x"},
        {"https://j.test/doi/%doi%", "5", "7", "", ""},
        // the placeholder in capitals is no DOI pattern: filled with volume and page, it stays
        {"https://j.test/%DOI%/%vol%-%pag%", "5", "7", "10.1/x", "https://j.test/%DOI%/5-7"},
        {"https://j.test/%DOI%/%vol%-%pag%", "", "7", "10.1/x", "https://doi.org/10.1/x"},
        // no journal pattern
        {"", "5", "7", "10.1/x", "https://doi.org/10.1/x"},
        {"", "5", "7", "", ""},
    };
    for (const TUrlCase &c : cases)
        EXPECT_EQ(ArticleUrl(JournalWithLink(QString::fromUtf8(c.ArtLink)), QString::fromUtf8(c.Volume),
                             QString::fromUtf8(c.Pages), QString::fromUtf8(c.Doi))
                      .toStdString(),
                  c.Expected)
            << c.ArtLink << " | " << c.Volume << " | " << c.Pages << " | " << c.Doi;
}

TEST(ArticleUrl, ReplaceDoiNeedsPatternDoiAndPlaceholder)
{
    // Here both spellings are replaced, and every occurrence, unlike in a journal's pattern, where
    // %DOI% in capitals stays.
    EXPECT_EQ(ReplaceDoi(u"http://r.test/%DOI%?again=%doi%"_s, u"10.5/y"_s),
              u"http://r.test/10.5/y?again=10.5/y"_s);
    // If the placeholder, the pattern or the DOI is missing, the result is empty rather than a
    // half-filled address.
    EXPECT_EQ(ReplaceDoi(u"http://r.test/"_s, u"10.5/y"_s), QString());
    EXPECT_EQ(ReplaceDoi(QString(), u"10.5/y"_s), QString());
    EXPECT_EQ(ReplaceDoi(u"http://r.test/%doi%"_s, QString()), QString());
}

TEST(ArticleUrl, ResolverPatternOnlyHttpWithPlaceholder)
{
    const struct
    {
        const char *Pattern;
        bool Accepted;
    } cases[] = {
        {"http://127.0.0.1:8080/resolve?id=%DOI%", true},
        {"https://proxy.univ.test/doi/%doi%", true},
        {"ftp://files.test/%doi%", false},
        {"file:///tmp/%doi%", false},
        {"javascript:%doi%", false},
        {"https://doi.test/", false},
        {"%doi%", false},
        {"", false},
    };
    // A journal without a pattern, so that ArticleUrl has to go through the resolver.
    const TJournalItem none;
    for (const auto &c : cases) {
        const QString pattern = QString::fromUtf8(c.Pattern);
        EXPECT_EQ(SetDoiResolverPattern(pattern), c.Accepted) << c.Pattern;
        const QString expected = c.Accepted ? ReplaceDoi(pattern, u"10.1/z"_s) : u"https://doi.org/10.1/z"_s;
        EXPECT_EQ(ArticleUrl(none, QString(), QString(), u"10.1/z"_s), expected) << c.Pattern;
    }
    // The setting outlives this test, and FromPatternOrDoi expects doi.org, so the default is set
    // whatever row comes last.
    SetDoiResolverPattern(DefaultDoiResolver());
}

TEST(ArticleUrl, NetOptionsFromSettings)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(u"lorvex.ini"_s);
    // Two values that must not be taken over, a resolver that is not http and a time-out of 0,
    // next to a valid time-out of 5.
    ASSERT_TRUE(lorvex::test::writeFileBytes(
        name, "[Config]\r\nDoiResolver=file:///etc/%doi%\r\nConnectTimeout=0\r\nIdleTimeout=5\r\n"));
    TNetOptions options;
    {
        TIniFile ini(name);
        options.ReadFromIni(ini);
    }
    EXPECT_EQ(options.DoiResolver, DefaultDoiResolver());
    // The 0 in the file is replaced by 20, while the 5 below is kept.
    EXPECT_EQ(options.ConnectTimeout, 20);
    EXPECT_EQ(options.IdleTimeout, 5);

    options.DoiResolver = u"http://127.0.0.1:9/%doi%"_s;
    {
        // The block destroys the writing object before the same file is opened again for reading.
        TIniFile ini(name);
        options.WriteToIni(ini);
    }
    TIniFile ini(name);
    TNetOptions back;
    back.ReadFromIni(ini);
    EXPECT_EQ(back.DoiResolver, options.DoiResolver);
    EXPECT_EQ(back.IdleTimeout, 5);
}

TEST(PageLinks, NormalizeHtmlLowersOnlyTagNames)
{
    // Quoted values keep their case, and a ">" inside quotes does not end the tag, as "Q>R" shows;
    // an unquoted value is lowered with the names, X to x. Control characters vanish without a
    // space in their place, so "line", "one" and "tab" run together. The dots at the end of rows
    // keep the tags clear of the last two characters, which stay as they are.
    const struct
    {
        const char *Page, *Expected;
    } cases[] = {
        {"<A HREF=\"Http://X.test/Paper.PDF\">PDF (1.2 MB)</A>..",
         "<a href=\"Http://X.test/Paper.PDF\">PDF (1.2 MB)</a>.."},
        {"line\r\none\ttab\x01.", "lineonetab."},
        {"<!-- NOTE --> Text <P CLASS=X>..", "<!-- NOTE --> Text <p class=x>.."},
        {"He said \"HI\" <B ID=\"Q>R\" X>Bold</B>..", "He said \"HI\" <b id=\"Q>R\" x>Bold</b>.."},
        {"<A>", "<A>"}, // the last two characters are left alone
    };
    for (const auto &c : cases)
        EXPECT_EQ(NormalizeHtml(QString::fromUtf8(c.Page)).toStdString(), c.Expected) << c.Page;
}

TEST(PageLinks, FindPdfLinkTakesAnchorTextStartingWithPdf)
{
    // The anchor's text decides, not its address: " pdf " counts, with spaces and case ignored,
    // but "Full text PDF" or an image before the word does not. Only an href in double quotes is
    // read, so in the fourth row the search passes over '/c.pdf' and takes "/d". An anchor that is
    // never closed gives nothing.
    const struct
    {
        const char *Page, *Link; // Link nullptr: none found
    } cases[] = {
        {"<P>Get it</P><A HREF=\"/Content/Paper.PDF?Key=AbC\">PDF (1.2 MB)</A></P>",
         "/Content/Paper.PDF?Key=AbC"},
        {"<a href=\"/full\">Full text PDF</a><p>x</p>", nullptr},
        {"<a href=\"/abs\">Abstract</a> <a class=\"x\" href=\"rel/b.pdf\"> pdf </a>.", "rel/b.pdf"},
        {"<a href='/c.pdf'>PDF</a> <a href=\"/d\">PDF</a>..", "/d"},
        {"<a href=/e.pdf>PDF</a> <p title=\"q\">..", nullptr},
        {"<a href=\"/f\"><img src=\"i.png\"> PDF</a>..", nullptr},
        {"<a href=\"/g\">PDF", nullptr},
        {"<a name=\"top\">PDF</a>", nullptr},
    };
    for (const auto &c : cases) {
        // New for each row, because a failed search is expected to leave it empty.
        QString link;
        const bool found = FindPdfLink(NormalizeHtml(QString::fromUtf8(c.Page)), link);
        EXPECT_EQ(found, c.Link != nullptr) << c.Page;
        EXPECT_EQ(link.toStdString(), c.Link ? c.Link : "") << c.Page;
    }
}

TEST(PageLinks, FindMetaRefreshTakesFirstTargetWritten)
{
    // A refresh without an address is passed over: in the second row content="5" names none, so
    // the target comes from the next tag, with its spaces trimmed. Tags in capitals are not
    // recognised, and neither a tag without its closing ">" nor an empty address counts as found.
    const struct
    {
        const char *Page, *Target; // Target nullptr: none found
    } cases[] = {
        {"<meta http-equiv=\"refresh\" content=\"0; URL=/real/Paper.pdf\">", "/real/Paper.pdf"},
        {"<meta http-equiv=\"refresh\" content=\"5\"><meta http-equiv=\"refresh\" content=\"0;URL= "
         "http://x.test/y \">",
         "http://x.test/y"},
        {"<META HTTP-EQUIV=\"Refresh\" CONTENT=\"0; URL=/x\">", nullptr},
        {"<meta http-equiv=\"refresh\" content=\"0; URL=/x\"", nullptr},
        {"<meta http-equiv=\"refresh\" content=\"0; URL=\">", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        QString target;
        EXPECT_EQ(FindMetaRefresh(QString::fromUtf8(c.Page), target), c.Target != nullptr) << c.Page;
        EXPECT_EQ(target.toStdString(), c.Target ? c.Target : "") << c.Page;
    }
}

TEST(PageLinks, ResolvePageLinkAgainstFinalAddress)
{
    // Relative links start from the folder of this page: "../v2/p.pdf" leaves vol1 and gives
    // /journal/v2/p.pdf. "&amp;" in a link becomes "&". Schemes other than http and https give an
    // empty address, as does a blank link, which by the usual rules would mean the page itself.
    const QUrl base(u"http://127.0.0.1:8000/journal/vol1/page.html"_s);
    const struct
    {
        const char *Link, *Expected;
    } cases[] = {
        {"paper.PDF", "http://127.0.0.1:8000/journal/vol1/paper.PDF"},
        {"/x/Paper.pdf", "http://127.0.0.1:8000/x/Paper.pdf"},
        {"../v2/p.pdf", "http://127.0.0.1:8000/journal/v2/p.pdf"},
        {"//other.test/x.pdf", "http://other.test/x.pdf"},
        {"https://h.test/get?a=1&amp;b=2", "https://h.test/get?a=1&b=2"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"ftp://h.test/p.pdf", ""},
        {"  ", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ResolvePageLink(base, QString::fromUtf8(c.Link)).toString().toStdString(), c.Expected)
            << c.Link;
}
