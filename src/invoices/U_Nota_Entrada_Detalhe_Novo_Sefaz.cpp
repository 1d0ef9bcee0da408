// The tax-authority status of an invoice's access key (the XML-store service's documents
// addressed to the company, the e-document manager's synchronisation) and the reclassification
// webhook posted inside the editor's save.

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/net/Http.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Fiscal.h"
#include "src/edoc/Webhooks.API.Reclassificacao.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Sefaz.h"

using namespace nota_entrada_detalhe;

TConsultaNotasDestinadas ConsultaNotasDestinadas = nullptr;

namespace {
std::string PostaPeloConector(const std::string& AId, const std::string& AOperacao, const std::string& ATipo,
                              const std::string& AJsonRetorno) {
    TReclassificacao r;
    std::string resultado;
    return r.Post_Reclassificacao(AId, AOperacao, resultado, AJsonRetorno, ATipo);
}
}  // namespace

TPostReclassificacao PostReclassificacao = &PostaPeloConector;

namespace {

// Everything but unreserved characters travels percent-encoded (a form value writes a space as
// "+"): a cookie value cannot carry ';', ',', '&', '=' or spaces, so a password cannot add or
// change fields.
std::string Codifica(const std::string& v, bool formulario) {
    std::string out;
    for (unsigned char ch : v) {
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '_' || ch == '.' ||
            ch == '~') {
            out += static_cast<char>(ch);
        } else if (formulario && ch == ' ') {
            out += '+';
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", ch);
            out += buf;
        }
    }
    return out;
}
std::string CodificaCookie(const std::string& v) { return Codifica(v, false); }
std::string CodificaFormulario(const std::string& v) { return Codifica(v, true); }

// The label emptied, left empty for 300 ms and given its colour before a result message.
void Pausa(TLabel* l, TColor cor) {
    l->SetCaption("");
    Application->ProcessMessages();
    if (vs::clock::IsFrozen()) vs::clock::Advance(0.3 / 86400.0);
    else std::this_thread::sleep_for(std::chrono::milliseconds(300));
    l->Font()->SetColor(cor);
}

}  // namespace

std::string CodificaValorCookie(const std::string& Valor) { return CodificaCookie(Valor); }

// ---------------------------------------------------------------- webhook

bool TF_Nota_Entrada_Detalhe_Novo::PossuiItensCompostosReclassificacao(double SequencialNota) {
    TConsultaTemp q(
        "SELECT /*PRG #1754*/ COUNT(*) FROM kodru_mat.nota_entrada n, kodru_mat.item_entrada_composto c, kodru_mat.item_entrada i, "
        "kodru_mat.material mi, kodru_mat.material mc, kodru_mat.conta_corrente_estoque e, kodru_fis.tipo_item_efd t, "
        "kodru_ven.produto pi, kodru_ven.produto pc "
        "WHERE n.sequencial_nota_entrada = :N AND c.sequencial_nota_entrada = n.sequencial_nota_entrada "
        "AND i.sequencial_item_entrada = c.sequencial_item_entrada AND mi.codigo_material = i.codigo_material "
        "AND mc.codigo_material = c.codigo_material AND e.sequencial_material = c.sequencial_estoque "
        "AND t.id_tipo_item_efd = mc.id_tipo_item_efd AND pi.codigo_material = mi.codigo_material "
        "AND pc.codigo_material = mc.codigo_material",
        {{"N", Variant(SequencialNota)}});
    return q.q->Fields[0]->AsInteger() > 0;
}

void TF_Nota_Entrada_Detalhe_Novo::EnviaReclassificacaoWebHooks(bool Excluindo) {
    TF_Nota_Entrada_Detalhe_Novo* f = F_Nota_Entrada_Detalhe_Novo ? F_Nota_Entrada_Detalhe_Novo : this;
    if (Excluindo) return;
    if (f->Tipo_Operacao != "I" && f->Tipo_Operacao != "D") return;
    if (f->EnviaWebHooks != "S") return;
    if (!RecursoIntegracaoHabilitado("VelmorraWebhooks", "Reclassificacao")) return;
    double chave = Num(f->Cabecalho(), "SEQUENCIAL_NOTA_ENTRADA");
    if (!f->PossuiItensCompostosReclassificacao(chave)) return;
    try {
        std::string r = PostReclassificacao(FloatToStr(chave), f->Tipo_Operacao, "NF", "N");
        if (r != "OK") throw Exception(r);
    } catch (EAbort&) {
        throw;
    } catch (Exception& e) {
        throw Exception("Erro ao comunicar com o WebHooks " + e.Message);
    }
    f->EnviaWebHooks = "N";
}

