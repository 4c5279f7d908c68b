/*
 * Runs the library's small database lookups and the grid's Excel export. Each database routine
 * opens its own query on DataBase(), or hands that database to a shared helper in rotinas, so
 * callers share no cursor. Table and column names that become part of the SQL text come from
 * constants or pass requireIdentifier, while values are bound as parameters. The export asks for a
 * file first, stops on an empty name, and only then writes the workbook and reports the result.
 */
#include "U_RotinasBanco.h"

#include "U_Datamodule_Library.h"
#include "rotinas_sessao.h"

#include "core/value_kind.h"
#include "db/identifiers.h"
#include "db/query.h"
#include "db/value.h"
#include "office/grid_export.h"
#include "office/workbook_writer.h"
#include "ui/dialogs.h"

#include <QFileInfo>

using platform::db::Query;
using platform::db::requireIdentifier;
using rotinas::primeiroValor;

namespace {

constexpr auto kNomeEmpresa = "select RAZAO_SOCIAL NOME from TARVO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa";
constexpr auto kLimpaClausulaIn = "DELETE TARVO.CLAUSULA_IN WHERE CHAVE = :Chave";
// The asterisks are literal characters of the name; only % is a wildcard in this LIKE. The delete
// below uses the same pattern so that it covers the rows read.
constexpr auto kParametrosSessao = "select * from tarvo.tarvo_session where name like '*BDE*%' order by n_value";
constexpr auto kApagaParametrosSessao = "delete tarvo.tarvo_session where name like '*BDE*%'";
constexpr auto kCodigoUsuarioBanco = "select uid \"CODIGO_USER\" from dual";

}  // namespace

