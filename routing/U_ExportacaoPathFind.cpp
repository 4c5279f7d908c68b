/*
 * Writes fixed-width text files of clients, products, orders and vehicles. Tables of Campo
 * describe the layouts; linha walks one of them over the current query row and formatarCampo
 * brings each value to its width. gravaArquivosRemessa drives every export: it opens the query,
 * picks free file names, writes record by record and removes the files if writing fails. The
 * gerarRemessa functions supply the opening step and the line, and return an empty path after a
 * failure.
 */
#include "U_ExportacaoPathFind.h"

#include "U_RotinasBanco.h"
#include "remessa_consultas.h"
#include "utilitarios_texto.h"

#include "core/error.h"
#include "core/file_output.h"
#include "text/date_format.h"
#include "text/windows1252.h"
#include "ui/dialogs.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <memory>
#include <vector>

namespace {

using platform::db::Query;

// One column of a layout. With tipo 0 the constant goes out as it stands and tamanho is not
// applied. With a tipo but no coluna the field is filler: 15 with u'A' gives 15 spaces, 15 with
// u'N' gives 15 zeros.
struct Campo {
    const char16_t* coluna;  // nullptr: filled from nothing
    int tamanho;
    char16_t tipo;           // u'A', u'N', or 0 for a constant
    const char16_t* constante = nullptr;
    bool semAcentos = false;  // accents and symbols removed first
    bool coordenada = false;  // "." may become ","
};

QString valor(const Query& q, const Campo& c) {
    if (!c.coluna)
        return {};
    return q.FieldByName(QString::fromUtf16(c.coluna)).AsString();
}

template <size_t N>
QString linha(const Query& q, const Campo (&campos)[N], bool coordenadasComVirgula = false) {
    QString out;
    for (const Campo& c : campos) {
        if (!c.tipo) {
            out += QString::fromUtf16(c.constante);
            continue;
        }
        QString v = valor(q, c);
        if (c.semAcentos)
            v = RemoveAcentos(v, true);
        if (c.coordenada && coordenadasComVirgula)
            v = TrocaCaractere(v, u'.', u',');
        // Padding comes last, so a replacement that changes the length of the value cannot shift
        // the columns after it.
        out += formatarCampo(v, c.tamanho, QChar(c.tipo));
    }
    return out;
}

// The order of entries is the order in the file, 237 characters in all, so changing one width
// moves everything behind it. Coordinates are u'A' although numeric, because u'N' refuses a minus
// sign; a longer value is cut at 10 characters.
const Campo kCliente[] = {
    {nullptr, 2, 0, u"10"},
    {u"CODIGO_CLIENTE", 15, u'A', nullptr, true},
    {u"RAZAO_SOCIAL", 30, u'A', nullptr, true},
    {u"ENDERECO", 50, u'A', nullptr, true},
    {u"MUNICIPIO", 30, u'A', nullptr, true},
    {u"BAIRRO", 30, u'A', nullptr, true},
    {u"ESTADO", 20, u'A', nullptr, true},
    {u"CEP", 10, u'A'},
    {u"CANAL", 5, u'A'},      {u"SITUACAO", 1, u'A'},        {u"LATITUDE", 10, u'A', nullptr, false, true},     {nullptr, 1, 0, u" "},
    {u"LONGITUDE", 10, u'A', nullptr, false, true}, {nullptr, 1, 0, u" "},         {u"HORA_INICIAL", 4, u'A'},  {u"HORA_FINAL", 4, u'A'},
    {u"CNPJ", 14, u'A'},
};

// 153 characters per product; the entries without a column keep their places with spaces or zeros.
const Campo kProduto[] = {
    {u"CODIGO_PRODUTO", 15, u'A'},   {u"SEQUENCIAL_LINHA", 10, u'A'}, {u"DESCRICAO", 60, u'A'},
    {nullptr, 2, u'A'},              {u"QUANTIDADE_CAIXA", 5, u'N'},  {u"PESO_BRUTO", 15, u'N'},
    {u"PESO_LIQUIDO", 15, u'N'},     {nullptr, 15, u'N'},             {nullptr, 15, u'N'},
    {u"SITUACAO", 1, u'A'},
};

// The 118-character head of an order; its items follow on the same line.
const Campo kPedido[] = {
    {nullptr, 15, u'A'},           {nullptr, 1, u'A'},           {nullptr, 3, u'A'},
    {u"CODIGO_CLIENTE", 15, u'A'}, {u"TIPO_ENTREGA", 1, u'A'},   {u"ANO", 4, u'N'},
    {u"MES", 2, u'N'},             {u"DIA", 2, u'N'},            {u"SEQUENCIAL_PEDIDO", 15, u'N'},
    {nullptr, 3, u'A'},            {u"CODIGO_REPRESENTANTE", 8, u'N'}, {u"NOME_REPRESENTANTE", 40, u'A'},
    {u"VALOR_TOTAL", 9, u'N'},
};

// 68 characters, repeated for each item of an order.
const Campo kItem[] = {
    {u"CODIGO_PRODUTO", 15, u'A'}, {u"PESO_BRUTO", 15, u'N'}, {u"VOLUME", 15, u'N'},
    {nullptr, 16, u'N'},           {u"QUANTIDADE_CAIXA", 7, u'N'},
};

// 71 characters per vehicle.
const Campo kVeiculo[] = {
    {u"NUMERO_PLACA", 20, u'A'}, {u"CODIGO", 15, u'N'}, {u"SITUACAO", 3, u'N'}, {u"CAPACIDADE_CARGA", 9, u'N'},
    {nullptr, 4, u'N'},          {nullptr, 3, u'N'},    {nullptr, 7, u'N'},     {u"CAPACIDADE_M3", 10, u'N'},
};

// Creates each file of `nomes` and keeps it open for the lines of one writer.
class Arquivos : public LinhasRemessa {
public:
    explicit Arquivos(const QStringList& caminhos) {
        for (const QString& c : caminhos) {
            auto f = std::make_unique<QFile>(c);
            // NewOnly makes the open fail if the file already exists, so a file that appeared
            // after its name was chosen is not overwritten.
            if (!f->open(QIODevice::WriteOnly | QIODevice::NewOnly))
                throw platform::fileWriteError(c, f->errorString());
            arquivos_.push_back(std::move(f));
        }
    }
    // The index follows the order of the paths given to the constructor. Windows-1252 takes one
    // byte per character, so widths counted in characters are also widths in bytes.
    void escreve(int arquivo, const QString& linha) override {
        QFile& f = *arquivos_[static_cast<size_t>(arquivo)];
        const QByteArray bytes = platform::text::toWindows1252(linha + QStringLiteral("\r\n"));
        if (f.write(bytes) != bytes.size())
            throw platform::fileWriteError(f.fileName(), f.errorString());
    }
    // write may only have filled a buffer; flushing brings out a late error, such as a full disk,
    // while the caller can still remove the files.
    void fecha() {
        for (auto& f : arquivos_)
            if (!f->flush())
                throw platform::fileWriteError(f->fileName(), f->errorString());
    }
    void remove() {
        // QFile closes the file before deleting it.
        for (auto& f : arquivos_)
            f->remove();
    }

private:
    std::vector<std::unique_ptr<QFile>> arquivos_;
};

// The form for exports with a single file: one line per record, written to index 0. After a
// failure the list is empty and value(0) gives an empty string.
QString grava(const QString& pasta, const char16_t* tipo, const char16_t* assunto, Query& q, Progresso& progresso,
              const std::function<void()>& abre, const std::function<QString()>& linhaDe) {
    const QStringList caminhos =
        gravaArquivosRemessa(pasta, {QStringLiteral("REMESSA_") + QString::fromUtf16(tipo)}, QString::fromUtf16(assunto),
                             q, progresso, abre, [&](LinhasRemessa& arquivos) { arquivos.escreve(0, linhaDe()); });
    return caminhos.value(0);
}

void defineEmpresa(Query& q, int empresa) { q.setParam(QStringLiteral("CODIGO_EMPRESA"), empresa); }

void sucesso(const char16_t* texto) { platform::ui::dialogs().information(QString::fromUtf16(texto)); }

}  // namespace

