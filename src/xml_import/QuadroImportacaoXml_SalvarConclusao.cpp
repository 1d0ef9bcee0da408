// After the commit: the received document stored with the invoice, the invoice list put on it
// and, for an NF-e, the recipient's confirmation sent with the document's own access key.

#include <memory>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Fechamento.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarSql.h"

using namespace importacao_xml::sql;

void TQuadroImportacaoXml::GravaArquivoXML(double Chave) {
    // The bytes as received, whatever their size; the reads of the bindings never reach them.
    const std::string& texto = XMLDocument1->XML();
    if (texto.empty()) return;
    // Bound once, straight from the document, and only given to the block: a block's parameter
    // left untyped would also be read back, a second copy of the whole text.
    TComando c("BEGIN UPDATE KODRU_MAT.NOTA_ENTRADA SET ARQUIVO_XML = :ARQUIVO WHERE SEQUENCIAL_NOTA_ENTRADA = :N; COMMIT; END;");
    for (const char* nome : {"ARQUIVO", "N"}) c->ParamByName(nome)->ParamType = ptInput;
    c->ParamByName("ARQUIVO")->SetAsString(texto);
    c->ParamByName("N")->SetValue(Variant(Chave));
    c->ExecSQL();
}

std::string TQuadroImportacaoXml::ChaveDocumento() const {
    std::string chave = SubstituiTexto(ChaveAcessoNFe, "NFe", "");
    return chave.empty() ? nChaveAcesso : chave;
}

void TQuadroImportacaoXml::PosicionaListaNotaImportada(double Chave) {
    TQuery* q = F_Nota_Entrada_Novo->Q_Nota_Entrada;
    q->Close();
    // From the list's own text: a condition of the person's last search would hide the new invoice.
    if (!F_Nota_Entrada_Novo->SQLOriginalNotaEntrada.empty()) q->SQL.SetText(F_Nota_Entrada_Novo->SQLOriginalNotaEntrada);
    for (const char* p : {"aberta", "divergente", "fechada", "advertencia", "cancelada", "denegada"})
        if (TParam* par = q->Params.FindParam(p)) par->SetValue(Variant("S"));
    if (TParam* p = q->Params.FindParam("eliminar_filtro_data")) p->SetValue(Variant(1.0));
    if (TParam* p = q->Params.FindParam("codigo_empresa")) p->SetValue(Variant(CodigoEmpresa));
    if (TParam* p = q->Params.FindParam("sequencial_nota_entrada")) p->SetValue(Variant(Chave));
    if (TParam* p = q->Params.FindParam("CHAVE")) p->SetValue(Variant(Chave));
    q->Open();
    q->Locate("SEQUENCIAL_NOTA_ENTRADA", Variant(Chave));
    if (F_Nota_Entrada_Detalhe_Novo) F_Nota_Entrada_Detalhe_Novo->MainTable = q;
}

void TQuadroImportacaoXml::ConfirmaRecebimento() {
    const std::string chave = ChaveDocumento();
    {
        TConsulta h("SELECT COUNT(*) FROM KODRU_NFE.HISTORICO_MANIFESTO WHERE EVENTO = 1 AND CHAVE_ACESSO = :CHAVE",
                    {{"CHAVE", Variant(chave)}});
        if (h->Fields[0]->AsFloat() > 0) return;
    }
    TConsulta d("select to_char(current_date, 'RRRR-MM-DD')||'T'||to_char(current_date, 'HH24:MI:SS') as data_hora_evento from dual");
    const int empresa = static_cast<int>(Num(F_Nota_Entrada_Novo->Q_Nota_Entrada, "codigo_empresa"));
    const std::string cnpj = SomenteNumeros(Txt(F_Nota_Entrada_Novo->Q_Empresa, "cnpj"));
    std::unique_ptr<TspdNFe> nfe(CriaComponenteNFe(empresa));
    const std::string resposta = nfe->EnviarManifestacaoDestinatario(1, chave, "91", FusoHorarioUF(nfe->UF), 1,
                                                                     d->Fields[0]->AsString(), "Confirmação", cnpj);
    // The reply is stored whole below; its lines are never read.
    const TRetornoManager r = LeRetornoSefaz(resposta, false);
    if (Trim(r.situacao) != "135") {
        Application->MessageBox("Chave de Acesso " + chave + " não pode ser manifestada pelo seguinte motivo: " + r.descricaoSituacao + "!",
                                "Erro", MB_OK | MB_ICONERROR);
        Abort();
    }
    Executa("INSERT INTO KODRU_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, DATA_EVENTO, EVENTO, JUSTIFICATIVA, USUARIO, "
            "WEBSERVICE_RETORNO, CODIGO_EMPRESA, ESPECIE) VALUES (KODRU_NFE.SQ_HISTORICO_MANIFESTO.NEXTVAL, :CHAVE, SYSDATE, '1', NULL, "
            "USER, :RETORNO, :EMPRESA, 'NFE')",
            {{"CHAVE", Variant(chave)}, {"RETORNO", Variant(resposta)}, {"EMPRESA", Variant(static_cast<double>(empresa))}});
}
