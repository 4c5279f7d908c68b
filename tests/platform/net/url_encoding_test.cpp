// Values in query strings, form bodies and path segments.

#include "net/url_encoding.h"

#include <gtest/gtest.h>

using namespace platform::net;

TEST(UrlEncoding, KeepsEachValueInsideItsField) {
    // Unescaped, "&" and "=" would start new fields and a form decoder would read "+" as a space.
    // Fields keep the order given.
    EXPECT_EQ(formEncoded({{QStringLiteral("password"), QStringLiteral("a&b=c+d")},
                           {QStringLiteral("username"), QStringLiteral("u")},
                           {QStringLiteral("grant_type"), QStringLiteral("password")}}),
              "password=a%26b%3Dc%2Bd&username=u&grant_type=password");
    // Non-ASCII text is escaped as UTF-8 bytes, and a space becomes %20, not "+".
    EXPECT_EQ(formEncoded({{QStringLiteral("q"), QStringLiteral("São Paulo?#%")}}), "q=S%C3%A3o%20Paulo%3F%23%25");

    const QUrl url = withQuery(QUrl(QStringLiteral("https://edoc.example:8443/conscad")),
                               {{QStringLiteral("CNPJConsCad"), QStringLiteral("11.222.333/0001-81")},
                                {QStringLiteral("UF"), QStringLiteral("SP")}});
    EXPECT_EQ(url.toEncoded(), "https://edoc.example:8443/conscad?CNPJConsCad=11.222.333/0001-81&UF=SP");

    // A slash may stay in a query, as above, but inside a path it would split the segment.
    EXPECT_EQ(pathSegment(QStringLiteral("11.222.333/0001-81")), u"11.222.333%2F0001-81");
    EXPECT_EQ(pathSegment(QStringLiteral("a b?c#d~e_f")), u"a%20b%3Fc%23d~e_f");
    const QUrl withSegment(QStringLiteral("https://api.example/rotas/") + pathSegment(QStringLiteral("../x/y")));
    // With its slashes escaped, "../" is no longer a step up, so the value stays below /rotas/.
    EXPECT_EQ(withSegment.toEncoded(), "https://api.example/rotas/..%2Fx%2Fy");
}
