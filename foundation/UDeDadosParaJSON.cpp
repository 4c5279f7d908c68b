/*
 * Builds five global lookup lists that tie dataset columns or service field names to a JSON value
 * type. InicializaCamposJSON() fills them from literal tables through two helpers, porColuna() and
 * porCampo(), which differ in what serves as the key. A reader finds an entry with IndexOf() and
 * takes the type, and in the column lists also the service name, from the object stored there. The
 * lists are plain heap pointers shared by the whole program, so they are usable only between
 * InicializaCamposJSON() and FinalizaCamposJSON().
 */
#include "UDeDadosParaJSON.h"

#include "libera.h"

// Null until InicializaCamposJSON() has run, so nothing may look a field up before that, static
// initialisers included.
TListaCamposJSON* CamposTitulo = nullptr;
TListaCamposJSON* CamposImpressao = nullptr;
TListaCamposJSON* CamposCedente = nullptr;
TListaCamposJSON* CamposConta = nullptr;
TListaCamposJSON* CamposConvenio = nullptr;

TDeDadosParaJSON::TDeDadosParaJSON(const QString& ANomeColunaDataSet, const QString& ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(ANomeColunaDataSet), FNomeColunaAPI(ANomeColunaAPI), FTipoDoCampoJSON(ATipoDoCampoJSon) {}

// The list takes ownership of the object. Keys are not checked for duplicates: a repeated key is
// appended as a further entry, which keeps table order and positions intact.
void TListaCamposJSON::Add(const QString& key, std::unique_ptr<TDeDadosParaJSON> campo) {
    entries_.push_back(Entry{key, std::move(campo)});
}

// A linear search that ignores case and returns the first match, so "valor" finds "VALOR". Later
// entries with the same key can be reached only by position. The result is -1 when nothing
// matches, and must be tested before it is used as an index.
int TListaCamposJSON::IndexOf(const QString& key) const {
    for (int i = 0; i < Count(); ++i)
        if (entries_[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

using enum TJSONTipoCampo;

// One row of a column table. The pointers refer to string literals, and porColuna() copies them
// into QStrings.
struct Mapa {
    const char* coluna;  // nullptr: the service field has no column
    const char* campo;
    TJSONTipoCampo tipo;
};

// Keyed by the dataset column (empty when there is none).
TListaCamposJSON* porColuna(std::initializer_list<Mapa> mapas) {
    // The caller receives a raw pointer and owns the list; here that is one of the globals,
    // released in FinalizaCamposJSON().
    auto* lista = new TListaCamposJSON;
    for (const Mapa& m : mapas) {
        // A row without a column gets an empty string both as key and as column name. Such rows
        // all share that key, so they have to be reached by walking the list rather than by
        // IndexOf().
        const QString coluna = m.coluna ? QString::fromLatin1(m.coluna) : QString();
        lista->Add(coluna, std::make_unique<TDeDadosParaJSON>(coluna, QString::fromLatin1(m.campo), m.tipo));
    }
    return lista;
}

// Keyed by the service field; the objects hold only the type.
TListaCamposJSON* porCampo(std::initializer_list<std::pair<const char*, TJSONTipoCampo>> campos) {
    // The service name lives only in the key here, while both names inside the object stay empty.
    // Code that handles these lists must therefore take the name from the entry's key, not from
    // the object.
    auto* lista = new TListaCamposJSON;
    for (const auto& [campo, tipo] : campos)
        lista->Add(QString::fromLatin1(campo), std::make_unique<TDeDadosParaJSON>(QString(), QString(), tipo));
    return lista;
}

}  // namespace

// The five pointers are overwritten without releasing what they held, so FinalizaCamposJSON() has
// to run before this is called a second time.
void InicializaCamposJSON() {
    // VALOR is the one tpMoney row; the dates, DESCONTO and MULTA are declared tpString. Where a
    // row repeats the service name as its column, the dataset must supply a column under that very
    // name. Searching for an empty key stops at the first row without a column, TituloCodDesconto
    // at index 25.
    CamposTitulo = porColuna({
        {"LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString},
        {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", tpString},
        {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", tpString},
        {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", tpString},
        {"CODIGO_BANCO", "CedenteContaCodigoBanco", tpString},
        {"CNPJ_CLIENTE", "SacadoCPFCNPJ", tpString},
        {"EMAIL_FINANCEIRO", "SacadoEmail", tpString},
        {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", tpString},
        {"BAIRRO", "SacadoEnderecoBairro", tpString},
        {"CEP", "SacadoEnderecoCep", tpString},
        {"CIDADE", "SacadoEnderecoCidade", tpString},
        {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", tpString},
        {"ENDERECO", "SacadoEnderecoLogradouro", tpString},
        {"SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
        {"UF", "SacadoEnderecoUf", tpString},
        {"NOME_CLIENTE", "SacadoNome", tpString},
        {"SacadoTelefone", "SacadoTelefone", tpString},
        {"SacadoCelular", "SacadoCelular", tpString},
        {"DATA_EMISSAO", "TituloDataEmissao", tpString},
        {"DATA_VENCIMENTO", "TituloDataVencimento", tpString},
        {"NUMERO_TITULO_BANCO", "TituloNossoNumero", tpString},
        {"NUMERO_TITULO", "TituloNumeroDocumento", tpString},
        {"VALOR", "TituloValor", tpMoney},
        {"ACEITE_COBRANCA", "TituloAceite", tpString},
        {"TituloDocEspecie", "TituloDocEspecie", tpString},
        {nullptr, "TituloCodDesconto", tpString},
        {"DATA_DESCONTO", "TituloDataDesconto", tpString},
        {"DESCONTO", "TituloValorDescontoTaxa", tpString},
        {nullptr, "TituloCodDesconto2", tpString},
        {nullptr, "TituloDataDesconto2", tpString},
        {nullptr, "TituloValorDescontoTaxa2", tpString},
        {nullptr, "TituloCodigoJuros", tpString},
        {nullptr, "TituloDataJuros", tpString},
        {nullptr, "TituloValorJuros", tpString},
        {"TituloCodigoMulta", "TituloCodigoMulta", tpString},
        {"TituloDataMulta", "TituloDataMulta", tpString},
        {"MULTA", "TituloValorMultaTaxa", tpString},
        {"TituloCodProtesto", "TituloCodProtesto", tpString},
        {"DIAS_PROTESTO", "TituloPrazoProtesto", tpString},
        {nullptr, "TituloCodBaixaDevolucao", tpString},
        {nullptr, "TituloPrazoBaixa", tpString},
        {nullptr, "TituloSacadorAvalista", tpString},
        {nullptr, "TituloSacadorAvalistaEndereco", tpString},
        {nullptr, "TituloSacadorAvalistaCidade", tpString},
        {nullptr, "TituloSacadorAvalistaCEP", tpString},
        {nullptr, "TituloSacadorAvalistaUF", tpString},
        {nullptr, "TituloInscricaoSacadorAvalista", tpString},
        {nullptr, "TituloEmissaoBoleto", tpString},
        {nullptr, "TituloCategoria", tpString},
        {nullptr, "TituloPostagemBoleto", tpString},
        {nullptr, "TituloCodEmissaoBloqueto", tpString},
        {nullptr, "TituloOutrosAcrescimos", tpString},
        {nullptr, "TituloInformacoesAdicionais", tpString},
        {nullptr, "TituloInstrucoes", tpString},
        {nullptr, "TituloParcela", tpString},
        {nullptr, "TituloVariacaoCarteira", tpString},
        {nullptr, "TituloCodigoReferencia", tpString},
        {nullptr, "TituloTipoCobranca", tpString},
    });
    // Keyed by column like CamposTitulo, but with a single entry, whose type is tpInteger.
    CamposImpressao = porColuna({{"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger}});
    // From here on the keys are service field names, so a dataset column name such as "CEP" finds
    // nothing in these three lists.
    CamposCedente = porCampo({
        {"CedenteRazaoSocial", tpString},
        {"CedenteNomeFantasia", tpString},
        {"CedenteCPFCNPJ", tpString},
        {"CedenteEnderecoLogradouro", tpString},
        {"CedenteEnderecoNumero", tpString},
        {"CedenteEnderecoComplemento", tpString},
        {"CedenteEnderecoBairro", tpString},
        {"CedenteEnderecoCEP", tpString},
        {"CedenteEnderecoCidadeIBGE", tpString},
        {"CedenteTelefone", tpString},
        {"CedenteEmail", tpString},
    });
    // The two flags at the end are tpBoolean; the bank, branch and account numbers are tpString, a
    // type that can keep leading zeros and non-digit characters.
    CamposConta = porCampo({
        {"ContaCodigoBanco", tpString},
        {"ContaAgencia", tpString},
        {"ContaAgenciaDV", tpString},
        {"ContaNumero", tpString},
        {"ContaNumeroDV", tpString},
        {"ContaTipo", tpString},
        {"ContaCodigoBeneficiario", tpString},
        {"ContaCodigoEmpresa", tpString},
        {"ContaValidacaoAtiva", tpBoolean},
        {"ContaImpressaoAtualizada", tpBoolean},
    });
    // Types are mixed in this list: "Conta" and "ConvenioDensidaDeRemessa" are tpInteger, three
    // flags are tpBoolean and the rest tpString. The key is matched letter for letter apart from
    // case, so callers must use these exact spellings.
    CamposConvenio = porCampo({
        {"ConvenioNumero", tpString},
        {"ConvenioDescricao", tpString},
        {"ConvenioCarteira", tpString},
        {"ConvenioEspecie", tpString},
        {"ConvenioPadraoCNAB", tpString},
        {"ConvenioReiniciarDiariamente", tpBoolean},
        {"ConvenioNumeroRemessa", tpString},
        {"ConvenioUtilizaVan", tpBoolean},
        {"Conta", tpInteger},
        {"ConvenioDensidaDeRemessa", tpInteger},
        {"ConvenioApiId", tpString},
        {"ConvenioApiKey", tpString},
        {"ConvenioApiSecret", tpString},
        {"ConvenioEstacao", tpString},
        {"ConvenioNossoNumeroBanco", tpBoolean},
    });
}

// Mirrors InicializaCamposJSON(): a list added there needs its own line here. Entries obtained
// from the lists belong to them, so no pointer to one may be used after this call.
void FinalizaCamposJSON() {
    libera(CamposTitulo);
    libera(CamposImpressao);
    libera(CamposCedente);
    libera(CamposConta);
    libera(CamposConvenio);
}
