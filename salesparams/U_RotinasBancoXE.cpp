/*
 * Gives the screens short functions for single database values, record status checks and detection
 * of unsaved changes. Those that read the database get their session from conexao(), which fails
 * with a message when the data module does not exist. Several only pass that session on to the
 * shared functions in the rotinas namespace. Table and column names become part of the SQL text
 * after a check, while values are bound as parameters.
 */
#include "U_RotinasBancoXE.h"

#include "U_Global_Library.h"
#include "exibe_formulario.h"
#include "rotinas_sessao.h"

#include "db/identifiers.h"
#include "db/query.h"
#include "text/display.h"
#include "ui/dialogs.h"

#include <QSysInfo>
#include <QRegularExpression>

using platform::db::Query;
using rotinas::primeiroValor;

namespace {

constexpr auto kCategoriaPedido = " Select Ativa \n"
                                  "   from tarvo_ven.categoria_pedido \n"
                                  "  where sequencial_categoria_pedido = :sequencial_categoria_pedido";
constexpr auto kEntidadeAtiva = " select ativa \n"
                                "   from tarvo_ven.entidade \n"
                                "  where id_entidade = :id_entidade ";
constexpr auto kLayoutEtiquetaAtivo = "SELECT ativo FROM tarvo_ven.layout_exp WHERE id_layout_exp = :id_layout_exp";

platform::db::Session& conexao() {
    if (!Global_Library)
        throw platform::Error(QStringLiteral("O módulo de dados da biblioteca não foi criado."));
    return Global_Library->DBXConnection();
}

// A list of tables with aliases, or a column in parentheses: only identifiers, dots, commas,
// parentheses and blanks.
const QString& exigeNomes(const QString& texto) {
    // "TARVO_FIN.CLIENTE C, X" is split into three parts and each is checked as an identifier.
    // Text with another character, such as a quote, or with separators only leaves algum false and
    // is refused.
    static const QRegularExpression separadores(QStringLiteral(R"([\s,()]+)"));
    static const QRegularExpression permitido(QStringLiteral(R"(^[\s,()A-Za-z0-9_$#.]*$)"));
    bool algum = false;
    if (permitido.match(texto).hasMatch()) {
        for (const QString& parte : texto.split(separadores, Qt::SkipEmptyParts)) {
            platform::db::requireIdentifier(parte);
            algum = true;
        }
    }
    if (!algum)
        throw platform::Error(QStringLiteral("Identificador inválido: %1").arg(texto));
    return texto;
}

}  // namespace

QString UsuarioBanco() { return rotinas::usuarioBanco(conexao()); }

QVariant ConsultaValor(const QString& Tabela, const QString& Campo, const QString& Chave,
                       const QString& CondicaoExtra, const QVariant& Valor) {
    Query q(&conexao());
    // Names cannot be bound as parameters, so they are checked and joined into the text; the value
    // is bound as :1.
    q.SQL().add(QStringLiteral("SELECT ") + exigeNomes(Campo) + QStringLiteral(" FROM ") + exigeNomes(Tabela) +
                QStringLiteral(" WHERE ") + platform::db::requireIdentifier(Chave.trimmed()) + QStringLiteral(" = :1"));
    // The parentheses keep an OR inside the extra condition from bypassing the key condition.
    if (!CondicaoExtra.isEmpty())
        q.SQL().add(QStringLiteral("AND (") + CondicaoExtra + QLatin1Char(')'));
    q.setParam(QStringLiteral("1"), Valor);
    q.Open();
    if (q.IsEmpty() || q.FieldCount() == 0)
        return {};
    // Found: text, also for a null column; not found: Null.
    return QVariant(q.Fields(0).AsString());
}

QVariant ValorConfiguracao(const QString& Coluna) { return rotinas::valorConfiguracao(conexao(), Coluna); }

QVariant EmpresaAtual() { return rotinas::empresaAtual(conexao()); }

