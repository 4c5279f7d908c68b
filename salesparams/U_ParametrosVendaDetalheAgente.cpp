/*
 * Builds the window that edits one permission row and ties its controls to MainTable. The
 * constructor creates the controls without a data source; FormShow attaches them to the current
 * dataset before handing over to the base class. The user comes from a search over database
 * accounts, opened by the button or by F3, and the choice is written into the row. The code here
 * never posts that row.
 */
#include "U_ParametrosVendaDetalheAgente.h"

#include "C_PesquisaGlobalXE.h"
#include "biblioteca_xe.h"

#include "ui/handler_guard.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

TF_ParametrosVendaDetalheAgente* F_ParametrosVendaDetalheAgente = nullptr;

namespace {

// The database accounts granted the host role TARVO_USER.
constexpr auto kUsuarios = R"(SELECT U.NAME AS "UserName", U."USER#" AS "User_Id"
  FROM SYS.USER$ U
 WHERE EXISTS (SELECT 1
                 FROM SYS.SYSAUTH$ A, SYS.USER$ R
                WHERE A."GRANTEE#" = U."USER#"
                  AND A."PRIVILEGE#" = R."USER#"
                  AND R.NAME = 'TARVO_USER'))";

const QStringList kCaptions{QStringLiteral("Gerente"),  QStringLiteral("Supervisor"), QStringLiteral("Vendedor"),
                            QStringLiteral("Representante"), QStringLiteral("Revenda"), QStringLiteral("Suplente"),
                            QStringLiteral("Promotor"), QStringLiteral("Demonstrador")};
// Paired with kCaptions by index: entry 2 gives a box captioned Vendedor and bound to VENDEDOR.
// Both lists must keep the same order and length, since the loops run to kColunas.size() and index
// kCaptions and tipos with the same i.
const QStringList kColunas{QStringLiteral("GERENTE"),   QStringLiteral("SUPERVISOR"), QStringLiteral("VENDEDOR"),
                           QStringLiteral("REPRESENTANTE"), QStringLiteral("REVENDA"), QStringLiteral("SUPLENTE"),
                           QStringLiteral("PROMOTOR"),  QStringLiteral("DEMONSTRADOR")};

}  // namespace

TF_ParametrosVendaDetalheAgente::TF_ParametrosVendaDetalheAgente(QWidget* parent) : TCF_DetailGridXE(parent) {
    setObjectName(QStringLiteral("F_ParametrosVendaDetalheAgente"));
    setWindowTitle(QStringLiteral("Detalhes Permissões Agentes"));
    auto* corpo = new QVBoxLayout(areaCliente());
    auto* linhaUsuario = new QHBoxLayout;
    linhaUsuario->addWidget(new QLabel(QStringLiteral("Usuário"), areaCliente()));
    DBEdit1 = new platform::ui::DataEdit(areaCliente());
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    b_usuario = new QToolButton(areaCliente());
    b_usuario->setObjectName(QStringLiteral("b_usuario"));
    b_usuario->setText(QStringLiteral("..."));
    linhaUsuario->addWidget(DBEdit1, 1);
    linhaUsuario->addWidget(b_usuario);
    corpo->addLayout(linhaUsuario);
    auto* grupo = new QGroupBox(QStringLiteral("Tipos Permitidos"), areaCliente());
    grupo->setObjectName(QStringLiteral("GroupBox1"));
    auto* grade = new QGridLayout(grupo);
    // Two boxes go on each grid row: i = 5 lands in row 2, column 1, and is named DBCheckBox6. The
    // order of appending to tipos is what ligaDados relies on.
    for (qsizetype i = 0; i < kColunas.size(); ++i) {
        auto* c = new platform::ui::DataCheckBox(grupo);
        c->setObjectName(QStringLiteral("DBCheckBox%1").arg(i + 1));
        c->setText(kCaptions[i]);
        grade->addWidget(c, int(i / 2), int(i % 2));
        tipos << c;
    }
    corpo->addWidget(grupo);
    corpo->addStretch(1);
    FirstTabField = DBEdit1;
    DBEdit1->OnKeyDown = [this](QKeyEvent* k) { return DBEdit1KeyDown(k); };
    connect(b_usuario, &QToolButton::clicked, this, platform::ui::guarded(this, [this] { b_usuarioClick(); }));
}

void TF_ParametrosVendaDetalheAgente::ligaDados() {
    // Showing the form again with the same dataset keeps the existing bindings; a different
    // MainTable rebinds the edit and the boxes. A null MainTable on the first show equals the
    // initial null, so nothing is bound.
    if (ligada_ == MainTable)
        return;
    ligada_ = MainTable;
    DBEdit1->setDataSource(MainTable, QStringLiteral("USUARIO"));
    for (qsizetype i = 0; i < kColunas.size(); ++i)
        tipos[i]->setDataSource(MainTable, kColunas[i]);
}

void TF_ParametrosVendaDetalheAgente::FormShow() {
    ligaDados();
    TCF_DetailGridXE::FormShow();
}

bool TF_ParametrosVendaDetalheAgente::DBEdit1KeyDown(QKeyEvent* Key) {
    if (Key->key() != Qt::Key_F3)
        return false;
    // Going through click() runs the same guarded handler as the mouse, and does nothing while the
    // button is disabled.
    b_usuario->click();
    return true;
}

void TF_ParametrosVendaDetalheAgente::b_usuarioClick() {
    DBEdit1->setFocus(Qt::OtherFocusReason);
    const QVariant usuario = F_PesquisaGlobalXE->Open(QString::fromUtf8(kUsuarios), 1, 2, 1, pgWordSearch, {});
    // Tested before Edit(), so a search that returns null neither changes the row nor puts it into
    // edit.
    if (usuario.isNull())
        return;
    // A row already in edit or insert keeps its state; only a browsing one has to be switched
    // before the value is set.
    if (MainTable->State() == platform::db::DataSetState::Browse)
        MainTable->Edit();
    MainTable->FieldByName(QStringLiteral("Usuario")).setValue(usuario);
}
