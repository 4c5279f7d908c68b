// The wire form of the shared data objects: what is written, in which order, under which names
// and namespaces, and how it reads back.

#include "platform/soap/soap_xml.h"
#include "soap_fixture.h"

#include "core/error.h"

#include <gtest/gtest.h>

#include <functional>

using soaptest::namespaces;
using soaptest::tree;

using namespace Dominio::ObjetosDeValor;
using platform::net::readObjectDocument;
using platform::net::writeObjectDocument;
using platform::soap::Remotable;
using platform::soap::XSDateTime;
using platform::soap::XSDecimal;
namespace Enum = Embarcador::Enumeradores;

namespace {

QByteArray xmlOf(const Remotable& o) {
    return writeObjectDocument(o, soaptest::modelo());
}

}  // namespace

TEST(SoapXml, WritesOnlySpecifiedPropertiesWhateverTheirValue) {
    const struct {
        std::function<void(Embarcador::Carga::Container&)> set;
        const char* written;
    } cases[] = {
        {[](auto&) {}, "Container="},
        {[](auto& c) { c.setDescricao(QString()); }, "Container(Descricao=)"},
        {[](auto& c) { c.setCodigo(0); }, "Container(Codigo=0)"},
        {[](auto& c) { c.setAtualizar(false); }, "Container(Atualizar=false)"},
        {[](auto& c) { c.setTipoPropriedade(Enum::TipoPropriedadeContainer::Nenhum); }, "Container(TipoPropriedade=Nenhum)"},
        {[](auto& c) { c.setVolume(XSDecimal::fromInteger(0)); }, "Container(Volume=0)"},
        {[](auto& c) { c.setTipoContainer(nullptr); }, "Container(TipoContainer=nil)"},  // nillable record
        {[](auto& c) { c.setVolume(XSDecimal()); }, "Container="},  // decimals are not nillable
        {[](auto& c) {
             c.setTara(-5);
             c.setLacre1(QStringLiteral("A&B <1>"));
             c.setNumero(QStringLiteral("  x  "));
         },
         "Container(Lacre1=A&B <1> Numero=  x   Tara=-5)"},
    };
    for (const auto& c : cases) {
        Embarcador::Carga::Container container;
        c.set(container);
        EXPECT_EQ(tree(xmlOf(container)), QString::fromUtf8(c.written));
    }

    Embarcador::Pessoas::Certificado cert;
    cert.setDataInicio(*XSDateTime::fromString(u"2024-01-02T03:04:05-03:00"));
    cert.setCertificadoAtivo(true);
    EXPECT_EQ(tree(xmlOf(cert)), u"Certificado(CertificadoAtivo=true DataInicio=2024-01-02T03:04:05-03:00)");
}

