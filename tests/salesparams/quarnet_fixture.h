#pragma once
// Quarnet started in the test process over a host database file with the user "ana" (password
// "a=b c", companies 1 and 3); the host's own session works for company 1.

#include "C_PesquisaGlobalXE.h"
#include "U_Global_Library.h"
#include "U_ParametrosVendaDetalhe.h"
#include "abas_editor.h"
#include "catalogo_parametros.h"
#include "gravacao_parametros.h"
#include "biblioteca_xe.h"

#include "core/clock.h"
#include "core/error.h"
#include "db/query.h"
#include "db/routine_registry.h"
#include "host/host_database.h"
#include "host/user_model.h"
#include "ui/data_controls.h"
#include "ui/scripted_dialogs.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace testsupport {

struct ChamadaRotina {
    bool host;
    QString rotina;
    platform::db::RoutineArgs argumentos;
};

struct QuarnetFixture : ::testing::Test {
    QTemporaryDir pasta;
    QString banco = pasta.filePath(QStringLiteral("q.db"));
    std::unique_ptr<platform::db::Session> host;
    platform::ui::ScriptedDialogService dialogos;
    platform::ui::ScopedDialogs emUso{dialogos};
    QList<ChamadaRotina> chamadas;

    QuarnetFixture() {
        qputenv("TARVO_ROLE_PASSWORD", "Papel123");
        host = host::openSession(banco);
        host::installSchema(*host);
        host::installDemoData(*host);
        host::users::criaUsuario(*host, QStringLiteral("ana"), QStringLiteral("a=b c"));
        host::users::defineEmpresas(*host, QStringLiteral("ana"), {1, 3});
        host->execute(QStringLiteral("BEGIN TARVO.PKG_TARVO.SET_EMPRESA(1); END;"));
        platform::db::RoutineRegistry::setCallObserver(
            [this](platform::db::Session& s, const QString& nome, const platform::db::RoutineArgs& args,
                   const QString&) { chamadas.append({&s == host.get(), nome, args}); });
        iniciaQuarnet();
    }
    ~QuarnetFixture() override {
        encerraQuarnet();
        platform::db::RoutineRegistry::setCallObserver({});
        platform::Clock::release();
        qunsetenv("TARVO_ROLE_PASSWORD");
    }

    QByteArray texto(const QString& senha, const QString& extra = {}) const {
        return (QStringLiteral("SERVER NAME=") + banco + QStringLiteral("\r\nUSER NAME=ana\r\nPASSWORD=") + senha +
                QStringLiteral("\r\n") + extra)
            .toUtf8();
    }
    void conectaAna() { DBSyncXEBiblioteca(texto(QStringLiteral("a=b c")).constData()); }

    // Each statement that applies `q`'s updates goes to `comandos` as "SQL | NAME=value ...".
    static void registraComandos(platform::db::Query& q, QStringList& comandos) {
        q.StatementLog = [&comandos](const QString& sql, const platform::db::Params& p) {
            QString linha = sql;
            for (const QString& nome : p.names())
                linha += QStringLiteral(" | ") + nome + QLatin1Char('=') + p.value(nome).toString();
            comandos << linha;
        };
    }

    // The calls made on the plug-in's connection, by name.
    QStringList chamadasDoPlugin() const {
        QStringList nomes;
        for (const auto& c : chamadas)
            if (!c.host)
                nomes.append(c.rotina);
        return nomes;
    }
};

// Answers the open search dialog: the first column of every row offered goes to `oferecidos`; the
// row whose first column is `escolha` is chosen, none ("" or not offered) cancels.
inline void respondePesquisa(const QString& escolha, QStringList& oferecidos) {
    TF_PesquisaGlobalXE& d = *F_PesquisaGlobalXE;
    oferecidos.clear();
    for (d.Query.First(); !d.Query.Eof(); d.Query.Next())
        oferecidos << d.Query.Fields(0).AsString();
    if (escolha.isEmpty() || !d.Query.Locate(d.Query.Fields(0).FieldName(), escolha)) {
        d.B_Cancela->click();
        return;
    }
    d.B_OK->click();
}

