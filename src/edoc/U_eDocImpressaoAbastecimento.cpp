// TF_eDoc: the fuelling orders of the trips of the selected CT-e, printed or previewed.
#include "src/edoc/U_eDocImpressaoAbastecimento.h"

#include <memory>

#include "platform/ui/Dialogs.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_Preview.h"
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDocLogotipo.h"
#include "src/edoc/U_eDocMontaRelatorio.h"

namespace {

// Open orders only (not cancelled, not yet covered by an inbound invoice), of trips that carry a
// CT-e of list 5 of a category issued by the system.
const char* kSqlAbastecimento =
    "SELECT a.codigo_ordem_abastecimento, TO_CHAR(NVL(a.data_abastecimento, vi.data_emissao), 'DD/MM/YYYY') data, "
    "eq.numero_placa placa, NVL(mt.nome, mt.descricao) combustivel, fo.razao_social posto, fo.cidade || ' - ' || fo.uf local, "
    "en.nome emitente_nome, 'CNPJ: ' || kodru.formata_cnpj(en.cpf_cnpj) || ' Insc. Estadual: ' || en.rg_inscricao "
    "emitente_documento, en.endereco || ', ' || en.numero || ' - ' || en.bairro emitente_endereco, "
    "'Fone: ' || en.fone emitente_fone, ge.nome gestor, 'Motorista: ' || mo.nome motorista, "
    "'CPF: ' || CASE WHEN LENGTH(kodru.so_numero(me.cpf_cnpj)) = 11 THEN SUBSTR(kodru.so_numero(me.cpf_cnpj), 1, 3) || '.' || "
    "  SUBSTR(kodru.so_numero(me.cpf_cnpj), 4, 3) || '.' || SUBSTR(kodru.so_numero(me.cpf_cnpj), 7, 3) || '-' || "
    "  SUBSTR(kodru.so_numero(me.cpf_cnpj), 10, 2) ELSE me.cpf_cnpj END motorista_cpf, "
    "CASE WHEN NVL(a.completar_tanque, 0) = 1 THEN 'COMPLETAR O TANQUE' ELSE a.quantidade || ' LITROS' END quantidade, "
    "a.observacao, a.id_cte_viagem "
    "FROM kodru_fis.cte_viagem_abastecimento a, kodru_fis.cte_viagem vi, kodru_fro.equipamento eq, kodru_mat.material mt, "
    "kodru_mat.fornecedor fo, kodru_ven.entidade en, kodru_rh.funcionario ge, kodru_fis.cte_viagem_motorista vm, "
    "kodru_rh.funcionario mo, kodru_ven.entidade me "
    "WHERE a.id_cte_viagem IN (SELECT vp.id_cte_viagem FROM kodru_fis.cte_viagem_pedido vp, kodru_fis.cte c, "
    "  kodru_fis.categoria_cte cat WHERE c.id_cte = vp.id_cte AND cat.id_categoria_cte = c.id_categoria_cte "
    "  AND NVL(cat.documento_manual, 0) = 0 AND vp.id_cte IN (SELECT numero FROM kodru.clausula_in WHERE chave = 5)) "
    "AND a.data_cancelamento IS NULL AND a.usuario_cancelamento IS NULL AND a.sequencial_nota_entrada IS NULL "
    "AND vi.id_cte_viagem = a.id_cte_viagem AND eq.codigo_equipamento(+) = a.codigo_veiculo "
    "AND mt.codigo_material(+) = a.codigo_material AND fo.codigo_fornecedor(+) = a.codigo_fornecedor "
    "AND en.id_entidade(+) = vi.id_emitente AND ge.codigo_funcionario(+) = a.codigo_gestor "
    "AND vm.id_cte_viagem_motorista(+) = (SELECT MIN(x.id_cte_viagem_motorista) FROM kodru_fis.cte_viagem_motorista x "
    "  WHERE x.id_cte_viagem = a.id_cte_viagem) "
    "AND mo.codigo_funcionario(+) = vm.codigo_funcionario AND me.id_entidade(+) = mo.id_entidade "
    "ORDER BY a.codigo_ordem_abastecimento";

}  // namespace

