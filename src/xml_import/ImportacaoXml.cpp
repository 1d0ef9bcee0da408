/*
 * Turns a stored document into a new inbound invoice and plugs that routine into the invoice list
 * through function hooks. The layout version picks the form, the form reads the document, and an
 * NF-e then has its key and supplier looked up in the database before the form goes modal.
 * Refusals leave as exceptions, so no step after the failing one runs.
 */
#include "src/xml_import/ImportacaoXml.h"

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/NosXML.h"
#include "src/xml_import/U_Dados_XML_Novo.h"
#include "src/xml_import/U_Nota_Entrada_Novo_Caixa.h"
#include "src/xml_import/GeracaoImportacao.h"
#include "src/xml_import/QuadroImportacaoXml.h"

namespace {

std::string VersaoDocumento(const std::string& Xml, const std::string& Especie) {
    IXMLDocumentPtr d = LoadXMLData(Xml);
    IXMLNodePtr raiz = d->DocumentElement();
    IXMLNodePtr inf = vs::xml_import::Caminho(raiz, Especie == "NFE" ? "NFe/infNFe" : "CTe/infCte");
    std::string v = inf ? inf->GetAttribute("versao") : std::string();
    // The root's version is the fallback when the inner infNFe or infCte is absent or carries
    // none. With neither, the empty text fails the caller's version test.
    return v.empty() && raiz ? raiz->GetAttribute("versao") : v;
}

// One stored document into a new inbound invoice: the layout, the duplicate and the supplier
// checked before the import form is shown; a refusal raises its log text.
void ImportaDocumento(TF_Nota_Entrada_Novo* Lista, double Empresa, const std::string& Xml, const std::string& Especie,
                      const std::string& Chave) {
    const std::string versao = VersaoDocumento(Xml, Especie);
    if (!(Especie == "NFE" ? versao == "4.00" : (versao == "3.00" || versao == "4.00")))
        throw Exception("Versão de XML não suportada! Apenas permitida versão 4.00 do layout da NFe! Chave de Acesso: " +
                        Chave);
    // The versions admitted above all map to generation 3, so the result is not null here. The
    // list owns the form, but the unique_ptr frees it on every exit, including a refusal.
    std::unique_ptr<TQuadroImportacaoXml, TComponentFree> f(CriaFormularioImportacao(Lista, Especie, versao));
    f->CodigoEmpresa = Empresa;
    f->UfEmpresa = VarToStr(BuscaValor("KODRU_FIS.EMPRESA", "UF", "CODIGO_EMPRESA", "", Variant(Empresa)));
    f->nChaveAcesso = Chave;
    try {
        f->XMLDocument1->SetActive(false);
        f->XMLDocument1->SetXML(Xml);
        f->ExecutaWS(Especie);
    } catch (const EAbort&) {
        // EAbort derives from Exception, so it must be caught first; otherwise a silent abort
        // would be rewrapped as an import error.
        throw;
    } catch (const Exception& e) {
        throw Exception("Erro ao importar XML: " + e.Message + " - Chave de Acesso: " + Chave);
    }
    if (Especie == "NFE") {
        std::unique_ptr<TQuery, TComponentFree> q(Create<TQuery>(nullptr));
        q->DatabaseName = "Data_Base";
        q->SQL.SetText("SELECT NOTA_ENTRADA, DATA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA "
                       "AND CHAVE_ACESSO_NFE = :CHAVE");
        // The key is sought within this company only, so the same key under another company does
        // not refuse the document.
        q->ParamByName("CODIGO_EMPRESA")->SetAsFloat(Empresa);
        q->ParamByName("CHAVE")->SetAsString(Chave);
        q->Open();
        if (!q->IsEmpty())
            throw Exception("Uma nota de entrada com esta chave de acesso já existe cadastrada no sistema\r\n\r\nDocumento: " +
                            q->FieldByName("NOTA_ENTRADA")->AsString() + "\r\nData de Entrada: " +
                            q->FieldByName("DATA_ENTRADA")->AsString() + "\r\nChave de Acesso: " + Chave);
        q->Close();
        q->SQL.SetText("SELECT F.CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR F, KODRU_VEN.ENTIDADE E "
                       "WHERE E.ID_ENTIDADE = F.ID_ENTIDADE AND E.CPF_CNPJ = :CNPJ ORDER BY F.CODIGO_FORNECEDOR");
        q->ParamByName("CNPJ")->SetAsString(f->CNPJEmitente);
        q->Open();
        if (q->IsEmpty()) throw Exception("Fornecedor não cadastrado! Chave de Acesso: " + Chave);
        // Several suppliers may share the CNPJ; the query's ordering makes the lowest code win.
        f->codigo_fornecedor = q->FieldByName("CODIGO_FORNECEDOR")->AsFloat();
    }
    f->nEspecie = Especie;
    f->ShowModal();
}

}  // namespace

void RegistraImportacaoXML() {
    CriaDadosXML = [](TF_Nota_Entrada_Novo* Owner) -> TComponent* { return Create<TF_Dados_XML_Novo>(Owner); };
    // ImportaDocumento is local to this unit, so callers outside reach it through this pointer.
    ImportaDocumentoXML = ImportaDocumento;
    RegistraCaixaEntradaXML();
}
