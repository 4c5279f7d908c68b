/*
 * Checks how names are accepted, quoted and matched before they reach a statement; each sample
 * name goes through the boolean test, the throwing check and its plain form, so the three must
 * agree.
 */
#include "core/error.h"
#include "db/identifiers.h"
#include "db/params.h"

#include <gtest/gtest.h>

using namespace platform::db;

TEST(Identifiers, OnlyPlainNamesPass) {
    // At most three dotted parts pass, each starting with an ASCII letter: A.B.C is accepted,
    // while A.B.C.D, the empty last part of "A." and _A are refused.
    const struct {
        const char* name;
        bool ok;
    } cases[] = {
        {"CODIGO", true},          {"TARVO_VEN.PEDIDO", true}, {"A.B.C", true},      {"SEQ$1#", true},
        {"", false},               {"1ABC", false},            {"A B", false},       {"A;DROP", false},
        {"A.B.C.D", false},        {"X'--", false},            {"\"Nome\"", false},  {"AÇÃO", false},
        {"A.", false},             {"_A", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isQualifiedIdentifier(QString::fromUtf8(c.name)), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_THROW(requireIdentifier(QString::fromUtf8(c.name)), platform::Error) << c.name;
        }
        // A plain identifier has no dot.
        const bool plain = c.ok && !QString::fromUtf8(c.name).contains(QLatin1Char('.'));
        if (plain)
            EXPECT_EQ(requireIdentifier(QString::fromUtf8(c.name), IdentifierForm::Plain), QString::fromUtf8(c.name));
        else
            EXPECT_THROW(requireIdentifier(QString::fromUtf8(c.name), IdentifierForm::Plain), platform::Error) << c.name;
    }
    EXPECT_EQ(quoteIdentifier(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}

TEST(Params, NamesMatchWithoutCaseOrColon) {
    Params p{{QStringLiteral(":Empresa"), 1}};
    // Both spellings lead to one key, so this replaces the 1 with 2 and names() still holds a
    // single entry, in upper case without its colon.
    p.set(QStringLiteral("EMPRESA"), 2);
    EXPECT_EQ(p.names(), QStringList{QStringLiteral("EMPRESA")});
    EXPECT_EQ(p.value(QStringLiteral("empresa")), QVariant(2));
    EXPECT_FALSE(p.contains(QStringLiteral("outra")));
}
