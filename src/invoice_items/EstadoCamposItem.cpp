/*
 * Decides how the invoice item editor behaves without touching a control itself: which fields are
 * open, what is recalculated when a value field is left, and whether the item may be stored or
 * closed. The state functions take plain values and return records in which controls and follow-up
 * steps are named by text, so those names must match what the caller looks up. The close and
 * pre-post sequences get their work as callbacks, and there the order of the calls is part of the
 * rule. No state is kept between calls.
 */
#include "src/invoice_items/EstadoCamposItem.h"

#include "platform/ui/Types.h"
#include "src/invoice_items/RegrasSubItem.h"

// ---------------------------------------------------------------- opening locks

bool SituacaoFechada(char Situacao) { return Situacao == 'C' || Situacao == 'F' || Situacao == 'O' || Situacao == 'R'; }

// The blocks run in order and the last one to write a flag wins, so the block for closed invoices
// must stay behind the others: with Importada 0 and Situacao 'F' excecoesEditaveis is first set
// and then cleared again. A flag that no block writes keeps the record's default.
TEstadoAbertura EstadoAbertura(int Importada, char Situacao, bool AplicacaoDireta) {
    TEstadoAbertura e;
    const bool fechada = SituacaoFechada(Situacao);
    if (Importada == 1 && !fechada) {
        e.pnlCodigo = e.pnlValores = false;
        e.excecoesEditaveis = true;
    } else if (!fechada) {
        // Reached by an open invoice with any Importada other than 1, not just 0.
        e.Panel1 = e.PageControl1 = e.pnlCodigo = e.pnlValores = true;
        e.menuLocalizacao = e.formatoST = e.fcpST = true;
    }
    if (Importada == 0 && fechada) {
        e.pnlCodigo = e.pnlValores = false;
        e.excecoesEditaveis = true;
        e.fcpST = false;
    }
    e.linksRetencao = !fechada;
    if (fechada) {
        // Nothing of a closed, cancelled or denied invoice may change.
        e.Panel1 = e.PageControl1 = false;
        e.excecoesEditaveis = false;
        e.menuLocalizacao = e.formatoST = false;
        e.novoGrava = false;
    } else {
        e.novoGrava = true;
        // Matters for an open imported invoice, whose branch above leaves PageControl1 at its
        // default. A closed invoice never gets here, so direct application cannot reopen its
        // pages.
        if (AplicacaoDireta) e.PageControl1 = true;
    }
    return e;
}

// ---------------------------------------------------------------- monophasic field states