TEST(SoapXml, EveryRecordOfTheModelWritesExactlyThePropertiesSet) {
    using platform::soap::ArrayInfo;
    using platform::soap::ClassInfo;
    using platform::soap::EnumInfo;
    using K = platform::soap::PropertyKind;
    const auto itemName = [](const platform::soap::PropertyInfo& p) {
        const auto* item = static_cast<const ArrayInfo*>(p.type)->itemType;
        return item->kind == platform::soap::TypeKind::Class
            ? QString::fromUtf8(static_cast<const ClassInfo*>(item)->xmlName)
            : QString::fromUtf8(item->name);
    };
    int records = 0;
    for (const GrupoTipos& g : gruposModeloComum()) {
        for (const DescricaoTipo& t : g.tipos) {
            if (t.tipo->kind != platform::soap::TypeKind::Class)
                continue;
            ++records;
            const auto& cls = *static_cast<const ClassInfo*>(t.tipo);
            const QString xml = QString::fromUtf8(cls.xmlName);
            const std::unique_ptr<Remotable> empty(cls.create());
            for (int i = 0; i < cls.propertyCount; ++i)
                EXPECT_FALSE(empty->isSpecified(i)) << cls.name << "." << cls.properties[i].name;
            EXPECT_EQ(tree(xmlOf(*empty)), xml + u'=') << cls.name;

            // Each property set alone to its empty, zero or false value is written, and alone.
            for (int i = 0; i < cls.propertyCount; ++i) {
                const platform::soap::PropertyInfo& p = cls.properties[i];
                const QString name = QString::fromUtf8(p.name);
                const std::unique_ptr<Remotable> o(cls.create());
                QString written;
                switch (p.kind) {
                case K::String: o->setValueAt(i, QString()); written = name + u'='; break;
                case K::Int: o->setValueAt(i, qint32(0)); written = name + QStringLiteral("=0"); break;
                case K::Long: o->setValueAt(i, qint64(0)); written = name + QStringLiteral("=0"); break;
                case K::Double: o->setValueAt(i, 0.0); written = name + QStringLiteral("=0"); break;
                case K::Boolean: o->setValueAt(i, false); written = name + QStringLiteral("=false"); break;
                case K::Decimal: o->setValueAt(i, XSDecimal::fromInteger(0)); written = name + QStringLiteral("=0"); break;
                case K::DateTime:
                    o->setValueAt(i, *XSDateTime::fromString(u"2024-01-31T00:00:00"));
                    written = name + QStringLiteral("=2024-01-31T00:00:00");
                    break;
                case K::Enumeration:
                    o->setValueAt(i, qint32(0));
                    written = name + u'=' + QString::fromUtf8(static_cast<const EnumInfo*>(p.type)->members[0]);
                    break;
                case K::Record:
                    o->setObjectAt(i, static_cast<const ClassInfo*>(p.type)->create());
                    written = name + u'=';
                    break;
                case K::RecordArray: {
                    const auto* item = static_cast<const ClassInfo*>(static_cast<const ArrayInfo*>(p.type)->itemType);
                    o->setObjectsAt(i, {item->create()});
                    written = name + u'(' + itemName(p) + QStringLiteral("=)");
                    break;
                }
                case K::StringArray: o->setValueAt(i, QStringList{QString()}); written = name + u'(' + itemName(p) + QStringLiteral("=)"); break;
                case K::IntArray: o->setValueAt(i, QList<qint32>{0}); written = name + u'(' + itemName(p) + QStringLiteral("=0)"); break;
                default: ADD_FAILURE() << "kind not in the model: " << cls.name << "." << p.name; continue;
                }
                for (int j = 0; j < cls.propertyCount; ++j)
                    EXPECT_EQ(o->isSpecified(j), j == i) << cls.name << "." << cls.properties[j].name;
                EXPECT_EQ(tree(xmlOf(*o)), xml + u'(' + written + u')') << cls.name;
            }
        }
    }
    EXPECT_EQ(records, 173);
}

