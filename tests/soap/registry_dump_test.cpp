// The dump of a library's SOAP registries, checked against the golden file; the libraries'
// registries kept apart in one process.
#include "soap_fixture.h"

#include "soap/common/registro_contratos.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QMap>
#include <QTemporaryDir>

namespace {

QByteArray golden() {
    QFile f(QStringLiteral(TEST_FIXTURES_DIR "/soap/registros_soap.tsv"));
    // An unreadable file gives an empty result, which is why the first test asserts that there is
    // content before comparing anything.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // The marker differs from the empty result of golden(), so two files that cannot be read never
    // pass as equal.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The golden dump with every unit's counter at `counter`.
QByteArray goldenWithCounters(int counter) {
    QList<QByteArray> lines = golden().split('\n');
    for (QByteArray& line : lines) {
        QList<QByteArray> fields = line.split('\t');
        // Only UNIT lines have the counter in their third field. Splitting and joining with the
        // same separators leaves the other bytes as they were, including a final line break.
        if (fields.size() > 2 && fields[0] == "UNIT") {
            fields[2] = QByteArray::number(counter);
            line = fields.join('\t');
        }
    }
    return lines.join('\n');
}

QByteArray libraryDump() {
    // Built without arguments, this refers to the process's own registries, which the registration
    // and finalization calls in these tests work on.
    const RegistrosSoap r;
    return platform::soap::registryDump(resumoUnidadesSoap(), r.interfaces, r.tipos);
}

}  // namespace

TEST(SoapRegistryDump, TheSequenceAgainOrAfterTheFinalizationsChangesOnlyTheCounters) {
    ASSERT_FALSE(golden().isEmpty());
    // Other tests in this process may have registered already, so the counters are first brought
    // back up to zero. The first unit stands for the rest because the sequence runs them together,
    // and the empty check protects front().
    while (!resumoUnidadesSoap().isEmpty() && resumoUnidadesSoap().front().counter < 0)
        FinalizaContratosSoap();
    RegistraContratosSoap();
    EXPECT_EQ(libraryDump(), golden());
    // The counters are no longer zero, so the units only count down from -1 to -2 and the
    // registered content stays as it was.
    RegistraContratosSoap();
    EXPECT_EQ(libraryDump(), goldenWithCounters(-2));
    FinalizaContratosSoap();
    FinalizaContratosSoap();
    // Two finalizations have brought the counters back to 0, so the units register again. The
    // entries still exist and are not doubled, which leaves the dump equal to the golden one with
    // counters at -1.
    RegistraContratosSoap();
    EXPECT_EQ(libraryDump(), golden());
}

TEST(SoapRegistryDump, LinesPerUnitAndKindAreTheContractsFigures) {
    // Lines of each kind a unit adds: its interfaces with their methods and parameters, its type
    // entries with their lines. The four family units together register the shared model, the load
    // contract's own types and the load, NF-e, CT-e and MDF-e interfaces.
    struct Figures {
        int interfaces, methods, params, classes, elements, enums, arrays, strings, props, members, items, propNames;
        bool operator==(const Figures&) const = default;
    };
    const QMap<QString, Figures> expected = {
        {QStringLiteral("WSIntegracaoRavex"), {3, 49, 0, 31, 4, 0, 16, 0, 346, 0, 16, 6}},
        {QStringLiteral("WSIntegracaoSafeTrace"), {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {QStringLiteral("family"), {4, 188, 407, 295, 295, 105, 109, 0, 2539, 739, 109, 142}},
        {QStringLiteral("InvoiceCareServices1"), {1, 2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0}},
        {QStringLiteral("WS_MDE"), {1, 9, 0, 1, 0, 0, 1, 0, 14, 0, 1, 0}},
        {QStringLiteral("WS_PamCard"), {1, 1, 2, 2, 0, 0, 1, 0, 4, 0, 1, 1}},
        {QStringLiteral("U_AverbacaoSeguroATM"), {1, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {QStringLiteral("WS_CEP"), {1, 9, 0, 1, 0, 0, 1, 0, 6, 0, 1, 0}},
        {QStringLiteral("U_RoterizacaoVisilogWS"), {1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    const QStringList family = {QStringLiteral("WSCargas"), QStringLiteral("WSNFe"), QStringLiteral("WSCTe"),
                                QStringLiteral("WSMDFe")};

    // Interfaces and types appear in load order, so each unit's lines follow from its UNIT counts.
    QStringList typeOwner, interfaceOwner;
    QStringList units;
    QMap<QString, Figures> counted;
    const QStringList lines = QString::fromUtf8(golden()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList f = line.split(u'\t');
        if (f[0] != u"UNIT")
            continue;
        const QString owner = family.contains(f[1]) ? QStringLiteral("family") : f[1];
        units << f[1];
        // Field 3 is the unit's number of interfaces and field 4 its number of types. Each list
        // gets one owner per item, so a position in load order leads to the unit.
        for (int i = 0; i < f[3].toInt(); ++i)
            interfaceOwner << owner;
        for (int i = 0; i < f[4].toInt(); ++i)
            typeOwner << owner;
        // Naming the key creates a row of zeros, so a unit that registers nothing still takes part
        // in the comparison of keys.
        counted[owner];
    }
    EXPECT_EQ(units, unidadesSoap());
    int standard = 0, interfaceIndex = -1;
    QString typeUnit;
    for (const QString& line : lines) {
        const QStringList f = line.split(u'\t');
        const QString& kind = f[0];
        if (kind == u"INTERFACE") {
            // The index starts at -1 and moves on before use, so METHOD and PARAM lines that
            // follow belong to this interface. One beyond the announced number goes to "?", which
            // the key comparison then reports.
            ++counted[interfaceOwner.value(++interfaceIndex, QStringLiteral("?"))].interfaces;
        } else if (kind == u"METHOD" || kind == u"PARAM") {
            Figures& c = counted[interfaceOwner.value(interfaceIndex, QStringLiteral("?"))];
            ++(kind == u"METHOD" ? c.methods : c.params);
        } else if (kind == u"TYPE") {
            const int n = f[1].toInt();
            if (f[2] == u"standard") {
                ++standard;
                typeUnit = QStringLiteral("standard");
                continue;
            }
            // Type numbers start at 1 and include the standard types, which come first. With 10 of
            // those, number 11 gives 11 - 10 - 1 = 0, the first owner.
            typeUnit = typeOwner.value(n - standard - 1, QStringLiteral("?"));
            Figures& c = counted[typeUnit];
            if (f[2] == u"class") ++c.classes;
            else if (f[2] == u"element") ++c.elements;
            else if (f[2] == u"enum") ++c.enums;
            else if (f[2] == u"array") ++c.arrays;
            else if (f[2] == u"string") ++c.strings;
        } else if (typeUnit != u"standard" && kind != u"UNIT") {
            Figures& c = counted[typeUnit];
            if (kind == u"PROP") ++c.props;
            else if (kind == u"MEMBER") ++c.members;
            else if (kind == u"ITEM") ++c.items;
            else if (kind == u"PROPNAME") ++c.propNames;
        }
    }
    EXPECT_EQ(standard, platform::soap::RemotableTypeRegistry().standardTypeCount());
    EXPECT_EQ(counted.keys(), expected.keys());
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_TRUE(counted.value(it.key()) == it.value()) << it.key().toStdString();
}

TEST(SoapRegistryDump, EachLoadedLibraryKeepsItsOwnRegistries) {
    // Both libraries in this process, which has registries of its own too.
    QTemporaryDir dir;
    RegistraContratosSoap();
    // Earlier tests may have left other counters here, so the later comparison uses this snapshot
    // and not the golden file.
    const QByteArray own = libraryDump();

    QLibrary first(QStringLiteral(QUARNET2_LIBRARY)), second(QStringLiteral(QUARNET3_LIBRARY));
    ASSERT_TRUE(first.load()) << first.errorString().toStdString();
    ASSERT_TRUE(second.load()) << second.errorString().toStdString();
    using DumpFn = int (*)(const char*);
    const auto dumpFirst = reinterpret_cast<DumpFn>(first.resolve("SoapRegistryDump"));
    const auto dumpSecond = reinterpret_cast<DumpFn>(second.resolve("SoapRegistryDump"));
    ASSERT_TRUE(dumpFirst && dumpSecond);
    // Different addresses show that two separate libraries are loaded, not one reached through two
    // names.
    EXPECT_NE(dumpFirst, dumpSecond);

    const QString a = dir.filePath(QStringLiteral("a.tsv")), b = dir.filePath(QStringLiteral("b.tsv"));
    EXPECT_EQ(dumpFirst(a.toUtf8().constData()), 0);
    EXPECT_EQ(dumpSecond(b.toUtf8().constData()), 0);
    // The golden counters also have to match, so each library must have run its sequence exactly
    // once by itself.
    EXPECT_EQ(readFile(a), golden());
    EXPECT_EQ(readFile(b), golden());
    // Neither loading the libraries nor dumping them may have touched the registries of this
    // process.
    EXPECT_EQ(libraryDump(), own);

    for (QLibrary* lib : {&second, &first}) {
        // LibExit runs while its library is still loaded, since the address is invalid after
        // unload(). The libraries are taken in the reverse of their load order.
        reinterpret_cast<void (*)()>(lib->resolve("LibExit"))();
        lib->unload();
    }
}