// ---------------------------------------------------------------- manager service

void TF_Nota_Entrada_Detalhe_Novo::MostraStatusSefaz(const std::string& Texto, TColor Cor) {
    LblResultadoSefaz->Font()->SetColor(Cor);
    LblResultadoSefaz->SetCaption(Texto);
    LblResultadoSefaz->SetVisible(true);
    Application->ProcessMessages();
}

void TF_Nota_Entrada_Detalhe_Novo::ConectaEDocCookie() {
    Q_ParametrosEDoc->Close();
    Q_ParametrosEDoc->Open();
    TDataSet* p = Q_ParametrosEDoc;
    const std::pair<const char*, const char*> obrigatorios[] = {
        {"XML_HOST", "Atenção! Host não configurado!"},       {"XML_PORTA", "Atenção! Porta não configurada!"},
        {"XML_GRUPO", "Atenção! Grupo não configurado!"},     {"XML_USUARIO", "Atenção! Usuario não configurado!"},
        {"XML_SENHA", "Atenção! Senha não configurada!"},
    };
    bool completo = !p->IsEmpty();
    for (const auto& [campo, mensagem] : obrigatorios)
        if (Nulo(p, campo)) {
            MostraStatusSefaz(mensagem, clRed);
            completo = false;
        }
    if (Nulo(p, "EDOC_DELIMITADOR")) {
        MostraStatusSefaz("Atenção! Delimitador não configurado!", clRed);
        completo = false;
    } else if (completo) {
        LblResultadoSefaz->Font()->SetColor(clBtnFace);
        LblResultadoSefaz->SetCaption("");
    }
    if (!completo) throw Exception("Atenção! Host não configurado para CNPJ " + Txt(p, "CNPJ"));
    ServerURL = "http://" + Txt(p, "XML_HOST") + ":" + Txt(p, "XML_PORTA");
    CookieManager = "ManagerAPIWeb=cnpj=" + CodificaCookie(Txt(p, "CNPJ")) + "&grupo=" + CodificaCookie(Txt(p, "XML_GRUPO")) +
                    "&usuario=" + CodificaCookie(Txt(p, "XML_USUARIO")) + "&senha=" + CodificaCookie(p->FieldByName("XML_SENHA")->AsString()) +
                    ";";
}

void TF_Nota_Entrada_Detalhe_Novo::SincronizaSefazEDoc() {
    SBResultadoSefazOk->SetVisible(false);
    SBResultadoSefazErro->SetVisible(false);
    TimerSefaz->SetEnabled(false);
    LblResultadoSefaz->SetVisible(true);
    ConectaEDocCookie();
    struct Religa {
        TTimer* t;
        ~Religa() { t->SetEnabled(true); }
    } religa{TimerSefaz};
    ErroChaveAcessoSefaz = "NÃO LOCALIZADA";
    MostraStatusSefaz("Enviando solicitação a Sefaz...(esse processo demora um pouco)", clBlack);
    vs::net::THttpRequest req;
    req.Method = "POST";
    req.Url = ServerURL + "/ManagerAPIWeb/nfe/envia";
    req.Body = "arquivo=" + CodificaFormulario("Documento=dfe");
    req.SetHeader("Content-Type", "application/x-www-form-urlencoded");
    req.SetHeader("Accept", "text/html, */*");
    req.SetHeader("Cookie", CookieManager);
    std::string resposta = vs::net::THttpClient().Send(req).Body;
    SincronizaGerenciador = 1;
    std::string d = Txt(Q_ParametrosEDoc, "EDOC_DELIMITADOR");
    if (resposta.find("138" + d) != std::string::npos) {
        Pausa(LblResultadoSefaz, clRed);
        MostraStatusSefaz("Existem mais documentos, por favor repita a operação.", clRed);
        VerificaChaveSefaz();
    } else if (resposta.find("137" + d) != std::string::npos) {
        Pausa(LblResultadoSefaz, clBlue);
        MostraStatusSefaz("Sincronismo OK. Não existem mais documentos para sincronizar.", clBlue);
        VerificaChaveSefaz();
    } else if (resposta.find("656" + d) != std::string::npos) {
        Pausa(LblResultadoSefaz, clRed);
        MostraStatusSefaz("Consumo indevido, tente mais tarde.", clRed);
    } else {
        Pausa(LblResultadoSefaz, clRed);
        std::string texto = resposta.find("EXCEPTION") != std::string::npos
                                ? SubstituiTexto(resposta, "EXCEPTION,EspdAPIWebAuthenticationException,", "")
                                : (d.empty() ? resposta : SubstituiTexto(resposta, d, "\r"));
        MostraStatusSefaz(texto, clRed);
        SBResultadoSefazErro->SetVisible(true);
        SBResultadoSefazOk->SetVisible(false);
    }
}