std::map<std::string, TCampoMono> EstadoCamposMonofasico(int Final, bool Automatico, bool SolicitaBoletim,
                                                         const TLiberacoesMonofasico& Caixas, bool DBEdit16Habilitado) {
    // Each case fills in the same 21 control names, so a control added to one case belongs in all
    // five. An entry holds the enabled state, the background colour and a further colour, each of
    // which may be left unset; mantem writes an entry with nothing set, for a control this case
    // does not decide.
    std::map<std::string, TCampoMono> m;
    auto edit = [&](const std::string& n, bool h) { m[n] = {h, h ? clWindow : clMenu, std::nullopt}; };
    auto caixa = [&](const std::string& n, bool h) { m[n] = {h, std::nullopt, std::nullopt}; };
    // Field and tick go together: a ticked box enables the field and highlights it, an unticked
    // one disables it and grays it.
    auto liberado = [&](const std::string& n, bool marcada) {
        m[n] = {marcada, marcada ? 0x00AEFFFF : clMenu, marcada ? clBlack : clGray};
    };
    auto mantem = [&](const std::string& n) { m[n] = {}; };
    const bool naoAuto = !Automatico;
    auto todos = [&](std::initializer_list<const char*> nomes, bool h) {
        for (const char* n : nomes) edit(n, h);
    };
    const auto desoneracao = {"Edt_AliquotaDesoneracao", "Edt_ValorDesoneracao"};
    switch (Final) {
        case 2:
            mantem("DBEdit4"), mantem("DBEdit43");
            caixa("chkLiberadaBaseICMS", true);
            todos({"DBEdit16", "edtIcmsDiferido", "Edt_ValorIcmsDestacadoNfe", "BEdt_qBCMonoReten", "Edt_vICMSMonoReten",
                   "Edt_PercentualDestino", "BEdt_adRemICMSReten", "Edt_qBCMonoRet", "Edt_vICMSMonoRet", "Edt_adRemICMSRet"},
                  false);
            todos(desoneracao, false);
            for (const char* c : {"chkLiberadaValorDesoneracao", "CkB_Libera_qBCMonoReten", "CkB_LiberavICMSMonoReten",
                                  "CkB_LiberaqBCMonoRet", "CkB_LiberavICMSMonoRet", "RdG_MotivoReducaoAdRem"})
                caixa(c, false);
            break;
        case 15:
            mantem("DBEdit4"), mantem("DBEdit43");
            caixa("chkLiberadaBaseICMS", true);
            // Needs both conditions: with Automatico false but SolicitaBoletim true the field
            // stays locked.
            edit("DBEdit16", naoAuto && !SolicitaBoletim);
            todos({"edtIcmsDiferido", "Edt_ValorIcmsDestacadoNfe", "Edt_adRemICMSRet"}, false);
            todos(desoneracao, false);
            caixa("chkLiberadaValorDesoneracao", false);
            caixa("CkB_Libera_qBCMonoReten", true), caixa("CkB_LiberavICMSMonoReten", true);
            // Here the two Reten boxes can be ticked and their fields follow them with the
            // highlight. The Ret boxes are locked, yet their fields still follow the ticks passed
            // in Caixas, in plain colours.
            liberado("BEdt_qBCMonoReten", Caixas.qBCMonoReten);
            liberado("Edt_vICMSMonoReten", Caixas.vICMSMonoReten);
            edit("Edt_PercentualDestino", naoAuto), edit("BEdt_adRemICMSReten", naoAuto);
            caixa("RdG_MotivoReducaoAdRem", naoAuto);
            caixa("CkB_LiberaqBCMonoRet", false), caixa("CkB_LiberavICMSMonoRet", false);
            edit("Edt_qBCMonoRet", Caixas.qBCMonoRet), edit("Edt_vICMSMonoRet", Caixas.vICMSMonoRet);
            break;
        case 53:
            mantem("DBEdit4"), mantem("DBEdit43");
            caixa("chkLiberadaBaseICMS", true);
            todos({"DBEdit16", "Edt_ValorIcmsDestacadoNfe", "Edt_PercentualDestino", "BEdt_adRemICMSReten",
                   "Edt_adRemICMSRet"},
                  false);
            edit("edtIcmsDiferido", naoAuto);
            todos(desoneracao, false);
            for (const char* c : {"chkLiberadaValorDesoneracao", "CkB_Libera_qBCMonoReten", "CkB_LiberavICMSMonoReten",
                                  "CkB_LiberaqBCMonoRet", "CkB_LiberavICMSMonoRet", "RdG_MotivoReducaoAdRem"})
                caixa(c, false);
            // All four boxes are locked in this case, so these fields open only by ticks that
            // Caixas already carries.
            edit("BEdt_qBCMonoReten", Caixas.qBCMonoReten), edit("Edt_vICMSMonoReten", Caixas.vICMSMonoReten);
            edit("Edt_qBCMonoRet", Caixas.qBCMonoRet), edit("Edt_vICMSMonoRet", Caixas.vICMSMonoRet);
            break;
        case 61:
            // In automatic mode the field is disabled and takes the button colour; in manual mode
            // only the colour is set and the enabled state is left undecided, unlike the default
            // case, which sets both.
            m["DBEdit4"] = {Automatico ? std::optional<bool>(false) : std::nullopt, Automatico ? clBtnFace : clWindow,
                            std::nullopt};
            edit("DBEdit43", false);
            caixa("chkLiberadaBaseICMS", false);
            todos({"DBEdit16", "edtIcmsDiferido", "Edt_ValorIcmsDestacadoNfe", "Edt_PercentualDestino",
                   "BEdt_adRemICMSReten"},
                  false);
            todos(desoneracao, false);
            for (const char* c : {"chkLiberadaValorDesoneracao", "CkB_Libera_qBCMonoReten", "CkB_LiberavICMSMonoReten",
                                  "RdG_MotivoReducaoAdRem"})
                caixa(c, false);
            edit("BEdt_qBCMonoReten", Caixas.qBCMonoReten), edit("Edt_vICMSMonoReten", Caixas.vICMSMonoReten);
            // The mirror of case 15: now the Ret boxes are open and highlight their fields, while
            // the Reten boxes are locked.
            caixa("CkB_LiberaqBCMonoRet", true), caixa("CkB_LiberavICMSMonoRet", true);
            liberado("Edt_qBCMonoRet", Caixas.qBCMonoRet);
            liberado("Edt_vICMSMonoRet", Caixas.vICMSMonoRet);
            edit("Edt_adRemICMSRet", naoAuto);
            break;
        default:  // ordinary ICMS
            m["DBEdit4"] = {naoAuto, naoAuto ? clWindow : clBtnFace, std::nullopt};
            edit("DBEdit43", true);
            for (const char* n : {"chkLiberadaBaseICMS", "DBEdit16", "edtIcmsDiferido", "Edt_ValorIcmsDestacadoNfe",
                                  "CkB_Libera_qBCMonoReten", "CkB_LiberavICMSMonoReten", "CkB_LiberaqBCMonoRet",
                                  "CkB_LiberavICMSMonoRet"})
                mantem(n);
            todos(desoneracao, true);
            // The box follows the state DBEdit16 has at the moment of the call, since this case
            // leaves DBEdit16 itself undecided.
            caixa("chkLiberadaValorDesoneracao", DBEdit16Habilitado);
            todos({"BEdt_qBCMonoReten", "Edt_vICMSMonoReten", "Edt_PercentualDestino", "BEdt_adRemICMSReten",
                   "Edt_qBCMonoRet", "Edt_vICMSMonoRet", "Edt_adRemICMSRet"},
                  false);
            caixa("RdG_MotivoReducaoAdRem", false);
            break;
    }
    return m;
}

