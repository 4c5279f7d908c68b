#pragma once
// The trip panel run through tarvo-host as the billing screen opens it, against a fake peer.

#include "support/fake_peer.h"
#include "support/host_program.h"

#include <gtest/gtest.h>

namespace testsupport {

// Where the panel's company, trip and API are, and which base path the peer serves.
struct ChamadaPainel {
    int empresa;
    int romaneio;
    int api;
    const char* caminhoApi;  // "/pathfind/api", "/ravex/api" ...
};

// One run: API `api` pointed at `peer`, the billing screen's call with `script` of clicks and the
// dialog `respostas`; the LOG lines it painted (colour, tab, text).
inline QStringList executaPainel(const HostFolder& dir, const ChamadaPainel& c, const FakePeer& peer, const QString& script,
                                 const QString& respostas = {}, const QStringList& extras = {}) {
    EXPECT_TRUE(peer.error().isEmpty()) << peer.error().toStdString();
    EXPECT_EQ(dir.run({QStringLiteral("--sql"), QStringLiteral("UPDATE TARVO_MAT.INTEGRACAO_API SET URL = '%1' WHERE ID_INTEGRACAO_API = %2")
                                                    .arg(peer.url(QString::fromUtf8(c.caminhoApi)).toString())
                                                    .arg(c.api)})
                  .code,
              0);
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

// "METHOD path" of every request the peer received, in order.
inline QStringList chamadasPeer(const FakePeer& peer) {
    QStringList out;
    for (const QJsonObject& req : peer.records())
        out << req.value(u"method").toString() + QLatin1Char(' ') + req.value(u"path").toString();
    return out;
}

}  // namespace testsupport
