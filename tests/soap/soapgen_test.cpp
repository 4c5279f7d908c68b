// soapgen refuses schema files it cannot read as written, naming the file and line.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

TEST(Soapgen, RefusesWhatItCannotReadNamingTheLine) {
    const struct {
        const char* schema;
        const char* error;
    } cases[] = {
        {"group G\ninterface I unit U\n", "x.schema:2: interface <Name> unit <Unit> guid <GUID>"},
        {"group G\ninterface I unit U guid {1}\n    Op a:string var\n", "x.schema:3: 'var', 'out' or 'nullable' without a parameter"},
        {"group G\ninterface I unit U guid {1}\n    Op nullable a:string\n",
         "x.schema:3: only a value parameter is marked nullable, not a"},
        {"group G\ninterface I unit U guid {1}\n    Op a\n", "x.schema:3: a parameter is written <name>:<type>, not 'a'"},
        {"group G\ninterface I unit U guid {1}\n    Op a:Nada\n", "x.schema:3: unknown type 'Nada'"},
        {"group G\ninterface I unit U guid {1}\n    Op -> string int\n",
         "x.schema:3: '->' is followed by the result type and nothing else"},
        {"group G\nnamespace U lugar\n", "x.schema:2: unknown namespace role 'lugar'"},
        {"group G\nnamespace U uri\n", "x.schema:2: namespace <unit> uri <URI>"},
        {"group G\nnamespace U service\nstring S by C\n    x string\n",
         "x.schema:4: indented line outside an enum, record, shape or interface"},
        {"group G\nvalues optional\n", "x.schema:2: values required"},
        {"group G\nnamespace U service\nrecord R by C\n    x string\nelement R\n",
         "x.schema:5: R is no record of this file with an element class"},
        {"group G\nnamespace U service\nrecord R by C element\n    x string\nelement R\nelement R\n",
         "x.schema:6: the element class of R is placed twice"},
        {"group G\nnamespace U service\nrecord R by C\n    x string\ninterface I unit U guid {1}\n    Op -> element R\n",
         "x.schema:6: R has no element class"},
        {"group G\nnamespace U service\nrecord R by C\n    x string noitemname\n",
         "x.schema:4: 'noitemname' is for an array whose items travel as elements"},
        {"namespace U\n", "x.schema:1: the file must start with 'group <Name>'"},
        {"group G\nnamespace U service\nrecord R by D\n    x string\n", "x.schema:3: unknown contract 'D'"},
        {"group G\nnamespace U service\nrecord R by C\n    x string\n    x int\n",
         "x.schema:5: property x appears twice in U.R"},
        {"group G\nnamespace A\nrecord T by C\n    x int\nnamespace B\nrecord T by C\n    x int\nrecord R by C\n    y T\n",
         "x.schema:9: 'T' names types of several namespaces; write it with its namespace"},
    };
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("x.schema"));
    for (const auto& c : cases) {
        QFile f(schema);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.schema);
        f.close();
        QProcess p;
        p.start(QStringLiteral(SOAPGEN_BIN),
                {QStringLiteral("--out"), dir.filePath(QStringLiteral("out")), QStringLiteral("--include-prefix"),
                 QStringLiteral("x"), QStringLiteral("--catalogue"), QStringLiteral("f"),
                 QStringLiteral("--catalogue-header"), QStringLiteral("h.h"), QStringLiteral("--contracts"),
                 QStringLiteral("C"), schema});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 1) << c.schema;
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), QStringLiteral("soapgen: ") + QString::fromUtf8(c.error) + u'\n')
            << c.schema;
    }
}