// ---------------------------------------------------------------- value fields

namespace {

// The boxes, in the order they are reset.
const std::vector<std::string> kCaixas = {"chkLiberadaBaseICMS", "chkLiberadoICMS", "chkLiberadoIPI",
                                          "chkLiberadoCOFINS", "chkLiberadoPIS", "chkLiberadoISS",
                                          "chkLiberadaValorDesoneracao"};

// A name not listed falls through to desoneracao, so callers must pass names from kCaixas; a box
// added there needs its own line here.
bool& Caixa(TCaixasLiberacao& c, const std::string& n) {
    if (n == "chkLiberadaBaseICMS") return c.baseIcms;
    if (n == "chkLiberadoICMS") return c.icms;
    if (n == "chkLiberadoIPI") return c.ipi;
    if (n == "chkLiberadoCOFINS") return c.cofins;
    if (n == "chkLiberadoPIS") return c.pis;
    if (n == "chkLiberadoISS") return c.iss;
    return c.desoneracao;
}

// A ticked box holds its value: its atualiza flag becomes false. The IPI, PIS/COFINS and ISS bases
// have no box and follow mudou instead. With ipi ticked and mudou true the IPI base is updated but
// the IPI value is not.
TFlagsSituacao Completo(const TCaixasLiberacao& c, bool mudou) {
    TFlagsSituacao f;
    f.atualiza_base = !c.baseIcms;
    f.atualiza_valor_imposto = !c.icms;
    f.atualiza_base_ipi = f.atualiza_base_pis_cofins = f.atualiza_base_iss = mudou;
    f.atualiza_valor_ipi = !c.ipi;
    f.atualiza_valor_pis = !c.pis;
    f.atualiza_valor_cofins = !c.cofins;
    f.atualiza_valor_iss = !c.iss;
    return f;
}

}  // namespace