using Valores = QList<std::pair<QString, QVariant>>;

// Types `texto` into a data edit and leaves it as a person would.
inline void digitaESai(platform::ui::DataEdit* edit, const QString& texto) {
    edit->setText(texto);
    edit->dataLink().userChanged();
    edit->dataLink().leave();
}

// The company's parameter row as the list reads it (display columns included), in edit.
inline std::unique_ptr<platform::db::Query> linhaParametrosEmEdicao(int empresa) {
    auto linha = std::make_unique<platform::db::Query>(&Global_Library->DBXConnection(), catalogo_parametros::sqlConsulta());
    usaTiposXE(*linha);
    linha->Open();
    EXPECT_TRUE(linha->Locate(QStringLiteral("CODIGO_EMPRESA"), empresa)) << empresa;
    linha->Edit();
    return linha;
}

// A company's parameter row in edit: the save's checks run over it without the editor, or the
// editor shown over it.
struct LinhaEmEdicao : QuarnetFixture {
    std::unique_ptr<platform::db::Query> linha;
    std::unique_ptr<ContextoSemEditor> ctx;
    std::unique_ptr<TF_ParametrosVendaDetalhe> ed;

    platform::db::Query& abre(int empresa, const Valores& valores = {}) {
        linha = linhaParametrosEmEdicao(empresa);
        for (const auto& [coluna, valor] : valores)
            linha->FieldByName(coluna).setValue(valor);
        ctx = std::make_unique<ContextoSemEditor>(Global_Library->DBXConnection(), *linha);
        return *linha;
    }

    // The messages of the save, "" when it passes.
    QString grava() {
        dialogos.clearShown();
        try {
            MainTableBeforePost(*ctx);
        } catch (const platform::Abort&) {
        }
        return dialogos.logLines().join(QLatin1Char('\n'));
    }

    QVariant campo(const QString& coluna) { return linha->FieldByName(coluna).Value(); }

    // The editor over the company's row, shown (not modal), after `valores` are stored in the row.
    TF_ParametrosVendaDetalhe& mostraEditor(int empresa, const Valores& valores = {}) {
        for (const auto& [coluna, valor] : valores)
            host->execute(QStringLiteral("UPDATE TARVO_VEN.PARAMETROS SET %1 = :V WHERE CODIGO_EMPRESA = :E").arg(coluna),
                          {{QStringLiteral("V"), valor}, {QStringLiteral("E"), empresa}});
        abre(empresa);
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

    // Writes the value of a lookup's edit and leaves it, on its tab; the messages shown.
    QString digita(const QString& edit, const QVariant& valor) {
        dialogos.clearShown();
        for (const AbaEditor& aba : abasEditor())
            for (const DescritorLookup& l : aba.lookups)
                if (l.edit == edit) {
                    ed->selecionaAba(edit);
                    ed->escreve(l.coluna, valor);
                    try {
                        ed->saiLookup(l);
                    } catch (const platform::Abort&) {
                    }
                    return dialogos.logLines().join(QLatin1Char('\n'));
                }
        ADD_FAILURE() << qPrintable(edit);
        return {};
    }
};

// What "Grava" of a new row wants beyond the defaults: the greatest-accumulation hour, the
// rural-producer series (the default "1" is outside 920 to 969), the cancellation write-off and
// instruction, typed into their edits.
inline void preencheNovaLinha(TF_ParametrosVendaDetalhe& ed) {
    ed.controle<QLineEdit>(QStringLiteral("edtHrExec"))->setText(QStringLiteral("00:00"));
    for (const auto& [edit, texto] : {std::pair{"edtSerieNfeEntProdutorRural", "920"}, std::pair{"edtSerieNfeSaiProdutorRural", "920"},
                                      std::pair{"DBEdit37", "2"}, std::pair{"DBEdit48", "5"}})
        digitaESai(ed.controle<platform::ui::DataEdit>(QString::fromLatin1(edit)), QString::fromLatin1(texto));
}

}  // namespace testsupport
