#pragma once
// What the save of a parameter row sees of the editor: the row, the editor's datasets and
// controls, and the moves a refusal makes (a tab selected, a control focused). The editor form
// is one; ContextoSemEditor serves a save without a screen (and the tests).

#include "db/query.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform::db {
class Session;
}

class EditorContext {
public:
    virtual ~EditorContext();

    virtual platform::db::Query& linha() = 0;
    virtual platform::db::Session& sessao() = 0;
    // An editor's own dataset by name (Q_Empresa, Q_Permissao_Agente ...); null when it has none.
    virtual platform::db::Query* dataset(const QString& nome) = 0;
    // The text a control shows (an edit, a memo); empty when there is no such control.
    virtual QString texto(const QString& controle) const = 0;
    // A check box's state; false when there is no such control.
    virtual bool marcado(const QString& controle) const = 0;
    virtual QString controleFocado() const = 0;
    // The host configuration value plano_contas_unificado as read by FormShow.
    virtual int planoContasUnificado() const = 0;
    virtual void selecionaAba(const QString& aba) = 0;
    // Focuses the control when it can take the focus; `linhaGrade` names the row of a vertical grid.
    virtual void foca(const QString& controle, const QString& linhaGrade = {}) = 0;

    // Shortcuts on the row.
    platform::db::Field campo(const QString& coluna) { return linha().FieldByName(coluna); }
    bool inserindo() { return linha().State() == platform::db::DataSetState::Insert; }
};

// A save with no editor on screen: the session's row, datasets handed in by name, control texts
// and check states set by the caller; the moves of a refusal are recorded.
class ContextoSemEditor : public EditorContext {
public:
    ContextoSemEditor(platform::db::Session& sessao, platform::db::Query& linha);

    platform::db::Query& linha() override { return linha_; }
    platform::db::Session& sessao() override { return sessao_; }
    platform::db::Query* dataset(const QString& nome) override { return datasets.value(nome); }
    QString texto(const QString& controle) const override { return textos.value(controle); }
    bool marcado(const QString& controle) const override { return marcados.contains(controle); }
    QString controleFocado() const override { return focado; }
    int planoContasUnificado() const override { return planoContas; }
    void selecionaAba(const QString& aba) override { abaSelecionada = aba; }
    void foca(const QString& controle, const QString& linhaGrade) override;

    QHash<QString, platform::db::Query*> datasets;
    QHash<QString, QString> textos;
    QStringList marcados;
    int planoContas = 0;
    QString focado;
    QString abaSelecionada;

private:
    platform::db::Session& sessao_;
    platform::db::Query& linha_;
};