// Works on a copy of the boxes. In each branch reseta has to come before the flags are computed,
// because they read the boxes as they stand after it. DBEdit47 with the IPI box ticked: if the
// value changed, the box is cleared and atualiza_valor_ipi is true; if not, the box stays and the
// flag is false. An unknown field name gives an empty reaction.
TReacaoCampo ReacaoCampoValor(const std::string& Edit, bool Mudou, const TCaixasLiberacao& Antes, bool Estoque,
                              bool Editando, bool Monofasico) {
    TReacaoCampo r;
    TCaixasLiberacao c = Antes;
    // Records the name for the caller to untick and clears the copy for the flags that follow; an
    // exit without a change frees nothing.
    auto reseta = [&](std::vector<std::string> caixas) {
        if (!Mudou) return;
        for (const std::string& k : caixas) {
            r.caixas.push_back(k);
            Caixa(c, k) = false;
        }
    };
    // Everything but chkLiberadaValorDesoneracao, which works only while that box stays last in
    // kCaixas.
    const std::vector<std::string> seis(kCaixas.begin(), kCaixas.begin() + 6);
    if (Edit == "DBEdit3") {
        r.totais = {"Valor_Total_Item", "Valor_Total", "Valor_Unitario"};
        reseta(kCaixas);
        r.motor = Completo(c, Mudou);
    } else if (Edit == "DBEdit12") {
        r.totais = {"Valor_Total_Item", "Valor_Total", "Valor_Unitario"};
        reseta(seis);
        r.motor = Completo(c, Mudou);
    } else if (Edit == "DBEdit14") {
        r.totais = {"Valor_Total"};
        // The unit prices are derived again from the edited amount only when Estoque is set;
        // otherwise just the total follows.
        if (Estoque) r.totais.insert(r.totais.end(), {"Valor_Unitario", "Valor_Unitario_Item"});
        reseta(seis);
        r.motor = Completo(c, Mudou);
        r.depois = {"ValorUnitarioAntigo"};
    } else if (Edit == "DBEdit15") {
        r.totais = {"Valor_Total", "Valor_Unitario"};
        reseta({"chkLiberadaBaseICMS", "chkLiberadoICMS", "chkLiberadoIPI"});
        // Starts from the full set and takes PIS, COFINS and ISS out again, which leaves the ICMS
        // and IPI flags. This fits the three boxes reset above.
        TFlagsSituacao f = Completo(c, Mudou);
        f.atualiza_base_pis_cofins = f.atualiza_base_iss = f.atualiza_valor_pis = f.atualiza_valor_cofins =
            f.atualiza_valor_iss = false;
        r.motor = f;
    } else if (Edit == "DBEdit17") {
        // Unlike the neighbouring fields, the totals are listed only after a real change; the
        // engine flags are set either way.
        if (Mudou) r.totais = {"configurarCampoDesconto", "Valor_Total_Item", "Valor_Total", "Valor_Unitario"};
        reseta(seis);
        r.motor = Completo(c, Mudou);
    } else if (Edit == "DBEdit46") {
        r.totais = {"Valor_Total", "Valor_Unitario"};
        reseta(seis);
        r.motor = Completo(c, Mudou);
    } else if (Edit == "DBEdit43") {
        reseta({"chkLiberadoICMS", "chkLiberadoPIS", "chkLiberadoCOFINS"});
        TFlagsSituacao f;
        f.atualiza_valor_imposto = !c.icms;
        // Follows Mudou rather than the boxes: after a change both boxes have just been cleared,
        // and without one PIS and COFINS stay untouched even if their boxes are free.
        f.atualiza_base_pis_cofins = f.atualiza_valor_pis = f.atualiza_valor_cofins = Mudou;
        r.motor = f;
        if (Editando) r.depois = {"CalculaDifalItem"};
    } else if (Edit == "DBEdit16") {
        reseta({"chkLiberadoICMS"});
        TFlagsSituacao f;
        f.atualiza_base = !c.baseIcms;
        f.atualiza_valor_imposto = !c.icms;
        r.motor = f;
        if (Mudou) r.depois.push_back("CalculaDesoneracaoICMS");
        // Runs on every exit when Monofasico is set, changed or not. The load must precede the
        // calculation, and both come after the desoneration step.
        if (Monofasico) r.depois.insert(r.depois.end(), {"CarregaDadosMonofasico", "CalculaICMSMonofasico"});
    } else if (Edit == "DBEdit44") {
        if (Mudou) r.depois = {"RecalculaPisCofins"};
    } else if (Edit == "DBEdit47") {
        reseta({"chkLiberadoIPI"});
        TFlagsSituacao f;
        f.atualiza_valor_ipi = !c.ipi;
        r.motor = f;
    } else if (Edit == "DBEdit52" || Edit == "Edt_BaseCalculoCofins") {
        // The PIS base field frees both contributions, the COFINS base field only its own. The
        // flags below still cover both, so leaving the COFINS base also updates PIS unless its box
        // is ticked.
        if (Edit == "DBEdit52") reseta({"chkLiberadoPIS", "chkLiberadoCOFINS"});
        else reseta({"chkLiberadoCOFINS"});
        TFlagsSituacao f;
        f.atualiza_valor_pis = !c.pis;
        f.atualiza_valor_cofins = !c.cofins;
        r.motor = f;
    } else if (Edit == "DBEdit53") {
        reseta({"chkLiberadoPIS"});
        TFlagsSituacao f;
        f.atualiza_valor_pis = !c.pis;
        r.motor = f;
    } else if (Edit == "DBEdit54") {
        reseta({"chkLiberadoCOFINS"});
        TFlagsSituacao f;
        f.atualiza_valor_cofins = !c.cofins;
        r.motor = f;
    } else if (Edit == "DBEdit58" || Edit == "DBEdit59") {
        reseta({"chkLiberadoISS"});
        TFlagsSituacao f;
        f.atualiza_valor_iss = !c.iss;
        r.motor = f;
    } else if (Edit == "Edt_AliquotaDesoneracao") {
        reseta({"chkLiberadaValorDesoneracao"});
        TFlagsSituacao f;
        f.atualiza_valor_desoneracao = !c.desoneracao;
        r.motor = f;
        if (Mudou) r.depois = {"CalculaDesoneracaoICMS"};
    } else if (Edit == "Edt_ValorIcmsDestacadoNfe") {
        // No box is freed here: with the PIS box ticked, a change updates the shared base but
        // keeps the PIS value. Without a change the reaction stays empty.
        if (Mudou) {
            TFlagsSituacao f;
            f.atualiza_base_pis_cofins = true;
            f.atualiza_valor_pis = !c.pis;
            f.atualiza_valor_cofins = !c.cofins;
            r.motor = f;
        }
    } else if (Edit == "Edt_AliquotaEstadoOrigem" || Edit == "DBEdit37") {
        if (Mudou) r.depois = {"AtualizaDiferencialAliquota", "AtualizaDifal"};
    } else if (Edit == "Edt_BaseFCPST" || Edit == "Edt_AliquotaFCPST" || Edit == "Edt_BaseFCPSTRet" ||
               Edit == "Edt_AliquotaFCPSTRet") {
        // The FCP-ST value follows its base and rate on every exit; no box is freed by them.
        r.depois = {"CalculaValorFCP"};
    } else if (Edit == "BEdt_qBCMonoReten" || Edit == "BEdt_adRemICMSReten" || Edit == "Edt_qBCMonoRet" ||
               Edit == "Edt_adRemICMSRet") {
        if (Mudou) r.depois = {"CalculaICMSMonofasico"};
    } else if (Edit == "Edt_PercentualDestino") {
        // The destination share changes the rates the monophasic values are loaded with.
        if (Mudou) r.depois = {"CarregaDadosMonofasico", "CalculaICMSMonofasico"};
    }
    return r;
}