// Text is cut or padded with spaces on the right, numbers are padded with zeros on the left. With
// width 5, "12.5" becomes "012.5" and "123.456" becomes "123.4", cut without rounding; the point
// takes up a position.
QString formatarCampo(const QString& Valor, int Tamanho, QChar Tipo) {
    const QString v = Valor.trimmed();
    if (Tipo == u'N') {
        const qsizetype marca = v.indexOf(QLatin1Char('.'));
        // Only the digits before the point must fit, since losing decimals is accepted but losing
        // whole digits would change the amount. For width 5, "123456" is refused, and so is any
        // negative number.
        if (v.startsWith(QLatin1Char('-')) || (marca < 0 ? v.size() : marca) > Tamanho)
            throw platform::Error(QStringLiteral("O valor ") + v + QStringLiteral(" não cabe em um campo numérico de ") +
                                  QString::number(Tamanho) + QStringLiteral(" posições."));
        return v.rightJustified(Tamanho, QLatin1Char('0')).left(Tamanho);
    }
    return v.leftJustified(Tamanho, QLatin1Char(' '), true);
}

QString nomeArquivoRemessa(const QString& Pasta, const QString& Nome, const QDate& Data) {
    // The slashes of the date would act as folder separators in the path.
    const QString base = Nome + QLatin1Char('-') +
                         TrocaCaractere(platform::text::dateToStr(Data), u'/', u'-');
    const QDir pasta(Pasta);
    QString caminho = pasta.filePath(base + QStringLiteral(".txt"));
    // If base.txt exists, base_1.txt is tried, then base_2.txt, until a name is free.
    for (int n = 1; QFile::exists(caminho); ++n)
        caminho = pasta.filePath(base + QLatin1Char('_') + QString::number(n) + QStringLiteral(".txt"));
    return caminho;
}

