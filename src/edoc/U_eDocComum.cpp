#include "src/edoc/U_eDocComum.h"

#include <memory>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/U_Consulta.h"

namespace edoc_comum {

using vs::dados::Consulta;
using vs::dados::QueryPtr;
using vs::dados::Txt;

namespace {
void Aviso(const std::string& texto) { MessageDlg(texto, mtWarning, {mbOK}); }
}  // namespace

bool ResolveNoModoNormal(int formaEmissao) {
    if (formaEmissao == 1) return true;
    Aviso("Atenção! Somente é possível utilizar o Resolve no modo Normal!");
    return false;
}

bool ValidaSelecaoNFe(TQuery* sel, const std::string& operacao, int formaEmissao, const std::string& motivo) {
    const bool envio = operacao == "E";
    const std::string permitido = envio ? "D" : "P";
    int linhas = 0;
    bool recusada = false;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        ++linhas;
        if (Txt(sel, "SITUACAO") != permitido) recusada = true;
    }
    sel->First();
    bool ok = true;
    if (linhas == 0) {
        Aviso("Atenção! Selecione uma nota para prosseguir! ");
        ok = false;
    }
    if (envio && linhas > 50) {
        Aviso("Atenção! Envio não permitido, selecione no máximo 50 NFe´s");
        return false;
    }
    if (recusada) {
        Aviso(envio ? "Atenção! Somente é permitido enviar NFe em Digitação!\rUtilize o botão resolver caso tenha NFe em Processamento."
                    : "Atenção! Somente é permitido resolver NFe em Processamento!\rUtilize o botão enviar caso tenha NFe em Digitação.");
        ok = false;
    }
    if (ok && envio && formaEmissao != 1 && motivo.empty()) {
        Aviso("Atenção! Informe o motivo da Contingência para prosseguir! ");
        ok = false;
    }
    return ok;
}

void RemarcaSelecaoNFe(TQuery* lista, TQuery* tratadas, TGroupBox* cancelamento,
                       const std::function<void(const std::string&)>& log) {
    if (!lista) return;
    try {
        // The treated keys first: the selection may be the list's own detail and close with it.
        std::vector<Variant> ids;
        if (tratadas && tratadas->Active() && tratadas->FindField("ID_NOTA_FISCAL")) {
            for (tratadas->First(); !tratadas->Eof(); tratadas->Next())
                ids.push_back(tratadas->FieldByName("ID_NOTA_FISCAL")->Value());
            tratadas->First();
        }
        lista->Close();
        lista->Open();
        if (!lista->FindField("ID_NOTA_FISCAL")) return;
        const bool marca = lista->FindField("SEL") != nullptr;
        for (const Variant& id : ids) {
            if (id.IsNullOrEmpty() || !lista->Locate("ID_NOTA_FISCAL", id)) continue;
            if (marca) {
                lista->Edit();
                lista->FieldByName("SEL")->SetAsInteger(1);
                lista->Post();
            }
            if (cancelamento && Txt(lista, "SITUACAO") == "C") cancelamento->SetVisible(true);
        }
    } catch (const std::exception& e) {
        log(e.what());
    }
}

bool EntradaEDevolucaoJuntas(TQuery* sel) {
    bool entrada = false, saida = false;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        const std::string tipo = Txt(sel, "TIPO_DOCUMENTO");
        entrada = entrada || tipo == "0";
        saida = saida || tipo == "1";
    }
    sel->First();
    if (!entrada || !saida) return false;
    MessageDlg("Por favor, selecione e envie primeiro a Nota de Entrada e depois a Nota de Devolução!", mtError, {mbOK});
    return true;
}

void AtualizaNumeracaoNFe(TQuery* lista, TQuery* sel) {
    const Variant id = sel->FieldByName("ID_NOTA_FISCAL")->Value();
    QueryPtr q = Consulta("SELECT numero_documento, serie, chave_acesso FROM kodru_nfe.nota_fiscal "
                          "WHERE id_nota_fiscal = :id_nota_fiscal");
    q->ParamByName("id_nota_fiscal")->SetValue(id);
    q->Open();
    if (q->IsEmpty()) return;
    auto copia = [&](TDataSet* d) {
        d->Edit();
        for (const char* campo : {"NUMERO_DOCUMENTO", "SERIE", "CHAVE_ACESSO"})
            if (TField* f = d->FindField(campo)) f->SetValue(q->FieldByName(campo)->Value());
        d->Post();
    };
    if (lista && lista != sel && lista->Active() && lista->FindField("ID_NOTA_FISCAL")) {
        const TBookmark b = lista->GetBookmark();
        if (lista->Locate("ID_NOTA_FISCAL", id)) copia(lista);
        if (lista->BookmarkValid(b)) lista->GotoBookmark(b);
    }
    copia(sel);
    Application->ProcessMessages();
}

