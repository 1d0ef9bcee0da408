// TF_eDoc: the expedition file of the load screen's notes, through the run both managers share.
#include "src/edoc/U_eDoc.h"

void TF_eDoc::enviarArquivoExpedicao(TQuery* sel) {
    Expedicao.log = [this](const std::string& t, TColor c) { exibirLog(t, c); };
    Expedicao.numeroPedido = [this]() { return numeroPedidoRomaneio(*this); };
    Expedicao.enviarArquivoExpedicao(sel);
}