// ---------------------------------------------------------------- key status

void TF_Nota_Entrada_Detalhe_Novo::VerificaChaveSefaz() {
    TDataSet* cab = Cabecalho();
    TimerSefaz->SetEnabled(false);
    Screen->SetCursor(crHourGlass);
    struct Volta {
        TTimer* t;
        ~Volta() {
            Screen->SetCursor(crDefault);
            t->SetEnabled(true);
        }
    } volta{TimerSefaz};
    std::string chave = Txt(cab, "CHAVE_ACESSO_NFE");
    if (chave.empty()) return;
    // The key stays unverified until the service has answered: a failure on the way must not
    // leave it savable.
    std::string anterior = ErroChaveAcessoSefaz;
    ErroChaveAcessoSefaz = "NÃO LOCALIZADA";
    ConectaEDocCookie();
    std::string inicio, fim = Nulo(cab, "DATA_ENTRADA") ? std::string() : FormatDateTime("dd/mm/yyyy", cab->FieldByName("DATA_ENTRADA")->AsDateTime());
    if (!Nulo(cab, "DATA_ENTRADA") && !Nulo(cab, "DATA_EMISSAO"))
        inicio = FormatDateTime("dd/mm/yyyy", cab->FieldByName("DATA_EMISSAO")->AsDateTime());
    else if (!Nulo(cab, "DATA_ENTRADA"))
        inicio = FormatDateTime("dd/mm/yyyy", cab->FieldByName("DATA_ENTRADA")->AsDateTime() - 15);
    if (!ConsultaNotasDestinadas) throw Exception("Serviço de XML não disponível nesta instalação.");
    std::vector<TNotaDestinada> notas =
        ConsultaNotasDestinadas(Txt(Q_ParametrosEDoc, "XML_GRUPO"), Txt(Q_ParametrosEDoc, "CNPJ"), inicio, fim, 50,
                                " chave like '" + SubstituiTexto(chave, "'", "''") + "'");
    if (notas.empty()) {
        if (SincronizaGerenciador == 0) {
            SincronizaSefazEDoc();
            return;
        }
        MostraStatusSefaz("Nota não localizada na SEFAZ! Tente a opção Sincronizar!", clRed);
        SBResultadoSefazErro->SetVisible(true);
        SBResultadoSefazOk->SetVisible(false);
        MessageDlg("Nota não localizada na SEFAZ! Pode ser que existam Documentos que não foram sincronizados!\r"
                   "Por favor, informe a Data de Entrada e Emissão da nota, verifique clicando no botão\r"
                   "\"Sincronizar com SEFAZ\" e repita a operação! ",
                   mtError, TMsgDlgButtons{mbOK});
        ErroChaveAcessoSefaz = "NÃO LOCALIZADA";
        SincronizaGerenciador = 0;
        return;
    }
    bool achou = false;
    for (const TNotaDestinada& n : notas) {
        if (Trim(n.chave) != chave) continue;
        achou = true;
        if (n.situacao != "AUTORIZADA") {
            MostraStatusSefaz("Nota Cancelada na SEFAZ!", clRed);
            SBResultadoSefazErro->SetVisible(true);
            SBResultadoSefazOk->SetVisible(false);
            ErroChaveAcessoSefaz = n.situacao;
            MessageDlg("Não é permitido gravar essa Nota pois ela se encontra " + n.situacao + " na SEFAZ! Por favor, verifique!", mtError,
                       TMsgDlgButtons{mbOK});
        } else {
            LblResultadoSefaz->Font()->SetColor(clRed);
            LblResultadoSefaz->SetVisible(false);
            SBResultadoSefazErro->SetVisible(false);
            SBResultadoSefazOk->SetVisible(true);
            ErroChaveAcessoSefaz = "N";
        }
    }
    // Documents came back, none of them this key: nothing is known about it.
    if (!achou) ErroChaveAcessoSefaz = anterior;
}

