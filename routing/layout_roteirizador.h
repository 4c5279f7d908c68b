#pragma once
// What the company's route planner (LAYOUT_EXPORTACAO_DADOS) decides on the route screen.

#include <QString>

enum class Roteirizador { Nenhum = 0, Generico = 1, Visilog = 2, PathFind = 3, Ravex = 4, Roadnet = 5 };

struct LayoutRoteirizador {
    Roteirizador roteirizador = Roteirizador::Nenhum;
    QString titulo;              // the screen's caption; empty: the form's own
    QString gerar;               // caption of "&Gerar"
    QString gerarCarga;          // caption of the vehicles' "Gerar Carga"
    bool colunaIdRavex = false;  // the vehicles grid shows "ID Ravex"
    bool processarRetorno = false;  // "&Processar Retorno" and the tab "Roteirizados"
    bool cargaInicial = false;      // the tab "Carga Inicial"
    bool produtos = false, veiculos = false, clientes = false;  // its inner tabs
};

// The row of the layout table; any other value gives the form's own captions and no planner tab.
LayoutRoteirizador layoutRoteirizador(int LayoutExportacaoDados);