QStringList gravaArquivosRemessa(const QString& Pasta, const QStringList& Nomes, const QString& Assunto, Query& q,
                                 Progresso& progresso, const std::function<void()>& Abre,
                                 const std::function<void(LinhasRemessa&)>& PorRegistro) {
    QStringList caminhos;
    try {
        // Closed first so that Abre can set parameters and read fresh rows. Opening before the
        // folder and files are made means a failing query leaves none behind.
        q.Close();
        Abre();
        if (!QDir().mkpath(Pasta))
            throw platform::fileWriteError(Pasta, QStringLiteral("a pasta não pôde ser criada"));
        for (const QString& nome : Nomes)
            caminhos << nomeArquivoRemessa(Pasta, nome, DataServidor().date());
        progresso.inicia(q.RecordCount(), QStringLiteral("..."));
        progresso.posiciona(0, QStringLiteral("Gerando arquivo ") + caminhos.value(0) + QStringLiteral("..."));
        // The files are created even when the query has no rows; the export then succeeds with an
        // empty file.
        Arquivos arquivos(caminhos);
        try {
            int escritos = 0;
            for (q.First(); !q.Eof(); q.Next()) {
                // The bar gets the count of records already done, while escritos moves on to the
                // current one: for the third record the bar shows 2 and an error says "Registro
                // 3".
                progresso.posiciona(escritos++);
                try {
                    PorRegistro(arquivos);
                } catch (const platform::Error& e) {
                    throw platform::Error(QStringLiteral("Registro %1: ").arg(escritos) + e.message());
                }
            }
            arquivos.fecha();
        } catch (...) {
            // A partly written file must not be left looking like a complete one.
            arquivos.remove();
            throw;
        }
    } catch (const std::exception& e) {
        q.Close();
        // platform::Error carries its text in message(); other exceptions offer just what(). The
        // error ends here in a dialog, so the empty list is the caller's sign of failure.
        const QString mensagem = dynamic_cast<const platform::Error*>(&e)
                                     ? static_cast<const platform::Error&>(e).message()
                                     : QString::fromUtf8(e.what());
        platform::ui::dialogs().error(QStringLiteral("Não foi possível gerar o arquivo de remessa para ") + Assunto +
                                      QStringLiteral("! \rOcorreu o seguinte erro: ") + mensagem);
        return {};
    }
    q.Close();
    return caminhos;
}

QString linhaClientePathFind(const Query& Clientes, bool CoordenadasComVirgula) {
    return linha(Clientes, kCliente, CoordenadasComVirgula);
}

// Neither ends the progress nor announces success, unlike the other three exports; a caller that
// wants these does them itself.
QString gerarRemessaClientesPathFind(const QString& Pasta, int Empresa, Query& Clientes, Progresso& progresso) {
    return grava(
        Pasta, u"CLIENTE", u"clientes", Clientes, progresso,
        [&] {
            defineEmpresa(Clientes, Empresa);
            Clientes.Open();
        },
        [&] { return linhaClientePathFind(Clientes, false); });
}

QString gerarRemessaProdutosPathFind(const QString& Pasta, int Empresa, int Modo, Query& Produtos, Progresso& progresso) {
    const QString arquivo = grava(
        Pasta, u"PRODUTO", u"produtos", Produtos, progresso,
        [&] {
            // Any other Modo opens the query with the parameters it already has.
            if (Modo == 0)
                defineEmpresa(Produtos, Empresa);
            Produtos.Open();
        },
        [&] { return linha(Produtos, kProduto); });
    progresso.termina();
    // Modo 1 announces success; an empty path means the error has already been shown.
    if (Modo == 1 && !arquivo.isEmpty())
        sucesso(u"Arquivo gerado com sucesso!");
    return arquivo;
}

QString gerarRemessaPedidosPathFind(const QString& Pasta, int Empresa, Query& Pedidos, Query& Itens,
                                    Progresso& progresso) {
    // Built once and used for all orders. It stands outside grava, so an error thrown here reaches
    // the caller instead of the error dialog.
    ItensPorPedido itens(Itens, Empresa);
    const QString arquivo = grava(
        Pasta, u"PEDIDO", u"pedidos", Pedidos, progresso,
        [&] {
            defineEmpresa(Pedidos, Empresa);
            Pedidos.Open();
        },
        [&] {
            QString texto = linha(Pedidos, kPedido);
            // The items are appended without a line break, which escreve adds once at the end: an
            // order with two items makes a line of 118 + 2 × 68 = 254 characters.
            itens.percorre(Pedidos.FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).AsInteger(),
                           [&] { texto += linha(Itens, kItem); });
            return texto;
        });
    progresso.termina();
    if (!arquivo.isEmpty())
        sucesso(u"Arquivos gerados com sucesso!");
    return arquivo;
}

QString gerarRemessaVeiculosPathFind(const QString& Pasta, Query& Veiculos, Progresso& progresso) {
    // No company parameter is set here; the query runs as the caller prepared it.
    const QString arquivo = grava(Pasta, u"VEICULO", u"veículos", Veiculos, progresso, [&] { Veiculos.Open(); },
                                  [&] { return linha(Veiculos, kVeiculo); });
    // Runs after a failure too, so the progress display is ended either way.
    progresso.termina();
    if (!arquivo.isEmpty())
        sucesso(u"Arquivo gerado com sucesso!");
    return arquivo;
}