std::string PrimeiroCampoAbaImposto(const std::string& Aba) {
    static const std::map<std::string, std::string> primeiro = {
        {"TabSheet10", "DBEdit20"}, {"TSICMSST", "DbEdtAliquotaAproveitamentoICMSST"},
        {"TabSheet12", "DBEdit38"}, {"TabSheet13", "DBEdit51"},
        {"TabSheet14", "DBEdit58"}, {"TabIVA", "DBEditRubro"}};
    auto i = primeiro.find(Aba);
    // A tab without an entry gives an empty name, meaning there is no field to focus.
    return i == primeiro.end() ? std::string() : i->second;
}

// ---------------------------------------------------------------- close sequence

bool SequenciaFechamento(const TFechamento& F) {
    // False keeps the form open. Callbacks tested before the call may be left out; pergunta, erro,
    // totalLotes and grava are called untested and must be set whenever their step can be reached.
    if (F.validaCiap && !F.validaCiap()) return false;
    // An unset quantidadeConversao skips the comparison. With 10 bought and 8 on the objects the
    // question appears, and any answer but Sim stops the closing.
    if (F.abaLocalizacaoVisivel && F.quantidadeConversao && *F.quantidadeConversao != F.qtdeObjeto) {
        if (F.pergunta("A soma das quantidades informada na aba Patrimônio->Localização->Objeto Custo deverá ser igual "
                       "a quantidade Compra do Item da Nota! Deseja continuar?") != TResposta::Sim)
            return false;
    }
    if (F.abaLocalizacaoVisivel && F.entregaBens) F.entregaBens();
    if (F.conferirLotes) {
        // The lots are finished only when their total agrees with the note; a mismatch puts the
        // item back in edit and offers no way to go on.
        if (!vs::itens::MesmaQuantidadeCentavos(F.totalLotes(), F.quantidadeUnd)) {
            F.erro("Quantidade da Nota divergente da Quantidade do Lote!");
            if (F.colocaEmEdicao) F.colocaEmEdicao();
            return false;
        }
        if (F.finalizaLotes) F.finalizaLotes();
    }
    if (F.pendente) {
        switch (F.pergunta("Dados alterados. Deseja gravar o registro?")) {
            case TResposta::Cancela:
                return false;
            case TResposta::Sim:
                F.grava();
                break;
            case TResposta::Nao:
                // Answering No still requires a valid apportionment if the item exists already or
                // works with a cache. For a new item without cache the check is skipped, and its
                // material is cleared instead, before the cancel.
                if ((F.comCache || !F.emInsercao) && F.exigeRateio && F.verificaRateio && !F.verificaRateio()) {
                    if (F.colocaEmEdicao) F.colocaEmEdicao();
                    return false;
                }
                if (F.emInsercao && !F.comCache && F.limpaMaterial) F.limpaMaterial();
                if (F.cancela) F.cancela();
                break;
        }
    }
    return true;
}