TOrdemAbastecimentoViagem::TOrdemAbastecimentoViagem(TComponent* AOwner) : TComponent(AOwner) {
    SetName("OrdemAbastecimentoViagem");
    Q_CTE_Viagem_Abastecimento = new TQuery(this);
    Q_CTE_Viagem_Abastecimento->SetName("Q_CTE_Viagem_Abastecimento");
    Q_CTE_Viagem_Abastecimento->DatabaseName = "Data_Base";
    Q_CTE_Viagem_Abastecimento->SQL.SetText(kSqlAbastecimento);

    auto* r = ppRViagemAbastecimento = new TBandReport(this);
    r->SetName("ppRViagemAbastecimento");
    r->SetPaperSize(210, 148.499);
    r->SetPrintIfEmpty(false);
    r->SetDataSet(Q_CTE_Viagem_Abastecimento);
    TMontaRelatorio m{this, r, Q_CTE_Viagem_Abastecimento, "Abastecimento"};
    m.Altura = 17;
    m.CamposAjustados = true;
    m.NomeCampo = TMontaRelatorio::ncNumeroDosRotulos;
    TReportBand* det = m.Banda(rbDetail, "ppDetailBand12", 250);
    TReportImage* logo = m.Imagem(det, "ppImageLogoAbastecimento", 0, 0, 90, 60);
    m.Campo(det, "EMITENTE_NOME", 100, 0, 400);
    m.Campo(det, "EMITENTE_DOCUMENTO", 100, 18, 400);
    m.Campo(det, "EMITENTE_ENDERECO", 100, 36, 400);
    m.Campo(det, "EMITENTE_FONE", 100, 54, 400);
    m.Rotulo(det, "ORDEM DE ABASTECIMENTO", 520, 0, 210);
    m.Rotulo(det, "Nº", 520, 18, 20);
    m.Campo(det, "CODIGO_ORDEM_ABASTECIMENTO", 545, 18, 100);
    m.Rotulo(det, "Data:", 520, 36, 40);
    m.Campo(det, "DATA", 565, 36, 100);
    m.Rotulo(det, "Posto:", 0, 80, 60);
    m.Campo(det, "POSTO", 65, 80, 400);
    m.Rotulo(det, "Local:", 0, 98, 60);
    m.Campo(det, "LOCAL", 65, 98, 400);
    m.Rotulo(det, "Placa:", 0, 116, 60);
    m.Campo(det, "PLACA", 65, 116, 120);
    m.Campo(det, "MOTORISTA", 0, 134, 400);
    m.Campo(det, "MOTORISTA_CPF", 410, 134, 250);
    m.Rotulo(det, "Quantidade:", 0, 152, 90);
    m.Campo(det, "QUANTIDADE", 95, 152, 200);
    m.Rotulo(det, "Combustível:", 300, 152, 90);
    m.Campo(det, "COMBUSTIVEL", 395, 152, 300);
    m.Rotulo(det, "Observação:", 0, 170, 90);
    m.Campo(det, "OBSERVACAO", 95, 170, 600);
    m.Rotulo(det, "Responsável:", 0, 200, 90);
    m.Campo(det, "GESTOR", 95, 200, 300);
    ppLinhaDivisoria = new TReportShape(this);
    ppLinhaDivisoria->SetName("ppLinhaDivisoria");
    ppLinhaDivisoria->SetShape(rsHorLine);
    ppLinhaDivisoria->SetParent(det);
    ppLinhaDivisoria->SetBounds(0, 235, 730, 10);
    // the dividing line under every first order of a pair
    det->BeforePrint = [this, r](TReportBand*, bool&) { ppLinhaDivisoria->SetVisible(r->RecordNumber() % 2 == 1); };
    r->BeforePrint = [logo](TBandReport*, bool&) { CarregaLogotipo(logo); };
}

bool TOrdemAbastecimentoViagem::Abrir() {
    Q_CTE_Viagem_Abastecimento->Close();
    Q_CTE_Viagem_Abastecimento->Open();
    return !Q_CTE_Viagem_Abastecimento->IsEmpty();
}

void PreviewAbastecimentoViagem(TComponent* Dono, bool p_imprimir, const std::function<TDataSet*()>& SelecionaCTe,
                                const std::function<void(bool)>& HabilitarBotoes) {
    LimpaClausulaIn(5);
    try {
        TDataSet* sel = SelecionaCTe();
        for (sel->First(); !sel->Eof(); sel->Next()) InsereClausulaIn(5, sel->FieldByName("ID_CTE")->Value());
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        // the orders of what was listed so far
    }
    // the report stays with the screen, so its logo is read once
    auto* ordem = dynamic_cast<TOrdemAbastecimentoViagem*>(Dono->FindComponent("OrdemAbastecimentoViagem"));
    if (!ordem) ordem = new TOrdemAbastecimentoViagem(Dono);
    if (!ordem->Abrir()) {
        MessageDlg("Não foi Encontrado Dados para a Impressão!", mtWarning, {mbOK});
        return;
    }
    if (p_imprimir) {
        ordem->ppRViagemAbastecimento->Print(false);
        return;
    }
    HabilitarBotoes(false);
    struct Religa {
        const std::function<void(bool)>& h;
        ~Religa() { h(true); }
    } religa{HabilitarBotoes};
    ExecutaPreview(Dono, *ordem->ppRViagemAbastecimento);
}

void TF_eDoc::previewAbastecimentoViagem(bool p_imprimir) {
    if (!OrdemAbastecimento) OrdemAbastecimento = new TOrdemAbastecimentoViagem(this);
    PreviewAbastecimentoViagem(this, p_imprimir, [this] { return selecionarCTe(); },
                               [this](bool h) { habilitarBotoes(h, false); });
}
