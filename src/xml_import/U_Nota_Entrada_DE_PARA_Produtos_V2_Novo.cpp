// The second-generation import form: what it does otherwise than the third generation.
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V2_Novo.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/U_KODRU.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/LeitoresImpostos.h"

TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo* F_Nota_Entrada_DE_PARA_Produtos_V2_Novo = nullptr;

TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo(TComponent* AOwner)
    : TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo(AOwner) {
    SetName("F_Nota_Entrada_DE_PARA_Produtos_V2_Novo");
    SetCaption("Importação de XML CTe 2.00 e NFe 3.10");
    if (!F_Nota_Entrada_DE_PARA_Produtos_V2_Novo) F_Nota_Entrada_DE_PARA_Produtos_V2_Novo = this;
}

TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::~TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo() {
    if (F_Nota_Entrada_DE_PARA_Produtos_V2_Novo == this) F_Nota_Entrada_DE_PARA_Produtos_V2_Novo = nullptr;
}

void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::ExecutaWS(const std::string& sEspecie) {
    if (sEspecie != "NFE") {
        TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ExecutaWS(sEspecie);
        return;
    }
    XMLDocument1->SetActive(true);
    DocXML310 = procNFe_v310::GetnfeProc310(XMLDocument1);
    auto inf = DocXML310->Get_NFe()->Get_InfNFe();
    auto texto = [](std::string a, const std::string& b) { return a.empty() ? b : a; };
    CNPJDestinatario = texto(inf->Get_Dest()->Get_CNPJ(), inf->Get_Dest()->Get_CPF());
    CNPJEmitente = texto(inf->Get_Emit()->Get_CNPJ(), inf->Get_Emit()->Get_CPF());
}

void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::LeImpostosItemNFe(int Indice, TTextosImpostoItem& T) {
    auto imposto = DocXML310->Get_NFe()->Get_InfNFe()->Get_Det()->Get_Item(Indice)->Get_Imposto();
    vs::xml_import::LeICMSNFe(imposto->Get_ICMS(), T);
    vs::xml_import::LeIPINFe(imposto->Get_IPI(), T);
    vs::xml_import::LeCOFINSNFe(imposto->Get_COFINS(), T);
    vs::xml_import::LePISNFe(imposto->Get_PIS(), T);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::FalhaImportacao(const Exception& E) {
    throw Exception("Importação não realizada!\r\r" + E.Message);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::ConcluiImportacao(double Chave, TObject*) {
    EntregaNotaImportada(Chave, "Documento " + NumeroNota + " - Dados Importados com sucesso.");
}

void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::EntregaNotaImportada(double Chave, const std::string& Mensagem) {
    // The invoice is committed: what follows can no longer undo it.
    GravaArquivoXML(Chave);
    if (F_Nota_Entrada_Novo) {
        pnlGerandoNota->SetVisible(true);
        try {
            PosicionaListaNotaImportada(Chave);
        } catch (...) {
            pnlGerandoNota->SetVisible(false);
            ImportandoXML = false;
            throw;
        }
        pnlGerandoNota->SetVisible(false);
    }
    ImportandoXML = false;
    // The unattended batch logs the outcome itself: no box, no editor per document.
    if (!vImportacaoMultiCTe) {
        if (!Mensagem.empty()) Application->MessageBox(Mensagem, "Informação", MB_OK | MB_ICONINFORMATION);
        if (F_Nota_Entrada_Novo) F_Nota_Entrada_Novo->B_AlteraClick(this);
    }
    Close();
}