// ---------------------------------------------------------------- checks before post

bool VerificaItemAntesGravar(const TVerificacaoItem& V) {
    // A check that was not supplied counts as passed.
    auto passa = [](const std::function<bool()>& f) { return !f || f(); };
    if (V.brasil) {
        // The first failing check ends the sequence, so the later ones do not run. With multiCte
        // set the CFOP check is left out, but the other Brazilian checks still apply.
        if (!V.multiCte && !passa(V.cfop)) return false;
        for (const auto* f : {&V.baseCredito, &V.tipoCredito, &V.icms, &V.ipi, &V.pisCofins, &V.pessoaFisica})
            if (!passa(*f)) return false;
    }
    if (!passa(V.ciap)) return false;
    // These steps have no result that is read here; they can stop the store only by raising an
    // exception. The loop goes over pointers so that the callbacks are not copied.
    for (const auto* f : {&V.bens, &V.ufDesembaraco, &V.valorUnitario, &V.situacao})
        if (*f) (*f)();
    if (V.exigeRateio && !passa(V.rateio)) return false;
    for (const auto* f : {&V.agregado, &V.importacao, &V.beforePostItem, &V.ciapOriginal})
        if (*f) (*f)();
    // Comes last on purpose of the order: it sees the item after beforePostItem and the other
    // steps have run.
    return passa(V.almoxarifado);
}

// ---------------------------------------------------------------- opening: quantities, material and focus

TEstadoAberturaLinha EstadoAberturaLinha(const TDadosAberturaLinha& D) {
    TEstadoAberturaLinha e;
    // An invoice of values only: no stock moves, nothing delivered, nothing returned.
    e.somenteValor = D.estoque == 0 && !D.ordemEntregue && !D.boletim;
    e.caixasVisiveis = D.utilizaQuantidadeCaixa == 1;
    // A grid purchase that is already stored locks both material and supplier, so the focus list
    // starts at the warehouse; a new one starts at the material, which is open only without
    // apportionment.
    if (D.compraGrade == 1) {
        if (D.novo) {
            e.materialHabilitado = !D.comRateio;
            e.fornecedorHabilitado = true;
            e.foco = {TFocoItem::Material};
        } else {
            e.materialHabilitado = e.materialBranco = e.fornecedorHabilitado = false;
            e.foco = {TFocoItem::Almoxarifado, TFocoItem::Quantidade};
        }
    } else if (D.novo) {
        e.foco = {TFocoItem::Material};
    } else {
        e.materialHabilitado = !D.comRateio;
        e.fornecedorHabilitado = !D.materialSomenteLeitura;
        // The focus for a stored item: with boxes shown and estoque 1 it is Caixas, with estoque 0
        // Unidade. Without boxes, origin "R" goes to Lote whatever the stock setting.
        if (e.caixasVisiveis)
            e.foco = {D.estoque == 1 ? TFocoItem::Caixas : TFocoItem::Unidade};
        else if (D.origem != "R")
            e.foco = {D.estoque == 1 ? TFocoItem::Quantidade : TFocoItem::Unidade};
        else
            e.foco = {TFocoItem::Lote};
    }
    // The line discount is locked only when the header's field is enabled and holds a value:
    // enabled with 5 locks it, enabled with 0 or disabled with 5 leaves it open.
    e.descontoHabilitado = !D.descontoCabecalhoHabilitado || D.descontoCabecalho == 0;
    e.qtdeEstoqueDigitada = D.informarQtdeAux == 1 && !D.itensPedidoBO;
    // Overrides the setting taken from utilizaQuantidadeCaixa: a typed stock quantity and the box
    // fields are not shown together.
    if (e.qtdeEstoqueDigitada) e.caixasVisiveis = false;
    return e;
}
