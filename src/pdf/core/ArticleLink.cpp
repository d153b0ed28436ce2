/*
 * Builds article addresses from a journal's own pattern or from a DOI resolver pattern held once
 * for the whole process. Settings read from an ini file have bad values replaced by defaults, but
 * they reach the pattern in use only through a separate call of SetDoiResolverPattern. An empty
 * string stands for "no address".
 */
#include "pdf/core/ArticleLink.h"

#include "bibdata/JournalList.h"
#include "bibdata/TextCompare.h"
#include "util/IniFile.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

const QString DoiTag = u"%doi%"_s;

// The function-local static is set up at the first call, so the pattern is ready even when other
// static initialisation asks for it.
QString &ResolverPattern()
{
    static QString Pattern = DefaultDoiResolver();
    return Pattern;
}

// Out-of-range values fall back to 20, not to the nearest bound: 600 stays 600, but 0 and 601 both
// become 20.
int ClampSeconds(int Value)
{
    return Value < 1 || Value > 600 ? 20 : Value;
}

} // namespace

QString DefaultDoiResolver()
{
    return u"https://doi.org/%doi%"_s;
}

bool IsValidDoiResolver(const QString &Pattern)
{
    if (!Pattern.contains(DoiTag, Qt::CaseInsensitive))
        return false;
    QString probe = Pattern;
    // Strict parsing rejects the bare percent signs of the placeholder, so a sample DOI takes its
    // place before the address is judged.
    probe.replace(DoiTag, u"10.1000/1"_s, Qt::CaseInsensitive);
    const QUrl url(probe, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http"_s || scheme == u"https"_s) && !url.host().isEmpty();
}

QString DoiResolverPattern()
{
    return ResolverPattern();
}

bool SetDoiResolverPattern(const QString &Pattern)
{
    if (!IsValidDoiResolver(Pattern)) {
        ResolverPattern() = DefaultDoiResolver();
        return false;
    }
    ResolverPattern() = Pattern;
    return true;
}

void TNetOptions::ReadFromIni(const TIniFile &Ini)
{
    const QString Config = u"Config"_s;
    DoiResolver = Ini.ReadString(Config, u"DoiResolver"_s, DefaultDoiResolver());
    if (!IsValidDoiResolver(DoiResolver))
        DoiResolver = DefaultDoiResolver();
    ConnectTimeout = ClampSeconds(Ini.ReadInteger(Config, u"ConnectTimeout"_s, 20));
    IdleTimeout = ClampSeconds(Ini.ReadInteger(Config, u"IdleTimeout"_s, 20));
}

void TNetOptions::WriteToIni(TIniFile &Ini) const
{
    const QString Config = u"Config"_s;
    Ini.WriteString(Config, u"DoiResolver"_s, DoiResolver);
    Ini.WriteInteger(Config, u"ConnectTimeout"_s, ConnectTimeout);
    Ini.WriteInteger(Config, u"IdleTimeout"_s, IdleTimeout);
}

QString ReplaceDoi(const QString &Pattern, const QString &Doi)
{
    if (Pattern.isEmpty() || Doi.isEmpty() || !Pattern.contains(DoiTag, Qt::CaseInsensitive))
        return QString();
    QString url = Pattern;
    url.replace(DoiTag, Doi, Qt::CaseInsensitive);
    return url;
}

QString ArticleUrl(const TJournalItem &Journal, const QString &Volume, const QString &Pages,
                   const QString &Doi)
{
    if (Journal.ArtLink.isEmpty())
        return ReplaceDoi(DoiResolverPattern(), Doi);
    // Only the placeholder in exactly this form marks a journal reached through DOIs.
    if (Journal.ArtLink.contains(DoiTag, Qt::CaseSensitive))
        return ReplaceDoi(Journal.ArtLink, Doi);
    // With Volume "12 (3)" and Pages "345-350", a pattern ending in "%vol%/%pag%" ends in
    // "12/345". If either part comes out empty, the DOI resolver is tried instead.
    const QString vol = lorvex::LeadingAlnum(Volume);
    const QString pag = lorvex::LeadingAlnum(Pages);
    if (!vol.isEmpty() && !pag.isEmpty()) {
        QString url = Journal.ArtLink;
        url.replace(u"%vol%"_s, vol, Qt::CaseInsensitive);
        url.replace(u"%pag%"_s, pag, Qt::CaseInsensitive);
        return url;
    }
    return ReplaceDoi(DoiResolverPattern(), Doi);
}