double ProximoSequencial(const QString& Sequencia) { return rotinas::proximoSequencial(conexao(), Sequencia); }

QDateTime DataServidor() { return rotinas::dataServidor(conexao()); }

QString SubstituiTexto(const QString& Texto, const QString& Procura, const QString& Substituto) {
    return rotinas::substituiTexto(Texto, Procura, Substituto);
}

QString NomeEstacao() {
    // The client name is used only from four characters up and without "?" or character 0xFF, so
    // "PC1" falls back to the machine name. The two excluded names are compared with their exact
    // case.
    const QString cliente = qEnvironmentVariable("ClientName").trimmed();
    const bool usaCliente = !cliente.isEmpty() && cliente != QLatin1String("Console") &&
                            cliente != QLatin1String("MS Sans Serif") && cliente.size() >= 4 &&
                            !cliente.contains(QLatin1Char('?')) && !cliente.contains(QChar(0x00FF));
    if (usaCliente)
        return cliente.toUpper();
    // Only the machine name is cut to 15 characters; a client name is returned at full length.
    return QSysInfo::machineHostName().left(15).toUpper();
}

// Category 0 is accepted without a query. A missing category gives a warning and an inactive one
// an error, so callers need no message of their own.
bool CategoriaPedidoAtiva(double Categoria) {
    if (Categoria == 0)
        return true;
    Query q(&conexao(), QString::fromUtf8(kCategoriaPedido));
    q.setParam(QStringLiteral("sequencial_categoria_pedido"), Categoria);
    q.Open();
    if (q.IsEmpty()) {
        platform::ui::dialogs().captionedMessage(platform::ui::MessageKind::Warning, QStringLiteral("Atenção"),
                                                 QStringLiteral("Categoria não cadastrada!"));
        return false;
    }
    if (q.FieldByName(QStringLiteral("Ativa")).AsInteger() == 0) {
        platform::ui::dialogs().captionedMessage(platform::ui::MessageKind::Error, QStringLiteral("Atenção"),
                                                 QStringLiteral("Atenção! Esta categoria está desativada!"));
        return false;
    }
    return true;
}

int EntidadeAtiva(double IdEntidade) {
    Query q(&conexao(), QString::fromUtf8(kEntidadeAtiva));
    q.setParam(QStringLiteral("id_entidade"), IdEntidade);
    // A null value converts to 0, so a null ATIVA reads the same as an inactive entity.
    return int(primeiroValor(q).toLongLong());
}

double LayoutEtiquetaAtivo(double IdLayout) {
    Query q(&conexao(), QString::fromUtf8(kLayoutEtiquetaAtivo));
    q.setParam(QStringLiteral("id_layout_exp"), IdLayout);
    return primeiroValor(q).toDouble();
}

// DataServidor is passed as a function, not as a value already read, so the called routine decides
// when the server is asked.
void ExibeFormulario(QDialog* Form, bool Modal) { exibeFormularioNoRelogio(Form, Modal, DataServidor); }

bool DataSetAlterado(const platform::db::Query* Query) {
    if (!Query || !Query->Active() || Query->IsEmpty() || Query->row() < 0)
        return false;
    using platform::db::DataSetState;
    for (int i = 0; i < Query->FieldCount(); ++i) {
        const platform::db::Field campo = Query->Fields(i);
        // A blob is judged by its modified flag alone and skips the text comparison below.
        if (campo.DataType() == platform::db::FieldType::Blob) {
            if (campo.Modified())
                return true;
            continue;
        }
        // Both sides are compared as displayed, so a value typed again in the same form is no
        // change.
        if (Query->State() == DataSetState::Edit && campo.AsString() != platform::text::displayText(campo.OldValue()))
            return true;
        // In a new row a default filled in by code also counts as a change, since only null is
        // tested.
        if (Query->State() == DataSetState::Insert && !campo.IsNull())
            return true;
    }
    return false;
}
