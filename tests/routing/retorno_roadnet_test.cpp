// The Roadnet return import.

#include "routing_fixture.h"

#include "retorno_roadnet.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using testrouting::insere;
using Shown = platform::ui::ScriptedDialogService::Shown;

// Runs the importer on small text files in a temporary folder and judges it by its return value,
// the recorded dialogs and the rows left in the database. The vehicles and orders that the sample
// lines name are added first, so a good line finds both.
struct RetornoRoadnet : testrouting::RoteirizacaoFixture {
    QTemporaryDir pasta;
    ImportadorRoadnet importador;

    void SetUp() override {
        RoteirizacaoFixture::SetUp();
        // The plates are stored with a hyphen while the sample lines write "ABC 1234" and
        // "XYZ9999", so finding vehicles 70 and 71 depends on a match that ignores separators.
        for (const auto& [codigo, placa] : {std::pair{70, "ABC-1234"}, std::pair{71, "XYZ-9999"}})
            insere(*db, QStringLiteral("TARVO_FRO.EQUIPAMENTO"),
                   {{QStringLiteral("CODIGO_EQUIPAMENTO"), codigo}, {QStringLiteral("NUMERO_PLACA"), QString::fromUtf8(placa)},
                    {QStringLiteral("ATIVO_INATIVO"), QStringLiteral("A")}});
        for (int p : {98765, 98766, 98767})
            pedido(p);
    }
    // Each call overwrites the same file, so a path returned earlier then holds the new content.
    // The QFile closes when it goes out of scope, which flushes the bytes before the importer
    // opens the path.
    QString arquivo(const QByteArray& conteudo) {
        const QString caminho = pasta.filePath(QStringLiteral("roadnet.txt"));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }
    qint64 listas() {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM TARVO_VEN.ROMANEIO WHERE CODIGO_EMPRESA = 7")).toLongLong();
    }
};

// Fields as the expectations below read them: plate, kilometres, position in the load, date,
// order, route number. The decimal sign is a comma here and a point in kLinha3; both must be
// accepted.
const QByteArray kLinha1 = "ABC 1234;12,5;1;2026-12-17;98765;1\r\n";
const QByteArray kLinha2 = "ABC 1234;12,5;2;2026-12-17;98766;1\r\n";
const QByteArray kLinha3 = "XYZ9999;30.0;1;2026-12-17;98767;2\r\n";

TEST_F(RetornoRoadnet, EachRouteNumberRunIsOneLoadingList) {
    ASSERT_GT(importador.processaRetorno(arquivo(kLinha1 + kLinha2 + kLinha3), kEmpresa), 0);
    EXPECT_EQ(dialogs.shown(), (QList<Shown>{{QStringLiteral("INFORMATION"), QStringLiteral("Arquivo importado com sucesso!")}}));
    EXPECT_EQ(db->run(QStringLiteral("SELECT TIPO_TRANSPORTE, KM_FINAL, VALOR_PEDAGIO, CODIGO_VEICULO FROM TARVO_VEN.ROMANEIO "
                                     "WHERE CODIGO_EMPRESA = 7 ORDER BY SEQUENCIAL_ROMANEIO"))
                  .rows,
              (QList<QVariantList>{{QStringLiteral("PR"), 12.5, qint64{0}, qint64{70}},
                                   {QStringLiteral("PR"), qint64{30}, qint64{0}, qint64{71}}}));
    // The third field fills both the loading and the delivery order, and the plate is kept as the
    // file spells it, not as the vehicle table does.
    EXPECT_EQ(db->run(QStringLiteral("SELECT P.SEQUENCIAL_PEDIDO, P.ORDEM_CARREGAMENTO, P.ORDEM_ENTREGA, V.PLACA "
                                     "FROM TARVO_VEN.PEDIDO P JOIN TARVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO V "
                                     "ON V.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO ORDER BY P.SEQUENCIAL_PEDIDO"))
                  .rows,
              (QList<QVariantList>{{qint64{98765}, qint64{1}, qint64{1}, QStringLiteral("ABC 1234")},
                                   {qint64{98766}, qint64{2}, qint64{2}, QStringLiteral("ABC 1234")},
                                   {qint64{98767}, qint64{1}, qint64{1}, QStringLiteral("XYZ9999")}}));

    // Detaches the orders so the same ones can be imported again. The lists of the first import
    // stay, hence the count is taken as a difference.
    db->execute(QStringLiteral("UPDATE TARVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL"));
    const qint64 antes = listas();
    ASSERT_GT(importador.processaRetorno(arquivo(kLinha1 + kLinha3 + kLinha2), kEmpresa), 0);
    EXPECT_EQ(listas() - antes, 3);  // route numbers 1, 2, 1
}

TEST_F(RetornoRoadnet, ABadLineEndsTheImportWithAnError) {
    const QString erro = QStringLiteral("Não foi possível importar o arquivo. Ocorreu o seguinte erro: ");
    // Several cases put a good line before the bad one, so that a rejected file has something to
    // undo.
    const struct {
        QByteArray conteudo;
        QString mensagem;
    } casos[] = {
        {kLinha1 + "ABC 1234;12,5;2;2026-02-30;98766;1\r\n", erro + QStringLiteral("'2026-02-30' não é uma data válida.")},
        {kLinha1 + "\r\n" + kLinha2, erro + QStringLiteral("A linha 2 do arquivo está vazia.")},
        {kLinha1 + kLinha2 + "\r\n", erro + QStringLiteral("A linha 3 do arquivo está vazia.")},
        {"ABC 1234;;1;2026-12-17;98765;1\r\n", erro + QStringLiteral("'' não é um número válido.")},
        // Read strictly: no "nan", no exponent, whole numbers where the file has them.
        {kLinha1 + "ABC 1234;nan;2;2026-12-17;98766;1\r\n", erro + QStringLiteral("'nan' não é um número válido.")},
        {"ABC 1234;1e300;1;2026-12-17;98765;1\r\n", erro + QStringLiteral("'1e300' não é um número válido.")},
        {"ABC 1234;-inf;1;2026-12-17;98765;1\r\n", erro + QStringLiteral("'-inf' não é um número válido.")},
        {kLinha1 + "ABC 1234;12,5;2;2026-12-17;7006.4;1\r\n", erro + QStringLiteral("'7006.4' não é um número inteiro válido.")},
        {"ABC 1234;12,5;1e300;2026-12-17;98765;1\r\n", erro + QStringLiteral("'1e300' não é um número inteiro válido.")},
        {"ABC 1234;12,5;1;2026-12-17;98765;nan\r\n", erro + QStringLiteral("'nan' não é um número inteiro válido.")},
        {"ABC 1234;12,5;1;2026-12-17;98765;99999999999999999999\r\n",
         erro + QStringLiteral("'99999999999999999999' não é um número inteiro válido.")},
    };
    for (const auto& c : casos) {
        dialogs.clearShown();
        EXPECT_EQ(importador.processaRetorno(arquivo(c.conteudo), kEmpresa), -1) << c.conteudo.constData();
        EXPECT_EQ(dialogs.shown(), (QList<Shown>{{QStringLiteral("ERROR"), c.mensagem}})) << c.conteudo.constData();
    }
    // The cases share one database, so rows left behind by an earlier one would show here.
    EXPECT_EQ(listas(), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM TARVO_VEN.RETORNO_ROTEIRIZADOR")), qint64{0});
}

}  // namespace
