/*
 * Checks how the generated records keep track of what was set, own the objects given to them, free
 * them and print themselves. A setter marks its property as specified and, for objects, makes the
 * record the single holder, taking the object away from an earlier one. Destroying a record frees
 * what it holds first and itself last. The ownership tests read this from a ReleaseLog, which
 * collects one "Class:label" string per freed object and must be created before the objects it is
 * to observe.
 */
#include "soap_fixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Dominio::ObjetosDeValor;
using MotoristaCarga = Embarcador::Carga::Motorista;
using Embarcador::Carga::MotoristaContato;
using Embarcador::Localidade::Endereco;
using Embarcador::Pessoas::DadosBancarios;
using Embarcador::Pessoas::Pessoa;
using platform::soap::XSDecimal;

TEST(DataObject, StartsWithNothingSpecifiedAndAnyWriteSpecifies) {
    Embarcador::Carga::Container c;
    // Goes through the properties by index, so one added to the class later is covered without
    // changing the test. Reading an unset property is allowed and gives the empty values checked
    // below.
    for (int i = 0; i < c.soapClassInfo().propertyCount; ++i)
        EXPECT_FALSE(c.isSpecified(i)) << c.soapClassInfo().properties[i].name;
    EXPECT_EQ(c.TipoPropriedade(), Embarcador::Enumeradores::TipoPropriedadeContainer::Nenhum);
    EXPECT_EQ(c.Descricao(), QString());
    EXPECT_TRUE(c.Volume().isNull());

    // Each value equals what the getter would return unset. The mark must therefore come from the
    // call itself, not from comparing old and new values; otherwise a deliberate false or 0 could
    // not be told from silence.
    c.setAtualizar(false);
    c.setCodigo(0);
    c.setDescricao(QString());
    c.setTipoContainer(nullptr);
    c.setVolume(XSDecimal());
    EXPECT_TRUE(c.Atualizar_Specified());
    EXPECT_TRUE(c.Codigo_Specified());
    EXPECT_TRUE(c.Descricao_Specified());
    EXPECT_TRUE(c.TipoContainer_Specified());
    EXPECT_TRUE(c.Volume_Specified());
    // Never written, so it shows that the calls above mark only their own property.
    EXPECT_FALSE(c.Numero_Specified());
}

TEST(DataObject, HoldsAnObjectOnceAndFreesWhatItReplaces) {
    soaptest::ReleaseLog log;
    {
        Endereco e;
        auto* cidade = new Localidade;
        cidade->setDescricao(QStringLiteral("Chapecó"));
        e.setCidade(cidade);
        // Setting the held object again must do nothing. Freeing the old value first would destroy
        // the very object being stored.
        e.setCidade(cidade);  // the same object again
        EXPECT_EQ(e.Cidade(), cidade);
        EXPECT_TRUE(log.released().isEmpty());

        auto* outra = new Localidade;
        outra->setDescricao(QStringLiteral("Xaxim"));
        e.setCidade(outra);
        // The replaced object is freed during the setter, not when the holder goes, so the log
        // already has it inside the block.
        EXPECT_EQ(log.released(), QStringList{QStringLiteral("Localidade:Chapecó")});
    }
    EXPECT_EQ(log.released(), (QStringList{QStringLiteral("Localidade:Chapecó"), QStringLiteral("Localidade:Xaxim"),
                                           QStringLiteral("Endereco:")}));
}

TEST(DataObject, AnObjectMovesToItsNewHolder) {
    soaptest::ReleaseLog log;
    // On the heap so that it can be destroyed before b, which shows that it no longer owns the
    // city.
    auto a = std::make_unique<Endereco>();
    Endereco b;
    auto* cidade = new Localidade;
    a->setCidade(cidade);
    b.setCidade(cidade);
    EXPECT_EQ(a->Cidade(), nullptr);
    // Losing the object empties the slot but doesn't undo the mark: the property counts as set,
    // with a null value.
    EXPECT_TRUE(a->Cidade_Specified());
    EXPECT_EQ(cidade->soapHolder(), &b);
    a.reset();
    EXPECT_EQ(log.released(), QStringList{QStringLiteral("Endereco:")});

    // Released by itself, an object leaves its holder.
    delete b.Cidade();
    EXPECT_EQ(b.Cidade(), nullptr);

    // In arrays too: an item keeps one holder and one slot.
    MotoristaCarga m;
    auto* contato = new MotoristaContato;
    m.setListaContatos({contato});
    MotoristaCarga n;
    n.setListaContatos({contato});
    EXPECT_TRUE(m.ListaContatos().isEmpty());
    EXPECT_EQ(n.ListaContatos(), QList<MotoristaContato*>{contato});
    // An item listed twice would have two slots and be freed twice, so the list is refused with an
    // exception.
    EXPECT_THROW(n.setListaContatos({contato, contato}), std::invalid_argument);
}

