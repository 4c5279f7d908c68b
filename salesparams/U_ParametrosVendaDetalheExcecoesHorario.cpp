/*
 * Lets the user fill in one row of MainTable: a user name and a start and end time. FormShow ties
 * the three controls to the table's fields. The user name can be typed or picked through the
 * search button, and both routes end in edtUsuarioExit, which looks the name up among the staff
 * and writes the found value to the row. MainTable has to be set before the form is shown, because
 * binding, search and check read it directly.
 */
#include "U_ParametrosVendaDetalheExcecoesHorario.h"

#include "C_PesquisaGlobalXE.h"
#include "U_RotinasBancoXE.h"
#include "biblioteca_xe.h"
#include "mensagens_editor.h"

#include "core/error.h"
#include "ui/handler_guard.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QToolButton>

using platform::ui::Button;
using platform::ui::dialogs;
using platform::ui::MessageKind;

namespace {

// Staff of the company with a user and no exception in any company.
constexpr auto kUsuarios = R"(SELECT F.USERNAME AS "Usuário"
  FROM TARVO_RH.FUNCIONARIO F
 WHERE F.USERNAME IS NOT NULL
   AND F.CODIGO_EMPRESA = :EMPRESA
   AND NOT EXISTS (SELECT 1 FROM TARVO_VEN.USUARIO_EXCECAO_HORARIO X WHERE X.USUARIO = F.USERNAME))";

}  // namespace

TF_ParametrosVendaDetalheExcecoesHorario::TF_ParametrosVendaDetalheExcecoesHorario(QWidget* parent)
    : TCF_DetailGridXE(parent) {
    setObjectName(QStringLiteral("F_ParametrosVendaDetalheExcecoesHorario"));
    setWindowTitle(QStringLiteral("Detalhe Exceções"));
    auto* corpo = new QFormLayout(areaCliente());
    auto* linhaUsuario = new QHBoxLayout;
    edtUsuario = new platform::ui::DataEdit(areaCliente());
    edtUsuario->setObjectName(QStringLiteral("edtUsuario"));
    btnUsuario = new QToolButton(areaCliente());
    btnUsuario->setObjectName(QStringLiteral("btnUsuario"));
    btnUsuario->setText(QStringLiteral("..."));
    linhaUsuario->addWidget(edtUsuario, 1);
    linhaUsuario->addWidget(btnUsuario);
    corpo->addRow(QStringLiteral("Usuário"), linhaUsuario);
    cxdbHoraInicial = new platform::ui::DataHourEdit(areaCliente());
    cxdbHoraInicial->setObjectName(QStringLiteral("cxdbHoraInicial"));
    corpo->addRow(QStringLiteral("Hora Inicial"), cxdbHoraInicial);
    cxdbHoraFinal = new platform::ui::DataHourEdit(areaCliente());
    cxdbHoraFinal->setObjectName(QStringLiteral("cxdbHoraFinal"));
    corpo->addRow(QStringLiteral("Hora Final"), cxdbHoraFinal);
    FirstTabField = edtUsuario;
    connect(btnUsuario, &QToolButton::clicked, this, platform::ui::guarded(this, [this] { btnUsuarioClick(); }));
    edtUsuario->dataLink().OnExit = [this](QWidget*) { edtUsuarioExit(); };
}

void TF_ParametrosVendaDetalheExcecoesHorario::FormShow() {
    // ligada_ holds the table last bound, so showing the form again with the same MainTable skips
    // the binding, while a different one rebinds the three controls.
    if (ligada_ != MainTable) {
        ligada_ = MainTable;
        edtUsuario->setDataSource(MainTable, QStringLiteral("USUARIO"));
        cxdbHoraInicial->setDataSource(MainTable, QStringLiteral("HORARIO_INICIAL"));
        cxdbHoraFinal->setDataSource(MainTable, QStringLiteral("HORARIO_FINAL"));
    }
    // The inherited step comes last so that it runs with the controls already on the current
    // table.
    TCF_DetailGridXE::FormShow();
}

void TF_ParametrosVendaDetalheExcecoesHorario::btnUsuarioClick() {
    // kUsuarios filters by :EMPRESA, so the row's own company has to be set before the search
    // opens.
    F_PesquisaGlobalXE->Query.setParam(QStringLiteral("EMPRESA"),
                                       MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    const QVariant usuario = F_PesquisaGlobalXE->Open(QString::fromUtf8(kUsuarios), 1, 1, 1, pgWordSearch, {});
    if (usuario.isNull())
        return;
    // A row already being inserted or edited keeps its state; a browsing table must enter edit
    // before a field can be set.
    if (MainTable->State() == platform::db::DataSetState::Browse)
        MainTable->Edit();
    MainTable->FieldByName(QStringLiteral("USUARIO")).setValue(usuario.toString());
    edtUsuarioExit();
}

void TF_ParametrosVendaDetalheExcecoesHorario::edtUsuarioExit() {
    // A blank user passes without lookup or message, so the field can be left empty.
    if (edtUsuario->text().trimmed().isEmpty())
        return;
    // The lookup uses the field's value without outer spaces, not the text in the control.
    const QVariant achado =
        ConsultaValor(QStringLiteral("TARVO_RH.FUNCIONARIO"), QStringLiteral("USERNAME"), QStringLiteral("USERNAME"), {},
                      MainTable->FieldByName(QStringLiteral("USUARIO")).AsString().trimmed());
    // The exception ends the handler here, so an unknown name never reaches the assignment below.
    if (achado.isNull()) {
        dialogs().message(MessageKind::Error, mensagens::UsuarioNaoEncontrado, {Button::Ok});
        throw platform::Abort();
    }
    if (MainTable->State() == platform::db::DataSetState::Browse)
        MainTable->Edit();
    // Writing back the value found replaces what was typed: "ANA " is searched as "ANA", and the
    // stored name goes into the row.
    MainTable->FieldByName(QStringLiteral("USUARIO")).setValue(achado);
}
