// The invoice editor as the list form reaches it: the list creates it the first time it opens it,
// through CriaEditorNotaEntrada, which this module installs as the library loads.

#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"

namespace {

class TEditorNotaEntrada : public INotaEntradaEditor {
public:
    explicit TEditorNotaEntrada(TF_Nota_Entrada_Detalhe_Novo* f) : f_(f) {}
    TF_DetailGrid2* Form() override { return f_; }
    std::string ErroChaveAcessoSefaz() override { return f_->ErroChaveAcessoSefaz; }
    int vNFE_Produtor_Rural() override { return f_->vNFE_Produtor_Rural; }
    int plano_contas_unificado() override { return f_->plano_contas_unificado; }
    int contrato_despesa() override { return f_->contrato_despesa; }
    bool valida_ordem_compra_animais() override { return f_->valida_ordem_compra_animais; }
    void verifica_conta_contabil() override {
        f_->verifica_conta_contabil(f_->Cabecalho()->FieldByName("CODIGO_EMPENHO")->Value());
    }
    std::string retornaSituacaoNfe(double Sequencial) override { return f_->retornaSituacaoNfe(Sequencial); }
    void HabilitaFornecedorOuCliente(int Devolucao) override { f_->HabilitaFornecedorOuCliente(Devolucao); }
    void AbreNaConferencia(bool Sim) override { f_->encontrouDivergencia = Sim; }

private:
    TF_Nota_Entrada_Detalhe_Novo* f_;
};

const bool instalado = (InstalaEditorNotaEntrada(), true);

}  // namespace

void InstalaEditorNotaEntrada() {
    CriaEditorNotaEntrada = [](TF_Nota_Entrada_Novo* Lista) -> INotaEntradaEditor* {
        auto* f = Create<TF_Nota_Entrada_Detalhe_Novo>(Lista);
        F_Nota_Entrada_Detalhe_Novo = f;
        TListaNotaEntrada l;
        l.DS_Nota_Entrada = Lista->DS_Nota_Entrada;
        l.Q_NotaEntradaParametro = Lista->Q_NotaEntradaParametro;
        l.Q_ConfigKodru = Lista->Q_ConfigKodru;
        l.utiliza_nfe = [Lista] { return Lista->utiliza_nfe; };
        l.vCalculoFaturamento = [Lista] { return Lista->vCalculoFaturamento; };
        l.v_numero_titulo = [Lista] { return Variant(Lista->v_numero_titulo); };
        f->LigaLista(l);
        return new TEditorNotaEntrada(f);
    };
}
