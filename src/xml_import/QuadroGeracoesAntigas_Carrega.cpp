// What generations 1 and 2 share of their loads: no advance title is offered, a title's supplier
// that is no supplier stops the load in the titles' box, a CT-e's charge group gives the fat
// alone, the documents a CT-e carries are its NF and NF-e (looked up among the company's
// e-documents), the order list shows for an NF-e and a CT-e's item grid is lower.

#include <string>

#include "platform/ui/Dialogs.h"
#include "src/core/U_KODRU.h"
#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/NosXML.h"
#include "src/xml_import/QuadroGeracoesAntigas.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarSql.h"

using namespace vs::xml_import;
using namespace importacao_xml::sql;

// nEspecie must already hold the document's kind, since any value but "NFE" is laid out as a CT-e.
// The grid height is set for that case alone, after the header is loaded; an NF-e leaves the
// height as it finds it.
void TQuadroGeracoesAntigas::CarregaDadosNotaFiscalComum() {
    const bool nfe = nEspecie == "NFE";
    for (TControl* c : std::initializer_list<TControl*>{Label2, Memo_OrdemCompra, B_OrdemCompra, B_LimpaOC, btnPreview})
        c->SetVisible(nfe);
    b_add_ordem->SetVisible(nfe);
    grpDocReferenciados->SetVisible(!nfe);
    CarregaCabecalhoDocumento();
    if (!nfe) cxGrid1->SetHeight(135);
}

void TQuadroGeracoesAntigas::CarregaTitulosComum(const IXMLNodePtr& inf, bool nfe) {
    // Both tables are reopened so that rows of an earlier load don't stay. This includes the
    // related documents, so CarregaDocumentosReferenciadosComum has to run after this method, or
    // its rows would be thrown away here.
    for (TDataSet* d : {static_cast<TDataSet*>(RxMTitulos), static_cast<TDataSet*>(RxMemoryDocRelacionados)}) {
        d->Close();
        d->Open();
    }
    nValotTotalNF = ValorXMLOuZero(ValorTotal);
    if (nfe)
        LancaDuplicatas(Caminho(inf, "cobr"), 0);
    else
        CarregaTitulosCTe(inf, 0);
}

void TQuadroGeracoesAntigas::RxMTitulosfornecedorChangeComum(TField* Sender) {
    // A null or blank supplier is accepted without a query. For an unknown one RecusaCampo raises,
    // so FornecedorDoTitulo below runs only for a blank supplier or one that exists.
    if (!Sender->IsNull() && !Trim(Sender->AsString()).empty()) {
        TConsulta q("SELECT 1 FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :F", {{"F", Variant(Sender->AsFloat())}});
        if (q->IsEmpty()) RecusaCampo(PrefixoRecusa() + "Fornecedor não existe!", "Títulos", MB_ICONINFORMATION);
    }
    FornecedorDoTitulo(Sender);
}

void TQuadroGeracoesAntigas::CarregaDocumentosReferenciadosComum(const IXMLNodePtr& inf) {
    TDataSet* d = RxMemoryDocRelacionados;
    d->Close();
    d->Open();
    const IXMLNodePtr docs = NoDocumentosReferenciados(inf);
    for (IXMLNodePtr n = PrimeiroFilho(docs, "infNF"); n; n = ProximoIrmao(n, "infNF")) {
        const std::string mod = TextoEm(n, "mod");
        d->Append();
        d->FieldByName("chaveacesso")->SetAsString("");
        d->FieldByName("DataEmissao")->SetAsString(DataXMLParaTexto(TextoEm(n, "dEmi")));
        d->FieldByName("serie")->SetAsString(TextoEm(n, "serie"));
        const std::string nota = TextoEm(n, "nDoc");
        // An empty number leaves Nota unset, because StrToFloat raises on empty text and would
        // stop the whole load.
        if (!nota.empty()) d->FieldByName("Nota")->SetAsFloat(StrToFloat(nota));
        d->FieldByName("Mod")->SetAsString(mod);
        d->FieldByName("Valor")->SetAsString(TextoEm(n, "vNF"));
        // Both spellings of the model are accepted, with and without the leading zero. Any other
        // model leaves especie unset while Mod still shows what the document said.
        if (mod == "01" || mod == "1") d->FieldByName("especie")->SetAsString("NF");
        if (mod == "04" || mod == "4") d->FieldByName("especie")->SetAsString("NFP");
        d->Post();
    }
    for (IXMLNodePtr n = PrimeiroFilho(docs, "infNFe"); n; n = ProximoIrmao(n, "infNFe")) {
        const std::string chave = TextoEm(n, "chave");
        Q_BuscaNfe->Close();
        Q_BuscaNfe->ParamByName("chave_acesso")->SetAsString(chave);
        Q_BuscaNfe->ParamByName("codigo_empresa")->SetAsFloat(CodigoEmpresa);
        Q_BuscaNfe->Open();
        d->Append();
        d->FieldByName("chaveacesso")->SetAsString(chave);
        // An NF-e not found for this company is still listed, with its key and kind; only date,
        // series and number stay unset.
        if (!Q_BuscaNfe->IsEmpty()) {
            d->FieldByName("DataEmissao")->SetAsString(Q_BuscaNfe->FieldByName("data_emissao")->AsString());
            d->FieldByName("serie")->SetAsString(Q_BuscaNfe->FieldByName("serie")->AsString());
            d->FieldByName("Nota")->SetValue(Q_BuscaNfe->FieldByName("numero_documento")->Value());
        }
        d->FieldByName("especie")->SetAsString("NFe");
        d->FieldByName("Mod")->SetAsString("NFe");
        d->Post();
    }
}
