/*
 * Finds a PDF link or a meta refresh target in the text of a web page and turns it into an address
 * that may be loaded. NormalizeHtml has to run first, because the two searches look for lower-case
 * markup and match it exactly. What they find is still raw page text; ResolvePageLink makes it
 * absolute and lets IsWebUrl decide whether it is given back. The functions share no state, so
 * this order rests with the caller.
 */
#include "pdf/core/PageLinks.h"

#include "bibdata/TextCompare.h"

using namespace Qt::StringLiterals;

QString NormalizeHtml(const QString &Page)
{
    QString s;
    s.reserve(Page.size());
    for (const QChar c : Page)
        if (c.unicode() >= 32)
            s.append(c);

    bool inTag = false;
    bool inQuotes = false;
    // The last two characters cannot start anything the link search looks for.
    for (qsizetype i = 0; i + 2 < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        // Inside quotes neither "<" nor ">" counts, so a ">" in an attribute value does not end
        // the tag.
        if (!inQuotes) {
            if (c == u'<' && s.at(i + 1) != u'!')
                inTag = true;
            else if (c == u'>')
                inTag = false;
        }
        if (!inTag)
            continue;
        if (c == u'"')
            inQuotes = !inQuotes;
        else if (!inQuotes && c >= u'A' && c <= u'Z')
            s[i] = QChar(char16_t(c + (u'a' - u'A')));
    }
    return s;
}

bool FindPdfLink(const QString &Page, QString &Link)
{
    Link.clear();
    qsizetype pos = 0;
    for (;;) {
        const qsizetype a = Page.indexOf(u"<a "_s, pos);
        if (a < 0)
            return false;
        const qsizetype h = Page.indexOf(u"href="_s, a);
        if (h < 0)
            return false;
        const qsizetype gt = Page.indexOf(u'>', h);
        if (gt < 0)
            return false;
        const qsizetype lt = Page.indexOf(u'<', gt);
        if (lt < 0)
            return false;
        // The link text ends at the next "<". A link whose text opens with another tag, as in "<a
        // href="x"><b>PDF</b></a>", therefore has an empty text here and is passed over.
        const QString text = lorvex::TrimCtl(Page.mid(gt + 1, lt - gt - 1));
        if (text.startsWith(u"PDF"_s, Qt::CaseInsensitive)) {
            // The value must open inside this tag; a quote further on belongs to other markup.
            const qsizetype q1 = Page.indexOf(u'"', h + 5);
            const qsizetype q2 = q1 >= 0 && q1 < gt ? Page.indexOf(u'"', q1 + 1) : -1;
            // Fails for a missing quote (q2 is -1) as well as for an empty value (q2 is q1 + 1);
            // the search then goes on with the next link.
            if (q2 > q1 + 1) {
                Link = Page.mid(q1 + 1, q2 - q1 - 1);
                return true;
            }
        }
        pos = lt;
    }
}

bool FindMetaRefresh(const QString &Page, QString &Target)
{
    Target.clear();
    const QString tag = u"<meta http-equiv=\"refresh\""_s;
    const QString content = u"content=\""_s;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype m = Page.indexOf(tag, pos);
        if (m < 0)
            return false;
        const qsizetype c = Page.indexOf(content, m + tag.size());
        if (c < 0)
            return false;
        const qsizetype start = c + content.size();
        const qsizetype end = Page.indexOf(u"\">"_s, start);
        if (end < 0)
            return false;
        const QString value = Page.mid(start, end - start);
        // Matched in capitals only: the value is quoted, so NormalizeHtml has left its letter case
        // alone.
        const qsizetype u = value.indexOf(u"URL="_s);
        if (u >= 0) {
            Target = lorvex::TrimCtl(value.mid(u + 4));
            if (!Target.isEmpty())
                return true;
        }
        pos = end + 2;
    }
}

bool IsWebUrl(const QUrl &Url)
{
    const QString scheme = Url.scheme().toLower();
    return Url.isValid() && (scheme == u"http"_s || scheme == u"https"_s) && !Url.host().isEmpty();
}

QUrl ResolvePageLink(const QUrl &Base, const QString &Link)
{
    QString link = lorvex::TrimCtl(Link);
    link.replace(u"&amp;"_s, u"&"_s, Qt::CaseInsensitive);
    if (link.isEmpty())
        return QUrl();
    const QUrl rel(link, QUrl::TolerantMode);
    if (!rel.isValid())
        return QUrl();
    const QUrl url = rel.isRelative() ? Base.resolved(rel) : rel;
    return IsWebUrl(url) ? url : QUrl();
}