namespace {
void EmTransacao(TDatabase* db, const std::function<void()>& escritas, bool manter) {
    if (db && !db->InTransaction()) db->StartTransaction();
    try {
        escritas();
    } catch (...) {
        if (db && db->InTransaction()) db->Rollback();
        throw;
    }
    if (db && db->InTransaction()) {
        if (manter) db->Commit();
        else db->Rollback();
    }
}
}  // namespace

void EnsaiaNoBanco(TDatabase* db, const std::function<void()>& escritas) { EmTransacao(db, escritas, false); }
void GravaNoBanco(TDatabase* db, const std::function<void()>& escritas) { EmTransacao(db, escritas, true); }

namespace {

int ParametroInteiro(TQuery* p, const char* campo) {
    if (!p || !p->Active() || p->IsEmpty()) return 0;
    TField* f = p->FindField(campo);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

}  // namespace

const char* SqlObservacoes() {
    return "SELECT 'ne' tipo, observacoes_adicionais observacao, id_nota_fiscal id FROM kodru_mat.nota_entrada "
           "WHERE id_nota_fiscal = :ID_NOTA_FISCAL "
           "UNION ALL SELECT 'ns' tipo, observacoes_corpo, id_nota_fiscal FROM kodru_mat.nota_saida "
           "WHERE id_nota_fiscal = :ID_NOTA_FISCAL "
           "UNION ALL SELECT 'ct' tipo, observacoes_gerais, id_cte FROM kodru_fis.cte WHERE id_cte = :ID_CTE "
           "UNION ALL SELECT 'mdf' tipo, informacao_complementar, id_mdfe FROM kodru_fis.mdfe WHERE id_mdfe = :ID_MDFE";
}

void ControleContingenciaEPEC(TQuery* parametros, TTimer* timer, bool habilitar) {
    if (ParametroInteiro(parametros, "ATIVA_CONTROLE_EPEC") != 1) {
        timer->SetEnabled(false);
        return;
    }
    const int minutos = ParametroInteiro(parametros, "CONTROLE_EPEC_INTERVALO");
    if (minutos == 0) {
        timer->SetEnabled(false);
        MessageDlg("Intervalo para o Controle de Contingência EPEC não configurado nos Parametros da NFe. Por favor Verique!",
                   mtWarning, {mbOK});
        Abort();
    }
    timer->SetInterval(minutos * 60000);
    timer->SetEnabled(habilitar);
}

void IndicadoresContingencia(TQuery* parametros, int formaEmissao, TLabel* texto, TPanel* alerta) {
    if (formaEmissao != 1 || ParametroInteiro(parametros, "ATIVA_CONTROLE_EPEC") != 1) return;
    vs::dados::QueryPtr q = vs::dados::Consulta(
        "SELECT COUNT(*) qtde FROM kodru_nfe.nota_fiscal nf WHERE substr(nf.chave_acesso,21,2) = '55' "
        "AND nf.chave_acesso IS NOT NULL AND nf.situacao = 'P' AND nf.forma_emissao = '4' "
        "AND nf.codigo_empresa = :codigo_empresa");
    q->ParamByName("codigo_empresa")->SetAsInteger(ParametroInteiro(parametros, "CODIGO_EMPRESA"));
    q->Open();
    const int n = q->Fields.Fields(0)->AsInteger();
    texto->SetCaption("Documentos em Contingência não Autorizados: " + std::to_string(n) + " (Transmitir)");
    alerta->SetVisible(n > 0);
    alerta->SetEnabled(n > 0);
}

void AbreDocumentosEPEC(const std::string& formaEmissao, TComponent* tela, IGerenciadorDialogosEdoc& gerenciador) {
    if (AnsiUpperCase(formaEmissao) != "NORMAL") {
        MessageDlg("A forma de emissão deve estar no Modo Normal para realizar as transmissões. Por Favor Verifique",
                   mtWarning, {mbOK});
        return;
    }
    std::unique_ptr<TF_eDocContingenciaEPEC, TComponentFree> f(new TF_eDocContingenciaEPEC(tela, &gerenciador));
    f->ShowModal();
}

void CancelaNotaImpressa(TDataSet* nota, bool confirmado, bool pais5860, const std::function<void()>& cancelaNoBanco) {
    if (nota->FieldByName("SITUACAO")->AsString() != "A") {
        MessageDlg("Atenção! Somente é permitido cancelar uma nota fiscal eletrônica na situação \"Impressa\"!", mtWarning,
                   {mbOK});
        return;
    }
    if (!confirmado) return;
    TDatabase* db = TDatabase::FindDatabase("Data_Base");
    try {
        if (db && !db->InTransaction()) db->StartTransaction();
        cancelaNoBanco();
        if (db && db->InTransaction()) db->Commit();
    } catch (const std::exception& e) {
        const std::string m = e.what();
        if (db && db->InTransaction()) db->Rollback();
        if (!pais5860)
            MessageDlg("Ocorreu um erro durante o cancelamento da Nota.\rVerifique a mensagem destacada em vermelho no campo "
                       "\"\"Progresso\"\" !",
                       mtError, {mbOK});
        throw Exception(m);
    }
}

}  // namespace edoc_comum
