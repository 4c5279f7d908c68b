/*
 * Turns a list of entries into one export file, as text lines or as a workbook. The overload is
 * picked by the entry type: it builds the file name from the server's date and passes a lambda,
 * which turns one entry into a line or a row, to a shared template. Both templates begin with
 * inicia, which checks the folder and sets up the progress before a file is touched. The text path
 * reports failure by throwing; the workbook path shows a message for a platform error and returns
 * an empty optional, so a caller has to handle both.
 */
#include "gravar_arquivo_remessa.h"

#include "core/file_output.h"
#include "office/workbook_writer.h"
#include "text/date_format.h"
#include "text/windows1252.h"
#include "ui/dialogs.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <variant>

namespace {

using platform::office::Sheet;
using platform::ui::dialogs;

// Common start: folder check, the bar over the entries, the name on the label. Gives the path.
QString inicia(const DestinoRemessa& d, int entradas, const QString& nome) {
    // Must stay first: it throws on an empty folder, so a refused run leaves the progress bar and
    // the disk untouched.
    verificaPastaExportacao(d.pasta);
    d.progresso.inicia(entradas, QStringLiteral("..."));
    d.progresso.posiciona(0, QStringLiteral("Gerando Arquivo ") + nome + QStringLiteral("..."));
    return QDir(d.pasta).filePath(nome);
}

// Prefix, stamp and extension joined: u"PED" and u".txt" for 5 March 2024, 14:07:09 give
// PED05032024_140709.txt.
QString nome(const char16_t* prefixo, const DestinoRemessa& d, const char16_t* extensao) {
    return QString::fromUtf16(prefixo) + carimboRemessa(d.dataServidor) + QString::fromUtf16(extensao);
}

// Windows-1252 lines ending CR LF; the file appears only when written whole.
template <class T, class Linha>
QString gravaTexto(const ListaRemessa<T>& lista, const DestinoRemessa& d, const QString& arquivo, Linha linha) {
    // Resolved before the lines are built, so an empty folder ends the run before any entry is
    // converted.
    const QString caminho = inicia(d, lista.count(), arquivo);
    QStringList linhas;
    linhas.reserve(lista.count());
    for (int i = 0; i < lista.count(); ++i) {
        d.progresso.posiciona(i);
        linhas << linha(lista[i]);
    }
    // QSaveFile collects the bytes in a temporary file and puts it under the real name at
    // commit(). An existing file of that name is replaced without a question, unlike in
    // gravaPasta.
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        throw platform::fileWriteError(caminho, f.errorString());
    // Converted before writing because the check below needs the length in bytes, which need not
    // equal the number of characters.
    const QByteArray bytes = platform::text::toCrLfLines(linhas);
    // A short write skips commit(), so the target keeps its former state.
    if (f.write(bytes) != bytes.size() || !f.commit()) {
        // The reason is read before cancelWriting(), so that the message tells of the failed write
        // and not of the clean-up.
        const QString motivo = f.errorString();
        f.cancelWriting();
        throw platform::fileWriteError(caminho, motivo);
    }
    return arquivo;
}

// One column of a sheet. The position in the array is the column's position in the sheet, and the
// array's length becomes N in gravaPasta.
struct Coluna {
    const char16_t* titulo;
    double largura;
};

using Celula = std::variant<QString, double, QDate>;

// One sheet of titles in row 1 and one row per entry; nothing when the user keeps an existing file
// or the save fails.
template <class T, size_t N, class Celulas>
std::optional<QString> gravaPasta(const ListaRemessa<T>& lista, const DestinoRemessa& d, const QString& arquivo,
                                  const char16_t* planilha, const Coluna (&colunas)[N], Celulas celulas) {
    // Runs before the question, so the bar is already set up when the user decides to keep the
    // existing file.
    const QString caminho = inicia(d, lista.count(), arquivo);
    // Anything but Yes counts as a refusal, and the existing file stays as it is.
    if (QFile::exists(caminho) &&
        dialogs().message(platform::ui::MessageKind::Warning,
                          QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"),
                          {platform::ui::Button::Yes, platform::ui::Button::No}) != platform::ui::Button::Yes)
        return std::nullopt;
    // Covers the filling of the sheet as well as the save. Errors of other types than
    // platform::Error pass through to the caller.
    try {
        platform::office::WorkbookWriter pasta(caminho);
        Sheet& folha = pasta.addSheet(QString::fromUtf16(planilha));
        // Rows and columns count from 0 here: the titles take row 0, so entry 0 goes to row 1,
        // which the user sees as row 2.
        for (size_t c = 0; c < N; ++c) {
            folha.setColumnWidth(int(c), colunas[c].largura);
            folha.writeText(0, int(c), QString::fromUtf16(colunas[c].titulo));
        }
        const platform::office::CellFormat data{.numberFormat = QStringLiteral("dd/mm/yyyy")};
        for (int i = 0; i < lista.count(); ++i) {
            // The array length ties the lambda to its title table: a lambda returning 24 cells
            // does not compile against 36 titles. The order of the cells is not checked by
            // anything.
            const std::array<Celula, N> linha = celulas(lista[i]);
            for (size_t c = 0; c < N; ++c) {
                // The variant's type decides how the cell is stored, so numbers and dates stay
                // usable as such in the sheet. An invalid date writes nothing and leaves its cell
                // empty.
                if (const auto* t = std::get_if<QString>(&linha[c]))
                    folha.writeText(i + 1, int(c), *t);
                else if (const auto* n = std::get_if<double>(&linha[c]))
                    folha.writeNumber(i + 1, int(c), *n);
                else if (const QDate dia = std::get<QDate>(linha[c]); dia.isValid())
                    folha.writeDateTime(i + 1, int(c), QDateTime(dia, QTime(0, 0)), data);
            }
            d.progresso.posiciona(i);
        }
        // Inside the try, so that a failed save ends in the warning below and an empty result
        // instead of an error.
        pasta.save();
    } catch (const platform::Error&) {
        dialogs().warning(QStringLiteral("Erro ao Salvar o arquivo no caminho ") + caminho);
        return std::nullopt;
    }
    return arquivo;
}

// Must keep the same order as the cells in the TPedidoRastreador lambda. Longitude stands before
// latitude here, the reverse of the client sheet.
const Coluna kPedidosVisilog[] = {
    {u"Documento", 12},      {u"CNPJ Cliente", 15},  {u"Nome", 7},      {u"Dt. Registro", 15},
    {u"Dt Prevista de Operacao", 26},                {u"Peso", 7},      {u"Volume", 9},
    {u"Valor", 8},           {u"Tempo Servico", 16}, {u"Inicio Janela", 16}, {u"Fim Janela", 13},
    {u"Endereco", 11},       {u"Numero", 9},         {u"Bairro", 9},    {u"Cidade", 9},
    {u"Estado (UF)", 14},    {u"CEP", 6},            {u"Complemento", 14}, {u"Referencia", 13},
    {u"Longitude", 12},      {u"Latitude", 11},      {u"Obs.", 7},      {u"Tipo Trans (D,I)", 19},
    {u"Tipo Operacao", 16},
};

// Must keep the same order as the 36 cells of the TClienteRastreador lambda. A column added here
// needs its cell at the same place there, and the array size raised.
const Coluna kClientesVisilog[] = {
    {u"ID_Entrada", 13},       {u"CNPJ", 7},             {u"Nome", 7},              {u"Endereco", 11},
    {u"Numero", 9},            {u"Referencia", 13},      {u"Bairro", 9},            {u"Cidade", 9},
    {u"Estado (UF)", 14},      {u"CEP", 6},              {u"Interface", 12},        {u"Complemento", 14},
    {u"Latitude", 11},         {u"Longitude", 12},       {u"Tipo Transp (D,I)", 20}, {u"Dt. Registro", 15},
    {u"Inicio Janela", 16},    {u"Fim Janela", 13},      {u"Tempo Servico", 16},    {u"Cod. Setor", 13},
    {u"Descr. Setor", 15},     {u"Cod. SubSetor", 16},   {u"Descr. SubSetor", 18},  {u"Cod Regiao", 13},
    {u"Descr. Regiao", 16},    {u"Obs.", 7},             {u"Endere. Transp", 17},   {u"Num. Transp", 14},
    {u"CEP Transp", 13},       {u"Bairro Transp", 16},   {u"Cidade Transp", 16},    {u"Estado (UF) Transp", 21},
    {u"Complemento Transp", 21}, {u"Nome Transp", 14},   {u"Latitude Transp", 18},  {u"Longitude Transp", 19},
};

}  // namespace

