// Tab "Certificado Inspeção Sanitária": the company's certificate observations, written at once
// through their sub-form, and the certificate's print parameters.
#include "U_ParametrosVendaDetalhe.h"
#include "U_ParametrosVendaDetalheCertificadoInspecao.h"
#include "U_RotinasBancoXE.h"
#include "abas_editor.h"

#include "ui/handler_guard.h"
#include "ui/query_grid_model.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using platform::db::Query;

namespace {

// The grid shows the body's first 250 characters; the sub-form edits the whole text.
constexpr auto kObservacoes = R"(SELECT ID_PARAMETROS_OBS_CERTIFICADO, CODIGO_EMPRESA, OBSERVACAO_GERAL,
       SUBSTR(OBSERVACAO_CORPO, 1, 250) AS OBSERVACAO_CORPO_GRADE, OBSERVACAO_CORPO
  FROM TARVO_VEN.PARAMETROS_OBS_CERTIFICADO
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA
 ORDER BY ID_PARAMETROS_OBS_CERTIFICADO)";

// Both montaObservacoes and the formShow step fetch the query by this name, so they have to share
// it: one configures the query, the other opens it.
const QString kDataset = QStringLiteral("Q_Certificado_Inspecao");

// Sets up the observations query first, then the grid, the buttons and the popup menu that act on
// it. Nothing is opened here; the rows arrive when the formShow step opens the query. The handlers
// keep references to ed and q, so both must outlive the widgets and callbacks.
void montaObservacoes(TF_ParametrosVendaDetalhe& ed) {
    Query& q = ed.detalhe(kDataset);
    q.SQL().setText(QString::fromUtf8(kObservacoes));
    q.setUpdateTable(QStringLiteral("TARVO_VEN.PARAMETROS_OBS_CERTIFICADO"));
    q.setKeyFields({QStringLiteral("ID_PARAMETROS_OBS_CERTIFICADO")});
    // Edits stay in memory until applied, which is why each button handler ends with gravaLista.
    q.setCachedUpdates(true);
    // The company is bound on every open, so closing and reopening the query is enough to follow a
    // change of company.
    q.BeforeOpen = [&ed](Query& ds) { ds.setParam(QStringLiteral("CODIGO_EMPRESA"), ed.empresa()); };
    // A new row gets its key from the sequence and its company here, so the sub-form need not
    // supply either. Without the company the row would not match the WHERE clause on the next
    // open.
    q.AfterInsert = [&ed](Query& ds) {
        ds.FieldByName(QStringLiteral("ID_PARAMETROS_OBS_CERTIFICADO"))
            .setValue(ProximoSequencial(QStringLiteral("TARVO_VEN.SQ_PARAMETROS_OBS_CERTIFICADO")));
        ds.FieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(ed.empresa());
    };

    QWidget* grupo = ed.controle(QStringLiteral("gbObservacoesCertificado"));
    auto* grade = new QTableView(grupo);
    grade->setObjectName(QStringLiteral("DBGrid3"));
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    QFont negrito = grade->horizontalHeader()->font();
    negrito.setBold(true);
    grade->horizontalHeader()->setFont(negrito);
    auto* modelo = new platform::ui::QueryGridModel(grade);
    modelo->setQuery(&q);
    grade->setModel(modelo);
    // The handlers pass q to the sub-form with no row number, so the row selected in the grid has
    // to be the query's current one.
    platform::ui::followQueryCursor(*grade, *modelo);
    q.AfterOpen = [modelo, grade](Query& ds) {
        // This column is a SUBSTR alias, not a column of the table, so it must take no part in
        // updates; the full OBSERVACAO_CORPO is the one that is stored.
        ds.FieldByName(QStringLiteral("OBSERVACAO_CORPO_GRADE")).setProviderFlags({});
        modelo->reload();
        modelo->setHidden(QStringLiteral("CODIGO_EMPRESA"));
        modelo->setHidden(QStringLiteral("OBSERVACAO_CORPO"));
        modelo->setCaption(QStringLiteral("ID_PARAMETROS_OBS_CERTIFICADO"), QStringLiteral("Código"));
        modelo->setCaption(QStringLiteral("OBSERVACAO_GERAL"), QStringLiteral("Observação Geral"));
        modelo->setCaption(QStringLiteral("OBSERVACAO_CORPO_GRADE"), QStringLiteral("Observação Corpo"));
        // Widths go by column position: 58 for the code, 192 for the general observation and 306
        // for the body excerpt, which relies on the two hidden fields taking no position.
        const int larguras[] = {58, 192, 306};
        for (int i = 0; i < 3; ++i)
            grade->setColumnWidth(i, larguras[i]);
    };

    // One instance serves all three handlers, which capture its pointer.
    auto* subForm = new TF_ParametrosVendaDetalheCertificadoInspecao(&ed);
    const auto botao = [grupo](const QString& nome, const QString& caption) {
        auto* b = new QPushButton(caption, grupo);
        b->setObjectName(nome);
        return b;
    };
    QPushButton* adiciona = botao(QStringLiteral("b_AdicionaObs"), QStringLiteral("Adiciona"));
    QPushButton* modifica = botao(QStringLiteral("b_ModificaObs"), QStringLiteral("Modifica"));
    QPushButton* exclui = botao(QStringLiteral("b_ExcluiObs"), QStringLiteral("Exclui"));
    QObject::connect(adiciona, &QPushButton::clicked, &ed, platform::ui::guarded(&ed, [&ed, &q, subForm] {
                         // A row not yet stored is saved first, so the observation has its company.
                         if (ed.linha().State() == platform::db::DataSetState::Insert) {
                             // An exception here leaves the handler before the sub-form is
                             // reached, so no observation is created for a company that failed to
                             // save.
                             ed.Grava();
                             ed.Altera();
                         }
                         subForm->NovoRegistro(q);
                         // Runs whatever happened in the sub-form, since no result is checked.
                         gravaLista(q);
                     }));
    QObject::connect(modifica, &QPushButton::clicked, &ed, platform::ui::guarded(&ed, [&q, subForm] {
                         subForm->AlteraRegistro(q);
                         gravaLista(q);
                     }));
    QObject::connect(exclui, &QPushButton::clicked, &ed, platform::ui::guarded(&ed, [&q, subForm] {
                         subForm->ExcluiRegistro(q, true);
                         gravaLista(q);
                     }));
    // Going through the button gives a double click the same handler, and nothing happens while
    // the button is disabled.
    QObject::connect(grade, &QTableView::doubleClicked, modifica, &QPushButton::click);

    auto* menu = new QMenu(grade);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    const struct {
        const char* nome;
        QString caption;
        QKeySequence tecla;
        QPushButton* botao;
    } itens[] = {
        {"MenuItem1", QStringLiteral("Ad&iciona"), QKeySequence(Qt::Key_Insert), adiciona},
        {"MenuItem2", QStringLiteral("Modi&fica"), QKeySequence(Qt::Key_Return), modifica},
        {"MenuItem3", QStringLiteral("Excl&ui"), QKeySequence(Qt::CTRL | Qt::Key_Delete), exclui},
    };
    for (const auto& i : itens) {
        QAction* acao = menu->addAction(i.caption);
        acao->setObjectName(QString::fromLatin1(i.nome));
        acao->setShortcut(i.tecla);
        // The shortcut works only while the grid or a child has the focus, so Return and Insert
        // keep their usual meaning in the other fields. It also needs the action added to the grid
        // itself, not just to the menu.
        acao->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        grade->addAction(acao);
        // The pointer is copied because itens is local and is gone by the time the action fires.
        QPushButton* b = i.botao;
        QObject::connect(acao, &QAction::triggered, b, [b] {
            if (b->isEnabled())
                b->click();
        });
    }
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as QTableView the point is in viewport coordinates; mapping it from
    // the grid would shift the menu by the header size.
    QObject::connect(grade, &QWidget::customContextMenuRequested, menu,
                     [menu, grade](const QPoint& p) { menu->popup(grade->viewport()->mapToGlobal(p)); });

    auto* botoes = new QVBoxLayout;
    for (QPushButton* b : {adiciona, modifica, exclui}) {
        botoes->addWidget(b);
        ed.gravaNaHora(b);
    }
    botoes->addStretch(1);
    auto* h = new QHBoxLayout(grupo);
    h->addWidget(grade, 1);
    h->addLayout(botoes);
}

}  // namespace

