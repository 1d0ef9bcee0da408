// The first-generation import form: what it does otherwise than the second generation.
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/U_KODRU.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/LeitoresImpostos.h"
#include "src/xml_import/NosXML.h"
#include "src/xml_import/U_Dados_XML_Novo.h"

using namespace vs::xml_import;

TF_Nota_Entrada_DE_PARA_Produtos* F_Nota_Entrada_DE_PARA_Produtos = nullptr;

TF_Nota_Entrada_DE_PARA_Produtos::TF_Nota_Entrada_DE_PARA_Produtos(TComponent* AOwner)
    : TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo(AOwner) {
    SetName("F_Nota_Entrada_DE_PARA_Produtos");
    SetCaption("Importação de XML");
    if (!F_Nota_Entrada_DE_PARA_Produtos) F_Nota_Entrada_DE_PARA_Produtos = this;
}

TF_Nota_Entrada_DE_PARA_Produtos::~TF_Nota_Entrada_DE_PARA_Produtos() {
    if (F_Nota_Entrada_DE_PARA_Produtos == this) F_Nota_Entrada_DE_PARA_Produtos = nullptr;
}

void TF_Nota_Entrada_DE_PARA_Produtos::ExecutaWS(const std::string& sEspecie) {
    XMLDocument1->SetActive(true);
    auto texto = [](std::string a, const std::string& b) { return a.empty() ? b : a; };
    if (sEspecie == "NFE") {
        DocXML200 = procNFe_v200::GetnfeProc200(XMLDocument1);
        auto inf = DocXML200->Get_NFe()->Get_InfNFe();
        CNPJDestinatario = texto(inf->Get_Dest()->Get_CNPJ(), inf->Get_Dest()->Get_CPF());
        CNPJEmitente = inf->Get_Emit()->Get_CNPJ();
    } else {
        DocXMLCTe104 = procCTe_v104::GetcteProc104(XMLDocument1);
        auto inf = DocXMLCTe104->Get_CTe()->Get_InfCte();
        CNPJDestinatario = texto(inf->Get_Dest()->Get_CNPJ(), inf->Get_Dest()->Get_CPF());
        CNPJEmitente = inf->Get_Emit()->Get_CNPJ();
    }
    // The front-end compares the recipient right after this call.
    if (F_Dados_XML_Novo) F_Dados_XML_Novo->CNPJDestinatario = CNPJDestinatario;
}

void TF_Nota_Entrada_DE_PARA_Produtos::LeImpostosItemNFe(int Indice, TTextosImpostoItem& T) {
    auto imposto = DocXML200->Get_NFe()->Get_InfNFe()->Get_Det()->Get_Item(Indice)->Get_Imposto();
    LeICMSNFe(imposto->Get_ICMS(), T);
    LeIPINFe(imposto->Get_IPI(), T);
    LeCOFINSNFe(imposto->Get_COFINS(), T);
    LePISNFe(imposto->Get_PIS(), T);
}

void TF_Nota_Entrada_DE_PARA_Produtos::LeImpostosCTe(TTextosImpostoItem& T) {
    vs::xml_import::LeICMSCTe(DocXMLCTe104->Get_CTe()->Get_InfCte()->Get_Imp()->Get_ICMS(), T);
}

// Layout 2.00 dates the document in ide/dEmi (a date); dhEmi came with 3.10.
std::string TF_Nota_Entrada_DE_PARA_Produtos::DataEmissaoXML(const IXMLNodePtr& infNFe) {
    std::string data = TextoEm(infNFe, "ide/dEmi");
    return data.empty() ? TextoEm(infNFe, "ide/dhEmi") : data;
}

// Layout 1.04 lists the carried documents under the sender (rem).
IXMLNodePtr TF_Nota_Entrada_DE_PARA_Produtos::NoDocumentosReferenciados(const IXMLNodePtr& infCte) {
    return Caminho(infCte, "rem");
}

void TF_Nota_Entrada_DE_PARA_Produtos::FalhaImportacao(const Exception&) { throw; }

void TF_Nota_Entrada_DE_PARA_Produtos::ConcluiImportacao(double Chave, TObject*) {
    bool aplicacaoDireta = false;
    for (RxMemoryData->First(); !RxMemoryData->Eof(); RxMemoryData->Next())
        if (RxMemoryData->FieldByName("AplicacaoDireta")->AsInteger() == 1) aplicacaoDireta = true;
    // Shown after the commit, so no transaction waits on a dialog.
    if (!vImportacaoMultiCTe && !ImportacaoAutomatica) {
        Application->MessageBox("Dados Importados com sucesso.", "Informação", MB_OK | MB_ICONINFORMATION);
        if (aplicacaoDireta)
            Application->MessageBox("No documento importado existem itens de aplicação direta.\rAntes de fechar esta nota de "
                                    "entrada deverá ser informado a distribuição de custos do item.",
                                    "Importação XML", MB_OK | MB_ICONINFORMATION);
    }
    if (F_Dados_XML_Novo && Owner() == F_Dados_XML_Novo) F_Dados_XML_Novo->edt_ChaveAcesso->SetText("");
    GravaArquivoXML(Chave);
    ImportandoXML = false;
    Close();
}

TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo* CriaFormularioImportacao(TComponent* Owner, const std::string& Especie,
                                                                  const std::string& Versao) {
    if (Especie == "NFE") {
        if (Versao == "2.00" || Versao == "2.0") return Create<TF_Nota_Entrada_DE_PARA_Produtos>(Owner);
        if (Versao == "3.10") return Create<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>(Owner);
        if (Versao == "4.00") return Create<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>(Owner);
        return nullptr;
    }
    if (Versao == "1.04") return Create<TF_Nota_Entrada_DE_PARA_Produtos>(Owner);
    if (Versao == "3.00" || Versao == "4.00") return Create<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>(Owner);
    return Create<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>(Owner);
}
