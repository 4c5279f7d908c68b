#pragma once
// The small routines through which the library asks the host's database for what every screen
// needs. Each runs one statement on the library's database through a query of its own.
//
// Tabela, Campo and Chave of ConsultaValor, Coluna of ValorConfiguracao and Sequencia of
// ProximoSequencial are names written by the calling code and are checked as identifiers;
// CondicaoExtra is a fixed condition of the calling code. A value typed by a user or received
// from outside travels as Valor, which is bound.

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>
#include <optional>

QString NomeEmpresa(double CodigoEmpresa);
// The current company's logo; none when there is no row, no logo, or anything fails.
std::optional<QImage> LogotipoEmpresa();
QVariant EmpresaAtual();
QDateTime DataServidor();
void LimpaClausulaIn(int Chave);
void InsereClausulaIn(int Chave, const QVariant& Valor);
// Reads the session-parameter rows of the library ("*BDE*" names) in order and deletes them.
QString LeParametrosSessao();
QString UsuarioBanco();
int CodigoUsuarioBanco();
QVariant ConsultaValor(const QString& Tabela, const QString& Campo, const QString& Chave,
                       const QString& CondicaoExtra, const QVariant& Valor);
QVariant ValorConfiguracao(const QString& Coluna);
double ProximoSequencial(const QString& Sequencia);
QString SubstituiTexto(const QString& Texto, const QString& Procura, const QString& Substituto);

class QTableView;

// The save dialog of the grid export: the chosen file, or an empty text when the user cancelled
// or would not replace an existing file.
void SelecionaArquivoExportacao(QString& Arquivo);
// Exports the grid to the workbook the user picks (".xlsx", or ".xls", written as ".xlsx").
// Throws "Extensão de arquivo não suportada!" for any other extension.
void ExportaGridExcel(QTableView& Grid);