QString NomeEmpresa(double CodigoEmpresa) {
    // Zero or a negative code stands for all companies and costs no query.
    if (CodigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    Query q(&DataBase(), QString::fromLatin1(kNomeEmpresa));
    // A whole code is bound as an integer, so 7.0 goes out as 7; 7.5 would stay a double.
    q.setParam(QStringLiteral("empresa"), CodigoEmpresa == double(qint64(CodigoEmpresa))
                                              ? QVariant(qint64(CodigoEmpresa))
                                              : QVariant(CodigoEmpresa));
    q.Open();
    if (q.IsEmpty())
        return {};
    return q.FieldByName(QStringLiteral("NOME")).AsString().toUpper();
}

std::optional<QImage> LogotipoEmpresa() {
    try {
        Query q(&DataBase());
        q.SQL().add(QStringLiteral("SELECT LOGOTIPO FROM TARVO_FIS.EMPRESA"));
        q.SQL().add(QStringLiteral(" WHERE CODIGO_EMPRESA = TARVO.PKG_TARVO.GET_EMPRESA"));
        q.Open();
        if (q.IsEmpty() || q.FieldByName(QStringLiteral("LOGOTIPO")).IsNull())
            return std::nullopt;
        QImage logo;
        // loadFromData returns false for bytes in no image format Qt can read, and that counts as
        // no logo too.
        if (!logo.loadFromData(q.FieldByName(QStringLiteral("LOGOTIPO")).AsBytes()))
            return std::nullopt;
        return logo;
    } catch (...) {
        return std::nullopt;  // a missing logo never stops a report
    }
}

QVariant EmpresaAtual() {
    return rotinas::empresaAtual(DataBase());
}

QDateTime DataServidor() {
    return rotinas::dataServidor(DataBase());
}

void LimpaClausulaIn(int Chave) {
    Query q(&DataBase(), QString::fromLatin1(kLimpaClausulaIn));
    q.setParam(QStringLiteral("Chave"), Chave);
    q.ExecSQL();
}

// Stores one value under Chave, in the column that fits its type. The integer 42 gives INSERT INTO
// TARVO.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS ). A kind without a column throws
// before any SQL is run.
void InsereClausulaIn(int Chave, const QVariant& Valor) {
    QString coluna;
    switch (platform::valueKind(Valor)) {
    case platform::ValueKind::Integer:
    case platform::ValueKind::Float:
        coluna = QStringLiteral("NUMERO ) ");
        break;
    case platform::ValueKind::Date:
    case platform::ValueKind::DateTime:
        coluna = QStringLiteral("DATA )");
        break;
    case platform::ValueKind::Text:
        coluna = QStringLiteral("CARACTER ) ");
        break;
    default:
        throw platform::Error(QStringLiteral("Tipo de dado inválido!"));
    }
    Query q(&DataBase());
    q.SQL().setText(QStringLiteral("INSERT INTO TARVO.CLAUSULA_IN ( CHAVE , ") + coluna +
                    QStringLiteral("VALUES ( :CHAVE , :DADOS )"));
    q.setParam(QStringLiteral("CHAVE"), Chave);
    q.setParam(QStringLiteral("DADOS"), Valor);
    q.ExecSQL();
}

// Each row becomes one NAME=C_VALUE line without the marker: *BDE*PORTA with C_VALUE 10 gives
// PORTA=10. Lines are joined by CRLF, and no rows give an empty text. Because the rows are deleted
// after reading, a second call returns only rows added since.
QString LeParametrosSessao() {
    Query q(&DataBase(), QString::fromLatin1(kParametrosSessao));
    q.Open();
    QStringList linhas;
    for (q.First(); !q.Eof(); q.Next()) {
        QString nome = q.FieldByName(QStringLiteral("NAME")).AsString();
        nome.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
        linhas.append(nome + QLatin1Char('=') + q.FieldByName(QStringLiteral("C_VALUE")).AsString());
    }
    q.Close();
    Query apaga(&DataBase(), QString::fromLatin1(kApagaParametrosSessao));
    apaga.ExecSQL();
    return linhas.join(QStringLiteral("\r\n"));
}

QString UsuarioBanco() {
    return rotinas::usuarioBanco(DataBase());
}

int CodigoUsuarioBanco() {
    Query q(&DataBase(), QString::fromLatin1(kCodigoUsuarioBanco));
    q.Open();
    // dual holds exactly one row, so the field is read without an empty check.
    return int(q.FieldByName(QStringLiteral("CODIGO_USER")).AsInteger());
}

QVariant ConsultaValor(const QString& Tabela, const QString& Campo, const QString& Chave,
                       const QString& CondicaoExtra, const QVariant& Valor) {
    Query q(&DataBase());
    q.SQL().add(QStringLiteral("SELECT ") + requireIdentifier(Campo.trimmed()) + QStringLiteral(" FROM ") +
                requireIdentifier(Tabela.trimmed()) + QStringLiteral(" WHERE ") + requireIdentifier(Chave.trimmed()) +
                QStringLiteral(" = :1"));
    // The parentheses keep an OR inside the extra condition from escaping the key test: A = 1 OR B
    // = 2 becomes AND (A = 1 OR B = 2).
    if (!CondicaoExtra.isEmpty())
        q.SQL().add(QStringLiteral("AND (") + CondicaoExtra + QLatin1Char(')'));
    // The value is bound as text, with dates in the storage form of the database layer. An invalid
    // or null Valor leaves texto null, and in SQL = against null matches no row.
    QVariant texto;
    if (Valor.typeId() == QMetaType::QDate || Valor.typeId() == QMetaType::QDateTime)
        texto = platform::db::toStorage(Valor);
    else if (Valor.isValid() && !Valor.isNull())
        texto = Valor.toString();
    q.setParam(QStringLiteral("1"), texto);
    return primeiroValor(q);
}

QVariant ValorConfiguracao(const QString& Coluna) {
    return rotinas::valorConfiguracao(DataBase(), Coluna);
}

double ProximoSequencial(const QString& Sequencia) {
    return rotinas::proximoSequencial(DataBase(), Sequencia);
}

QString SubstituiTexto(const QString& Texto, const QString& Procura, const QString& Substituto) {
    return rotinas::substituiTexto(Texto, Procura, Substituto);
}

void SelecionaArquivoExportacao(QString& Arquivo) {
    const auto escolhido = platform::ui::dialogs().saveFileName({
        .title = QStringLiteral("Exportar dados do grid"),
        .filter = QStringLiteral("Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS"),
        .defaultExtension = QStringLiteral("Null"),
    });
    if (!escolhido) {
        Arquivo.clear();
        return;
    }
    Arquivo = *escolhido;
    // The file that will be replaced is the one written, also when an ".xls" name becomes ".xlsx".
    if (QFileInfo::exists(Arquivo) || QFileInfo::exists(platform::office::xlsxPathFor(Arquivo))) {
        const auto resposta = platform::ui::dialogs().message(platform::ui::MessageKind::Confirmation,
                                                              QStringLiteral("Arquivo já existe. Deseja substituí-lo?"),
                                                              {platform::ui::Button::Yes, platform::ui::Button::No});
        // Any answer but Yes clears the name, which ExportaGridExcel treats as a cancelled export.
        if (resposta != platform::ui::Button::Yes)
            Arquivo.clear();
    }
}

void ExportaGridExcel(QTableView& Grid) {
    QString Arquivo;
    SelecionaArquivoExportacao(Arquivo);
    if (Arquivo.isEmpty())
        return;
    // suffix() takes what follows the last dot, and upper case lets .Xlsx pass as well.
    const QString extensao = QFileInfo(Arquivo).suffix().toUpper();
    if (extensao != QLatin1String("XLS") && extensao != QLatin1String("XLSX"))
        throw platform::Error(QStringLiteral("Extensão de arquivo não suportada!"));
    const QString gravado = platform::office::xlsxPathFor(Arquivo);
    platform::office::exportGridToWorkbook(Grid, gravado);
    QString mensagem = QStringLiteral("Exportação do grid concluída.");
    // Choosing dados.xls writes dados.xlsx, so the message names the file really written.
    if (gravado != Arquivo)
        mensagem += QStringLiteral("\r\nArquivo gravado: %1").arg(gravado);
    platform::ui::dialogs().information(mensagem);
}
