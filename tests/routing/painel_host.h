#pragma once
// The trip panel as the host's billing screen opens it, run through tarvo-host against a fake
// peer: the peer's script of one answer per route, the run itself and what the peer received.

#include "support/fake_peer.h"
#include "support/host_program.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <tuple>

namespace painelhost {

// Method, path, status, body.
using Rota = std::tuple<const char*, const char*, int, const char*>;

inline QByteArray roteiro(const QList<Rota>& rotas) {
    QJsonArray lista;
    for (const auto& [metodo, caminho, status, corpo] : rotas) {
        QJsonObject resposta{{QStringLiteral("status"), status}, {QStringLiteral("body"), QString::fromUtf8(corpo)}};
        lista.append(QJsonObject{{QStringLiteral("method"), QString::fromUtf8(metodo)},
                                 {QStringLiteral("path"), QString::fromUtf8(caminho)},
                                 {QStringLiteral("answers"), QJsonArray{resposta}}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("routes"), lista}}).toJson(QJsonDocument::Compact);
}

// "METHOD path" of every request the peer received, in order.
inline QStringList pedidos(const testsupport::FakePeer& peer) {
    QStringList out;
    for (const QJsonObject& req : peer.records())
        out << req.value(u"method").toString() + QLatin1Char(' ') + req.value(u"path").toString();
    return out;
}

// What a run of the panel needs: the catalogue API pointed at the peer (under `caminho`), the
// company and the trip.
struct Chamada {
    int api;
    const char* caminho;
    int empresa;
    int romaneio;
};

// One run of the billing screen's call with `script` of clicks and `respostas` to its questions,
// at 05/03/2024 10:00:00; the LOG lines it painted ("colour<TAB>text").
inline QStringList executa(const testsupport::HostFolder& dir, const testsupport::FakePeer& peer, const Chamada& c,
                           const QString& script, const QString& respostas = {}, const QStringList& extras = {}) {
    EXPECT_TRUE(peer.error().isEmpty()) << peer.error().toStdString();
    EXPECT_EQ(dir.run({QStringLiteral("--sql"), QStringLiteral("UPDATE TARVO_MAT.INTEGRACAO_API SET URL = '%1' WHERE ID_INTEGRACAO_API = %2")
                                                    .arg(peer.url(QString::fromUtf8(c.caminho)).toString()).arg(c.api)}).code, 0);
    EXPECT_TRUE(dir.write("s.txt", script));
    EXPECT_TRUE(dir.write("a.txt", respostas));
    const QStringList args{QStringLiteral("--fixed-clock"), QStringLiteral("05/03/2024 10:00:00"), QStringLiteral("--plugin"),
                           QStringLiteral(QUARNET3_LIBRARY), QStringLiteral("--call"), QStringLiteral("HostMonitoramentoViagens"),
                           QStringLiteral("--arg-line"), QStringLiteral("EMPRESA=%1").arg(c.empresa), QStringLiteral("--arg-line"),
                           QStringLiteral("ROMANEIO=%1").arg(c.romaneio), QStringLiteral("--modal"), QStringLiteral("--ui-script"),
                           dir.path("s.txt"), QStringLiteral("--answers"), dir.path("a.txt"), QStringLiteral("--messages"),
                           dir.path("m.txt")};
    const auto r = dir.run(args + extras);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    QStringList log;
    for (const QString& linha : dir.read("m.txt").value_or(QString()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (linha.startsWith(QLatin1String("LOG\t")))
            log << linha.mid(4);
    return log;
}

}  // namespace painelhost
