/*
 * Checks visitableSite, which turns a stored web-site value into a URL that may be opened.
 * Accepted values are trimmed and get the scheme and host lower-cased; a value with no scheme gets
 * http. Any other scheme, local path, drive path, share, bare word or malformed http address fails
 * with a fixed message that quotes the value.
 */
#include "sources/WebSite.h"

#include "TestSupport.h"

using namespace tw;
using namespace Qt::StringLiterals;

namespace {

TEST(SourcesWebSiteTest, OnlyWebAddressesAreOpened)
{
    // value, the address opened
    const std::pair<QString, QString> accepted[] = {
        {u"http://www.example.org/archive?id=3"_s, u"http://www.example.org/archive?id=3"_s},
        {u"HTTPS://Example.org"_s, u"https://example.org"_s},
        {u"  https://example.org/  "_s, u"https://example.org/"_s},
        {u"www.example.org"_s, u"http://www.example.org"_s},
        {u"example.org:8080/list"_s, u"http://example.org:8080/list"_s},
        {u"localhost:8080"_s, u"http://localhost:8080"_s},
        {u"www.müller-archiv.de"_s, u"http://www.müller-archiv.de"_s},
    };
    // Each pair is an input and the exact string the returned URL must print as.
    for (const auto& [value, opened] : accepted) {
        auto url = visitableSite(value);
        ASSERT_TRUE(url.ok()) << value.toStdString() << ": " << url.error().message.toStdString();
        EXPECT_EQ(url->toString(), opened) << value.toStdString();
    }

    for (const QString& value :
         {u"file:///etc/passwd"_s, u"/usr/bin/xterm"_s, u"C:\\x.exe"_s, u"javascript:alert(1)"_s,
          u"ftp://ftp.example.org"_s, u"mailto:info@example.org"_s, u"xterm"_s, u"bin/xterm"_s, u"../x.sh"_s,
          u"~/run.sh"_s, u"\\\\server\\share"_s, u"http:///etc/passwd"_s, u"http://"_s, u"www.example.org\\x"_s}) {
        auto url = visitableSite(value);
        ASSERT_FALSE(url.ok()) << value.toStdString();
        // The message quotes the raw input as given, for example "xterm" inside the quotes.
        EXPECT_EQ(url.error().message, u'"' + value + u"\" is not a web address (http or https); it was not opened."_s);
    }
    // Blank and whitespace-only values are rejected too; their message is not checked.
    for (const QString& blank : {QString(), u"  "_s})
        EXPECT_FALSE(visitableSite(blank).ok());
}

}  // namespace
