#pragma once
// Correspondence between the columns of the receivable-title data and the fields of the bank-slip
// service's JSON documents, with the JSON type of each field. Built when the library loads and
// freed when it unloads; a slip-registration feature works from these lists.

#include <QList>
#include <QString>
#include <memory>

enum class TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(const QString& ANomeColunaDataSet, const QString& ANomeColunaAPI,
                     TJSONTipoCampo ATipoDoCampoJSon);

    const QString& NomeColunaDataSet() const { return FNomeColunaDataSet; }
    const QString& NomeColunaAPI() const { return FNomeColunaAPI; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }

    void SetNomeColunaDataSet(const QString& value) { FNomeColunaDataSet = value; }
    void SetNomeColunaAPI(const QString& value) { FNomeColunaAPI = value; }
    void SetTipoDoCampoJSON(TJSONTipoCampo value) { FTipoDoCampoJSON = value; }

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

// A string list whose entries own one correspondence each.
class TListaCamposJSON {
public:
    void Add(const QString& key, std::unique_ptr<TDeDadosParaJSON> campo);
    int Count() const { return int(entries_.size()); }
    const QString& Strings(int index) const { return entries_[index].key; }
    TDeDadosParaJSON* Objects(int index) const { return entries_[index].campo.get(); }
    // The first entry with this key, or -1.
    int IndexOf(const QString& key) const;

private:
    struct Entry {
        QString key;
        std::unique_ptr<TDeDadosParaJSON> campo;
    };
    std::vector<Entry> entries_;
};

extern TListaCamposJSON* CamposTitulo;
extern TListaCamposJSON* CamposImpressao;
extern TListaCamposJSON* CamposCedente;
extern TListaCamposJSON* CamposConta;
extern TListaCamposJSON* CamposConvenio;

// The unit's initialisation and finalisation, run by the library's start-up and shut-down.
void InicializaCamposJSON();
void FinalizaCamposJSON();
