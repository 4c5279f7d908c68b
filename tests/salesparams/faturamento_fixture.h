/*
 * Opens company 1's parameter row and keeps it in edit, so that tests can set columns, run the
 * before-post checks and read back what the dialogs logged. SetUp stores the parameters, abre()
 * opens the row and builds the context over it, and only then can grava() and campo() be called.
 * The derived fixture stores its values first, then builds the editor over that same row.
 */
#pragma once
// The tab "Faturamento" under test: the company's parameter row in edit, its save checks without a
// screen, and the editor shown over that row.

#include "quarnet_fixture.h"

#include "U_Global_Library.h"
#include "U_ParametrosVendaDetalhe.h"
#include "U_RotinasBancoXE.h"
#include "catalogo_parametros.h"
#include "gravacao_parametros.h"

#include "core/error.h"
#include "support/parametros.h"

namespace testsupport {

using Valores = QList<std::pair<QString, QVariant>>;

struct AbaFaturamento : QuarnetFixture {
    std::unique_ptr<platform::db::Query> linha;
    // Declared after linha, which it is built over, so it is destroyed first.
    std::unique_ptr<ContextoSemEditor> ctx;

    void SetUp() override {
        conectaAna();
        gravaParametros(*host, 1);
    }

    platform::db::Query& abre(const Valores& valores = {}) {
        linha = std::make_unique<platform::db::Query>(&Global_Library->DBXConnection(), catalogo_parametros::sqlConsulta());
        usaTiposXE(*linha);
        linha->Open();
        EXPECT_TRUE(linha->Locate(QStringLiteral("CODIGO_EMPRESA"), 1));
        linha->Edit();
        for (const auto& [coluna, valor] : valores)
            linha->FieldByName(coluna).setValue(valor);
        ctx = std::make_unique<ContextoSemEditor>(Global_Library->DBXConnection(), *linha);
        return *linha;
    }

    // Calls the checks directly, without a Post. A refusal arrives as an Abort and is swallowed
    // here; the log is cleared first, so the result covers this call alone.
    QString grava() {
        dialogos.clearShown();
        try {
            MainTableBeforePost(*ctx);
        } catch (const platform::Abort&) {
        }
        return dialogos.logLines().join(QLatin1Char('\n'));
    }

    QVariant campo(const QString& coluna) { return linha->FieldByName(coluna).Value(); }

    void metodoFaturamento(const QString& metodo) {
        host->execute(QStringLiteral("UPDATE TARVO.CONFIG_TARVO SET CALCULO_FATURAMENTO = :M"), {{QStringLiteral("M"), metodo}});
    }
};

// The editor over company 1's row, shown (not modal).
struct EditorFaturamento : AbaFaturamento {
    std::unique_ptr<TF_ParametrosVendaDetalhe> ed;

    TF_ParametrosVendaDetalhe& mostra(const QMap<QString, QVariant>& valores = {}) {
        // Stored before abre() reads the row, so the editor sees them as database values, not as
        // pending edits.
        gravaParametros(*host, 1, valores);
        abre();
        ed = std::make_unique<TF_ParametrosVendaDetalhe>(*linha);
        F_ParametrosVendaDetalhe = ed.get();
        ed->show();
        return *ed;
    }
    void TearDown() override {
        if (ed)
            ed->hide();
        F_ParametrosVendaDetalhe = nullptr;
    }
};

}  // namespace testsupport
