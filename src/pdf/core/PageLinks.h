#pragma once

#include <QString>
#include <QUrl>

// Prepares a fetched page for the link search: drops every character below code 32 and
// lowers the ASCII capitals of tag and attribute names inside tags. Text between tags,
// comments ("<!") and quoted attribute values keep their letter case, so an address keeps it.
QString NormalizeHtml(const QString &Page);

// On a normalized page: the first "<a ... href="...">" whose link text (trimmed) begins with
// "PDF" in any letter case. Link is the quoted href value as it stands (may be relative).
// Only double-quoted values inside the tag count.
bool FindPdfLink(const QString &Page, QString &Link);

// The target of the first <meta http-equiv="refresh" content="...URL=target"> (written exactly
// so) that names one, trimmed.
bool FindMetaRefresh(const QString &Page, QString &Target);

// Link as found in a page, made absolute against the address the page came from: "&amp;" read
// as "&", relative forms resolved. An empty URL when the result is no http or https address,
// so a page can never lead the program to a local file or another scheme.
QUrl ResolvePageLink(const QUrl &Base, const QString &Link);

// Whether Url is an http or https address with a host.
bool IsWebUrl(const QUrl &Url);
