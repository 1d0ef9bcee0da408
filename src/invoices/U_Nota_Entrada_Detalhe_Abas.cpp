/*
 * Builds the invoice editor's complementary tab modules and passes the editor's events on to them.
 * Showing reaches four modules, while saving and closing reach the occurrences alone.
 * MontaAbasComplementares must run first, and a module that is still null is skipped. The two free
 * helpers serve the modules' own handlers, which save the invoice and then refill their lists by
 * its key.
 */
#include "src/invoices/U_Nota_Entrada_Detalhe_Abas.h"

#include "src/invoices/U_Nota_Entrada_Detalhe_Abastecimento.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Anexos.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Contrato.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Documentos.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Frete.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Invoice.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Ocorrencias.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Pedidos.h"

TAbasNotaEntrada::TAbasNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor) : TComponent(&Editor), E(Editor) {
    SetName("AbasNotaEntrada");
}

void TAbasNotaEntrada::AoMostrar() {
    // The editor's show installs its own hook; the tabs' writes join it inside the same save.
    TOnCommit anterior = E.OnCommit;
    // The previous hook is captured by value, so it survives this assignment and runs first. Each
    // call wraps whatever hook is there, so the editor must set its own again before the next
    // show, or AoGravar would run twice per save.
    E.OnCommit = [this, anterior](bool Excluindo) {
        if (anterior) anterior(Excluindo);
        AoGravar(Excluindo);
    };
    if (Ocorrencias) Ocorrencias->AoMostrar();
    if (Abastecimento) Abastecimento->AoMostrar();
    if (Contrato) Contrato->AoMostrar();
    if (Documentos) Documentos->AoMostrar();
}

void TAbasNotaEntrada::AoGravar(bool) {
    if (Ocorrencias) Ocorrencias->AoGravar();
}

void TAbasNotaEntrada::AoFechar() {
    if (Ocorrencias) Ocorrencias->AoFechar();
}

void GravaNotaEmEdicao(TF_Nota_Entrada_Detalhe_Novo& E) {
    TDataSet* cab = E.Cabecalho();
    if (cab->State() != dsEdit && cab->State() != dsInsert) cab->Edit();
    E.Grava();
    if (cab->State() != dsEdit && cab->State() != dsInsert) cab->Edit();
}

void ReabreDaNota(TF_Nota_Entrada_Detalhe_Novo& E, TQuery* Q) {
    Q->Close();
    Variant chave = E.Cabecalho()->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value();
    // The queries name the invoice parameter in one of two ways; the name a query lacks is
    // skipped. Closing first makes Open run again with the new key.
    for (const char* nome : {"SEQUENCIAL_NOTA_ENTRADA", "SEQUENCIAL_NOTA"})
        if (TParam* p = Q->Params.FindParam(nome)) p->SetValue(chave);
    Q->Open();
}

TAbasNotaEntrada* MontaAbasComplementares(TF_Nota_Entrada_Detalhe_Novo& Editor) {
    auto* a = new TAbasNotaEntrada(Editor);
    a->Anexos = new TAnexosNotaEntrada(Editor);
    a->Pedidos = new TPedidosNotaEntrada(Editor);
    a->Ocorrencias = new TOcorrenciasNotaEntrada(Editor);
    a->Abastecimento = new TAbastecimentoNotaEntrada(Editor);
    a->Contrato = new TContratoNotaEntrada(Editor);
    a->Documentos = new TDocumentosNotaEntrada(Editor);
    a->Frete = new TFreteNotaEntrada(Editor);
    a->Invoice = new TInvoiceNotaEntrada(Editor);
    return a;
}
