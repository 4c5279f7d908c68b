#pragma once
// A fake Ravex 2.0 peer for the trip-monitoring tests: API 1 of the demo catalogue pointed at it,
// the deployment's Ravex login set, and the requests it received.

#include "json_campos.h"
#include "platform/text/printers.h"

#include "db/session.h"
#include "support/fake_peer.h"
#include "support/scoped_setting.h"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

inline monitoring::Json resposta(int status, const char* corpo) {
    return monitoring::Json{{"status", status}, {"body", corpo}};
}

struct Requisicao {
    QString metodo, caminho, corpo;
};

struct PeerRavex {
    ScopedSetting usuario{"RAVEX_USERNAME", QStringLiteral("demo@example.com")};
    ScopedSetting senha{"RAVEX_PASSWORD", QStringLiteral("segredo")};
    std::unique_ptr<FakePeer> peer;

    // A new peer on `script`, API 1 of `db` pointed at it.
    void usaPeer(platform::db::Session& db, const QByteArray& script) {
        peer = std::make_unique<FakePeer>(script);
        ASSERT_TRUE(peer->error().isEmpty()) << peer->error().toStdString();
        db.execute(QStringLiteral("UPDATE TARVO_MAT.INTEGRACAO_API SET URL = :URL WHERE ID_INTEGRACAO_API = 1"),
                   {{QStringLiteral("URL"), peer->url(QStringLiteral("/ravex/api")).toString()}});
    }

    QList<Requisicao> requisicoes() const {
        QList<Requisicao> out;
        for (const QJsonObject& r : peer->records())
            out.append({r.value(u"method").toString(), r.value(u"path").toString(), r.value(u"body").toString()});
        return out;
    }
};

}  // namespace testsupport