void TF_Nota_Entrada_Detalhe_Novo::TimerSefazTimer(TObject*) {
    if (!LblResultadoSefaz->Visible()) return;
    LblResultadoSefaz->SetCaption("");
    LblResultadoSefaz->SetVisible(false);
    LblResultadoSefaz->Font()->SetColor(clWindowText);
}

bool TF_Nota_Entrada_Detalhe_Novo::ConsultaChaveAcessoAtiva() {
    TDataSet* cab = Cabecalho();
    if (Txt(cab, "CODIGO_MODELO_DOCUMENTO") != "55") return false;
    const std::vector<Variant> p = CamposCatalogo("KODRU_MAT.NOTA_ENTRADA_PARAMETROS", "CODIGO_EMPRESA",
                                                  cab->FieldByName("CODIGO_EMPRESA")->Value(), {"CONSULTA_CHAVE_ACESSO_SEFAZ"});
    return !p.empty() && !p[0].IsNullOrEmpty() && p[0].AsFloat() > 0;
}

void TF_Nota_Entrada_Detalhe_Novo::exibeConsultaChaveAcesso() {
    TDataSet* cab = Cabecalho();
    LblResultadoSefaz->SetVisible(false);
    LblResultadoSefaz->SetCaption("");
    TimerSefaz->SetEnabled(false);
    bool mostra = ConsultaChaveAcessoAtiva() && DBEdit_ChaveAcessoNFe->Enabled() && auxT == 0 && Num(cab, "IMPORTADA") == 0;
    PnConsultaChaveAcesso->SetVisible(mostra);
    if (mostra) TimerSefaz->SetEnabled(true);
}

void TF_Nota_Entrada_Detalhe_Novo::ExibeChaveAcesso() {
    TDataSet* cab = Cabecalho();
    Variant eletronico = BuscaValor("KODRU_FIS.MODELO_DOCUMENTO_EFD", "ELETRONICO", "ID_MODELO_DOCUMENTO_EFD", "",
                                    cab->FieldByName("ID_MODELO_DOCUMENTO_EFD")->Value());
    bool libera = Num(cab, "IMPRIME_NOTA") == 0 && !eletronico.IsNullOrEmpty() && eletronico.AsFloat() == 1;
    DBEdit_ChaveAcessoNFe->SetEnabled(libera);
    Cor(DBEdit_ChaveAcessoNFe, libera);
}

void TF_Nota_Entrada_Detalhe_Novo::SBConsultaSEFAZClick(TObject*) {
    SBResultadoSefazOk->SetVisible(false);
    SBResultadoSefazErro->SetVisible(false);
    LblResultadoSefaz->SetCaption("");
    LblResultadoSefaz->SetVisible(false);
    SincronizaSefazEDoc();
}

void TF_Nota_Entrada_Detalhe_Novo::SBSinconizaSEFAZClick(TObject*) {
    SBResultadoSefazOk->SetVisible(false);
    SBResultadoSefazErro->SetVisible(false);
    LblResultadoSefaz->SetCaption("");
    LblResultadoSefaz->SetVisible(false);
    VerificaChaveSefaz();
}

std::string TF_Nota_Entrada_Detalhe_Novo::retornaSituacaoNfe(double sequencial_nota) {
    TConsultaTemp q("SELECT /*PRG #1754*/ NF.SITUACAO FROM KODRU_NFE.NOTA_FISCAL NF, KODRU_MAT.NOTA_ENTRADA NE "
                    "WHERE NF.ID_NOTA_FISCAL = NE.ID_NOTA_FISCAL AND NE.SEQUENCIAL_NOTA_ENTRADA = :N",
                    {{"N", Variant(sequencial_nota)}});
    return q.q->IsEmpty() ? std::string("D") : q.q->Fields[0]->AsString();
}