// The text is trimmed for the test, so a folder made of blanks is refused like an empty one.
void verificaPastaExportacao(const QString& Pasta) {
    if (!Pasta.trimmed().isEmpty())
        return;
    dialogs().error(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É necessário configurar o \"Caminho Arquivo Exportação\" "
                                   "nos Parâmetros Venda aba \"Roteirização\". Por favor verifique."));
    throw ExecucaoInterrompida{};
}

// Drops the characters a Windows file name cannot hold: "05/03/2024 14:07:09" becomes
// "05032024_140709". At midnight the text has no time part, hence no blank to replace, and the
// stamp is just "05032024".
QString carimboRemessa(const QDateTime& DataServidor) {
    QString carimbo = platform::text::dateTimeToStr(DataServidor);
    carimbo.remove(QLatin1Char('/')).remove(QLatin1Char(':')).replace(QLatin1Char(' '), QLatin1Char('_'));
    return carimbo;
}

// The fields are joined as they stand, with no separator and no padding, so each must already have
// its full width when it gets here. One short field would shift those after it.
QString gravarArquivoRemessa(const ListaRemessa<TPedidoRoteirizador>& Lista, const DestinoRemessa& Destino) {
    return gravaTexto(Lista, Destino, nome(u"PED", Destino, u".txt"), [](const TPedidoRoteirizador& e) {
        return e.FIdCliente + e.FNumeroPedido + e.FPedidoInativo + e.FPeso + e.FVolume;
    });
}

