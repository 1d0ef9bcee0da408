// TF_eDoc_Nativo: the printings of freight letters and the inbound invoices they give rise to.
#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDoc_Nativo.h"
#include "src/edoc/U_eDoc_NativoComum.h"

using namespace edoc_nativo;

void TF_eDoc_Nativo::RegistraEmissaoCartaFrete(double sequencial) {
    QueryPtr q = Consulta(
        "INSERT INTO kodru_fis.cte_carta_frete_emissao (id_cte_carta_frete_emissao, id_cte_carta_frete, usuario, data) "
        "VALUES (:id, :carta, :usuario, :data)");
    q->ParamByName("id")->SetAsFloat(ProximaSequencia("KODRU_FIS.SQ_CTE_CARTA_FRETE_EMISSAO"));
    q->ParamByName("carta")->SetAsFloat(sequencial);
    q->ParamByName("usuario")->SetAsString(UsuarioAtual());
    q->ParamByName("data")->SetAsDateTime(DataHoraServidor());
    q->ExecSQL();
}

void TF_eDoc_Nativo::geraNotaEntradaCartaFrete() {
    // A letter printed for the first time may already have its invoice (an earlier documents
    // run, or a reprint that was counted as first): it is asked for like the reprinted ones, so
    // the carrier's service is never booked twice.
    for (TQuery* q : {Q_CartaFrete, Q_CartaFreteImpressa}) {
        q->Close();
        q->Open();
        for (q->First(); !q->Eof(); q->Next()) {
            const Variant carta = q->FieldByName("SEQUENCIAL_CARTA_FRETE")->Value();
            if (!BuscaValor("KODRU_MAT.NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", "SEQUENCIAL_CARTA_FRETE", "", carta)
                     .IsNullOrEmpty())
                continue;
            QueryPtr p = Consulta("BEGIN KODRU_FIS.PKG_CTE.gerar_nota_entrada_carta_frete(:p_id_cte); END;");
            p->ParamByName("p_id_cte")->SetValue(q->FieldByName("ID_CTE")->Value());
            p->ExecSQL();
        }
    }
}
