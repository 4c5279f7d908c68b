#pragma once
// A company of its own (code 7) on the demo database, with the rows the route screen's lists join,
// and helpers that add orders and items to it.

#include "support/host_fixture.h"
#include "support/parametros.h"

#include "U_IntegracaoPedidosRoteirizacao.h"
#include "library_frame.h"
#include "progresso.h"

#include "core/clock.h"
#include "text/windows1252.h"
#include "ui/scripted_dialogs.h"

#include <QApplication>
#include <QTableView>
#include <QToolButton>
#include <QFile>

#include <QMap>
#include <gtest/gtest.h>

namespace testrouting {

using Linha = QMap<QString, QVariant>;

inline void insere(platform::db::Session& db, const QString& tabela, const Linha& linha) {
    platform::db::Params params;
    QStringList colunas, valores;
    for (auto it = linha.cbegin(); it != linha.cend(); ++it) {
        colunas << it.key();
        valores << QLatin1Char(':') + it.key();
        params.set(it.key(), it.value());
    }
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(tabela, colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))),
               params);
}

// The lines of a written text file; none when it cannot be read.
inline QStringList linhasArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? platform::text::splitLines(f.readAll()) : QStringList();
}

// "order|file" of each recorded order from `primeiro` on, by order.
inline QStringList pedidosRegistrados(platform::db::Session& db, qint64 primeiro) {
    const auto r = db.run(QStringLiteral("SELECT SEQUENCIAL_PEDIDO, NOME_ARQUIVO FROM TARVO_VEN.PEDIDO_INTEGRACAO "
                                         "WHERE SEQUENCIAL_PEDIDO >= :P ORDER BY 1"),
                          {{QStringLiteral("P"), primeiro}});
    QStringList out;
    for (const auto& l : r.rows)
        out << l.value(0).toString() + u'|' + l.value(1).toString();
    return out;
}

struct SemProgresso : Progresso {
    void inicia(int, const QString&) override {}
    void avanca(const QString&) override {}
    void posiciona(int, const QString&) override {}
    void termina() override {}
};

inline Linha com(Linha base, const Linha& mudancas) {
    for (auto it = mudancas.cbegin(); it != mudancas.cend(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

// Each row of the grid `nome` in `janela`, its cells joined by "|"; none when there is no such grid.
inline QStringList linhasGrade(const QWidget& janela, const QString& nome) {
    QStringList linhas;
    const auto* grade = janela.findChild<QTableView*>(nome);
    for (int r = 0; grade && r < grade->model()->rowCount(); ++r) {
        QStringList celulas;
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            celulas << grade->model()->index(r, c).data().toString();
        linhas << celulas.join(u'|');
    }
    return linhas;
}

// The route screen shown, its list filled by "Localizar" when `localiza`, with no dialog left recorded.
inline std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> abreTela(platform::ui::ScriptedDialogService& dialogs,
                                                                  bool localiza = true) {
    auto tela = std::make_unique<TF_IntegracaoPedidosRoteirizacao>();
    tela->show();
    QApplication::processEvents();
    if (localiza)
        tela->B_Localizar->click();
    dialogs.clearShown();
    return tela;
}

struct RoteirizacaoFixture : ::testing::Test {
    static constexpr int kEmpresa = 7;
    std::unique_ptr<platform::db::Session> db = testsupport::demoSession();
    platform::ui::ScriptedDialogService dialogs;
    platform::ui::ScopedDialogs escopo{dialogs};
    int proximoItem = 95001;

    void SetUp() override {
        platform::Clock::fix(QDateTime(QDate(2026, 12, 16), QTime(14, 30, 5)));
        InicializaBiblioteca();
        DBSyncBiblioteca(db.get());
        insere(*db, QStringLiteral("TARVO_FIS.EMPRESA"),
               {{QStringLiteral("CODIGO_EMPRESA"), kEmpresa}, {QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("FRIGORÍFICO SÃO JOÃO LTDA")}});
        insere(*db, QStringLiteral("TARVO.USUARIO_EMPRESA"),
               {{QStringLiteral("USUARIO"), QStringLiteral("TARVO")}, {QStringLiteral("CODIGO_EMPRESA"), kEmpresa}});
        testsupport::gravaParametros(*db, kEmpresa, {{QStringLiteral("ROTEIRIZAR_PEDIDOS"), QStringLiteral("A")},
                                                     {QStringLiteral("ROTEIRIZAR_PEDIDOS_FILTRO"), QStringLiteral("E")}});
        db->execute(QStringLiteral("BEGIN TARVO.PKG_TARVO.SET_EMPRESA(7); END;"));
    }
    void TearDown() override {
        LibExitBiblioteca();
        platform::Clock::release();
    }

    // A closed order of the company issued 10/12/2026 to demo client 101 (GO), representative 1,
    // category 1; `mudancas` over it.
    void pedido(int sequencial, const Linha& mudancas = {}) {
        insere(*db, QStringLiteral("TARVO_VEN.PEDIDO"),
               com({{QStringLiteral("SEQUENCIAL_PEDIDO"), sequencial},
                    {QStringLiteral("CODIGO_EMPRESA"), kEmpresa},
                    {QStringLiteral("CODIGO_CLIENTE"), 101},
                    {QStringLiteral("CODIGO_REPRESENTANTE"), 1},
                    {QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"), 1},
                    {QStringLiteral("DATA_EMISSAO"), QDateTime(QDate(2026, 12, 10), QTime(0, 0))},
                    {QStringLiteral("SITUACAO"), QStringLiteral("A")},
                    {QStringLiteral("FECHADO"), 1}},
                   mudancas));
    }
    // An unshipped item of product 1 (KG, net weight 1.2) counted in kilograms: 10 at 2.
    void item(int pedido, const Linha& mudancas = {}) {
        insere(*db, QStringLiteral("TARVO_VEN.ITEM_PEDIDO"),
               com({{QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"), proximoItem++},
                    {QStringLiteral("SEQUENCIAL_PEDIDO"), pedido},
                    {QStringLiteral("SEQUENCIAL_PRODUTO"), 1},
                    {QStringLiteral("QUANTIDADE"), 10},
                    {QStringLiteral("VALOR_UNITARIO"), 2},
                    {QStringLiteral("TIPO_UNIDADE_MEDIDA"), QStringLiteral("KG")},
                    {QStringLiteral("EXPEDIDO"), 0}},
                   mudancas));
    }
};

}  // namespace testrouting
