#include "sources/WebSite.h"

#include <QRegularExpression>

namespace tw {

namespace {

Error notAWebAddress(const QString& value)
{
    return makeError(ErrorCode::BadValue,
                     u'"' + value + QStringLiteral("\" is not a web address (http or https); it was not opened."));
}

// A host name of at least two labels ("example.org"), "localhost" or an
// IPv4 address, with an optional port. One bare word or anything that looks
// like a path is not taken for a host.
bool looksLikeHost(const QString& hostAndPort)
{
    static const QRegularExpression host(QStringLiteral("^(?:localhost|[\\p{L}\\p{N}](?:[\\p{L}\\p{N}-]*[\\p{L}\\p{N}])"
                                                        "?(?:\\.[\\p{L}\\p{N}](?:[\\p{L}\\p{N}-]*[\\p{L}\\p{N}])?)+)"
                                                        "(?::\\d{1,5})?$"));
    return host.match(hostAndPort).hasMatch();
}

Result<QUrl> webUrl(const QString& text, const QString& value)
{
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return notAWebAddress(value);
    return url;
}

}  // namespace

Result<QUrl> visitableSite(const QString& value)
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        return makeError(ErrorCode::BadValue, QStringLiteral("There is no web site address to visit."));
    // Backslashes belong to paths of other systems, never to an address
    // typed for a browser; some handlers would read them as a path.
    if (text.contains(u'\\'))
        return notAWebAddress(value);

    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch hasScheme = scheme.match(text);
    if (hasScheme.hasMatch()) {
        const QString name = hasScheme.captured(1).toLower();
        if (name == u"http" || name == u"https")
            return webUrl(text, value);
    }
    // Without an http or https scheme only a bare host is accepted, with
    // an optional port and path ("www.example.org:8080/list"); "mailto:",
    // "file:", "C:" and the like fail the host test.
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[/?#]")));
    if (!looksLikeHost(end < 0 ? text : text.left(end)))
        return notAWebAddress(value);
    return webUrl(QStringLiteral("http://") + text, value);
}

}  // namespace tw