// Only describes the tab and creates no widgets.
AbaEditor abaCertificadoInspecao() {
    const QString aba = QStringLiteral("TabSheet10");
    const QString impressao = QStringLiteral("GroupBox26");

    AbaEditor a;
    a.pagina = aba;
    // montaObservacoes looks up gbObservacoesCertificado by name, so the containers must exist
    // before monta is called.
    a.containers = {
        {QStringLiteral("gbObservacoesCertificado"), QStringLiteral("Observações"), aba},
        {impressao, QStringLiteral("Parâmetros de Impressão"), aba},
    };
    // These fields all belong to the print group; the observations group has none because
    // montaObservacoes fills it by hand.
    a.campos = {
        campo(impressao, QStringLiteral("Série Certificado"), QStringLiteral("edtSerieCertificado"), QStringLiteral("SERIE_CERTIFICADO")),
        campo(impressao, QStringLiteral("Graus"), QStringLiteral("edtGrausCertificado"), QStringLiteral("GRAUS_CERTIFICADO")),
        campo(impressao, QStringLiteral("Nº de Vias"), QStringLiteral("edtViasCertificado"), QStringLiteral("VIAS_CERTIFICADO"), TipoCampo::Numero),
        marcador(impressao, QStringLiteral("Informar número SIF"), QStringLiteral("DBCheckBox40"), QStringLiteral("INFORMAR_NUMERO_SIF")),
        marcador(impressao, QStringLiteral("Imprimir Data Produção / Validade Separada por Tipo de Conservação"),
                 QStringLiteral("DBCheckBox41"), QStringLiteral("IMP_DT_PROD_VAL_TP_CONSERVACAO")),
    };
    a.monta = montaObservacoes;
    a.formShow = {
        {8, [](TF_ParametrosVendaDetalhe& ed) {
             Query& q = ed.detalhe(kDataset);
             // Closing first forces a real reopen, which runs BeforeOpen and AfterOpen again and
             // so rebinds the company and reloads the grid. It depends on monta having already set
             // the SQL and those callbacks.
             q.Close();
             q.Open();
         }},
    };
    return a;
}