TEST(SoapXml, WritesElementsInDeclarationOrderWithTheirItemNames) {
    Embarcador::Carga::Motorista m;
    m.setTipoMotorista(Enum::TipoMotorista::Terceiro);
    auto* transportador = new Embarcador::Pessoas::Empresa;
    transportador->setCNPJ(QStringLiteral("1"));
    m.setTransportador(transportador);
    m.setMotivoBloqueio(QStringLiteral("m"));
    auto* d = new Embarcador::Pessoas::DadosBancarios;
    d->setAgencia(QStringLiteral("10"));
    d->setTipoContaBanco(Enum::TipoContaBanco::Poupança);
    m.setListaDadosBancarios({d});
    auto* c1 = new Embarcador::Carga::MotoristaContato;
    c1->setNome(QStringLiteral("a"));
    auto* c2 = new Embarcador::Carga::MotoristaContato;
    c2->setNome(QStringLiteral("b"));
    m.setListaContatos({c1, c2});
    EXPECT_EQ(tree(xmlOf(m)),
              u"Motorista(ListaContatos(MotoristaContato(Nome=a) MotoristaContato(Nome=b)) "
              u"ListaDadosBancarios(DadosBancarios(Agencia=10 TipoContaBanco=Poupança)) MotivoBloqueio=m "
              u"Transportador(CNPJ=1) tipoMotorista=Terceiro)");

    WebService::Carga::Protocolos p;
    p.setProtocoloIntegracaoPedido(7);
    p.setProtocoloIntegracaoCarga(0);
    p.setRemetente(new Embarcador::Pessoas::Pessoa);
    EXPECT_EQ(tree(xmlOf(p)), u"Protocolos(Remetente= protocoloIntegracaoCarga=0 protocoloIntegracaoPedido=7)");

    Embarcador::Frota::Veiculo v;
    auto* reboque = new Embarcador::Frota::Veiculo;
    reboque->setPlaca(QStringLiteral("R"));
    v.setReboques({reboque});
    v.setRenavam(QStringLiteral("9"));
    v.setRNTC(QStringLiteral("8"));
    EXPECT_EQ(tree(xmlOf(v)), u"Veiculo(RNTC=8 Reboques(Veiculo(Placa=R)) Renavam=9)");

    Embarcador::Carga::TipoOperacao op;
    EXPECT_EQ(tree(xmlOf(op)), u"TipoOperacao=");  // never set: neither the element nor any item
    op.setCNPJsDaOperacao({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    EXPECT_EQ(tree(xmlOf(op)), u"TipoOperacao(CNPJsDaOperacao(string=1 string=2 string=3))");
    op.setCNPJsDaOperacao({});
    EXPECT_EQ(tree(xmlOf(op)), u"TipoOperacao(CNPJsDaOperacao=)");
}

TEST(SoapXml, QualifiesElementsByTheirTypesNamespaces) {
    Embarcador::Pessoas::GrupoPessoa g;
    auto* modelo = new Embarcador::Carga::ModeloVeicular;
    modelo->setDescricao(QStringLiteral("truck"));
    g.setModelosVeiculares({modelo});
    auto* op = new Embarcador::Carga::TipoOperacao;
    op->setCNPJsDaOperacao({QStringLiteral("1")});
    g.setTiposOperacaoes({op});

    const QString pessoas = soaptest::ns("Dominio.ObjetosDeValor.Embarcador.Pessoas");
    const QString carga = soaptest::ns("Dominio.ObjetosDeValor.Embarcador.Carga");
    const QString arrays = namespacesSoap().serializacaoArrays();
    EXPECT_EQ(namespaces(xmlOf(g)), (QStringList{
                                        "GrupoPessoa {" + pessoas + "}",
                                        "ModelosVeiculares {" + pessoas + "}",
                                        "ModeloVeicular {" + carga + "}",
                                        "Descricao {" + carga + "}",
                                        "TiposOperacaoes {" + pessoas + "}",
                                        "TipoOperacao {" + carga + "}",
                                        "CNPJsDaOperacao {" + carga + "}",
                                        "string {" + arrays + "}",
                                    }));
}

TEST(SoapXml, EnumerationsTravelByTheirMemberNamesInUtf8) {
    EXPECT_EQ(static_cast<int>(Enum::TipoEmbarcacao::Psv), 55);
    EXPECT_EQ(static_cast<int>(Enum::TipoContaBanco::Poupança), 2);
    EXPECT_STREQ(soapEnumInfo(Enum::TipoEmbarcacao{}).members[50], "LançamentoDeLinhas");
    EXPECT_STREQ(soapEnumInfo(Enum::TipoComponenteFrete{}).members[0], "TODOS");

    const struct {
        std::function<void(Embarcador::Carga::Navio&)> set;
        QByteArray bytes;
    } cases[] = {
        {[](auto& n) { n.setTipoEmbarcacao(Enum::TipoEmbarcacao::LançamentoDeLinhas); },
         ":TipoEmbarcacao>Lan\xc3\xa7" "amentoDeLinhas</"},
        {[](auto& n) { n.setTipoEmbarcacao(Enum::TipoEmbarcacao::Psv); }, ":TipoEmbarcacao>Psv</"},
        {[](auto& n) { n.setTipoEmbarcacao(Enum::TipoEmbarcacao::Nenhum); }, ":TipoEmbarcacao>Nenhum</"},
    };
    for (const auto& c : cases) {
        Embarcador::Carga::Navio navio;
        c.set(navio);
        const QByteArray xml = xmlOf(navio);
        EXPECT_TRUE(xml.contains(c.bytes)) << xml.constData();
    }

    Embarcador::Pessoas::Pessoa p;
    p.setParametroRateioFormulaExclusivo(Enum::ParametroRateioFormula::todos);
    EXPECT_TRUE(xmlOf(p).contains(":ParametroRateioFormulaExclusivo>todos<"));
    p.setParametroRateioFormulaExclusivo(Enum::ParametroRateioFormula::ValorMercadoria);
    EXPECT_TRUE(xmlOf(p).contains(":ParametroRateioFormulaExclusivo>ValorMercadoria<"));
    auto* dados = new Embarcador::Pessoas::DadosBancarios;
    dados->setTipoContaBanco(Enum::TipoContaBanco::Poupança);
    p.setDadosBancarios(dados);
    const QByteArray xml = xmlOf(p);
    EXPECT_TRUE(xml.contains(":TipoContaBanco>Poupan\xc3\xa7" "a</")) << xml.constData();

    const auto back = readObjectDocument(xml, soaptest::modelo());
    const auto* pessoa = static_cast<Embarcador::Pessoas::Pessoa*>(back.get());
    EXPECT_EQ(pessoa->DadosBancarios()->TipoContaBanco(), Enum::TipoContaBanco::Poupança);
    EXPECT_EQ(pessoa->ParametroRateioFormulaExclusivo(), Enum::ParametroRateioFormula::ValorMercadoria);
}

TEST(SoapXml, ReadsBackWhatItWrote) {
    using WebService::Carga::NotaFiscal;
    using WebService::Carga::Pedido;
    Pedido pedido;
    pedido.setNumeroPedido(QStringLiteral("P-1"));
    pedido.setExecaoCap(false);
    pedido.setTipoServicoCarga(Enum::TipoServicoCarga::NaoInformado);
    pedido.setCNPJsDestinatariosNaoAutorizados({QStringLiteral("11"), QStringLiteral("22")});
    pedido.setPesoBruto(*XSDecimal::fromString(u"1234.567"));
    QList<NotaFiscal*> notas;
    for (int i = 1; i <= 2; ++i) {
        auto* nota = new NotaFiscal;
        nota->setNumero(i);
        nota->setDataEmissao(*XSDateTime::fromString(u"2024-03-01T08:00:00.25Z"));
        auto* produto = new Embarcador::Pedido::Produto;
        produto->setCodigoProduto(QStringLiteral("X%1").arg(i));
        auto* lote = new Embarcador::NFe::Lote;
        lote->setQuantidadeLote(XSDecimal::fromInteger(3));
        produto->setProdutoLotes({lote});
        nota->setProdutos({produto});
        notas << nota;
    }
    pedido.setNotasFiscais(notas);
    auto* frete = new Embarcador::Frete::FreteValor;
    auto* icms = new Embarcador::ICMS::ICMS;
    icms->setAliquota(*XSDecimal::fromString(u"12"));
    icms->setCST(QString());
    frete->setICMS(icms);
    auto* componente = new Embarcador::Frete::ComponenteAdicional;
    auto* tipo = new Embarcador::Frete::Componente;
    tipo->setTipoComponenteFrete(Enum::TipoComponenteFrete::TODOS);
    componente->setComponente(tipo);
    frete->setComponentesAdicionais({componente, nullptr});
    pedido.setValorFrete(frete);
    pedido.setEmpresaResponsavel(new Empresa);
    pedido.EmpresaResponsavel()->setSenhaCertificado(QStringLiteral("vai no fio"));

    const QByteArray first = xmlOf(pedido);
    const auto back = readObjectDocument(first, soaptest::modelo());
    ASSERT_EQ(&back->soapClassInfo(), &Pedido::staticClassInfo());
    EXPECT_EQ(xmlOf(*back), first);
    EXPECT_EQ(platform::soap::dumpObject(back.get()), platform::soap::dumpObject(&pedido));

    const auto* p = static_cast<const Pedido*>(back.get());
    EXPECT_TRUE(p->ExecaoCap_Specified());
    EXPECT_FALSE(p->ViagemLongoCurso_Specified());
    ASSERT_EQ(p->NotasFiscais().size(), 2);
    EXPECT_EQ(p->NotasFiscais()[1]->Produtos()[0]->ProdutoLotes()[0]->QuantidadeLote().toString(), u"3");
    EXPECT_EQ(p->ValorFrete()->ComponentesAdicionais().size(), 2);
    EXPECT_EQ(p->ValorFrete()->ComponentesAdicionais()[1], nullptr);
    EXPECT_EQ(p->EmpresaResponsavel()->SenhaCertificado(), u"vai no fio");
}

TEST(SoapXml, PicksTheRecordTypeByNamespace) {
    const struct {
        const char* ns;
        const char* body;
        const platform::soap::ClassInfo& expected;
    } cases[] = {
        {"Dominio.ObjetosDeValor", "<Empresa xmlns=\"%1\"><RazaoSocial>a</RazaoSocial></Empresa>",
         Empresa::staticClassInfo()},
        {"Dominio.ObjetosDeValor.Embarcador.Pessoas", "<Empresa xmlns=\"%1\"><RazaoSocial>a</RazaoSocial></Empresa>",
         Embarcador::Pessoas::Empresa::staticClassInfo()},
        {"Dominio.ObjetosDeValor.Embarcador.Financeiro",
         "<x:CentroResultado xmlns:x=\"%1\"><x:Codigo>5</x:Codigo></x:CentroResultado>",
         Embarcador::Financeiro::CentroResultado::staticClassInfo()},
        {"Dominio.ObjetosDeValor.Embarcador.ConfiguracaoContabil",
         "<CentroResultado xmlns=\"%1\"><Valor>1.50</Valor></CentroResultado>",
         Embarcador::ConfiguracaoContabil::CentroResultado::staticClassInfo()},
    };
    for (const auto& c : cases) {
        const QString xml = QString::fromUtf8(c.body).arg(soaptest::ns(c.ns));
        const auto o = readObjectDocument(xml.toUtf8(), soaptest::modelo());
        EXPECT_EQ(&o->soapClassInfo(), &c.expected) << c.ns;
    }
    EXPECT_THROW(readObjectDocument(QByteArray("<Empresa xmlns=\"urn:outro\"/>"), soaptest::modelo()), platform::Error);
}

TEST(SoapXml, ReadsNilsSkipsUnknownElementsAndRefusesBadValues) {
    const QString pessoas = soaptest::ns("Dominio.ObjetosDeValor.Embarcador.Pessoas");
    const QString xml = QStringLiteral(
        "<Pessoa xmlns=\"%1\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">"
        "<CPFCNPJ>123</CPFCNPJ><Novidade><a/></Novidade><DadosBancarios i:nil=\"true\"/>"
        "<GerarCIOT i:nil=\"true\"/><RaioEmMetros> 150 </RaioEmMetros><RazaoSocial i:nil=\"true\"/></Pessoa>")
                            .arg(pessoas);
    const auto o = readObjectDocument(xml.toUtf8(), soaptest::modelo());
    const auto* p = static_cast<const Embarcador::Pessoas::Pessoa*>(o.get());
    EXPECT_EQ(p->CPFCNPJ(), u"123");
    EXPECT_TRUE(p->DadosBancarios_Specified());
    EXPECT_EQ(p->DadosBancarios(), nullptr);
    EXPECT_FALSE(p->GerarCIOT_Specified());
    EXPECT_EQ(p->RaioEmMetros(), 150);
    EXPECT_TRUE(p->RazaoSocial_Specified());

    const struct {
        const char* element;
    } bad[] = {{"<RaioEmMetros>1.5</RaioEmMetros>"}, {"<Cliente>sim</Cliente>"},
               {"<TipoPessoa>fisica</TipoPessoa>"},
               {"<DadosBancarios><TipoContaBanco>Poupanca</TipoContaBanco></DadosBancarios>"}};
    for (const auto& b : bad) {
        const QString doc = QStringLiteral("<Pessoa xmlns=\"%1\">%2</Pessoa>").arg(pessoas, QString::fromUtf8(b.element));
        EXPECT_THROW(readObjectDocument(doc.toUtf8(), soaptest::modelo()), platform::Error) << b.element;
    }
}

TEST(SoapXml, RefusesATypeTheRegistryDoesNotKnow) {
    platform::soap::RemotableTypeRegistry vazio;
    Embarcador::Localidade::Pais pais;
    EXPECT_THROW(writeObjectDocument(pais, vazio), platform::Error);
}

TEST(SoapXml, CarriesAnEmbeddedXmlDocument) {
    using namespace platform::net;
    using platform::soap::PropertyKind;
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral("<s:schema xmlns:s=\"urn:s\" id=\"1\"><s:e>a &amp; b</s:e><f/></s:schema>"),
                               true));
    const SoapValueForm form{PropertyKind::XmlDocument, &platform::soap::builtin::XmlDocument, 0, {}};
    QByteArray written;
    {
        QXmlStreamWriter xml(&written);
        const platform::soap::ScalarValue value = doc;
        SoapXmlWriter(xml, soaptest::modelo()).writeValue(QString(), QStringLiteral("schema"), form, {&value, nullptr, nullptr});
    }
    // Only the first element inside is the document.
    written.insert(written.lastIndexOf("</schema>"), "<outro/>");

    QXmlStreamReader xml(written);
    ASSERT_TRUE(xml.readNextStartElement());
    const SoapValue back = SoapXmlReader(soaptest::modelo()).readValue(xml, form);
    const QByteArray read = std::get<QDomDocument>(back.value).toByteArray(-1);
    EXPECT_EQ(tree(read), u"schema(e=a & b f=)");
    EXPECT_EQ(namespaces(read), namespaces(doc.toByteArray(-1)));
    EXPECT_EQ(std::get<QDomDocument>(back.value).documentElement().attribute(QStringLiteral("id")), u"1");
    EXPECT_TRUE(xml.isEndElement() && xml.name() == u"schema");
}

