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
    };
    for (const auto& c : casos)
        EXPECT_EQ(semCredenciais(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado)) << c.texto;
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
