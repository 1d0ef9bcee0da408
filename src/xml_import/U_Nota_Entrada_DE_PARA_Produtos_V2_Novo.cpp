// The second-generation import form: what it does otherwise than the third generation.
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V2_Novo.h"

#include <memory>

#include "platform/net/Http.h"
#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ShellAPI.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/U_KODRU.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/LeitoresImpostos.h"

using vs::xml_import::NumeroDe;

TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo* F_Nota_Entrada_DE_PARA_Produtos_V2_Novo = nullptr;

TConfiguracaoDANFE& ConfiguracaoDANFE() {
    static TConfiguracaoDANFE c;
    return c;
}

TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo(TComponent* AOwner)
    : TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo(AOwner) {
    SetName("F_Nota_Entrada_DE_PARA_Produtos_V2_Novo");
    SetCaption("Importação de XML CTe 2.00 e NFe 3.10");
    btnPreview->OnClick = [this](TObject* s) { btnPreviewClick(s); };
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

std::string TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::PesquisaCfopRegra() {
    const std::string cfop = FloatToStr(NumeroDe(RxMemoryData->FieldByName("CfopDe")->Value()));
    const char familia = cfop.empty() ? '0' : cfop[0];
    ExisteRegraNFE = familia == '5' || familia == '6' || familia == '7';
    if (!ExisteRegraNFE) return {};
    SQLRegraCFOPNFE = "SELECT CODIGO_NATUREZA_OPERACAO \"Código\", NOME \"Descrição\" FROM KODRU_MAT.NATUREZA_OPERACAO "
                      "WHERE OPERACAO = 'E'  AND SUBSTR(CODIGO_NATUREZA_OPERACAO, 1,1) = " +
                      std::string(1, static_cast<char>(familia - 4));
    return SQLRegraCFOPNFE;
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
    if (!vImportacaoMultiCTe && !ImportacaoAutomatica) {
        if (!Mensagem.empty()) Application->MessageBox(Mensagem, "Informação", MB_OK | MB_ICONINFORMATION);
        if (F_Nota_Entrada_Novo) F_Nota_Entrada_Novo->B_AlteraClick(this);
    }
    Close();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::btnPreviewClick(TObject*) {
    // The key names a file: only the 44 digits with their check digit get that far.
    const std::string chave = ChaveDocumento();
    if (!vs::xml_import::ChaveAcessoValida(chave))
        Recusa("Chave de acesso inválida! Informe os 44 dígitos da chave com o dígito verificador correto.", MB_ICONWARNING);
    std::unique_ptr<TQuery, TComponentFree> p(Create<TQuery>(nullptr));
    p->DatabaseName = "Data_Base";
    p->SQL.SetText("SELECT P.XML_HOST, P.XML_PORTA, P.XML_GRUPO, P.XML_USUARIO, P.XML_SENHA, KODRU.SO_NUMERO(E.CGC) CNPJ "
                   "FROM KODRU_NFE.PARAMETROS P, KODRU_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = P.CODIGO_EMPRESA "
                   "AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    p->ParamByName("CODIGO_EMPRESA")->SetAsFloat(CodigoEmpresa);
    p->Open();
    if (p->IsEmpty() || p->FieldByName("XML_HOST")->IsNull()) throw Exception("Atenção! Host não configurado!");
    auto campo = [&](const char* nome) { return p->FieldByName(nome)->AsString(); };
    // The credentials go out with basic authentication: over TLS unless the host names its scheme.
    const std::string host = Trim(campo("XML_HOST"));
    vs::net::THttpRequest pedido;
    pedido.Url = (StartsText("http", host) ? host : "https://" + host) + ":" + campo("XML_PORTA") +
                 "/ManagerAPIWeb/nfe/imprime?ChaveNota=" + chave + "&Url=1";
    pedido.Headers = {{"encode", "true"}, {"cnpj", campo("CNPJ")}, {"grupo", campo("XML_GRUPO")}};
    pedido.UserName = campo("XML_USUARIO");
    pedido.Password = campo("XML_SENHA");
    vs::net::THttpResponse endereco = vs::net::THttpClient().Send(pedido);
    if (!endereco.IsSuccess())
        throw Exception("HTTP " + IntToStr(endereco.StatusCode) + " " + endereco.StatusText + " - " + endereco.Body);
    // The reply is only an address: it is fetched as data, never handed to the shell.
    const std::string url = Trim(endereco.Body);
    if (!StartsText("https://", url)) throw Exception("Endereço do DANFE recusado (somente HTTPS): " + url.substr(0, 200));
    vs::net::THttpRequest baixa;
    baixa.Url = url;
    baixa.CaFile = ConfiguracaoDANFE().ArquivoCA;
    vs::net::THttpResponse pdf = vs::net::THttpClient().Send(baixa);
    if (!pdf.IsSuccess()) throw Exception("HTTP " + IntToStr(pdf.StatusCode) + " " + pdf.StatusText + " ao baixar o DANFE.");
    if (pdf.Body.rfind("%PDF-", 0) != 0) throw Exception("O DANFE recebido não é um arquivo PDF.");
    const std::string arquivo = vs::os::TempFolder() + chave + ".pdf";
    vs::os::WriteAllText(arquivo, pdf.Body);
    ShellExecute(nullptr, "open", arquivo, "", "", SW_SHOWNORMAL);
}
