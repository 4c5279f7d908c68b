#include "json_campos.h"
#include "textos.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace monitoring;

namespace {

TEST(JsonCampos, FirstMatchDepthFirstInMemberOrder) {
    const struct { const char* json; const char* chave; const char* esperado; } casos[] = {
        {R"({"data": {"id": "7"}, "id": "9"})", "id", "7"},
        {R"({"zeta": {"id": "7"}, "id": "9"})", "id", "7"},
        {R"({"lista": [{"id": "3"}], "id": "9"})", "id", "3"},
        {R"({"a": [], "id": "1"})", "id", ""},
        {R"({"a": ["x"], "id": "1"})", "id", ""},
        {R"({"data": {"id": ""}, "id": "5"})", "id", "5"},
        {R"({"data": {"id": "", "x": {"id": "4"}}, "id": "5"})", "id", "5"},
        {R"({" ID ": "8"})", "id", "8"},
        {R"({"success": true})", "success", "true"},
        {R"({"success": false})", "success", "false"},
        {R"({"n": 12.5})", "n", "12.5"},
        {R"({"n": 12})", "n", "12"},
        {R"({"n": null, "m": "1"})", "n", ""},
        {R"({"nome": "São João"})", "nome", "Sao Joao"},
        {R"({"outro": "x"})", "id", ""},
        {R"([{"id": "1"}])", "id", ""},
        {"nada de json", "id", ""},
        {"", "id", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(getCamposJsonString(QString::fromUtf8(c.json), QString::fromUtf8(c.chave)), QString::fromUtf8(c.esperado))
            << c.json;
}

// `niveis` objects each nested in the member "a" of the one before; the innermost carries `folha`.
QByteArray aninhado(int niveis, const QByteArray& folha = "\"id\": \"fundo\"") {
    QByteArray texto;
    texto.reserve(niveis * 7 + folha.size());
    for (int i = 0; i < niveis; ++i)
        texto += i + 1 < niveis ? "{\"a\": " : "{";
    texto += folha;
    texto += QByteArray(niveis, '}');
    return texto;
}

TEST(JsonCampos, AnyDepthIsSearchedWithoutRecursion) {
    // Deep enough to run any recursive walk out of stack.
    const QByteArray fundo = aninhado(200000);
    EXPECT_EQ(getCamposJsonString(QString::fromUtf8(fundo), QStringLiteral("id")), QStringLiteral("fundo"));
    // A match of an empty value ends only its own level, also far down.
    const QByteArray vazio = "{\"x\": " + aninhado(50000, "\"id\": \"\"") + ", \"id\": \"7\"}";
    EXPECT_EQ(getCamposJsonString(QString::fromUtf8(vazio), QStringLiteral("id")), QStringLiteral("7"));
    // An array of arrays far down ends the whole search.
    const QByteArray lista = "{\"x\": " + aninhado(50000, "\"l\": [[1]]") + ", \"id\": \"7\"}";
    EXPECT_EQ(getCamposJsonString(QString::fromUtf8(lista), QStringLiteral("id")), QString());
    EXPECT_FALSE(semCredenciais(QString::fromUtf8(fundo)).isEmpty());
}

TEST(JsonCampos, DepthLimitCountsObjectsAndArraysOfJsonOnly) {
    const struct { QByteArray texto; bool excede; } casos[] = {
        {aninhado(kProfundidadeMaximaJson), false},
        {aninhado(kProfundidadeMaximaJson + 1), true},
        {QByteArray(kProfundidadeMaximaJson, '[') + QByteArray(kProfundidadeMaximaJson, ']'), false},
        {QByteArray(kProfundidadeMaximaJson + 1, '['), true},  // cut short: still too deep
        {"[" + QByteArray(200000, '[') , true},
        {"{\"s\": \"" + QByteArray(5000, '[') + "\"}", false},  // brackets inside a string
        {"<html>" + QByteArray(5000, '['), false},                 // no JSON at all
        {"", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(profundidadeExcedida(c.texto), c.excede) << c.texto.left(40).constData();
    EXPECT_TRUE(mensagemProfundidadeExcedida().contains(QString::number(kProfundidadeMaximaJson)));
}

TEST(JsonCampos, AsciiFoldDropsAccentsAndMarksTheRest) {
    EXPECT_EQ(dobraAscii(QStringLiteral("ÇÃO ação ü €½")), QStringLiteral("CAO acao u ??"));
}

TEST(JsonCampos, CredentialsBlankedAtAnyDepthTheRestAsItWas) {
    const struct { const char* texto; const char* esperado; } casos[] = {
        {R"({"access_token": "abc", "token_type": "bearer"})", R"({"access_token": "", "token_type": "bearer"})"},
        {R"({"operationCode":"OP","userCode":"u","uuid":"s3cr\"et"})", R"({"operationCode":"OP","userCode":"u","uuid":""})"},
        {R"({"data" : {"Token" :  {"x": [1, "}"]}, "id_token":9},  "lista": [{"refresh_token": null}], "password": true})",
         R"({"data" : {"Token" :  "", "id_token":""},  "lista": [{"refresh_token": ""}], "password": ""})"},
        {R"({"nome": "token", "v": ["password"]})", R"({"nome": "token", "v": ["password"]})"},
        {"token=abc", "token=abc"},
        {"{}", "{}"},
        // The name as JSON reads it, whatever its spelling.
        {R"({"access\u005ftoken": "abc", "\u0074oken": "t", "pass\/word": "p"})",
         R"({"access\u005ftoken": "", "\u0074oken": "", "pass\/word": "p"})"},
        {R"({"PASS\u0057ORD": "x", "a\"b": "y"})", R"({"PASS\u0057ORD": "", "a\"b": "y"})"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(semCredenciais(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado)) << c.texto;
}

TEST(JsonCampos, AddressUserInformationTakenOut) {
    const struct { const char* texto; const char* esperado; } casos[] = {
        {"http://user:secret@host/api", "http://host/api"},
        {"Apenas url: https://u:p@h.example:8443/x?a=b@c", "Apenas url: https://h.example:8443/x?a=b@c"},
        {R"({"url": "http:\/\/u:s3cr3t@h\/p", "outra": "ftp://a@b"})", R"({"url": "http:\/\/h\/p", "outra": "ftp://b"})"},
        {"http://host/a@b mailto:x@y", "http://host/a@b mailto:x@y"},
        {"a://x:y:z@h b://@h", "a://h b://h"},
        {"sem endereço", "sem endereço"},
        {"http://", "http://"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(semUsuarioEndereco(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado)) << c.texto;
}

TEST(JsonCampos, LogShowsAnAnswerCutSayingSo) {
    const QString curta = QStringLiteral(R"({"success": false, "token": "t"})");
    EXPECT_EQ(respostaLinhaLog(curta), QStringLiteral(R"({"success": false, "token": ""})"));
    EXPECT_EQ(respostaRegistroLog(curta), respostaLinhaLog(curta));

    // Blanked before it is cut: a secret is never left by the cut.
    const QString longa = QStringLiteral(R"({"x": ")") + QString(100000, u'a') + QStringLiteral(R"(", "password": "s3"})");
    const QString linha = respostaLinhaLog(longa);
    EXPECT_EQ(linha.left(kLimiteLinhaLog), longa.left(kLimiteLinhaLog));
    EXPECT_TRUE(linha.endsWith(QStringLiteral(" [... resposta cortada: mostrados 4000 de %1 caracteres]").arg(longa.size() - 2)))
        << linha.right(80).toStdString();
    const QString registro = respostaRegistroLog(longa);
    EXPECT_TRUE(registro.startsWith(longa.left(kLimiteRegistroLog)));
    EXPECT_TRUE(registro.contains(QStringLiteral("mostrados 65536 de")));
    EXPECT_FALSE(respostaRegistroLog(QStringLiteral("http://u:s3@h/") + QString(70000, u'x')).contains(u"s3"));
}

TEST(JsonCampos, BodyValueForms) {
    EXPECT_EQ(textoPonto(QStringLiteral("1234,5,6")), QStringLiteral("1234.5,6"));
    EXPECT_EQ(textoPonto(QStringLiteral("12")), QStringLiteral("12"));
    Json corpo;
    corpo["zeta"] = jsonTexto(QStringLiteral("São"));
    corpo["alfa"] = jsonTexto(QString());
    corpo["ativo"] = true;
    EXPECT_EQ(textoJson(corpo), QStringLiteral(R"({"zeta":"São","alfa":"","ativo":true})"));
}

TEST(TextosMonitoramento, NumbersAndMoments) {
    EXPECT_EQ(textoNumero(55), QStringLiteral("55"));
    EXPECT_EQ(textoNumero(12.5), QStringLiteral("12,5"));
    EXPECT_EQ(textoNumero(1234567.25), QStringLiteral("1234567,25"));
    EXPECT_EQ(textoNumero(0.1 + 0.2), QStringLiteral("0,3"));

    const QDateTime local(QDate(2024, 1, 30), QTime(0, 0));
    EXPECT_EQ(textoIsoZ(local), QStringLiteral("2024-01-30T00:00:00.000Z"));
    EXPECT_EQ(textoIsoZ(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 45))), QStringLiteral("2024-03-05T14:07:09.045Z"));
    const QTime hora(14, 7, 9, 45);
    EXPECT_EQ(textoIsoLocal(QDateTime(QDate(2024, 3, 5), hora, QTimeZone(-3 * 3600))),
              QStringLiteral("2024-03-05T14:07:09.045-03:00"));
    EXPECT_EQ(textoIsoLocal(QDateTime(QDate(2024, 3, 5), hora, QTimeZone(19800))),
              QStringLiteral("2024-03-05T14:07:09.045+05:30"));
    EXPECT_EQ(textoIsoLocal(QDateTime(QDate(2024, 3, 5), hora, QTimeZone::utc())), QStringLiteral("2024-03-05T14:07:09.045Z"));

    const QDateTime momento(QDate(2024, 3, 5), QTime(9, 5, 7));
    EXPECT_EQ(textoCarimbo(momento), QStringLiteral("05/03/2024 09:05:07"));
    EXPECT_EQ(lerCarimbo(QStringLiteral("05/03/2024 09:05:07")), momento);
    EXPECT_EQ(lerCarimbo(QStringLiteral("05/03/2024 21:05")), QDateTime(QDate(2024, 3, 5), QTime(21, 5)));
    EXPECT_FALSE(lerCarimbo(QStringLiteral("2024-03-05 09:05:07")).has_value());
    EXPECT_FALSE(lerCarimbo(QString()).has_value());
}

}  // namespace
