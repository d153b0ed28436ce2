#pragma once

#include <QString>

class TJournalItem;
class TIniFile;

// The address of the public DOI resolver with "%doi%" in the place of the DOI.
QString DefaultDoiResolver();

// Whether Pattern may serve as DOI resolver: an http or https address with a host that holds
// "%doi%" (any letter case). Anything else (another scheme, no host, no placeholder) would send
// a DOI somewhere the user never meant, so it is refused.
bool IsValidDoiResolver(const QString &Pattern);

// The resolver pattern in use. It starts as DefaultDoiResolver(); an institution's proxy or a
// local server can stand in through SetDoiResolverPattern. A pattern that IsValidDoiResolver
// refuses leaves the default in place (false).
QString DoiResolverPattern();
bool SetDoiResolverPattern(const QString &Pattern);

// The network settings of the section "Config": "DoiResolver", "ConnectTimeout" and
// "IdleTimeout" (seconds, 1 to 600, default 20).
struct TNetOptions
{
    QString DoiResolver = DefaultDoiResolver();
    int ConnectTimeout = 20;
    int IdleTimeout = 20;

    void ReadFromIni(const TIniFile &Ini);
    void WriteToIni(TIniFile &Ini) const;
};

// Pattern with every "%doi%" (any letter case) replaced by Doi; empty unless both are non-empty
// and the pattern holds the placeholder.
QString ReplaceDoi(const QString &Pattern, const QString &Doi);

// The web address of an article: from the journal's address pattern with volume and first
// page, or through the DOI resolver. Only the leading letters and digits of Volume and Pages
// are used. Empty when neither way gives an address.
QString ArticleUrl(const TJournalItem &Journal, const QString &Volume, const QString &Pages,
                   const QString &Doi);