namespace {

namespace soap = platform::soap;

const soap::ClassInfo& listaInfo();

// Arrays the shared model has none of: unbounded ones, and arrays of variants and of enumerations.
struct Lista : soap::Remotable {
    Lista() : soap::Remotable(listaInfo()) {}
};

const soap::ClassInfo& listaInfo() {
    static const soap::ArrayInfo variantes{{soap::TypeKind::Array, "ArrayOfanyType"}, "ArrayOfanyType",
                                           soap::PropertyKind::Variant, &soap::builtin::Variant};
    static const soap::ArrayInfo tipos{{soap::TypeKind::Array, "ArrayOfTipo"}, "ArrayOfTipo",
                                       soap::PropertyKind::Enumeration, &soapEnumInfo(Enum::TipoComponenteFrete{})};
    static const soap::PropertyInfo propriedades[] = {
        {"Numero", soap::PropertyKind::IntArray, soap::flags::Unbounded, false, false,
         &Serialization::Arrays::ArrayOfint::staticTypeInfo()},
        {"Pais", soap::PropertyKind::RecordArray, soap::flags::Unbounded, false, false,
         &Embarcador::Localidade::Pais::staticClassInfo()},
        {"Valores", soap::PropertyKind::VariantArray, 0, false, false, &variantes},
        {"Tipos", soap::PropertyKind::EnumArray, 0, false, false, &tipos},
    };
    static const soap::ClassInfo info{
        {soap::TypeKind::Class, "Lista"}, "Lista", propriedades, 4, []() -> soap::Remotable* { return new Lista; },
        nullptr};
    return info;
}

}  // namespace