// Same rule as for the orders: the widths come from the entry, and the order of the fields is the
// layout of the line.
QString gravarArquivoRemessa(const ListaRemessa<TClienteRoteirizador>& Lista, const DestinoRemessa& Destino) {
    return gravaTexto(Lista, Destino, nome(u"CLI", Destino, u".txt"), [](const TClienteRoteirizador& e) {
        return e.FId + e.FNome + e.FEndereco + e.FCidade + e.FEstado + e.FCep + e.FTelefone + e.FFax;
    });
}

std::optional<QString> gravarArquivoRemessa(const ListaRemessa<TPedidoRastreador>& Lista, const DestinoRemessa& Destino) {
    return gravaPasta(Lista, Destino, nome(u"PED", Destino, u".xls"), u"Pedidos_xls", kPedidosVisilog,
                      [](const TPedidoRastreador& e) {
                          // Matched to kPedidosVisilog by position alone. Swapping two text fields
                          // would still compile and put the values under the wrong titles.
                          return std::array<Celula, 24>{
                              e.FDocumento, e.FCNPJCliente, e.FNome, e.FDTRegistro, e.FDTPrevistaOperacao,
                              e.FPeso, e.FVolume, e.FValor, e.FTempoServico, e.FInicioJanela, e.FFimJanela,
                              e.FEndereco, e.FNumero, e.FBairro, e.FCidade, e.FEstadoUF, e.FCEP, e.FComplemento,
                              e.FReferencia, e.FLongitude, e.FLatitude, e.FObs, e.FTipoTrans, e.FTipoOperacao};
                      });
}

std::optional<QString> gravarArquivoRemessa(const ListaRemessa<TClienteRastreador>& Lista, const DestinoRemessa& Destino) {
    return gravaPasta(Lista, Destino, nome(u"CLI", Destino, u".xls"), u"Clientes_xls", kClientesVisilog,
                      [](const TClienteRastreador& e) {
                          // Matched to kClientesVisilog by position. Leaving a field out still
                          // compiles: the later cells move one column left and the last one
                          // becomes an empty text.
                          return std::array<Celula, 36>{
                              e.FIDEntrada, e.FCNPJ, e.FNome, e.FEndereco, e.FNumero, e.FReferencia, e.FBairro,
                              e.FCidade, e.FEstadoUF, e.FCEP, e.FInterface, e.FComplemento, e.FLatitude,
                              e.FLongitude, e.FTipoTransp, e.FDTRegistro, e.FInicioJanela, e.FFimJanela,
                              e.FTempoServico, e.FCodSetor, e.FDescSetor, e.FCodSubSetor, e.FDescSubSetor,
                              e.FCodRegiao, e.FDescRegiao, e.FObs, e.FEndereTransp, e.FNumTransp, e.FCepTransp,
                              e.FBairroTransp, e.FCidadeTransp, e.FEstadoUFTransp, e.FComplemTransp, e.FNomeTransp,
                              e.FLatitudeTransp, e.FLongitudeTransp};
                      });
}