TEST(DataObject, RefusesToHoldItselfOrAnAncestor) {
    auto* pessoa = new Pessoa;
    auto* dados = new DadosBancarios;
    pessoa->setDadosBancarios(dados);
    // pessoa already owns dados, so this call would make each own the other, and neither could be
    // freed in order. The refused call leaves the slot null, and deleting pessoa frees both.
    EXPECT_THROW(dados->setPortadorConta(pessoa), std::invalid_argument);
    EXPECT_EQ(dados->PortadorConta(), nullptr);
    delete pessoa;
}

TEST(DataObject, ReleasesArraysFirstThenObjectsInDeclarationOrder) {
    soaptest::ReleaseLog log;
    {
        MotoristaCarga m;
        m.setNome(QStringLiteral("motorista"));
        auto contato = [](const char* nome) {
            auto* c = new MotoristaContato;
            c->setCPF(QString::fromUtf8(nome));
            return c;
        };
        auto dados = [](const char* agencia) {
            auto* d = new DadosBancarios;
            d->setAgencia(QString::fromUtf8(agencia));
            return d;
        };
        // Set out of declaration order on purpose.
        auto* transportador = new Embarcador::Pessoas::Empresa;
        transportador->setCNPJ(QStringLiteral("transportador"));
        m.setTransportador(transportador);
        auto* endereco = new Endereco;
        endereco->setBairro(QStringLiteral("endereco"));
        m.setEndereco(endereco);
        m.setListaDadosBancarios({dados("lista")});
        m.setDadosBancarios(dados("unico"));
        m.setListaContatos({contato("c1"), contato("c2")});
    }
    // Arrays go first although they were set late, then the single objects, then the record
    // itself. Transportador was set first but goes last among the objects, because declaration
    // order counts. This is also why "lista" precedes "unico", both being DadosBancarios.
    EXPECT_EQ(log.released(), (QStringList{
                                  QStringLiteral("MotoristaContato:c1"),
                                  QStringLiteral("MotoristaContato:c2"),
                                  QStringLiteral("DadosBancarios:lista"),
                                  QStringLiteral("DadosBancarios:unico"),
                                  QStringLiteral("Endereco:endereco"),
                                  QStringLiteral("Empresa:transportador"),
                                  QStringLiteral("Motorista:motorista"),
                              }));
}

TEST(DataObject, ReleasesAChainOfAnyDepthOnce) {
    soaptest::ReleaseLog log;
    {
        Pessoa raiz;
        Pessoa* atual = &raiz;
        // Each pass hangs one DadosBancarios and one Pessoa below the last. With raiz that makes 6
        // Pessoa and 5 DadosBancarios, 11 releases in all; a higher count would mean something was
        // freed twice.
        for (int i = 0; i < 5; ++i) {
            auto* dados = new DadosBancarios;
            atual->setDadosBancarios(dados);
            atual = new Pessoa;
            dados->setPortadorConta(atual);
        }
    }
    EXPECT_EQ(log.released().count(QStringLiteral("Pessoa:")), 6);
    EXPECT_EQ(log.released().count(QStringLiteral("DadosBancarios:")), 5);
    EXPECT_EQ(log.released().size(), 11);
    EXPECT_EQ(log.released().back(), u"Pessoa:");
}

TEST(DataObject, TheDumpNeverShowsASecret) {
    Empresa e;
    e.setRazaoSocial(QStringLiteral("Transportes Ltda"));
    e.setSenhaCertificado(QStringLiteral("s3gr3d0"));
    e.setOptanteSimplesNacional(false);
    e.setTipoInclusaoPedagioBaseCalculoICMS(
        Embarcador::Enumeradores::TipoInclusaoPedagioBaseCalculoICMS::NuncaIncluir);
    Embarcador::Carga::Porto porto;
    auto* local = new Endereco;
    local->setBairro(QStringLiteral("Cais"));
    porto.setLocalidade(local);

    const QString dump = platform::soap::dumpObject(&e);
    EXPECT_FALSE(dump.contains(QStringLiteral("s3gr3d0"))) << qPrintable(dump);
    // The property is still listed, so one can see that it was set, but its value is replaced by a
    // fixed mask that doesn't give away the length.
    EXPECT_TRUE(dump.contains(QStringLiteral("SenhaCertificado: ***")));
    EXPECT_TRUE(dump.contains(QStringLiteral("RazaoSocial: \"Transportes Ltda\"")));
    EXPECT_TRUE(dump.contains(QStringLiteral("OptanteSimplesNacional: false")));
    EXPECT_TRUE(dump.contains(QStringLiteral("TipoInclusaoPedagioBaseCalculoICMS: NuncaIncluir")));
    // Properties that were never set are left out, whereas OptanteSimplesNacional appears above
    // because false was set explicitly.
    EXPECT_FALSE(dump.contains(QStringLiteral("ANTT")));  // never set

    const QString nested = platform::soap::dumpObject(&porto);
    // A held object is printed in place, with its full class name, followed by its own properties.
    EXPECT_TRUE(nested.contains(QStringLiteral("Localidade: Dominio.ObjetosDeValor.Embarcador.Localidade.Endereco {")))
        << qPrintable(nested);
    EXPECT_TRUE(nested.contains(QStringLiteral("Bairro: \"Cais\"")));
}