TEST(SoapXml, UnboundedArraysTravelAsOneElementPerItem) {
    soap::RemotableTypeRegistry tipos;
    tipos.RegisterXSClass(listaInfo(), QStringLiteral("urn:l"));
    tipos.RegisterXSClass(Embarcador::Localidade::Pais::staticClassInfo(), QStringLiteral("urn:p"));

    Lista lista;
    lista.setValueAt(0, QList<qint32>{1, 2});
    QList<soap::Remotable*> paises;
    for (const char* nome : {"Brasil", "Chile"}) {
        auto* pais = new Embarcador::Localidade::Pais;
        pais->setNomePais(QString::fromUtf8(nome));
        paises << pais;
    }
    lista.setObjectsAt(1, paises);
    lista.setValueAt(2, QVariantList{7, QVariant()});
    lista.setValueAt(3, QList<qint32>{0, 2});

    const QByteArray xml = writeObjectDocument(lista, tipos);
    EXPECT_EQ(tree(xml), QStringLiteral("Lista(Numero=1 Numero=2 Pais(NomePais=Brasil) Pais(NomePais=Chile) "
                                        "Valores(anyType=7 anyType=nil) "
                                        "Tipos(TipoComponenteFrete=TODOS TipoComponenteFrete=PEDAGIO))"));

    const auto back = readObjectDocument(xml, tipos);
    EXPECT_EQ(writeObjectDocument(*back, tipos), xml);
    EXPECT_EQ(std::get<QVariantList>(back->valueAt(2)), (QVariantList{7, QVariant()}));
}
