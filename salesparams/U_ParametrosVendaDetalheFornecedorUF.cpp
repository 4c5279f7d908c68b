/*
 * Maintains a company's list of suppliers, at most one for each state. Showing the form opens the
 * list for the company set beforehand. An addition goes from the supplier search through an
 * active-entity check to an inserted row, whose state and name retornaUF copies from the supplier;
 * the post then triggers Q_parametros_ufBeforePost, which can refuse the row. The query caches its
 * updates, so additions and deletions both finish with gravaLista.
 */
#include "U_ParametrosVendaDetalheFornecedorUF.h"

#include "C_PesquisaGlobalXE.h"
#include "U_Global_Library.h"
#include "U_ParametrosVendaDetalhe.h"
#include "U_RotinasBancoXE.h"
#include "biblioteca_xe.h"
#include "mensagens_editor.h"

#include "core/error.h"
#include "db/session.h"
#include "ui/dialogs.h"
#include "ui/handler_guard.h"
#include "ui/query_grid_model.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using platform::db::Query;
using platform::ui::Button;
using platform::ui::dialogs;
using platform::ui::MessageKind;

namespace {

// The outer join keeps a row in the list even when its supplier is not found; RAZAO_SOCIAL is then
// null.
constexpr auto kLista = R"(SELECT P.ID_PARAMETROS_FORNECEDOR_UF, P.CODIGO_EMPRESA, P.UF, P.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL
  FROM TARVO_VEN.PARAMETROS_FORNECEDOR_UF P
  LEFT JOIN TARVO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = P.CODIGO_FORNECEDOR
 WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA
 ORDER BY P.ID_PARAMETROS_FORNECEDOR_UF)";

// Suppliers with an entity, not in the company's list, of a state the list does not hold yet.
constexpr auto kFornecedores = R"(SELECT F.CODIGO_FORNECEDOR AS "Código", F.UF, F.RAZAO_SOCIAL AS "Razão Social"
  FROM TARVO_MAT.FORNECEDOR F
 WHERE EXISTS (SELECT 1 FROM TARVO_VEN.V_ENTIDADE E WHERE E.ID_ENTIDADE = F.ID_ENTIDADE)
   AND NOT EXISTS (SELECT 1 FROM TARVO_VEN.PARAMETROS_FORNECEDOR_UF P
                    WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA
                      AND (P.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR OR P.UF = F.UF))
 ORDER BY F.CODIGO_FORNECEDOR)";

// Leaving out the row's own ID keeps a row from counting as its own duplicate when it is posted
// again.
constexpr auto kUfRepetida = R"(SELECT COUNT(*) FROM TARVO_VEN.PARAMETROS_FORNECEDOR_UF
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND UF = :UF AND ID_PARAMETROS_FORNECEDOR_UF <> :ID)";

// Used twice: to fill the new row and, before posting, to compare its state with the supplier's.
constexpr auto kFornecedor = R"(SELECT UF, RAZAO_SOCIAL FROM TARVO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :CODIGO)";

}  // namespace

