// TF_eDoc_Nativo: the expedition file of an outbound invoice in the customer's own text layout,
// through the writer both managers share.
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDocExpedicao.h"
#include "src/edoc/U_eDoc_Nativo.h"
#include "src/edoc/U_eDoc_NativoComum.h"

using namespace edoc_nativo;

const std::string& TF_eDoc_Nativo::CampoLayoutAtual() { return expedicao::campoLayoutAtual(); }

std::string TF_eDoc_Nativo::formatarNumeroMascara(const std::string& mascara, const Variant& valor) {
    return expedicao::formatarNumeroMascara(mascara, valor);
}

std::string TF_eDoc_Nativo::formatarDataMascara(const std::string& valor, const std::string& mascara) {
    return expedicao::formatarDataMascara(valor, mascara);
}

std::string TF_eDoc_Nativo::FormatoLayoutExpedicao(double id_layout) { return expedicao::formatoLayoutArquivo(id_layout); }

std::string TF_eDoc_Nativo::FormataTextoLayout(const std::string& formato, const Variant& valor) {
    return expedicao::completarTextoBanco(formato, valor);
}

void TF_eDoc_Nativo::GeraArquivoLayout(TDataSet& dados, const std::string& tipo, double id_layout,
                                       const std::string& arquivo) {
    // The columns are the data query's, named by their descriptions; the masks are the layout's
    // in field order.
    std::vector<TColunaExpedicao> colunas;
    if (tipo == "F" || tipo == "P" || tipo == "I" || tipo == "T") {
        QueryPtr q = Consulta(
            "SELECT c.formato FROM kodru_ven.layout_exp_rec_campos c WHERE c.id_layout_arquivo_exp_rec = :ID_LAYOUT "
            "ORDER BY c.ordem");
        q->ParamByName("ID_LAYOUT")->SetAsFloat(id_layout);
        q->Open();
        int i = 0;
        for (q->First(); !q->Eof(); q->Next(), ++i)
            colunas.push_back({i < dados.Fields.Count() ? dados.Fields.Fields(i)->FieldName : std::string(),
                               Txt(q.get(), "FORMATO")});
        for (; i < dados.Fields.Count(); ++i) colunas.push_back({dados.Fields.Fields(i)->FieldName, ""});
    }
    expedicao::TOpcoesTexto opcoes;
    opcoes.regraNulaTodasColunasT = false;
    expedicao::gravarArquivoLayoutTexto(dados, colunas, tipo, arquivo, opcoes);
}

void TF_eDoc_Nativo::enviarArquivoExpedicao(TQuery* sel) {
    Expedicao.log = [this](const std::string& t, TColor c) { exibirLog(t, c); };
    Expedicao.numeroPedido = [this]() { return numeroPedidoRomaneio(*this); };
    Expedicao.enviarArquivoExpedicao(sel);
}