TF_ParametrosVendaDetalheFornecedorUF::TF_ParametrosVendaDetalheFornecedorUF(QWidget* parent)
    : TF_Print_FormXE(parent), Q_parametros_uf(&Global_Library->DBXConnection(), QString::fromUtf8(kLista)) {
    setObjectName(QStringLiteral("F_ParametrosVendaDetalheFornecedorUF"));
    setWindowTitle(QStringLiteral("Fornecedores por UF"));
    usaTiposXE(Q_parametros_uf);
    Q_parametros_uf.setUpdateTable(QStringLiteral("TARVO_VEN.PARAMETROS_FORNECEDOR_UF"));
    // With cached updates a Post or Delete changes the local rows first, which is why both click
    // handlers call gravaLista afterwards.
    Q_parametros_uf.setCachedUpdates(true);
    Q_parametros_uf.AfterOpen = [](Query& ds) {
        TCF_Global_FormXE::SetFlagKey(ds, {QStringLiteral("ID_PARAMETROS_FORNECEDOR_UF")});
        // RAZAO_SOCIAL comes from the joined supplier table and is not a column of the table being
        // updated.
        TCF_Global_FormXE::SetFlagField(ds, {QStringLiteral("RAZAO_SOCIAL")}, {});
    };
    // The key and company are set on insert because the check before posting reads both.
    Q_parametros_uf.AfterInsert = [this](Query& ds) {
        ds.FieldByName(QStringLiteral("ID_PARAMETROS_FORNECEDOR_UF"))
            .setValue(ProximoSequencial(QStringLiteral("TARVO_VEN.SEQ_PARAMETROS_FORNECEDOR_UF")));
        ds.FieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    };
    Q_parametros_uf.BeforePost = [this](Query&) { Q_parametros_ufBeforePost(); };

    grade = new QTableView(areaCliente());
    grade->setObjectName(QStringLiteral("grade"));
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grade->verticalHeader()->hide();
    auto* modelo = new platform::ui::QueryGridModel(grade);
    modelo->setQuery(&Q_parametros_uf);
    grade->setModel(modelo);
    platform::ui::followQueryCursor(*grade, *modelo);
    // The earlier handler is copied before being replaced, so its key and field flags are still
    // applied, ahead of the model's reload.
    auto depoisDeAbrir = Q_parametros_uf.AfterOpen;
    Q_parametros_uf.AfterOpen = [modelo, depoisDeAbrir](Query& ds) {
        depoisDeAbrir(ds);
        modelo->reload();
        // Hiding and captions come after the reload, since they refer to the columns the model has
        // just read.
        for (const char* oculto : {"ID_PARAMETROS_FORNECEDOR_UF", "CODIGO_EMPRESA"})
            modelo->setHidden(QString::fromLatin1(oculto));
        modelo->setCaption(QStringLiteral("UF"), QStringLiteral("UF"));
        modelo->setCaption(QStringLiteral("CODIGO_FORNECEDOR"), QStringLiteral("Código"));
        modelo->setCaption(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social"));
    };

    btnAdiciona = new QPushButton(QStringLiteral("Adiciona"), areaCliente());
    btnAdiciona->setObjectName(QStringLiteral("btnAdiciona"));
    btnAdiciona->setToolTip(QStringLiteral("Adiciona Fornecedor de UF ainda não utilizada"));
    btnExcluir = new QPushButton(QStringLiteral("Exclui"), areaCliente());
    btnExcluir->setObjectName(QStringLiteral("btnExcluir"));
    btnExcluir->setToolTip(QStringLiteral("Exclui Fornecedor"));
    connect(btnAdiciona, &QPushButton::clicked, this, platform::ui::guarded(this, [this] { btnAdicionaClick(); }));
    connect(btnExcluir, &QPushButton::clicked, this, platform::ui::guarded(this, [this] { btnExcluirClick(); }));
    auto* botoes = new QVBoxLayout;
    botoes->addWidget(btnAdiciona);
    botoes->addWidget(btnExcluir);
    botoes->addStretch(1);
    auto* corpo = new QHBoxLayout(areaCliente());
    corpo->addWidget(grade, 1);
    corpo->addLayout(botoes);
}

// FormShow runs on every show event, so the list is read afresh each time. It goes through the
// guard because Qt does not support exceptions leaving an event handler.
void TF_ParametrosVendaDetalheFornecedorUF::showEvent(QShowEvent* event) {
    TF_Print_FormXE::showEvent(event);
    platform::ui::runGuarded(this, [this] { FormShow(); });
}

void TF_ParametrosVendaDetalheFornecedorUF::FormShow() {
    for (QWidget* oculto : {static_cast<QWidget*>(B_Visualiza), static_cast<QWidget*>(B_Imprime),
                            static_cast<QWidget*>(B_Envia), static_cast<QWidget*>(ToolButton6)})
        oculto->setVisible(false);
    // "&Sair" at the left edge, right after the bar's first separator.
    if (auto* barra = qobject_cast<QBoxLayout*>(B_Sair->parentWidget()->layout())) {
        // The button is taken out first so that position 1 is counted without it; repeated shows
        // then put it back in the same place. If the bar has another kind of layout, the cast
        // gives null and the button stays put.
        barra->removeWidget(B_Sair);
        barra->insertWidget(1, B_Sair, 0, Qt::AlignVCenter);
    }
    btnAdiciona->setEnabled(!somenteLeitura);
    btnExcluir->setEnabled(!somenteLeitura);
    // The query is closed before the company changes, so that Open runs it with the new value.
    Q_parametros_uf.Close();
    Q_parametros_uf.setParam(QStringLiteral("CODIGO_EMPRESA"), empresa);
    Q_parametros_uf.Open();
}

// Everything that can refuse the supplier early happens before Insert, so those exits leave no
// pending row behind.
void TF_ParametrosVendaDetalheFornecedorUF::btnAdicionaClick() {
    F_PesquisaGlobalXE->Query.setParam(QStringLiteral("CODIGO_EMPRESA"), empresa);
    const QVariant codigo = F_PesquisaGlobalXE->Open(QString::fromUtf8(kFornecedores), 1, 3, 3, pgWordSearch, {});
    // Both a null and an empty text count as no choice.
    if (codigo.isNull() || codigo.toString().isEmpty())
        return;
    // The entity id is read through text, and numero tells whether that worked. A supplier with no
    // id gives an empty text, the conversion fails, and 0 is passed to the check.
    bool numero = false;
    const double id = ConsultaValor(QStringLiteral("TARVO_MAT.FORNECEDOR"), QStringLiteral("ID_ENTIDADE"),
                                    QStringLiteral("CODIGO_FORNECEDOR"), {}, codigo)
                          .toString()
                          .toDouble(&numero);
    if (EntidadeAtiva(numero ? id : 0) == 0) {
        dialogs().message(MessageKind::Error, mensagens::FornecedorUfInativo, {Button::Ok});
        throw platform::Abort();
    }
    // Insert fires AfterInsert, which gives the row its key and company.
    Q_parametros_uf.Insert();
    try {
        Q_parametros_uf.FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).setValue(codigo);
        // The state has to be filled before Post, because the check there compares it with the
        // list and with the supplier.
        retornaUF(codigo.toDouble());
        Q_parametros_uf.Post();
    } catch (...) {
        // A refusal in the check before posting also arrives here; cancelling removes the
        // half-filled row, and the rethrow keeps gravaLista from running.
        Q_parametros_uf.Cancel();
        throw;
    }
    gravaLista(Q_parametros_uf);
}

void TF_ParametrosVendaDetalheFornecedorUF::btnExcluirClick() {
    if (Q_parametros_uf.IsEmpty())
        return;
    // Any answer other than Yes leaves the list untouched.
    if (dialogs().message(MessageKind::Confirmation, mensagens::ExcluiFornecedorUf, {Button::Yes, Button::No}) !=
        Button::Yes)
        return;
    Q_parametros_uf.Delete();
    gravaLista(Q_parametros_uf);
}

// Writes into the query's current row, which must already be in insert or edit state;
// btnAdicionaClick calls it right after Insert.
void TF_ParametrosVendaDetalheFornecedorUF::retornaUF(double codigo) {
    Query q(&Global_Library->DBXConnection(), QString::fromUtf8(kFornecedor));
    q.setParam(QStringLiteral("CODIGO"), codigo);
    q.Open();
    Q_parametros_uf.FieldByName(QStringLiteral("UF")).setValue(q.FieldByName(QStringLiteral("UF")).Value());
    Q_parametros_uf.FieldByName(QStringLiteral("RAZAO_SOCIAL")).setValue(q.FieldByName(QStringLiteral("RAZAO_SOCIAL")).Value());
}

// Throwing from here stops the post. The search already leaves out states in the list, but this
// reads the table again at the moment of posting, so a row stored in between is noticed.
void TF_ParametrosVendaDetalheFornecedorUF::Q_parametros_ufBeforePost() {
    const QString uf = Q_parametros_uf.FieldByName(QStringLiteral("UF")).AsString();
    Query repetida(&Global_Library->DBXConnection(), QString::fromUtf8(kUfRepetida));
    repetida.setParam(QStringLiteral("CODIGO_EMPRESA"), Q_parametros_uf.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    repetida.setParam(QStringLiteral("UF"), uf);
    repetida.setParam(QStringLiteral("ID"), Q_parametros_uf.FieldByName(QStringLiteral("ID_PARAMETROS_FORNECEDOR_UF")).Value());
    repetida.Open();
    // If row 7 already holds RS, a new row 9 with RS counts 1 and is refused, while posting row 7
    // again does not count itself.
    if (repetida.Fields(0).AsInteger() > 0) {
        dialogs().message(MessageKind::Error, mensagens::UfJaTemFornecedor, {Button::Ok});
        throw platform::Abort();
    }
    Query fornecedor(&Global_Library->DBXConnection(), QString::fromUtf8(kFornecedor));
    fornecedor.setParam(QStringLiteral("CODIGO"), Q_parametros_uf.FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value());
    fornecedor.Open();
    const QString ufFornecedor = fornecedor.FieldByName(QStringLiteral("UF")).AsString();
    // The comparison is exact. After retornaUF both values come from the same supplier query, so
    // they differ only if the row or the supplier changed since.
    if (ufFornecedor != uf) {
        dialogs().message(MessageKind::Error,
                          QStringLiteral("UF escolhida ") + uf + QStringLiteral(" é diferente da UF ") + ufFornecedor +
                              QStringLiteral(" do Fornecedor! Por Favor Verifique!"),
                          {Button::Ok});
        throw platform::Abort();
    }
}
